// The archive layer's part of reset_program_state: no radio read in this
// run, the backup settings as start-up leaves them.
#include "archive/radio_backups.h"
#include "support/harness.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] {
    forget_radios_read();
    backup_settings = BackupSettings{};
});

}  // namespace
}  // namespace qn::test
