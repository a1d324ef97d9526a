// The singletone screen: its layout, moves, prompts and help, and the rules
// of the duration and the key tones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/screens.h"
#include "editing/signalling_support.h"
#include "platform/screen.h"

namespace qn {
namespace {

using namespace qn::test;

// The screen's fields are counted from 0: singletone, sidetone and tone type are 0 to 2, the
// duration is 3 and the tone of key k is 4 + k, up to 15. A test stores values in ws, queues keys
// with go_to, script_keys and then(), and run_screen plays them until F10 or Esc ends the screen.
// A check given to then() runs when its key is asked for, so it shows the effect of the key before
// it. What was stored is compared after the run, what was displayed during it.
constexpr const char* SWITCH_PROMPT = "Use \x18\x19 Keys to Enable/Disable Feature.";
constexpr const char* TYPE_PROMPT = "Use \x18\x19 Keys to Select Type.";
constexpr const char* VALUE_PROMPT = "Enter or Use \x18\x19 Keys to Scroll Value.";
constexpr const char* ROUNDED = "rounded to nearest possible frequency.";

// Where field 4 + k (the tone of key k) stands.
int tone_row(int k) {
    // The tones stand in two blocks of six, on rows 14 to 19: key 5 is at row 19, column 26, and
    // key 6 at row 14, column 64.
    return 14 + k % 6;
}
int tone_column(int k) {
    return k < 6 ? 26 : 64;
}

class SingletoneTest : public EditingTest {
protected:
    ScreenResult run_screen() {
        return run(
            [this] { return open_screen(run_singletone_screen, "CHANGE/SIGNALLING", texts); });
    }
    // From field 0 to field n with Enter.
    static void go_to(int field) {
        // Counts on the screen opening on field 0, and has to come before the keys meant for the
        // field itself. Enter also leaves each field on the way, so an impossible tone in an
        // earlier key would bring up the rounding box and swallow a key.
        for (int i = 0; i < field; ++i) script_keys({key::ENTER});
    }
    std::string text(Field f) const { return std::string(field_text(ws, f)); }
};

TEST_F(SingletoneTest, LayoutOnTheSimulatedRadio) {
    decode_simulated_radio(ws);
    // A value unlike the other keys' tones, so that the golden screen shows where key 11 is drawn.
    set_field(ws, wsf::singletone_tone(11), "2992");  // the last key's place
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIG/SINGLETONE");
        EXPECT_EQ(prompt_line(0), SWITCH_PROMPT);
        EXPECT_EQ(prompt_line(1), "Use <ENTER> to Go to Next Feature.");
        expect_golden_screen("singletone_screen");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(SingletoneTest, FieldsInOrderWithTheirPlacesAndPrompts) {
    struct Place {
        int row, column, width;
        const char* prompt;
    };
    std::vector<Place> places = {{7, 50, 8, SWITCH_PROMPT},
                                 {8, 50, 8, SWITCH_PROMPT},
                                 {9, 50, 10, TYPE_PROMPT},
                                 {10, 50, 4, VALUE_PROMPT}};
    for (int k = 0; k < 12; ++k) places.push_back({tone_row(k), tone_column(k), 4, VALUE_PROMPT});
    // Enter through all sixteen, then round to the first again.
    for (int field = 0; field < 16; ++field) {
        const Place& p = places[std::size_t(field)];
        // Place and number are captured by copy: the checks run inside run_screen, when this loop
        // and its variables are gone.
        then(key::ENTER, [p, field] {
            SCOPED_TRACE(field);
            EXPECT_EQ(prompt_line(0), p.prompt);
            // The highlight takes one cell more on either side of the value: field 0 is 8 wide at
            // column 50, so it runs for 10 cells from column 49.
            EXPECT_EQ(highlight_run(p.row, p.column - 1), p.width + 2);
        });
    }
    // Shift-Tab before 0 is 15, Home 0, End 15.
    then(key::SHIFT_TAB, [] { EXPECT_EQ(highlight_run(7, 49), 10); });
    // Looks at the result of Shift-Tab: field 15 is the tone of key 11, at row 19, column 64, and
    // 4 + 2 cells are highlighted.
    then(key::HOME, [] { EXPECT_EQ(highlight_run(19, 63), 6); });
    then(key::END, [] { EXPECT_EQ(highlight_run(7, 49), 10); });
    then(key::F10, [] { EXPECT_EQ(highlight_run(19, 63), 6); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(SingletoneTest, SwitchesToggleWithTheArrows) {
    // Up on field 0 turns singletone on, Down on field 1 turns the sidetone off. The Up queued
    // next changes the tone type from TIMED to CONTINUOUS, which is stored as D.
    script_keys({key::UP, key::ENTER, key::DOWN, key::ENTER});
    then(key::UP, [] { EXPECT_EQ(text_at(9, 50, 10), "TIMED     "); });
    then(key::F10, [] {
        EXPECT_EQ(text_at(9, 50, 10), "CONTINUOUS");
        EXPECT_EQ(text_at(7, 50, 8), "ENABLED ");
        EXPECT_EQ(text_at(8, 50, 8), "DISABLED");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(text(wsf::singletone), "E");
    EXPECT_EQ(text(wsf::singletone_sidetone), "D");
    EXPECT_EQ(text(wsf::singletone_tone_type), "D");
}

TEST_F(SingletoneTest, KeysWithoutMeaningAreRefused) {
    // PgUp and PgDn are undefined on every field, as are F2-F9.
    for (int field : {0, 3, 4}) {
        SCOPED_TRACE(field);
        start_headless();
        go_to(field);
        // Nothing is checked here because no key has been refused yet; PgUp's own refusal is seen
        // by the check on F5.
        then(key::PAGE_UP, [] {});
        then(key::F5, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
        then(key::PAGE_DOWN, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
        then(key::F10, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(text(wsf::singletone), "D");
    }
}

TEST_F(SingletoneTest, Duration) {
    // Durations are multiples of 142, from 142 up to 70 * 142 = 9940. 1562 is 11 * 142, so one
    // step up gives 1704 and one down 1420. 0000 is divisible by 142 and is refused for the range;
    // 1000 is within the range but leaves 6 over.
    struct Case {
        const char* what;
        const char* stored;
        std::vector<int> keys;  // on the field, before F10
        const char* now;
        const char* status;
        int bells;
    } cases[] = {
        {"Up from the top wraps", "9940", {key::UP}, "0142", "", 0},
        {"Down from the bottom wraps", "0142", {key::DOWN}, "9940", "", 0},
        {"Up adds 142", "1562", {key::UP}, "1704", "", 0},
        {"Down takes 142", "1562", {key::DOWN}, "1420", "", 0},
        {"a multiple typed",
         "1562",
         {'0', '2', '8', '4', key::SHIFT_TAB, key::ENTER},
         "0284",
         "",
         0},
        {"the top typed", "1562", {'9', '9', '4', '0', key::ENTER, key::SHIFT_TAB}, "9940", "", 0},
        {"below the range",
         "1562",
         {'0', '0', '0', '0', key::ENTER},
         "1562",
         "Value Out of Range.",
         1},
        {"not a multiple",
         "1562",
         {'1', '0', '0', '0', key::ENTER},
         "1562",
         "DURATION must be divisible by 142.",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        set_field(ws, wsf::singletone_duration, c.stored);
        go_to(3);
        // An accepted value is followed by a move off the field and one back, since the range
        // message checked below belongs to the duration. A refused value needs no move back: the
        // cursor stays.
        for (int k : c.keys) script_keys({k});
        std::string status;
        then(key::F10, [&status] {
            status = status_line();
            EXPECT_EQ(message_line(), "DURATION Range: 142 - 9940 ms.");
        });
        const long bells = platform::bell_count();
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(text(wsf::singletone_duration), c.now);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(platform::bell_count(), bells + c.bells);
    }
}

TEST_F(SingletoneTest, KeyTones) {
    // The front cover keeps a tone as a divider, 115 for 2003 Hz, so just some frequencies are
    // possible. A typed or old value is rounded when the field is left: 2000 becomes 2003 and the
    // box says so. The arrows go to the next possible tone without a box, 3100 up to 3113, and
    // wrap between 0900 and 3113.
    struct Case {
        const char* what;
        int key;  // 0..11
        const char* stored;
        std::vector<int> keys;  // on the field, before F10
        const char* now;
        bool rounded;  // the rounding box came up (a key closed it)
        const char* status;
    } cases[] = {
        {"a possible tone typed",
         0,
         "2992",
         {'1', '0', '0', '1', key::SHIFT_TAB},
         "1001",
         false,
         ""},
        {"rounded up to 1001", 0, "2992", {'1', '0', '0', '0', key::SHIFT_TAB}, "1001", true, ""},
        {"rounded to 2003", 5, "1001", {'2', '0', '0', '0', key::ENTER}, "2003", true, ""},
        {"an old impossible tone left with Enter", 6, "1000", {key::ENTER}, "1001", true, ""},
        {"Up from 2992", 11, "2992", {key::UP}, "3031", false, ""},
        {"Up from 3031", 11, "3031", {key::UP}, "3072", false, ""},
        {"Up from 3072", 11, "3072", {key::UP}, "3113", false, ""},
        {"Up from 3113 wraps", 11, "3113", {key::UP}, "0900", false, ""},
        {"Down from 900 wraps", 11, "0900", {key::DOWN}, "3113", false, ""},
        {"Down from 1006", 3, "1006", {key::DOWN}, "1001", false, ""},
        {"Up from an impossible tone", 7, "3100", {key::UP}, "3113", false, ""},
        {"Down from an impossible tone", 9, "0902", {key::DOWN}, "0900", false, ""},
        {"below the field's range",
         1,
         "1001",
         {'0', '8', '9', '9', key::ENTER},
         "1001",
         false,
         "Value Out of Range."},
        {"above the field's range",
         10,
         "1001",
         {'3', '1', '1', '4', key::ENTER},
         "1001",
         false,
         "Value Out of Range."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        // Puts all the tones back to 1001. Without it the tone of the case before would still be
        // there, to fail the comparison of the other keys at the end.
        init_workspace_defaults(ws);
        set_field(ws, wsf::singletone_tone(c.key), c.stored);
        go_to(4 + c.key);
        for (int k : c.keys) script_keys({k});
        bool box = false;
        // The box takes one key to close, and x is spent on that; it does not reach the field.
        if (c.rounded) then('x', [&box] { box = screen_shows(ROUNDED); });
        std::string status, message;
        then(key::F10, [&] {
            // Looks once more, so that a box in a case that expects none is caught here and fails
            // the comparison with c.rounded.
            box = box || screen_shows(ROUNDED);
            status = status_line();
            message = message_line();
            // The new tone stands in the key's place at once.
            EXPECT_EQ(text_at(tone_row(c.key), tone_column(c.key), 4), c.now);
        });
        const long bells = platform::bell_count();
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(text(wsf::singletone_tone(c.key)), c.now);
        EXPECT_EQ(box, c.rounded);
        EXPECT_EQ(status, c.status);
        // Refused values ring the bell once; wrapping and rounding leave it silent.
        EXPECT_EQ(platform::bell_count(), bells + (*c.status ? 1 : 0));
        // Checked for refusals, where the cursor is still on the tone. After Shift-Tab from key 0
        // the line would show the duration's range instead.
        if (*c.status) {
            EXPECT_EQ(message, "FREQUENCY Range: 1001 - 2992 Hz.");
        }
        // No other key's tone moved.
        for (int k = 0; k < 12; ++k) {
            if (k == c.key) continue;
            EXPECT_EQ(text(wsf::singletone_tone(k)), "1001") << k;
        }
    }
}

TEST_F(SingletoneTest, EachFieldsHelpThenBackOnTheSameField) {
    struct Case {
        int field;
        const char* title;
        const char* first_line;
    } cases[] = {
        {0, "CHANGE/SIG/SINGLETONE/HELP SINGLETONE", "SINGLETONE"},
        {1, "CHANGE/SIG/SINGLETONE/HELP SIDETONE", "SIDETONE"},
        {2, "CHANGE/SIG/SINGLETONE/HELP TONE TYPE", "TONE TYPE"},
        {3, "CHANGE/SIG/SINGLETONE/HELP DURATION", "DURATION"},
        {4, "CHANGE/SIG/SINGLETONE/HELP FREQUENCY", "KEY TONE FREQUENCY"},
        {15, "CHANGE/SIG/SINGLETONE/HELP FREQUENCY", "KEY TONE FREQUENCY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        start_headless();
        go_to(c.field);
        // Five keys in all: F1 opens the field's help, F1 again the further text, then F10 goes
        // back to the help, F10 to the screen, and the last F10 ends the screen.
        then(key::F1, [] {});
        // F1 in the viewer: the more file, F10 back to the first viewer.
        then(key::F1, [&c] {
            EXPECT_EQ(title_text(), c.title);
            EXPECT_EQ(trimmed(text_at(6, 1, 78)), c.first_line);
        });
        then(key::F10, [] { EXPECT_TRUE(screen_shows("SINGLETONE: MORE")); });
        then(key::F10, [] {});
        then(key::F10, [&c] {
            EXPECT_EQ(title_text(), "CHANGE/SIG/SINGLETONE");
            EXPECT_TRUE(screen_shows("SINGLETONE KEYS"));
            // The prompt tells which kind of field the cursor came back to: 0 and 1 are switches,
            // 2 is the type, 3 and up are values.
            EXPECT_EQ(prompt_line(0), c.field == 2   ? TYPE_PROMPT
                                      : c.field >= 3 ? VALUE_PROMPT
                                                     : SWITCH_PROMPT);
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
}

// What the radio will not keep is said where it is edited: every value
// while singletone is off, and the sidetone's bit, shared with the unit ID
// sidetones.
TEST_F(SingletoneTest, TheScreenSaysWhatTheRadioDoesNotKeep) {
    constexpr const char* NOT_KEPT =
        "While SINGLETONE is DISABLED, the Radio Keeps None of These Values.";
    const auto note = [] { return trimmed(text_at(20, 1, 78)); };
    set_field_char(ws, wsf::singletone, 'D');
    // Up switches singletone on and Down switches it off again, so the note is seen to go and to
    // return at once, without leaving the field.
    then(key::UP, [&] { EXPECT_EQ(note(), NOT_KEPT); });
    then(key::DOWN, [&] { EXPECT_EQ(note(), "") << "singletone on"; });
    then(key::ENTER, [&] {
        EXPECT_EQ(note(), NOT_KEPT);
        EXPECT_EQ(message_line(), "");
    });
    then(key::UP, [] {
        EXPECT_EQ(message_line(), "SIDETONE Shares One Bit with");
        EXPECT_EQ(status_line(), "DIGITAL SIGNALLING UNIT ID SIDETONES.");
    });
    then(key::ENTER, [] { EXPECT_EQ(message_line(), "SIDETONE Shares One Bit with"); });
    // Enter has moved on to the tone type, so both lines of the sidetone's message must be gone.
    then(key::F10, [] {
        EXPECT_EQ(message_line(), "");
        EXPECT_EQ(status_line(), "");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(text(wsf::singletone), "D");
}

TEST_F(SingletoneTest, EscLeavesWithTheEscapeResultFromTheScreenAndItsHelp) {
    script_keys({key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    // The second run starts from field 0 again, and its one Esc has to end the help and the screen
    // together.
    go_to(4);
    script_keys({key::F1, key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
}

}  // namespace
}  // namespace qn
