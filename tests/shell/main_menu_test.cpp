// The main menu's ways into the subsystems below it.
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "editing/editing_support.h"

namespace qn {
namespace {

using namespace qn::test;

using MainMenuTest = EditingTest;

TEST_F(MainMenuTest, F10IsNamedAsLeavingTheProgram) {
    then(key::F10, [] {
        EXPECT_TRUE(screen_shows("F10 - EXIT field tuning workbench, leave the program"));
        EXPECT_TRUE(screen_shows(" PROGRAM"));
        EXPECT_FALSE(screen_shows("DOS"));
    });
    EXPECT_EQ(run([] { return run_main_menu(""); }), ScreenResult::exit);
}

TEST_F(MainMenuTest, F4OpensTheChangeMenu) {
    script_keys({key::F4});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE");
        EXPECT_EQ(prompt_line(0), "Select Function Key F1 - F10.");
    });
    then(key::F4, [] { EXPECT_EQ(title_text(), "MAIN"); });
    // Esc on the Change menu: the main menu again.
    then(key::ESC, [] { EXPECT_EQ(title_text(), "CHANGE"); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "MAIN"); });
    EXPECT_EQ(run([] { return run_main_menu(""); }), ScreenResult::exit);
}

TEST_F(MainMenuTest, F5OpensTheFeatureList) {
    script_keys({key::F5});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "FEATURE-LIST ABBRV");
        EXPECT_EQ(message_line(), "No Valid Channel Data in Workspace.");
    });
    // The list leaves nothing behind in the menu's message rows.
    then(key::F5, [] {
        EXPECT_EQ(title_text(), "MAIN");
        EXPECT_EQ(message_line(), "");
    });
    // Esc, from the full list: the main menu again.
    script_keys({key::F3});
    then(key::ESC, [] { EXPECT_EQ(title_text(), "FEATURE-LIST ABBRV/FULL"); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "MAIN"); });
    EXPECT_EQ(run([] { return run_main_menu(""); }), ScreenResult::exit);
}

}  // namespace
}  // namespace qn

namespace qn {
namespace {

using namespace qn::test;

TEST_F(MainMenuTest, F2OpensTheServiceMenu) {
    script_keys({key::F2});
    then(key::F3, [] { EXPECT_EQ(title_text(), "SERVICE"); });
    then(key::ESC, [] { EXPECT_EQ(title_text(), "SERVICE/SQUELCH-VOLUME ALIGNMENT"); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "MAIN"); });
    EXPECT_EQ(run([] { return run_main_menu(""); }), ScreenResult::exit);
}

}  // namespace
}  // namespace qn
