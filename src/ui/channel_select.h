// The screen side of the channel table: the channel selector field, header
// references edited through it, the confirmed deletion of a channel and the
// new-channel-number box. All work on the global workspace.
#pragma once
#include <string_view>

#include "ui/frame.h"
#include "ui/keys.h"
#include "workspace/record.h"

namespace qn {

inline constexpr std::string_view ILLEGAL_CHANNEL_NUMBER = "Illegal Channel Number.";
inline constexpr std::string_view CHANNEL_NUMBER_NOT_USED = "Channel Number Not Used.";
inline constexpr std::string_view INVALID_TX_FREQUENCY = "Invalid Tx Frequency in Channel.";
inline constexpr std::string_view NO_MORE_VALID_CHANNELS = "No More Valid Channels in Workspace.";
inline constexpr std::string_view CHANNEL_NUMBER_IN_USE = "Channel Number Already in Use.";

// What ask_new_channel_number returns.
inline constexpr int NEW_CHANNEL_CANCELLED = 0;
inline constexpr int NEW_CHANNEL_CREATED = 38;
inline constexpr int NO_FREE_CHANNEL = 54;

// The channel selector at (row, column): the current slot's label as a
// two-character field. Up and Down step to the next and previous channel
// that qualifies in `mode` (CHANNELS_IN_USE or TRANSMIT_CHANNELS); a typed
// label is taken when it names such a channel, otherwise the status line
// says why and the action becomes 28 with the cursor kept in the field.
// `slot` becomes the channel taken. Returns the action.
Action select_channel_field(ScreenTexts& texts, int row, int column, int& slot, int mode,
                            const KeyActionTables& tables);

// Edits the header reference (a label field such as `priority_channel`)
// through the selector, writing each channel taken into it. Returns the
// action that ended the field.
Action edit_channel_reference(ScreenTexts& texts, int row, int column, Field reference, int mode,
                              const KeyActionTables& tables);

// The selector over channels that transmit, with its own prompt, for the
// alignment screens; stays until a usable channel is given.
Action select_transmit_channel(ScreenTexts& texts, int row, int column, int& slot,
                               const KeyActionTables& tables);

// Asks for confirmation (F7 deletes, F10 cancels), warning when the channel
// is the emergency revert or fixed priority channel, then deletes it. The
// last channel is refused with a box. `slot` becomes the slot now holding
// the channel that followed the deleted one. True when deleted.
bool delete_channel(ScreenTexts& texts, int& slot);

// The new-channel-number box: proposes the first free channel number, lets
// the user type one or step through the free ones, and on Enter writes it
// into the first free slot, which `slot` receives. Returns
// NEW_CHANNEL_CREATED, NEW_CHANNEL_CANCELLED (F10) or NO_FREE_CHANNEL.
int ask_new_channel_number(ScreenTexts& texts, int& slot);

}  // namespace qn
