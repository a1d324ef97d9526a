// The scan screen: moving between its fields, the fixed priority checks on
// opening, the talk-back exclusion box, the hang time and the scan list.
#include "editing/scan_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/editing_support.h"
#include "editing/screens.h"

namespace qn {
namespace {

using namespace qn::test;

// A screen cell by row and column, in the coordinates that is_highlighted and text_at take.
struct Place {
    int row, column;
};
// Where each field's value is edited, field 0 to 13.
constexpr Place PLACES[] = {{10, 23}, {12, 23}, {14, 23}, {16, 23}, {16, 37}, {18, 23}, {10, 68},
                            {11, 68}, {12, 68}, {13, 68}, {14, 68}, {15, 68}, {16, 68}, {17, 68}};

// The field whose value is highlighted; -1 when none or several are.
int current_field() {
    // Each field is judged by one cell, the one PLACES gives for it, so a highlight elsewhere on
    // the screen does not count.
    int found = -1;
    for (int k = 0; k < 14; ++k) {
        if (!is_highlighted(PLACES[k].row, PLACES[k].column)) continue;
        // A second highlighted cell makes the answer -1 at once. A highlight left behind on the
        // old field therefore fails a test that expects a field number, even when the new field is
        // lit as well.
        if (found >= 0) return -1;
        found = k;
    }
    return found;
}

// The two characters shown for scan channel k, counted from 1 to 8. Channel 1 is on row 10 and
// channel 8 on row 17, which are also the rows of fields 6 and 13, so scan channel k is field k +
// 5.
std::string scan_position(int k) {
    return text_at(10 + k - 1, 68, 2);
}

constexpr std::string_view CHANNEL_PROMPT = "Enter or Scroll Channel Number.";
// Expected on the status line while the cursor is on the talk-back or the fixed priority field. It
// is ordinary text there and not a sign of a refused key.
constexpr std::string_view MODEL_NOTE = "NOT AVAILABLE IN \"A\" MODEL RADIOS.";
// This one line stands for the whole exclusion box: the tests look for it to tell whether the box
// is up.
constexpr std::string_view EXCLUSION_TOP = "WARNING:  TALK BACK SCAN Must be DISABLED,";

// Fixture for the scan screen. A test fills ws, queues keys and checks, then calls run_screen,
// which plays the queue. A check given with a key runs before that key is handed over, so it sees
// the screen as the previous key left it.
class ScanScreenTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        // With both features off, opening raises no box and leaving a field asks nothing. CH # is
        // also passed over, so the Tab counts in many tests depend on this: five Tabs from field 0
        // go 1, 2, 3, 5, 6, while with fixed priority on they end on field 5.
        set_field_char(ws, wsf::fixed_priority, 'D');
        set_field_char(ws, wsf::talkback_scan, 'D');
        set_field(ws, wsf::scan_hang_time, "03");
    }
    // Runs the screen until it returns. The script has to be queued first, and it has to end with
    // a key that leaves, F10 for ok or Esc for escape.
    ScreenResult run_screen() {
        return run([this] { return open_screen(run_scan_screen, "CHANGE", texts); });
    }
    // Channels 01, 02, 04 and 05 in slots 1 to 4.
    void four_channels() {
        // Label 03 is left out, so slot and label differ from slot 3 on. A step up from 02 must
        // give 04, which tells stepping through channels in use apart from plain counting.
        channel(1, "01", "15000000");
        channel(2, "02", "15010000");
        channel(3, "04", "15020000");
        channel(4, "05", "15030000");
    }
    // Builds a string of its own, so a value taken before a later change to ws keeps the old text.
    std::string value(Field f) const { return std::string(field_text(ws, f)); }
    // When the screen next waits: the text it shows is noted, then the key.
    void note(int key_code, std::vector<std::string>& seen,
              const std::function<std::string()>& what) {
        // The action runs later, inside run_screen, so seen is held by reference and must outlive
        // the run. The reader is copied because the argument may be a temporary that ends with
        // this call.
        script_action([key_code, &seen, what] {
            seen.push_back(what());
            return key_code;
        });
    }
};

// Checks the order of the fields as a ring of 14 in which field 4 drops out while fixed priority
// is off. Both directions have to skip it, and both ends have to wrap.
TEST_F(ScanScreenTest, EnterAndShiftTabPassOverChNumberWhileFixedPriorityIsOff) {
    struct Case {
        const char* what;
        char fixed;
        std::vector<int> keys;
        int field;
    };
    // From End (13), five Enters go 0, 1, 2, 3 and then 5. Nine Shift-Tabs from 13 reach 5 on the
    // eighth, and the ninth lands on 3 with fixed priority off or on 4 with it on.
    const Case cases[] = {
        {"Tab from 3, off", 'D', {key::TAB, key::TAB, key::TAB, key::TAB}, 5},
        {"Tab from 3, on", 'E', {key::TAB, key::TAB, key::TAB, key::TAB}, 4},
        {"Enter from 3, off",
         'D',
         {key::END, key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER},
         5},
        {"Shift-Tab from 5, off",
         'D',
         {key::END, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB,
          key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB},
         3},
        {"Shift-Tab from 5, on",
         'E',
         {key::END, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB,
          key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB},
         4},
        {"Enter from 13", 'D', {key::END, key::ENTER}, 0},
        {"Shift-Tab from 0", 'D', {key::SHIFT_TAB}, 13},
        {"Home", 'D', {key::TAB, key::TAB, key::HOME}, 0},
        {"End", 'D', {key::END}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        four_channels();
        set_field_char(ws, wsf::fixed_priority, c.fixed);
        for (int k : c.keys) script_keys({k});
        // -2 is neither a field number nor the -1 of current_field, so a check that never ran
        // cannot pass for a result.
        int field = -2;
        then(key::F10, [&] { field = current_field(); });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(field, c.field);
    }
}

// Moving to a field sets the prompt and the arrows do not touch it. Field 0 has two prompts: the
// scroll text when the screen opens, and the select text when the cursor comes back to it.
TEST_F(ScanScreenTest, PromptsFollowTheFieldAndArrowsLeaveThemStanding) {
    four_channels();
    std::vector<std::string> prompts;
    auto prompt = [] { return prompt_line(0); };
    note(key::UP, prompts, prompt);  // the opening prompt; Up leaves it
    // Each entry is read before its Tab acts, so the seven cover fields 0, 1, 2, 3, 5, 6 and 7.
    // The seventh Tab moves to field 8, whose prompt the Home entry notes, and the F10 entry notes
    // field 0 again.
    for (int i = 0; i < 7; ++i) note(key::TAB, prompts, prompt);
    note(key::HOME, prompts, prompt);
    note(key::F10, prompts, prompt);
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // \x18 and \x19 are the up and down arrow glyphs of the PC character set.
    const std::string scroll = "Enter or Use \x18\x19 Keys to Scroll Value.";
    const std::string enable = "Use \x18\x19 Keys to Enable/Disable Feature.";
    const std::string channel{CHANNEL_PROMPT};
    EXPECT_EQ(prompts, (std::vector<std::string>{
                           scroll, scroll,                       // field 0 on opening
                           enable, enable,                       // fields 1 and 2
                           scroll,                               // field 3
                           channel,                              // the hang time
                           channel, channel, channel,            // scan channels 1 to 3
                           "Use \x18\x19 Keys to Select Type.",  // field 0 after Home
                       }));
}

// A key with no meaning on a field must leave the cursor where it is, show the status text and
// ring one bell.
TEST_F(ScanScreenTest, UndefinedKeysSayNotAValidEntryOnceOnEveryKindOfField) {
    const int undefined[] = {key::F2, key::F3, key::F4, key::F5,      key::F6,
                             key::F7, key::F8, key::F9, key::PAGE_UP, key::PAGE_DOWN};
    // The scan type, a toggle, CH #, the hang time and a scan channel:
    // reached with this many Tabs.
    for (int field : {0, 1, 4, 5, 6}) {
        SCOPED_TRACE(field);
        start_headless();
        four_channels();
        // Fixed priority is on so that CH # takes part and the number of Tabs equals the field
        // number. Channel 01 is in use, so no box opens first and swallows a key of the script.
        set_field_char(ws, wsf::fixed_priority, 'E');
        set_field(ws, wsf::priority_channel, "01");
        for (int i = 0; i < field; ++i) script_keys({key::TAB});
        for (int k : undefined) {
            script_action([k, field] {
                EXPECT_EQ(current_field(), field);
                return k;
            });
        }
        std::string status;
        int stayed_on = -1;
        then(key::F10, [&] {
            status = status_line();
            stayed_on = current_field();
        });
        // Taken just before the run, so the difference counts this field's bells alone. It must
        // equal the ten undefined keys, which also shows that the Tabs leading there are silent.
        const long before = platform::bell_count();
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(status, "Not a Valid Entry.");
        EXPECT_EQ(stayed_on, field);
        EXPECT_EQ(platform::bell_count() - before, long(std::size(undefined)));
    }
}

// The stored priority channel is checked on opening only while the feature is on. An unused one is
// replaced by the first channel in use; without channels the feature goes off and the number stays
// as it was.
TEST_F(ScanScreenTest, OpeningPutsTheFixedPriorityChannelRightAndSaysSo) {
    const std::vector<std::string_view> disabled_box = {
        "WARNING:  FIXED PRIORITY CH FEATURE HAS BEEN DISABLED.",
        "There are No Valid Channels in the Workspace.", "Press Any Key to Return to Scan Screen."};
    const std::vector<std::string_view> changed_box = {
        "WARNING:  Fixed Priority Channel was Invalid.", "FIXED PRIORITY CHANNEL HAS BEEN CHANGED",
        "TO THE FIRST VALID CHANNEL IN WORKSPACE.", "Press Any Key to Return to Scan Screen."};
    struct Case {
        const char* what;
        bool channels;
        char fixed;
        const char* priority;
        const std::vector<std::string_view>* box;
        char fixed_after;
        const char* priority_after;
    };
    // With channels 03 and 04, a stored "07" or "B " becomes "03", while "04" is kept without a
    // box. With the feature off, "07" survives and nothing is said, since CH # is not shown then.
    const Case cases[] = {
        {"on, naming no channel", true, 'E', "07", &changed_box, 'E', "03"},
        {"on, not a label", true, 'E', "B ", &changed_box, 'E', "03"},
        {"on, naming a channel", true, 'E', "04", nullptr, 'E', "04"},
        {"on, no channels", false, 'E', "01", &disabled_box, 'D', "01"},
        {"off, naming no channel", true, 'D', "07", nullptr, 'D', "07"},
        {"off, no channels", false, 'D', "07", nullptr, 'D', "07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        // Starts each case from the defaults, so the channels of the case before do not linger.
        // The cases without channels depend on it.
        init_workspace_defaults(ws);
        if (c.channels) {
            channel(1, "03", "15000000");
            channel(2, "04", "15010000");
        }
        set_field_char(ws, wsf::fixed_priority, c.fixed);
        set_field(ws, wsf::priority_channel, c.priority);
        if (c.box) {
            // The x is used up by closing the box and does not reach the screen. The next check
            // therefore finds field 0 current and no warning left.
            then('x', [&] {
                // The screen is drawn under the box.
                EXPECT_EQ(title_text(), "CHANGE/SCAN");
                for (std::string_view line : *c.box) EXPECT_TRUE(screen_shows(line)) << line;
            });
        }
        then(key::F10, [&] {
            EXPECT_FALSE(screen_shows("WARNING"));
            EXPECT_EQ(current_field(), 0);
            EXPECT_EQ(text_at(16, 32, 7),
                      c.fixed_after == 'E' ? "CH # " + std::string(c.priority_after) : "       ");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(field_char(ws, wsf::fixed_priority), c.fixed_after);
        EXPECT_EQ(value(wsf::priority_channel), c.priority_after);
    }
}

// Talk-back scan and fixed priority must not both stay on. The box comes when the second is
// switched on, or on leaving the field if both were on already. Enter gives up talk-back and F10
// gives up fixed priority, whichever was changed last.
TEST_F(ScanScreenTest, TalkBackScanAndFixedPriorityExcludeEachOther) {
    struct Case {
        const char* what;
        char talkback, fixed;
        std::vector<int> keys;  // up to the box
        std::vector<int> answer;
        char talkback_after, fixed_after;
    };
    // The answers x, Esc, Enter show that the box ignores other keys: it must still be up when
    // Enter is read. In the case with both on, the first two Tabs reach talk-back without a
    // question, and the third, which leaves it, raises the box.
    const Case cases[] = {
        {"fixed priority on, F10",
         'E',
         'D',
         {key::TAB, key::TAB, key::TAB, key::UP},
         {key::F10},
         'E',
         'D'},
        {"fixed priority on, Enter",
         'E',
         'D',
         {key::TAB, key::TAB, key::TAB, key::UP},
         {'x', key::ESC, key::ENTER},
         'D',
         'E'},
        {"talk-back on, Enter", 'D', 'E', {key::TAB, key::TAB, key::UP}, {key::ENTER}, 'D', 'E'},
        {"talk-back on, F10", 'D', 'E', {key::TAB, key::TAB, key::UP}, {key::F10}, 'E', 'D'},
        // A workspace that came with both on: leaving the field asks.
        {"both on, leaving talk-back",
         'E',
         'E',
         {key::TAB, key::TAB, key::TAB},
         {key::ENTER},
         'D',
         'E'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        init_workspace_defaults(ws);
        four_channels();
        set_field_char(ws, wsf::talkback_scan, c.talkback);
        set_field_char(ws, wsf::fixed_priority, c.fixed);
        // 02 is in use, so the check on opening changes nothing. It also differs from the first
        // channel, 01, so a number reset to the first one would show.
        set_field(ws, wsf::priority_channel, "02");
        // The box must stay away before each key up to and including the last one, which is queued
        // without a check because the box appears after it.
        for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) {
            then(c.keys[i], [] { EXPECT_FALSE(screen_shows(EXCLUSION_TOP)); });
        }
        script_keys({c.keys.back()});
        for (int k : c.answer) {
            then(k, [] {
                EXPECT_TRUE(screen_shows(EXCLUSION_TOP));
                EXPECT_TRUE(screen_shows("If FIXED PRIORITY is ENABLED."));
                EXPECT_TRUE(screen_shows("Press <RETURN> to DISABLE TALK BACK SCAN."));
                EXPECT_TRUE(screen_shows("Press F10 to DISABLE FIXED PRIORITY."));
            });
        }
        // F10 means something else by now: the box has taken its own answer, and this one leaves
        // the screen.
        then(key::F10, [&] {
            EXPECT_FALSE(screen_shows(EXCLUSION_TOP));
            EXPECT_EQ(text_at(14, 23, 8), c.talkback_after == 'E' ? "Enabled " : "Disabled");
            EXPECT_EQ(text_at(16, 23, 8), c.fixed_after == 'E' ? "Enabled " : "Disabled");
            EXPECT_EQ(text_at(16, 32, 7), c.fixed_after == 'E' ? "CH # 02" : "       ");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(field_char(ws, wsf::talkback_scan), c.talkback_after);
        EXPECT_EQ(field_char(ws, wsf::fixed_priority), c.fixed_after);
    }
}

// With fixed priority off, talk-back can be changed and left freely. The check before each key
// covers both the arrows and the Tab out of the field.
TEST_F(ScanScreenTest, TalkBackScanAloneNeverAsks) {
    four_channels();
    set_field_char(ws, wsf::talkback_scan, 'E');
    script_keys({key::TAB, key::TAB});
    for (int k : {key::UP, key::UP, key::DOWN, key::TAB}) {
        then(k, [] {
            EXPECT_FALSE(screen_shows(EXCLUSION_TOP));
            EXPECT_EQ(status_line(), MODEL_NOTE);
        });
    }
    then(key::F10, [] {
        EXPECT_EQ(current_field(), 3);
        EXPECT_FALSE(screen_shows(EXCLUSION_TOP));
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(field_char(ws, wsf::talkback_scan), 'D');
    EXPECT_EQ(field_char(ws, wsf::fixed_priority), 'D');
}

// The stale 09 is not touched on opening, because the feature is off then. Switching it on is what
// replaces the number, here with 01, the first channel in use.
TEST_F(ScanScreenTest, SwitchingFixedPriorityOnMovesChNumberToAChannelInUse) {
    four_channels();
    set_field(ws, wsf::priority_channel, "09");
    script_keys({key::TAB, key::TAB, key::TAB});
    then(key::UP, [] { EXPECT_EQ(text_at(16, 32, 7), "       "); });
    then(key::TAB, [] { EXPECT_EQ(text_at(16, 32, 7), "CH # 01"); });
    // CH #: Up steps to the next channel, a label of no channel is refused.
    then(key::UP, [] { EXPECT_EQ(current_field(), 4); });
    // The Up before this moved 01 to 02. Typing 07 and Enter is then refused: the cursor stays on
    // CH # and 02 comes back in place of the typed digits.
    then('0', [] { EXPECT_EQ(text_at(16, 37, 2), "02"); });
    script_text("7");
    script_keys({key::ENTER});
    then(key::F10, [] {
        EXPECT_EQ(status_line(), "Channel Number Not Used.");
        EXPECT_EQ(current_field(), 4);
        EXPECT_EQ(text_at(16, 37, 2), "02");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(field_char(ws, wsf::fixed_priority), 'E');
    EXPECT_EQ(value(wsf::priority_channel), "02");
}

// With no channel to name, the arrows cannot enable fixed priority, and a scan channel can hold
// nothing but 00.
TEST_F(ScanScreenTest, WithoutChannelsNeitherFixedPriorityNorAScanChannelCanBeSet) {
    set_field(ws, wsf::scan_list_entry(1), "00");
    script_keys({key::TAB, key::TAB, key::TAB});
    // The message is already there before Up, so arriving on the field brings it up, not the
    // attempt to switch. The check before Down shows that Up left the feature disabled.
    for (int k : {key::UP, key::DOWN}) {
        then(k, [] {
            EXPECT_EQ(current_field(), 3);
            EXPECT_EQ(message_line(), "No Valid Channels in Workspace.");
            EXPECT_EQ(status_line(), MODEL_NOTE);
            EXPECT_EQ(text_at(16, 23, 8), "Disabled");
        });
    }
    // CH # is passed over; on leaving a field the message goes.
    then(key::TAB, [] {
        EXPECT_EQ(current_field(), 3);
        EXPECT_EQ(text_at(16, 32, 7), "       ");
    });
    then(key::TAB, [] {
        EXPECT_EQ(current_field(), 5);
        EXPECT_EQ(message_line(), "");
    });
    // Scan channel 1: Up and Down offer only "00", a typed channel is
    // refused as an undefined key.
    then(key::UP, [] { EXPECT_EQ(message_line(), "No Valid Channels in Workspace."); });
    then(key::DOWN, [] { EXPECT_EQ(scan_position(1), "00"); });
    then('0', [] { EXPECT_EQ(scan_position(1), "00"); });
    script_text("1");
    // The typed 01 is on the screen until Enter judges it. Afterwards 00 is back, the cursor has
    // not moved, and both the status line and the message line say why.
    then(key::ENTER, [] { EXPECT_EQ(scan_position(1), "01"); });
    then(key::F10, [] {
        EXPECT_EQ(scan_position(1), "00");
        EXPECT_EQ(current_field(), 6);
        EXPECT_EQ(status_line(), "Not a Valid Entry.");
        EXPECT_EQ(message_line(), "No Valid Channels in Workspace.");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(field_char(ws, wsf::fixed_priority), 'D');
    EXPECT_EQ(value(wsf::scan_list_entry(1)), "00");
}

// The values form a ring of 00, 01, 02, 04 and 05, so five steps either way come back to 00.
TEST_F(ScanScreenTest, UpAndDownStepAScanChannelThroughTheChannelsInUse) {
    four_channels();
    std::vector<std::string> up, down;
    script_keys({key::END});
    for (int i = 0; i < 5; ++i) note(key::UP, up, [] { return scan_position(8); });
    for (int i = 0; i < 5; ++i) note(key::DOWN, down, [] { return scan_position(8); });
    then(key::UP, [] { EXPECT_EQ(current_field(), 13); });
    // The first Up after the ring is in the workspace before the field is left: an arrow stores
    // its value at once.
    then(key::UP, [this] { EXPECT_EQ(value(wsf::scan_list_entry(8)), "01"); });
    then(key::F10, [] { EXPECT_EQ(prompt_line(0), CHANNEL_PROMPT); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(up, (std::vector<std::string>{"00", "01", "02", "04", "05"}));
    EXPECT_EQ(down, (std::vector<std::string>{"00", "05", "04", "02", "01"}));
    EXPECT_EQ(value(wsf::scan_list_entry(8)), "02");
    // The list is eight entries of two characters in order, so scan channel 8 fills the last two
    // and the others stay 00.
    EXPECT_EQ(value(wsf::scan_list), "0000000000000002");
}

// An accepted entry moves the cursor on to field 7, while a refused one restores the old channel
// and keeps field 6. 00 is taken although it names no channel, because it means an empty entry.
TEST_F(ScanScreenTest, ATypedScanChannelIsTakenOnlyWhenItNamesAChannelInUse) {
    struct Case {
        const char* typed;
        bool small_radio;
        const char* stored;
        const char* message;
        int field_after;  // 6: refused, the cursor stays
    };
    // Two refusals are told apart. 07 and B0 are answered as numbers not in use, 0B as an illegal
    // number, and so is 17 once the channel capacity is S. Both texts go to the message line, and
    // the status line stays empty.
    const Case cases[] = {
        {"07", false, "01", "Channel Number Not Used.", 6},
        {"B0", false, "01", "Channel Number Not Used.", 6},
        {"0B", false, "01", "Illegal Channel Number.", 6},
        {"17", true, "01", "Illegal Channel Number.", 6},
        {"04", false, "04", "", 7},
        {"00", false, "00", "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        start_headless();
        init_workspace_defaults(ws);
        if (c.small_radio) set_field_char(ws, wsf::channel_capacity, 'S');
        four_channels();
        set_field(ws, wsf::scan_list_entry(1), "01");
        for (int i = 0; i < 5; ++i) script_keys({key::TAB});
        script_text(c.typed);
        script_keys({key::ENTER});
        then(key::F10, [&] {
            EXPECT_EQ(scan_position(1), c.stored);
            EXPECT_EQ(message_line(), c.message);
            EXPECT_EQ(current_field(), c.field_after);
            EXPECT_EQ(status_line(), "");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(value(wsf::scan_list_entry(1)), c.stored);
    }
}

// Enter keeps the cursor on a refused entry, but F10 and Esc must still get out. The typed 07 is
// dropped, 01 stays stored, and the result depends on the key alone.
TEST_F(ScanScreenTest, F10AndEscLeaveWithTheOldEntryWhenTheTypedOneIsRefused) {
    for (int leave : {key::F10, key::ESC}) {
        SCOPED_TRACE(leave);
        start_headless();
        four_channels();
        set_field(ws, wsf::scan_list_entry(1), "01");
        for (int i = 0; i < 5; ++i) script_keys({key::TAB});
        script_text("07");
        script_keys({leave});
        EXPECT_EQ(run_screen(), leave == key::F10 ? ScreenResult::ok : ScreenResult::escape);
        EXPECT_EQ(value(wsf::scan_list_entry(1)), "01");
    }
}

// An entry is judged when it is typed, not when the cursor passes over it. Otherwise a workspace
// holding an old number could not be walked through with Tab.
TEST_F(ScanScreenTest, AStaleScanChannelDoesNotHoldTheCursor) {
    four_channels();
    set_field(ws, wsf::scan_list_entry(1), "09");  // names no channel: left as it is
    for (int i = 0; i < 5; ++i) script_keys({key::TAB});
    then(key::TAB, [] { EXPECT_EQ(current_field(), 6); });
    then(key::F10, [] { EXPECT_EQ(current_field(), 7); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(value(wsf::scan_list_entry(1)), "09");
}

// Typed values outside 00 to 15 are refused, and the arrows wrap at both ends.
TEST_F(ScanScreenTest, HangTimeIsZeroToFifteenAndTheArrowsWrap) {
    struct Case {
        const char* what;
        const char* before;
        std::vector<int> keys;
        const char* typed;
        const char* after;
        int field_after;
        const char* status;
    };
    // 16 is one past the limit, so 03 stays and so does the cursor; 12 is taken and Enter moves on
    // to field 6. Up takes 15 to 00, and Down takes 00 to 15.
    const Case cases[] = {
        {"16 refused", "03", {}, "16", "03", 5, "Value Out of Range."},
        {"12 taken", "03", {}, "12", "12", 6, ""},
        {"Up on 15", "15", {key::UP}, "", "00", 5, ""},
        {"Down on 00", "00", {key::DOWN}, "", "15", 5, ""},
        {"Up twice on 03", "03", {key::UP, key::UP}, "", "05", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        four_channels();
        set_field(ws, wsf::scan_hang_time, c.before);
        for (int i = 0; i < 4; ++i) script_keys({key::TAB});
        for (int k : c.keys) script_keys({k});
        // An empty string means the case uses the arrows alone. Enter is left out as well, since
        // it would move the cursor off field 5.
        if (*c.typed) {
            script_text(c.typed);
            script_keys({key::ENTER});
        }
        then(key::F10, [&] {
            EXPECT_EQ(text_at(18, 23, 2), c.after);
            EXPECT_EQ(current_field(), c.field_after);
            EXPECT_EQ(status_line(), c.status);
        });
        const long bells = platform::bell_count();
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(value(wsf::scan_hang_time), c.after);
        // A refused number beeps.
        EXPECT_EQ(platform::bell_count() > bells, *c.status != 0) << platform::bell_count();
    }
}

// Six Ups from None go once round the five types and on to Priority, and Down then returns to
// None. The final N shows that the stored letter follows the text shown. Fifteen columns hold the
// longest name, and the shorter ones must be padded so that no old letters remain.
TEST_F(ScanScreenTest, ScanTypeStepsThroughTheFiveTypes) {
    set_field_char(ws, wsf::scan_type, 'N');
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) note(key::UP, seen, [] { return text_at(10, 23, 15); });
    note(key::DOWN, seen, [] { return text_at(10, 23, 15); });
    script_keys({key::F10});
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "None           ", "Priority       ", "Non Priority   ", "Priority CG    ",
                        "Non Priority CG", "None           ", "Priority       "}));
    EXPECT_EQ(field_char(ws, wsf::scan_type), 'N');
}

TEST_F(ScanScreenTest, F1OpensTheHelpOfTheFieldAndComesBackToIt) {
    four_channels();
    set_field_char(ws, wsf::fixed_priority, 'E');
    set_field(ws, wsf::priority_channel, "01");
    struct Case {
        int field;
        const char* title;
        const char* first_line;
    };
    // Fields 3 and 4 share one help text, and so do the scan channels, of which the first and the
    // last are tried.
    const Case cases[] = {
        {0, "CHANGE/SCAN/HELP CH SCN", "CHANNEL SCAN"},
        {1, "CHANGE/SCAN/HELP U SCN PRGM", "USER SCAN PROGRAM"},
        {2, "CHANGE/SCAN/HELP TALK B SCN", "TALK BACK SCAN"},
        {3, "CHANGE/SCAN/HELP FXD PR CH", "FIXED PRIORITY CHANNEL"},
        {4, "CHANGE/SCAN/HELP FXD PR CH", "FIXED PRIORITY CHANNEL"},
        {5, "CHANGE/SCAN/HELP SCN HANG T", "SCAN HANG TIME"},
        {6, "CHANGE/SCAN/HELP", "SCAN CHANNELS"},
        {13, "CHANGE/SCAN/HELP", "SCAN CHANNELS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        start_headless();
        set_field_char(ws, wsf::talkback_scan, 'D');
        if (c.field == 13)
            script_keys({key::END});
        else
            for (int i = 0; i < c.field; ++i) script_keys({key::TAB});
        // F1 opens the help, the first F10 closes it and the second leaves the screen. The checks
        // on the second one prove that the screen was drawn again in full and that the cursor kept
        // its field.
        then(key::F1, [&] { EXPECT_EQ(current_field(), c.field); });
        then(key::F10, [&] {
            EXPECT_EQ(title_text(), c.title);
            EXPECT_EQ(trimmed(text_at(6, 1, 78)), c.first_line);
            EXPECT_EQ(key_label(1), "MORE|HELP");
        });
        then(key::F10, [&] {
            EXPECT_EQ(title_text(), "CHANGE/SCAN");
            EXPECT_EQ(current_field(), c.field);
            EXPECT_TRUE(screen_shows("SCAN CHANNEL 8....."));
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
}

// F10 goes back one level, from the second help page to the first. The keyboard page opened next
// has a title that hangs off HELP and not off MORE, which shows this.
TEST_F(ScanScreenTest, TheHelpsMoreAndKeyboardPagesAndEscFromHelp) {
    then(key::F1, [] {});
    then(key::F1, [] {});  // more help
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SCAN/HELP CH SCN/MORE");
        EXPECT_EQ(trimmed(text_at(6, 1, 78)), "SCAN SCREEN");
    });
    then(key::F2, [] {});
    // Esc does not go back level by level: pressed inside the help, it ends the scan screen too,
    // with escape as the result.
    then(key::ESC, [] {
        EXPECT_EQ(title_text(), "CHANGE/SCAN/HELP CH SCN/KEYBOARD");
        EXPECT_EQ(trimmed(text_at(6, 1, 78)), "KEYS ON THE SCAN SCREEN");
    });
    EXPECT_EQ(run_screen(), ScreenResult::escape);
}

// F10 returns from the scan screen to the menu, so the second F8 can open it again. Esc passes
// through the menu as well, and one press ends both.
TEST_F(ScanScreenTest, TheChangeMenusF8OpensTheScreen) {
    script_keys({key::F8});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SCAN");
        EXPECT_EQ(key_label(10), "EXIT");
        EXPECT_EQ(key_label(1), "HELP");
    });
    script_keys({key::F8});
    then(key::ESC, [] { EXPECT_EQ(title_text(), "CHANGE/SCAN"); });
    EXPECT_EQ(run([this] { return open_screen(run_change_menu, "", texts); }),
              ScreenResult::escape);
}
}  // namespace
}  // namespace qn
