#include "workspace/scan_list.h"

#include <cstdlib>

#include "workspace/channels.h"

namespace qn {

std::string step_scan_list_entry(const Workspace& ws, std::string_view label, bool forward) {
    const int last = usable_slot_count(ws);
    // A label carried by two channels names the lowest of them.
    const int from = label == EMPTY_SCAN_ENTRY ? 0 : std::abs(find_channel_by_label(ws, label));
    const int step = forward ? 1 : -1;
    int slot = from != 0 ? from + step : (forward ? 1 : last);
    for (; slot >= 1 && slot <= last; slot += step) {
        if (!channel_has_rx_frequency(ws, slot)) continue;
        const std::string_view next = field_text(ws, channel_field(slot, chf::label));
        // The other carrier of a doubled label would look like no step.
        if (next != label) return std::string(next);
    }
    return std::string(EMPTY_SCAN_ENTRY);
}

ScanEntryCheck check_scan_list_entry(const Workspace& ws, std::string_view label) {
    if (label == EMPTY_SCAN_ENTRY) return ScanEntryCheck::empty;
    if (count_programmed_channels(ws) == 0) return ScanEntryCheck::no_channels;
    if (!label_is_valid(ws, label)) return ScanEntryCheck::illegal;
    if (find_channel_by_label(ws, label) == 0) return ScanEntryCheck::not_used;
    return ScanEntryCheck::accepted;
}

}  // namespace qn
