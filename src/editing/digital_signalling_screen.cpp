// The digital signalling screen: signalling type and unit ID, emergency and
// its sub-options, emergency channel revert and man down. Nearly every
// feature depends on another; locked fields, warning boxes with two
// consistent ways out, and checks on opening and closing keep them true.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "editing/screens.h"
#include "ui/channel_select.h"
#include "ui/displays.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/record.h"
#include "workspace/signalling.h"

namespace qn {
namespace {

// The values index FIELDS, so both must keep the same order, which is also the order of the
// cursor. TX_LIGHT_FIELD marks where the right half begins: draw() puts the labels of the fields
// before it on the left. A field without its row in FIELDS would compile and be left empty.
enum FieldIndex {
    TYPE_FIELD,
    UNIT_ID_FIELD,
    PRETIME_FIELD,
    TX_UNIT_ID_FIELD,
    UNIT_ID_SIDETONES_FIELD,
    DOS_FIELD,
    EMERGENCY_FIELD,
    EMERGENCY_SIDETONES_FIELD,
    SILENT_FIELD,
    LIVE_MIC_FIELD,
    LIVE_MIC_TIME_FIELD,
    TX_LIGHT_FIELD,
    REENABLE_FIELD,
    PRIORITY_FIELD,
    IMPOLITES_FIELD,
    POLITES_FIELD,
    REVERT_FIELD,
    REVERT_CHANNEL_FIELD,
    REVERT_TONE_FIELD,
    MAN_DOWN_FIELD,
    MAN_DOWN_TONE_FIELD,
    MAN_DOWN_DELAY_FIELD,
    FIELD_COUNT
};

constexpr int LEFT_LABEL_COLUMN = 3;
constexpr int LEFT_VALUE_COLUMN = 29;
constexpr int RIGHT_LABEL_COLUMN = 42;
constexpr int RIGHT_VALUE_COLUMN = 68;
// Further left than the other right-hand values, to make room for the revert channel on the same
// row: DISABLED fills columns 62 to 69, its label starts at 71 and the number at 76.
constexpr int REVERT_VALUE_COLUMN = 62;
constexpr int CH_LABEL_COLUMN = 71;
constexpr int CH_COLUMN = 76;
constexpr int TYPE_HIGHLIGHT_COLUMN = 28;
constexpr int TYPE_HIGHLIGHT_WIDTH = 12;

// A label that ends in a unit leaves blanks for the value: LIVE MIC TIME starts in column 3 and
// has sec in column 33, so the three digits at 29 to 31 fall in the gap. The revert channel shares
// row 15 with the revert switch.
constexpr std::array<FormField, FIELD_COUNT> FIELDS = {{
    {6, LEFT_VALUE_COLUMN, "SIGNALLING TYPE..........", "CHGDS0.HLP", "/HELP SIG TYPE",
     SELECT_TYPE_PROMPT},
    {7, LEFT_VALUE_COLUMN, "UNIT ID NUMBER...........", "CHGDS1.HLP", "/HELP U ID NUM",
     SCROLL_PROMPT},
    {8, LEFT_VALUE_COLUMN, "PRETIME..................", "CHGDS2.HLP", "/HELP PRETIME",
     SCROLL_PROMPT},
    {10, LEFT_VALUE_COLUMN, "Tx UNIT ID...............", "CHGDS3.HLP", "/HELP Tx U ID",
     SELECT_TYPE_PROMPT},
    {11, LEFT_VALUE_COLUMN, "UNIT ID SIDETONES........", "CHGDS4.HLP", "/HELP U ID SDTNS",
     ENABLE_PROMPT},
    {12, LEFT_VALUE_COLUMN, "DATA OPERATED SQUELCH....", "CHGDS5.HLP", "/HELP D O S",
     ENABLE_PROMPT},
    {14, LEFT_VALUE_COLUMN, "EMERGENCY................", "CHGDS6.HLP", "/HELP EMERG",
     ENABLE_PROMPT},
    {15, LEFT_VALUE_COLUMN, "   SIDETONES.............", "CHGDS7.HLP", "/HELP E SDTNS",
     ENABLE_PROMPT},
    {16, LEFT_VALUE_COLUMN, "   SILENT................", "CHGDS8.HLP", "/HELP E SILENT",
     ENABLE_PROMPT},
    {17, LEFT_VALUE_COLUMN, "   LIVE MIC..............", "CHGDS17.HLP", "/HELP LIVE MIC",
     ENABLE_PROMPT},
    {18, LEFT_VALUE_COLUMN, "   LIVE MIC TIME.........     sec", "CHGDS18.HLP", "/HELP LIVE TIME",
     SCROLL_PROMPT},
    {7, RIGHT_VALUE_COLUMN, "   EMERGENCY.............", "CHGDS9.HLP", "/HELP Tx LT E",
     ENABLE_PROMPT},
    {8, RIGHT_VALUE_COLUMN, "   RE-ENABLE ON REVERT...", "CHGDS10.HLP", "/HELP Tx RE-EN",
     ENABLE_PROMPT},
    {10, RIGHT_VALUE_COLUMN, "EMERGENCY PRIORITY.......", "CHGDS11.HLP", "/HELP E PRIOR",
     SELECT_TYPE_PROMPT},
    {11, RIGHT_VALUE_COLUMN, "   NUMBER OF IMPOLITES...", "CHGDS12.HLP", "/HELP # IMPOL",
     SCROLL_PROMPT},
    {12, RIGHT_VALUE_COLUMN, "   NUMBER OF POLITES.....", "CHGDS13.HLP", "/HELP # POL",
     SCROLL_PROMPT},
    {15, REVERT_VALUE_COLUMN, "   EMERG REVERT....", "CHGDS14.HLP", "/HELP E REVERT",
     ENABLE_PROMPT},
    {15, CH_COLUMN, "CH # ", "CHGDS14.HLP", "/HELP E REV CH", CHANNEL_PROMPT},
    {16, REVERT_VALUE_COLUMN, "   WARNING TONE....", "CHGDS15.HLP", "/HELP E WARN TN",
     ENABLE_PROMPT},
    {18, REVERT_VALUE_COLUMN, "   MAN DOWN........", "CHGDS19.HLP", "/HELP MAN DOWN",
     ENABLE_PROMPT},
    {19, REVERT_VALUE_COLUMN, "   WARNING TONE....", "CHGDS20.HLP", "/HELP MD WARN", ENABLE_PROMPT},
    {20, REVERT_VALUE_COLUMN, "   DELAY TIME......     sec", "CHGDS21.HLP", "/HELP MD DELAY",
     SCROLL_PROMPT},
}};

// Padded to equal length, so that a shorter word drawn over a longer one leaves no letter behind.
constexpr Choice SWITCH_CHOICES[] = {{'E', "ENABLED "}, {'D', "DISABLED"}};
constexpr Choice TX_UNIT_ID_CHOICES[] = {{'K', "KEYUP"}, {'R', "DEKEY"}};
// The priority is stored with the letters of a switch, so on() asked of it means IMPOLITE.
constexpr Choice PRIORITY_CHOICES[] = {{'E', "IMPOLITE"}, {'D', "POLITE  "}};

// The counts' last two digits; the first digit is not shown or edited.
constexpr Field IMPOLITES = field_at(wsf::impolite_count.offset + 1, 2);
constexpr Field POLITES = field_at(wsf::polite_count.offset + 1, 2);

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "   EXIT"};

// These reasons are shown while a field is locked. The conditions themselves are tested in
// edit_field and the editors it calls, so a changed rule needs both changed.
constexpr std::string_view NEEDS_SIGNALLING =
    "SIGNALLING TYPE Must Be Enabled for|this Feature to Operate.";
constexpr std::string_view NEEDS_EMERGENCY =
    "EMERGENCY Must Be Enabled for this|Feature to Operate.";
constexpr std::string_view TX_UNIT_ID_LOCKED =
    "Tx UNIT ID Cannot Be Set to DEKEY if|DTMF is Enabled.";
constexpr std::string_view SIDETONES_LOCKED =
    "EMERGENCY SIDETONES Cannot Be ENABLED|if SILENT EMERGENCY is Enabled.";
constexpr std::string_view SILENT_LOCKED =
    "SILENT EMERGENCY Cannot Be ENABLED if|EMERGENCY SIDETONES is Enabled.";
constexpr std::string_view WARNING_TONE_LOCKED =
    "REVERT WARNING TONE Cannot Be ENABLED|if EMERGENCY REVERT is Disabled.";
constexpr std::string_view MAN_DOWN_NOTE = "Note: This feature requires a |special front cover.";

constexpr std::string_view NOVA_VARIANTS = "(E) = Extended, (P) = Portable.";
// The range texts only inform. The limits are enforced by the arguments in edit_unit_id and
// edit_field and by hex_unit_id_valid, and have to be kept in step with these words.
constexpr std::string_view HEX_UNIT_ID_RANGE = "UNIT ID Range:  0001 - DEEE.";
constexpr std::string_view PORTABLE_UNIT_ID_RANGE = "UNIT ID Range:  0001 - 8191.";
constexpr std::string_view EXTENDED_UNIT_ID_RANGE = "UNIT ID Range:  0001 - 9999.";
constexpr std::string_view PRETIME_RANGE = "PRETIME Range: 100 - 2500 ms.";
constexpr std::string_view PRETIME_STEP = "PRETIME Must Be Divisible by 10 ms.";
constexpr std::string_view LIVE_MIC_TIME_RANGE = "HOT MIC TIME Range:  1 -300 sec.";
constexpr std::string_view DELAY_RANGE = "Range:  4 - 99.";

// A bar ends a line of the box and two bars leave an empty line between.
constexpr std::string_view REVERT_DISABLED_BOX =
    "WARNING:  PRIORITY REVERT FEATURE HAS BEEN DISABLED.||"
    "    There are No Valid Channels in the Workspace.||"
    "Press Any Key to Return to Digital Signalling Screen.";
constexpr std::string_view REVERT_CHANGED_BOX =
    "    WARNING:  Priority Revert Channel was Invalid.||"
    "       PRIORITY REVERT CHANNEL HAS BEEN CHANGED|"
    "         TO FIRST VALID CHANNEL IN WORKSPACE.||"
    "Press Any Key to Return to Digital Signalling Screen.";
constexpr std::string_view DEKEY_DTMF_BOX =
    "WARNING:  Tx UNIT ID CANNOT BE SET TO DEKEY IF DTMF IS ENABLED.||"
    "                     DTMF Will Be DISABLED.||"
    "     Press Any Key to Return to Digital Signalling Screen.";
constexpr std::string_view WARNING_TONE_BOX =
    // One line would not fit the screen: it breaks where its blanks were.
    "   WARNING:  REVERT WARNING TONE CANNOT BE ENABLED|"
    "            IF EMERGENCY REVERT IS DISABLED.||"
    "           REVERT WARNING TONE Will Be Disabled.||"
    "Press Any Key to Return to Digital Signalling Screen.";
// The keys named here are the ones edit_signalling_type acts on: F2 resets the unit ID, and any
// other answer restores the old type.
constexpr std::string_view UNIT_ID_RANGE_BOX =
    "WARNING:  UNIT ID IS OUT OF RANGE FOR THE SELECTED SIGNALLING TYPE.||"
    "                 Press F2 to RESET UNIT ID.|"
    "        Press F10 to CANCEL NEW SIGNALLING TYPE SELECTION.";
constexpr std::string_view NO_SIGNALLING_BOX =
    "    WARNING:  IF SIGNALLING TYPE IS DISABLED|"
    "EMERGENCY, LIVE MIC, EMERG REVERT AND MAN DOWN FEATURES|"
    "             WILL ALSO BE DISABLED.||"
    "    Press <RETURN> to DISABLE SIGNALLING TYPE.|"
    "      Press F10 to Leave SIGNALLING ENABLED";
constexpr std::string_view NO_EMERGENCY_BOX =
    "  WARNING:  IF EMERGENCY IS DISABLED|"
    "LIVE MIC, EMERG REVERT AND MAN DOWN FEATURES|"
    "        WILL ALSO BE DISABLED.||"
    "  Press <RETURN> to DISABLE EMERGENCY.|"
    "  Press F10 to Leave EMERGENCY ENABLED.";
constexpr std::string_view ZERO_IMPOLITES_BOX =
    "WARNING:  NUMBER OF IMPOLITES may not be set to 00 when|"
    "        EMERGENCY PRIORITY is set to IMPOLITE.||"
    "    Press <ENTER> to RESET NUMBER OF IMPOLITES.|"
    "Press F10 to CANCEL NEW EMERGENCY PRIORITY SELECTION.";
constexpr std::string_view ZERO_POLITES_BOX =
    "WARNING:  NUMBER OF POLITES may not be set to 00 when|"
    "        EMERGENCY PRIORITY is set to POLITE.||"
    "     Press <ENTER> to RESET NUMBER OF POLITES.|"
    "Press F10 to CANCEL NEW EMERGENCY PRIORITY SELECTION.";
constexpr std::string_view REVERT_TONE_BOX =
    "WARNING:  IF PRIORITY CHANNEL REVERT IS DISABLED|"
    "      WARNING TONE MUST ALSO BE DISABLED.||"
    "    Press <RETURN> to DISABLE WARNING TONE.|"
    "  Press F10 to Leave EMERGENCY REVERT ENABLED.";
constexpr std::string_view REVERT_CHANNEL_BOX =
    "   WARNING:  The EMERGENCY REVERT Channel points to a channel |"
    "that has RX ONLY ENABLED or TX INHIBIT ON BUSY CHANNEL ENABLED.||"
    "Press <ENTER> to DISABLE RX ONLY and TX INHIBIT ON BUSY CHANNEL |"
    "               Press F10 to DISABLE EMERG REVERT";

// What a type set to NONE takes with it, and what emergency switched off
// takes with it.
constexpr Field SIGNALLING_DEPENDENTS[] = {wsf::emergency,        wsf::live_mic,
                                           wsf::emergency_revert, wsf::revert_warning_tone,
                                           wsf::man_down,         wsf::man_down_warning_tone};
// The signalling list without emergency itself. A new feature that depends on emergency belongs in
// both lists, or it would stay on when the type is set to NONE.
constexpr Field EMERGENCY_DEPENDENTS[] = {wsf::live_mic, wsf::emergency_revert,
                                          wsf::revert_warning_tone, wsf::man_down,
                                          wsf::man_down_warning_tone};

// Reads the global pointer at each call, so a workspace must be in place before any function of
// this screen runs.
Workspace& ws() {
    return *workspace;
}
char value(Field f) {
    return field_char(ws(), f);
}
bool on(Field f) {
    // Whatever is not E counts as off, so a stray character in data read from a radio reads as a
    // disabled feature.
    return value(f) == 'E';
}

// Lets an editor ask its question just when something would really be switched off with the
// feature.
template <std::size_t N>
bool any_on(const Field (&fields)[N]) {
    for (Field f : fields)
        if (on(f)) return true;
    return false;
}
template <std::size_t N>
void switch_off(const Field (&fields)[N]) {
    for (Field f : fields) set_field_char(ws(), f, 'D');
}

const KeyActionTables& keys() {
    return form_key_tables();
}

// The key that closed the box, or 0 when the box could not be shown.
int ask(ScreenTexts& texts, std::string_view text, std::initializer_list<int> allowed) {
    std::string codes;
    // The box takes its permitted keys as a string with one character for each, so a key code
    // given here must fit in a char.
    for (int k : allowed) codes.push_back(char(k));
    int pressed = 0;
    if (show_message_box(texts, text, codes, &pressed) != ScreenResult::ok) return 0;
    return pressed;
}
// The same three keys are let through for each question, though a box names two of them. Callers
// therefore test for the one key that accepts and treat the rest, and the 0 of a box that could
// not be shown, as the other way out.
int ask_choice(ScreenTexts& texts, std::string_view text) {
    return ask(texts, text, {key::ENTER, key::F2, key::F10});
}
// For boxes that just inform and say Press Any Key; the answer is of no interest and is dropped.
void tell(ScreenTexts& texts, std::string_view text) {
    ask(texts, text, {'*'});
}

// Any action but the arrows, a refused key or none takes the cursor off
// the field (or the screen).
bool leaves_field(Action action) {
    return action != Action::up && action != Action::down && action != Action::not_defined &&
           action != Action::none;
}
// A check that must be answered on the field: F10 or Esc first stays.
Action stay_instead_of_leaving(Action action) {
    // The answer to the box may change the field, so the key that raised it is spent on the
    // question. Enter and the other moves go on as they are.
    return action == Action::exit || action == Action::escape ? Action::none : action;
}

// State shared by the form's callbacks. after_action records the last action so that before_edit
// can tell which way the cursor was moving; the field picks the prompt when draw() runs.
struct ScreenState {
    std::string title;
    int field = TYPE_FIELD;
    Action last_action = Action::none;
    ScreenTexts texts = {};  // the run's message and status
};

// The count that must not be zero is the one the priority names.
int impolite_minimum() {
    // With the priority at E the impolite count starts from 1 and the polite count from 0; at any
    // other letter it is the reverse.
    return on(wsf::emergency_priority) ? 1 : 0;
}
int polite_minimum() {
    return on(wsf::emergency_priority) ? 0 : 1;
}

int revert_channel_slot() {
    // The sign of the lookup's answer is dropped, leaving the slot number. may_leave takes a
    // result below 1 as no channel to look at.
    return std::abs(find_channel_by_label(ws(), field_text(ws(), wsf::emergency_revert_channel)));
}

void show_switch(int field, Field f) {
    show_choice_value(FIELDS[field].row, FIELDS[field].column, f.offset, SWITCH_CHOICES);
}

// Draws every value, not just the edited one, because an answer in one box can switch off fields
// elsewhere on the screen. before_edit calls it ahead of each edit.
void show_values() {
    show_signalling_type(FIELDS[TYPE_FIELD].row, LEFT_VALUE_COLUMN);
    show_workspace_text(FIELDS[UNIT_ID_FIELD].row, LEFT_VALUE_COLUMN, wsf::unit_id);
    show_workspace_text(FIELDS[PRETIME_FIELD].row, LEFT_VALUE_COLUMN, wsf::pretime);
    show_choice_value(FIELDS[TX_UNIT_ID_FIELD].row, LEFT_VALUE_COLUMN, wsf::tx_unit_id.offset,
                      TX_UNIT_ID_CHOICES);
    show_switch(UNIT_ID_SIDETONES_FIELD, wsf::unit_id_sidetones);
    show_switch(DOS_FIELD, wsf::data_operated_squelch);
    show_switch(EMERGENCY_FIELD, wsf::emergency);
    show_switch(EMERGENCY_SIDETONES_FIELD, wsf::emergency_sidetones);
    show_switch(SILENT_FIELD, wsf::silent_emergency);
    show_switch(LIVE_MIC_FIELD, wsf::live_mic);
    show_workspace_text(FIELDS[LIVE_MIC_TIME_FIELD].row, LEFT_VALUE_COLUMN, wsf::live_mic_time);
    show_switch(TX_LIGHT_FIELD, wsf::transmit_light_emergency);
    show_switch(REENABLE_FIELD, wsf::reenable_on_revert);
    show_choice_value(FIELDS[PRIORITY_FIELD].row, RIGHT_VALUE_COLUMN,
                      wsf::emergency_priority.offset, PRIORITY_CHOICES);
    show_workspace_text(FIELDS[IMPOLITES_FIELD].row, RIGHT_VALUE_COLUMN, IMPOLITES);
    show_workspace_text(FIELDS[POLITES_FIELD].row, RIGHT_VALUE_COLUMN, POLITES);
    show_switch(REVERT_FIELD, wsf::emergency_revert);
    const int row = FIELDS[REVERT_CHANNEL_FIELD].row;
    // The channel's label comes and goes with revert, so it is drawn here with the values. The
    // seven blanks run from column 71 to 77, over the label and the first two cells of the number.
    if (on(wsf::emergency_revert)) {
        print_at(row, CH_LABEL_COLUMN, FIELDS[REVERT_CHANNEL_FIELD].label);
        show_workspace_text(row, CH_COLUMN, wsf::emergency_revert_channel);
    } else {
        print_at(row, CH_LABEL_COLUMN, "       ");
    }
    show_switch(REVERT_TONE_FIELD, wsf::revert_warning_tone);
    show_switch(MAN_DOWN_FIELD, wsf::man_down);
    show_switch(MAN_DOWN_TONE_FIELD, wsf::man_down_warning_tone);
    // The stored delay is not the one shown, so it cannot be printed as plain workspace text;
    // edit_man_down_delay has the sum.
    show_man_down_delay(FIELDS[MAN_DOWN_DELAY_FIELD].row, REVERT_VALUE_COLUMN);
}

void draw(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(FIELDS[screen.field].prompt);
    for (int k = 0; k < FIELD_COUNT; ++k) {
        if (k == REVERT_CHANNEL_FIELD) continue;  // only while revert is on, with the values
        // The place in FieldIndex decides the side, not the value's column.
        const int column = k < TX_LIGHT_FIELD ? LEFT_LABEL_COLUMN : RIGHT_LABEL_COLUMN;
        show_field_labels(FIELDS[k].row, column, &FIELDS[k].label, 1, 0);
    }
    print_at(6, RIGHT_LABEL_COLUMN, "TRANSMIT LIGHT");
    print_at(14, RIGHT_LABEL_COLUMN, "EMERGENCY CHANNEL REVERT");
    print_at(17, RIGHT_LABEL_COLUMN, "MAN DOWN EMERGENCY");
    // The unit of the pretime is not in its label, so it is printed after the four digits, which
    // end in column 32.
    print_at(FIELDS[PRETIME_FIELD].row, 34, "ms");
    show_key_labels(LABELS);
    show_message(screen.texts.message);
    show_status(screen.texts.status);
    show_values();
}

// A field that cannot be changed now: the reason, and the arrows change
// nothing.
Action locked(ScreenTexts& texts, int field, Field f, Choices choices, std::string_view reason) {
    // The field still takes keys through edit_choice_field, so the cursor can rest on it and move
    // on while its value stays fixed.
    show_message(reason);
    return edit_choice_field(texts,
                             {.row = FIELDS[field].row,
                              .column = FIELDS[field].column,
                              .offset = f.offset,
                              .choices = choices},
                             keys());
}
Action locked(ScreenTexts& texts, int field, Field f, std::string_view reason) {
    return locked(texts, field, f, SWITCH_CHOICES, reason);
}
Action toggle(ScreenTexts& texts, int field, Field f, Choices choices = SWITCH_CHOICES) {
    return toggle_choice_field(texts,
                               {.row = FIELDS[field].row,
                                .column = FIELDS[field].column,
                                .offset = f.offset,
                                .choices = choices},
                               keys());
}

// The lock reason that applies first, or none.
std::string_view signalling_or_emergency_lock() {
    // Signalling is named first because emergency is itself locked while the type is NONE: sending
    // the user to EMERGENCY would lead to another locked field. An empty answer means no lock.
    if (value(wsf::signalling_type) == 'N') return NEEDS_SIGNALLING;
    if (!on(wsf::emergency)) return NEEDS_EMERGENCY;
    return {};
}

// A number field over the workspace digits: refused entries beep and keep
// the stored value.
Action edit_number(ScreenTexts& texts, int field, Field f, int width, int minimum, int maximum,
                   int step, std::string_view message, std::string_view step_message = {}) {
    show_message(message);
    std::string digits(field_text(ws(), f));
    // The number field works in this buffer, so it must have exactly the field's width in
    // characters, whatever length the stored text came with.
    digits.resize(std::size_t(width), '0');
    std::uint16_t number = 0;
    const Action action = edit_number_field(texts,
                                            {.row = FIELDS[field].row,
                                             .column = FIELDS[field].column,
                                             .width = width,
                                             .minimum = std::uint16_t(minimum),
                                             .maximum = std::uint16_t(maximum),
                                             .step = std::uint16_t(step),
                                             .radix = 10,
                                             .flags = NumberFlag::step_arrows,
                                             .step_message = step_message},
                                            number, digits.data(), keys());
    // Returning before the store is what keeps the old value; the caller gets the refusal as its
    // action.
    if (action == Action::out_of_range || action == Action::not_a_step) {
        beep();
        return action;
    }
    set_field(ws(), f, digits);
    return action;
}

Action edit_signalling_type(ScreenTexts& texts) {
    Workspace& w = ws();
    const int row = FIELDS[TYPE_FIELD].row;
    // The arrows write each choice straight into the workspace, since the display reads it from
    // there. These two letters are what a cancelled choice is put back from, and what tells
    // whether anything changed.
    const char entry_type = value(wsf::signalling_type);
    const char entry_variant = value(wsf::nova_variant);
    int index = signalling_type_index(entry_type, entry_variant);

    highlight_field(row, TYPE_HIGHLIGHT_COLUMN, TYPE_HIGHLIGHT_WIDTH);
    Action action;
    for (;;) {
        show_signalling_type(row, LEFT_VALUE_COLUMN);
        show_message(index >= 2 && index <= 5 ? NOVA_VARIANTS : "");
        action = key_to_action(get_key(), keys());
        if (action != Action::up && action != Action::down) break;
        // Going down adds the count less one, which is a step back that never turns negative: from
        // index 0 it lands on the last choice.
        index = (index + (action == Action::up ? 1 : SIGNALLING_TYPE_COUNT - 1)) %
                SIGNALLING_TYPE_COUNT;
        const SignallingTypeChoice& choice = SIGNALLING_TYPE_CHOICES[index];
        set_field_char(w, wsf::signalling_type, choice.type);
        // A choice without a variant leaves the stored variant letter alone.
        if (choice.variant != 0) set_field_char(w, wsf::nova_variant, choice.variant);
    }
    unhighlight_field(row, TYPE_HIGHLIGHT_COLUMN, TYPE_HIGHLIGHT_WIDTH);
    if (action == Action::none) action = Action::not_defined;
    texts.status = action == Action::not_defined ? std::string(NOT_VALID_ENTRY) : std::string();
    show_status(texts.status);

    // Compared with the letters on entry, so scrolling right round to the same type is no change
    // and raises no question about a unit ID that was there before.
    const bool changed =
        value(wsf::signalling_type) != entry_type || value(wsf::nova_variant) != entry_variant;
    // The types differ in the unit IDs they take, so an ID that suited the old one may be out of
    // range for the new. Either the ID or the choice gives way, and the pair stays consistent.
    if (changed && !unit_id_valid_for_type(w, field_text(w, wsf::unit_id))) {
        action = stay_instead_of_leaving(action);
        if (ask_choice(texts, UNIT_ID_RANGE_BOX) == key::F2) {
            set_field(w, wsf::unit_id, FIRST_UNIT_ID);
            // The cursor goes on to the unit ID, whatever key was pressed, so that the reset
            // number can be replaced at once.
            action = Action::next_field;
        } else {
            // Type and variant go back together, since an arrow may have changed both.
            set_field_char(w, wsf::signalling_type, entry_type);
            set_field_char(w, wsf::nova_variant, entry_variant);
        }
        show_values();
    }
    // Only a new type brings its parameters: a radio's own, read with the
    // type it has, stay as read when the field is merely passed.
    if (value(wsf::signalling_type) != entry_type || value(wsf::nova_variant) != entry_variant)
        update_signalling_derived(w);

    // Tested whenever the field is left, not just after a change, so features found on beside type
    // NONE bring up the question too. It comes after the unit ID question, which may already have
    // restored the old type.
    if (value(wsf::signalling_type) == 'N' && any_on(SIGNALLING_DEPENDENTS)) {
        if (ask_choice(texts, NO_SIGNALLING_BOX) == key::ENTER) {
            switch_off(SIGNALLING_DEPENDENTS);
        } else {
            // Signalling stays on as ZKB600, with ZKB600's own parameters.
            set_field_char(w, wsf::signalling_type, 'S');
            update_signalling_derived(w);
        }
    }
    return action;
}

// Arrows step the stored ID and save it at once. Typed text is filled up to four digits, checked
// and then saved, or the stored ID is put back on the screen.
Action edit_hex_unit_id(ScreenTexts& texts) {
    Workspace& w = ws();
    const int row = FIELDS[UNIT_ID_FIELD].row;
    const std::string old(field_text(w, wsf::unit_id));
    std::string typed;
    const Action action = edit_text_field(texts,
                                          {.row = row,
                                           .column = LEFT_VALUE_COLUMN,
                                           .max_length = 4,
                                           .characters = HEX_DIGIT_EXCEPT_F_CHARS},
                                          typed, old, keys());
    if (action == Action::up || action == Action::down) {
        // The step starts from the stored ID, so anything typed before the arrow is dropped.
        set_field(w, wsf::unit_id, step_hex_unit_id(old, action == Action::up));
        show_workspace_text(row, LEFT_VALUE_COLUMN, wsf::unit_id);
        return action;
    }
    // Only a unit ID typed is checked, and F10 and Esc always leave: the
    // stored one stays as it is.
    const bool untouched = typed == old.substr(0, old.find_last_not_of(' ') + 1);
    // 1A becomes 001A. This has to follow the comparison with the stored ID, which is made on the
    // text as typed.
    if (typed.size() < 4) typed.insert(0, 4 - typed.size(), '0');
    if (untouched ||
        (!hex_unit_id_valid(typed) && (action == Action::exit || action == Action::escape))) {
        // The typed characters are still on the screen, so the stored ID is written over them.
        put_text_raw(row, LEFT_VALUE_COLUMN, old);
        texts.status.clear();
        show_status(texts.status);
        return action;
    }
    // A bad ID gets here with keys other than F10 and Esc; it is refused, and the workspace still
    // holds the old one.
    if (!hex_unit_id_valid(typed)) {
        beep();
        texts.status = VALUE_OUT_OF_RANGE;
        show_status(texts.status);
        put_text_raw(row, LEFT_VALUE_COLUMN, old);
        return Action::out_of_range;
    }
    // A valid ID is stored on any key that reaches this point, F10 and Esc among them.
    set_field(w, wsf::unit_id, typed);
    show_workspace_text(row, LEFT_VALUE_COLUMN, wsf::unit_id);
    texts.status.clear();
    show_status(texts.status);
    return action;
}

Action edit_unit_id(ScreenTexts& texts) {
    Workspace& w = ws();
    const std::string entry_unit_id(field_text(w, wsf::unit_id));
    Action action;
    // The NOVA types number their units in decimal with a limit set by the variant; the other
    // types take hexadecimal IDs.
    if (is_nova_type(value(wsf::signalling_type))) {
        const bool portable = value(wsf::nova_variant) == 'P';
        action = edit_number(texts, UNIT_ID_FIELD, wsf::unit_id, 4, 1,
                             portable ? MAX_PORTABLE_NOVA_UNIT_ID : MAX_EXTENDED_NOVA_UNIT_ID, 1,
                             portable ? PORTABLE_UNIT_ID_RANGE : EXTENDED_UNIT_ID_RANGE);
    } else {
        show_message(HEX_UNIT_ID_RANGE);
        action = edit_hex_unit_id(texts);
    }
    // The text is compared, not the action, because arrows and typing both store an ID. The words
    // derived from it are rebuilt after a real change and left as read when the field is just
    // passed.
    if (field_text(w, wsf::unit_id) != entry_unit_id) {
        update_signalling_words(w);
        update_high_rate_signalling(w);
    }
    return action;
}

// Locked while there is no signalling, and locked while DTMF is on, because DEKEY and DTMF exclude
// each other. The signalling words depend on this value and are rebuilt when it has changed.
Action edit_tx_unit_id(ScreenTexts& texts) {
    const char entry = value(wsf::tx_unit_id);
    Action action;
    if (value(wsf::signalling_type) == 'N')
        action =
            locked(texts, TX_UNIT_ID_FIELD, wsf::tx_unit_id, TX_UNIT_ID_CHOICES, NEEDS_SIGNALLING);
    else if (on(wsf::dtmf))
        action =
            locked(texts, TX_UNIT_ID_FIELD, wsf::tx_unit_id, TX_UNIT_ID_CHOICES, TX_UNIT_ID_LOCKED);
    else
        action = cycle_choice_field(texts,
                                    {.row = FIELDS[TX_UNIT_ID_FIELD].row,
                                     .column = LEFT_VALUE_COLUMN,
                                     .offset = wsf::tx_unit_id.offset,
                                     .choices = TX_UNIT_ID_CHOICES},
                                    keys());
    if (value(wsf::tx_unit_id) != entry) update_signalling_words(ws());
    return action;
}

Action edit_emergency(ScreenTexts& texts) {
    if (value(wsf::signalling_type) == 'N')
        return locked(texts, EMERGENCY_FIELD, wsf::emergency, NEEDS_SIGNALLING);
    const Action action = toggle(texts, EMERGENCY_FIELD, wsf::emergency);
    // Asked on leaving and not at each arrow, so the switch can be tried both ways without a box.
    // Either the dependents go off or emergency comes back on; the key that raised the question
    // then takes effect as usual.
    if (leaves_field(action) && !on(wsf::emergency) && any_on(EMERGENCY_DEPENDENTS)) {
        if (ask_choice(texts, NO_EMERGENCY_BOX) == key::ENTER)
            switch_off(EMERGENCY_DEPENDENTS);
        else
            set_field_char(ws(), wsf::emergency, 'E');
    }
    return action;
}

// The count that belongs to the chosen priority must be at least 1. With POLITE chosen and a
// polite count of 00, Enter makes the count 01, and any other answer turns the priority back to
// IMPOLITE.
Action edit_priority(ScreenTexts& texts) {
    if (auto reason = signalling_or_emergency_lock(); !reason.empty())
        return locked(texts, PRIORITY_FIELD, wsf::emergency_priority, PRIORITY_CHOICES, reason);
    Action action = toggle(texts, PRIORITY_FIELD, wsf::emergency_priority, PRIORITY_CHOICES);
    if (!leaves_field(action)) return action;
    const bool impolite = on(wsf::emergency_priority);
    const Field count = impolite ? IMPOLITES : POLITES;
    // Just the last two digits of the count are looked at, the same two that are shown and edited.
    if (field_number(ws(), count) >= 1) return action;
    // F10 or Esc would otherwise close the screen right after the answer, before the corrected
    // value could be seen.
    action = stay_instead_of_leaving(action);
    if (ask_choice(texts, impolite ? ZERO_IMPOLITES_BOX : ZERO_POLITES_BOX) == key::ENTER)
        set_field(ws(), count, "01");
    else
        set_field_char(ws(), wsf::emergency_priority, impolite ? 'D' : 'E');
    return action;
}

// An enabled revert must name a channel that transmits; true when it had
// to be switched off.
bool check_revert_channel(bool& changed) {
    bool disabled = false;
    // The common check of channel references, limited to channels that transmit. It may replace
    // the channel or switch revert off, and reports the two cases separately so that
    // check_on_opening can pick the right box.
    changed = check_channel_reference(ws(), wsf::emergency_revert, wsf::emergency_revert_channel,
                                      disabled, TRANSMIT_CHANNELS);
    return disabled;
}

Action edit_revert(ScreenTexts& texts) {
    if (auto reason = signalling_or_emergency_lock(); !reason.empty())
        return locked(texts, REVERT_FIELD, wsf::emergency_revert, reason);
    // With no channel that transmits there is nothing for revert to point at, so it cannot be
    // switched on at all.
    if (count_transmit_channels(ws()) == 0)
        return locked(texts, REVERT_FIELD, wsf::emergency_revert, NO_VALID_CHANNELS);
    Action action = toggle(texts, REVERT_FIELD, wsf::emergency_revert);
    bool changed = false;
    // Runs after each key, arrows included, so that the channel shown as soon as revert goes on is
    // already a usable one.
    if (on(wsf::emergency_revert)) check_revert_channel(changed);
    // The warning tone belongs to revert. Switching revert off asks whether the tone goes with it;
    // any answer but Enter turns revert on again, and its channel is then checked once more.
    if (leaves_field(action) && on(wsf::revert_warning_tone) && !on(wsf::emergency_revert)) {
        action = stay_instead_of_leaving(action);
        if (ask_choice(texts, REVERT_TONE_BOX) == key::ENTER) {
            set_field_char(ws(), wsf::revert_warning_tone, 'D');
        } else {
            set_field_char(ws(), wsf::emergency_revert, 'E');
            check_revert_channel(changed);
        }
    }
    show_values();
    return action;
}

// The workspace holds the delay less a parameter. With a parameter of 3 and 07 stored the screen
// shows 10, and typing 15 stores 12. Negative readings of either count as 0, and the sum shown
// stops at 99.
Action edit_man_down_delay(ScreenTexts& texts) {
    Workspace& w = ws();
    const int param = std::max(0, field_number(w, wsf::man_down_param));
    const int stored = field_number(w, wsf::man_down_delay);
    const int shown = std::min(99, std::max(0, stored) + param);
    // Two digits and the terminator; the cap at 99 is what keeps the number within it.
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02d", shown);
    show_message(DELAY_RANGE);
    std::uint16_t number = 0;
    // The stored value is the delay less the parameter, so the delay cannot
    // go below the parameter.
    const int minimum = std::max(4, param);
    const Action action = edit_number_field(texts,
                                            {.row = FIELDS[MAN_DOWN_DELAY_FIELD].row,
                                             .column = REVERT_VALUE_COLUMN,
                                             .width = 2,
                                             .minimum = std::uint16_t(minimum),
                                             .maximum = 99,
                                             .step = 1,
                                             .radix = 10,
                                             .flags = NumberFlag::step_arrows},
                                            number, digits, keys());
    if (action == Action::out_of_range || action == Action::not_a_step) {
        beep();
        return action;
    }
    // The minimum given to the field keeps an accepted delay from falling below the parameter, so
    // this difference does not go negative.
    set_field_number(w, wsf::man_down_delay, number - param);
    return action;
}

Action edit_field(ScreenState& s, int field) {
    // Read afresh at each edit, since the field edited before may have switched signalling or
    // emergency off.
    const std::string_view locks = signalling_or_emergency_lock();
    switch (field) {
        case TYPE_FIELD:
            return edit_signalling_type(s.texts);
        case UNIT_ID_FIELD:
            return edit_unit_id(s.texts);
        case PRETIME_FIELD:
            // Steps of 10 from 100 to 2500: 105 is refused with the step message, not with the
            // range.
            return edit_number(s.texts, PRETIME_FIELD, wsf::pretime, 4, 100, 2500, 10,
                               PRETIME_RANGE, PRETIME_STEP);
        case TX_UNIT_ID_FIELD:
            return edit_tx_unit_id(s.texts);
        case UNIT_ID_SIDETONES_FIELD:
        case DOS_FIELD: {
            const Field f =
                field == DOS_FIELD ? wsf::data_operated_squelch : wsf::unit_id_sidetones;
            if (value(wsf::signalling_type) == 'N')
                return locked(s.texts, field, f, NEEDS_SIGNALLING);
            return toggle(s.texts, field, f);
        }
        case EMERGENCY_FIELD:
            return edit_emergency(s.texts);
        // Sidetones and silent emergency exclude each other: while one is on the other is locked,
        // so the first has to be switched off before the second can go on.
        case EMERGENCY_SIDETONES_FIELD:
            if (!locks.empty()) return locked(s.texts, field, wsf::emergency_sidetones, locks);
            if (on(wsf::silent_emergency))
                return locked(s.texts, field, wsf::emergency_sidetones, SIDETONES_LOCKED);
            return toggle(s.texts, field, wsf::emergency_sidetones);
        case SILENT_FIELD:
            if (!locks.empty()) return locked(s.texts, field, wsf::silent_emergency, locks);
            if (on(wsf::emergency_sidetones))
                return locked(s.texts, field, wsf::silent_emergency, SILENT_LOCKED);
            return toggle(s.texts, field, wsf::silent_emergency);
        case LIVE_MIC_FIELD:
            // Asking for emergency is enough here, because setting the type to NONE switches
            // emergency off along with live mic.
            if (!on(wsf::emergency)) return locked(s.texts, field, wsf::live_mic, NEEDS_EMERGENCY);
            return toggle(s.texts, field, wsf::live_mic);
        case LIVE_MIC_TIME_FIELD:
            return edit_number(s.texts, field, wsf::live_mic_time, 3, 1, 300, 1,
                               LIVE_MIC_TIME_RANGE);
        case TX_LIGHT_FIELD:
        case REENABLE_FIELD: {
            const Field f =
                field == TX_LIGHT_FIELD ? wsf::transmit_light_emergency : wsf::reenable_on_revert;
            if (!locks.empty()) return locked(s.texts, field, f, locks);
            return toggle(s.texts, field, f);
        }
        case PRIORITY_FIELD:
            return edit_priority(s.texts);
        case IMPOLITES_FIELD: {
            // The lower limit follows the priority of the moment, and the text shown follows the
            // limit, so a count the priority relies on cannot be typed as 00.
            const int minimum = impolite_minimum();
            return edit_number(s.texts, field, IMPOLITES, 2, minimum, 99, 1,
                               minimum ? "NUMBER OF IMPOLITES Range:  1 - 99."
                                       : "NUMBER OF IMPOLITES Range:  0 - 99.");
        }
        case POLITES_FIELD: {
            const int minimum = polite_minimum();
            return edit_number(s.texts, field, POLITES, 2, minimum, 99, 1,
                               minimum ? "NUMBER OF POLITES Range:  1 - 99."
                                       : "NUMBER OF POLITES Range:  0 - 99.");
        }
        case REVERT_FIELD:
            return edit_revert(s.texts);
        // No lock is needed for this field: before_edit moves the cursor past it while revert is
        // off.
        case REVERT_CHANNEL_FIELD:
            return edit_channel_reference(s.texts, FIELDS[field].row, CH_COLUMN,
                                          wsf::emergency_revert_channel, TRANSMIT_CHANNELS, keys());
        case REVERT_TONE_FIELD:
            if (!locks.empty()) return locked(s.texts, field, wsf::revert_warning_tone, locks);
            // Revert comes third, after signalling and emergency, so the reason shown is the first
            // thing the user has to put right.
            if (!on(wsf::emergency_revert))
                return locked(s.texts, field, wsf::revert_warning_tone, WARNING_TONE_LOCKED);
            return toggle(s.texts, field, wsf::revert_warning_tone);
        case MAN_DOWN_FIELD:
        case MAN_DOWN_TONE_FIELD: {
            const Field f = field == MAN_DOWN_FIELD ? wsf::man_down : wsf::man_down_warning_tone;
            if (!locks.empty()) return locked(s.texts, field, f, locks);
            // Shown before the switch is edited, as a reminder that does not prevent enabling it.
            show_message(MAN_DOWN_NOTE);
            return toggle(s.texts, field, f);
        }
        case MAN_DOWN_DELAY_FIELD:
            return edit_man_down_delay(s.texts);
        default:
            return Action::exit;
    }
}

void before_edit(ScreenState& screen, int& field) {
    // The revert channel is no field while revert is off: the cursor passes
    // it in the direction it was going.
    if (field == REVERT_CHANNEL_FIELD && !on(wsf::emergency_revert)) {
        // Shift-Tab from the revert warning tone lands on the revert switch, and any other way in
        // goes on to the tone. Without the direction the cursor could not get back past this
        // field.
        field = screen.last_action == Action::previous_field ? REVERT_FIELD : REVERT_TONE_FIELD;
        // The prompt on the screen may still be the one of the skipped channel field.
        show_prompt(FIELDS[field].prompt);
    }
    screen.field = field;
    show_values();
}

void after_action(ScreenState& screen, Action action, int, int field) {
    // Kept for before_edit, which needs the direction when it meets the hidden channel field.
    screen.last_action = action;
    screen.field = field;
    show_prompt(FIELDS[field].prompt);
    screen.texts.message.clear();
    show_message(screen.texts.message);
    screen.texts.status.clear();
    show_status(screen.texts.status);
}

// Leaving with the revert channel one that cannot be relied on to
// transmit: that channel gives way, or revert does.
bool may_leave(ScreenState& s, Action, int&) {
    // Each path answers true: this is a last repair and does not hold the user on the screen. With
    // revert off the channel does not matter.
    if (!on(wsf::emergency_revert)) return true;
    const int slot = revert_channel_slot();
    if (slot < 1) return true;
    const Field rx_only = channel_field(slot, chf::receive_only);
    const Field inhibit = channel_field(slot, chf::tx_inhibit_on_busy);
    if (!on(rx_only) && !on(inhibit)) return true;
    // Enter changes the channel's own record and clears both settings, even if just one was on.
    // Any other answer leaves the channel alone and gives up revert.
    if (ask_choice(s.texts, REVERT_CHANNEL_BOX) == key::ENTER) {
        set_field_char(ws(), rx_only, 'D');
        set_field_char(ws(), inhibit, 'D');
    } else {
        // Its warning tone cannot outlive revert.
        set_field_char(ws(), wsf::emergency_revert, 'D');
        set_field_char(ws(), wsf::revert_warning_tone, 'D');
    }
    return true;
}

const FormDefinition<ScreenState, FormField>& form() {
    // Built at the first call and kept for later runs; what differs from run to run is in
    // ScreenState.
    static const FormDefinition<ScreenState, FormField> definition{FIELDS,
                                                                   "",
                                                                   "CHGDSM.HLP",
                                                                   "CHGDSK.HLP",
                                                                   "OTHER.HLP",
                                                                   {.draw = draw,
                                                                    .before_edit = before_edit,
                                                                    .edit = edit_field,
                                                                    .may_leave = may_leave,
                                                                    .after_action = after_action}};
    return definition;
}

// The repairs of data from a radio or a file, each with its box but the
// first.
void check_on_opening(ScreenState& screen) {
    Workspace& w = ws();
    const Field needed = on(wsf::emergency_priority) ? IMPOLITES : POLITES;
    // With IMPOLITE and a count of 00 the count becomes 01, so the screen opens with the pair
    // already in the state that edit_priority keeps.
    if (field_number(w, needed) < 1) set_field(w, needed, "01");

    bool changed = false;
    // Done before the first drawing, so that the boxes appear over a screen that already shows the
    // corrected channel or the switched-off revert.
    const bool disabled = check_revert_channel(changed);
    draw(screen);
    if (disabled)
        tell(screen.texts, REVERT_DISABLED_BOX);
    else if (changed)
        tell(screen.texts, REVERT_CHANGED_BOX);

    // DTMF gives way here, not the unit ID setting. Afterwards the two locks keep the pair from
    // arising on this screen: DTMF on locks the Tx UNIT ID field.
    if (value(wsf::tx_unit_id) == 'R' && on(wsf::dtmf)) {
        set_field_char(w, wsf::dtmf, 'D');
        tell(screen.texts, DEKEY_DTMF_BOX);
    }
    // Has to follow the channel check, which may just have switched revert off and left its tone
    // on.
    if (on(wsf::revert_warning_tone) && !on(wsf::emergency_revert)) {
        set_field_char(w, wsf::revert_warning_tone, 'D');
        tell(screen.texts, WARNING_TONE_BOX);
    }
}

}  // namespace

ScreenOutcome run_digital_signalling_screen(std::string_view title_prefix, ScreenTexts texts) {
    ScreenState screen{};
    screen.texts = std::move(texts);
    // The last seven characters of the opener's title make way for this screen's own part: a
    // prefix of 20 keeps 13. One of seven or fewer keeps nothing, and the test stops the
    // subtraction from wrapping below zero.
    const std::string_view kept =
        title_prefix.substr(0, title_prefix.size() > 7 ? title_prefix.size() - 7 : 0);
    screen.title = make_title(kept, "/DIGITAL");
    // The repairs come before the form, because its editors expect a consistent workspace; this
    // call also draws the screen for the first time.
    check_on_opening(screen);
    const ScreenResult result = run_form(screen.texts, form(), screen, screen.title, TYPE_FIELD);
    // Messages and status belong to this screen, so the caller gets them back empty.
    screen.texts.status.clear();
    screen.texts.message.clear();
    return {result, std::move(screen.texts)};
}

}  // namespace qn
