/*
 * Runs the archive-path field with scripted keys and checks what it leaves behind. A test presets
 * the configured path and queues its keys, then edit plays them and returns the action that ended
 * the field. After that the test compares the stored path, the characters on the screen, the
 * message and the bell count. The configuration and the start directory are shared with the
 * program code, so each test sets what it relies on. The fixture works inside a temporary tree and
 * puts the current directory back afterwards.
 */
#include "archive/archive_path_field.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/configuration.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/keys.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

// The archive-path field, as the Setup screen uses it at (9, 14).
class ArchivePathTest : public ::testing::Test {
protected:
    ScreenTexts texts;  // the texts the test runs the screen parts with
    void SetUp() override {
        old_cwd = fs::current_path();
        // The random number keeps test processes that run at the same time out of each other's
        // tree.
        root = fs::temp_directory_path() / ("qn_path_" + std::to_string(std::random_device{}()));
        fs::remove_all(root);
        fs::create_directories(root / "cwd");
        fs::current_path(root / "cwd");
        init_function_key_actions(tables);
        init_special_key_actions(tables);
        // Set anew for each test, since one of them replaces it.
        start_directory = (root / "cwd").string();
        fs::create_directories(root / "Radios" / "Archive");
        draw_screen_frame();
    }
    Action edit() {
        // Stays -1 if the field never returns, so the caller's comparison with a real action
        // fails.
        Action action{-1};
        EXPECT_TRUE(
            test::run_scripted([&] { action = edit_archive_path(texts, 9, 14, {}, tables); }));
        return action;
    }
    void TearDown() override {
        // Leave the tree first, then delete it: the current directory lies inside.
        fs::current_path(old_cwd);
        fs::remove_all(root);
    }
    std::string shown(std::size_t width) { return test::text_at(9, 14, int(width)); }

    fs::path old_cwd, root;
    KeyActionTables tables;
};

TEST_F(ArchivePathTest, AnExistingDirectoryKeepsTheCaseTyped) {
    configuration.archive_path = "/x";
    test::script_action([] {
        EXPECT_EQ(test::text_at(1, 41, 16), "Enter Path Name.");
        return int(key::BACKSPACE);
    });
    // The second of two backspaces, one for each character of "/x".
    test::script_keys({key::BACKSPACE});
    const std::string typed = (root / "Radios" / "Archive").string();
    test::script_text(typed);
    test::script_keys({key::ENTER});
    const long bells = platform::bell_count();
    EXPECT_EQ(edit(), Action::next_field);
    EXPECT_EQ(configuration.archive_path, typed);
    // One column more than the path, to show that nothing follows it.
    EXPECT_EQ(shown(typed.size() + 1), typed + " ");
    EXPECT_EQ(texts.message, "");
    EXPECT_EQ(platform::bell_count(), bells);
    EXPECT_EQ(fs::current_path(), root / "cwd");
}

TEST_F(ArchivePathTest, AMissingDirectoryStaysAsTypedWithAWarning) {
    configuration.archive_path = "";
    test::script_text("/No/Such/Dir");
    test::script_keys({key::F10});
    const long bells = platform::bell_count();
    EXPECT_EQ(edit(), Action::exit);
    EXPECT_EQ(configuration.archive_path, "/No/Such/Dir");
    EXPECT_EQ(texts.message, "WARNING: Archive Path Not Found|on Currently Mounted Disk Drive.");
    EXPECT_EQ(platform::bell_count(), bells + 1);
    EXPECT_FALSE(fs::exists("/No/Such/Dir"));
    EXPECT_EQ(fs::current_path(), root / "cwd");
}

TEST_F(ArchivePathTest, ClearingTheFieldGivesTheStartDirectory) {
    configuration.archive_path = "/ab";
    // Three backspaces for two characters: the extra one on the empty field does no harm.
    test::script_keys({key::BACKSPACE, key::BACKSPACE, key::BACKSPACE, key::TAB});
    EXPECT_EQ(edit(), Action::next_field);
    EXPECT_EQ(configuration.archive_path, start_directory);
    EXPECT_EQ(shown(start_directory.size()), start_directory);
    EXPECT_EQ(texts.message, "");

    // A start directory longer than the field is kept whole; the field shows
    // what fits.
    start_directory = "/" + std::string(80, 'q');
    test::script_keys({key::ENTER});
    configuration.archive_path = "";
    EXPECT_EQ(edit(), Action::next_field);
    EXPECT_EQ(configuration.archive_path, start_directory);
    // The path has 81 characters; the field shows 63 and column 64 stays blank.
    EXPECT_EQ(shown(64), start_directory.substr(0, 63) + " ");
}

TEST_F(ArchivePathTest, TheFieldTakesSixtyThreeCharacters) {
    configuration.archive_path = "";
    // 71 characters are typed; the slash and 62 letters are kept, the other eight dropped.
    test::script_text("/" + std::string(70, 'p'));
    test::script_keys({key::ENTER});
    EXPECT_EQ(edit(), Action::next_field);
    EXPECT_EQ(configuration.archive_path, "/" + std::string(62, 'p'));
}

// Start-up reads the configuration, takes its serial port and keeps the
// program's own help files when the file names none; F1 on the main menu
// then shows the main menu's help.
}  // namespace
}  // namespace qn
