// The singletone screen: the front cover's singletone feature, its sidetone,
// tone type and duration, and the tones the keys 1-9, *, 0 and # send. A
// key tone is always one the radio can make; a typed tone is rounded to the
// nearest of them and the arrows step from one to the next.
#include <array>
#include <cstdint>
#include <string>

#include "editing/screens.h"
#include "ui/displays.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/record.h"
#include "workspace/singletone.h"

namespace qn {
namespace {

// Fields 0 to 2 are switches and also index SWITCH_FIELDS, 3 is the duration, and 4 + k is the
// tone of key k. The range tests in edit_singletone_field depend on this order.
constexpr int SINGLETONE_FIELD = 0;
constexpr int SIDETONE_FIELD = 1;
constexpr int TONE_TYPE_FIELD = 2;
constexpr int DURATION_FIELD = 3;
constexpr int FIRST_KEY_FIELD = 4;
constexpr int KEY_COUNT = 12;
constexpr int FIELD_COUNT = FIRST_KEY_FIELD + KEY_COUNT;

constexpr int LABEL_COLUMN = 21;
constexpr int VALUE_COLUMN = 50;
constexpr int FIRST_ROW = 7;
constexpr int HEADING_ROW = 12;
constexpr int FIRST_KEY_ROW = 14;
constexpr int KEYS_PER_COLUMN = 6;
// Indexed by key_side: keys 0 to 5 stand on the left, 6 to 11 on the right. On both sides the tone
// starts 17 columns after its label, in the blanks the label leaves before "HZ".
constexpr int KEY_LABEL_COLUMNS[] = {9, 47};
constexpr int KEY_TONE_COLUMNS[] = {26, 64};
// Width of the duration and of the key tones; their largest values, 9940 and 2992, both fill it.
constexpr int DIGITS = 4;

constexpr std::string_view HEADING = "          SINGLETONE KEYS";

// The texts within each table are padded to one length, so that drawing one choice covers the
// other completely. "ENABLED " needs its trailing blank to wipe the last letter of "DISABLED".
constexpr Choice ON_OFF_CHOICES[] = {{'E', "ENABLED "}, {'D', "DISABLED"}};
constexpr Choice TONE_TYPE_CHOICES[] = {{'E', "TIMED     "}, {'D', "CONTINUOUS"}};

// The numbers in these texts repeat limits that the editors take from the SINGLETONE_ constants,
// so both have to be changed together. The upper limit is itself a whole step: 70 x 142 = 9940.
constexpr std::string_view DURATION_RANGE = "DURATION Range: 142 - 9940 ms.";
constexpr std::string_view DURATION_STEP_MESSAGE = "DURATION must be divisible by 142.";
constexpr std::string_view FREQUENCY_RANGE = "FREQUENCY Range: 1001 - 2992 Hz.";
constexpr std::string_view ROUNDED_BOX =
    "The single tone frequency will be|"
    "rounded to nearest possible frequency.|"
    "Press any key to continue.";

// Without singletone the front cover's bytes hold the signalling values
// instead, and its sidetone bit is the unit ID sidetones' bit.
constexpr int NOT_KEPT_ROW = 20;
constexpr std::string_view NOT_KEPT =
    "While SINGLETONE is DISABLED, the Radio Keeps None of These Values.";
constexpr std::string_view SIDETONE_SHARED =
    "SIDETONE Shares One Bit with|DIGITAL SIGNALLING UNIT ID SIDETONES.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "   EXIT"};

// In the order of singletone_tones: 1-9, *, 0, #.
constexpr std::array<std::string_view, KEY_COUNT> KEY_LABELS = {
    "1 ..............      HZ", "2 ..............      HZ", "3 ..............      HZ",
    "4 ..............      HZ", "5 ..............      HZ", "6 ..............      HZ",
    "7 ..............      HZ", "8 ..............      HZ", "9 ..............      HZ",
    "* ..............      HZ", "0 ..............      HZ", "# ..............      HZ"};

// Keys run down the left column and then down the right. Key 5 is on row 19 on the left, key 6
// back on row 14 on the right, and key 11 on row 19 again, just above NOT_KEPT_ROW.
constexpr int key_row(int k) {
    return FIRST_KEY_ROW + k % KEYS_PER_COLUMN;
}
constexpr int key_side(int k) {
    return k / KEYS_PER_COLUMN;
}

// Each entry is assigned by its field constant, so the order of the statements does not matter.
std::array<FormField, FIELD_COUNT> form_fields() {
    std::array<FormField, FIELD_COUNT> f{};
    f[SINGLETONE_FIELD] = {FIRST_ROW,  VALUE_COLUMN,       "SINGLETONE.................",
                           "ST00.HLP", "/HELP SINGLETONE", ENABLE_PROMPT};
    f[SIDETONE_FIELD] = {FIRST_ROW + 1, VALUE_COLUMN,     "SIDETONE...................",
                         "SIDE.HLP",    "/HELP SIDETONE", ENABLE_PROMPT};
    f[TONE_TYPE_FIELD] = {FIRST_ROW + 2, VALUE_COLUMN,      "TONE TYPE..................",
                          "TTYPE.HLP",   "/HELP TONE TYPE", SELECT_TYPE_PROMPT};
    f[DURATION_FIELD] = {FIRST_ROW + 3, VALUE_COLUMN,     "DURATION...................       ms",
                         "STDUR.HLP",   "/HELP DURATION", SCROLL_PROMPT};
    // For k = 9, the "*" key, this fills field 13 with row 14 + 9 % 6 = 17 and column 64, the
    // right-hand side.
    for (int k = 0; k < KEY_COUNT; ++k)
        f[std::size_t(FIRST_KEY_FIELD + k)] = {key_row(k),
                                               KEY_TONE_COLUMNS[key_side(k)],
                                               KEY_LABELS[std::size_t(k)],
                                               "STFREQ.HLP",
                                               "/HELP FREQUENCY",
                                               SCROLL_PROMPT};
    return f;
}

// Filled at program start by a function call, so it must stay above FORM, which is built from it;
// objects in one source file are initialized in the order of their definitions.
const std::array<FormField, FIELD_COUNT> FIELDS = form_fields();

// In the order of fields 0 to 2, since a field number is used directly as the index.
constexpr Field SWITCH_FIELDS[] = {wsf::singletone, wsf::singletone_sidetone,
                                   wsf::singletone_tone_type};

// TIMED and CONTINUOUS are stored as 'E' and 'D' like the on/off switches, so only the table of
// texts differs.
Choices switch_choices(int field) {
    return field == TONE_TYPE_FIELD ? Choices(TONE_TYPE_CHOICES) : Choices(ON_OFF_CHOICES);
}

const KeyActionTables& tables() {
    return form_key_tables();
}

struct ScreenState {
    std::string title;
    // The draw hook receives the state but no field number; before_field keeps the current one
    // here so that a redraw shows the right prompt.
    int field = 0;           // for the redraw after help
    ScreenTexts texts = {};  // the run's message and status
};

// Draws everything from the workspace, so it also puts back the stored value where a refused entry
// was left on the screen.
void show_values() {
    for (int field = SINGLETONE_FIELD; field <= TONE_TYPE_FIELD; ++field)
        show_choice_value(FIELDS[std::size_t(field)].row, VALUE_COLUMN, SWITCH_FIELDS[field].offset,
                          switch_choices(field));
    show_workspace_text(FIELDS[DURATION_FIELD].row, VALUE_COLUMN, wsf::singletone_duration);
    for (int k = 0; k < KEY_COUNT; ++k) {
        const FormField& f = FIELDS[std::size_t(FIRST_KEY_FIELD + k)];
        show_workspace_text(f.row, f.column, wsf::singletone_tone(k));
    }
    // Cleared each time, because the note must vanish once singletone is switched on. It is then
    // written again, centred in the work area, for any value other than 'E'.
    clear_work_rows(NOT_KEPT_ROW, 1);
    if (field_char(*workspace, wsf::singletone) != 'E')
        put_text_raw(NOT_KEPT_ROW,
                     frame::WORK_COLUMN + (frame::WORK_WIDTH - int(NOT_KEPT.size())) / 2, NOT_KEPT);
}

// Takes the field as a parameter so that run_singletone_screen can draw before the form has chosen
// one. The values come last, as the labels would otherwise print blanks over the numbers.
void draw_singletone_screen(ScreenState& screen, int field) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(FIELDS[std::size_t(field)].prompt);
    show_message(screen.texts.message);
    for (int k = SINGLETONE_FIELD; k <= DURATION_FIELD; ++k)
        show_field_labels(FIELDS[std::size_t(k)].row, LABEL_COLUMN, &FIELDS[std::size_t(k)].label,
                          1, 0);
    show_field_labels(HEADING_ROW, LABEL_COLUMN, &HEADING, 1, 0);
    for (int k = 0; k < KEY_COUNT; ++k)
        show_field_labels(key_row(k), KEY_LABEL_COLUMNS[key_side(k)], &KEY_LABELS[std::size_t(k)],
                          1, 0);
    show_key_labels(LABELS);
    show_values();
}

std::string copy_of(Field f) {
    return std::string(field_text(*workspace, f));
}

Action edit_duration(ScreenTexts& texts) {
    show_message(DURATION_RANGE);
    // Kept as well as shown: edit_field prints it again after the edit, when the editor may have
    // put something else on the message rows.
    texts.message = DURATION_RANGE;
    // The editor changes this copy in place through a pointer, so it needs the field's full DIGITS
    // characters, and the workspace stays untouched until the entry is accepted.
    std::string digits = copy_of(wsf::singletone_duration);
    std::uint16_t value = 0;
    const Action action = edit_number_field(texts,
                                            {.row = FIELDS[DURATION_FIELD].row,
                                             .column = VALUE_COLUMN,
                                             .width = DIGITS,
                                             .minimum = SINGLETONE_DURATION_MIN,
                                             .maximum = SINGLETONE_DURATION_MAX,
                                             .step = SINGLETONE_DURATION_STEP,
                                             .radix = 10,
                                             .flags = NumberFlag::step_arrows,
                                             .step_message = DURATION_STEP_MESSAGE},
                                            value, digits.data(), tables());
    // A duration must be in range and a multiple of the step: 284 is 2 x 142 and passes, 300 lies
    // between 284 and 426 and does not. After a refusal the stored duration stays as it was.
    if (action == Action::out_of_range || action == Action::not_a_step)
        beep();
    else
        set_field(*workspace, wsf::singletone_duration, digits);
    return action;
}

// The number editor knows only a range and a step of 1, while the possible tones are unevenly
// useful to it, so its result is moved to a possible tone here before it is stored.
Action edit_key_tone(ScreenTexts& texts, int k) {
    const FormField& f = FIELDS[std::size_t(FIRST_KEY_FIELD + k)];
    const Field tone = wsf::singletone_tone(k);
    show_message(FREQUENCY_RANGE);
    texts.message = FREQUENCY_RANGE;
    std::string digits = copy_of(tone);
    std::uint16_t value = 0;
    const Action action = edit_number_field(texts,
                                            {.row = f.row,
                                             .column = f.column,
                                             .width = DIGITS,
                                             .minimum = SINGLETONE_TONE_MIN,
                                             .maximum = SINGLETONE_TONE_MAX,
                                             .step = 1,
                                             .radix = 10,
                                             .flags = NumberFlag::step_arrows},
                                            value, digits.data(), tables());
    // Returns before anything is stored; the next show_values puts the old tone back on the
    // screen.
    if (action == Action::out_of_range || action == Action::not_a_step) {
        beep();
        return action;
    }
    // At a limit the editor has just wrapped; the limits are possible tones.
    if (value != SINGLETONE_TONE_MIN && value != SINGLETONE_TONE_MAX) {
        // The editor has already moved by 1, so value - 1 is the tone the step began from. From
        // 1500 it returns 1501, and the search for the next possible tone upwards starts at 1500
        // again. Down works the same way with value + 1.
        if (action == Action::up) {
            digits = format_number(unsigned(next_singletone_tone(value - 1, true)), 10, DIGITS);
        } else if (action == Action::down) {
            digits = format_number(unsigned(next_singletone_tone(value + 1, false)), 10, DIGITS);
        } else {
            // Reached by any other key that ends the entry. The box appears only if rounding
            // changed the digits, so passing over a tone that is already possible does not stop
            // the user.
            const std::string nearest = singletone_text(nearest_singletone_index(digits));
            if (nearest != digits) {
                digits = nearest;
                show_message_box(texts, ROUNDED_BOX, "*");
            }
        }
    }
    // The editor left its own digits on the screen, and stepping or rounding may have replaced
    // them since.
    put_text_raw(f.row, f.column, digits);
    set_field(*workspace, tone, digits);
    return action;
}

// Runs before each edit, so values changed or refused in the last one are shown correctly before
// the cursor stands on the next field.
void before_field(ScreenState& screen, int& field) {
    screen.field = field;
    show_values();
    show_prompt(FIELDS[std::size_t(field)].prompt);
}

// The message rows keep the field's range while the cursor stays on it.
// Without one they are left alone: clearing them would also wipe a refusal
// from the status line, which is their second row.
Action edit_field(ScreenState& s, int field) {
    const Action action = edit_singletone_field(s.texts, field);
    if (!s.texts.message.empty()) show_message(s.texts.message);
    // Emptied after each edit so that a range does not pass to a field that sets none, such as
    // SINGLETONE itself.
    s.texts.message.clear();
    return action;
}

void clear_texts(ScreenTexts& texts) {
    texts.status.clear();
    texts.message.clear();
    show_message(texts.message);
    show_status(texts.status);
}

// Refuses nothing: the hook is used to put the stored values back and clear the texts before the
// form is left.
bool may_leave(ScreenState& s, Action, int&) {
    show_values();
    clear_texts(s.texts);
    return true;
}

void after_action(ScreenState& s, Action, int, int field) {
    show_values();
    show_prompt(FIELDS[std::size_t(field)].prompt);
    clear_texts(s.texts);
}

// Declared ahead because FORM needs its address and is defined first.
void draw_screen(ScreenState& screen);

// Fits the form's hook to a shared function that takes the texts rather than the whole state.
FormStep act_all(ScreenState& s, Action action, int& field) {
    return refuse_all_but_editor_actions(s.texts, action, field);
}

const FormDefinition<ScreenState, FormField> FORM{FIELDS,
                                                  "",
                                                  "STMORE.HLP",
                                                  "STKEY.HLP",
                                                  "OTHER.HLP",
                                                  {.draw = draw_screen,
                                                   .before_edit = before_field,
                                                   .edit = edit_field,
                                                   .may_leave = may_leave,
                                                   .act = act_all,
                                                   .after_action = after_action}};

void draw_screen(ScreenState& screen) {
    draw_singletone_screen(screen, screen.field);
}

}  // namespace

// Public, and handed only the texts, so one field can be edited without a running form. The
// switches, the duration and the key tones are told apart by range, and a number outside 0 to 15
// gives not_defined without an edit.
Action edit_singletone_field(ScreenTexts& texts, int field) {
    if (field == SIDETONE_FIELD) {
        // Shown before the toggle starts, so the user knows of the shared bit while choosing. It
        // is stored too, for edit_field to show again afterwards.
        show_message(SIDETONE_SHARED);
        texts.message = SIDETONE_SHARED;
    }
    if (field >= SINGLETONE_FIELD && field <= TONE_TYPE_FIELD)
        return toggle_choice_field(texts,
                                   {.row = FIELDS[std::size_t(field)].row,
                                    .column = VALUE_COLUMN,
                                    .offset = SWITCH_FIELDS[field].offset,
                                    .choices = switch_choices(field)},
                                   tables());
    if (field == DURATION_FIELD) return edit_duration(texts);
    if (field >= FIRST_KEY_FIELD && field < FIELD_COUNT)
        return edit_key_tone(texts, field - FIRST_KEY_FIELD);
    return Action::not_defined;
}

ScreenOutcome run_singletone_screen(std::string_view title_prefix, ScreenTexts texts) {
    // Drops the last seven characters of the opener's title before this screen's own part is
    // added: a prefix of 20 characters keeps 13. One of seven or fewer becomes empty, and the size
    // test keeps the unsigned subtraction from wrapping round.
    const std::string_view kept =
        title_prefix.substr(0, title_prefix.size() > 7 ? title_prefix.size() - 7 : 0);
    ScreenState screen{make_title(kept, "/SINGLETONE")};
    screen.texts = std::move(texts);
    // The opener's message and status are discarded before the first drawing, so the screen starts
    // with empty text rows.
    screen.texts.message.clear();
    screen.texts.status.clear();
    // Drawn here with the first field's prompt, before run_form takes over with the same field.
    draw_singletone_screen(screen, SINGLETONE_FIELD);
    const ScreenResult ended = run_form(screen.texts, FORM, screen, screen.title, SINGLETONE_FIELD);
    return {ended, std::move(screen.texts)};
}

}  // namespace qn
