/*
 * Works directly on the text of the channel records in the workspace and keeps no changing state
 * of its own. One test decides whether a slot qualifies; counting, label lookup and channel
 * stepping are built on it, and reference repair uses the lookup and the stepping. Deletion ties
 * these together: it frees the slot, repairs the header references, clears the record and sorts,
 * in that order. Sorting moves records between slots, so a slot number held across it has to be
 * mapped to its new place.
 */
#include "workspace/channels.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>
#include <vector>

#include "workspace/defaults.h"

namespace qn {

namespace {

// Index 0 to 98 holds "01" to "99", 99 to 108 holds "B0" to "B9" and 109 to 117 holds "1B" to
// "9B". The two-digit labels must come first, because a radio with fewer slots uses only a leading
// part of the table.
constexpr std::array<std::array<char, 3>, CHANNEL_LABEL_COUNT> make_channel_labels() {
    std::array<std::array<char, 3>, CHANNEL_LABEL_COUNT> labels{};
    int i = 0;
    for (int n = 1; n <= 99; ++n, ++i)
        labels[i] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), '\0'};
    for (int d = 0; d <= 9; ++d, ++i) labels[i] = {'B', static_cast<char>('0' + d), '\0'};
    for (int d = 1; d <= 9; ++d, ++i) labels[i] = {static_cast<char>('0' + d), 'B', '\0'};
    return labels;
}

bool is_digit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

bool slot_exists(const Workspace& ws, int slot) {
    return slot >= 1 && slot <= usable_slot_count(ws);
}

std::string_view slot_label(const Workspace& ws, int slot) {
    return field_text(ws, channel_field(slot, chf::label));
}

// A mode other than TRANSMIT_CHANNELS asks only for a receive frequency.
bool qualifies(const Workspace& ws, int slot, int mode) {
    if (!channel_has_rx_frequency(ws, slot)) return false;
    return mode != TRANSMIT_CHANNELS || channel_has_tx_frequency(ws, slot);
}

int find_label(const Workspace& ws, std::string_view label, int mode) {
    if (label.size() != 2) return 0;
    int found = 0;
    int matches = 0;
    // Counting down leaves the lowest match in `found`. If slots 4 and 9 both carry the label, the
    // result is -4, so callers must compare with 0 and not test for a positive number.
    for (int slot = usable_slot_count(ws); slot >= 1; --slot) {
        if (qualifies(ws, slot, mode) && slot_label(ws, slot) == label) {
            found = slot;
            ++matches;
        }
    }
    return matches > 1 ? -found : found;
}

int valid_label_count(const Workspace& ws) {
    return usable_slot_count(ws) == SMALL_RADIO_SLOTS ? SMALL_RADIO_SLOTS : CHANNEL_LABEL_COUNT;
}

bool step_free_label(const Workspace& ws, int& index, std::string_view& label, int direction) {
    // Labels with a "B" are never offered: the walk covers only as many
    // entries as there are slots.
    const int capacity = usable_slot_count(ws);
    int i = index;
    for (int step = 0; step < capacity; ++step) {
        // The second remainder handles a step below zero: index 0 going back with 16 slots gives
        // -1, then 15. The starting index is tried last, so a label that is still free can be
        // handed out again.
        i = ((i + direction) % capacity + capacity) % capacity;
        if (label_is_free(ws, channel_label(i))) {
            index = i;
            label = channel_label(i);
            return true;
        }
    }
    return false;
}

// One slot on, wrapping at the ends of the usable slots; a slot outside them
// (0 is "before slot 1") steps to the first or the last.
int step_slot(int slot, int direction, int capacity) {
    int next = slot + direction;
    if (next < 1 || next > capacity) return direction > 0 ? 1 : capacity;
    return next;
}

// The first slot from `slot` in `direction`, wrapping, for which `test` holds.
template <typename Test>
int walk(const Workspace& ws, int slot, int direction, Test test) {
    const int capacity = usable_slot_count(ws);
    int candidate = slot;
    // As many tries as slots visits each slot once, with the starting slot last. Starting from 0,
    // the walk covers the table from one end to the other.
    for (int tries = 0; tries < capacity; ++tries) {
        candidate = step_slot(candidate, direction, capacity);
        if (test(candidate)) return candidate;
    }
    return 0;
}

template <typename Step>
int nth_by(const Workspace& ws, int n, Step step) {
    n = std::clamp(n, 1, usable_slot_count(ws));
    int reached = 0;
    for (int i = 0; i < n; ++i) {
        int next = step(reached);
        // The steps wrap, so a slot that is not higher than the last one means the end has been
        // passed. With slots 2 and 5 in use and n = 4, the walk goes 0, 2, 5, then meets 2 again
        // and returns 5.
        if (next == 0 || next <= reached) break;
        reached = next;
    }
    return reached;
}

void set_channel_reference(Workspace& ws, Field reference, std::string_view label) {
    // Writes two characters at the reference's offset, whatever length the given field has.
    set_field(ws, field_at(reference.offset, 2), label);
}

// The slot each old slot's record moves to, indexed by old slot.
using SlotMap = std::array<int, MAX_CHANNEL_SLOTS + 1>;

// Sorts a list of slot numbers first and moves the records afterwards, so that the returned map
// can tell callers where each record went. Slots beyond the usable ones are not touched, and their
// map entries stay 0.
SlotMap sort_slots(Workspace& ws) {
    const int capacity = usable_slot_count(ws);
    std::vector<int> order(capacity);
    for (int i = 0; i < capacity; ++i) order[i] = i + 1;
    auto in_use = [&](int slot) {
        return is_digit(channel_record(ws, slot)[chf::rx_frequency.offset]);
    };
    // Stable: channels that share a label, and free slots (which may still
    // hold settings), keep their order, so sorting a sorted table changes no
    // byte and the unsaved-changes test stays quiet; and of two channels with
    // one label the same one stays the first, which the lookups rely on.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        bool a_used = in_use(a);
        bool b_used = in_use(b);
        if (a_used != b_used) return a_used;
        // Two free slots compare as equal, so their leftover labels do not affect the order.
        if (!a_used) return false;
        return slot_label(ws, a) < slot_label(ws, b);
    });

    // The records are gathered in a separate buffer, since moving them in place would overwrite
    // some that are still to be read. If slot 3 sorts to the front, order[0] is 3 and moved_to[3]
    // becomes 1.
    std::vector<std::uint8_t> sorted(capacity * CHANNEL_RECORD_SIZE);
    SlotMap moved_to{};
    for (int i = 0; i < capacity; ++i) {
        std::memcpy(&sorted[i * CHANNEL_RECORD_SIZE], channel_record(ws, order[i]),
                    CHANNEL_RECORD_SIZE);
        moved_to[order[i]] = i + 1;
    }
    std::memcpy(channel_record(ws, 1), sorted.data(), sorted.size());
    // The copied records still carry their old slot numbers, so these are rewritten to match the
    // new positions.
    renumber_channel_slots(ws);

    int leading = 0;
    // Counts up to the first record whose receive frequency starts with 'N'. This works only after
    // the sort, which has put the channels in use in front.
    while (leading < capacity && channel_record(ws, leading + 1)[chf::rx_frequency.offset] != 'N')
        ++leading;
    set_field_number(ws, wsf::channel_count, leading);
    return moved_to;
}

}  // namespace

constinit const std::array<std::array<char, 3>, CHANNEL_LABEL_COUNT> CHANNEL_LABELS =
    make_channel_labels();

std::string_view channel_label(int index) {
    assert(index >= 0 && index < CHANNEL_LABEL_COUNT);
    // The view points into the constant table, so it stays valid for the whole run; the closing
    // zero is left out of it.
    return {CHANNEL_LABELS[index].data(), 2};
}

bool channel_has_rx_frequency(const Workspace& ws, int slot) {
    return slot_exists(ws, slot) && is_digit(channel_record(ws, slot)[chf::rx_frequency.offset]);
}

bool channel_has_tx_frequency(const Workspace& ws, int slot) {
    // Looks at the transmit frequency alone; the transmit counts and lookups also require a
    // receive frequency, through qualifies().
    return slot_exists(ws, slot) && is_digit(channel_record(ws, slot)[chf::tx_frequency.offset]);
}

bool channel_is_free(const Workspace& ws, int slot) {
    return !channel_has_rx_frequency(ws, slot);
}

int count_programmed_channels(const Workspace& ws) {
    int n = 0;
    for (int slot = 1; slot <= usable_slot_count(ws); ++slot)
        n += qualifies(ws, slot, CHANNELS_IN_USE);
    return n;
}

int count_transmit_channels(const Workspace& ws) {
    int n = 0;
    for (int slot = 1; slot <= usable_slot_count(ws); ++slot)
        n += qualifies(ws, slot, TRANSMIT_CHANNELS);
    return n;
}

int find_channel_by_label(const Workspace& ws, std::string_view label) {
    return find_label(ws, label, CHANNELS_IN_USE);
}

int find_transmit_channel_by_label(const Workspace& ws, std::string_view label) {
    return find_label(ws, label, TRANSMIT_CHANNELS);
}

bool label_is_valid(const Workspace& ws, std::string_view label) {
    for (int i = 0; i < valid_label_count(ws); ++i)
        if (channel_label(i) == label) return true;
    return false;
}

bool label_is_free(const Workspace& ws, std::string_view label) {
    // A label carried by several slots gives a negative result, which also counts as taken.
    return find_channel_by_label(ws, label) == 0;
}

bool next_free_label(const Workspace& ws, int& index, std::string_view& label) {
    return step_free_label(ws, index, label, +1);
}

bool previous_free_label(const Workspace& ws, int& index, std::string_view& label) {
    return step_free_label(ws, index, label, -1);
}

int next_channel(const Workspace& ws, int slot, int mode) {
    return walk(ws, slot, +1, [&](int s) { return qualifies(ws, s, mode); });
}

int previous_channel(const Workspace& ws, int slot, int mode) {
    return walk(ws, slot, -1, [&](int s) { return qualifies(ws, s, mode); });
}

int next_programmed_channel(const Workspace& ws, int slot) {
    int next = next_channel(ws, slot, CHANNELS_IN_USE);
    // The walk tries the starting slot last, so getting it back means that no other slot is in
    // use.
    return next == slot ? 0 : next;
}

int previous_programmed_channel(const Workspace& ws, int slot) {
    int previous = previous_channel(ws, slot, CHANNELS_IN_USE);
    return previous == slot ? 0 : previous;
}

int next_free_slot(const Workspace& ws, int slot) {
    int next = walk(ws, slot, +1, [&](int s) { return channel_is_free(ws, s); });
    return next == slot ? 0 : next;
}

int previous_free_slot(const Workspace& ws, int slot) {
    int previous = walk(ws, slot, -1, [&](int s) { return channel_is_free(ws, s); });
    return previous == slot ? 0 : previous;
}

int nth_programmed_channel(const Workspace& ws, int n) {
    return nth_by(ws, n, [&](int slot) { return next_programmed_channel(ws, slot); });
}

int nth_channel(const Workspace& ws, int n, int mode) {
    return nth_by(ws, n, [&](int slot) { return next_channel(ws, slot, mode); });
}

bool repair_channel_reference(Workspace& ws, Field reference, int mode) {
    std::string_view label = field_text(ws, field_at(reference.offset, 2));
    // A negative lookup result, for a label carried more than once, is accepted here too.
    if (label_is_valid(ws, label) && find_label(ws, label, mode) != 0) return false;
    int target = nth_channel(ws, 1, mode);
    // With nothing left to point at, the reference says "no channel".
    std::string_view repaired = target == 0 ? std::string_view{"00"} : slot_label(ws, target);
    // A reference that already says "00" with no channel to name ends here and reports no change.
    if (repaired == label) return false;
    // The label is a view into the same workspace that is about to be written, so a copy is
    // passed.
    set_channel_reference(ws, reference, std::string(repaired));
    return true;
}

bool check_channel_reference(Workspace& ws, Field switch_field, Field reference, bool& disabled,
                             int mode) {
    int n = mode == TRANSMIT_CHANNELS ? count_transmit_channels(ws) : count_programmed_channels(ws);
    disabled = false;
    if (field_char(ws, switch_field) == 'D') return false;
    // At least one channel qualifies at this point, so the repair always has a real channel to
    // fall back on.
    if (n > 0) return repair_channel_reference(ws, reference, mode);
    set_field_char(ws, switch_field, 'D');
    disabled = true;
    return false;
}

void sort_channel_table(Workspace& ws) {
    sort_slots(ws);
}

bool deleting_disables_features(const Workspace& ws, int slot) {
    if (!slot_exists(ws, slot)) return false;
    std::string_view label = slot_label(ws, slot);
    bool revert = field_char(ws, wsf::emergency_revert) == 'E' &&
                  field_text(ws, wsf::emergency_revert_channel) == label;
    bool priority = field_char(ws, wsf::fixed_priority) == 'E' &&
                    field_text(ws, wsf::priority_channel) == label;
    return revert || priority;
}

bool remove_channel(Workspace& ws, int& slot) {
    if (!slot_exists(ws, slot) || count_programmed_channels(ws) <= 1) return false;
    // Copied, not viewed: the reset below rewrites the label in the record, and the scan list is
    // still compared with the old one.
    const std::string label{slot_label(ws, slot)};
    const bool priority = field_text(ws, wsf::priority_channel) == label;
    const bool revert = field_text(ws, wsf::emergency_revert_channel) == label;

    // Must come before the repairs, which look for a channel in use and could otherwise settle on
    // the one being deleted.
    channel_record(ws, slot)[chf::rx_frequency.offset] = 'N';
    // The priority reference moves off the channel even when fixed priority
    // is already off, so it never names a deleted channel.
    if (priority) {
        set_field_char(ws, wsf::fixed_priority, 'D');
        // If another channel in use carries the same label, the repair finds it and leaves the
        // reference text as it is.
        repair_channel_reference(ws, wsf::priority_channel, CHANNELS_IN_USE);
    }
    if (revert && field_char(ws, wsf::emergency_revert) == 'E') {
        set_field_char(ws, wsf::emergency_revert, 'D');
        repair_channel_reference(ws, wsf::emergency_revert_channel, TRANSMIT_CHANNELS);
    }
    for (int k = 1; k <= 8; ++k)
        if (field_text(ws, wsf::scan_list_entry(k)) == label)
            set_field(ws, wsf::scan_list_entry(k), "00");
    // Has to follow the comparisons above, as it puts the slot's default label and settings in
    // place.
    reset_channel_record(slot, channel_record(ws, slot));

    // Follow the next channel's record through the sort rather than look its
    // label up again: a label carried twice would find the wrong one.
    int next = next_channel(ws, slot, CHANNELS_IN_USE);
    SlotMap moved_to = sort_slots(ws);
    // `next` is a slot number from before the sort. With slots 1, 2 and 3 in use and already in
    // label order, deleting 2 gives next = 3, which moves to slot 2; deleting 3 wraps to slot 1.
    slot = next == 0 ? 0 : moved_to[next];
    return true;
}

}  // namespace qn
