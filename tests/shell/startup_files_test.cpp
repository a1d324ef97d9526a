// Start-up with and without its files: the Setup screen when the
// configuration is missing, the port it names, the setup file as the
// default workspace, and the main menu's way to the Get/Save menu and the
// Setup screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive/archive_file.h"
#include "radiolink/serial_bus.h"
#include "shell/configuration.h"
#include "shell/startup.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using test::script_action;
using test::script_keys;
using test::text_at;
using test::title_text;

// Creates the parent directories first, because an ofstream makes none and would fail silently.
// The stream is a temporary, so it is flushed and closed when the statement ends and the content
// is on disk when this returns.
void write_file(const fs::path& path, std::string_view content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A setup file: the default workspace with this serial number.
void write_setup_file(const fs::path& path, std::string_view serial) {
    Workspace ws;
    init_workspace_defaults(ws);
    set_field(ws, wsf::serial_number, serial);
    fs::create_directories(path.parent_path());
    // ASSERT_EQ returns from this helper alone when it fails; the test that called it is marked as
    // failed but runs on.
    ASSERT_EQ(write_archive_file(ws, path.string()), ScreenResult::ok);
}

// The `files` member is built before SetUp runs and removed after the test body, so each test
// starts in an empty temporary directory of its own, with the user's directories redirected there.
class StartupFilesTest : public ::testing::Test {
protected:
    void SetUp() override { test::use_simulated_radio(); }
    fs::path cwd() const { return files.path(); }
    fs::path program() const { return files.program_directory(); }
    // Writes four lines: archive directory, backup directory (left empty), help directory and
    // port. The file goes in the current directory, not the program directory, and the tests rely
    // on that to tell which of the two was used.
    void write_configuration_file(std::string_view port) const {
        write_file(cwd() / "W38CONFG.HLV", files.path() + "\n\n" + std::string(QN_HELP_DIR) + "\n" +
                                               std::string(port) + "\n");
    }
    // The title screen, then `check` on the first screen after it, which is
    // left with F10; then the main menu is left with F10 and F2.
    void run_to_first_screen(const std::function<void()>& check, bool first_is_main_menu) {
        // The whole script is queued before run_workbench starts below. Steps are taken in the
        // order the program asks for keys, so a screen too many or too few shifts every later
        // check onto the wrong screen.
        script_keys({' '});
        script_action([check] {
            check();
            return int(key::F10);
        });
        if (!first_is_main_menu) {
            // Setup left with nothing saved asks first; F10 leaves without saving.
            script_action([] {
                EXPECT_TRUE(test::screen_shows("Setup Opens Again at the Next Start."));
                return int(key::F10);
            });
            script_action([] {
                EXPECT_EQ(title_text(), "MAIN");
                return int(key::F10);
            });
        }
        // Answers what the main menu asks after F10, which ends run_workbench.
        script_keys({key::F2});
        // Starts at -1 so that a run cut short cannot pass for the expected exit status 0.
        int status = -1;
        ASSERT_TRUE(test::run_scripted([&] { status = run_workbench(); }));
        EXPECT_EQ(status, 0);
        // Nothing left over means the program asked for every scripted key and did not end before
        // the last screen.
        EXPECT_EQ(test::keys_left(), 0u);
    }

    test::IsolatedFiles files;
};

// Three starts in a row: the first leaves Setup unsaved, the second must therefore open Setup
// again and saves there, and the third finds the saved file and goes straight to the menu.
TEST_F(StartupFilesTest, WithoutAConfigurationTheSetupScreenOpensFirst) {
    run_to_first_screen([] { EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIGURATION"); }, false);
    // The buffers outlive run_workbench, so they are released between runs to let the next one
    // start afresh.
    free_program_buffers();

    // Saved there, it is read at the next start, which goes to the menu.
    script_keys({' ', key::F8, key::F8, key::F10});
    // After a save, F10 goes from Setup directly to the main menu; the question that
    // run_to_first_screen expects for an unsaved exit does not come.
    script_action([] {
        EXPECT_EQ(title_text(), "MAIN");
        return int(key::F10);
    });
    script_keys({key::F2});
    ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
    free_program_buffers();
    // With no configuration read at start-up, Setup saves into the program directory.
    EXPECT_TRUE(fs::exists(program() / "W38CONFG.HLV"));
    run_to_first_screen([] { EXPECT_EQ(title_text(), "MAIN"); }, true);
}

TEST_F(StartupFilesTest, TheConfiguredPortIsUsed) {
    // The lower-case spelling must work as well. COM1 comes last, so the run also shows that the
    // port goes back from 2 to 1 and is not kept from the start before.
    for (const char* port : {"COM2", "com2", "COM1"}) {
        SCOPED_TRACE(port);
        write_configuration_file(port);
        run_to_first_screen([] { EXPECT_EQ(title_text(), "MAIN"); }, true);
        // The expected number comes from the last character of the name: "com2" ends in '2' and
        // gives 2, "COM1" gives 1.
        EXPECT_EQ(int(bus_port), std::string_view(port).back() == '2' ? 2 : 1);
        free_program_buffers();
    }
}

TEST_F(StartupFilesTest, TheSetupFileIsTheDefaultWorkspace) {
    write_configuration_file("COM1");
    struct Case {
        bool in_current, in_program;
        const char* serial;
    };
    // With both files present the one in the current directory wins; with one in the program
    // directory alone, that is used; with neither, the built-in workspace appears with serial
    // number 7510000000.
    for (const Case c : {Case{true, true, "7511111111"}, Case{false, true, "7512222222"},
                         Case{false, false, "7510000000"}}) {
        SCOPED_TRACE(c.serial);
        // Clears what the previous case left behind, since the first case writes both files.
        // Removing a file that does not exist is not an error for fs::remove.
        fs::remove(cwd() / "W38SETUP.HLV");
        fs::remove(program() / "W38SETUP.HLV");
        if (c.in_current) write_setup_file(cwd() / "W38SETUP.HLV", "7511111111");
        if (c.in_program) write_setup_file(program() / "W38SETUP.HLV", "7512222222");
        // These differ from the defaults in all seven places, so the comparison below passes only
        // if start-up really set the values again.
        wide_deviation_values = {1, 2, 3, 4, 5, 6, 7};
        run_to_first_screen([&] { EXPECT_EQ(text_at(3, 20, 10), c.serial); }, true);
        ASSERT_NE(workspace, nullptr);
        EXPECT_EQ(field_text(*workspace, wsf::serial_number), c.serial);
        // Loading the default workspace must not count as an edit: the snapshot has to match what
        // was loaded.
        EXPECT_FALSE(workspace_changed(workspace_snapshot, *workspace));
        const std::array<int, WIDE_DEVIATION_COUNT> defaults = {12, 12, 12, 12, 12, 10, 10};
        EXPECT_EQ(wide_deviation_values, defaults);
        free_program_buffers();
    }
}

TEST_F(StartupFilesTest, TheMainMenuOpensGetSaveAndSetup) {
    write_configuration_file("COM1");
    // Space leaves the title screen and F3 opens the Get/Save menu from the main menu. F10 then
    // comes back, and F9 opens Setup.
    script_keys({' ', key::F3});
    script_action([] {
        EXPECT_EQ(title_text(), "GET-SAVE");
        return int(key::F10);
    });
    script_action([] {
        EXPECT_EQ(title_text(), "MAIN");
        return int(key::F9);
    });
    script_action([] {
        EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIGURATION");
        return int(key::F8);
    });
    // The F8 returned by the check above and this one make up the two presses that save; ESC then
    // leaves Setup.
    script_keys({key::F8, key::ESC});
    script_action([] {
        EXPECT_EQ(title_text(), "MAIN");
        EXPECT_EQ(text_at(3, 41, 21), "Config File Saved OK.");  // what Setup left
        return int(key::F10);
    });
    script_keys({key::F2});
    ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
    EXPECT_EQ(test::keys_left(), 0u);
    // Saved over the file that was read, which the next start reads first.
    EXPECT_EQ(configuration_file_path(CONFIGURATION_FILE_NAME), (cwd() / "W38CONFG.HLV").string());
    // The save went to the file that was read, so no second copy may appear in the program
    // directory.
    EXPECT_FALSE(fs::exists(program() / "W38CONFG.HLV"));
}

TEST_F(StartupFilesTest, AFirstStartProposesPerUserDataDirectories) {
    // IsolatedFiles points XDG_DATA_HOME at `data` below its own directory, so the proposed paths
    // can be predicted here.
    const fs::path data = files.path() + "/data/qn3300";
    script_keys({' '});
    script_action([&] {
        EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIGURATION");
        EXPECT_EQ(test::trimmed(text_at(9, 14, 64)), (data / "archives").string());
        EXPECT_EQ(test::trimmed(text_at(11, 14, 64)), (data / "backups").string());
        return int(key::F8);
    });
    // Together with the F8 returned above, this saves the proposals unedited, and F10 then leaves
    // for the main menu.
    script_keys({key::F8, key::F10});
    script_action([] {
        EXPECT_EQ(title_text(), "MAIN");
        return int(key::F10);
    });
    script_keys({key::F2});
    ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
    // The proposed directories must exist after the run, although nothing in the test creates
    // them.
    EXPECT_TRUE(fs::is_directory(data / "archives"));
    EXPECT_TRUE(fs::is_directory(data / "backups"));
    // The first line of the file holds the archive directory and the second the backup directory,
    // the order write_configuration_file uses too.
    std::ifstream in(program() / "W38CONFG.HLV");
    std::string archive, backup;
    std::getline(in, archive);
    std::getline(in, backup);
    EXPECT_EQ(archive, (data / "archives").string());
    EXPECT_EQ(backup, (data / "backups").string());
}

TEST_F(StartupFilesTest, SetupPassesOnlyItsSavedMessageToTheMainMenu) {
    write_configuration_file("COM1");
    // F9 opens Setup from the main menu. The first Enter moves past the archive path, so the text
    // typed next lands in the backup path, which the configuration left empty.
    script_keys({' ', key::F9, key::ENTER});
    test::script_text("/no/such/backup");
    script_keys({key::ENTER});
    script_action([] {
        EXPECT_TRUE(test::screen_shows("WARNING: Backup Path Not Found On"));
        return int(key::F10);
    });
    script_action([] {
        EXPECT_EQ(title_text(), "MAIN");
        // The counterpart of the "Config File Saved OK." check in the test before: that message is
        // carried over to the menu, a warning is not.
        EXPECT_FALSE(test::screen_shows("WARNING: Backup Path Not Found On"));
        return int(key::F10);
    });
    script_keys({key::F2});
    ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
    EXPECT_EQ(test::keys_left(), 0u);
}

}  // namespace
}  // namespace qn
