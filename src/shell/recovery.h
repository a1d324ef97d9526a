// Recovery of unsaved work: when a signal or a lost terminal ends the program
// (a closed terminal, a dropped SSH session, a shutdown, kill) while the
// workspace differs from its snapshot, the workspace is written to
// recovery.hlv in the per-user state directory; the next start offers to
// restore it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qn {

inline constexpr std::string_view RECOVERY_FILE_NAME = "recovery.hlv";
// A discarded recovery file is renamed to this, its date and ".hlv".
inline constexpr std::string_view RECOVERY_ASIDE_PREFIX = "recovery-";
// Keys within this long of the box appearing were typed before it.
inline constexpr std::int64_t RECOVERY_BOX_SETTLE_US = 400'000;
inline constexpr std::string_view RECOVERY_BOX =
    "The Workspace Had Not Been Saved When the Program Was Ended.||"
    "      Press F2 to RESTORE the Unsaved Workspace.|"
    "         Press Any Other Key to Discard It.";

// Opens, in the directory, the file the rescue writes through (the handler
// may open nothing) and installs the rescue; partial files left by programs
// that are gone are removed. False when it cannot: the program then runs
// without recovery.
bool arm_workspace_recovery(const std::string& directory);
// The normal end: the rescue is removed, and its unused file.
void disarm_workspace_recovery();
// The rescue itself, async-signal-safe: a changed workspace goes to the
// open file with plain writes, which is then renamed to recovery.hlv; an
// unchanged one leaves no file at all. Runs once.
void rescue_workspace();

// At start, when the directory holds recovery.hlv: the box; F2 loads it
// into the workspace, which then counts as unsaved, any other key discards
// it (the file is set aside under its date). Keys typed before the box has
// been up for RECOVERY_BOX_SETTLE_US are dropped. True when the workspace
// was restored.
bool offer_workspace_recovery(const std::string& directory);

// At start, when an earlier run was stopped while it wrote to a radio
// (flows/interrupted_transfer.h): the box says so, names the backup and the
// workspace that was being written; F8 loads that workspace and programs it
// again. The record stays until a radio of that serial number has been
// programmed whole.
void offer_interrupted_transfer();

}  // namespace qn
