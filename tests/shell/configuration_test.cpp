/*
 * Checks how the four-line configuration file (archive, backup, help, port) is found, parsed and
 * written, and how start-up acts on it. Reading fills the global configuration, and writing takes
 * its values from there, so the tests reset or mark that global to see what a call changed. A read
 * tries the current directory before the program directory, while a write goes to the program
 * directory; the fixture keeps the two apart. Reader and writer share the limits on a value: at
 * most 63 characters, no blanks, and no refused character at the start. The last tests run the
 * whole workbench from scripted keys on the simulated radio.
 */
#include "shell/configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/screen.h"
#include "radiolink/serial_bus.h"
#include "shell/startup.h"
#include "sim/sim.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and NUL bytes exactly as the cases give them. The stream
// closes at the end of the statement, so the content can be read back at once.
void write_file(const fs::path& path, std::string_view content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Returns an empty string for a missing file as well as for an empty one.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test runs in a fresh current directory with a program directory of its own.
class ConfigurationTest : public ::testing::Test {
protected:
    // The program directory is named but not created, so a test that wants a file there has to
    // make it first. The help path is a marker: finding "/before" later proves that a read left it
    // alone.
    void SetUp() override {
        fs::create_directories(root / "cwd");
        // The tests read by bare file name, so the current directory of the whole process decides
        // which file is found.
        fs::current_path(root / "cwd");
        program_directory = (root / "program").string();
        configuration.help_path = "/before";
    }
    // Replaces the file in the current directory, the place searched first.
    void config_file(std::string_view content) {
        write_file(root / "cwd" / "W38CONFG.HLV", content);
    }

    test::IsolatedFiles files;  // start-up finds its program directory below it
    // Has to stay below files: members are initialised in the order they are declared, and this
    // one takes its value from it.
    const fs::path root = files.path();
};

TEST_F(ConfigurationTest, ReadsFourLinesKeepingTheCaseOfPaths) {
    // The empty second line is a valid value and not a missing line. The port is in lower case to
    // show that it is raised to capitals while the paths keep their case.
    config_file("/home/tech/archive/\n\n/usr/share/qn/Help\ncom2\n");
    EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::ok);
    EXPECT_EQ(configuration.archive_path, "/home/tech/archive/");
    EXPECT_EQ(configuration.backup_path, "");
    EXPECT_EQ(configuration.help_path, "/usr/share/qn/Help");
    EXPECT_EQ(configuration.port_name, "COM2");
    EXPECT_EQ(configured_port(), 2);
}

TEST_F(ConfigurationTest, LineRules) {
    // A row with file_error still lists values, because a file with four acceptable lines is
    // stored even when its port name is not valid.
    struct Case {
        const char* name;
        std::string content;
        ScreenResult result;
        std::string archive, backup, help, port;
    };
    const std::string a63(63, 'a');
    // The port keeps four characters in capitals, so "/help" in that place is stored as "/HEL". A
    // form feed ends a word just as a blank does. The NUL row gives its length because a plain
    // literal would stop at the NUL; 16 characters end just after COM1, without the line end.
    const Case cases[] = {
        {"first word only, blanks and tabs around it",
         "  /arch  old notes\n\t/back\tx\n/help\fy\nCOM1 z\n", ScreenResult::ok, "/arch", "/back",
         "/help", "COM1"},
        {"white space only gives an empty value", "   \n\t\r\n/h\nCOM1\n", ScreenResult::ok, "", "",
         "/h", "COM1"},
        {"DOS line ends", "/a\r\n/b\r\n/c\r\nCOM2\r\n", ScreenResult::ok, "/a", "/b", "/c", "COM2"},
        {"no line end on the last line", "/a\n/b\n/c\nCOM1", ScreenResult::ok, "/a", "/b", "/c",
         "COM1"},
        {"lines after the fourth are ignored", "/a\n/b\n/c\nCOM1\n*junk\n(more\n", ScreenResult::ok,
         "/a", "/b", "/c", "COM1"},
        {"a refused character further on is accepted", "/a*b\n/c(d)\n/e;f\nCOM1\n",
         ScreenResult::ok, "/a*b", "/c(d)", "/e;f", "COM1"},
        {"a line of exactly 63 characters is one line", a63 + "\n/b\n/c\nCOM1\n", ScreenResult::ok,
         a63, "/b", "/c", "COM1"},
        {"the same with a DOS line end", a63 + "\r\n/b\n/c\nCOM1\n", ScreenResult::ok, a63, "/b",
         "/c", "COM1"},
        // 70 characters: 63, then the other 7 as the second line; the help
        // path becomes the port name, which is invalid, but stays stored.
        {"a longer line goes on as the next line", std::string(70, 'x') + "\n\n/help\nCOM1\n",
         ScreenResult::file_error, std::string(63, 'x'), "xxxxxxx", "", "/HEL"},
        {"port other than COM1 or COM2: stored, but invalid", "/a\n/b\n/c\nCOM3\n",
         ScreenResult::file_error, "/a", "/b", "/c", "COM3"},
        {"an empty port name", "/a\n/b\n/c\n\n", ScreenResult::file_error, "/a", "/b", "/c", ""},
        {"a NUL ends the line's text", std::string("/a\0zz\n/b\n/c\nCOM1\n", 16), ScreenResult::ok,
         "/a", "/b", "/c", "COM1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from defaults, so a value left by the row before cannot pass for one read from
        // this file.
        configuration = Configuration{};
        config_file(c.content);
        EXPECT_EQ(read_configuration("W38CONFG.HLV"), c.result);
        EXPECT_EQ(configuration.archive_path, c.archive);
        EXPECT_EQ(configuration.backup_path, c.backup);
        EXPECT_EQ(configuration.help_path, c.help);
        EXPECT_EQ(configuration.port_name, c.port);
    }
}

// In contrast to a bad port name, a missing line or a refused first character rejects the file
// before anything is stored, including the good lines ahead of the bad one.
TEST_F(ConfigurationTest, InvalidFilesChangeNothing) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"three lines", "/a\n/b\n/c\n"},
        {"first word starting with *", "/a\n*b\n/c\nCOM1\n"},
        {"a refused word after blanks", "/a\n/b\n   <c\nCOM1\n"},
        {"a refused first word on the fourth line", "/a\n/b\n/c\n\"COM1\"\n"},
    };
    // The configuration is not reset between rows, so a value stored by one rejected file would
    // also show in the rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_file(c.content);
        EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::file_error);
        EXPECT_EQ(configuration.archive_path, "");
        EXPECT_EQ(configuration.help_path, "/before");
        EXPECT_EQ(configuration.port_name, "COM1");
    }
    // Tries each refused character at the start of the third line, with valid lines around it, so
    // that character is the one reason for the failure.
    for (char refused : std::string("\"[]|<>+=;,*()^%")) {
        SCOPED_TRACE(refused);
        config_file(std::string("/a\n/b\n") + refused + "c\nCOM1\n");
        EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::file_error);
        EXPECT_EQ(configuration.help_path, "/before");
    }
}

TEST_F(ConfigurationTest, RandomBytesAreRefusedWithoutHarm) {
    // A fixed seed gives the same 200 files on every run, so a failing round can be repeated by
    // its number.
    std::mt19937 random(3300);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 599 bytes, which covers empty files as well as lines far over 63
        // characters.
        std::string bytes(std::size_t(random() % 600), '\0');
        for (char& b : bytes) b = char(random());
        config_file(bytes);
        SCOPED_TRACE(round);
        EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::file_error);
    }
}

TEST_F(ConfigurationTest, LooksInTheCurrentDirectoryThenTheProgramDirectory) {
    // Neither place has the file yet, and the program directory does not even exist; that is an
    // ordinary failure and not an exception.
    EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::file_error);

    fs::create_directories(program_directory);
    write_file(fs::path(program_directory) / "W38CONFG.HLV", "/p\n\n/ph\nCOM2\n");
    EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::ok);
    EXPECT_EQ(configuration.archive_path, "/p");

    // Both places now have a file, and the one in the current directory wins.
    config_file("/c\n\n/ch\nCOM1\n");
    EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::ok);
    EXPECT_EQ(configuration.archive_path, "/c");
    EXPECT_EQ(configured_port(), 1);

    // A directory by that name is no file.
    fs::remove(root / "cwd" / "W38CONFG.HLV");
    fs::create_directory(root / "cwd" / "W38CONFG.HLV");
    // The search passes over the directory and goes on to the program directory, whose file is
    // still there from above.
    EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::ok);
    EXPECT_EQ(configuration.archive_path, "/p");
}

TEST_F(ConfigurationTest, WritesToTheProgramDirectoryAndReadsBack) {
    configuration = {"/srv/radios/Archive", "", "/usr/share/qn3300/help", "COM2"};
    // Created, with its parents, when first written.
    program_directory = (root / "home" / ".config" / "qn3300").string();
    ASSERT_EQ(write_configuration("W38CONFG.HLV"), ScreenResult::ok) << configuration_write_error();
    const fs::path written = fs::path(program_directory) / "W38CONFG.HLV";
    // An empty value is written as an empty line, so the later values keep their places when the
    // file is read back.
    EXPECT_EQ(read_file(written), "/srv/radios/Archive\n\n/usr/share/qn3300/help\nCOM2\n");
    EXPECT_FALSE(fs::exists(root / "cwd" / "W38CONFG.HLV"));

    // Cleared first, so the values checked next can have come from the file alone.
    configuration = Configuration{};
    EXPECT_EQ(read_configuration("W38CONFG.HLV"), ScreenResult::ok);
    EXPECT_EQ(configuration.archive_path, "/srv/radios/Archive");
    EXPECT_EQ(configuration.help_path, "/usr/share/qn3300/help");
    EXPECT_EQ(configuration.port_name, "COM2");

    // Replacing keeps the file's permissions and leaves nothing else behind.
    fs::permissions(written, fs::perms::owner_read | fs::perms::owner_write);
    configuration.backup_path = "/mnt/backup";
    ASSERT_EQ(write_configuration("W38CONFG.HLV"), ScreenResult::ok);
    EXPECT_EQ(read_file(written),
              "/srv/radios/Archive\n/mnt/backup\n/usr/share/qn3300/help\nCOM2\n");
    EXPECT_EQ(fs::status(written).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // One entry means that the second write left no temporary or backup file beside the
    // configuration.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(program_directory)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ConfigurationTest, FailedWritesLeaveTheOldFileAndTheValues) {
    fs::create_directories(program_directory);
    const fs::path written = fs::path(program_directory) / "W38CONFG.HLV";
    // A valid file to start from; its exact bytes are compared after each failed write.
    write_file(written, "/old\n\n/oldhelp\nCOM1\n");

    struct Case {
        const char* name;
        Configuration values;
    };
    // Each value would come back changed or be refused by the reader: "/home/tech/My Radios" would
    // be cut at the blank, and the slash plus 63 letters makes 64 characters, one too many for a
    // line.
    const Case cases[] = {
        {"a blank in a path", {"/home/tech/My Radios", "", "/h", "COM1"}},
        {"a path longer than 63 characters", {"/" + std::string(63, 'd'), "", "/h", "COM1"}},
        {"a path the reader refuses", {"/a", "(b)", "/h", "COM1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configuration = c.values;
        EXPECT_EQ(write_configuration("W38CONFG.HLV"), ScreenResult::file_error);
        EXPECT_FALSE(configuration_write_error().empty());
        // The rejected values stay in memory.
        EXPECT_EQ(configuration.archive_path, c.values.archive_path);
        EXPECT_EQ(read_file(written), "/old\n\n/oldhelp\nCOM1\n");
    }

    // The program directory cannot be made: a file is in its way.
    configuration = {"/a", "", "/h", "COM1"};
    // A plain file stands where a parent directory is needed, so creating the program directory
    // fails, and the message has to name the path.
    write_file(root / "blocker", "");
    program_directory = (root / "blocker" / "qn3300").string();
    EXPECT_EQ(write_configuration("W38CONFG.HLV"), ScreenResult::file_error);
    EXPECT_NE(configuration_write_error().find("blocker"), std::string::npos)
        << configuration_write_error();

    // The name is taken by a directory, which stays as it was.
    program_directory = (root / "program2").string();
    // Creates a directory under the configuration file's own name, so the program directory is
    // usable and the final file is what cannot be put in place.
    fs::create_directories(fs::path(program_directory) / "W38CONFG.HLV");
    EXPECT_EQ(write_configuration("W38CONFG.HLV"), ScreenResult::file_error);
    EXPECT_TRUE(fs::is_directory(fs::path(program_directory) / "W38CONFG.HLV"));
}

// Fixes the edges of the rule: 63 characters fit and 64 do not, white space is refused anywhere,
// and a character such as * is refused at the start alone. Empty is allowed, since a path may be
// left blank.
TEST(ConfigurationValues, Storable) {
    EXPECT_TRUE(configuration_value_storable(""));
    EXPECT_TRUE(configuration_value_storable("/home/tech/radios"));
    EXPECT_TRUE(configuration_value_storable(std::string(63, 'a')));
    EXPECT_FALSE(configuration_value_storable(std::string(64, 'a')));
    EXPECT_FALSE(configuration_value_storable("a b"));
    EXPECT_FALSE(configuration_value_storable("a\tb"));
    EXPECT_FALSE(configuration_value_storable("*a"));
    EXPECT_TRUE(configuration_value_storable("a*"));
}

class StartupConfigurationTest : public ConfigurationTest {
protected:
    void SetUp() override {
        // The override replaces the base version, so without this call the directories and the
        // help marker would not be set up.
        ConfigurationTest::SetUp();
        test::use_simulated_radio();
    }
};

// The script is a queue of keys and actions used up in order. An action runs when the program asks
// for its next key, checks the screen at that moment and returns the key to press.
TEST_F(StartupConfigurationTest, NoConfigurationKeepsComOneAndTheProgramsHelp) {
    test::script_keys({' '});
    test::script_action([] {  // no configuration: the Setup screen comes first
        EXPECT_NE(test::text_at(4, 1, 39).find("SETUP"), std::string::npos);
        return int(key::F10);
    });
    test::script_keys({key::F10});  // leaving without saving, in the box that asks
    // Runs after Setup was left without saving, so these are the values start-up falls back on,
    // and the bus port has to agree with the port name.
    test::script_action([] {
        EXPECT_EQ(configuration.help_path, default_help_directory());
        EXPECT_EQ(configuration.port_name, "COM1");
        EXPECT_EQ(bus_port, 1);
        return int(key::F1);
    });
    test::script_action([] {
        EXPECT_EQ(test::text_at(4, 1, 10), "MAIN/HELP ");
        EXPECT_EQ(test::text_at(3, 1, 13), "PAGE 1  OF 4 ");
        EXPECT_EQ(test::text_at(6, 1, 9), "MAIN MENU");
        return int(key::PAGE_DOWN);
    });
    test::script_action([] {
        EXPECT_EQ(test::text_at(3, 1, 13), "PAGE 2  OF 4 ");
        EXPECT_EQ(test::text_at(6, 1, 21), "MAIN MENU (continued)");
        return int(key::F10);
    });
    // Shared by the two actions below: the first notes the count before the wrong key, the second
    // expects exactly one bell more. It is captured by reference, so it has to live until
    // run_scripted returns.
    long bells = 0;
    test::script_action([&] {
        EXPECT_EQ(test::text_at(4, 1, 5), "MAIN ");
        EXPECT_EQ(test::text_at(9, 7, 10), "F1  - HELP");
        bells = platform::bell_count();
        // F6 is no choice on the main menu; it is pressed to bring up the error text and the bell.
        return int(key::F6);
    });
    test::script_action([&] {
        EXPECT_EQ(test::text_at(4, 41, 18), "Not a Valid Entry.");
        EXPECT_EQ(platform::bell_count(), bells + 1);
        return int(key::F10);
    });
    // F10 from the action above and then F2 end the program, as in the next test.
    test::script_keys({key::F2});
    ASSERT_TRUE(test::run_scripted([] { EXPECT_EQ(run_workbench(), 0); }));
    // Nothing may be left in the queue; a leftover would mean that the program ended before the
    // checks were through.
    EXPECT_EQ(test::keys_left(), 0u);
}

TEST_F(StartupConfigurationTest, ComTwoFromTheConfigurationFile) {
    // A valid file in the current directory, so Setup does not come first and the script needs no
    // keys to leave it.
    config_file("/a\n\n/h\ncom2\n");
    test::script_keys({' '});
    test::script_action([] {
        EXPECT_EQ(configuration.port_name, "COM2");
        EXPECT_EQ(configuration.help_path, "/h");
        // The bus port follows the name in the file: com2 is stored as COM2 and selects port 2.
        EXPECT_EQ(bus_port, 2);
        return int(key::F10);
    });
    test::script_keys({key::F2});
    ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
}

}  // namespace
}  // namespace qn
