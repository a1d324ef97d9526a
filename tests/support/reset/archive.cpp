// The archive layer's part of reset_program_state: no radio read in this
// run, the backup settings as start-up leaves them, no archive file loaded.
#include "archive/archive_store.h"
#include "archive/radio_backups.h"
#include "support/harness.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] {
    forget_radios_read();
    backup_settings = BackupSettings{};
    forget_archive_origin();
});

}  // namespace
}  // namespace qn::test
