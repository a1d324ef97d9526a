// The per-radio screen: where each option stands and which workspace byte
// it switches, the walk between the fields, the time-out time with its
// wrap-around and its refused values, help, leaving; its look on the
// simulated radio's workspace and a change that goes into the radio.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"

namespace qn {
namespace {

using namespace qn::test;

// Checks the per-radio screen, where nine switches and a time-out time each stand for one field of
// the workspace. The table of options drives several tests: its order is the order in which the
// cursor walks, so an index in it is also the field number and the count of Enter keys from the
// start. Keys are queued first, some with a check that runs while the screen waits for that key,
// and run_screen() then plays them. The last tests start from a workspace read from the simulated
// radio and program a change into it.
struct Option {
    int row, column;
    Field field;
    const char* help_title;    // the help viewer's title from this field
    const char* help_heading;  // the first line of its help file
};

// As the technician finds them: the left column at 29, the right at 68.
const Option OPTIONS[10] = {
    {9, 29, wsf::all_alert_tones, "CHANGE/PER-RADIO/HELP TONES", "ALL ALERT TONES"},
    {11, 29, wsf::power_up_alert_tone, "CHANGE/PER-RADIO/HELP TONES", "POWER UP ALERT TONE"},
    {13, 29, wsf::sx_auto_reset, "CHANGE/PER-RADIO/HELP RESET", "SEQUITONE-XT AUTO RESET"},
    {15, 29, wsf::channel_busy_light, "CHANGE/PER-RADIO/HELP BUSY LT", "CHANNEL BUSY LIGHT"},
    {17, 29, wsf::transmit_light, "CHANGE/PER-RADIO/HELP TX LITE", "TRANSMIT LIGHT"},
    {9, 68, wsf::battery_saver, "CHANGE/PER-RADIO/HELP BAT SAVE", "BATTERY SAVER"},
    {11, 68, wsf::cloning, "CHANGE/PER-RADIO/HELP CLONING", "CLONING"},
    {13, 68, wsf::cra_display_flip, "CHANGE/PER-RADIO/HELP CRA FLP", "CRA DISPLAY FLIP"},
    {15, 68, wsf::display_flip, "CHANGE/PER-RADIO/HELP DSP FLP", "DISPLAY FLIP"},
    {17, 68, wsf::time_out_timer, "CHANGE/PER-RADIO/HELP TOT", "TIME OUT TIMER"},
};
// Index of the last option, the only one that holds a number; the loop over the switches stops
// before it.
constexpr int TIME_OUT = 9;

constexpr char SWITCH_PROMPT[] = "Use \x18\x19 Keys to Enable/Disable Feature.";
constexpr char TIME_OUT_PROMPT[] = "Enter or Use \x18\x19 Keys to Scroll Value.";
constexpr char NOT_IN_A_MODELS[] = "NOT AVAILABLE IN \"A\" MODEL RADIOS.";
constexpr char TIME_OUT_RANGE[] = "Time Out Timer Range:  0 - 255 sec.";

// The field whose value is lit; -1 for none, -2 for more than one.
int lit_field() {
    // The search goes on after a hit, so a highlight left behind on a second field is noticed and
    // not taken for the cursor.
    int found = -1;
    for (int f = 0; f < 10; ++f) {
        if (!is_highlighted(OPTIONS[f].row, OPTIONS[f].column)) continue;
        if (found >= 0) return -2;
        found = f;
    }
    return found;
}

std::string time_out_shown() {
    return text_at(17, 68, 3);
}

// Adds to the editing fixture the way to open this screen from CHANGE, which becomes the front of
// its title, and the means to see which bytes a run changed.
class PerRadioTest : public EditingTest {
protected:
    ScreenResult run_screen() {
        return run([this] { return open_screen(run_per_radio_screen, "CHANGE", texts); });
    }
    std::string time_out() const { return std::string(field_text(ws, wsf::time_out_timer)); }
    // Bytes that differ from `before`, by offset.
    std::vector<std::size_t> changed_since(const Workspace& before) const {
        // Collects offsets and not just a yes or no, so a test can name the one byte that may
        // change and a failure shows where another did.
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < WORKSPACE_SIZE; ++i)
            if (ws.bytes[i] != before.bytes[i]) out.push_back(i);
        return out;
    }
};

TEST_F(PerRadioTest, EachSwitchStandsAtItsPlaceAndFlipsOnlyItsOwnByte) {
    for (int f = 0; f < TIME_OUT; ++f) {
        SCOPED_TRACE(OPTIONS[f].help_heading);
        start_headless();
        init_workspace_defaults(ws);
        // Starting from D gives the first Up a known effect whatever the default is. The copy is
        // taken after this, so the preset does not count as a change.
        set_field_char(ws, OPTIONS[f].field, 'D');
        const Workspace before = ws;
        for (int k = 0; k < f; ++k) script_keys({key::ENTER});
        then(key::UP, [f] {
            EXPECT_EQ(lit_field(), f);
            EXPECT_EQ(text_at(OPTIONS[f].row, OPTIONS[f].column, 8), "Disabled");
        });
        then(key::DOWN, [this, f, &before] {
            // Eight characters are read, so the last letter of Disabled must have been wiped when
            // the shorter word was drawn.
            EXPECT_EQ(text_at(OPTIONS[f].row, OPTIONS[f].column, 8), "Enabled ");
            EXPECT_EQ(field_char(ws, OPTIONS[f].field), 'E');
            EXPECT_EQ(changed_since(before), std::vector<std::size_t>{OPTIONS[f].field.offset});
        });
        then(key::F10, [this, f] { EXPECT_EQ(field_char(ws, OPTIONS[f].field), 'D'); });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_TRUE(changed_since(before).empty());
    }
}

TEST_F(PerRadioTest, TheWalkBetweenFieldsWithItsPromptsAndMessages) {
    struct Step {
        int key;  // pressed after the look
        int field;
        const char* prompt;
        const char* message;
    };
    // Field, prompt and message describe the screen before the row's key is pressed. The first row
    // looks at field 0 and presses Enter; the second therefore expects field 1.
    const Step walk[] = {
        {key::ENTER, 0, SWITCH_PROMPT, ""},
        {key::TAB, 1, SWITCH_PROMPT, ""},
        {key::ENTER, 2, SWITCH_PROMPT, NOT_IN_A_MODELS},
        {key::END, 3, SWITCH_PROMPT, ""},
        {key::ENTER, TIME_OUT, TIME_OUT_PROMPT, TIME_OUT_RANGE},  // Enter on the last: the first
        {key::SHIFT_TAB, 0, SWITCH_PROMPT, ""},  // Shift-Tab on the first: the last
        {key::SHIFT_TAB, TIME_OUT, TIME_OUT_PROMPT, TIME_OUT_RANGE},
        {key::HOME, 8, SWITCH_PROMPT, ""},
        {key::END, 0, SWITCH_PROMPT, ""},
        {key::TAB, TIME_OUT, TIME_OUT_PROMPT, TIME_OUT_RANGE},
        {key::F10, 0, SWITCH_PROMPT, ""},
    };
    const Workspace before = ws;
    for (const Step& s : walk) {
        then(s.key, [&s] {
            SCOPED_TRACE(s.field);
            EXPECT_EQ(lit_field(), s.field);
            EXPECT_EQ(prompt_line(0), s.prompt);
            EXPECT_EQ(prompt_line(1), "Use <ENTER> to Go to Next Feature.");
            EXPECT_EQ(message_line(), s.message);
            // A field's own text goes on the message line; the status line is for refusals and
            // stays empty on a plain walk.
            EXPECT_EQ(status_line(), "");
        });
    }
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_TRUE(changed_since(before).empty());
}

TEST_F(PerRadioTest, TimeOutTimeWrapsAroundAndRefusesWhatIsOutOfRange) {
    struct Case {
        const char* what;
        const char* stored;
        std::vector<int> keys;  // on the field, after End
        const char* result;
        int beeps;
        int field_after;  // where the cursor is then
        const char* status;
    };
    // Scrolling wraps: from 001, Down twice gives 000 and then 255. Typed values do not: 256 is
    // refused with a beep, the stored 060 comes back and the cursor stays. An accepted value lets
    // the cursor move, with Enter or Tab from the last field to 0, with Shift-Tab to 8. After a
    // refused 300, Up counts from the stored 100 and gives 101.
    const Case cases[] = {
        {"Up on 255", "255", {key::UP}, "000", 0, TIME_OUT, ""},
        {"Down on 000", "000", {key::DOWN}, "255", 0, TIME_OUT, ""},
        {"Up twice from 254", "254", {key::UP, key::UP}, "000", 0, TIME_OUT, ""},
        {"Down from 001 and on", "001", {key::DOWN, key::DOWN}, "255", 0, TIME_OUT, ""},
        {"256 typed",
         "060",
         {'2', '5', '6', key::ENTER},
         "060",
         1,
         TIME_OUT,
         "Value Out of Range."},
        {"999 typed and Home",
         "060",
         {'9', '9', '9', key::HOME},
         "060",
         1,
         TIME_OUT,
         "Value Out of Range."},
        {"000 typed", "060", {'0', '0', '0', key::ENTER}, "000", 0, 0, ""},
        {"255 typed", "060", {'2', '5', '5', key::TAB}, "255", 0, 0, ""},
        {"120 typed and Shift-Tab", "060", {'1', '2', '0', key::SHIFT_TAB}, "120", 0, 8, ""},
        {"refused, then Up from the stored value",
         "100",
         {'3', '0', '0', key::ENTER, key::UP},
         "101",
         1,
         TIME_OUT,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        init_workspace_defaults(ws);
        set_field(ws, wsf::time_out_timer, c.stored);
        // End leads straight to the time-out time, so the keys of the case start there.
        script_keys({key::END});
        for (int k : c.keys) script_keys({k});
        then(key::F10, [&c] {
            EXPECT_EQ(lit_field(), c.field_after);
            EXPECT_EQ(time_out_shown(), c.result);
            EXPECT_EQ(status_line(), c.status);
        });
        const long bells = platform::bell_count();
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(time_out(), c.result);
        EXPECT_EQ(platform::bell_count(), bells + c.beeps);
    }
}

TEST_F(PerRadioTest, KeysWithoutMeaningBeepAndChangeNothing) {
    const int keys[] = {key::F2, key::F3, key::F4, key::F5,      key::F6,
                        key::F7, key::F8, key::F9, key::PAGE_UP, key::PAGE_DOWN};
    // A switch without a message, the switch that has one, and the number field.
    for (int on : {0, 2, TIME_OUT}) {
        SCOPED_TRACE(on);
        start_headless();
        init_workspace_defaults(ws);
        const Workspace before = ws;
        for (int k = 0; k < on; ++k) script_keys({key::ENTER});
        for (int k : keys) script_keys({k});
        // The field's own message stays, the status line says why.
        then(key::ENTER, [on] {
            EXPECT_EQ(lit_field(), on);
            EXPECT_EQ(status_line(), "Not a Valid Entry.");
            EXPECT_EQ(message_line(), on == 2          ? NOT_IN_A_MODELS
                                      : on == TIME_OUT ? TIME_OUT_RANGE
                                                       : "");
        });
        then(key::F10, [on] {
            // Enter still works after ten refusals and clears the status line; from the last field
            // it wraps to 0.
            EXPECT_EQ(lit_field(), on == TIME_OUT ? 0 : on + 1);
            EXPECT_EQ(status_line(), "");
        });
        const long bells = platform::bell_count();
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        // One beep for each of the ten keys; Enter and F10 add none.
        EXPECT_EQ(platform::bell_count(), bells + long(std::size(keys)));
        EXPECT_TRUE(changed_since(before).empty());
    }
}

TEST_F(PerRadioTest, HelpOfEachFieldAndTheWayBack) {
    for (int f = 0; f < 10; ++f) {
        SCOPED_TRACE(OPTIONS[f].help_heading);
        start_headless();
        for (int k = 0; k < f; ++k) script_keys({key::TAB});
        script_keys({key::F1});
        // The first two options share a help title, so the heading is what tells their pages
        // apart.
        const auto heading = [] { return trimmed(text_at(6, 1, 78)); };
        then(key::F1, [f, heading] {
            EXPECT_EQ(title_text(), OPTIONS[f].help_title);
            EXPECT_EQ(heading(), OPTIONS[f].help_heading);
        });
        // Inside help, F1 opens the page on the whole screen and F2 the one on keys; F10 goes back
        // one page at a time, through the field's help to the screen.
        then(key::F10, [heading] { EXPECT_EQ(heading(), "PER-RADIO SCREEN"); });
        then(key::F2, [f, heading] { EXPECT_EQ(heading(), OPTIONS[f].help_heading); });
        then(key::F10, [heading] { EXPECT_EQ(heading(), "KEYS ON THE PER-RADIO SCREEN"); });
        then(key::F10, [f, heading] { EXPECT_EQ(heading(), OPTIONS[f].help_heading); });
        // Back on the screen, drawn again, on the same field with its texts.
        then(key::F10, [f] {
            EXPECT_EQ(title_text(), "CHANGE/PER-RADIO");
            EXPECT_EQ(lit_field(), f);
            EXPECT_EQ(message_line(), f == 2          ? NOT_IN_A_MODELS
                                      : f == TIME_OUT ? TIME_OUT_RANGE
                                                      : "");
            // The dotted label is fixed text outside the values; finding it shows that more than
            // the fields was drawn again.
            EXPECT_TRUE(screen_shows("CLONING................"));
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
}

TEST_F(PerRadioTest, LeavingEndsWithTheResultAndLeavesNoTextsBehind) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        ScreenResult result;
    };
    // The time-out time puts up a message and a refused key a status, so those cases have
    // something to clear on the way out.
    const Case cases[] = {
        {"F10", {key::F10}, ScreenResult::ok},
        {"Esc", {key::ESC}, ScreenResult::escape},
        {"F10 on the time-out time", {key::END, key::F10}, ScreenResult::ok},
        {"Esc on the time-out time", {key::END, key::ESC}, ScreenResult::escape},
        {"Esc in help", {key::END, key::F1, key::ESC}, ScreenResult::escape},
        {"F10 after a refused key", {key::F2, key::F10}, ScreenResult::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        for (int k : c.keys) script_keys({k});
        EXPECT_EQ(run_screen(), c.result);
        // Text left here could turn up on the screen that is shown next.
        EXPECT_EQ(texts.message, "");
        EXPECT_EQ(texts.status, "");
    }
}

// The Change menu opens the screen with F5; F10 comes back to the menu
// without the screen's message, Esc goes on up.
TEST_F(PerRadioTest, ChangeMenuF5OpensTheScreen) {
    script_keys({key::F5, key::END});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/PER-RADIO");
        EXPECT_EQ(message_line(), TIME_OUT_RANGE);
    });
    then(key::F5, [] {
        EXPECT_EQ(title_text(), "CHANGE");
        EXPECT_FALSE(screen_shows(TIME_OUT_RANGE));
    });
    // The second opening ends with Esc, and this one key closes both the screen and the menu,
    // hence the result below.
    then(key::ESC, [] { EXPECT_EQ(title_text(), "CHANGE/PER-RADIO"); });
    EXPECT_EQ(run([this] { return open_screen(run_change_menu, "", texts); }),
              ScreenResult::escape);
}

// On the workspace read from the simulated radio.
using PerRadioOnRadioTest = RadioWorkspaceTest;

TEST_F(PerRadioOnRadioTest, LayoutOnTheRadiosWorkspace) {
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    // Compares the display with the stored picture of that name, so a moved label shows up even
    // where no other test looks for it.
    then(key::F10, [] { expect_golden_screen("per_radio_screen"); });
    EXPECT_EQ(run([this] { return open_screen(run_per_radio_screen, "CHANGE", texts); }),
              ScreenResult::ok);
}

TEST_F(PerRadioOnRadioTest, AChangedTimeOutTimeAndSwitchGoIntoTheRadio) {
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    const Workspace as_read = ws();
    // If the radio already held 135, finding it later would show nothing.
    ASSERT_NE(std::string(field_text(ws(), wsf::time_out_timer)), "135");
    const char saver = field_char(ws(), wsf::battery_saver);

    // TIME OUT TIMER to 135, then BATTERY SAVER switched.
    script_keys({key::END, '1', '3', '5', key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB,
                 key::SHIFT_TAB, key::UP, key::F10});
    ASSERT_EQ(run([this] { return open_screen(run_per_radio_screen, "CHANGE", texts); }),
              ScreenResult::ok);
    ASSERT_EQ(std::string(field_text(ws(), wsf::time_out_timer)), "135");
    // Four Shift-Tabs lead from field 9 through 8, 7 and 6 to 5, the battery saver, where Up flips
    // whichever state was read. Without a real change here the later comparison would be empty.
    ASSERT_NE(field_char(ws(), wsf::battery_saver), saver);
    const Workspace edited = ws();

    // Both answers must be queued before programming starts, in the order in which the boxes
    // appear.
    answer_box(key::F8);     // the confirmation
    answer_box(key::ENTER);  // the power-cycle box
    ASSERT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    // The workspace holds the time as three digits of text, the controller's memory as the plain
    // number 135.
    EXPECT_EQ(sim::controller_memory()[ctl::TIME_OUT_TIMER], 135);

    // Read back into a fresh workspace.
    init_workspace_defaults(ws());
    // The snapshot is set to the defaults too, so it agrees with the workspace when the read
    // starts.
    save_workspace_snapshot(workspace_snapshot, ws());
    // Reading over the defaults means that the values checked next are not leftovers of the edit.
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    EXPECT_EQ(std::string(field_text(ws(), wsf::time_out_timer)), "135");
    EXPECT_EQ(field_char(ws(), wsf::battery_saver), field_char(edited, wsf::battery_saver));
    // Nothing else of the per-radio options moved.
    for (const Option& o : OPTIONS) {
        if (o.field.offset == wsf::time_out_timer.offset ||
            o.field.offset == wsf::battery_saver.offset)
            continue;
        EXPECT_EQ(field_text(ws(), o.field), field_text(as_read, o.field)) << o.help_heading;
    }
}

}  // namespace
}  // namespace qn
