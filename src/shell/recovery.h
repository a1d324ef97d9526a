// Recovery of unsaved work: when SIGHUP or SIGTERM ends the program (a closed
// terminal, a dropped SSH session, a shutdown) while the workspace differs
// from its snapshot, the workspace is written to recovery.hlv in the
// per-user state directory; the next start offers to restore it.
#pragma once
#include <string>
#include <string_view>

namespace qn {

inline constexpr std::string_view RECOVERY_FILE_NAME = "recovery.hlv";
inline constexpr std::string_view RECOVERY_BOX =
    "The Workspace Had Not Been Saved When the Program Was Ended.||"
    "      Press F2 to RESTORE the Unsaved Workspace.|"
    "         Press Any Other Key to Discard It.";

// Opens, in the directory, the file the rescue writes through (the handler
// may open nothing) and installs the rescue. False when it cannot: the
// program then runs without recovery.
bool arm_workspace_recovery(const std::string& directory);
// The normal end: the rescue is removed, and its unused file.
void disarm_workspace_recovery();
// The rescue itself, async-signal-safe: a changed workspace goes to the
// open file with plain writes, which is then renamed to recovery.hlv; an
// unchanged one leaves no file at all. Runs once.
void rescue_workspace();

// At start, when the directory holds recovery.hlv: the box; F2 loads it
// into the workspace, which then counts as unsaved, any other key discards
// it. True when the workspace was restored.
bool offer_workspace_recovery(const std::string& directory);

}  // namespace qn
