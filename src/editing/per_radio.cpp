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
constexpr int SX_AUTO_RESET_FIELD = 2;
constexpr int TIME_OUT_FIELD = 9;
constexpr int FIRST_RIGHT_FIELD = 5;  // the right-hand column starts here

constexpr int LEFT_LABEL_COLUMN = 5, LEFT_VALUE_COLUMN = 29;
constexpr int RIGHT_LABEL_COLUMN = 44, RIGHT_VALUE_COLUMN = 68;

constexpr int TIME_OUT_DIGITS = 3;
constexpr std::uint16_t TIME_OUT_MAXIMUM = 255;

constexpr std::string_view TIME_OUT_RANGE = "Time Out Timer Range:  0 - 255 sec.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "  EXIT"};

// Every label ends where the value's highlight begins, one column before
// the value. The SX auto reset label has no dots: with them it would run
// under its own value.
constexpr std::array<FormField, FIELD_COUNT> FIELDS = {{
    {9, LEFT_VALUE_COLUMN, "ALL ALERT TONES........", "CHGPR0.HLP", "/HELP TONES", ENABLE_PROMPT},
    {11, LEFT_VALUE_COLUMN, "POWER UP ALERT TONE....", "CHGPR1.HLP", "/HELP TONES", ENABLE_PROMPT},
    {13, LEFT_VALUE_COLUMN, "SEQUITONE-XT AUTO RESET", "CHGPR2.HLP", "/HELP RESET", ENABLE_PROMPT},
    {15, LEFT_VALUE_COLUMN, "CHANNEL BUSY LIGHT.....", "CHGPR3.HLP", "/HELP BUSY LT",
     ENABLE_PROMPT},
    {17, LEFT_VALUE_COLUMN, "TRANSMIT LIGHT.........", "CHGPR4.HLP", "/HELP TX LITE",
     ENABLE_PROMPT},
    {9, RIGHT_VALUE_COLUMN, "BATTERY SAVER..........", "CHGPR5.HLP", "/HELP BAT SAVE",
     ENABLE_PROMPT},
    {11, RIGHT_VALUE_COLUMN, "CLONING................", "CHGPR6.HLP", "/HELP CLONING",
     ENABLE_PROMPT},
    {13, RIGHT_VALUE_COLUMN, "CRA DISPLAY FLIP.......", "CHGPR7.HLP", "/HELP CRA FLP",
     ENABLE_PROMPT},
    {15, RIGHT_VALUE_COLUMN, "DISPLAY FLIP...........", "CHGPR8.HLP", "/HELP DSP FLP",
     ENABLE_PROMPT},
    {17, RIGHT_VALUE_COLUMN, "TIME OUT TIMER.........     sec", "CHGPR9.HLP", "/HELP TOT",
     SCROLL_PROMPT},
}};

// The workspace field each screen field edits, in the same order.
constexpr std::array<Field, FIELD_COUNT> VALUES = {
    wsf::all_alert_tones, wsf::power_up_alert_tone, wsf::sx_auto_reset, wsf::channel_busy_light,
    wsf::transmit_light,  wsf::battery_saver,       wsf::cloning,       wsf::cra_display_flip,
    wsf::display_flip,    wsf::time_out_timer,
};

int label_column(int field) {
    return field < FIRST_RIGHT_FIELD ? LEFT_LABEL_COLUMN : RIGHT_LABEL_COLUMN;
}

// The message a field keeps in view while the cursor is on it.
std::string_view field_message(int field) {
    if (field == SX_AUTO_RESET_FIELD) return NOT_IN_A_MODELS;
    if (field == TIME_OUT_FIELD) return TIME_OUT_RANGE;
    return {};
}

const KeyActionTables& key_tables() {
    return form_key_tables();
}

// The screen's state while it runs; run_per_radio_screen starts it afresh.
struct ScreenState {
    std::string title;
    int field = 0;
    // The field whose prompt and message are in view; -1 after a drawing
    // or a move, when they are to be shown again.
    int texts_for = -1;
};
ScreenState screen;

void show_values() {
    for (int k = 0; k < FIELD_COUNT; ++k) {
        const FormField& f = FIELDS[std::size_t(k)];
        if (k == TIME_OUT_FIELD)
            show_workspace_text(f.row, f.column, VALUES[std::size_t(k)]);
        else
            show_enabled_disabled(f.row, f.column, VALUES[std::size_t(k)]);
    }
}

void draw_screen() {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(FIELDS[std::size_t(screen.field)].prompt);
    show_message(pending_message);
    show_status(status_text);
    for (int k = 0; k < FIELD_COUNT; ++k) {
        const FormField& f = FIELDS[std::size_t(k)];
        show_field_labels(f.row, label_column(k), &f.label, 1, 0);
    }
    show_key_labels(LABELS);
    show_values();
    screen.texts_for = -1;
}

void before_field(int& field) {
    screen.field = field;
    show_values();
    if (screen.texts_for == field) return;
    screen.texts_for = field;
    show_prompt(FIELDS[std::size_t(field)].prompt);
    // The range survives a visit to help, which draws pending_message.
    if (field == TIME_OUT_FIELD) pending_message = TIME_OUT_RANGE;
    const std::string_view message = field_message(field);
    show_message(message.empty() ? std::string_view(pending_message) : message);
    show_status(status_text);
}

// The number is edited on a copy of its digits: a refused entry leaves the
// workspace as it was.
Action edit_time_out(const FormField& f) {
    Workspace& ws = *workspace;
    const std::string_view stored = field_text(ws, wsf::time_out_timer);
    std::array<char, TIME_OUT_DIGITS> digits{};
    for (int i = 0; i < TIME_OUT_DIGITS; ++i)
        digits[std::size_t(i)] = i < int(stored.size()) ? stored[std::size_t(i)] : '0';
    std::uint16_t value = 0;
    const Action action = edit_number_field({.row = f.row,
                                             .column = f.column,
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
    set_field(ws, wsf::time_out_timer, std::string_view(digits.data(), digits.size()));
    return action;
}

Action edit_field(int field) {
    const FormField& f = FIELDS[std::size_t(field)];
    if (field == TIME_OUT_FIELD) return edit_time_out(f);
    return toggle_choice_field({.row = f.row,
                                .column = f.column,
                                .offset = VALUES[std::size_t(field)].offset,
                                .choices = ENABLED_DISABLED_CHOICES},
                               key_tables());
}

// The arrows have changed the value, an undefined key has said so and a
// refused number has said why; the cursor stays for all of them.
FormStep act(Action, int&) {
    return FormStep::stay;
}

void after_action(Action, int, int field) {
    show_prompt(FIELDS[std::size_t(field)].prompt);
    pending_message.clear();
    status_text.clear();
    show_message(pending_message);
    show_status(status_text);
    screen.texts_for = -1;
}

const FormDefinition FORM{
    FIELDS,
    "",
    "CHGPRM.HLP",
    "CHGPRK.HLP",
    "OTHER.HLP",
    &key_tables(),
    {draw_screen, before_field, edit_field, nullptr, nullptr, act, after_action}};

}  // namespace

ScreenResult run_per_radio_screen(std::string_view title_prefix) {
    screen = ScreenState{make_title(title_prefix, "/PER-RADIO")};
    pending_message.clear();
    status_text.clear();
    draw_screen();
    const ScreenResult result = run_form(FORM, screen.title, 0);
    // The time-out range is this screen's own; it must not show on the menu.
    pending_message.clear();
    status_text.clear();
    return result;
}

}  // namespace qn
