// The channel table: tests, counts, lookups and stepping over the usable
// slots, the channel label rules, header references to channels, sorting
// and deleting a channel.
//
// Slots are 1-based. Only slots 1 to usable_slot_count() exist for these
// operations; a slot outside them is never in use and is never touched.
// A slot is in use when its `rx_frequency` begins with a digit.
#pragma once
#include <array>
#include <string_view>

#include "workspace/record.h"

namespace qn {

// Which channels a stepping or reference operation considers.
inline constexpr int CHANNELS_IN_USE = 1;    // every slot in use
inline constexpr int TRANSMIT_CHANNELS = 2;  // slots in use that also transmit

// "01".."99", "B0".."B9", "1B".."9B"; a 16-slot radio knows only the first 16.
inline constexpr int CHANNEL_LABEL_COUNT = 118;
extern const std::array<std::array<char, 3>, CHANNEL_LABEL_COUNT> CHANNEL_LABELS;

// The label at an index of CHANNEL_LABELS, as two characters.
std::string_view channel_label(int index);

bool channel_has_rx_frequency(const Workspace& ws, int slot);
bool channel_has_tx_frequency(const Workspace& ws, int slot);
bool channel_is_free(const Workspace& ws, int slot);
int count_programmed_channels(const Workspace& ws);
// Slots in use that also transmit.
int count_transmit_channels(const Workspace& ws);

// 0 when no slot in use carries the label, its slot when exactly one does,
// and minus the lowest such slot when several do.
int find_channel_by_label(const Workspace& ws, std::string_view label);
// The same among slots in use that also transmit.
int find_transmit_channel_by_label(const Workspace& ws, std::string_view label);

// True for a label among the valid entries of CHANNEL_LABELS.
bool label_is_valid(const Workspace& ws, std::string_view label);
// True when no slot in use carries the label.
bool label_is_free(const Workspace& ws, std::string_view label);

// Step `index` (into CHANNEL_LABELS) forward / backward through the valid
// labels, wrapping, to the next label no slot in use carries, and hand it
// out. False, with the index back where it was, when there is none.
bool next_free_label(const Workspace& ws, int& index, std::string_view& label);
bool previous_free_label(const Workspace& ws, int& index, std::string_view& label);

// The first slot after (before) `slot`, wrapping, that qualifies in `mode`;
// it can be `slot` itself. 0 when no slot qualifies.
int next_channel(const Workspace& ws, int slot, int mode);
int previous_channel(const Workspace& ws, int slot, int mode);
// As above for slots in use, but 0 also when the only one is `slot` itself.
int next_programmed_channel(const Workspace& ws, int slot);
int previous_programmed_channel(const Workspace& ws, int slot);
// As the two above, for free slots.
int next_free_slot(const Workspace& ws, int slot);
int previous_free_slot(const Workspace& ws, int slot);
// The n-th slot in use counted from slot 1 (n clamped to 1..capacity), or the
// last one when there are fewer; 0 when there is none.
int nth_programmed_channel(const Workspace& ws, int n);
int nth_channel(const Workspace& ws, int n, int mode);

// Makes the header reference (a label field such as `priority_channel`) name
// a channel that qualifies in `mode`: a label that is not valid or names no
// such channel is replaced by the first one that does ("00" when there is
// none). A label carried by two channels counts as found. True when changed.
bool repair_channel_reference(Workspace& ws, Field reference, int mode);

// For a feature switch (such as `fixed_priority`) and its reference: with the
// switch "D" nothing happens; with channels that qualify the reference is
// repaired (the result says whether it changed); with none the switch is set
// to "D" and `disabled` tells the caller to say so.
bool check_channel_reference(Workspace& ws, Field switch_field, Field reference, bool& disabled,
                             int mode);

// Stable sort of the usable slots: slots in use first, by label, then the
// rest; slot numbers are rewritten and `channel_count` is set.
void sort_channel_table(Workspace& ws);

// True when deleting the slot's channel will switch off the emergency revert
// or fixed priority feature, which the confirmation box warns of.
bool deleting_disables_features(const Workspace& ws, int slot);

// The confirmed deletion: frees the slot, moves the priority and emergency
// revert references off it (disabling their features), takes it out of the
// scan list, resets the record and sorts the table. `slot` becomes the slot
// that now holds the channel that followed the deleted one. Refused (false,
// nothing changed) for the last channel in use or a slot outside the table.
bool remove_channel(Workspace& ws, int& slot);

}  // namespace qn
