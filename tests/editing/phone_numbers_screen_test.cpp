// The DTMF phone numbers screen: what a number may hold and how it is
// stored, moving between the nine numbers, help and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "workspace/dtmf.h"

namespace qn {
namespace {

using namespace qn::test;

// Tests the screen that edits nine phone numbers of sixteen characters each. Keys are queued, some
// with a check that runs while the screen waits for that key, and run_screen() plays them;
// afterwards the stored text is compared, in some tests with every byte around it. Characters are
// rejected at two moments: some are turned away as they are typed, others are accepted into the
// field and dropped when it is left, with a message. The helpers count the numbers from 0, the
// workspace and the messages from 1.
constexpr int FIRST_ROW = 9, VALUE_COLUMN = 40;

// The number (0..8) whose field is highlighted, or -1.
int current_number() {
    // The highlight starts one column before the value, so column 39 is tested and not the first
    // digit.
    int found = -1;
    for (int i = 0; i < 9; ++i)
        if (is_highlighted(FIRST_ROW + i, VALUE_COLUMN - 1)) found = found < 0 ? i : -2;
    return found;
}

// Opens the screen under the title prefix of the signalling menu and adds helpers for single
// numbers. go_to() counts Enter keys from the first number, so it must come before other moves.
class PhoneNumbersScreenTest : public EditingTest {
protected:
    ScreenResult run_screen() {
        return run(
            [this] { return open_screen(run_phone_numbers_screen, "CHANGE/SIGNALLING", texts); });
    }
    // Screen number i (0..8) is workspace phone number i + 1.
    std::string number(int i) const {
        return std::string(field_text(ws, wsf::phone_number(i + 1)));
    }
    void set_number(int i, std::string_view text) { set_field(ws, wsf::phone_number(i + 1), text); }
    std::string ws_copy() const {
        // The length is given explicitly because a plain C string would end at the first zero
        // byte.
        return std::string(reinterpret_cast<const char*>(ws.bytes), WORKSPACE_SIZE);
    }
    static void go_to(int i) {
        for (int k = 0; k < i; ++k) script_keys({key::ENTER});
    }
    static void keys(const std::vector<int>& ks) {
        for (int k : ks) script_keys({k});
    }
};

std::vector<int> typed(std::string_view text) {
    std::vector<int> out;
    for (char c : text) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// Where two workspaces first differ, or -1.
long first_difference(const std::string& a, const std::string& b) {
    // Returns an offset so that a failure points at the byte; when one string is the start of the
    // other, it is the length of the shorter.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

TEST_F(PhoneNumbersScreenTest, WhatANumberHoldsAndHowItIsStored) {
    const std::vector<int> clear(16, key::DEL);
    // A blank or dash is let in and goes only when the field is left, hence lost. Letters other
    // than P, plus, slash and comma do not get in at all, so 5A5b5 is simply 555, with no message.
    // Typing replaces characters in place: 7 over 5550199 gives 7550199. Three times Right and two
    // Del take 01 out of 5550199 and give 55599.
    const struct {
        std::string_view name, before;
        std::vector<int> keys;  // ended by Enter
        std::string_view after;
        bool lost = false;  // characters the radio does not keep went
    } cases[] = {
        {"typed", "", typed("5550142"), "5550142         "},
        {"every allowed character", "", typed("0123456789*#P- "), "0123456789*#P   ", true},
        {"lower-case p", "", typed("9p12p3"), "9P12P3          "},
        {"blanks and dashes inside go", "", typed("555 01-42"), "5550142         ", true},
        {"only dashes", "", typed("--"), "                ", true},
        {"other letters refused", "", typed("5A5b5"), "555             "},
        {"plus refused", "", typed("+4412"), "4412            "},
        {"slash and comma refused", "", typed("1/2,3"), "123             "},
        {"sixteen", "", typed("1234567890123456"), "1234567890123456"},
        {"typed over", "5550199", typed("7"), "7550199         "},
        {"cleared", "5550199", clear, "                "},
        {"deleted inside",
         "5550199",
         {key::RIGHT, key::RIGHT, key::RIGHT, key::DEL, key::DEL},
         "55599           "},
        {"stored unchanged", "12*#", {}, "12*#            "},
        // A number from elsewhere with characters the radio cannot dial.
        {"cleaned when left", "12ab34x", {}, "1234            ", true},
    };
    for (const auto& c : cases) {
        // Runs the fixture's setup again, since all cases share one test object.
        SetUp();
        set_number(3, c.before);
        std::string before = ws_copy();
        go_to(3);
        keys(c.keys);
        script_keys({key::ENTER});
        then(key::F10, [&] {
            EXPECT_EQ(text_at(FIRST_ROW + 3, VALUE_COLUMN, 16), c.after) << c.name;
            EXPECT_EQ(current_number(), 4) << c.name;
            // A number that lost characters says so, and what it holds now.
            const std::string kept = trimmed(std::string(c.after));
            EXPECT_EQ(message_line(), c.lost ? "The Radio Keeps Only 0-9, *, # and P;" : "")
                << c.name;
            if (c.lost) {
                // The message counts from 1, so index 3 is Number 4; 12ab34x gives "Number 4
                // Stored as 1234."
                EXPECT_EQ(status_line(), kept.empty() ? "Number 4 Stored Blank."
                                                      : "Number 4 Stored as " + kept + ".")
                    << c.name;
            }
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(number(3), c.after) << c.name;
        // Only the sixteen characters of that number changed: the line ends
        // and the numbers around it are as they were.
        before.replace(wsf::phone_number(4).offset, 16, c.after);
        // The expected text put in above is exactly sixteen characters, padded with blanks, so
        // nothing behind it shifts in the comparison.
        EXPECT_EQ(first_difference(ws_copy(), before), -1) << c.name;
    }
}

// A refused character is said at once and leaves the number as it was.
TEST_F(PhoneNumbersScreenTest, ARefusedCharacterIsSaidOnTheStatusLine) {
    // Mixes characters that no number may hold with keys that have no meaning on this screen; both
    // kinds are refused alike.
    for (int k : {int('A'), int('+'), key::UP, key::DOWN, key::PAGE_UP, key::PAGE_DOWN, key::F5}) {
        SetUp();
        set_number(0, "5550199");
        then(k, [] {});
        then(key::F10, [k] {
            EXPECT_EQ(status_line(), "Not a Valid Entry.") << k;
            EXPECT_EQ(current_number(), 0) << k;
            EXPECT_EQ(text_at(FIRST_ROW, VALUE_COLUMN, 16), "5550199         ") << k;
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
}

TEST_F(PhoneNumbersScreenTest, EveryNumberGoesToItsOwnPlace) {
    // Number 0 is not one of the screen's.
    set_field(ws, wsf::phone_number(0), "0000000000000000");
    const std::string before = ws_copy();
    for (int i = 0; i < 9; ++i) {
        // Each number gets its own digit and length, 1, 22, 333 and so on to nine 9s, so swapped
        // or shifted entries cannot pass.
        keys(typed(std::string(i + 1, char('1' + i))));
        script_keys({key::ENTER});
    }
    script_keys({key::F10});
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    std::string expected = before;
    // Written out rather than taken from wsf::phone_number(), so that a mistake there cannot hide
    // itself. The step is 16 bytes, but 18 before the third, sixth and ninth number, which leaves
    // two bytes that must stay untouched.
    const std::size_t places[9] = {0x1CC, 0x1DC, 0x1EE, 0x1FE, 0x20E, 0x220, 0x230, 0x240, 0x252};
    for (int i = 0; i < 9; ++i) {
        std::string n(std::size_t(i + 1), char('1' + i));
        n.resize(16, ' ');
        expected.replace(places[i], 16, n);
        EXPECT_EQ(number(i), n) << i;
    }
    EXPECT_EQ(first_difference(ws_copy(), expected), -1);
}

TEST_F(PhoneNumbersScreenTest, MovesWrapAroundTheNineNumbers) {
    struct Step {
        int key, number;
    };
    const Step steps[] = {
        {key::END, 8}, {key::ENTER, 0}, {key::SHIFT_TAB, 8}, {key::SHIFT_TAB, 7},
        {key::TAB, 8}, {key::HOME, 0},  {key::ENTER, 1},     {key::TAB, 2},
    };
    then(steps[0].key, [] {
        EXPECT_EQ(current_number(), 0);
        EXPECT_EQ(prompt_line(0), "Enter Phone Number, 1 - 16 digits.");
        EXPECT_EQ(prompt_line(1), "Press <ENTER> to Go to Next Phone Num.");
    });
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // A step's result is visible only while the next key is awaited, so its check goes with
        // the following key, and the last one with F10.
        const int next = i + 1 < std::size(steps) ? steps[i + 1].key : key::F10;
        then(next, [s = steps[i]] { EXPECT_EQ(current_number(), s.number) << s.key; });
    }
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(PhoneNumbersScreenTest, HelpKeepsTheSameNumberCurrent) {
    set_number(4, "5550142");
    go_to(4);
    script_keys({key::F1});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIG/PHONE NUMBERS/HELP");
        EXPECT_TRUE(screen_shows("DTMF PHONE NUMBERS"));
    });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIG/PHONE NUMBERS");
        EXPECT_EQ(current_number(), 4);
        EXPECT_EQ(text_at(FIRST_ROW + 4, VALUE_COLUMN, 16), "5550142         ");
        // The label in front of the value counts from 1, so index 4 shows 5.
        EXPECT_EQ(text_at(FIRST_ROW + 4, 26, 14), "5 ........... ");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // Esc in help leaves the screen as Esc.
    script_keys({key::F1, key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
}

// The number is stored whatever key ends the edit.
TEST_F(PhoneNumbersScreenTest, F10AndEscStoreTheNumberBeingEdited) {
    const struct {
        int key;
        ScreenResult result;
    } cases[] = {{key::F10, ScreenResult::ok}, {key::ESC, ScreenResult::escape}};
    for (const auto& c : cases) {
        SetUp();
        go_to(2);
        keys(typed("p12#"));
        // No Enter comes before the leaving key, so that key alone has to store the number; p
        // becomes P here too.
        script_keys({c.key});
        EXPECT_EQ(run_screen(), c.result);
        EXPECT_EQ(number(2), "P12#            ") << c.key;
    }
}

// Left with F10, a number that lost characters is still said: on the
// signalling menu, both lines.
TEST_F(PhoneNumbersScreenTest, F10OnANumberThatLostCharactersSaysSoOnTheMenu) {
    script_keys({key::F7});
    keys(typed("555-0199"));
    script_keys({key::F10});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIGNALLING");
        EXPECT_EQ(message_line(), "The Radio Keeps Only 0-9, *, # and P;");
        EXPECT_EQ(status_line(), "Number 1 Stored as 5550199.");
    });
    EXPECT_EQ(run([this] { return open_screen(run_signalling_menu, "CHANGE", texts); }),
              ScreenResult::ok);
    EXPECT_EQ(number(0), "5550199         ");
}

TEST_F(PhoneNumbersScreenTest, TitleGivesUpTheOpenersLastSevenCharacters) {
    // CHANGE/SIGNALLING loses NALLING and becomes CHANGE/SIG. ABC and the empty prefix are shorter
    // than seven characters, so nothing is left before the slash.
    const struct {
        std::string_view prefix, title;
    } cases[] = {
        {"CHANGE/SIGNALLING", "CHANGE/SIG/PHONE NUMBERS"},
        {"ABC", "/PHONE NUMBERS"},
        {"", "/PHONE NUMBERS"},
    };
    for (const auto& c : cases) {
        then(key::F10, [&] { EXPECT_EQ(title_text(), c.title) << c.prefix; });
        EXPECT_EQ(run([&] { return open_screen(run_phone_numbers_screen, c.prefix, texts); }),
                  ScreenResult::ok);
    }
}

}  // namespace
}  // namespace qn
