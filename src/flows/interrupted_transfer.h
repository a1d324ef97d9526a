// A write to the radio stopped by a signal between two blocks or words: the
// radio may hold part of the new codeplug and part of the old. What was left
// is kept in the per-user state directory until the radio is programmed
// whole again, so that the next start, of the workbench or of a command,
// says so, names the backup of what the radio held before and the workspace
// that was being written, and offers to program it again.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/record.h"

namespace qn {

// One record for each radio and operation, so that radios stopped at once
// on several ports each keep theirs: interrupted-OPERATION-SERIAL.txt and
// the workspace beside it as .hlv (only letters and digits of either reach
// the name).
inline constexpr std::string_view INTERRUPTED_PREFIX = "interrupted-";

struct InterruptedTransfer {
    std::string operation;  // as in the service log: "program", "alignment write"
    std::string progress;   // "block 4 of 12", what went out whole
    std::string serial;     // the radio's, as the service log shows it
    std::string model;
    std::string backup;     // what the radio held before; empty when none was kept
    std::string workspace;  // the file holding the workspace that was being written
    std::string when;       // local time, as the service log's
};

// Keeps the workspace being written (as an archive file) and the record;
// fills in stop.workspace and stop.when. False, the reason in *error, when
// either could not be written.
bool mark_interrupted_transfer(InterruptedTransfer& stop, const Workspace& ws,
                               std::string* error = nullptr);
// The records left by earlier runs, oldest name first.
std::vector<InterruptedTransfer> interrupted_transfers();
// The first of them, if any.
std::optional<InterruptedTransfer> interrupted_transfer();
// The radio with this serial number has been written whole by the
// operation: its record of that operation goes (an empty serial matches
// every record, and a record without a serial every radio).
void clear_interrupted_transfer(std::string_view serial, std::string_view operation);

// What a start says, one sentence after the other, and the command that
// programs the workspace again.
std::string interrupted_transfer_words(const InterruptedTransfer& stop);

}  // namespace qn
