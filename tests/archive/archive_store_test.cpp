// The archive store: names from serial numbers, the directory scan and its
// boxes, the header peek, the save with its backup, the setup file load.
#include "archive/archive_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_support.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/keys.h"
#include "workspace/channels.h"

namespace qn {
namespace {

using namespace qn::test;

// Answers the next box with the key and keeps the screen it showed.
void answer_box(std::vector<std::string>& seen, int key_code) {
    // seen is held by reference and must outlive the scripted run. The screen is copied before the
    // key goes back, while the box is still up.
    script_action([&seen, key_code] {
        seen.push_back(screen_text());
        return key_code;
    });
}

bool shows(const std::string& screen, std::string_view text) {
    return screen.find(text) != std::string::npos;
}

// The prefix goes round with i % 3 and the seven digits are i itself, so no two names are alike: 0
// gives A7510000.000 and 250 gives A7490000.250. Twelve characters and the end mark fit in the 16
// bytes.
std::string archive_name(int i) {
    static const char* const prefixes[] = {"751", "749", "546"};
    char name[16];
    std::snprintf(name, sizeof name, "A%s%04d.%03d", prefixes[i % 3], i / 1000, i % 1000);
    return name;
}

// n archive files and some that only look like one.
void fill_archive(const ScratchDirectory& dir, int n) {
    for (int i = 0; i < n; ++i) write_whole_file(dir.file(archive_name(i)), "x");
    // Near misses, each wrong in its own way: the first letter, the prefix, the length before or
    // after the dot, a temporary name, a small letter, the setup file. A scan has to pass over all
    // seven.
    for (const char* other : {"B7510000.000", "A1234567.890", "A75100.000", "A7510000.0000",
                              ".A7510000.000.1-2-3.tmp", "a7510000.000", "W38SETUP.HLV"})
        write_whole_file(dir.file(other), "x");
}

// Keeps the current directory of the test process.
class CurrentDirectoryGuard {
public:
    // Declare it after the scratch directory a test moves into. Locals are destroyed in reverse
    // order, so the process has moved back out before the scratch object goes.
    CurrentDirectoryGuard() : saved_(fs::current_path()) {}
    ~CurrentDirectoryGuard() { fs::current_path(saved_); }

private:
    fs::path saved_;
};

TEST(ArchiveNames, FromSerialNumbers) {
    struct Case {
        std::string serial;
        char kind;
        const char* name;
    };
    // The first ten characters count, seven before the dot and three after. Letters become
    // capitals; anything but an ASCII letter or digit, and each missing place, becomes X. So
    // "../../etc/x" is cut to "../../etc/" and gives XXXXXXE.TCX. Two literals are split in the
    // middle because the digits that follow would otherwise be read as part of the escape.
    for (const Case& c : {
             Case{"7510000000", MAIN_COPY, "A7510000.000"},
             Case{"7510000000", BACKUP_COPY, "B7510000.000"},
             Case{"749ab12XYZ", MAIN_COPY, "A749AB12.XYZ"},
             Case{"751000000012345", MAIN_COPY, "A7510000.000"},  // ten characters only
             Case{"../../etc/x", MAIN_COPY, "AXXXXXXE.TCX"},
             Case{"a/b", MAIN_COPY, "AAXBXXXX.XXX"},
             Case{"\x01\xff", BACKUP_COPY, "BXXXXXXX.XXX"},
             Case{"          ", MAIN_COPY, "AXXXXXXX.XXX"},
             Case{"", MAIN_COPY, "AXXXXXXX.XXX"},
             Case{std::string("751\0"
                              "000000",
                              10),
                  MAIN_COPY, "A751X000.000"},
             Case{"751\xe9"
                  "000000",
                  MAIN_COPY, "A751X000.000"},  // not ASCII
             Case{"7510000.00", MAIN_COPY, "A7510000.X00"},
         })
        EXPECT_EQ(archive_file_name(c.serial, c.kind), c.name) << c.serial;
}

TEST(ArchiveNames, TheArchiveNameRule) {
    // After the prefix, letters are as good as digits.
    for (const char* name : {"A7510000.000", "A7490000.000", "A5461234.567", "A751ABCD.EFG"})
        EXPECT_TRUE(is_archive_name(name)) << name;
    // The dot must stand after eight characters with three behind it, the A must be a capital, and
    // 752 is not one of the known prefixes.
    for (const char* name : {"B7510000.000", "A1234567.890", "A75100.000", "A7510000.0000",
                             "a7510000.000", "A7520000.000", ""})
        EXPECT_FALSE(is_archive_name(name)) << name;
}

TEST(ArchiveNames, SerialFromTheEntryName) {
    struct Case {
        const char* name;
        const char* serial;
    };
    // The first letter and the dot go, and other characters that are no letter or digit are
    // dropped, not replaced. A damaged name therefore gives fewer than ten characters: "A751 -
    // -.000" leaves 751000. Small letters stay small here, while archive_file_name makes them
    // capitals.
    for (const Case c : {Case{"A7510000.000", "7510000000"}, Case{"A751abcd.EFG", "751abcdEFG"},
                         Case{"A751\x01\xff"
                              "00.000",
                              "75100000"},
                         Case{"A751 - -.000", "751000"}}) {
        ArchiveEntry entry{};
        std::snprintf(entry.name, sizeof entry.name, "%s", c.name);
        EXPECT_EQ(serial_from_archive_name(entry), c.serial) << c.name;
    }
}

TEST(ArchiveNames, DatesAsTheListShowsThem) {
    struct Case {
        int year, month, day;
        const char* text;
    };
    // A DOS date holds the years 1980 to 2107. Dates outside are moved to the nearest end, so 1970
    // shows as 01-01-80 and 2200 as 12-31-07, the last day of 2107.
    for (const Case c : {Case{2026, 3, 5, "03-05-26"}, Case{1999, 12, 31, "12-31-99"},
                         Case{1980, 1, 1, "01-01-80"}, Case{1970, 6, 1, "01-01-80"},
                         Case{2200, 6, 1, "12-31-07"}}) {
        ArchiveEntry entry{};
        entry.date = dos_date(c.year, c.month, c.day);
        EXPECT_EQ(archive_date_text(entry), c.text) << c.year;
    }
}

// Every archive file is listed, sorted by name, however many there are.
TEST(ArchiveScan, ListsEveryFileSortedByName) {
    ScreenTexts texts;
    // No file at all, one more than the forty entries of a screen page, and far more than that.
    // Even the first round has the seven near misses in its directory.
    for (const int files : {0, 41, 250}) {
        start_headless();
        ScratchDirectory dir;
        fill_archive(dir, files);
        const long bells = platform::bell_count();
        ArchiveTable table;
        // Starts at a value no scan gives, so a count that is never set shows up.
        int count = -1;
        ASSERT_TRUE(run_scripted([&] { count = scan_archive_directory(texts, dir.str(), table); }));
        EXPECT_EQ(count, files);
        EXPECT_EQ(table.count, files);
        EXPECT_EQ(platform::bell_count(), bells);  // no box

        std::vector<std::string> listed;
        for (int i = 0; i < table.count; ++i) {
            const std::string name = table.entries[std::size_t(i)].name;
            EXPECT_TRUE(is_archive_name(name)) << name;
            EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
            listed.push_back(name);
        }
        // is_sorted accepts equal neighbours, so the set in the next check is what rules out a
        // name listed twice.
        EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
        EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    }
}

TEST(ArchiveScan, AMissingDirectoryShowsPathNotFound) {
    ScreenTexts texts;
    start_headless();
    ScratchDirectory dir;
    std::vector<std::string> seen;
    answer_box(seen, 'x');
    ArchiveTable table;
    // A leftover count from an earlier scan: the failed scan has to bring it back to 0, or the
    // caller would go on to use stale entries.
    table.count = 7;
    int count = -1;
    ASSERT_TRUE(
        run_scripted([&] { count = scan_archive_directory(texts, dir.file("nowhere"), table); }));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table.count, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(shows(seen[0], "WARNING:  Archive Path Not Found"));
    EXPECT_TRUE(shows(seen[0], "on Currently Mounted Disk Drive."));
}

TEST(ArchiveScan, EntriesCarryTheModificationDate) {
    ScratchDirectory dir;
    write_whole_file(dir.file("A7510000.000"), "x");
    std::tm local{};
    // tm counts years from 1900 and months from 0.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 3 - 1;
    local.tm_mday = 5;
    // Noon keeps the day the same even if the clock is an hour off.
    local.tm_hour = 12;
    // A negative value leaves it to mktime to find out whether summer time applies.
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(dir.path() / "A7510000.000", std::chrono::file_clock::from_sys(when));

    ArchiveTable table;
    // This call takes no screen texts and shows no box, so it needs no scripted run. The result
    // says whether the directory could be read.
    const ArchiveListing listing = list_archive_directory(dir.str(), table);
    EXPECT_TRUE(listing.listed);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(archive_date_text(table.entries[0]), "03-05-26");
    EXPECT_EQ(serial_from_archive_name(table.entries[0]), "7510000000");

    // A link to nothing is listed, and says its date cannot be read.
    fs::remove(dir.path() / "A7510000.000");
    fs::create_symlink(dir.path() / "gone", dir.path() / "A7510000.000");
    // The same table is used again. A count of 1 afterwards shows that a scan starts afresh and
    // does not add to the old entries.
    list_archive_directory(dir.str(), table);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(archive_date_text(table.entries[0]), "unreadable");
}

TEST(ArchiveScan, AnEmptyPathIsTheCurrentDirectory) {
    ScratchDirectory dir;
    fill_archive(dir, 3);
    CurrentDirectoryGuard guard;
    fs::current_path(dir.path());
    ArchiveTable table;
    const ArchiveListing listing = list_archive_directory("", table);
    EXPECT_TRUE(listing.listed);
    EXPECT_EQ(listing.matching, 3);
    // With an empty path the entry's path is the bare name, with no slash in front that would make
    // it point to the root directory.
    EXPECT_EQ(archive_entry_path("", table.entries[0]), table.entries[0].name);
}

TEST(ArchiveSummary, CustomerAndModelFromTheHeader) {
    ScratchDirectory dir;
    const std::string file = archive_fixture("v04_three_channels.arc");
    write_whole_file(dir.file("whole"), file);
    // 52 bytes are the least that gives a summary; one byte fewer is refused, as the cases below
    // show.
    write_whole_file(dir.file("just52"), file.substr(0, 52));
    write_whole_file(dir.file("short"), file.substr(0, 51));

    for (const char* name : {"whole", "just52"}) {
        const ArchiveSummary s = read_archive_summary(dir.file(name));
        EXPECT_EQ(s.result, ScreenResult::ok) << name;
        EXPECT_EQ(s.customer_id, "WORKSHOP.FLEET1");
        // Both fields come back at their full 15 characters, trailing blanks included.
        EXPECT_EQ(s.model_number, "H33QKD9PW1AN   ");
    }
    struct Case {
        std::string path;
        ScreenResult result;
    };
    // A file that can be read but is too short is refused. A missing file and a directory in place
    // of a file are both file errors.
    for (const Case& c : {Case{dir.file("short"), ScreenResult::refused},
                          Case{dir.file("missing"), ScreenResult::file_error},
                          Case{dir.str(), ScreenResult::file_error}}) {
        const ArchiveSummary s = read_archive_summary(c.path);
        EXPECT_EQ(s.result, c.result) << c.path;
        // On failure the fields are blanks of the usual width, not empty, so a list can print them
        // without a special case.
        EXPECT_EQ(s.customer_id, std::string(15, ' '));
        EXPECT_EQ(s.model_number, std::string(15, ' '));
    }
}

// An archive and a backup directory two levels down, so that a name that
// climbs out of them would still land inside the scratch directory.
struct StoreDirectories {
    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in the order they are declared.
    ScratchDirectory root;
    fs::path archive = root.path() / "one" / "two" / "archive";
    fs::path backup = root.path() / "one" / "two" / "backup";
    StoreDirectories() {
        fs::create_directories(archive);
        fs::create_directories(backup);
    }
};

Workspace workspace_with_channels(int channels) {
    Workspace ws = default_workspace();
    // Slots count from 1 and labels from 0, so slot 1 gets label 0.
    for (int slot = 1; slot <= channels; ++slot) program_channel(ws, slot, channel_label(slot - 1));
    return ws;
}

TEST(ArchiveStore, WritesTheMainAndTheBackupCopy) {
    ScreenTexts texts;
    start_headless();
    StoreDirectories dirs;
    Workspace ws = workspace_with_channels(3);
    ScreenResult result{-1};
    ASSERT_TRUE(run_scripted([&] {
        result =
            store_archive(texts, ws, "7510000000", dirs.archive.string(), dirs.backup.string());
    }));
    EXPECT_EQ(result, ScreenResult::ok);
    // Taken after the save, so it also covers what the save itself may have changed in the
    // workspace.
    const std::string expected = archive_file_bytes(ws);
    EXPECT_EQ(expected.size(), 929u);
    EXPECT_EQ(read_whole_file(dirs.archive / "A7510000.000"), expected);
    EXPECT_EQ(read_whole_file(dirs.backup / "B7510000.000"), expected);
    // The exact set of names also shows that no temporary file stays behind.
    EXPECT_EQ(names_in(dirs.archive), std::set<std::string>{"A7510000.000"});
    EXPECT_EQ(names_in(dirs.backup), std::set<std::string>{"B7510000.000"});
}

TEST(ArchiveStore, AnExistingFileIsReplacedOnlyWithF8) {
    ScreenTexts texts;
    struct Case {
        int key;
        ScreenResult result;
        bool replaced;
    };
    // The same box is answered in two ways: F10 keeps the old file and reports that nothing was
    // stored, F8 writes over it.
    for (const Case c :
         {Case{key::F10, RESULT_NOT_STORED, false}, Case{key::F8, ScreenResult::ok, true}}) {
        start_headless();
        StoreDirectories dirs;
        write_whole_file(dirs.archive / "A7510000.000", "old archive");
        Workspace ws = workspace_with_channels(1);
        std::vector<std::string> seen;
        answer_box(seen, c.key);
        ScreenResult result{-1};
        ASSERT_TRUE(run_scripted(
            [&] { result = store_archive(texts, ws, "7510000000", dirs.archive.string(), ""); }));
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(shows(seen[0], "File Already Exists for this Radio."));
        EXPECT_TRUE(shows(seen[0], "Press F8 to SAVE File ANYWAY."));
        // The left side is true when the old text is gone, which has to agree with the case's
        // replaced flag.
        EXPECT_EQ(read_whole_file(dirs.archive / "A7510000.000") != "old archive", c.replaced);
    }
}

// A serial with small letters names the same file as the typed, upper-case
// name of that radio, so the save asks before replacing it.
TEST(ArchiveStore, SmallLettersInTheSerialNameTheSameFile) {
    ScreenTexts texts;
    start_headless();
    StoreDirectories dirs;
    write_whole_file(dirs.archive / "A7510000.0AB", "old archive");
    Workspace ws = workspace_with_channels(1);
    std::vector<std::string> seen;
    answer_box(seen, key::F10);
    ScreenResult result{-1};
    // The serial 75100000ab becomes A7510000.0AB, the file written above.
    ASSERT_TRUE(run_scripted(
        [&] { result = store_archive(texts, ws, "75100000ab", dirs.archive.string(), ""); }));
    EXPECT_EQ(result, RESULT_NOT_STORED);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(shows(seen[0], "File Already Exists for this Radio."));
    // On a file system that tells small letters from capitals, a second file in small letters
    // would show up here.
    EXPECT_EQ(names_in(dirs.archive), std::set<std::string>{"A7510000.0AB"});
    EXPECT_EQ(read_whole_file(dirs.archive / "A7510000.0AB"), "old archive");
}

// A directory of many radios takes a new file and a replaced one alike.
TEST(ArchiveStore, ALargeDirectoryTakesEverySave) {
    ScreenTexts texts;
    for (const bool existing : {false, true}) {
        start_headless();
        ScratchDirectory archive;
        fill_archive(archive, 250);
        // The first serial belongs to archive_name(0), which fill_archive has written. The second
        // gives A7519999.999, which is not among the 250 names.
        const std::string serial = existing ? "7510000000" : "7519999999";
        std::vector<std::string> seen;
        // Only a replaced file brings up the box, so only that round has a key waiting.
        if (existing) answer_box(seen, key::F8);
        Workspace ws = workspace_with_channels(1);
        ScreenResult result{-1};
        ASSERT_TRUE(
            run_scripted([&] { result = store_archive(texts, ws, serial, archive.str(), ""); }));
        EXPECT_EQ(keys_left(), 0u);
        EXPECT_EQ(result, ScreenResult::ok);
        EXPECT_EQ(read_whole_file(archive.path() / archive_file_name(serial)),
                  archive_file_bytes(ws));
    }
}

TEST(ArchiveStore, WithoutABackupPathNoBackupIsWritten) {
    ScreenTexts texts;
    // A path that begins with a control byte counts as no path, just like an empty one: neither a
    // box nor a directory comes of it.
    for (const char* backup : {"", "\x01/backup"}) {
        start_headless();
        StoreDirectories dirs;
        CurrentDirectoryGuard guard;
        // A backup written by mistake to a relative path would land here, where the comparison of
        // the whole tree finds it.
        fs::current_path(dirs.root.path());
        Workspace ws = workspace_with_channels(1);
        ScreenResult result{-1};
        ASSERT_TRUE(run_scripted([&] {
            result = store_archive(texts, ws, "7510000000", dirs.archive.string(), backup);
        }));
        EXPECT_EQ(result, ScreenResult::ok);
        EXPECT_EQ(tree_of(dirs.root.path()),
                  (std::set<std::string>{"one", "one/two", "one/two/archive", "one/two/backup",
                                         "one/two/archive/A7510000.000"}));
    }
}

TEST(ArchiveStore, AFailedBackupOnlyShowsItsBox) {
    ScreenTexts texts;
    start_headless();
    StoreDirectories dirs;
    Workspace ws = workspace_with_channels(2);
    std::vector<std::string> seen;
    answer_box(seen, 'x');
    const long bells = platform::bell_count();
    ScreenResult result{-1};
    ASSERT_TRUE(run_scripted([&] {
        // The directory does not exist, so the backup cannot be written. The main copy is still
        // good, and the save reports ok after one box and one bell.
        result = store_archive(texts, ws, "7510000000", dirs.archive.string(),
                               (dirs.backup / "absent").string());
    }));
    EXPECT_EQ(result, ScreenResult::ok);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(shows(seen[0], "ERROR Writing to BACKUP Archive."));
    EXPECT_EQ(platform::bell_count() - bells, 1);
    EXPECT_EQ(read_whole_file(dirs.archive / "A7510000.000"), archive_file_bytes(ws));
}

TEST(ArchiveStore, AMissingArchiveDirectoryFailsTheSave) {
    ScreenTexts texts;
    start_headless();
    StoreDirectories dirs;
    Workspace ws = workspace_with_channels(1);
    std::vector<std::string> seen;
    answer_box(seen, 'x');  // the scan's Path Not Found
    ScreenResult result{-1};
    ASSERT_TRUE(run_scripted([&] {
        result = store_archive(texts, ws, "7510000000", (dirs.archive / "absent").string(),
                               dirs.backup.string());
    }));
    EXPECT_EQ(result, ScreenResult::file_error);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(shows(seen[0], "Archive Path Not Found"));
    // The backup directory exists, yet nothing is written there once the main archive cannot be
    // reached.
    EXPECT_TRUE(names_in(dirs.backup).empty());
}

// The backup write fails at every byte in turn while the main copy is
// written: the old backup stays whole, no stray file, the save succeeds.
TEST(ArchiveStore, ABackupFailingAtAnyByteLeavesTheOldBackupWhole) {
    ScreenTexts texts;
    StoreDirectories dirs;
    const std::string backup_file = (dirs.backup / "B7510000.000").string();
    write_whole_file(backup_file, "old backup");
    Workspace ws = workspace_with_channels(2);
    const std::size_t size = archive_file_bytes(ws).size();

    // Runs up to and including size, so the last round fails after all the bytes have been written
    // but before the backup has taken the old one's place.
    for (std::size_t fail_at = 0; fail_at <= size; ++fail_at) {
        start_headless();
        // The main copy exists after the first round: F8 replaces it.
        if (fail_at > 0) script_keys({key::F8});
        std::vector<std::string> seen;
        answer_box(seen, 'x');
        // Matches the backup's path only, so the main copy is written in full in each round.
        platform::set_write_fault([&](const std::string& p, std::size_t position) {
            return p == backup_file && position == fail_at;
        });
        ScreenResult result{-1};
        const bool ran = run_scripted([&] {
            result =
                store_archive(texts, ws, "7510000000", dirs.archive.string(), dirs.backup.string());
        });
        // Cleared before the first ASSERT. A failed ASSERT leaves the test at once, and the fault,
        // which refers to local variables, would stay set for later tests.
        platform::set_write_fault({});
        ASSERT_TRUE(ran) << fail_at;
        ASSERT_EQ(result, ScreenResult::ok) << fail_at;
        ASSERT_EQ(seen.size(), 1u) << fail_at;
        ASSERT_TRUE(shows(seen[0], "ERROR Writing to BACKUP Archive.")) << fail_at;
        ASSERT_EQ(read_whole_file(backup_file), "old backup") << fail_at;
        ASSERT_EQ(names_in(dirs.backup), std::set<std::string>{"B7510000.000"}) << fail_at;
        ASSERT_EQ(read_whole_file(dirs.archive / "A7510000.000").size(), size) << fail_at;
        ASSERT_EQ(names_in(dirs.archive), std::set<std::string>{"A7510000.000"}) << fail_at;
    }
}

// A file-size limit (ulimit -f, or a quota that acts the same) fails the
// save with the system's reason; the old file and the program both survive.
TEST(ArchiveStore, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile) {
    ScreenTexts texts;
    // By default a write past the limit raises a signal that ends the process. After this call the
    // write returns an error, which the save can report.
    platform::make_failed_writes_return_errors();
    StoreDirectories dirs;
    const fs::path main_file = dirs.archive / "A7510000.000";
    write_whole_file(main_file, "old archive");
    Workspace ws = workspace_with_channels(5);
    // The archive has to be larger than the limit set below, or nothing would fail.
    ASSERT_GT(archive_file_bytes(ws).size(), 512u);

    start_headless();
    script_keys({key::F8});
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ScreenResult result{-1};
    const bool ran = run_scripted(
        [&] { result = store_archive(texts, ws, "7510000000", dirs.archive.string(), ""); });
    // The limit holds for the whole process, so it is put back before any check can leave the
    // test.
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_TRUE(ran);
    EXPECT_EQ(result, ScreenResult::file_error);
    // The system's own text for the error a write gives at the size limit.
    EXPECT_TRUE(shows(archive_file_error(), "File too large")) << archive_file_error();
    EXPECT_EQ(read_whole_file(main_file), "old archive");
    EXPECT_EQ(names_in(dirs.archive), std::set<std::string>{"A7510000.000"});
}

// Serial numbers that hold path characters, control bytes or nothing at all
// name files inside the two directories and nowhere else.
TEST(ArchiveStore, SerialNumbersNeverLeaveTheirDirectories) {
    ScreenTexts texts;
    // Path separators, climbing dots, control bytes, blanks, an embedded NUL and an empty serial.
    // The length 10 keeps the characters behind the NUL.
    for (const std::string& serial :
         {std::string("../../etc/x"), std::string("a/b"), std::string("\x01\xff"),
          std::string(10, ' '), std::string("/tmp/x/../"), std::string(".."),
          std::string("751\0/../..", 10), std::string("")}) {
        start_headless();
        // New directories for each serial, since several of them give the same name: ".." and the
        // empty serial both become AXXXXXXX.XXX, and a second save would bring up the box for an
        // existing file.
        StoreDirectories dirs;
        Workspace ws = workspace_with_channels(1);
        ScreenResult result{-1};
        ASSERT_TRUE(run_scripted([&] {
            result = store_archive(texts, ws, serial, dirs.archive.string(), dirs.backup.string());
        }));
        EXPECT_EQ(result, ScreenResult::ok);
        const std::string main_name = archive_file_name(serial, MAIN_COPY);
        const std::string backup_name = archive_file_name(serial, BACKUP_COPY);
        // Compares everything below the root, so a file that landed one or more levels too high
        // would be seen as well.
        EXPECT_EQ(tree_of(dirs.root.path()),
                  (std::set<std::string>{"one", "one/two", "one/two/archive", "one/two/backup",
                                         "one/two/archive/" + main_name,
                                         "one/two/backup/" + backup_name}))
            << serial;
    }
}

TEST(SetupFile, TheCurrentDirectoryWinsOverTheProgramDirectory) {
    ScratchDirectory here, program;
    CurrentDirectoryGuard guard;
    fs::current_path(here.path());
    std::string local_file = archive_fixture("v04_three_channels.arc");
    std::string program_file = local_file;
    // Writes ten characters over ten, so the two files differ in their serial number alone and the
    // serial tells which of them was loaded.
    program_file.replace(wsf::serial_number.offset, 10, "7519999999");

    struct Case {
        bool local, in_program;
        ScreenResult result;
        std::string_view serial;
    };
    // With both files present the local one is taken, with only the program's file that one, and
    // with neither the load fails and leaves the default serial.
    for (const Case c : {Case{true, true, ScreenResult::ok, "7512345678"},
                         Case{false, true, ScreenResult::ok, "7519999999"},
                         Case{false, false, ScreenResult::file_error, "7510000000"}}) {
        // Removes what the round before has written; removing a file that is not there is no
        // error.
        fs::remove(here.path() / SETUP_FILE_NAME);
        fs::remove(program.path() / SETUP_FILE_NAME);
        if (c.local) write_whole_file(here.path() / SETUP_FILE_NAME, local_file);
        if (c.in_program) write_whole_file(program.path() / SETUP_FILE_NAME, program_file);
        Workspace ws = default_workspace();
        // A value found in neither file nor in the defaults, so a load that leaves the workspace
        // alone cannot pass.
        set_field(ws, wsf::serial_number, "GARBAGE...");
        EXPECT_EQ(load_setup_file(ws, program.str()), c.result);
        EXPECT_EQ(field_text(ws, wsf::serial_number), c.serial);
        if (c.result != ScreenResult::ok) {
            // A failed load does not keep the old contents: the whole workspace is back at its
            // defaults, not just the serial.
            EXPECT_TRUE(same_record(default_workspace(), ws));
        }
    }
}

}  // namespace
}  // namespace qn
