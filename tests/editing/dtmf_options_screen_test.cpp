// The DTMF options screen: each option's values, the interlocks that make
// an option view only, the tone times' range and step, moving and help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "platform/screen.h"

namespace qn {
namespace {

using namespace qn::test;

// The prompt tells the kinds of field apart: fields 0 to 4 are switches and use this one, field 5
// uses TYPE_PROMPT, and the tone times 6 and 7 use TIME_PROMPT.
constexpr std::string_view SWITCH_PROMPT = "Use \x18\x19 Keys to Enable/Disable Feature.";
constexpr std::string_view TYPE_PROMPT = "Use \x18\x19 Keys to Select Type.";
constexpr std::string_view TIME_PROMPT = "Enter or Use \x18\x19 Keys to Scroll Value.";

// Row and column of a value's first character, used both to read the value off the screen and to
// find the highlight.
struct Place {
    int row, column;
};
// Where each field's value stands, in the screen's order.
constexpr Place PLACES[8] = {{10, 28}, {12, 28}, {14, 28}, {16, 28},
                             {10, 64}, {12, 64}, {14, 64}, {16, 64}};

// The field whose value is highlighted (a cell to its left lights too), or -1.
int current_field() {
    int found = -1;
    for (int k = 0; k < 8; ++k)
        if (is_highlighted(PLACES[k].row, PLACES[k].column - 1)) found = found < 0 ? k : -2;
    return found;
}

// Where two workspaces first differ, or -1.
long first_difference(const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return long(i);
    // Strings that agree up to the shorter one's end but differ in length give 0, which only says
    // they are not equal. Copies from ws_copy all have WORKSPACE_SIZE characters, so for them the
    // result is a real offset.
    return a.size() == b.size() ? -1 : 0;
}

// Each test queues its keys and checks first and then runs the screen, which takes them in order.
// A check given with then() runs just before its key is handed over, so it sees what the previous
// key left behind. F10 or ESC has to end each script so that the screen returns.
class DtmfOptionsScreenTest : public EditingTest {
protected:
    // Tests that loop over cases call this again for each case, so that no change from one case
    // reaches the next. A case's own values must therefore be set after the call.
    void SetUp() override {
        EditingTest::SetUp();
        // Everything free to change.
        set(wsf::dtmf, 'E');
        set(wsf::dtmf_autodial, 'E');
        set(wsf::signalling_type, 'N');
    }
    ScreenResult run_screen() {
        return run(
            [this] { return open_screen(run_dtmf_options_screen, "CHANGE/SIGNALLING", texts); });
    }
    void set(Field f, char c) { set_field_char(ws, f, c); }
    char get(Field f) const { return field_char(ws, f); }
    std::string text(Field f) const { return std::string(field_text(ws, f)); }
    // The length is passed explicitly so that zero bytes in the workspace do not cut the copy
    // short.
    std::string ws_copy() const {
        return std::string(reinterpret_cast<const char*>(ws.bytes), WORKSPACE_SIZE);
    }
    // Enter from field 0 onto the field.
    static void go_to(int field) {
        for (int k = 0; k < field; ++k) script_keys({key::ENTER});
    }
};

TEST_F(DtmfOptionsScreenTest, EachSwitchSwapsItsOwnFieldBetweenItsTwoValues) {
    const struct {
        Field field;
        char from, to;
        std::string_view shown_before, shown_after;
    } cases[] = {
        {wsf::dtmf, 'E', 'D', "ENABLED ", "DISABLED"},
        {wsf::dtmf, 'D', 'E', "DISABLED", "ENABLED "},
        {wsf::dtmf_autodial, 'D', 'E', "DISABLED", "ENABLED "},
        {wsf::dtmf_ani, 'E', 'D', "ENABLED ", "DISABLED"},
        {wsf::dtmf_auto_ptt, 'D', 'E', "DISABLED", "ENABLED "},
        {wsf::dtmf_pre_emphasis, 'E', 'D', "ENABLED ", "DISABLED"},
        {wsf::dtmf_tone_type, 'E', 'D', "CONTINUOUS", "TIMED     "},
        {wsf::dtmf_tone_type, 'D', 'E', "TIMED     ", "CONTINUOUS"},
    };
    // A field's index here is its number on the screen, so it also picks the entry in PLACES and
    // the count of ENTER presses. A field used in the cases must be listed here, as the search
    // below has no other end.
    const Field order[] = {wsf::dtmf,          wsf::dtmf_autodial,     wsf::dtmf_ani,
                           wsf::dtmf_auto_ptt, wsf::dtmf_pre_emphasis, wsf::dtmf_tone_type};
    for (const auto& c : cases) {
        int field = 0;
        while (order[field].offset != c.field.offset) ++field;
        const Place p = PLACES[field];
        SetUp();
        set(c.field, c.from);
        // The copy is taken with the starting value already in place. Putting that value back
        // after the run must then give the same bytes, unless the screen touched something else.
        const std::string before = ws_copy();
        go_to(field);
        then(key::UP, [&] {
            EXPECT_EQ(text_at(p.row, p.column, int(c.shown_before.size())), c.shown_before);
        });
        then(key::F10, [&] {
            EXPECT_EQ(text_at(p.row, p.column, int(c.shown_after.size())), c.shown_after);
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(get(c.field), c.to) << field;
        // Nothing else in the workspace moved.
        set(c.field, c.from);
        EXPECT_EQ(first_difference(ws_copy(), before), -1) << field;
    }
}

// The option has two values, so the first DOWN turns D into E and the second turns it back into D.
TEST_F(DtmfOptionsScreenTest, UpAndDownBothSwapAndTheArrowsKeepTheCursor) {
    set(wsf::dtmf_auto_ptt, 'D');
    go_to(3);
    script_keys({key::DOWN});
    then(key::DOWN, [this] {
        EXPECT_EQ(get(wsf::dtmf_auto_ptt), 'E');
        EXPECT_EQ(current_field(), 3);
    });
    then(key::F10, [this] { EXPECT_EQ(get(wsf::dtmf_auto_ptt), 'D'); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

// A view-only option shows why while it is current, and neither arrow
// changes it; leaving it clears the reason.
TEST_F(DtmfOptionsScreenTest, InterlocksMakeAnOptionViewOnlyWithItsReason) {
    // The bar marks where the reason splits over two rows: the part before it is expected in the
    // message line, the rest in the status line.
    const std::string dtmf_off = "WARNING:  DTMF Must Be Enabled for|this Feature to Operate.";
    const std::string no_autodial = "WARNING:  AUTODIAL Must Be Enabled|for ANI to be Enabled.";
    const std::string dekey = "WARNING:  DTMF Cannot Be Enabled if|Tx UNIT ID is set to DEKEY.";
    // With both DTMF and autodial off, ANI gives the DTMF reason; the autodial reason shows only
    // once DTMF is on. The DTMF switch itself is held by the signalling type together with the
    // unit id, here S or T with R.
    const struct {
        char dtmf, autodial, type, unit_id;
        int field;
        Field value;
        std::string reason;
    } cases[] = {
        {'D', 'E', 'N', 'K', 1, wsf::dtmf_autodial, dtmf_off},
        {'D', 'E', 'N', 'K', 2, wsf::dtmf_ani, dtmf_off},
        {'D', 'D', 'N', 'K', 2, wsf::dtmf_ani, dtmf_off},
        {'D', 'E', 'N', 'K', 3, wsf::dtmf_auto_ptt, dtmf_off},
        {'D', 'E', 'N', 'K', 4, wsf::dtmf_pre_emphasis, dtmf_off},
        {'D', 'E', 'N', 'K', 5, wsf::dtmf_tone_type, dtmf_off},
        {'E', 'D', 'N', 'K', 2, wsf::dtmf_ani, no_autodial},
        {'D', 'E', 'S', 'R', 0, wsf::dtmf, dekey},
        {'E', 'E', 'T', 'R', 0, wsf::dtmf, dekey},  // cannot be switched off either
    };
    for (const auto& c : cases) {
        SetUp();
        set(wsf::dtmf, c.dtmf);
        set(wsf::dtmf_autodial, c.autodial);
        set(wsf::signalling_type, c.type);
        set(wsf::tx_unit_id, c.unit_id);
        const char before = get(c.value);
        const std::string label = std::to_string(c.field) + " " + c.dtmf + c.autodial + c.type;
        go_to(c.field);
        then(key::UP, [&] {
            EXPECT_EQ(message_line() + "|" + status_line(), c.reason) << label;
            EXPECT_EQ(current_field(), c.field) << label;
        });
        then(key::DOWN,
             [&] { EXPECT_EQ(message_line() + "|" + status_line(), c.reason) << label; });
        then(key::ENTER, [&] {
            EXPECT_EQ(message_line() + "|" + status_line(), c.reason) << label;
            EXPECT_EQ(get(c.value), before) << label;
        });
        // ENTER has moved on by now. From field 5 it reaches a tone time, which shows its range
        // even with DTMF off. From field 0 it reaches autodial, which is free when DTMF is E and
        // otherwise gives the DTMF reason, whose first 34 characters are the message row's part.
        // For fields 1 to 4 nothing is checked here.
        then(key::F10, [&] {
            // Off the field its reason goes, unless the next one has it too.
            if (c.field == 5) {
                EXPECT_EQ(message_line(), "TONE ON TIME Range: 100 - 850 ms.");
            } else if (c.field == 0) {
                EXPECT_EQ(message_line(), c.dtmf == 'E' ? "" : dtmf_off.substr(0, 34));
            }
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(get(c.value), before) << label;
    }
}

TEST_F(DtmfOptionsScreenTest, DtmfCanBeSwitchedAsLongAsTheUnitIdIsNoDekey) {
    // Neither half of the interlock is enough alone: type N with unit id R leaves the switch free,
    // and so does type S with K.
    const struct {
        char type, unit_id;
    } free_cases[] = {{'N', 'R'}, {'S', 'K'}, {'G', 'M'}, {'H', 'B'}};
    for (const auto& c : free_cases) {
        SetUp();
        set(wsf::signalling_type, c.type);
        set(wsf::tx_unit_id, c.unit_id);
        set(wsf::dtmf, 'D');
        then(key::UP, [] { EXPECT_EQ(message_line(), ""); });
        script_keys({key::F10});
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(get(wsf::dtmf), 'E') << c.type << c.unit_id;
    }
}

// Typed values, and the arrows that step by 50 and wrap at the ends. A
// refused value beeps, keeps the stored time and leaves the range in view.
TEST_F(DtmfOptionsScreenTest, ToneTimesTakeMultiplesOfFiftyFromHundredToEightFifty) {
    // The value in after is expected both on the screen and in the workspace. A status that is not
    // empty marks the case as refused, and after then repeats the stored value. Stepping up from
    // 850 gives 100 and down from 100 gives 850, while 450 goes up twice to 550. Typed 849 is in
    // range but no multiple of 50; 900 and 050 are multiples but out of range.
    const struct {
        int field;
        const char* stored;
        std::vector<int> keys;
        const char* after;
        std::string status;
    } cases[] = {
        {6, "850", {key::UP}, "100", ""},
        {6, "100", {key::DOWN}, "850", ""},
        {6, "450", {key::UP, key::UP}, "550", ""},
        {7, "850", {key::UP}, "100", ""},
        {7, "100", {key::DOWN}, "850", ""},
        {6, "500", {'2', '5', '0', key::ENTER}, "250", ""},
        {7, "500", {'8', '5', '0', key::ENTER}, "850", ""},
        {7, "500", {'1', '0', '0', key::TAB}, "100", ""},
        {6, "500", {'8', '4', '9', key::ENTER}, "500", "TONE ON Must Be Divisible by 50 ms."},
        {7, "500", {'1', '2', '5', key::ENTER}, "500", "TONE OFF Must Be Divisible by 50 ms."},
        {6, "500", {'9', '0', '0', key::ENTER}, "500", "Value Out of Range."},
        {7, "300", {'0', '5', '0', key::ENTER}, "300", "Value Out of Range."},
        {7, "300", {'0', '0', '0', key::ENTER}, "300", "Value Out of Range."},
    };
    const Field fields[] = {wsf::dtmf_tone_on_time, wsf::dtmf_tone_off_time};
    const std::string ranges[] = {"TONE ON TIME Range: 100 - 850 ms.",
                                  "TONE OFF TIME Range: 100 - 850 ms."};
    for (const auto& c : cases) {
        SetUp();
        set(wsf::dtmf, 'D');  // the times stay editable without DTMF
        // The tone times are fields 6 and 7, so taking 6 off gives the index into both fields and
        // ranges.
        const Field f = fields[c.field - 6];
        set_field(ws, f, c.stored);
        const bool refused = !c.status.empty();
        const std::string label = std::to_string(c.field) + " " + c.stored + " " + c.after;
        go_to(c.field);
        long bells = 0;
        // The bell count is read when the first key is about to be handed over, after the moves to
        // the field, so only bells from the case's own keys are counted. The action returns that
        // first key itself, which is why the loop below starts at 1.
        script_action([&] {
            EXPECT_EQ(message_line(), ranges[c.field - 6]) << label;
            bells = platform::bell_count();
            return c.keys.front();
        });
        for (std::size_t i = 1; i < c.keys.size(); ++i) script_keys({c.keys[i]});
        then(key::F10, [&] {
            EXPECT_EQ(text_at(PLACES[c.field].row, PLACES[c.field].column, 3), c.after) << label;
            EXPECT_EQ(status_line(), c.status) << label;
            // A refused value also holds the cursor: the ENTER that would have moved on leaves the
            // same field current, with exactly one bell.
            if (refused) {
                EXPECT_EQ(current_field(), c.field) << label;
                EXPECT_EQ(message_line(), ranges[c.field - 6]) << label;
                EXPECT_EQ(platform::bell_count(), bells + 1) << label;
            }
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(text(f), c.after) << label;
    }
}

TEST_F(DtmfOptionsScreenTest, MovesWrapAndThePromptFollowsTheField) {
    struct Step {
        int key, field;
        std::string_view prompt;
    };
    // Each step gives a key and the field and prompt expected after it. ENTER on field 7 wraps to
    // 0 and SHIFT_TAB on field 0 wraps to 7.
    const Step steps[] = {
        {key::ENTER, 1, SWITCH_PROMPT},   {key::TAB, 2, SWITCH_PROMPT},
        {key::END, 7, TIME_PROMPT},       {key::ENTER, 0, SWITCH_PROMPT},
        {key::SHIFT_TAB, 7, TIME_PROMPT}, {key::SHIFT_TAB, 6, TIME_PROMPT},
        {key::SHIFT_TAB, 5, TYPE_PROMPT}, {key::SHIFT_TAB, 4, SWITCH_PROMPT},
        {key::HOME, 0, SWITCH_PROMPT},
    };
    // This checks the opening state and then hands over the ENTER of steps[0], so the loop below
    // never sends that key itself.
    then(key::ENTER, [] {
        EXPECT_EQ(current_field(), 0);
        EXPECT_EQ(prompt_line(0), SWITCH_PROMPT);
        EXPECT_EQ(prompt_line(1), "Use <ENTER> to Go to Next Feature.");
    });
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // The check for a step hands over the key of the following step: after the first ENTER,
        // field 1 is checked and TAB goes out. The last step has no successor and sends F10 to
        // leave.
        const int next = i + 1 < std::size(steps) ? steps[i + 1].key : key::F10;
        // The step is captured by value because the check runs inside run_screen, when the loop
        // and its index are gone.
        then(next, [s = steps[i]] {
            EXPECT_EQ(current_field(), s.field) << s.field;
            EXPECT_EQ(prompt_line(0), s.prompt) << s.field;
        });
    }
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(DtmfOptionsScreenTest, KeysWithoutMeaningSayNotAValidEntry) {
    for (int k : {key::F5, key::PAGE_UP, key::PAGE_DOWN, int('x')}) {
        SetUp();
        const char before = get(wsf::dtmf);
        then(k, [] {});
        then(key::ENTER, [k] { EXPECT_EQ(status_line(), "Not a Valid Entry.") << k; });
        // The ENTER after the meaningless key still moves to field 1, and the complaint disappears
        // with that next valid key.
        then(key::F10, [] {
            EXPECT_EQ(current_field(), 1);
            EXPECT_EQ(status_line(), "");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(get(wsf::dtmf), before);
    }
    // On a tone time too, and the range stays.
    SetUp();
    go_to(6);
    then(key::F7, [] {});
    // The complaint uses the status line and the range the message line, so both can stand at
    // once.
    then(key::F10, [] {
        EXPECT_EQ(status_line(), "Not a Valid Entry.");
        EXPECT_EQ(message_line(), "TONE ON TIME Range: 100 - 850 ms.");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(DtmfOptionsScreenTest, EachFieldOpensItsOwnHelpAndTheSameFieldStaysCurrent) {
    const std::string_view suffixes[] = {"DTMF",         "AUTODIAL",  "ANI",          "AUTO PTT",
                                         "PRE-EMPHASIS", "TONE TYPE", "TONE ON TIME", "TONE OFF"};
    for (int field = 0; field < 8; ++field) {
        SetUp();
        go_to(field);
        then(key::F1, [] {});
        // The first F10 closes only the help, and the title check after it shows the options
        // screen is back. It takes the second F10 to leave the screen.
        then(key::F10, [field, &suffixes] {
            EXPECT_EQ(title_text(), "CHANGE/SIG/DTMF OPT/HELP " + std::string(suffixes[field]));
        });
        then(key::F10, [field] {
            EXPECT_EQ(title_text(), "CHANGE/SIG/DTMF OPT");
            EXPECT_EQ(current_field(), field);
            EXPECT_EQ(prompt_line(0), field == 5   ? TYPE_PROMPT
                                      : field >= 6 ? TIME_PROMPT
                                                   : SWITCH_PROMPT);
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
}

TEST_F(DtmfOptionsScreenTest, EscLeavesWithTheEscapeResultFromTheScreenAndFromHelp) {
    script_keys({key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    // A single ESC pressed in help ends the whole run with the escape result, without stopping at
    // the options screen on the way.
    script_keys({key::ENTER, key::F1, key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    // Leaving clears what the screen left in the message rows.
    go_to(6);
    script_keys({key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    // A tone time keeps its range in the message row while it is current, so leaving from field 6
    // makes sure there was text to clear.
    EXPECT_TRUE(texts.message.empty());
    EXPECT_TRUE(texts.status.empty());
}

TEST_F(DtmfOptionsScreenTest, TitleGivesUpTheOpenersLastSevenCharacters) {
    // CHANGE/SIGNALLING loses its last seven characters and becomes CHANGE/SIG before /DTMF OPT is
    // added. An opener of seven characters or fewer leaves nothing in front. The long one keeps 37
    // of its 44 characters, and the title then ends at 38, so only the slash of the suffix is
    // seen.
    const struct {
        std::string_view prefix, title;
    } cases[] = {
        {"CHANGE/SIGNALLING", "CHANGE/SIG/DTMF OPT"},
        {"SIGNALS", "/DTMF OPT"},
        {"SIG", "/DTMF OPT"},
        {"", "/DTMF OPT"},
        {"A VERY LONG OPENER TITLE THAT RUNS ON AND ON", "A VERY LONG OPENER TITLE THAT RUNS ON/"},
    };
    for (const auto& c : cases) {
        then(key::F10, [&] { EXPECT_EQ(title_text(), c.title) << c.prefix; });
        // This opens the screen directly because run_screen has a fixed opener title.
        EXPECT_EQ(run([&] { return open_screen(run_dtmf_options_screen, c.prefix, texts); }),
                  ScreenResult::ok);
    }
}

}  // namespace
}  // namespace qn
