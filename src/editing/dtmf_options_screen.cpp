// The DTMF options screen: whether the radio dials DTMF and how. Each
// option goes into the workspace as it is changed; an option that cannot
// work as the others stand is view only, with the reason in the message rows.
#include <algorithm>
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
#include "workspace/dtmf.h"
#include "workspace/record.h"

namespace qn {
namespace {

// Shows eight DTMF options and edits them one at a time through the shared form runner. The
// OPTIONS table ties an option's number to its place, texts and choices, and the same number is
// the form's field index. run_dtmf_options_screen draws the frame and starts the form, which calls
// back into draw_screen, before_field, edit_field and the rest with one ScreenState. An edit
// writes to the workspace and the values are then drawn again from there, so the screen shows what
// is stored rather than what was typed.
constexpr Choice SWITCH_CHOICES[] = {{'E', "ENABLED "}, {'D', "DISABLED"}};
// The tone type uses the same stored characters as a switch: 'E' is continuous, 'D' is timed. The
// shorter text is padded to ten characters so that it covers the longer one when drawn over it.
constexpr Choice TONE_TYPE_CHOICES[] = {{'E', "CONTINUOUS"}, {'D', "TIMED     "}};

// The bar splits the text over the message rows; the leading blanks after it line the second row
// up under the first.
constexpr std::string_view DEKEY_WARNING =
    "WARNING:  DTMF Cannot Be Enabled if|  Tx UNIT ID is set to DEKEY.";
constexpr std::string_view DTMF_WARNING =
    "WARNING:  DTMF Must Be Enabled for|          this Feature to Operate.";
constexpr std::string_view AUTODIAL_WARNING =
    "WARNING:  AUTODIAL Must Be Enabled|          for ANI to be Enabled.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "   EXIT"};

// Characters dropped from the end of the opener's title, so that the
// signalling menu's CHANGE/SIGNALLING shortens to CHANGE/SIG before this
// screen's name.
constexpr std::size_t OPENER_CUT = 7;

// A left label is 21 characters from column 6, so it ends at 26 and leaves one blank before the
// value at 28. The right side works the same way: 18 characters from 45, value at 64. Keep label
// lengths and columns in step.
constexpr int LEFT_LABEL_COLUMN = 6, LEFT_VALUE_COLUMN = 28;
constexpr int RIGHT_LABEL_COLUMN = 45, RIGHT_VALUE_COLUMN = 64;
// The three digits of a tone time fill columns 64 to 66; after one blank the unit stands at 68.
constexpr int UNIT_COLUMN = 68;
constexpr int TIME_DIGITS = 3;

// One option as the screen needs it. The position in OPTIONS is the link to DtmfOption and to the
// form's field number, so nothing in the entry itself says which option it is.
struct OptionLayout {
    int row, label_column, column;
    std::string_view label, help_file, help_suffix, prompt;
    // Emptiness is what decides how an option is shown and edited: show_values prints plain text
    // for it, and edit_dtmf_option goes to the number editor.
    Choices choices;  // empty for the tone times
    // Read only by edit_tone_time, so the options with choices leave both empty.
    std::string_view range_message = {}, step_message = {};
};

// In DtmfOption order.
constexpr std::array<OptionLayout, DTMF_OPTION_COUNT> OPTIONS = {{
    {10, LEFT_LABEL_COLUMN, LEFT_VALUE_COLUMN, "DTMF.................", "CHGDO0.HLP", "/HELP DTMF",
     ENABLE_PROMPT, SWITCH_CHOICES},
    {12, LEFT_LABEL_COLUMN, LEFT_VALUE_COLUMN, "AUTODIAL.............", "CHGDO1.HLP",
     "/HELP AUTODIAL", ENABLE_PROMPT, SWITCH_CHOICES},
    {14, LEFT_LABEL_COLUMN, LEFT_VALUE_COLUMN, "ANI..................", "CHGDO2.HLP", "/HELP ANI",
     ENABLE_PROMPT, SWITCH_CHOICES},
    {16, LEFT_LABEL_COLUMN, LEFT_VALUE_COLUMN, "AUTO PTT.............", "CHGDO3.HLP",
     "/HELP AUTO PTT", ENABLE_PROMPT, SWITCH_CHOICES},
    {10, RIGHT_LABEL_COLUMN, RIGHT_VALUE_COLUMN, "PRE-EMPHASIS......", "CHGDO4.HLP",
     "/HELP PRE-EMPHASIS", ENABLE_PROMPT, SWITCH_CHOICES},
    {12, RIGHT_LABEL_COLUMN, RIGHT_VALUE_COLUMN, "DTMF TONE TYPE....", "CHGDO5.HLP",
     "/HELP TONE TYPE", SELECT_TYPE_PROMPT, TONE_TYPE_CHOICES},
    {14,
     RIGHT_LABEL_COLUMN,
     RIGHT_VALUE_COLUMN,
     "TONE ON TIME......",
     "CHGDO6.HLP",
     "/HELP TONE ON TIME",
     SCROLL_PROMPT,
     {},
     "TONE ON TIME Range: 100 - 850 ms.",
     "TONE ON Must Be Divisible by 50 ms."},
    {16,
     RIGHT_LABEL_COLUMN,
     RIGHT_VALUE_COLUMN,
     "TONE OFF TIME.....",
     "CHGDO7.HLP",
     "/HELP TONE OFF",
     SCROLL_PROMPT,
     {},
     "TONE OFF TIME Range: 100 - 850 ms.",
     "TONE OFF Must Be Divisible by 50 ms."},
}};

Workspace& ws() {
    return *workspace;
}

const KeyActionTables& key_tables() {
    return form_key_tables();
}

// Turns the reason for a lock into its message; no lock gives an empty text.
std::string_view lock_warning(DtmfLock lock) {
    switch (lock) {
        case DtmfLock::dekey_unit_id:
            return DEKEY_WARNING;
        case DtmfLock::dtmf_disabled:
            return DTMF_WARNING;
        case DtmfLock::autodial_disabled:
            return AUTODIAL_WARNING;
        case DtmfLock::none:
            break;
    }
    return {};
}

// Draws every value from the workspace, not just the one edited, so whatever an editor left in the
// cells is replaced by what is stored.
void show_values() {
    for (int k = 0; k < DTMF_OPTION_COUNT; ++k) {
        const OptionLayout& o = OPTIONS[std::size_t(k)];
        const Field f = dtmf_option_field(DtmfOption(k));
        if (o.choices.empty())
            show_workspace_text(o.row, o.column, f);
        else
            show_choice_value(o.row, o.column, f.offset, o.choices);
    }
}

// Edits a tone time in a local digit buffer and copies it to the workspace only when the editor
// did not refuse the number. A 120, for instance, is no multiple of 50, so it is answered with a
// beep and the stored time stays.
Action edit_tone_time(ScreenTexts& texts, const OptionLayout& o, Field f) {
    show_message(o.range_message);
    // Kept in texts as well as shown, because edit_field shows texts.message once more after the
    // editor returns.
    texts.message = o.range_message;
    char digits[TIME_DIGITS];
    const std::string_view stored = field_text(ws(), f);
    // The buffer is filled to its full width even if the stored text is shorter: "15" would start
    // as "150". The array has no terminator, so its length must be given wherever it is read.
    for (int i = 0; i < TIME_DIGITS; ++i) digits[i] = i < int(stored.size()) ? stored[i] : '0';
    std::uint16_t value = 0;
    const Action action = edit_number_field(texts,
                                            {.row = o.row,
                                             .column = o.column,
                                             .width = TIME_DIGITS,
                                             .minimum = DTMF_TONE_TIME_MIN,
                                             .maximum = DTMF_TONE_TIME_MAX,
                                             .step = DTMF_TONE_TIME_STEP,
                                             .radix = 10,
                                             .flags = NumberFlag::step_arrows,
                                             .step_message = o.step_message},
                                            value, digits, key_tables());
    // Any other action stores the digits, including one that only passes through the field; then
    // the buffer goes back as it was filled.
    if (action == Action::out_of_range || action == Action::not_a_step)
        beep();
    else
        set_field(ws(), f, std::string_view(digits, TIME_DIGITS));
    return action;
}

// What one run of the screen remembers between the form's callbacks. The prompt is kept so that
// draw_screen can put the current one back; its first value suits field 0, where the run begins.
struct ScreenState {
    std::string title;
    std::string_view prompt = ENABLE_PROMPT;
    ScreenTexts texts = {};  // the run's message and status
};

// Empties the texts before showing them, so the rows on screen and the kept strings stay in step.
void clear_texts(ScreenTexts& texts) {
    texts.status.clear();
    texts.message.clear();
    show_message(texts.message);
    show_status(texts.status);
}

// Draws the fixed parts only. The values are left to show_values, which before_field calls ahead
// of an edit.
void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(screen.prompt);
    show_message(screen.texts.message);
    // The labels are not in consecutive rows of one column, so each goes out as a list of one at
    // its own place.
    for (const OptionLayout& o : OPTIONS) show_field_labels(o.row, o.label_column, &o.label, 1, 0);
    print_at(OPTIONS[int(DtmfOption::tone_on_time)].row, UNIT_COLUMN, "ms");
    print_at(OPTIONS[int(DtmfOption::tone_off_time)].row, UNIT_COLUMN, "ms");
    show_key_labels(LABELS);
}

void before_field(ScreenState&, int&) {
    show_values();
}

// The pass's messages: the range text of a tone time stays up after a
// refused value; the status line keeps what the editor left there.
Action edit_field(ScreenState& s, int field) {
    const Action action = edit_dtmf_option(s.texts, field);
    // A lock warning was never put in texts.message, so this replaces it with whatever the editor
    // left there, or with nothing.
    show_message(s.texts.message);
    s.texts.message.clear();
    show_values();
    show_status(s.texts.status);
    return action;
}

// There is nothing to confirm or save on the way out, since changes are already in the workspace;
// leaving is always allowed.
bool may_leave(ScreenState& s, Action, int&) {
    clear_texts(s.texts);
    return true;
}

// Here field is the one the cursor goes to, so the prompt changes to the new field while the texts
// of the old one are removed.
void after_action(ScreenState& screen, Action, int, int field) {
    screen.prompt = OPTIONS[std::size_t(field)].prompt;
    show_prompt(screen.prompt);
    clear_texts(screen.texts);
}

FormStep act(ScreenState& s, Action action, int& field) {
    return refuse_all_but_editor_actions(s.texts, action, field);
}

// The form's fields keep the order of OPTIONS; edit_dtmf_option relies on that when it turns the
// field index back into an option.
std::array<FormField, DTMF_OPTION_COUNT> form_fields() {
    std::array<FormField, DTMF_OPTION_COUNT> fields{};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const OptionLayout& o = OPTIONS[k];
        fields[k] = {o.row, o.column, o.label, o.help_file, o.help_suffix, o.prompt};
    }
    return fields;
}

// Both objects are static, so they are built once on the first call and the returned reference
// stays good for later runs. The fields come first because the form is initialised from them.
const FormDefinition<ScreenState, FormField>& dtmf_options_form() {
    static const std::array<FormField, DTMF_OPTION_COUNT> fields = form_fields();
    static const FormDefinition<ScreenState, FormField> form{fields,
                                                             "",
                                                             "CHGDOM.HLP",
                                                             "CHGDOK.HLP",
                                                             "OTHER.HLP",
                                                             {.draw = draw_screen,
                                                              .before_edit = before_field,
                                                              .edit = edit_field,
                                                              .may_leave = may_leave,
                                                              .act = act,
                                                              .after_action = after_action}};
    return form;
}

}  // namespace

// Picks the editor for an option. The index must be a valid position in OPTIONS, as it is used
// unchecked. Tone times branch off before the lock is asked for, so the lock applies to the choice
// options only.
Action edit_dtmf_option(ScreenTexts& texts, int field) {
    const OptionLayout& o = OPTIONS[std::size_t(field)];
    const DtmfOption option = DtmfOption(field);
    const Field f = dtmf_option_field(option);
    if (o.choices.empty()) return edit_tone_time(texts, o, f);
    // The lock is worked out afresh for every edit, so switching off DTMF takes effect on the
    // options that depend on it as soon as the cursor reaches them.
    if (const DtmfLock lock = dtmf_option_lock(ws(), option); lock != DtmfLock::none) {
        show_message(lock_warning(lock));
        return edit_choice_field(
            texts, {.row = o.row, .column = o.column, .offset = f.offset, .choices = o.choices},
            key_tables());
    }
    return toggle_choice_field(
        texts, {.row = o.row, .column = o.column, .offset = f.offset, .choices = o.choices},
        key_tables());
}

// Runs the screen and hands the texts back to the caller with the result. The 17 characters of
// CHANGE/SIGNALLING less 7 leave the 10 of CHANGE/SIG.
ScreenOutcome run_dtmf_options_screen(std::string_view title_prefix, ScreenTexts texts) {
    const std::string_view stem =
        title_prefix.substr(0, title_prefix.size() - std::min(title_prefix.size(), OPENER_CUT));
    ScreenState screen{make_title(stem, "/DTMF OPT")};
    screen.texts = std::move(texts);
    // Messages from the caller's screen are dropped before the first drawing, or draw_screen would
    // show the old message here.
    screen.texts.status.clear();
    screen.texts.message.clear();
    draw_screen(screen);
    const ScreenResult ended = run_form(screen.texts, dtmf_options_form(), screen, screen.title, 0);
    return {ended, std::move(screen.texts)};
}

}  // namespace qn
