// The per-radio screen: the radio-wide options that belong to no channel
// and to no signalling feature. Nine are switches, the tenth is the
// time-out time that every channel with its time-out timer on obeys.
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

namespace qn {
namespace {

constexpr int FIELD_COUNT = 10;
constexpr int TIME_OUT_FIELD = 9;
constexpr int FIRST_RIGHT_FIELD = 5;  // the right-hand column starts here

constexpr int LEFT_LABEL_COLUMN = 5, LEFT_VALUE_COLUMN = 29;
constexpr int RIGHT_LABEL_COLUMN = 44, RIGHT_VALUE_COLUMN = 68;

constexpr int TIME_OUT_DIGITS = 3;
constexpr std::uint16_t TIME_OUT_MAXIMUM = 255;

constexpr std::string_view TIME_OUT_RANGE = "Time Out Timer Range:  0 - 255 sec.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "  EXIT"};

const KeyActionTables& key_tables() {
    return form_key_tables();
}

// The screen's state while it runs; each run starts it afresh.
struct PerRadio {
    std::string title;
    int field = 0;
    // The field whose prompt and message are in view; -1 after a drawing
    // or a move, when they are to be shown again.
    int texts_for = -1;
    ScreenTexts texts = {};  // the run's message and status
};

using PerRadioField = StateField<PerRadio>;

Action edit_switch(PerRadio& s, const PerRadioField& f) {
    return toggle_choice_field(s.texts,
                               {.row = f.field.row,
                                .column = f.field.column,
                                .offset = f.value.offset,
                                .choices = ENABLED_DISABLED_CHOICES},
                               key_tables());
}

// The number is edited on a copy of its digits: a refused entry leaves the
// workspace as it was.
Action edit_time_out(PerRadio& s, const PerRadioField& f) {
    Workspace& ws = *workspace;
    const std::string_view stored = field_text(ws, f.value);
    std::array<char, TIME_OUT_DIGITS> digits{};
    for (int i = 0; i < TIME_OUT_DIGITS; ++i)
        digits[std::size_t(i)] = i < int(stored.size()) ? stored[std::size_t(i)] : '0';
    std::uint16_t value = 0;
    const Action action = edit_number_field(s.texts,
                                            {.row = f.field.row,
                                             .column = f.field.column,
                                             .width = TIME_OUT_DIGITS,
                                             .minimum = 0,
                                             .maximum = TIME_OUT_MAXIMUM,
                                             .step = 1,
                                             .radix = 10,
                                             .flags = NumberFlag::step_arrows},
                                            value, digits.data(), key_tables());
    if (action == Action::out_of_range) {
        beep();
        return action;
    }
    set_field(ws, f.value, std::string_view(digits.data(), digits.size()));
    return action;
}

// Every label ends where the value's highlight begins, one column before
// the value. The SX auto reset label has no dots: with them it would run
// under its own value.
constexpr std::array<PerRadioField, FIELD_COUNT> FIELDS = {{
    {{9, LEFT_VALUE_COLUMN, "ALL ALERT TONES........", "CHGPR0.HLP", "/HELP TONES", ENABLE_PROMPT},
     wsf::all_alert_tones,
     edit_switch},
    {{11, LEFT_VALUE_COLUMN, "POWER UP ALERT TONE....", "CHGPR1.HLP", "/HELP TONES", ENABLE_PROMPT},
     wsf::power_up_alert_tone,
     edit_switch},
    {{13, LEFT_VALUE_COLUMN, "SEQUITONE-XT AUTO RESET", "CHGPR2.HLP", "/HELP RESET", ENABLE_PROMPT,
      NOT_IN_A_MODELS},
     wsf::sx_auto_reset,
     edit_switch},
    {{15, LEFT_VALUE_COLUMN, "CHANNEL BUSY LIGHT.....", "CHGPR3.HLP", "/HELP BUSY LT",
      ENABLE_PROMPT},
     wsf::channel_busy_light,
     edit_switch},
    {{17, LEFT_VALUE_COLUMN, "TRANSMIT LIGHT.........", "CHGPR4.HLP", "/HELP TX LITE",
      ENABLE_PROMPT},
     wsf::transmit_light,
     edit_switch},
    {{9, RIGHT_VALUE_COLUMN, "BATTERY SAVER..........", "CHGPR5.HLP", "/HELP BAT SAVE",
      ENABLE_PROMPT},
     wsf::battery_saver,
     edit_switch},
    {{11, RIGHT_VALUE_COLUMN, "CLONING................", "CHGPR6.HLP", "/HELP CLONING",
      ENABLE_PROMPT},
     wsf::cloning,
     edit_switch},
    {{13, RIGHT_VALUE_COLUMN, "CRA DISPLAY FLIP.......", "CHGPR7.HLP", "/HELP CRA FLP",
      ENABLE_PROMPT},
     wsf::cra_display_flip,
     edit_switch},
    {{15, RIGHT_VALUE_COLUMN, "DISPLAY FLIP...........", "CHGPR8.HLP", "/HELP DSP FLP",
      ENABLE_PROMPT},
     wsf::display_flip,
     edit_switch},
    {{17, RIGHT_VALUE_COLUMN, "TIME OUT TIMER.........     sec", "CHGPR9.HLP", "/HELP TOT",
      SCROLL_PROMPT, TIME_OUT_RANGE},
     wsf::time_out_timer,
     edit_time_out},
}};

int label_column(int field) {
    return field < FIRST_RIGHT_FIELD ? LEFT_LABEL_COLUMN : RIGHT_LABEL_COLUMN;
}

void show_values() {
    for (const PerRadioField& f : FIELDS) {
        if (f.edit == edit_time_out)
            show_workspace_text(f.field.row, f.field.column, f.value);
        else
            show_enabled_disabled(f.field.row, f.field.column, f.value);
    }
}

void draw_screen(PerRadio& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(FIELDS[std::size_t(screen.field)].field.prompt);
    show_message(screen.texts.message);
    show_status(screen.texts.status);
    for (int k = 0; k < FIELD_COUNT; ++k) {
        const FormField& f = FIELDS[std::size_t(k)].field;
        show_field_labels(f.row, label_column(k), &f.label, 1, 0);
    }
    show_key_labels(LABELS);
    show_values();
    screen.texts_for = -1;
}

void before_field(PerRadio& screen, int& field) {
    screen.field = field;
    show_values();
    if (screen.texts_for == field) return;
    screen.texts_for = field;
    const FormField& f = FIELDS[std::size_t(field)].field;
    show_prompt(f.prompt);
    // The range survives a visit to help, which shows the message.
    if (field == TIME_OUT_FIELD) screen.texts.message = TIME_OUT_RANGE;
    show_message(f.message.empty() ? std::string_view(screen.texts.message) : f.message);
    show_status(screen.texts.status);
}

// The arrows have changed the value, an undefined key has said so and a
// refused number has said why; the cursor stays for all of them.
FormStep act(PerRadio&, Action, int&) {
    return FormStep::stay;
}

void after_action(PerRadio& screen, Action, int, int field) {
    show_prompt(FIELDS[std::size_t(field)].field.prompt);
    screen.texts.message.clear();
    screen.texts.status.clear();
    show_message(screen.texts.message);
    show_status(screen.texts.status);
    screen.texts_for = -1;
}

const FormDefinition<PerRadio> FORM{
    FIELDS,
    "",
    "CHGPRM.HLP",
    "CHGPRK.HLP",
    "OTHER.HLP",
    {.draw = draw_screen, .before_edit = before_field, .act = act, .after_action = after_action}};

}  // namespace

ScreenOutcome run_per_radio_screen(std::string_view title_prefix, ScreenTexts texts) {
    PerRadio screen{make_title(title_prefix, "/PER-RADIO")};
    screen.texts = std::move(texts);
    screen.texts.message.clear();
    screen.texts.status.clear();
    draw_screen(screen);
    const ScreenResult result = run_form(screen.texts, FORM, screen, screen.title, 0);
    // The time-out range is this screen's own; it must not show on the menu.
    screen.texts.message.clear();
    screen.texts.status.clear();
    return {result, std::move(screen.texts)};
}

}  // namespace qn
