/*
 * Runs the whole workbench from the title screen to its end with scripted keys, checking the
 * screen at each stop. The script is queued before the run; each action looks at the screen that
 * the key before it produced and returns the next key, so its order must match the order of the
 * screens. The exit box takes F2 when the workspace is unchanged and F10 when it has unsaved
 * changes, and the other keys tried here cancel it. The memory test queues no keys, because the
 * program must end before it asks for one.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/screen.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/record.h"

namespace qn {
namespace {

// With no setup file the workspace starts from the built-in defaults, which is where the serial
// number 7510000000 in the header comes from.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_simulated_radio();
        // A valid configuration, so start-up goes from the title to the main menu.
        std::ofstream(isolated.path() + "/W38CONFG.HLV") << isolated.path() << "\n\n"
                                                         << QN_HELP_DIR << "\nCOM1\n";
    }
    test::IsolatedFiles isolated;  // no setup file
};

// Hands the key back so that an action can check the title and answer it in one statement.
int expect_title_then(int key_code) {
    EXPECT_EQ(test::text_at(16, 25, 29), "QN3300 FIELD TUNING WORKBENCH");
    EXPECT_EQ(test::text_at(22, 28, 25), "Press Any Key To Continue");
    return key_code;
}

// Searches all 80 columns of the row, so the box may move sideways without breaking the tests.
bool exit_box_shown() {
    return test::text_at(12, 0, 80).find("Press F2 to EXIT PROGRAM.") != std::string::npos;
}

// The path is space, F10 to open the box, x to cancel it, ESC to open it again, and F2 to leave.
TEST_F(StartupTest, TitleMenuExitBoxAndLeave) {
    test::script_action([] { return expect_title_then(' '); });
    test::script_action([] {
        EXPECT_EQ(test::text_at(1, 1, 31), "HALVERIN Field Tuning Workbench");
        EXPECT_EQ(test::text_at(4, 1, 5), "MAIN ");
        // The default workspace's serial number is in the header.
        EXPECT_EQ(test::text_at(3, 20, 10), "7510000000");
        return int(key::F10);
    });
    test::script_action([] {
        EXPECT_TRUE(exit_box_shown());
        return int('x');  // cancels
    });
    test::script_action([] {
        EXPECT_FALSE(exit_box_shown());
        EXPECT_EQ(test::text_at(4, 1, 5), "MAIN ");
        return int(key::ESC);  // like F10
    });
    test::script_action([] {
        EXPECT_TRUE(exit_box_shown());
        return int(key::F2);
    });
    int status = -1;
    ASSERT_TRUE(test::run_scripted([&] { status = run_workbench(); }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::keys_left(), 0u);
    // The screen is left clear with the cursor at the top left, visible.
    EXPECT_EQ(test::screen_text().find_first_not_of(" \n"), std::string::npos);
    const auto& s = platform::screen_state();
    EXPECT_EQ(s.cursor_row, 0);
    EXPECT_EQ(s.cursor_col, 0);
    EXPECT_TRUE(s.cursor_visible);
}

// Asks for both texts, because the warning must also name F10 as the key that leaves.
bool unsaved_warning_shown() {
    return test::screen_shows("WARNING:  Workspace has Not Been Saved !!!") &&
           test::screen_shows("Press F10 to EXIT PROGRAM.");
}

TEST_F(StartupTest, UnsavedChangesAreWarnedOfAndLeavingTakesF10) {
    test::script_keys({' '});
    test::script_action([] {
        EXPECT_FALSE(unsaved_warning_shown());
        // Done inside an action because start-up fills the workspace during the run; a change made
        // earlier would not count as an edit.
        set_field(*workspace, wsf::serial_number, "7519999999");
        return int(key::F10);
    });
    test::script_action([] {
        EXPECT_TRUE(unsaved_warning_shown());
        EXPECT_FALSE(exit_box_shown());
        return int(key::F2);  // not the key this box asks for: cancels
    });
    test::script_action([] {
        EXPECT_FALSE(unsaved_warning_shown());
        EXPECT_EQ(test::text_at(4, 1, 5), "MAIN ");
        return int(key::F10);
    });
    test::script_action([] {
        EXPECT_TRUE(unsaved_warning_shown());
        return int(key::F10);
    });
    int status = -1;
    ASSERT_TRUE(test::run_scripted([&] { status = run_workbench(); }));
    EXPECT_EQ(status, 0);
}

TEST_F(StartupTest, UnassignedKeyBeepsOnTheStatusLineUntilTheNextKey) {
    test::script_keys({' '});
    // The bell count is a running total, so it is sampled once the main menu is up and the later
    // checks are relative to it.
    long bells = 0;
    test::script_action([&] {
        bells = platform::bell_count();
        return int(key::F6);
    });
    test::script_action([&] {
        EXPECT_EQ(test::text_at(4, 41, 18), "Not a Valid Entry.");
        EXPECT_EQ(platform::bell_count(), bells + 1);
        // A second unassigned key must ring again, which brings the total to two.
        return int(key::F7);
    });
    test::script_action([&] {
        EXPECT_EQ(platform::bell_count(), bells + 2);
        return int(key::F10);
    });
    test::script_keys({'x'});  // cancels the exit box
    test::script_action([] {
        // The message must not come back when the menu is redrawn after the box. The 18 blanks
        // cover the exact length of "Not a Valid Entry."
        EXPECT_EQ(test::text_at(4, 41, 18), std::string(18, ' '));
        return int(key::F10);
    });
    test::script_keys({key::F2});
    ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
}

TEST_F(StartupTest, MissingMemoryEndsTheProgram) {
    // Fails a different allocation in each pass, so that the clean-up is tried with differing
    // numbers of buffers already taken. The four pointers checked at the end must be null every
    // time.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Begins each pass with a new screen, and the console text is emptied next, so messages
        // from the pass before cannot satisfy the checks.
        test::start_headless();
        (void)platform::take_console_text();
        fail_buffer_allocation(n);
        const long bells = platform::bell_count();
        int status = -1;
        ASSERT_TRUE(test::run_scripted([&] { status = run_workbench(); }));
        EXPECT_EQ(status, 1);
        EXPECT_EQ(platform::bell_count(), bells + 1);
        EXPECT_EQ(test::text_at(0, 0, 19), "INSUFFICIENT MEMORY");
        EXPECT_EQ(test::text_at(1, 0, 15), "PROGRAM ABORTED");
        EXPECT_EQ(platform::take_console_text(), "INSUFFICIENT MEMORY\nPROGRAM ABORTED\n");
        // What was taken before the failure is given back (the sanitizer
        // build would report it as a leak otherwise).
        EXPECT_EQ(controller_image, nullptr);
        EXPECT_EQ(second_controller_image, nullptr);
        EXPECT_EQ(workspace, nullptr);
        EXPECT_EQ(front_cover_image, nullptr);
    }
}

}  // namespace
}  // namespace qn
