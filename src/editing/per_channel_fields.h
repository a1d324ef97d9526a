// The per-channel screen's twelve fields: their layout, prompts and help,
// the value display of a channel, and one pass of a field with the
// interlocks between features that the pass enforces. Shared by the
// screen's loop (per_channel.cpp) and the fields (per_channel_fields.cpp).
#pragma once
#include <string_view>

#include "ui/editors.h"
#include "ui/keys.h"
#include "workspace/record.h"

namespace qn::per_channel {

inline constexpr int FIELD_COUNT = 12;
inline constexpr int FIRST_FIELD = 0;
inline constexpr int LAST_FIELD = FIELD_COUNT - 1;
inline constexpr int CHANNEL_FIELD = 0;
inline constexpr int RX_FREQUENCY_FIELD = 1;
inline constexpr int TX_FREQUENCY_FIELD = 2;

inline constexpr int LABEL_COLUMN = 13;
inline constexpr int VALUE_COLUMN = 42;

// The screen's function keys, given the codes the frequency entry returns
// for them so that every field hands the loop the same actions.
inline constexpr Action ACTION_PREVIOUS_CHANNEL = Action::key_f3;   // F3
inline constexpr Action ACTION_NEXT_CHANNEL = Action::key_f4;       // F4
inline constexpr Action ACTION_DUPLICATE_CHANNEL = Action::key_f5;  // F5
inline constexpr Action ACTION_ADD_CHANNEL = Action::key_f6;        // F6
inline constexpr Action ACTION_DELETE_CHANNEL = Action::key_f7;     // F7
inline constexpr Action ACTION_CHANGE_INJECTION = Action::key_f9;   // F9

inline constexpr std::string_view RX_OUTSIDE_BANDSPLIT = "Rx Freq is Outside Current Bandsplit.";
inline constexpr std::string_view TX_OUTSIDE_BANDSPLIT = "Tx Freq Outside Current Bandsplit.";

// One field, described in one place: where it is, its help and prompt,
// the channel value it shows, how it shows and how one pass edits it.
struct ChannelField {
    int row;
    std::string_view label;
    std::string_view help_file;
    std::string_view help_suffix;
    std::string_view prompt;  // empty: the frequency prompt of the bandsplit
    Field value;              // of the channel
    // One pass for the channel in `slot`, which the channel field may change.
    Action (*edit)(ScreenTexts& texts, const ChannelField& field, int& slot);
    void (*show)(const ChannelField& field, int slot);
};
extern const ChannelField FIELDS[FIELD_COUNT];

const KeyActionTables& key_tables();

// The field's prompt; the frequency fields' depends on the bandsplit.
std::string_view field_prompt(int field);

// Every value of the channel at its place.
void show_channel_values(int slot);

// One pass of the field for the channel in `slot`; the channel field may
// change the slot. Returns the action the loop acts on: 0, Up or Down (and
// 28 with its status already shown) keep the cursor on the field.
Action run_field(ScreenTexts& texts, int field, int& slot);

// Transmit inhibit on busy channel needs CG squelch: switched off, with a
// box saying so, on a channel that has it without.
void enforce_tx_inhibit_rule(ScreenTexts& texts, int slot);

}  // namespace qn::per_channel
