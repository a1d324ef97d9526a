// The scan screen: the scan type, the user's own scan-list programming,
// talk-back scan, the fixed priority channel, the hang time and the eight
// scan-list positions. Talk-back scan and a fixed priority channel exclude
// each other; a box makes the user give up one of them.
#include "editing/scan_screen.h"

#include <array>
#include <cstdint>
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
#include "workspace/scan_list.h"

namespace qn {
namespace {

// Field numbers index FIELDS and are the numbers the form passes to before_field and edit_field,
// so their order is also the order in which Tab visits the fields. The scan-list positions come
// last, which lets edit_field turn a number into a position by subtraction.
constexpr int SCAN_TYPE_FIELD = 0;
constexpr int USER_PROGRAM_FIELD = 1;
constexpr int TALKBACK_FIELD = 2;
constexpr int FIXED_PRIORITY_FIELD = 3;
constexpr int PRIORITY_CHANNEL_FIELD = 4;
constexpr int HANG_TIME_FIELD = 5;
constexpr int FIRST_SCAN_CHANNEL_FIELD = 6;
// Fields 0 to 5 are the features and 6 to 13 the eight scan-list positions, 14 in all.
constexpr int FIELD_COUNT = FIRST_SCAN_CHANNEL_FIELD + SCAN_LIST_POSITIONS;

constexpr int HEADING_ROW = 7;
constexpr int FEATURES_HEADING_COLUMN = 12;
constexpr int CHANNELS_HEADING_COLUMN = 52;
constexpr int FEATURE_LABEL_COLUMN = 3;
constexpr int FEATURE_VALUE_COLUMN = 23;
// Two fields share this row: the ENABLED/DISABLED switch in the feature column and the channel
// number to the right of it.
constexpr int PRIORITY_ROW = 16;
// PRIORITY_LABEL is five characters long, so printed from column 32 it ends at 36, just before the
// value at 37. The blank version is seven long and also covers columns 37 and 38.
constexpr int PRIORITY_LABEL_COLUMN = 32;
constexpr int PRIORITY_VALUE_COLUMN = 37;
constexpr int CHANNEL_LABEL_COLUMN = 48;
constexpr int CHANNEL_VALUE_COLUMN = 68;
// The eight positions fill rows 10 to 17, one row each.
constexpr int FIRST_SCAN_CHANNEL_ROW = 10;
constexpr int MAX_HANG_TIME = 15;

constexpr std::string_view PRIORITY_LABEL = "CH # ";
constexpr std::string_view NO_PRIORITY_LABEL = "       ";  // over "CH # " and its label

// Stands from the opening until the cursor moves: before_field leaves the prompt alone unless it
// skips a field, and after_action replaces it with the new field's own.
constexpr std::string_view OPENING_PROMPT = SCROLL_PROMPT;

constexpr std::string_view PRIORITY_DISABLED_BOX =
    "WARNING:  FIXED PRIORITY CH FEATURE HAS BEEN DISABLED.||"
    "    There are No Valid Channels in the Workspace.||"
    "       Press Any Key to Return to Scan Screen.";
constexpr std::string_view PRIORITY_CHANGED_BOX =
    "WARNING:  Fixed Priority Channel was Invalid.||"
    "   FIXED PRIORITY CHANNEL HAS BEEN CHANGED|"
    "   TO THE FIRST VALID CHANNEL IN WORKSPACE.||"
    "   Press Any Key to Return to Scan Screen.";
constexpr std::string_view EXCLUSION_BOX =
    " WARNING:  TALK BACK SCAN Must be DISABLED,|"
    "       If FIXED PRIORITY is ENABLED.||"
    "  Press <RETURN> to DISABLE TALK BACK SCAN.|"
    "    Press F10 to DISABLE FIXED PRIORITY.";
// The array has no terminating zero, so its length of 2 has to be given wherever it is turned into
// a string_view.
constexpr char EXCLUSION_KEYS[] = {char(key::F10), char(key::ENTER)};

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "  EXIT"};

constexpr std::string_view MORE_HELP = "CHGSCNM.HLP";
constexpr std::string_view KEYBOARD_HELP = "CHGSCNK.HLP";
constexpr std::string_view OTHER_HELP = "OTHER.HLP";

// Positions count from 1, as on the screen and in wsf::scan_list_entry, while the label array
// counts from 0. Position 1 gets labels[0] and row 10, position 8 gets labels[7] and row 17. A k
// outside 1..8 would index past the labels.
constexpr FormField scan_channel_field(int k) {  // k = 1..8
    constexpr std::string_view labels[SCAN_LIST_POSITIONS] = {
        "SCAN CHANNEL 1.....", "SCAN CHANNEL 2.....", "SCAN CHANNEL 3.....", "SCAN CHANNEL 4.....",
        "SCAN CHANNEL 5.....", "SCAN CHANNEL 6.....", "SCAN CHANNEL 7.....", "SCAN CHANNEL 8....."};
    return {FIRST_SCAN_CHANNEL_ROW + k - 1,
            CHANNEL_VALUE_COLUMN,
            labels[k - 1],
            "CHGSCNL.HLP",
            "/HELP",
            CHANNEL_PROMPT};
}

// The entries must stay in the order of the field constants, because everything here looks them up
// by those numbers. The column in an entry is where the value is edited; draw_screen chooses the
// label's column itself.
constexpr std::array<FormField, FIELD_COUNT> FIELDS = {{
    {10, FEATURE_VALUE_COLUMN, "CHANNEL SCAN.......", "CHGSCNF0.HLP", "/HELP CH SCN",
     SELECT_TYPE_PROMPT},
    {12, FEATURE_VALUE_COLUMN, "USER SCAN PROGRAM..", "CHGSCNF1.HLP", "/HELP U SCN PRGM",
     ENABLE_PROMPT},
    {14, FEATURE_VALUE_COLUMN, "TALK BACK SCAN.....", "CHGSCNF2.HLP", "/HELP TALK B SCN",
     ENABLE_PROMPT},
    {PRIORITY_ROW, FEATURE_VALUE_COLUMN, "FIXED PRIORITY CH..", "CHGSCNF3.HLP", "/HELP FXD PR CH",
     SCROLL_PROMPT},
    {PRIORITY_ROW, PRIORITY_VALUE_COLUMN, PRIORITY_LABEL, "CHGSCNF3.HLP", "/HELP FXD PR CH",
     CHANNEL_PROMPT},
    // The hang time shares the channel fields' prompt, so moving on into
    // the scan list leaves the prompt standing.
    {18, FEATURE_VALUE_COLUMN, "SCAN HANG TIME.....    sec", "CHGSCNF4.HLP", "/HELP SCN HANG T",
     CHANNEL_PROMPT},
    scan_channel_field(1),
    scan_channel_field(2),
    scan_channel_field(3),
    scan_channel_field(4),
    scan_channel_field(5),
    scan_channel_field(6),
    scan_channel_field(7),
    scan_channel_field(8),
}};

// The workspace pointer is followed afresh at each call and is not tested, so a workspace must
// exist before any function here runs.
Workspace& ws() {
    return *workspace;
}

// Anything other than 'E' in the workspace counts as off.
bool fixed_priority_on() {
    return field_char(ws(), wsf::fixed_priority) == 'E';
}

const KeyActionTables& key_tables() {
    return form_key_tables();
}

// The screen's state while it runs; run_scan_screen starts it afresh.
struct ScreenState {
    std::string title;
    // A view, not a copy: whatever is assigned here must outlive the run, as the prompt constants
    // and the FIELDS entries do.
    std::string_view prompt = OPENING_PROMPT;
    int channels_in_use = 0;  // counted on opening: nothing here adds or deletes channels
    // Tells before_field from which side the cursor reached CH #, since the field number alone
    // does not show the direction.
    int previous_field = SCAN_TYPE_FIELD;
    bool refusal_shown = false;  // the field has put its own refusal on the status line
    ScreenTexts texts = {};      // the run's message and status
};

// Works from the workspace, so it can be called after any change of the switch. In the off case it
// has to print blanks, or the label and number of an earlier state would stay on the row.
void show_priority_channel() {
    if (fixed_priority_on()) {
        print_at(PRIORITY_ROW, PRIORITY_LABEL_COLUMN, PRIORITY_LABEL);
        show_workspace_text(PRIORITY_ROW, PRIORITY_VALUE_COLUMN, wsf::priority_channel);
    } else {
        print_at(PRIORITY_ROW, PRIORITY_LABEL_COLUMN, NO_PRIORITY_LABEL);
    }
}

// Redraws every value from the workspace and keeps nothing between calls. This is what makes
// changes show that an edit caused in another field, such as talk-back scan going off when the
// fixed priority goes on.
void show_values() {
    show_choice_value(FIELDS[SCAN_TYPE_FIELD].row, FEATURE_VALUE_COLUMN, wsf::scan_type.offset,
                      SCAN_TYPE_CHOICES);
    show_enabled_disabled(FIELDS[USER_PROGRAM_FIELD].row, FEATURE_VALUE_COLUMN,
                          wsf::user_scan_program);
    show_enabled_disabled(FIELDS[TALKBACK_FIELD].row, FEATURE_VALUE_COLUMN, wsf::talkback_scan);
    show_enabled_disabled(PRIORITY_ROW, FEATURE_VALUE_COLUMN, wsf::fixed_priority);
    show_priority_channel();
    show_workspace_text(FIELDS[HANG_TIME_FIELD].row, FEATURE_VALUE_COLUMN, wsf::scan_hang_time);
    for (int k = 1; k <= SCAN_LIST_POSITIONS; ++k)
        show_workspace_text(FIELDS[FIRST_SCAN_CHANNEL_FIELD + k - 1].row, CHANNEL_VALUE_COLUMN,
                            wsf::scan_list_entry(k));
}

// Labels must be printed before show_values. The hang time's label carries the blanks between its
// dots and "sec", and the number is written into them: the dots end at column 21, the blanks run
// from 22 to 25 and the value starts at 23. Printed afterwards, the label would wipe the number.
void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(screen.prompt);
    show_message(screen.texts.message);
    show_status(screen.texts.status);
    print_at(HEADING_ROW, FEATURES_HEADING_COLUMN, "SCAN FEATURES");
    print_at(HEADING_ROW, CHANNELS_HEADING_COLUMN, "SCAN CHANNELS");
    for (int k = 0; k < FIELD_COUNT; ++k) {
        if (k == PRIORITY_CHANNEL_FIELD) continue;  // shown with its value
        // Fields below 6 are features and get their labels on the left at column 3; the scan-list
        // positions get theirs at column 48.
        const int column =
            k < FIRST_SCAN_CHANNEL_FIELD ? FEATURE_LABEL_COLUMN : CHANNEL_LABEL_COLUMN;
        print_at(FIELDS[k].row, column, FIELDS[k].label);
    }
    show_values();
    show_key_labels(LABELS);
}

// Both on at once is refused: the user chooses which one goes.
void check_exclusion(ScreenTexts& texts) {
    if (!fixed_priority_on() || field_char(ws(), wsf::talkback_scan) != 'E') return;
    // Starts at 0, which is neither of the two keys, so if the box reports no key the else branch
    // below applies and talk-back scan is the one that goes.
    int pressed = 0;
    show_message_box(texts, EXCLUSION_BOX, std::string_view(EXCLUSION_KEYS, 2), &pressed);
    // A box that could not be shown still leaves only one of them on.
    if (pressed == key::F10)
        set_field_char(ws(), wsf::fixed_priority, 'D');
    else
        set_field_char(ws(), wsf::talkback_scan, 'D');
    // The switch that was turned off may not be the one being edited, so all values are drawn
    // again.
    show_values();
}

// The note is stored as well as shown, so that a later draw_screen, which prints texts.status,
// brings it back.
void show_model_note(ScreenTexts& texts) {
    texts.status = NOT_IN_A_MODELS;
    show_status(texts.status);
}

// Shared by the plain ENABLED/DISABLED fields. Only the offset of f is used, because the choice
// editor works on the single workspace character there; row and label position come from FIELDS.
Action toggle(ScreenState& screen, int field, Field f) {
    const Action action = toggle_choice_field(screen.texts,
                                              {.row = FIELDS[field].row,
                                               .column = FEATURE_VALUE_COLUMN,
                                               .offset = f.offset,
                                               .choices = ENABLED_DISABLED_CHOICES},
                                              key_tables());
    // not_defined from this editor means it has already put its own text on the status line. The
    // flag stops act from writing NOT_VALID_ENTRY over it.
    screen.refusal_shown = action == Action::not_defined;
    return action;
}

// The exclusion is checked whatever key ended the edit, so leaving the field by any key also
// settles a conflict.
Action edit_talkback(ScreenState& screen) {
    show_model_note(screen.texts);
    const Action action = toggle(screen, TALKBACK_FIELD, wsf::talkback_scan);
    check_exclusion(screen.texts);
    return action;
}

// A fixed priority channel needs a channel to name; once switched on it is
// made to name one in use.
Action edit_fixed_priority(ScreenState& screen) {
    Action action;
    // With the feature off and no channel in use there is nothing it could name, so the message
    // says so and another editor than toggle runs. If it is already on, the other branch applies
    // even with no channels, which leaves the way open to switch it off.
    if (!fixed_priority_on() && screen.channels_in_use == 0) {
        show_message(NO_VALID_CHANNELS);
        show_model_note(screen.texts);
        action = edit_choice_field(screen.texts,
                                   {.row = PRIORITY_ROW,
                                    .column = FEATURE_VALUE_COLUMN,
                                    .offset = wsf::fixed_priority.offset,
                                    .choices = ENABLED_DISABLED_CHOICES},
                                   key_tables());
        // act passes over none in silence but answers not_defined with NOT_VALID_ENTRY. As
        // refusal_shown is still false on this path, the user sees that text.
        if (action == Action::none) action = Action::not_defined;
    } else {
        show_model_note(screen.texts);
        // Read before the toggle so that the change from off to on can be told from a switch that
        // was on already. Only that change runs the channel check; without it the feature could be
        // on while naming a channel not in use.
        const bool was_on = fixed_priority_on();
        action = toggle(screen, FIXED_PRIORITY_FIELD, wsf::fixed_priority);
        if (!was_on && fixed_priority_on()) {
            bool disabled = false;
            check_channel_reference(ws(), wsf::fixed_priority, wsf::priority_channel, disabled,
                                    CHANNELS_IN_USE);
        }
    }
    // CH # is brought into line with the switch before the exclusion box can open. If the user
    // then gives up the fixed priority, check_exclusion redraws the values and the label goes
    // again.
    show_priority_channel();
    check_exclusion(screen.texts);
    return action;
}

// A refused number keeps the stored hang time; anything else stores the
// field's digits, the arrows' steps included.
Action edit_hang_time(ScreenTexts& texts) {
    const Field hang = wsf::scan_hang_time;
    // The editor works on this copy through a bare pointer, so the string must be as long as the
    // field is wide. Because it is a copy, a refused number never reaches the workspace.
    std::string digits(field_text(ws(), hang));
    std::uint16_t value = 0;
    const Action action = edit_number_field(texts,
                                            {.row = FIELDS[HANG_TIME_FIELD].row,
                                             .column = FEATURE_VALUE_COLUMN,
                                             .width = hang.width,
                                             .minimum = 0,
                                             .maximum = MAX_HANG_TIME,
                                             .step = 1,
                                             .radix = 10,
                                             .flags = NumberFlag::step_arrows},
                                            value, digits.data(), key_tables());
    // Every other action stores the digits, keys that leave the field or the screen included. The
    // stored form is the text in digits; value is there because the editor asks for it.
    if (action == Action::out_of_range)
        beep();
    else
        set_field(ws(), hang, digits);
    return action;
}

Action edit_field(ScreenState& screen, int field) {
    // Reset before each edit so that the flag describes this edit and not a refusal on an earlier
    // field.
    screen.refusal_shown = false;
    const FormField& f = FIELDS[field];
    switch (field) {
        case SCAN_TYPE_FIELD: {
            const Action action = cycle_choice_field(screen.texts,
                                                     {.row = f.row,
                                                      .column = f.column,
                                                      .offset = wsf::scan_type.offset,
                                                      .choices = SCAN_TYPE_CHOICES},
                                                     key_tables());
            // Turning none into not_defined makes act show NOT_VALID_ENTRY, where none itself
            // would pass without a word.
            return action == Action::none ? Action::not_defined : action;
        }
        case USER_PROGRAM_FIELD:
            return toggle(screen, field, wsf::user_scan_program);
        case TALKBACK_FIELD:
            return edit_talkback(screen);
        case FIXED_PRIORITY_FIELD:
            return edit_fixed_priority(screen);
        case PRIORITY_CHANNEL_FIELD: {
            const Action action =
                edit_channel_reference(screen.texts, f.row, f.column, wsf::priority_channel,
                                       CHANNELS_IN_USE, key_tables());
            // As in toggle, the reference editor explains its own refusal, and act must leave that
            // text standing.
            screen.refusal_shown = action == Action::not_defined;
            return action;
        }
        case HANG_TIME_FIELD:
            return edit_hang_time(screen.texts);
        default:
            // Field 6 becomes position 1 and field 13 position 8. The editor is a public function
            // because the tests call it too.
            return edit_scan_list_entry(screen.texts, f.row, f.column,
                                        wsf::scan_list_entry(field - FIRST_SCAN_CHANNEL_FIELD + 1));
    }
}

// field is a reference, so changing it here sends the cursor to another field before the edit
// starts.
void before_field(ScreenState& screen, int& field) {
    // CH # is there only while the fixed priority is on: Tab from field 3
    // goes on to the hang time, Shift-Tab from the hang time back to 3.
    if (field == PRIORITY_CHANNEL_FIELD && !fixed_priority_on()) {
        // Coming from field 5 the cursor goes to 3; from any other field, 3 included, it goes to
        // 5. Testing the previous field is what keeps Shift-Tab from being thrown forward to the
        // hang time again and again.
        field = screen.previous_field == HANG_TIME_FIELD ? FIXED_PRIORITY_FIELD : HANG_TIME_FIELD;
        // The prompt on the screen belongs to the field that was skipped. Going back to field 3
        // needs SCROLL_PROMPT in place of CHANNEL_PROMPT, so it is shown anew.
        screen.prompt = FIELDS[field].prompt;
        show_prompt(screen.prompt);
    }
    // Recorded after the redirection, so it holds the field the cursor really stands on.
    screen.previous_field = field;
    show_values();
}

// Up, Down and refused entries keep the field and every text as they are.
FormStep act(ScreenState& screen, Action action, int&) {
    switch (action) {
        case Action::up:
        case Action::down:
        case Action::none:
        case Action::out_of_range:
            return FormStep::stay;
        default:
            // When the editor has put its own, more precise refusal on the status line, the
            // general text is held back.
            if (!screen.refusal_shown) {
                screen.texts.status = NOT_VALID_ENTRY;
                show_status(screen.texts.status);
            }
            return FormStep::stay;
    }
}

// The stored texts are emptied as well as the rows on the screen; if they were only blanked there,
// the next draw_screen would print the old message again.
void after_action(ScreenState& screen, Action, int, int field) {
    screen.prompt = FIELDS[field].prompt;
    show_prompt(screen.prompt);
    screen.texts.message.clear();
    screen.texts.status.clear();
    show_message(screen.texts.message);
    show_status(screen.texts.status);
}

// The hooks are named in the order in which their struct declares them, as C++ requires of
// designated initializers. The screen sets no may_leave hook.
const FormDefinition<ScreenState, FormField> FORM{FIELDS,
                                                  "",
                                                  MORE_HELP,
                                                  KEYBOARD_HELP,
                                                  OTHER_HELP,
                                                  {.draw = draw_screen,
                                                   .before_edit = before_field,
                                                   .edit = edit_field,
                                                   .act = act,
                                                   .after_action = after_action}};

// The fixed priority channel must name a channel in use; the user is told
// when it had to be switched off or moved.
void check_priority_channel(ScreenState& screen) {
    // The workspace is corrected first and drawn second, so the box appears over a screen that
    // already shows the new values. disabled is tested before changed, so at most one box is shown
    // even if both are set.
    bool disabled = false;
    const bool changed = check_channel_reference(ws(), wsf::fixed_priority, wsf::priority_channel,
                                                 disabled, CHANNELS_IN_USE);
    draw_screen(screen);
    if (disabled)
        show_message_box(screen.texts, PRIORITY_DISABLED_BOX, "*");
    else if (changed)
        show_message_box(screen.texts, PRIORITY_CHANGED_BOX, "*");
}

}  // namespace

Action edit_scan_list_entry(ScreenTexts& texts, int row, int column, Field entry) {
    Workspace& w = ws();
    // A real copy, because the field is written again at the end and a refused entry is restored
    // from this string.
    const std::string old(field_text(w, entry));
    // Only a notice: the edit still runs, since a position can be emptied even when no channel is
    // programmed.
    if (count_programmed_channels(w) == 0) show_message(NO_VALID_CHANNELS);

    std::string typed;
    Action action = edit_text_field(texts,
                                    {.row = row,
                                     .column = column,
                                     .max_length = entry.width,
                                     .characters = CHANNEL_LABEL_CHARS,
                                     .flags = TextFlag::keep_highlight},
                                    typed, old, key_tables());
    std::string kept = typed;
    // The arrows step from what stands in the field at that moment, including characters just
    // typed, and the result is stored without going through the check for typed labels.
    if (action == Action::up || action == Action::down) {
        kept = step_scan_list_entry(w, typed, action == Action::up);
    } else if (typed != old) {
        // An unchanged entry is not checked. The user can therefore pass over a position whose
        // channel is no longer in use without being held on it.
        const ScanEntryCheck check = check_scan_list_entry(w, typed);
        const bool taken = check == ScanEntryCheck::accepted || check == ScanEntryCheck::empty;
        if (taken) {
            // Takes away a refusal, or the notice of no channels, that an earlier attempt left on
            // the message line.
            show_message("");
        } else {
            kept = old;
            // For no_channels neither line applies and the notice shown at the start stays. The
            // action becomes not_defined in that case, so act adds its status text; the other
            // refusals end as none, which act leaves alone.
            if (check == ScanEntryCheck::illegal) show_message(ILLEGAL_CHANNEL_NUMBER);
            if (check == ScanEntryCheck::not_used) show_message(CHANNEL_NUMBER_NOT_USED);
            // The cursor stays to have the entry put right; F10 and Esc
            // still leave, with the old entry.
            if (action != Action::exit && action != Action::escape)
                action = check == ScanEntryCheck::no_channels ? Action::not_defined : Action::none;
        }
    }
    // Runs on every path; after a refusal it writes the old entry back over itself. The redraw
    // after it then replaces the refused characters on the screen with what the workspace holds.
    set_field(w, entry, kept);
    put_text_raw(row, column, field_text(w, entry));
    const bool stays = action == Action::up || action == Action::down ||
                       action == Action::not_defined || action == Action::none;
    // The highlight is one cell wider than the entry on each side. For a two-character entry at
    // column 68 that means cells 67 to 70.
    if (!stays) unhighlight_field(row, column - 1, entry.width + 2);
    return action;
}

// The opener's texts are moved in, used for the whole run and handed back with the result. The
// channel count is taken before the form starts because edit_fixed_priority relies on it.
ScreenOutcome run_scan_screen(std::string_view title_prefix, ScreenTexts texts) {
    ScreenState screen{make_title(title_prefix, "/SCAN")};
    screen.texts = std::move(texts);
    screen.channels_in_use = count_programmed_channels(ws());
    // This also draws the screen for the first time, so it has to come before run_form.
    check_priority_channel(screen);
    const ScreenResult result = run_form(screen.texts, FORM, screen, screen.title, SCAN_TYPE_FIELD);
    return {result, std::move(screen.texts)};
}

}  // namespace qn
