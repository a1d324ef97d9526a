#include "archive/reset.h"

#include "archive/archive_store.h"
#include "archive/radio_backups.h"
#include "flows/reset.h"

namespace qn {

// No radio read in this run, the backup settings as start-up leaves them, no archive file loaded.
void reset_archive_state() {
    forget_radios_read();
    backup_settings = BackupSettings{};
    forget_archive_origin();
    reset_flows_state();
}

}  // namespace qn
