// edit_list_field, show_choice_value and the one-key choice fields.
#include "editor_fixture.h"

namespace qn {
namespace {

using test::message_line;
using test::status_line;

constexpr int ROW = 14, COL = 40;
constexpr std::size_t OFFSET = 0x35;  // any one-character workspace value

// The order of a choice table matters: an entry's index is what find_choice returns, and the
// arrows step through the entries in this order.
constexpr Choice PORTS[] = {{'1', "COM1"}, {'2', "COM2"}};
// These texts are padded to one length, so a newly drawn one covers the one before it completely.
constexpr Choice SCAN_TYPES[] = {{'P', "PRIORITY "},
                                 {'R', "RADIO    "},
                                 {'L', "LIST     "},
                                 {'M', "MEMORY   "},
                                 {'N', "NONE     "}};
// These texts differ in length on purpose, to tell the width of the first text from the width of
// the longest.
constexpr Choice LEVELS[] = {{'L', "LOW"}, {'M', "MID"}, {'H', "HIGH"}};

std::string shown(int width) {
    return test::text_at(ROW, COL, width);
}

using ChoiceTest = test::EditorTest;

// The match is exact, including upper and lower case. An empty list is allowed and gives -1, like
// a code that is not found.
TEST_F(ChoiceTest, FindChoice) {
    EXPECT_EQ(find_choice(SCAN_TYPES, 'P'), 0);
    EXPECT_EQ(find_choice(SCAN_TYPES, 'N'), 4);
    EXPECT_EQ(find_choice(SCAN_TYPES, 'p'), -1);
    EXPECT_EQ(find_choice(Choices{}, 'P'), -1);
}

TEST_F(ChoiceTest, ShowChoiceValue) {
    struct Case {
        Choices choices;
        char byte;
        int index;
        std::string_view text;
    };
    // An unknown byte gives -1 and question marks in the length of the first text: three for
    // LEVELS, whose first text is "LOW", although "HIGH" has four letters.
    const Case cases[] = {
        {ENABLED_DISABLED_CHOICES, 'E', 0, "Enabled "},
        {ENABLED_DISABLED_CHOICES, 'D', 1, "Disabled"},
        {ENABLED_DISABLED_CHOICES, 'e', -1, "????????"},
        {LEVELS, 'H', 2, "HIGH"},
        {LEVELS, 'X', -1, "???"},  // as long as the first text, not the longest
        {LEVELS, '\0', -1, "???"},
    };
    for (const Case& c : cases) {
        // A fresh screen per case, so that no text from the case before can be taken for this
        // one's.
        test::start_headless();
        ws.bytes[OFFSET] = std::uint8_t(c.byte);
        EXPECT_EQ(show_choice_value(ROW, COL, OFFSET, c.choices), c.index) << c.byte;
        EXPECT_EQ(shown(int(c.text.size())), c.text) << c.byte;
    }
    // Nothing to show, and no workspace, do no harm.
    EXPECT_EQ(show_choice_value(ROW, COL, OFFSET, Choices{}), -1);
    // The pointer can be left null here, because SetUp points it at the fixture's workspace again
    // before the next test.
    workspace = nullptr;
    EXPECT_EQ(show_choice_value(ROW, COL, OFFSET, LEVELS), -1);
}

// What one run of the list editor leaves behind. The action starts at -1, a mark of the test's
// own, so an editor that returned nothing does not look like a success.
struct ListEdit {
    Action action{-1};
    char value = 0;
};

class ListFieldTest : public test::EditorTest {
protected:
    // The list editor works on a character handed to it, not on a workspace byte, so the result is
    // read from e.value. The keys must be scripted before this is called, and the last of them
    // must end the edit.
    ListEdit edit(Choices choices, char value, Flags<ListFlag> flags) {
        ListEdit e{Action{-1}, value};
        EXPECT_TRUE(test::run_scripted(
            [&] { e.action = edit_list_field(ROW, COL, choices, e.value, flags); }));
        return e;
    }
};

TEST_F(ListFieldTest, ArrowsStepThroughTheEntriesAndWrap) {
    struct Case {
        char start;
        std::vector<int> keys;
        char value;
        std::string_view text;
    };
    // Up goes to the next entry and Down to the one before. With two entries both arrows lead to
    // the other one. An unknown 'x' counts as index 0, so Up gives '2' and not '1';
    // cycle_choice_field treats a stray byte differently.
    const Case cases[] = {
        {'1', {key::UP}, '2', "COM2"},
        {'1', {key::UP, key::UP}, '1', "COM1"},  // after the last comes the first
        {'1', {key::DOWN}, '2', "COM2"},         // before the first comes the last
        {'2', {key::DOWN}, '1', "COM1"},
        {'x', {key::UP}, '2', "COM2"},  // unknown value counts as the first
    };
    for (const Case& c : cases) {
        test::start_headless();
        keys(c.keys);
        // The arrows do not end the edit; Enter does, and it hands back the value reached so far.
        keys({key::ENTER});
        const ListEdit e = edit(PORTS, c.start, {});
        EXPECT_EQ(e.action, Action::next_field);
        EXPECT_EQ(e.value, c.value) << c.start;
        EXPECT_EQ(shown(4), c.text) << c.start;
    }
    // No arrow: the value stays, even one that is none of the codes.
    keys({key::ENTER});
    EXPECT_EQ(edit(PORTS, 'x', {}).value, 'x');
}

TEST_F(ListFieldTest, KeysAndTheirFlags) {
    // Not a result of the editor but the table's mark for a refused key: the editor rings, shows
    // the message and goes on waiting.
    constexpr Action NVE{-1};
    struct Case {
        int key;
        Flags<ListFlag> flags;
        Action action;
    };
    // The keys F3, F5, F7 and F8 count only with their own flag, so F8 is refused when just f3 is
    // given. F4 has no flag and is refused even with the others set, and so is '1', although it is
    // one of the codes.
    const Case cases[] = {
        {key::F10, {}, Action::exit},
        {key::ESC, {}, Action::escape},
        {key::ENTER, {}, Action::next_field},
        {key::TAB, {}, Action::next_field},
        {key::SHIFT_TAB, {}, Action::previous_field},
        {key::F1, {}, Action::help},
        {key::HOME, {}, Action::home},
        {key::END, {}, Action::end},
        {key::PAGE_UP, {}, Action::page_up},
        {key::PAGE_DOWN, {}, Action::page_down},
        {key::F3, {}, NVE},
        {key::F3, ListFlag::f3, Action::list_key_f3},
        {key::F5, {}, NVE},
        {key::F5, ListFlag::f5, Action::key_f5},
        {key::F7, ListFlag::f7, Action::key_f7},
        {key::F8, ListFlag::f8, Action::commit},
        {key::F8, ListFlag::f3, NVE},
        {key::F4,
         ListFlag::keep_highlight | ListFlag::f3 | ListFlag::f5 | ListFlag::f7 | ListFlag::f8, NVE},
        {'1', {}, NVE},
    };
    for (const Case& c : cases) {
        test::start_headless();
        // The bell count keeps running, so only the difference from here tells whether this key
        // rang.
        const long bells = platform::bell_count();
        keys({c.key});
        // A refused key does not end the edit. This action runs when the editor asks for the next
        // key, checks the message while it is on the screen, and then supplies F10 to get out.
        // That is why a refused key's case expects Action::exit below.
        if (c.action == NVE)
            test::script_action([] {
                EXPECT_EQ(message_line(), NOT_VALID_ENTRY);  // the message rows, not the status
                EXPECT_EQ(status_line(), "");
                return int(key::F10);
            });
        const ListEdit e = edit(PORTS, '1', c.flags);
        EXPECT_EQ(e.action, c.action == NVE ? Action::exit : c.action) << std::hex << c.key;
        EXPECT_EQ(platform::bell_count(), bells + (c.action == NVE)) << std::hex << c.key;
        EXPECT_EQ(e.value, '1');
    }
}

TEST_F(ListFieldTest, HighlightCoversTheLongestText) {
    // The highlight takes one cell more on either side of the text, and the width comes from
    // "HIGH" even while "LOW" is shown: 4 + 2 = 6 cells from COL - 1. It therefore need not change
    // size as the arrows step.
    test::script_action([] {
        EXPECT_TRUE(test::EditorTest::lit_exactly(ROW, COL - 1, 4 + 2));
        return int(key::UP);
    });
    test::script_action([] {
        EXPECT_TRUE(test::EditorTest::lit_exactly(ROW, COL - 1, 4 + 2));  // renewed
        return int(key::TAB);
    });
    edit(LEVELS, 'L', {});
    // Leaving the field takes the highlight away; with keep_highlight, tried next, it stays after
    // the return.
    EXPECT_TRUE(none_lit(ROW, COL - 1, 6));
    test::start_headless();
    keys({key::TAB});
    edit(LEVELS, 'L', ListFlag::keep_highlight);
    EXPECT_TRUE(lit_exactly(ROW, COL - 1, 6));
}

// This editor reads one key and reports what it means without touching the byte. An arrow comes
// back as up or down, and the calling screen decides what to do with it.
TEST_F(ChoiceTest, EditChoiceFieldReturnsOneKeysAction) {
    struct Case {
        int key;
        Flags<ChoiceFlag> flags;
        Action action;
        // Whether the highlight is still there after the return. It stays while the field remains
        // current, as after an arrow or a key without meaning, and goes when the action leaves the
        // field, unless keep_highlight is set.
        bool kept;
    };
    const Case cases[] = {
        {'x', {}, Action::none, true},
        {key::UP, {}, Action::up, true},
        {key::DOWN, {}, Action::down, true},
        {key::F5, {}, Action::not_defined, true},
        {key::ENTER, {}, Action::next_field, false},
        {key::ESC, {}, Action::escape, false},
        {key::ENTER, ChoiceFlag::keep_highlight, Action::next_field, true},
    };
    for (const Case& c : cases) {
        test::start_headless();
        ws.bytes[OFFSET] = 'D';
        // An old status must be gone after the call, whichever key was pressed.
        texts.status = "old";
        // The checks run while the editor waits for its key, the only moment at which the
        // highlight is certain to be seen before the key's action decides its fate.
        test::script_action([&] {
            EXPECT_TRUE(lit_exactly(ROW, COL - 1, 8 + 2));
            EXPECT_EQ(shown(8), "Disabled");
            return c.key;
        });
        Action action{-1};
        ASSERT_TRUE(test::run_scripted([&] {
            action = edit_choice_field(texts,
                                       {.row = ROW,
                                        .column = COL,
                                        .offset = OFFSET,
                                        .choices = ENABLED_DISABLED_CHOICES,
                                        .flags = c.flags},
                                       tables);
        }));
        EXPECT_EQ(action, c.action) << std::hex << c.key;
        EXPECT_EQ(lit_exactly(ROW, COL - 1, 10), c.kept) << std::hex << c.key;
        EXPECT_EQ(ws.bytes[OFFSET], 'D');  // the screen changes the value
        EXPECT_TRUE(texts.status.empty());
    }

    test::start_headless();
    // With no_highlight the field is not lit even while it waits for the key.
    test::script_action([] {
        EXPECT_TRUE(test::EditorTest::none_lit(ROW, COL - 1, 10));
        return int(key::UP);
    });
    ASSERT_TRUE(test::run_scripted([&] {
        edit_choice_field(texts,
                          {.row = ROW,
                           .column = COL,
                           .offset = OFFSET,
                           .choices = ENABLED_DISABLED_CHOICES,
                           .flags = ChoiceFlag::no_highlight},
                          tables);
    }));
}

TEST_F(ChoiceTest, ToggleSwapsOnTheArrows) {
    struct Case {
        char start;
        int key;
        Action action;
        char after;
        std::string_view status;
    };
    // Either arrow swaps the two codes, since with two entries the next and the previous are the
    // same. A plain letter gives not_defined here, where edit_choice_field gives none for it.
    const Case cases[] = {
        {'E', key::UP, Action::up, 'D', ""},
        {'D', key::DOWN, Action::down, 'E', ""},
        {'?', key::UP, Action::up, 'E', ""},  // a stray byte becomes the first code
        {'E', 'x', Action::not_defined, 'E', NOT_VALID_ENTRY},  // an ordinary key gives 28
        {'E', key::F5, Action::not_defined, 'E', NOT_VALID_ENTRY},
        {'E', key::ENTER, Action::next_field, 'E', ""},
        {'E', key::F10, Action::exit, 'E', ""},
    };
    for (const Case& c : cases) {
        test::start_headless();
        const long bells = platform::bell_count();
        ws.bytes[OFFSET] = std::uint8_t(c.start);
        // The status starts with some other text so that both outcomes show: a key that is
        // understood clears it, and one that is not replaces it with the message.
        texts.status = "Feature Disabled.";
        keys({c.key});
        Action action{-1};
        ASSERT_TRUE(test::run_scripted([&] {
            action = toggle_choice_field(
                texts,
                {.row = ROW, .column = COL, .offset = OFFSET, .choices = ENABLED_DISABLED_CHOICES},
                tables);
        }));
        EXPECT_EQ(action, c.action) << c.start << std::hex << c.key;
        EXPECT_EQ(ws.bytes[OFFSET], c.after) << c.start << std::hex << c.key;
        EXPECT_EQ(shown(8), c.after == 'E' ? "Enabled " : "Disabled");
        EXPECT_EQ(texts.status, c.status);
        EXPECT_EQ(status_line(), c.status);  // shown at once
        // The negation counts as 1 when there is a message, so exactly one ring is expected for a
        // refused key and none otherwise.
        EXPECT_EQ(platform::bell_count(), bells + !c.status.empty());
        // After an arrow or a refused key the field stays lit, because the editor returns after a
        // single key and the screen is expected to call it again.
        const bool kept = c.action != Action::next_field && c.action != Action::exit;
        EXPECT_EQ(lit_exactly(ROW, COL - 1, 10), kept) << std::hex << c.key;
    }
}

TEST_F(ChoiceTest, CycleStepsAndWritesAtOnce) {
    struct Case {
        char start;
        std::vector<int> keys;
        char after;
    };
    // Unlike the toggle, this editor handles the arrows itself and goes on reading. From 'L', Down
    // gives 'R', Up gives 'L' again and a second Up gives 'M'.
    const Case cases[] = {
        {'R', {key::UP, key::UP}, 'M'},
        {'N', {key::UP}, 'P'},    // after the last comes the first
        {'P', {key::DOWN}, 'N'},  // before the first comes the last
        {'L', {key::DOWN, key::UP, key::UP}, 'M'},
        {'?', {key::UP}, 'P'},    // a stray byte: Up gives the first,
        {'?', {key::DOWN}, 'N'},  // Down the last
        {'?', {}, '?'},           // and it stays until an arrow
    };
    for (const Case& c : cases) {
        test::start_headless();
        ws.bytes[OFFSET] = std::uint8_t(c.start);
        keys(c.keys);
        // Tab ends the edit; the arrows alone would leave the editor waiting for another key.
        keys({key::TAB});
        Action action{-1};
        ASSERT_TRUE(test::run_scripted([&] {
            action = cycle_choice_field(
                texts, {.row = ROW, .column = COL, .offset = OFFSET, .choices = SCAN_TYPES},
                tables);
        }));
        EXPECT_EQ(action, Action::next_field);
        EXPECT_EQ(ws.bytes[OFFSET], c.after) << c.start;
        // With '?' and no arrow the byte matches no entry, so the index is -1 and must not be used
        // to look up a text; nine question marks are expected, the length of the first one.
        const int i = find_choice(SCAN_TYPES, c.after);
        EXPECT_EQ(shown(9), i < 0 ? "?????????" : SCAN_TYPES[i].text) << c.start;
        EXPECT_TRUE(none_lit(ROW, COL - 1, 11));
    }

    // The byte is written as each arrow arrives.
    ws.bytes[OFFSET] = 'P';
    test::start_headless();
    keys({key::UP});
    // Looks in between the arrow and the Esc. The new code is already in the workspace, so leaving
    // with Esc does not bring 'P' back.
    test::script_action([&] {
        EXPECT_EQ(ws.bytes[OFFSET], 'R');
        EXPECT_EQ(shown(9), "RADIO    ");
        EXPECT_TRUE(lit_exactly(ROW, COL - 1, 11));
        return int(key::ESC);
    });
    Action action{-1};
    ASSERT_TRUE(test::run_scripted([&] {
        action = cycle_choice_field(
            texts, {.row = ROW, .column = COL, .offset = OFFSET, .choices = SCAN_TYPES}, tables);
    }));
    EXPECT_EQ(action, Action::escape);
}

TEST_F(ChoiceTest, CycleKeyWithoutMeaning) {
    // Both keys end the call with the same message and an unchanged byte, and differ only in the
    // action: none for an ordinary character, not_defined for a function key.
    for (int k : {int('x'), int(key::F6)}) {
        test::start_headless();
        ws.bytes[OFFSET] = 'M';
        keys({k});
        Action action{-1};
        ASSERT_TRUE(test::run_scripted([&] {
            action = cycle_choice_field(
                texts, {.row = ROW, .column = COL, .offset = OFFSET, .choices = SCAN_TYPES},
                tables);
        }));
        EXPECT_EQ(action, k == 'x' ? Action::none : Action::not_defined);
        EXPECT_EQ(texts.status, NOT_VALID_ENTRY);
        EXPECT_TRUE(lit_exactly(ROW, COL - 1, 11));  // still lit: the screen calls again
        EXPECT_EQ(ws.bytes[OFFSET], 'M');
    }
    // A key that has a meaning clears the status, even one such as F1 that leaves the value alone.
    texts.status = "stale";
    keys({key::F1});
    ASSERT_TRUE(test::run_scripted([&] {
        EXPECT_EQ(cycle_choice_field(
                      texts, {.row = ROW, .column = COL, .offset = OFFSET, .choices = SCAN_TYPES},
                      tables),
                  Action::help);
    }));
    EXPECT_TRUE(texts.status.empty());
}

TEST_F(ChoiceTest, ScreenTablesDecideTheArrows) {
    // The signalling deviation screen swaps Up and Down in its tables.
    std::swap(tables.special_key_actions[10], tables.special_key_actions[11]);
    ws.bytes[OFFSET] = 'L';
    keys({key::UP, key::ENTER});
    ASSERT_TRUE(test::run_scripted([&] {
        cycle_choice_field(texts, {.row = ROW, .column = COL, .offset = OFFSET, .choices = LEVELS},
                           tables);
    }));
    // With the arrows swapped, Up steps back from the first entry and wraps to the last, 'H'. The
    // default tables would have given 'M'.
    EXPECT_EQ(ws.bytes[OFFSET], 'H');
}

}  // namespace
}  // namespace qn
