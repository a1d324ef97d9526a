/*
 * Checks the key tables that turn keys into actions, then runs whole menus with scripted keys. The
 * menus are built from small definitions whose entries open stand-alone screen functions; these
 * record how they were opened in variables at namespace scope and hand back a result and texts.
 * The tests then follow what the menu does with both: end, go on, redraw, or show a message once.
 * Menu and screens read from the same script, so its keys must be queued in the order in which the
 * two take turns.
 */
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/harness.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

// F2 to F9 have kind 1 and an index two below their number, so F9 gives 7. The other listed keys,
// F1 and F10 among them, have kind -1 and indexes up to 11. A key in neither list has kind 0 and
// index 12, one past the last.
TEST(KeyTables, ClassifyKeyFindsBothLists) {
    struct Case {
        int key;
        int kind;
        int index;
    };
    const Case cases[] = {
        {key::F2, 1, 0},    {key::F9, 1, 7},         {key::F1, -1, 0},   {key::F10, -1, 1},
        {key::ESC, -1, 2},  {key::ENTER, -1, 3},     {key::TAB, -1, 4},  {key::SHIFT_TAB, -1, 5},
        {key::HOME, -1, 6}, {key::PAGE_DOWN, -1, 9}, {key::UP, -1, 10},  {key::DOWN, -1, 11},
        {'A', 0, 12},       {key::DEL, 0, 12},       {key::LEFT, 0, 12},
    };
    for (const Case& c : cases) {
        const KeyClass k = classify_key(c.key);
        EXPECT_EQ(k.kind, c.kind) << std::hex << c.key;
        EXPECT_EQ(k.index, c.index) << std::hex << c.key;
    }
}

TEST(KeyTables, DefaultsAndOverrides) {
    KeyActionTables t;
    init_function_key_actions(t);
    init_special_key_actions(t);
    struct Case {
        int key;
        Action action;
    };
    // An unused function key and an ordinary character differ: F5 has a table entry that says
    // not_defined, while '7' has no entry and gives none.
    const Case defaults[] = {
        {key::F1, Action::help},         {key::F10, Action::exit},
        {key::ESC, Action::escape},      {key::ENTER, Action::next_field},
        {key::TAB, Action::next_field},  {key::SHIFT_TAB, Action::previous_field},
        {key::HOME, Action::home},       {key::END, Action::end},
        {key::PAGE_UP, Action::page_up}, {key::PAGE_DOWN, Action::page_down},
        {key::UP, Action::up},           {key::DOWN, Action::down},
        {key::F5, Action::not_defined},  {'7', Action::none},
    };
    for (const Case& c : defaults)
        EXPECT_EQ(key_to_action(c.key, t), c.action) << std::hex << c.key;
    // Slot 6 belongs to F8, since the table starts at F2.
    t.function_key_actions[6] = Action::commit;
    EXPECT_EQ(key_to_action(key::F8, t), Action::commit);
}

TEST(KeyTables, BindKeyChangesOnlyThatKey) {
    KeyActionTables t;
    init_function_key_actions(t);
    init_special_key_actions(t);
    // A copy made before any binding, against which the keys that were not bound are compared at
    // the end.
    const KeyActionTables before = t;
    bind_key(t, key::F2, Action::commit);
    bind_key(t, key::F9, Action::up);
    bind_key(t, key::PAGE_DOWN, Action::not_defined);
    // F1 is kept in the other table than F2 and F9, so these calls show that bind_key reaches
    // both.
    bind_key(t, key::F1, Action::exit);
    // Keys with no entry in either list cannot be bound.
    bind_key(t, 'A', Action::commit);
    bind_key(t, key::LEFT, Action::commit);
    EXPECT_EQ(key_to_action(key::F2, t), Action::commit);
    EXPECT_EQ(key_to_action(key::F9, t), Action::up);
    EXPECT_EQ(key_to_action(key::PAGE_DOWN, t), Action::not_defined);
    EXPECT_EQ(key_to_action(key::F1, t), Action::exit);
    EXPECT_EQ(key_to_action('A', t), Action::none);
    EXPECT_EQ(key_to_action(key::LEFT, t), Action::none);
    for (int k : {key::F3, key::F8, key::F10, key::ESC, key::PAGE_UP, key::DOWN})
        EXPECT_EQ(key_to_action(k, t), key_to_action(k, before)) << std::hex << k;
}

// A small tree of menus to drive: OUTER opens INNER on F2 and a screen on F3.
int screen_calls = 0;
std::vector<std::string> leaf_openings;  // the message each run of the screen started with
// Reads one key per visit, so a script needs a key for the screen as well as those for the menu.
// The message it was opened with is recorded before being replaced. The prefix check ties it to an
// outer menu run with an empty prefix.
ScreenOutcome leaf_screen(std::string_view prefix, ScreenTexts texts) {
    ++screen_calls;
    EXPECT_EQ(prefix, "OUTER");
    leaf_openings.push_back(texts.message);
    texts.message = "Archive File Loaded OK.";
    return {get_key() == key::ESC ? ScreenResult::escape : ScreenResult::ok, std::move(texts)};
}

int inner_draws = 0;
// NOLINTNEXTLINE(performance-unnecessary-value-param): a screen function, as the menu calls it
ScreenOutcome inner_menu(std::string_view prefix, ScreenTexts) {
    // The name begins with a slash because it is put straight after the prefix: "OUTER" and
    // "/INNER" become "OUTER/INNER". F10 gives ok here, which lets the outer menu go on.
    MenuDefinition m{"/INNER",  {},          "INM.HLP",       "NOMORE.HLP",
                     "INK.HLP", "OTHER.HLP", ScreenResult::ok};
    m.keys = {
        {key::F1, "HELP", "HELP"},
        {key::F10, "EXIT", "  EXIT"},
    };
    // Counts openings of the inner menu, not redraws inside run_menu.
    ++inner_draws;
    return run_menu(m, prefix);
}

// Its F10 returns exit where the inner menu returns ok, so a test can tell from the result which
// of the two ended the run.
MenuDefinition outer() {
    MenuDefinition m{"OUTER",    {},          "OUTM.HLP",        "NOMORE.HLP",
                     "OUTK.HLP", "OTHER.HLP", ScreenResult::exit};
    m.keys = {
        {key::F1, "HELP", "HELP"},
        {key::F2, "Inner menu", "INNER", inner_menu},
        {key::F3, "A screen", "SCREEN", leaf_screen},
        {key::F10, "EXIT", "  EXIT"},
    };
    return m;
}

class MenuTest : public ::testing::Test {
protected:
    // Clears what leaf_screen and inner_menu record. The lists used by the later tests are not
    // covered here; those tests clear them themselves.
    void SetUp() override {
        screen_calls = inner_draws = 0;
        leaf_openings.clear();
    }
};

TEST_F(MenuTest, DrawsNameKeysAndPrompt) {
    test::script_action([] {
        EXPECT_EQ(test::text_at(4, 1, 9), "PRE/OUTER");
        EXPECT_EQ(test::text_at(10, 7, 16), "F2  - Inner menu");
        EXPECT_EQ(test::text_at(1, 41, 29), "Select Function Key F1 - F10.");
        // The label's two leading blanks count: its field begins at column 72, so the word itself
        // starts at 74.
        EXPECT_EQ(test::text_at(23, 74, 4), "EXIT");  // "  EXIT"
        return int(key::F10);
    });
    ScreenResult r{-1};
    ASSERT_TRUE(test::run_scripted([&] { r = run_menu(outer(), "PRE/").result; }));
    EXPECT_EQ(r, ScreenResult::exit);
}

TEST_F(MenuTest, EscTwoMenusDownReturnsStraightUp) {
    // F2 goes to the outer menu and Esc to the inner one. The outer menu gets no key of its own,
    // so it has to end on the escape it receives.
    test::script_keys({key::F2, key::ESC});
    ScreenResult r{-1};
    ASSERT_TRUE(test::run_scripted([&] { r = run_menu(outer(), "").result; }));
    EXPECT_EQ(r, ScreenResult::escape);
    EXPECT_EQ(inner_draws, 1);
    EXPECT_EQ(test::text_at(4, 1, 12), "OUTER/INNER ");  // the outer menu did not redraw
}

TEST_F(MenuTest, ScreenReturnRedrawsAndShowsItsMessage) {
    // F3 opens the screen and the screen itself takes the F10, so the next action runs in the
    // outer menu after its redraw.
    test::script_keys({key::F3, key::F10});
    test::script_action([] {
        EXPECT_EQ(test::text_at(4, 1, 6), "OUTER ");
        EXPECT_EQ(test::text_at(3, 41, 23), "Archive File Loaded OK.");
        return int(key::F3);
    });
    // Again one F10 for the screen and one for the menu.
    test::script_keys({key::F10, key::F10});
    ScreenResult r{-1};
    ASSERT_TRUE(test::run_scripted([&] { r = run_menu(outer(), "").result; }));
    EXPECT_EQ(screen_calls, 2);
    // Shown once, the message is gone: the screen opens again without it.
    EXPECT_EQ(leaf_openings, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(r, ScreenResult::exit);
}

TEST_F(MenuTest, UnlistedKeyBeepsAndTheMenuStays) {
    // Read before the menu starts, so an extra beep while it draws would also break the count.
    const long bells = platform::bell_count();
    test::script_keys({key::F5});
    test::script_action([&] {
        EXPECT_EQ(test::text_at(3, 41, 18), "Not a Valid Entry.");
        EXPECT_EQ(platform::bell_count(), bells + 1);
        return int('q');
    });
    test::script_action([] {
        EXPECT_EQ(test::text_at(3, 41, 18), "Not a Valid Entry.");
        return int(key::ESC);
    });
    ScreenOutcome o{ScreenResult{-1}};
    ASSERT_TRUE(test::run_scripted([&] { o = run_menu(outer(), ""); }));
    EXPECT_EQ(o.result, ScreenResult::escape);
    EXPECT_TRUE(o.texts.status.empty());
}

TEST_F(MenuTest, InnerMenuExitReturnsZeroAndOuterRedraws) {
    // F10 closes just the inner menu: its ok result brings the outer one back, which then needs an
    // F10 of its own.
    test::script_keys({key::F2, key::F10});
    test::script_action([] {
        EXPECT_EQ(test::text_at(4, 1, 6), "OUTER ");
        return int(key::F10);
    });
    ScreenResult r{-1};
    ASSERT_TRUE(test::run_scripted([&] { r = run_menu(outer(), "").result; }));
    EXPECT_EQ(r, ScreenResult::exit);
}

// A status a screen leaves stays with a menu on the message rows until the
// next screen opens with it; a menu on the status line clears it at the key.
std::vector<std::string> opening_statuses;
// Returns without reading a key, as does the screen after it, so the scripts for these two hold
// keys for the menu alone.
ScreenOutcome status_leaving_screen(std::string_view, ScreenTexts texts) {
    texts.status = "SERIAL BUS ACCESS ERROR 005!!!";
    return {ScreenResult::ok, std::move(texts)};
}
ScreenOutcome status_reading_screen(std::string_view, ScreenTexts texts) {
    opening_statuses.push_back(texts.status);
    return {ScreenResult::ok, std::move(texts)};
}

// Runs the same three keys through both kinds of menu: F2 leaves the status, F3 opens the screen
// that records it, F10 ends. On the message rows the recorded status is the full text; on the
// status line it is empty.
TEST_F(MenuTest, AStatusLeftReachesTheNextScreenOnlyOnTheMessageRows) {
    const struct {
        MenuTexts texts;
        const char* opened_with;
    } cases[] = {{MenuTexts::message_rows, "SERIAL BUS ACCESS ERROR 005!!!"},
                 {MenuTexts::status_line, ""}};
    for (const auto& c : cases) {
        MenuDefinition m{"M", {}, "M.HLP", "NOMORE.HLP", "K.HLP", "OTHER.HLP", ScreenResult::exit};
        m.texts = c.texts;
        m.keys = {{key::F2, "Leaves a status", "LEAVE", status_leaving_screen},
                  {key::F3, "Reads it", "READ", status_reading_screen}};
        opening_statuses.clear();
        test::script_keys({key::F2, key::F3, key::F10});
        ScreenOutcome o{ScreenResult{-1}};
        ASSERT_TRUE(test::run_scripted([&] { o = run_menu(m, ""); }));
        // Comparing with a list of one also checks that the reading screen was opened exactly
        // once.
        EXPECT_EQ(opening_statuses, std::vector<std::string>{c.opened_with});
        EXPECT_TRUE(o.texts.status.empty());  // not beyond the menu
    }
}

// The variants: a root menu with texts on the status line, a hook before a
// screen and a note in front of one.
std::vector<std::string> events;
ScreenOutcome noisy_screen(std::string_view prefix, ScreenTexts texts) {
    // Joins everything passed in, so a plain "open:" means that prefix, message and status were
    // all empty. A root menu passes no name on, unlike OUTER, whose name reaches leaf_screen.
    events.push_back("open:" + std::string(prefix) + texts.message + texts.status);
    texts.message = "Left Behind.";
    texts.status = "Status Left.";
    // Both possible results, escape and exit, are ones that could end a menu, which is what a root
    // menu has to withstand.
    return {get_key() == key::ESC ? ScreenResult::escape : ScreenResult::exit, std::move(texts)};
}
void hook() {
    events.push_back("hook");
}

// F10 and Esc have no entries here, yet both end the menu. F4 has a hook but nothing to open, and
// the tests expect it to be refused like an unlisted key.
MenuDefinition root_menu() {
    MenuDefinition m{"ROOT", {}, "RM.HLP", "NOMORE.HLP", "RK.HLP", "OTHER.HLP", ScreenResult::exit};
    m.texts = MenuTexts::status_line;
    m.root = true;
    m.keys = {
        {.key = key::F2,
         .description = "Hooked",
         .label = "HOOK",
         .open = noisy_screen,
         .before_open = hook},
        {.key = key::F3,
         .description = "Noted",
         .label = "NOTE",
         .open = noisy_screen,
         .note = "A NOTE.||Press F2."},
        {.key = key::F4,
         .description = "Hook without a screen",
         .label = "NONE",
         .before_open = hook},
    };
    return m;
}

TEST_F(MenuTest, RootMenuStaysWhateverItsScreensReturn) {
    events.clear();
    // Esc and F10 from the screens do not end a root menu.
    test::script_keys({key::F2, key::ESC});
    test::then(key::F2, [] {
        EXPECT_EQ(test::text_at(4, 1, 5), "ROOT ");
        // What the screen left shows once, then is cleared.
        EXPECT_EQ(test::text_at(3, 41, 12), "Left Behind.");
        EXPECT_EQ(test::text_at(4, 41, 12), "Status Left.");
    });
    long bells = 0;
    // Read by the second run of the screen, which therefore returns exit; the F4 below can only be
    // read if the menu is still there.
    test::then(key::F10, [] {});
    test::then(key::F4, [&] { bells = platform::bell_count(); });
    // A hook without a screen is not a valid entry: refused on the status line.
    test::then(key::ESC, [&] {
        EXPECT_EQ(test::text_at(4, 41, 18), "Not a Valid Entry.");
        EXPECT_EQ(test::text_at(3, 41, 12), "Left Behind.");  // the message rows stay
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    // Esc ends a root menu as F10 does.
    ScreenOutcome o{ScreenResult{-1}};
    ASSERT_TRUE(test::run_scripted([&] { o = run_menu(root_menu(), ""); }));
    EXPECT_EQ(o.result, ScreenResult::exit);
    // Shown once, what the first run left is gone: the second opens with no texts.
    EXPECT_EQ(events, (std::vector<std::string>{"hook", "open:", "hook", "open:"}));
    EXPECT_TRUE(o.texts.status.empty());
}

// F10 closes the note without opening the screen, and 'x' is refused with the note still up.
TEST_F(MenuTest, NoteOpensTheScreenOnlyWithF2) {
    events.clear();
    test::then(key::F3, [] { EXPECT_EQ(test::text_at(4, 1, 5), "ROOT "); });
    test::then(key::F10, [] { EXPECT_NE(test::screen_text().find("A NOTE."), std::string::npos); });
    test::then(key::F3, [] { EXPECT_EQ(test::screen_text().find("A NOTE."), std::string::npos); });
    test::then('x', [] { EXPECT_NE(test::screen_text().find("Press F2."), std::string::npos); });
    // This F2 is read by the note. Had 'x' closed it, the menu would take the key and run the
    // hooked entry, and "hook" would appear in the events compared next.
    test::then(key::F2, [] { EXPECT_EQ(test::text_at(4, 41, 18), "Not a Valid Entry."); });
    test::then(key::F10, [] { EXPECT_EQ(events, std::vector<std::string>{"open:"}); });
    // The F10 before this one ended the screen; this one ends the menu.
    test::then(key::F10, [] {});
    ASSERT_TRUE(test::run_scripted([&] { run_menu(root_menu(), ""); }));
}

}  // namespace
}  // namespace qn
