// The SEQUITONE-XT screen: tones stepped and typed, refused tones whatever
// key ends the field, the completeness box on every way out, dual call and
// the code-2 note.
#include <gtest/gtest.h>

#include <string>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "workspace/sx_codes.h"

namespace qn {
namespace {

using namespace qn::test;

constexpr int TONE_A_ROW = 15, TONE_B_ROW = 17, GROUP_CALL_ROW = 19;
constexpr int VALUE_COLUMN[2] = {15, 53};
constexpr int CODE_COLUMN[2] = {32, 70};
constexpr int GROUP_CALL_COLUMN[2] = {29, 67};

const Field TONE_FIELDS[6] = {wsf::sx_code1_tone_a, wsf::sx_code1_tone_b, {},
                              wsf::sx_code2_tone_a, wsf::sx_code2_tone_b, {}};

// Where field f is edited.
int field_row(int f) {
    return f % 3 == 0 ? TONE_A_ROW : f % 3 == 1 ? TONE_B_ROW : GROUP_CALL_ROW;
}
int field_column(int f) {
    return f % 3 == 2 ? GROUP_CALL_COLUMN[f / 3] : VALUE_COLUMN[f / 3];
}

// The field whose highlight is lit, or -1.
int current_field() {
    int found = -1;
    for (int f = 0; f < 6; ++f)
        if (is_highlighted(field_row(f), field_column(f) - 1)) found = found == -1 ? f : -2;
    return found;
}

class SxTableTest : public EditingTest {
protected:
    ScreenResult run_screen() {
        return run([this] { return open_screen(run_sx_table_screen, "CHANGE", texts); });
    }
    std::string tone(int f) const { return std::string(field_text(ws, TONE_FIELDS[f])); }
    void set_tone(int f, std::string_view text) { set_field(ws, TONE_FIELDS[f], text); }
    // Both codes complete, so F10 leaves without the box.
    void complete_codes() {
        set_tone(0, "10000");
        set_tone(1, "02885");
        set_tone(3, "24682");
        set_tone(4, "05539");
    }
    // Types the digits one by one, as in the field.
    void type(std::string_view digits) {
        for (char c : digits) script_keys({c});
    }
};

TEST_F(SxTableTest, ArrowsCycleThroughNoneAndShowTheToneAndItsCode) {
    struct Case {
        const char* from;
        int key;
        const char* to;
        const char* shown;
        const char* code;
    };
    const Case cases[] = {
        {"NONE ", key::UP, "02885", "0288.5", "138"},
        {"24682", key::UP, "NONE ", "None  ", "   "},
        {"NONE ", key::DOWN, "24682", "2468.2", "209"},
        {"02885", key::DOWN, "NONE ", "None  ", "   "},
        {"10000", key::UP, "10069", "1006.9", "161"},
        {"02885", key::UP, "02965", "0296.5", "108"},
    };
    for (int f : {0, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(f) + ": " + c.from);
            start_headless();
            init_workspace_defaults(ws);
            set_tone(f, c.from);
            set_tone(f % 3 == 0 ? f + 1 : f - 1, "05539");  // the code's other tone
            if (f == 4) script_keys({key::END, key::SHIFT_TAB});
            script_keys({c.key});
            // Still on the field, the new tone on the screen and in the workspace.
            const int row = field_row(f), code = f / 3;
            then(key::F10, [&] {
                EXPECT_EQ(current_field(), f);
                EXPECT_EQ(tone(f), c.to);
                EXPECT_EQ(text_at(row, VALUE_COLUMN[code], 6), c.shown);
                EXPECT_EQ(text_at(row, CODE_COLUMN[code], 3), c.code);
            });
            // A code left with one tone asks first: F10 in the box clears it.
            if (std::string_view(c.to) == SX_NO_TONE) script_keys({key::F10});
            EXPECT_EQ(run_screen(), ScreenResult::ok);
        }
    }
}

TEST_F(SxTableTest, ATypedToneInRangeIsStoredEvenWhenNotInTheTable) {
    set_tone(1, "02885");
    type("10000");
    then(key::ENTER, [] { EXPECT_EQ(text_at(TONE_A_ROW, 15, 6), "1000.0"); });
    // Taken: shown with a blank code, the cursor on tone B.
    then(key::SHIFT_TAB, [this] {
        EXPECT_EQ(tone(0), "10000");
        EXPECT_EQ(text_at(TONE_A_ROW, 15, 6), "1000.0");
        EXPECT_EQ(text_at(TONE_A_ROW, 32, 3), "   ");
        EXPECT_EQ(current_field(), 1);
        EXPECT_EQ(message_line(), "");
    });
    // Up from it: the next table tone above.
    then(key::UP, [] { EXPECT_EQ(current_field(), 0); });
    then(key::F10, [this] {
        EXPECT_EQ(tone(0), "10069");
        EXPECT_EQ(text_at(TONE_A_ROW, 32, 3), "161");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(SxTableTest, DigitsNotTypedCountAsZeroWhateverKeyEndsTheField) {
    const std::pair<int, const char*> cases[] = {
        {key::ENTER, "10000"},
        {key::TAB, "10000"},
        {key::F10, "10000"},
        {key::UP, "10069"},
    };
    for (const auto& [end, stored] : cases) {
        SCOPED_TRACE(stored);
        start_headless();
        init_workspace_defaults(ws);
        set_tone(1, "02885");
        type("1");
        if (end != key::F10)
            script_keys({end, key::F10});
        else
            script_keys({end});
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(tone(0), stored);
    }
}

// Typing 0000.0, 0000.1 or nothing keeps the tone; so does leaving.
TEST_F(SxTableTest, NothingTypedLeavesTheTone) {
    const char* typed[] = {"00000", "00001", ""};
    for (const char* digits : typed) {
        for (int end : {key::ENTER, key::F10}) {
            SCOPED_TRACE(std::string(digits) + (end == key::ENTER ? " Enter" : " F10"));
            start_headless();
            init_workspace_defaults(ws);
            complete_codes();
            type(digits);
            script_keys({end});
            if (end == key::ENTER) script_keys({key::F10});
            EXPECT_EQ(run_screen(), ScreenResult::ok);
            EXPECT_EQ(tone(0), "10000");
            EXPECT_EQ(tone(1), "02885");
        }
    }
}

// A tone out of range is never stored, whatever key ends the field: it was
// once written before F10, Esc and F1 skipped the test, so 0100.0 and F10
// left "01000" in the workspace.
TEST_F(SxTableTest, ARefusedToneIsNeverStoredWhateverKeyEndsTheField) {
    struct Case {
        const char* digits;
        int end;
    };
    const Case cases[] = {
        {"01000", key::ENTER},     {"01000", key::F10},  {"01000", key::ESC},
        {"01000", key::F1},        {"01000", key::UP},   {"02799", key::TAB},
        {"31001", key::SHIFT_TAB}, {"31001", key::HOME}, {"9", key::F10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.digits) + " " + std::to_string(c.end));
        start_headless();
        init_workspace_defaults(ws);
        complete_codes();
        type(c.digits);
        script_keys({c.end});
        const long bells = platform::bell_count();
        // The field is offered again, with the old tone and the message.
        then(key::F10, [&] {
            EXPECT_EQ(title_text(), "CHANGE/SEQUITONE-XT");
            EXPECT_EQ(current_field(), 0);
            EXPECT_EQ(tone(0), "10000");
            EXPECT_EQ(text_at(TONE_A_ROW, 15, 6), "1000.0");
            EXPECT_EQ(message_line(), "Value Out of Range.");
            EXPECT_EQ(platform::bell_count(), bells + 1);
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(tone(0), "10000");
    }
}

// A stored tone out of range (from a file) is only refused when the field
// goes on, and can be typed over.
TEST_F(SxTableTest, AStoredToneOutOfRangeIsRefusedOnlyWhenStepped) {
    complete_codes();
    set_tone(0, "02799");
    then(key::ENTER, [] { EXPECT_EQ(text_at(TONE_A_ROW, 15, 6), "????.?"); });
    then(key::SHIFT_TAB, [this] {
        EXPECT_EQ(current_field(), 1);  // left untouched, so not refused
        EXPECT_EQ(message_line(), "");
        EXPECT_EQ(tone(0), "02799");
    });
    then(key::UP, [] { EXPECT_EQ(current_field(), 0); });
    then('1', [this] {
        EXPECT_EQ(current_field(), 0);
        EXPECT_EQ(message_line(), "Value Out of Range.");
        EXPECT_EQ(tone(0), "02799");
    });
    type("2345");
    then(key::ENTER, [] {});
    then(key::F10, [] { EXPECT_EQ(current_field(), 1); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(tone(0), "12345");
}

constexpr const char* INCOMPLETE_BOX_LINES[] = {
    "INCOMPLETE SEQUITONE-XT!!!",
    "Press <ENTER> to Enter missing Sequitone-XT Tone.",
    "Press F10 to Reset Sequitone-XT and Leave this Screen.",
};

bool shows_incomplete_box() {
    for (const char* line : INCOMPLETE_BOX_LINES)
        if (!screen_shows(line)) return false;
    return true;
}

TEST_F(SxTableTest, EnterInTheCompletenessBoxGoesToTheMissingTone) {
    struct Case {
        const char* what;
        const char* tones[4];  // code 1 A, B, code 2 A, B
        int missing;
    };
    const Case cases[] = {
        {"code 2 tone B", {"10000", "02885", "24682", "NONE "}, 4},
        {"code 2 tone A", {"10000", "02885", "NONE ", "24682"}, 3},
        {"code 1 tone B before code 2", {"10000", "NONE ", "NONE ", "24682"}, 1},
        {"code 1 tone A", {"NONE ", "02885", "NONE ", "NONE "}, 0},
        {"code 2 when code 1 has no tones", {"NONE ", "NONE ", "24682", "NONE "}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        init_workspace_defaults(ws);
        for (int k = 0; k < 4; ++k) set_tone(k < 2 ? k : k + 1, c.tones[k]);
        script_keys({key::END, key::F10});  // from the last field
        then(key::ENTER, [] { EXPECT_TRUE(shows_incomplete_box()); });
        // Back on the screen, on the missing tone, which is then typed.
        script_action([&] {
            EXPECT_FALSE(shows_incomplete_box());
            EXPECT_EQ(current_field(), c.missing);
            return '1';
        });
        script_keys({'2', '3', '4', '5', key::ENTER});
        // Another code may still lack a tone: the box again, cleared.
        const bool other = std::string_view(c.what) == "code 1 tone B before code 2";
        script_keys({key::F10});
        if (other) script_keys({key::ENTER, key::F10, key::F10});
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(tone(c.missing), other ? "NONE " : "12345");
        EXPECT_FALSE(sx_code_incomplete(ws, 1));
        EXPECT_FALSE(sx_code_incomplete(ws, 2));
    }
}

TEST_F(SxTableTest, F10InTheCompletenessBoxClearsAllFourTonesAndLeaves) {
    for (int leave : {key::F10, key::ESC}) {
        SCOPED_TRACE(leave == key::F10 ? "F10" : "Esc");
        start_headless();
        init_workspace_defaults(ws);
        complete_codes();
        set_tone(4, "NONE ");  // code 2 has tone A only
        then(leave, [] { EXPECT_FALSE(shows_incomplete_box()); });
        then(key::F10, [] { EXPECT_TRUE(shows_incomplete_box()); });
        EXPECT_EQ(run_screen(), leave == key::F10 ? ScreenResult::ok : ScreenResult::escape);
        for (int f : {0, 1, 3, 4}) EXPECT_EQ(tone(f), "NONE ") << f;
        EXPECT_EQ(field_char(ws, wsf::group_call_1), 'E');
    }
}

TEST_F(SxTableTest, CompleteCodesLeaveWithoutTheBox) {
    const char* sets[][4] = {
        {"NONE ", "NONE ", "NONE ", "NONE "},
        {"10000", "02885", "NONE ", "NONE "},
        {"10000", "02885", "24682", "05539"},
    };
    for (const auto& tones : sets) {
        for (int leave : {key::F10, key::ESC}) {
            start_headless();
            init_workspace_defaults(ws);
            for (int k = 0; k < 4; ++k) set_tone(k < 2 ? k : k + 1, tones[k]);
            const Workspace before = ws;
            script_keys({leave});
            EXPECT_EQ(run_screen(), leave == key::F10 ? ScreenResult::ok : ScreenResult::escape);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(ws.bytes), WORKSPACE_SIZE),
                      std::string(reinterpret_cast<const char*>(before.bytes), WORKSPACE_SIZE));
        }
    }
}

// Esc in the help viewer once ended the screen without the check, so a
// code with one tone survived; now help's Esc leaves as Esc does.
TEST_F(SxTableTest, EscFromHelpPassesTheCompletenessCheck) {
    complete_codes();
    set_tone(1, "NONE ");
    then(key::F1, [] {});
    then(key::ESC, [] { EXPECT_EQ(title_text(), "CHANGE/SEQUITONE-XT/HELP"); });
    then(key::ENTER, [] { EXPECT_TRUE(shows_incomplete_box()); });
    // Enter: back on the screen, drawn again, on code 1's tone B.
    script_action([] {
        EXPECT_EQ(title_text(), "CHANGE/SEQUITONE-XT");
        EXPECT_EQ(current_field(), 1);
        EXPECT_EQ(text_at(TONE_A_ROW, 15, 6), "1000.0");
        return key::F1;
    });
    then(key::ESC, [] { EXPECT_TRUE(screen_shows("SEQUITONE-XT SCREEN")); });
    then(key::F10, [] { EXPECT_TRUE(shows_incomplete_box()); });
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    for (int f : {0, 1, 3, 4}) EXPECT_EQ(tone(f), "NONE ") << f;
}

TEST_F(SxTableTest, HelpOpensTheScreensFilesAndComesBack) {
    then(key::F1, [] { EXPECT_EQ(current_field(), 0); });
    then(key::F2, [] {
        EXPECT_EQ(title_text(), "CHANGE/SEQUITONE-XT/HELP");
        EXPECT_TRUE(screen_shows("SEQUITONE-XT SCREEN"));
    });
    then(key::F10, [] { EXPECT_TRUE(screen_shows("KEYS ON THE SEQUITONE-XT SCREEN")); });
    then(key::F10, [] { EXPECT_TRUE(screen_shows("SEQUITONE-XT SCREEN")); });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SEQUITONE-XT");
        EXPECT_EQ(current_field(), 0);
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(SxTableTest, GroupCallsToggleAndOtherKeysAreRefused) {
    // On a tone PgDn changes nothing and says nothing.
    then(key::PAGE_DOWN, [] { EXPECT_EQ(current_field(), 0); });
    script_keys({key::TAB});
    then(key::TAB, [] {
        EXPECT_EQ(current_field(), 1);
        EXPECT_EQ(message_line(), "");
    });
    then(key::DOWN, [] {
        EXPECT_EQ(current_field(), 2);
        EXPECT_EQ(text_at(GROUP_CALL_ROW, 29, 8), "Enabled ");
    });
    then(key::F5, [this] {
        EXPECT_EQ(field_char(ws, wsf::group_call_1), 'D');
        EXPECT_EQ(text_at(GROUP_CALL_ROW, 29, 8), "Disabled");
    });
    // F5 has no meaning here, and PgDn none on a switch.
    then(key::PAGE_DOWN, [] {
        EXPECT_EQ(message_line(), "Not a Valid Entry.");
        EXPECT_EQ(current_field(), 2);
    });
    then(key::END, [] {
        EXPECT_EQ(message_line(), "Not a Valid Entry.");
        EXPECT_EQ(current_field(), 2);
    });
    then(key::UP, [] { EXPECT_EQ(current_field(), 5); });
    then(key::F10, [this] { EXPECT_EQ(field_char(ws, wsf::group_call_2), 'D'); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(field_char(ws, wsf::group_call_1), 'D');
}

// Dual call hides the group calls: not shown, and Enter, Shift-Tab and End
// pass them by.
TEST_F(SxTableTest, TheFieldsInOrderWithAndWithoutDualCall) {
    struct Case {
        char dual_call;
        std::vector<int> keys;
        std::vector<int> fields;  // at the start, then after each key
    };
    const Case cases[] = {
        {'D',
         {key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::SHIFT_TAB,
          key::HOME, key::END},
         {0, 1, 2, 3, 4, 5, 0, 5, 0, 5}},
        {'E',
         {key::ENTER, key::ENTER, key::ENTER, key::TAB, key::SHIFT_TAB, key::SHIFT_TAB,
          key::SHIFT_TAB, key::HOME, key::END},
         {0, 1, 3, 4, 0, 4, 3, 1, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dual_call);
        start_headless();
        init_workspace_defaults(ws);
        set_field_char(ws, wsf::sx_dual_call, c.dual_call);
        std::vector<int> seen;
        std::vector<int> keys = c.keys;
        keys.push_back(key::F10);
        for (int k : keys)
            script_action([&seen, k] {
                seen.push_back(current_field());
                return k;
            });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(seen, c.fields);
        const bool shown = c.dual_call != 'E';
        EXPECT_EQ(screen_shows("GROUP CALL"), shown);
        EXPECT_EQ(trimmed(text_at(GROUP_CALL_ROW, 1, 78)).empty(), !shown);
    }
}

}  // namespace
}  // namespace qn

namespace qn {
namespace {

using namespace qn::test;

TEST_F(SxTableTest, TheChangeMenusF3OpensItF10ComesBackAndEscGoesOn) {
    script_keys({key::F3});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SEQUITONE-XT");
        EXPECT_EQ(key_label(1), "HELP");
        EXPECT_EQ(key_label(10), "EXIT");
        EXPECT_TRUE(screen_shows("SEQUITONE-XT CODE #2"));
    });
    then(key::F3, [] { EXPECT_EQ(title_text(), "CHANGE"); });
    then(key::ESC, [] { EXPECT_EQ(title_text(), "CHANGE/SEQUITONE-XT"); });
    EXPECT_EQ(run([this] { return open_screen(run_change_menu, "", texts); }),
              ScreenResult::escape);
}

// Controllers before F5 have no code 2: its tones say so on the status line
// but are taken all the same; code 1's tones say nothing.
TEST_F(SxTableTest, CodeTwoOnOlderControllersShowsTheNoteAndStillStoresTheTone) {
    const std::pair<const char*, bool> cases[] = {
        {"F4", true}, {"E9", true}, {"F0", true}, {"F5", false}, {"FA", false},
    };
    for (const auto& [version, note] : cases) {
        SCOPED_TRACE(version);
        start_headless();
        init_workspace_defaults(ws);
        set_field(ws, wsf::controller_version, version);
        const std::string expected = note ? "NOT AVAILABLE IN \"A\" MODEL RADIOS." : "";
        then(key::END, [] { EXPECT_EQ(status_line(), ""); });
        script_keys({key::SHIFT_TAB, key::SHIFT_TAB});  // code 2 tone A
        script_action([&] {
            EXPECT_EQ(current_field(), 3);
            EXPECT_EQ(status_line(), expected);
            return '1';
        });
        script_keys({'0', '0', '0', '0', key::ENTER});
        script_action([&] {
            EXPECT_EQ(status_line(), expected);
            return key::UP;
        });
        // Back on code 1 the note goes.
        script_keys({key::HOME});
        then(key::F10, [] { EXPECT_EQ(status_line(), ""); });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(tone(3), "10000");
        EXPECT_EQ(tone(4), "02885");
    }
}

}  // namespace
}  // namespace qn
