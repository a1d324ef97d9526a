// The scan list: eight positions, each holding the label of a channel in
// use or "00" for an empty position.
#pragma once
#include <string>
#include <string_view>

#include "workspace/record.h"

namespace qn {

inline constexpr int SCAN_LIST_POSITIONS = 8;
inline constexpr std::string_view EMPTY_SCAN_ENTRY = "00";

// The label a position holds after one step from `label`: forward, the next
// channel in use in slot order after the one the label names, from an empty
// position (or a label naming no channel in use) the first; backward the
// same the other way, from an empty position the last. Past either end
// comes "00", and so it does when no channel is in use.
std::string step_scan_list_entry(const Workspace& ws, std::string_view label, bool forward);

// What a label typed into a position amounts to.
enum class ScanEntryCheck {
    accepted,     // names a channel in use
    empty,        // "00": the position is emptied
    no_channels,  // nothing can be scanned: no channel is in use
    illegal,      // not a channel label the radio knows
    not_used,     // a label no channel in use carries
};
ScanEntryCheck check_scan_list_entry(const Workspace& ws, std::string_view label);

}  // namespace qn
