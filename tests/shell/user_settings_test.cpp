// The per-user settings file as the workbench and the commands read it.
#include "shell/user_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/harness.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

// Each row is written to a file named `settings`, read back and compared field by field, so a row
// states the complete result, including the fields that must stay empty or unset.
TEST(UserSettings, FilesAndWhatIsReadFromThem) {
    struct Case {
        std::string content;
        std::string com1, com2, printer;
        std::optional<bool> verify;
        std::string error;  // after the path; empty when the file is good
        // Has a default so that rows that do not concern `write` can leave it out.
        std::optional<bool> write_all = std::nullopt;
    };
    const Case cases[] = {
        {"com1 = /dev/ttyUSB0\ncom2=/dev/ttyUSB1\nprinter = |lpr -P office\nverify = off\n",
         "/dev/ttyUSB0", "/dev/ttyUSB1", "|lpr -P office", false, ""},
        {"# the bench PC\n\n   \t\ncom1 = /dev/ttyUSB0   # the left box\r\nverify = on",
         "/dev/ttyUSB0", "", "", true, ""},
        {"", "", "", "", std::nullopt, ""},
        {"com1 = /dev/a\ncom1 = /dev/b\n", "/dev/b", "", "", std::nullopt, ""},
        // A line longer than any buffer is still one line.
        {"printer = /tmp/" + std::string(3000, 'p') + "\ncom3 = x\n", "", "",
         "/tmp/" + std::string(3000, 'p'), std::nullopt,
         ", line 2: not a setting (com1, com2, printer = VALUE, verify = on|off or write = "
         "changed|all)"},
        {"\ncom1 = /dev/a\nbaud = 9600\n", "/dev/a", "", "", std::nullopt,
         ", line 3: not a setting (com1, com2, printer = VALUE, verify = on|off or write = "
         "changed|all)"},
        {"com2 =\n", "", "", "", std::nullopt, ", line 1: the setting needs a value"},
        {"# x\nprinter\n", "", "", "", std::nullopt, ", line 2: the setting needs a value"},
        {"verify = yes\n", "", "", "", std::nullopt, ", line 1: verify is 'on' or 'off'"},
        {"verify\n", "", "", "", std::nullopt, ", line 1: verify is 'on' or 'off'"},
        {"write = all\n", "", "", "", std::nullopt, "", true},
        {"write=changed # only what differs\n", "", "", "", std::nullopt, "", false},
        {"write = every\n", "", "", "", std::nullopt, ", line 1: write is 'changed' or 'all'"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that the row with the 3000-character printer value does not
        // flood a failure message.
        SCOPED_TRACE(c.content.substr(0, 40));
        { std::ofstream("settings", std::ios::binary) << c.content; }
        // Fresh for each row, because the reader leaves alone whatever a file does not mention and
        // values would otherwise carry over.
        UserSettings settings;
        std::string error;
        EXPECT_EQ(read_user_settings("settings", settings, error), c.error.empty());
        EXPECT_EQ(error, c.error.empty() ? "" : "settings" + c.error);
        EXPECT_EQ(settings.com1, c.com1);
        EXPECT_EQ(settings.com2, c.com2);
        EXPECT_EQ(settings.printer, c.printer);
        EXPECT_EQ(settings.verify, c.verify);
        EXPECT_EQ(settings.write_all, c.write_all);
    }
}

TEST(UserSettings, AMissingFileIsNoErrorADirectoryInItsPlaceIs) {
    const test::IsolatedFiles files;
    EXPECT_EQ(user_settings_path(), files.program_directory() + "/settings");
    UserSettings settings;
    // Set beforehand to show that a missing file leaves the caller's settings as they were instead
    // of clearing them.
    settings.com1 = "/dev/kept";
    std::string error;
    EXPECT_TRUE(read_user_settings(user_settings_path(), settings, error));
    EXPECT_EQ(settings.com1, "/dev/kept");
    EXPECT_EQ(error, "");

    // A directory where the file belongs.
    fs::create_directories(user_settings_path());
    // Only absence is excused. Something at the path that is not a regular file is reported, with
    // the path and the reason.
    EXPECT_FALSE(read_user_settings(user_settings_path(), settings, error));
    EXPECT_EQ(error, "cannot read " + user_settings_path() + ": not a regular file");
}

TEST(UserSettings, AFileThisUserMayNotReadIsNamedWithTheReason) {
    const test::IsolatedFiles files;
    // The stream below creates no directories, so the program directory has to exist first.
    fs::create_directories(files.program_directory());
    UserSettings settings;
    std::string error;
    // The temporary stream closes at the end of the statement, so the content is written before
    // chmod takes the permissions away.
    std::ofstream(user_settings_path()) << "com1 = /dev/ttyUSB0\n";
    ::chmod(user_settings_path().c_str(), 0);
    // Root can read a file of mode 0, in which case the refusal tested here cannot happen and the
    // test is skipped.
    if (::access(user_settings_path().c_str(), R_OK) == 0)
        GTEST_SKIP() << "the permissions do not keep this user out";
    EXPECT_FALSE(read_user_settings(user_settings_path(), settings, error));
    EXPECT_EQ(error, "cannot read " + user_settings_path() + ": Permission denied");
}

}  // namespace
}  // namespace qn
