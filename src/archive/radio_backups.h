// Radio backups: every radio read, and what a radio held just before it was
// programmed, kept under backups/<serial>/<stamp>/ in the per-user data
// directory:
//
//   backups/7510004217/20261224-224305-00-read/controller.bin
//                                               front_cover.bin (when fitted)
//                                               A7510004.217
//
// The archive file is the one Save File would write, so pointing the archive
// path at the backup's directory lets Get File load it. The stamp is local
// time, then a sequence number for backups within the same second, then the
// kind ("read" or "before-program"); names sort oldest first.
//
// The serial number folder is the radio's serial made safe as the archive
// names are (archive_store.h): ten upper-case letters and digits, "X" for
// any other byte, so no radio can name a path outside its backups folder.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_layout.h"
#include "flows/flows.h"  // BACKUP_FAILED_MESSAGE
#include "workspace/record.h"

namespace qn {

inline constexpr std::string_view CONTROLLER_BACKUP_NAME = "controller.bin";
inline constexpr std::string_view FRONT_COVER_BACKUP_NAME = "front_cover.bin";
inline constexpr std::string_view READ_BACKUP = "read";
inline constexpr std::string_view BEFORE_PROGRAM_BACKUP = "before-program";

struct BackupSettings {
    std::string root;  // empty: backups in platform::user_data_directory()
    // Programming a radio not read in this run reads it first.
    bool read_before_program = true;
    // Older backups, and those beyond the count, go; never a radio's newest.
    int keep_days = 366;
    int keep_count = 500;
};
extern BackupSettings backup_settings;

// The settings from the environment: QN3300_READ_BEFORE_PROGRAM=0 turns the
// read before programming off; QN3300_BACKUP_KEEP_DAYS and
// QN3300_BACKUP_KEEP_COUNT (positive numbers) replace the limits.
BackupSettings backup_settings_from_environment();

// The backups root the settings name.
std::string backups_directory(const BackupSettings& settings);
// The radio's folder name: see the top of this file.
std::string backup_folder_name(std::string_view serial);
// "20261224-224305-00-read" for the local time, sequence and kind.
std::string backup_name(std::time_t when, int sequence, std::string_view kind);

struct BackupOutcome {
    bool written = false;  // every file of the backup is on disk
    std::string path;      // the backup's directory, once it was made
    std::string error;     // why not
};
// Keeps the images (the front cover only when given) and the workspace's
// archive file in a new backup of the workspace's serial number under
// `root`. Never overwrites an earlier backup. The workspace's channel table
// gets sorted.
BackupOutcome write_radio_backup(const std::string& root, std::string_view kind, std::time_t now,
                                 ConstControllerImage controller, const std::uint8_t* front_cover,
                                 Workspace& ws);

// Removes the radio folder's backups older than keep_days or beyond the
// keep_count newest, but never the newest; anything not named as a backup is
// left alone. Returns how many went.
int prune_radio_backups(const std::string& radio_directory, std::time_t now,
                        const BackupSettings& settings);

// The hooks of flows/radio_hooks.h: backups, the read before programming
// and the service log, with backup_settings.
void install_radio_backups();
// What the radio held when the last program began, decoded, as kept in its
// backup; null when it was not read then (already read in this run, or the
// read before programming is off).
struct RadioBeforeProgram {
    Workspace ws;
    bool front_cover = false;  // one answered
};
const RadioBeforeProgram* radio_before_program();

// For tests: no radio counts as read in this run.
void forget_radios_read();

}  // namespace qn
