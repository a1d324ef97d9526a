/*
 * Edits and shows the twelve fields of one channel. The FIELDS table gives each field an edit and
 * a show function; run_field and show_channel_values go through it, and what is edited lands
 * directly in the workspace record of the slot. Some features exclude or require others: PAC-RT
 * needs Tx CG, Tx inhibit needs Rx squelch set to CG, and emergency revert excludes receive only
 * and Tx inhibit. The editors keep these pairs consistent, either by making a field view only or
 * by asking which side gives way. Frequencies take a longer path through range, bandsplit and step
 * checks before they are stored.
 */
#include "editing/per_channel_fields.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/results.h"
#include "editing/screens.h"
#include "ui/channel_select.h"
#include "ui/displays.h"
#include "ui/frame.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/frequency.h"
#include "workspace/record.h"

namespace qn {
namespace per_channel {

namespace {

// These two rows are named because functions outside the table draw and highlight there; FIELDS
// uses the same constants so that labels and values stay together.
constexpr int TX_CG_ROW = 14;
constexpr int RX_SQUELCH_ROW = 16;
// The highlight of the CG entry starts one cell to the left of this column, as select_cg_pointer
// subtracts one.
constexpr int CG_POINTER_COLUMN = 51;    // where a channel's CG entry text starts
constexpr int SQUELCH_TYPE_COLUMN = 41;  // the type's highlight
constexpr int SQUELCH_TYPE_WIDTH = 5;
constexpr int RX_SQUELCH_GAP = 5;
constexpr int CG_POINTER_WIDTH = 22;
// Added to the value column to reach the part of the SX text that is highlighted.
constexpr int SX_POINTER_OFFSET = 4;
constexpr int SX_POINTER_WIDTH = 29;
// The squelch values are blanked over the screen's 29 cells before they
// are written again.
constexpr int SQUELCH_VALUE_SPAN = 29;

constexpr std::string_view SELECT_PROMPT = "Use \x18\x19 Keys to Select.";
constexpr std::string_view SELECT_TYPE_PROMPT = "Use \x18\x19 Keys to Select Type.";
// Stands in when the workspace's bandsplit is not in the table and there is no example frequency
// to offer.
constexpr std::string_view NO_BANDSPLIT_PROMPT =
    "Enter FREQ in MHz.|Use <ENTER> to Go to Next Feature.";
constexpr std::string_view NEXT_FEATURE_LINE = "|Use <ENTER> to Go to Next Feature.";

constexpr std::string_view OUT_OF_RANGE = "Frequency Out of Range.";
constexpr std::string_view NOT_ON_STEP = "Freq Must be Divisible by 5000 or 6250";
constexpr std::string_view NO_BANDSPLIT = "Select a BANDSPLIT in the Change Menu.";

constexpr std::string_view TX_INHIBIT_DISABLED_BOX =
    "   WARNING:  Rx SQUELCH IS NOT SET TO CG.||"
    "Tx INHIBIT ON BUSY CHANNEL HAS BEEN DISABLED.||"
    "Press Any Key to Return to Per-Channel Screen.";
constexpr std::string_view KIT_WARNING_BOX =
    " WARNING:  Please assure that radio kit numbers ZQP3310 and|"
    " ZQP3320 are used when operating on 33.6 Mhz. A self quieting|"
    " condition can occur if a standard Low split radio is used.||"
    "                 Press Any Key to continue.";
constexpr std::string_view RECEIVE_ONLY_BOX =
    "WARNING:  EMERG REVERT must be disabled before|"
    "             RX ONLY may ENABLED.||"
    "    Press <ENTER> to DISABLE EMERG REVERT.|"
    "         Press F10 to CANCEL RX ONLY.";
constexpr std::string_view PAC_RT_BOX =
    "         WARNING:  IF Tx CG is DISABLED,|"
    "            PAC RT will be DISABLED.||"
    "        Press <RETURN> to DISABLE PAC-RT.|"
    "Press F10 to CANCEL NEW TX SQUELCH TYPE SELECTION.";
constexpr std::string_view RX_SQUELCH_BOX =
    "     WARNING:  IF Rx SQUELCH IS NOT SET TO CG,|"
    "   Tx INHIBIT ON BUSY CHANNEL CAN NOT BE ENABLED.||"
    "Press <RETURN> to DISABLE Tx INHIBIT ON BUSY CHANNEL.|"
    " Press F10 to CANCEL NEW RX SQUELCH TYPE SELECTION.";
constexpr std::string_view TX_INHIBIT_BOX =
    "WARNING:  EMERG REVERT must be disabled before|"
    "          TX INHIBIT may be ENABLED.||"
    "    Press <ENTER> to DISABLE EMERG REVERT.|"
    "       Press F10 to CANCEL TX INHIBIT.";

constexpr std::string_view PAC_RT_VIEW_ONLY =
    "WARNING:  PAC-RT Cannot Be Enabled,| unless Tx SQUELCH is Set to CG.";
constexpr std::string_view TX_INHIBIT_VIEW_ONLY =
    "Tx INH ON BUSY CH Cannot Be Enabled,| unless Rx SQUELCH is Set to CG.";
constexpr std::string_view NO_SIGNALLING_TYPE =
    "WARNING:  SIGNALLING TYPE Must Not Be| None for the Unit ID to be Valid.";

Workspace& ws() {
    return *workspace;
}

// For the channel's own fields, which need the slot to be found. Radio-wide settings (the wsf
// fields) are read with field_char directly.
char channel_char(int slot, Field f) {
    return field_char(ws(), channel_field(slot, f));
}
void set_channel_char(int slot, Field f, char c) {
    set_field_char(ws(), channel_field(slot, f), c);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// An empty text does not count as digits, and neither does "NONE", which marks a channel without a
// transmit frequency.
bool all_digits(std::string_view text) {
    for (char c : text)
        if (!is_digit(c)) return false;
    return !text.empty();
}

// Added on this screen and still waiting for its receive frequency.
bool lacks_rx_frequency(int slot) {
    return field_text(ws(), channel_field(slot, chf::rx_frequency)).starts_with("00");
}

// The page keys are mapped to not_defined on purpose: the screen's act function answers that with
// "Not a Valid Entry."
KeyActionTables make_key_tables() {
    return screen_key_tables({{key::F3, ACTION_PREVIOUS_CHANNEL},
                              {key::F4, ACTION_NEXT_CHANNEL},
                              {key::F5, ACTION_DUPLICATE_CHANNEL},
                              {key::F6, ACTION_ADD_CHANNEL},
                              {key::F7, ACTION_DELETE_CHANNEL},
                              {key::F9, ACTION_CHANGE_INJECTION},
                              {key::PAGE_UP, Action::not_defined},
                              {key::PAGE_DOWN, Action::not_defined}});
}

// The key that closed the box, or 0 when the box could not be shown.
int ask(ScreenTexts& texts, std::string_view text, std::initializer_list<int> keys) {
    // The result 0 matches no key, so callers that test for ENTER treat a box that could not be
    // shown like a refusal. The feature just chosen is then taken back and the pair stays
    // consistent.
    std::string allowed;
    for (int k : keys) allowed.push_back(char(k));
    int pressed = 0;
    if (show_message_box(texts, text, allowed, &pressed) != ScreenResult::ok) return 0;
    return pressed;
}

void tell(ScreenTexts& texts, std::string_view text) {
    ask(texts, text, {'*'});
}

// The choice editor is given the offset inside this channel's record, so a toggle changes the
// workspace at once and there is no separate store step.
Action toggle(ScreenTexts& texts, const ChannelField& field, int slot, Field f) {
    return toggle_choice_field(texts,
                               {.row = field.row,
                                .column = VALUE_COLUMN,
                                .offset = channel_field(slot, f).offset,
                                .choices = ENABLED_DISABLED_CHOICES},
                               key_tables());
}

// A field that cannot be changed now: its value shows, the arrows change
// nothing.
Action view_only(ScreenTexts& texts, const ChannelField& field, int slot, Field f) {
    return edit_choice_field(texts,
                             {.row = field.row,
                              .column = VALUE_COLUMN,
                              .offset = channel_field(slot, f).offset,
                              .choices = ENABLED_DISABLED_CHOICES},
                             key_tables());
}

// Tells the actions that take the cursor off a field or the channel from those that stay.
// run_rx_squelch needs this to hold its question back while the user is still stepping through the
// types.
bool leaves_field(Action action) {
    switch (action) {
        case Action::next_field:
        case Action::previous_field:
        case Action::home:
        case Action::end:
        case ACTION_PREVIOUS_CHANNEL:
        case ACTION_NEXT_CHANNEL:
        case ACTION_DUPLICATE_CHANNEL:
        case ACTION_ADD_CHANNEL:
        case ACTION_DELETE_CHANNEL:
        case ACTION_CHANGE_INJECTION:
        case Action::exit:
        case Action::escape:
            return true;
        default:
            return false;
    }
}

// The keys of the CG and SX pointer selections that end them.
Action pointer_key_action(int key_code) {
    static const KeyActionTables tables = screen_key_tables({{key::F3, ACTION_PREVIOUS_CHANNEL},
                                                             {key::F4, ACTION_NEXT_CHANNEL},
                                                             {key::F5, ACTION_DUPLICATE_CHANNEL},
                                                             {key::F6, ACTION_ADD_CHANNEL},
                                                             {key::F7, ACTION_DELETE_CHANNEL},
                                                             {key::F9, ACTION_CHANGE_INJECTION},
                                                             {key::PAGE_UP, Action::none},
                                                             {key::PAGE_DOWN, Action::none},
                                                             {key::UP, Action::not_defined},
                                                             {key::DOWN, Action::not_defined}});
    return key_to_action(key_code, tables, Action::not_defined);
}

// Blanks the whole value area first, since "Disabled" is shorter than a CG entry and would leave
// part of it standing. With Tx CG off the pointer is only hidden; its number stays in the record.
void show_transmit_cg(int slot) {
    print_at(TX_CG_ROW, VALUE_COLUMN, std::string(SQUELCH_VALUE_SPAN, ' '));
    const char tx_cg = channel_char(slot, chf::tx_cg);
    if (tx_cg == 'D') {
        print_at(TX_CG_ROW, VALUE_COLUMN, "Disabled");
        return;
    }
    show_enabled_disabled(TX_CG_ROW, VALUE_COLUMN, channel_field(slot, chf::tx_cg));
    show_tx_cg_text(TX_CG_ROW, CG_POINTER_COLUMN, slot);
}

void show_rx_squelch(int slot) {
    print_at(RX_SQUELCH_ROW, VALUE_COLUMN, std::string(SQUELCH_VALUE_SPAN, ' '));
    show_rx_squelch_text(RX_SQUELCH_ROW, VALUE_COLUMN, slot, RX_SQUELCH_GAP);
}

// The low-band prompts have "Ex." where the others have "Ex:".
std::string_view frequency_prompt(char bandsplit) {
    // The prompts are built once and kept, because the function returns a view into them that must
    // outlive the call.
    static const std::array<std::string, BANDSPLIT_COUNT> prompts = [] {
        std::array<std::string, BANDSPLIT_COUNT> texts;
        for (int i = 0; i < BANDSPLIT_COUNT; ++i) {
            const BandsplitRow& row = BANDSPLIT_TABLE[i];
            texts[std::size_t(i)] = std::string("Enter FREQ in MHz.  Ex") +
                                    (bandsplit_is_low_band(row.code) ? "." : ":") + "  " +
                                    row.example + std::string(NEXT_FEATURE_LINE);
        }
        return texts;
    }();
    // A negative index means the bandsplit code is not in the table.
    const int i = bandsplit_index(bandsplit);
    return i < 0 ? NO_BANDSPLIT_PROMPT : std::string_view(prompts[std::size_t(i)]);
}

// A frequency about to be stored: the range, the bandsplit warning and, for a new
// value, the frequency rules. Returns false when refused, with the reason
// on the status line.
bool check_and_store(ScreenTexts& texts, int slot, bool transmit, std::string_view text,
                     char bandsplit) {
    // The order matters: the range is checked first, then the rules, and the field is written
    // last, so a refused frequency never replaces the stored one.
    Workspace& w = ws();
    const Field f = channel_field(slot, transmit ? chf::tx_frequency : chf::rx_frequency);
    const Frequency frequency = frequency_of_text(text);
    const FrequencyRange range = frequency_range(frequency, bandsplit);
    if (range == FrequencyRange::out_of_range) {
        beep();
        texts.status = OUT_OF_RANGE;
        return false;
    }
    // Being outside the bandsplit is a warning, not a refusal: the status is set and the value
    // goes on to be stored. A frequency inside clears an older warning.
    if (range == FrequencyRange::outside_bandsplit)
        texts.status = transmit ? TX_OUTSIDE_BANDSPLIT : RX_OUTSIDE_BANDSPLIT;
    else
        texts.status.clear();
    // An unchanged value is accepted after the range check alone. The rules are handed the
    // channel's record itself, so they run only when there is a new frequency. The bandsplit
    // warning set above is kept.
    if (text == field_text(w, f)) return true;
    if (check_frequency_rules(frequency.mhz(), text, transmit, channel_record(w, slot),
                              bandsplit) != FREQUENCY_ACCEPTED) {
        beep();
        // Replaces a bandsplit warning, as the refusal is what the user has to act on.
        texts.status = NOT_ON_STEP;
        return false;
    }
    set_field(w, f, text);
    return true;
}

// A channel feature that the radio-wide emergency revert excludes (receive
// only, transmit inhibit): the toggle, and while both are on a box that
// switches one off (or, with F2, changes nothing and toggles again).
Action toggle_against_emergency_revert(ScreenTexts& texts, const ChannelField& field, int slot,
                                       Field feature, std::string_view box) {
    // The action that raised the box is dropped and the toggle starts again, so the function
    // returns only once the two features are no longer both on. The user then has to press the key
    // for leaving once more.
    for (;;) {
        const Action action = toggle(texts, field, slot, feature);
        if (field_char(ws(), wsf::emergency_revert) != 'E' || channel_char(slot, feature) != 'E')
            return action;
        // ENTER gives up emergency revert for the whole radio and keeps the channel's feature.
        // F10, or a box that could not be shown, switches the feature off instead.
        const int pressed = ask(texts, box, {key::ENTER, key::F2, key::F10});
        if (pressed == key::ENTER)
            set_field_char(ws(), wsf::emergency_revert, 'D');
        else if (pressed != key::F2)
            set_channel_char(slot, feature, 'D');
        // Brings the feature's new value to the screen before the toggle takes over again.
        show_channel_values(slot);
    }
}

// Works in two stages: first the switch, then, if Tx CG is on and the user goes forward, the
// choice of the CG entry in the same row. Any other key that leaves the switch skips the second
// stage.
Action run_transmit_cg(ScreenTexts& texts, const ChannelField& field, int& slot) {
    Action action = toggle(texts, field, slot, chf::tx_cg);
    if (action == Action::next_field && channel_char(slot, chf::tx_cg) == 'E') {
        show_transmit_cg(slot);
        show_prompt(SELECT_PROMPT);
        action = select_cg_pointer(TX_CG_ROW, CG_POINTER_COLUMN, slot);
        // Going back from the entry means back to the switch, not to the field above, so the
        // action becomes none and the switch's prompt returns.
        if (action == Action::previous_field) {
            show_prompt(ENABLE_PROMPT);
            action = Action::none;
        }
    }
    // Runs after either stage. With Tx CG 'D' and PAC-RT 'E', ENTER turns PAC-RT to 'D'; anything
    // else sets Tx CG back to 'E'. Either way the pair is valid again.
    if (channel_char(slot, chf::tx_cg) == 'D' && channel_char(slot, chf::pac_rt) == 'E') {
        // Shows the new "Disabled" before the question about it is asked.
        show_transmit_cg(slot);
        if (ask(texts, PAC_RT_BOX, {key::F10, key::ENTER}) == key::ENTER)
            set_channel_char(slot, chf::pac_rt, 'D');
        else
            set_channel_char(slot, chf::tx_cg, 'E');
    }
    return action;
}

// The type comes first, and going forward from it opens a second selection where the type has one:
// the CG entry for 'P', the SX code for 'Q' unless SX dual call is enabled. Otherwise the forward
// action leaves the field directly.
Action run_rx_squelch(ScreenTexts& texts, const ChannelField&, int& slot) {
    Action action = select_rx_squelch_type(texts, slot);
    if (action == Action::next_field) {
        const char type = channel_char(slot, chf::rx_squelch);
        bool pointer = true;
        if (type == 'P') {
            show_prompt(SELECT_PROMPT);
            action = select_cg_pointer(RX_SQUELCH_ROW, CG_POINTER_COLUMN, slot);
        } else if (type == 'Q' && field_char(ws(), wsf::sx_dual_call) != 'E') {
            show_prompt(SELECT_PROMPT);
            action = select_sx_pointer(texts, RX_SQUELCH_ROW, VALUE_COLUMN, slot);
        } else {
            pointer = false;
        }
        // Back on the type, which the prompt says.
        if (pointer && (action == Action::previous_field || action == Action::none)) {
            show_prompt(SELECT_TYPE_PROMPT);
            action = Action::none;
        }
    }
    // Asked only on leaving, so that stepping from CG past SX and CS does not raise the box at
    // each type. Declining puts the type back to 'P' and the action is still carried out, so the
    // cursor moves on with Tx inhibit kept.
    if (leaves_field(action) && channel_char(slot, chf::rx_squelch) != 'P' &&
        channel_char(slot, chf::tx_inhibit_on_busy) == 'E') {
        if (ask(texts, RX_SQUELCH_BOX, {key::F10, key::ENTER}) == key::ENTER)
            set_channel_char(slot, chf::tx_inhibit_on_busy, 'D');
        else
            set_channel_char(slot, chf::rx_squelch, 'P');
    }
    return action;
}

}  // namespace

const KeyActionTables& key_tables() {
    // Built on the first call; the editors receive a reference to this one object.
    static const KeyActionTables tables = make_key_tables();
    return tables;
}

// An empty prompt in the table marks the two frequency fields. Their text depends on the radio's
// bandsplit, so it is looked up at each call and follows a change of bandsplit.
std::string_view field_prompt(int field) {
    const ChannelField& f = FIELDS[field];
    return f.prompt.empty() ? frequency_prompt(field_char(ws(), wsf::bandsplit)) : f.prompt;
}

// Redraws all the rows, because an edit can change a second field too, as when turning off Tx CG
// switches off PAC-RT.
void show_channel_values(int slot) {
    for (const ChannelField& f : FIELDS) f.show(f, slot);
}

// Repairs a stored combination the editors would not leave behind: Tx inhibit on while Rx squelch
// is not CG. It is called when the screen starts and after the channel field, where another
// channel may have come up.
void enforce_tx_inhibit_rule(ScreenTexts& texts, int slot) {
    if (channel_char(slot, chf::tx_inhibit_on_busy) != 'E' ||
        channel_char(slot, chf::rx_squelch) == 'P')
        return;
    // Unlike the questions elsewhere this leaves no choice. The switch is turned off and redrawn
    // first, so the box reports a change already visible.
    set_channel_char(slot, chf::tx_inhibit_on_busy, 'D');
    show_channel_values(slot);
    tell(texts, TX_INHIBIT_DISABLED_BOX);
}

// The slot goes by reference because the channel field can move the screen to another channel. The
// field number must be a valid index into FIELDS.
Action run_field(ScreenTexts& texts, int field, int& slot) {
    const ChannelField& f = FIELDS[field];
    return f.edit(texts, f, slot);
}

namespace {

Action edit_channel(ScreenTexts& texts, const ChannelField& field, int& slot) {
    Action action =
        select_channel_field(texts, field.row, VALUE_COLUMN, slot, CHANNELS_IN_USE, key_tables());
    // A typed number that names no channel: the reason is on the status
    // line and the cursor stays.
    if (action == Action::not_defined) action = Action::none;
    // Has to follow the selection, so that it looks at the slot just chosen and not at the one
    // being left.
    enforce_tx_inhibit_rule(texts, slot);
    return action;
}

Action edit_rx_frequency(ScreenTexts& texts, const ChannelField& field, int& slot) {
    const Action action = edit_channel_frequency(texts, field.row, slot, false);
    // Looks at the stored text after the edit, so the box also appears when the user merely passes
    // through. The leading 0 is the hundreds digit: "03361000" is 33.61 MHz and matches.
    if (field_text(ws(), channel_field(slot, field.value)).starts_with("0336"))
        tell(texts, KIT_WARNING_BOX);
    return action;
}

Action edit_tx_frequency(ScreenTexts& texts, const ChannelField& field, int& slot) {
    return edit_channel_frequency(texts, field.row, slot, true);
}

Action edit_switch(ScreenTexts& texts, const ChannelField& field, int& slot) {
    return toggle(texts, field, slot, field.value);
}

Action edit_receive_only(ScreenTexts& texts, const ChannelField& field, int& slot) {
    return toggle_against_emergency_revert(texts, field, slot, field.value, RECEIVE_ONLY_BOX);
}

// PAC-RT can be changed only while Tx CG is on; otherwise the reason is shown and the arrows have
// no effect. run_transmit_cg guards the same rule from the other side.
Action edit_pac_rt(ScreenTexts& texts, const ChannelField& field, int& slot) {
    if (channel_char(slot, chf::tx_cg) == 'E') return toggle(texts, field, slot, field.value);
    show_message(PAC_RT_VIEW_ONLY);
    return view_only(texts, field, slot, field.value);
}

Action edit_tx_inhibit(ScreenTexts& texts, const ChannelField& field, int& slot) {
    // The squelch is tested first, so the question about emergency revert can come up only on a
    // channel where Tx inhibit is possible at all.
    if (channel_char(slot, chf::rx_squelch) != 'P') {
        show_message(TX_INHIBIT_VIEW_ONLY);
        return view_only(texts, field, slot, field.value);
    }
    return toggle_against_emergency_revert(texts, field, slot, field.value, TX_INHIBIT_BOX);
}

Action edit_scan_lockout(ScreenTexts& texts, const ChannelField& field, int& slot) {
    // Not over a "Not a Valid Entry." just given: that stays until the next key.
    if (texts.status != NOT_VALID_ENTRY) show_status(NOT_IN_A_MODELS);
    return toggle(texts, field, slot, field.value);
}

Action edit_signalling(ScreenTexts& texts, const ChannelField& field, int& slot) {
    // Only a warning: the switch can still be changed while no signalling type is set.
    if (field_char(ws(), wsf::signalling_type) == 'N') show_message(NO_SIGNALLING_TYPE);
    return toggle(texts, field, slot, field.value);
}

// This and the functions below give the display calls the one signature that the table's show
// column needs.
void show_label(const ChannelField& field, int slot) {
    show_channel_label(field.row, VALUE_COLUMN, slot);
}
void show_rx(const ChannelField& field, int slot) {
    show_rx_frequency(field.row, VALUE_COLUMN, slot);
}
void show_tx(const ChannelField& field, int slot) {
    show_tx_frequency(field.row, VALUE_COLUMN, slot);
}
void show_switch(const ChannelField& field, int slot) {
    show_enabled_disabled(field.row, VALUE_COLUMN, channel_field(slot, field.value));
}
// The table entry is ignored, as show_transmit_cg knows its row; it is also called from places
// that have no entry at hand.
void show_tx_cg(const ChannelField&, int slot) {
    show_transmit_cg(slot);
}
void show_squelch(const ChannelField&, int slot) {
    show_rx_squelch(slot);
}

}  // namespace

// The position is the field number used by run_field, field_prompt and the screen's form, so the
// named field indexes must follow any change of order. Each entry gives row, label, help file,
// help suffix, prompt, stored field, edit and show function. The channel entry names no stored
// field, because its functions do not read one.
const ChannelField FIELDS[FIELD_COUNT] = {
    {7,
     "   CHANNEL..................",
     "CHGPC0.HLP",
     "/HELP CHAN",
     CHANNEL_PROMPT,
     {},
     edit_channel,
     show_label},
    {9,
     "   RECEIVE FREQUENCY........",
     "CHGPC1.HLP",
     "/HELP RX FREQ",
     {},
     chf::rx_frequency,
     edit_rx_frequency,
     show_rx},
    {10,
     "   TRANSMIT FREQUENCY.......",
     "CHGPC2.HLP",
     "/HELP TX FREQ",
     {},
     chf::tx_frequency,
     edit_tx_frequency,
     show_tx},
    {12, "   TIME OUT TIMER...........", "CHGPC3.HLP", "/HELP TOT", ENABLE_PROMPT,
     chf::time_out_timer_on, edit_switch, show_switch},
    {13, "   RECEIVE ONLY CHANNEL.....", "CHGPC4.HLP", "/HELP R/O CHAN", ENABLE_PROMPT,
     chf::receive_only, edit_receive_only, show_switch},
    {TX_CG_ROW, "   TRANSMIT CG..............", "CHGPC5.HLP", "/HELP XMIT CG", ENABLE_PROMPT,
     chf::tx_cg, run_transmit_cg, show_tx_cg},
    {15, "   PAC-RT...................", "CHGPC6.HLP", "/HELP PAC-RT", ENABLE_PROMPT, chf::pac_rt,
     edit_pac_rt, show_switch},
    {RX_SQUELCH_ROW, "   Rx SQUELCH (CS/CG/SX)....", "CHGPC7.HLP", "/HELP RX SQ", SCROLL_PROMPT,
     chf::rx_squelch, run_rx_squelch, show_squelch},
    {17, "   Tx INHIBIT ON BUSY CH....", "CHGPC8.HLP", "/HELP TX INHB", ENABLE_PROMPT,
     chf::tx_inhibit_on_busy, edit_tx_inhibit, show_switch},
    {18, "   SEQUITONE-XT ALERT TONE..", "CHGPC9.HLP", "/HELP SX", ENABLE_PROMPT,
     chf::sx_alert_tone, edit_switch, show_switch},
    {19, "   SCAN CHANNEL LOCK-OUT....", "CHGPC10.HLP", "/HELP SCAN L/O", ENABLE_PROMPT,
     chf::scan_lockout, edit_scan_lockout, show_switch},
    {20, "   SIGNALLING...............", "CHGPC11.HLP", "/HELP UNIT ID", ENABLE_PROMPT,
     chf::signalling, edit_signalling, show_switch},
};

}  // namespace per_channel

using namespace per_channel;

// Edits the receive or the transmit frequency of a slot. The editor fills a digit buffer and a
// number; a negative number afterwards means nothing was typed. Only a typed value can be refused
// in a way that keeps the cursor here, and the stored text changes only after the checks have
// passed.
Action edit_channel_frequency(ScreenTexts& texts, int row, int slot, bool transmit) {
    Workspace& w = ws();
    const char bandsplit = field_char(w, wsf::bandsplit);
    // Null when the code is unknown. The field can still be visited then, but a typed frequency is
    // turned down because there is nothing to check it against.
    const BandsplitRow* split = bandsplit_row(bandsplit);
    const std::string message =
        "Freq Range: " + std::string(split ? split->name : "Invalid Bandsplit");
    show_message(message);
    // The status left for this field, once; "Not a Valid Entry." is on the
    // line already and would only beep again.
    if (texts.status != NOT_VALID_ENTRY) show_status(texts.status);
    // Cleared once shown, so that what stands in the status after the edit comes from this pass
    // and not from an earlier one.
    texts.status.clear();

    const Field f = channel_field(slot, transmit ? chf::tx_frequency : chf::rx_frequency);
    const std::string stored{field_text(w, f)};
    const int integer_digits = bandsplit_integer_digits(bandsplit);
    double typed = -1;  // stays negative unless a number was entered
    char digits[8] = {};
    const Action action =
        edit_decimal_field(texts,
                           {.row = row,
                            .column = VALUE_COLUMN,
                            .integer_digits = integer_digits,
                            .fraction_digits = FREQUENCY_DECIMALS,
                            .flags = DecimalFlag::f3_f4 | DecimalFlag::f5 | DecimalFlag::f6 |
                                     DecimalFlag::f7 | DecimalFlag::f9},
                           typed, digits);

    bool refused = false;
    // With the text equal to the stored one, check_and_store goes no further than the range, so a
    // pass can renew or clear the bandsplit warning but writes nothing. A transmit text of "NONE"
    // is skipped by the digit test.
    if (typed < 0) {
        // Passing through re-checks the stored value of a channel that has
        // its receive frequency.
        if (split && all_digits(stored) && !lacks_rx_frequency(slot))
            refused = !check_and_store(texts, slot, transmit, stored, bandsplit);
    } else if (!split) {
        // The typed digits are dropped here and the cursor stays, with the status line telling the
        // user to select a bandsplit.
        beep();
        texts.status = NO_BANDSPLIT;
        refused = true;
    } else {
        // A low-band text keeps its hundreds digit, "0".
        const std::string text =
            std::string(std::size_t(FREQUENCY_INTEGER_DIGITS - integer_digits), '0') +
            std::string(digits, std::size_t(integer_digits + FREQUENCY_DECIMALS));
        // By now the text has its full number of integer digits; two typed ones are led by a "0",
        // so 33 becomes 033. A transmit frequency of zero means no transmitting and is stored as
        // "NONE" without the range check. A zero receive frequency gets no such exception.
        if (transmit && frequency_of_text(text).units == 0) {
            set_field(w, f, "NONE");
            texts.status.clear();
        } else {
            refused = !check_and_store(texts, slot, transmit, text, bandsplit);
        }
    }

    show_message(message);
    show_status(texts.status);
    // Drawn from the record, so after a refusal the stored frequency takes the place of the digits
    // typed.
    if (transmit)
        show_tx_frequency(row, VALUE_COLUMN, slot);
    else
        show_rx_frequency(row, VALUE_COLUMN, slot);
    // Only a frequency typed keeps the cursor in the field; a stored one
    // that fails the check is left as it is.
    if (refused && typed >= 0) return Action::none;
    return action;
}

// Steps through the CG table and writes each step straight to the record, so there is no
// cancelling: the key that ends the selection leaves the last entry shown. That key's meaning is
// returned for the caller to act on.
Action select_cg_pointer(int row, int column, int slot) {
    Workspace& w = ws();
    const Field pointer = channel_field(slot, chf::cg_index);
    for (;;) {
        // Set again on every round, because the redraw after a step writes over these cells.
        highlight_field(row, column - 1, CG_POINTER_WIDTH);
        const int key_code = get_key();
        if (key_code != key::UP && key_code != key::DOWN) {
            unhighlight_field(row, column - 1, CG_POINTER_WIDTH);
            return pointer_key_action(key_code);
        }
        const int n = field_number(w, pointer);
        // A stored number outside the table is not stepped from: Up then starts at entry 1 and
        // Down at the last one. The same expressions wrap a valid number, so Up on the last entry
        // gives 1 and Down on 1 gives the last.
        const bool valid = n >= 1 && n <= wsf::CG_TABLE_ENTRIES;
        int next;
        if (key_code == key::UP)
            next = !valid || n == wsf::CG_TABLE_ENTRIES ? 1 : n + 1;
        else
            next = !valid || n == 1 ? wsf::CG_TABLE_ENTRIES : n - 1;
        set_field_number(w, pointer, next);
        // Transmit CG and receive squelch share this one pointer, so both rows are redrawn
        // whichever of them the user came from.
        show_transmit_cg(slot);
        show_rx_squelch(slot);
    }
}

// Chooses between the two SX codes, writing each change at once like the CG selection, but handles
// an undefined key itself instead of passing it on.
Action select_sx_pointer(ScreenTexts& texts, int row, int column, int slot) {
    const int start = column + SX_POINTER_OFFSET;
    for (;;) {
        highlight_field(row, start, SX_POINTER_WIDTH);
        const int key_code = get_key();
        if (key_code == key::UP || key_code == key::DOWN) {
            const char code = channel_char(slot, chf::sx_code);
            // With two codes both arrows do the same. Anything other than '1' becomes '1', so an
            // unexpected stored character is put right by the first key press.
            set_channel_char(slot, chf::sx_code, code == '1' ? '2' : '1');
            show_rx_squelch(slot);
            continue;
        }
        unhighlight_field(row, start, SX_POINTER_WIDTH);
        const Action action = pointer_key_action(key_code);
        // Returns none, which run_rx_squelch takes as a return to the type selection. The text is
        // put in texts.message so that it is kept along with being shown.
        if (action == Action::not_defined) {
            texts.message = NOT_VALID_ENTRY;
            show_message(texts.message);
            return Action::none;
        }
        return action;
    }
}

// Handles a single key per call. An arrow changes the type in the record and returns at once with
// the highlight still on, and the field is entered again for the next key.
Action select_rx_squelch_type(ScreenTexts& texts, int slot) {
    highlight_field(RX_SQUELCH_ROW, SQUELCH_TYPE_COLUMN, SQUELCH_TYPE_WIDTH);
    const Action action = key_to_action(get_key(), key_tables());
    const char type = channel_char(slot, chf::rx_squelch);
    if (action == Action::up || action == Action::down) {
        // Up: CG, SX, CS, CG ...; Down the other way. Anything else starts at CG.
        char next = 'P';
        if (action == Action::up)
            next = type == 'P' ? 'Q' : type == 'Q' ? 'C' : 'P';
        else
            next = type == 'P' ? 'C' : type == 'C' ? 'Q' : 'P';
        set_channel_char(slot, chf::rx_squelch, next);
        show_rx_squelch(slot);
        return action;
    }
    // A key that merely means none is reported as not_defined too. The status is already set here,
    // so the screen's act function finds the same text there and does not show it a second time.
    if (action == Action::none || action == Action::not_defined) {
        texts.status = NOT_VALID_ENTRY;
        show_status(texts.status);
        return Action::not_defined;
    }
    // Reached only by keys that go on from the type, either out of the field or to the pointer
    // selection in the same row.
    unhighlight_field(RX_SQUELCH_ROW, SQUELCH_TYPE_COLUMN, SQUELCH_TYPE_WIDTH);
    return action;
}

}  // namespace qn
