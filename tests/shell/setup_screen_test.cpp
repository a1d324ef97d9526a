// The Setup screen: its fields and their order, the path tests, the port,
// COM TEST against the simulated radio (and a port that will not open), the
// save of W38CONFG.HLV, and help.
#include "shell/setup_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/serial_tty.h"
#include "radiolink/serial_bus.h"
#include "shell/configuration.h"
#include "shell/startup.h"
#include "sim/sim.h"
#include "support/harness.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using test::message_line;
using test::prompt_line;
using test::screen_shows;
using test::script_keys;
using test::script_text;
using test::status_line;
using test::text_at;
using test::then;
using test::title_text;
using test::trimmed;

// Returns the file's bytes unchanged, or an empty string if it cannot be opened.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr int ARCHIVE_ROW = 9, BACKUP_ROW = 11, HELP_ROW = 13, PORT_ROW = 18;

// The field being edited: the one whose highlight starts left of its value.
int current_field_row() {
    // The path values start in column 14 and the port in column 29, so the cell just before them
    // is looked at. It is highlighted even when the value is empty. The result is -1 if no field
    // is highlighted.
    for (int row : {ARCHIVE_ROW, BACKUP_ROW, HELP_ROW})
        if (screen_cell(row, 13).attr == ATTR_HIGHLIGHT) return row;
    if (screen_cell(PORT_ROW, 28).attr == ATTR_HIGHLIGHT) return PORT_ROW;
    return -1;
}

class SetupScreenTest : public ::testing::Test {
protected:
    ScreenTexts texts;  // the texts the test runs its screens and editors with
    void SetUp() override {
        test::use_simulated_radio();
        serial_bus_init();
        program_directory = files.program_directory();
        configuration.archive_path = files.path();
        configuration.help_path = QN_HELP_DIR;
        fs::create_directory(files.path() + "/backup");
        // A workbench set up before: its configuration is on file.
        ASSERT_EQ(write_configuration(CONFIGURATION_FILE_NAME), ScreenResult::ok);
    }
    // As at a first start: no configuration file yet.
    static void first_start() {
        fs::remove(fs::path(program_directory) / CONFIGURATION_FILE_NAME);
        forget_configuration_source();
    }
    ScreenResult run(std::string_view prefix = "") {
        ScreenResult result{-1};
        EXPECT_TRUE(
            test::run_scripted([&] { result = open_screen(run_setup_screen, prefix, texts); }));
        EXPECT_EQ(test::keys_left(), 0u);
        return result;
    }
    static void clear_field(std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) test::script_keys({key::BACKSPACE});
    }

    test::IsolatedFiles files;
};

TEST_F(SetupScreenTest, GoldenScreen) {
    configuration.archive_path = "/srv/radios/archive";
    configuration.backup_path = "/mnt/usb/backup";
    configuration.help_path = "/usr/share/qn3300/help";
    configuration.port_name = "COM2";
    then(key::F10, [] { test::expect_golden_screen("setup_screen"); });
    EXPECT_EQ(run(), ScreenResult::ok);
}

TEST_F(SetupScreenTest, FieldOrderWrapsBothWays) {
    const struct {
        int key_code;
        int row;  // where the key is pressed
    } steps[] = {
        {key::ENTER, ARCHIVE_ROW},  {key::TAB, BACKUP_ROW},        {key::ENTER, HELP_ROW},
        {key::ENTER, PORT_ROW},     {key::SHIFT_TAB, ARCHIVE_ROW}, {key::HOME, PORT_ROW},
        {key::END, ARCHIVE_ROW},    {key::PAGE_UP, PORT_ROW},      {key::PAGE_DOWN, PORT_ROW},
        {key::SHIFT_TAB, PORT_ROW}, {key::F10, HELP_ROW},
    };
    for (const auto& step : steps)
        then(step.key_code, [row = step.row] {
            EXPECT_EQ(current_field_row(), row);
            EXPECT_EQ(prompt_line(0), row == PORT_ROW ? "Use \x18\x19 Keys to Select."
                                      : row == ARCHIVE_ROW
                                          ? "Enter Path Name."
                                          : "Use <ENTER> to Advance to Next Field.");
        });
    EXPECT_EQ(run(), ScreenResult::ok);
}

TEST_F(SetupScreenTest, PathsAreTestedAndKeptAsTyped) {
    start_directory = "/somewhere/else";  // taken again when the screen opens
    const std::string backup = files.path() + "/backup";
    clear_field(configuration.archive_path.size());
    script_keys({key::ENTER});  // archive emptied: the start directory
    script_text("/No/Such/Backup");
    long bells = 0;
    then(key::ENTER, [&] { bells = platform::bell_count(); });
    // Help emptied: an empty help path fails the test too.
    then(key::DEL, [&] {
        EXPECT_EQ(platform::bell_count(), bells + 1);
        EXPECT_EQ(message_line(), "WARNING: Backup Path Not Found On");
        EXPECT_EQ(trimmed(text_at(BACKUP_ROW, 14, 63)), "/No/Such/Backup");
        EXPECT_EQ(trimmed(text_at(ARCHIVE_ROW, 14, 63)), files.path());
    });
    clear_field(std::string(QN_HELP_DIR).size());
    then(key::ENTER, [&] { bells = platform::bell_count(); });
    then(key::ENTER, [&] {  // the port field
        EXPECT_EQ(platform::bell_count(), bells + 1);
        EXPECT_EQ(message_line(), "WARNING: Help Path Not Found On");
    });
    // A backup path that exists, and an empty one, pass without a word.
    then(key::ENTER, [] { EXPECT_EQ(message_line(), ""); });
    clear_field(15);
    script_text(backup);
    then(key::ENTER, [&] { bells = platform::bell_count(); });
    then(key::SHIFT_TAB, [&] {
        EXPECT_EQ(platform::bell_count(), bells);
        EXPECT_EQ(message_line(), "");
    });
    clear_field(backup.size());
    then(key::F10, [&] { bells = platform::bell_count(); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(platform::bell_count(), bells);
    EXPECT_EQ(start_directory, files.path());
    EXPECT_EQ(configuration.archive_path, files.path());
    EXPECT_EQ(configuration.backup_path, "");
    EXPECT_EQ(configuration.help_path, "");
}

TEST_F(SetupScreenTest, ThePortIsUsedAtOnce) {
    script_keys({key::END, key::UP});
    then(key::ENTER, [] { EXPECT_EQ(text_at(PORT_ROW, 29, 4), "COM2"); });
    then(key::F10, [] { EXPECT_EQ(bus_port, 2); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(configuration.port_name, "COM2");
    EXPECT_TRUE(platform::serial_is_open());

    // A name read from a file that is neither port becomes the COM1 shown.
    configuration.port_name = "LPT1";
    script_keys({key::END});
    then(key::F10, [] { EXPECT_EQ(text_at(PORT_ROW, 29, 4), "LPT1"); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(configuration.port_name, "COM1");
    EXPECT_EQ(bus_port, 1);
}

TEST_F(SetupScreenTest, ComTestShowsTheRomVersionOrFails) {
    struct Case {
        std::function<void()> arrange;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {[] {},
         {"COM TEST Passed!", "ROM Version = F5", "Echo Round Trip = 0.0 ms",
          "Press Any Key To Continue"}},
        // Late echoes from the simulated box: there is no USB adapter to blame.
        {[] {
             sim::adapter() = sim::Adapter{16'000, 0};
         },
         {"COM TEST Passed!", "Echo Round Trip = 16.0 ms"}},
        // Not filtered as a codeplug read would be.
        {[] { sim::set_rom_version(0x3C); }, {"COM TEST Passed!", "ROM Version = 3C"}},
        {[] { sim::faults().no_interface = true; },
         {"COM TEST Failed!", "Check Setup", "Press Any Key To Continue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown[0] + " " + (c.shown.size() > 1 ? c.shown[1] : ""));
        sim::reset();
        c.arrange();
        script_keys({key::F3});
        then('x', [&] {
            for (const std::string& text : c.shown) EXPECT_TRUE(screen_shows(text)) << text;
            EXPECT_FALSE(screen_shows("not found"));
            EXPECT_FALSE(screen_shows("latency timer"));
        });
        then(key::F10, [] { EXPECT_FALSE(screen_shows("COM TEST")); });
        EXPECT_EQ(run(), ScreenResult::ok);
    }
}

TEST_F(SetupScreenTest, ComTestSaysWhyThePortWillNotOpen) {
    platform::SerialOptions options;
    options.com1_device = files.path() + "/ttyNONE";
    ASSERT_TRUE(platform::configure_serial(options, nullptr));
    platform::use_serial_backend(platform::tty_serial());
    serial_bus_init();
    script_keys({key::F3});
    then(' ', [&] {
        EXPECT_TRUE(screen_shows("COM TEST Failed!"));
        EXPECT_TRUE(screen_shows("Check Setup"));
        EXPECT_TRUE(screen_shows("Serial port " + options.com1_device + " not found."));
        EXPECT_TRUE(screen_shows("Press Any Key To Continue"));
    });
    then(key::F10, [] {});
    EXPECT_EQ(run(), ScreenResult::ok);
}

TEST_F(SetupScreenTest, SaveWritesTheFileOnlyOnF8) {
    const fs::path file = fs::path(files.program_directory()) / "W38CONFG.HLV";
    const std::string before = read_file(file);
    configuration.backup_path = files.path() + "/backup";
    script_keys({key::F8});
    then(key::F10,
         [] { EXPECT_TRUE(screen_shows("SAVE will Replace Current Configuration File.")); });
    script_keys({key::F8, key::ESC});
    then(key::F8, [&] { EXPECT_EQ(read_file(file), before); });
    then(key::F8, [] { EXPECT_TRUE(screen_shows("Press F8 to SAVE Configuration.")); });
    then(key::F10, [] { EXPECT_EQ(message_line(), "Config File Saved OK."); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(read_file(file), configuration.archive_path + "\n" + configuration.backup_path +
                                   "\n" + std::string(QN_HELP_DIR) + "\nCOM1\n");
    // Left for the main menu, which shows it after the screen.
    EXPECT_EQ(texts.message, "Config File Saved OK.");
    EXPECT_EQ(texts.status, "");
}

TEST_F(SetupScreenTest, ASaveThatFailsSaysSo) {
    // The program directory cannot be made: a file stands in its way.
    fs::remove_all(files.program_directory());
    fs::create_directories(fs::path(files.program_directory()).parent_path());
    std::ofstream(files.program_directory()) << "in the way";
    script_keys({key::F8, key::F8});
    then(' ', [] {
        EXPECT_EQ(message_line(), "Config File NOT Saved.");
        EXPECT_TRUE(screen_shows("    ERROR OPENING SAVE FILE."));
        EXPECT_TRUE(screen_shows("qn3300"));  // the reason names what failed
    });
    then(key::ESC, [] { EXPECT_FALSE(screen_shows("ERROR OPENING SAVE FILE.")); });
    EXPECT_EQ(run(), ScreenResult::escape);
    EXPECT_NE(texts.message, "Config File Saved OK.");
}

// Paths as people type them: what the screen proposes goes at the first
// character; once the technician has typed into a field it is theirs.
TEST_F(SetupScreenTest, TypingReplacesAProposedPathOnly) {
    const std::string proposed = configuration.archive_path;
    const std::string backup = files.path() + "/backup";
    configuration.backup_path = backup;
    script_text("/srv/radios");
    script_keys({key::ENTER});
    script_keys({key::BACKSPACE});  // backup: an editing key first keeps the proposal's text
    script_text("x");
    script_keys({key::ENTER, key::HOME});
    script_text("/a");  // the archive again: now the technician's own
    then(key::F10, [] { EXPECT_EQ(trimmed(text_at(ARCHIVE_ROW, 14, 63)), "/srv/radios/a"); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_NE(proposed, "/srv/radios");
    EXPECT_EQ(configuration.archive_path, "/srv/radios/a");
    EXPECT_EQ(configuration.backup_path, backup.substr(0, backup.size() - 1) + "x");
}

TEST_F(SetupScreenTest, CtrlUClearsAndRefusalsSayWhy) {
    const std::string full = "/" + std::string(62, 'p');
    long bells = 0;
    script_keys({CLEAR_LINE_KEY});
    script_text("/my");
    then(' ', [&] { bells = platform::bell_count(); });
    then('r', [&] {
        EXPECT_EQ(status_line(), "Config File Paths Cannot Hold Spaces.");
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    script_text("adios");
    then(key::TAB, [] { EXPECT_EQ(status_line(), ""); });
    script_text(full);  // the backup's proposal replaced, to the last column
    then('q', [&] { bells = platform::bell_count(); });
    then(key::F10, [&] {
        EXPECT_EQ(status_line(), "Field Full: 63 Characters at Most.");
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(configuration.archive_path, "/myradios");
    EXPECT_EQ(configuration.backup_path, full);
}

// The warning's second line shares its row with the status line: a refusal
// covers it until the next key.
TEST_F(SetupScreenTest, AWarningKeepsItsSecondLine) {
    script_keys({key::TAB, CLEAR_LINE_KEY});
    script_text("/No/Such/Backup");
    then(key::ENTER, [] {});
    then(0x01, [] {  // in the help field: Ctrl-A means nothing there
        EXPECT_EQ(message_line(), "WARNING: Backup Path Not Found On");
        EXPECT_EQ(status_line(), "Currently Mounted Disk Drive.");
    });
    then(key::LEFT, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
    then(key::F10, [] {
        EXPECT_EQ(message_line(), "WARNING: Backup Path Not Found On");
        EXPECT_EQ(status_line(), "Currently Mounted Disk Drive.");
    });
    EXPECT_EQ(run(), ScreenResult::ok);
}

// Without a configuration file the next start opens Setup again: leaving
// without F8 asks first.
TEST_F(SetupScreenTest, LeavingWithNothingSavedAsks) {
    const fs::path file = fs::path(files.program_directory()) / "W38CONFG.HLV";
    struct Case {
        std::string_view name;
        int leave, answer;
        bool saved;
    };
    const Case cases[] = {
        {"F10, then F10 leaves without saving", key::F10, key::F10, false},
        {"F10, then Esc leaves without saving", key::F10, key::ESC, false},
        {"Esc, then F8 saves and leaves", key::ESC, key::F8, true},
        {"F10, then F8", key::F10, key::F8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first_start();
        script_keys({c.leave});
        then(c.answer, [] {
            EXPECT_TRUE(screen_shows("The Configuration is NOT Saved Yet:"));
            EXPECT_TRUE(screen_shows("Setup Opens Again at the Next Start."));
        });
        const ScreenResult result = run();
        EXPECT_EQ(result, c.leave == key::ESC ? ScreenResult::escape : ScreenResult::ok);
        EXPECT_EQ(fs::exists(file), c.saved);
        EXPECT_EQ(configuration_on_file(), c.saved);
        EXPECT_EQ(texts.message, c.saved ? "Config File Saved OK." : "");
    }
    // Once saved, leaving asks nothing.
    script_keys({key::F10});
    EXPECT_EQ(run(), ScreenResult::ok);
}

TEST_F(SetupScreenTest, ASaveThatFailsInTheQuestionStaysOnTheScreen) {
    first_start();
    fs::remove_all(files.program_directory());
    fs::create_directories(fs::path(files.program_directory()).parent_path());
    std::ofstream(files.program_directory()) << "in the way";
    script_keys({key::F10, key::F8});
    then(' ', [] { EXPECT_TRUE(screen_shows("ERROR OPENING SAVE FILE.")); });
    then(key::F10, [] {  // back on the screen, on its field
        EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIGURATION");
        EXPECT_EQ(current_field_row(), ARCHIVE_ROW);
    });
    then(key::F10, [] { EXPECT_TRUE(screen_shows("The Configuration is NOT Saved Yet:")); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_FALSE(configuration_on_file());
}

TEST_F(SetupScreenTest, TheSaveBoxSaysWhetherItReplacesAFile) {
    for (const bool on_file : {true, false}) {
        SCOPED_TRACE(on_file);
        if (!on_file) first_start();
        script_keys({key::F8});
        then(key::F10, [on_file] {
            EXPECT_EQ(screen_shows("SAVE will Replace Current Configuration File."), on_file);
            EXPECT_EQ(screen_shows("SAVE will Create the Configuration File."), !on_file);
        });
        script_keys({key::F10});
        if (!on_file) script_keys({key::F10});  // and leaves without saving
        EXPECT_EQ(run(), ScreenResult::ok);
    }
}

TEST_F(SetupScreenTest, HelpOpensOnTheScreensFiles) {
    script_keys({key::F1});
    // The viewer's titles shown whole: the screen's name is shortened for them.
    then(key::F2, [] {
        EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIG/HELP");
        EXPECT_TRUE(screen_shows("IFB"));
    });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIG/HELP/KEYBOARD");
        EXPECT_TRUE(screen_shows("KEYS ON THE SETUP SCREEN"));
    });
    then(key::F9, [] {});
    then(key::F10, [] { EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIG/HELP/OTHER"); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIG/HELP"); });
    then(key::F1, [] {
        EXPECT_EQ(title_text(), "SETUP COMPUTER CONFIGURATION");
        EXPECT_EQ(text_at(8, 4, 18), "DEFAULT PATH NAMES");
        EXPECT_EQ(current_field_row(), ARCHIVE_ROW);
    });
    then(key::ESC, [] {});  // Esc in help leaves the screen
    EXPECT_EQ(run(), ScreenResult::escape);
}

}  // namespace
}  // namespace qn
