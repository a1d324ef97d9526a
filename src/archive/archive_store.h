// The archive on disk: file names made from serial numbers, the directory
// scan behind the Get File list, the header peek of Show Info, the save with
// its backup copy, and the start-up load of the setup file.
//
// Names from outside are never paths. Of a serial number only ASCII letters
// (in upper case) and digits reach a file name; every other byte, and every
// position a short serial lacks, becomes "X". So an archive name is always
// "A" or "B", seven letters or digits, ".", three letters or digits, and
// stays inside its directory.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/results.h"
#include "platform/files.h"
#include "ui/frame.h"
#include "workspace/record.h"

namespace qn {

inline constexpr std::size_t ARCHIVE_NAME_LENGTH = 12;
inline constexpr std::size_t SERIAL_NUMBER_LENGTH = 10;
inline constexpr std::size_t SUMMARY_LENGTH = 52;  // header bytes Show Info needs
// store_archive: the user declined, or the archive directory is full.
inline constexpr ScreenResult RESULT_NOT_STORED{42};

inline constexpr char MAIN_COPY = 'A';
inline constexpr char BACKUP_COPY = 'B';

// A shared archive directory: the file this workspace was last loaded from
// or saved to, as it was then. Saving over it once another bench has
// changed it asks first.
void remember_archive_origin(const std::string& path, const platform::FileStamp& stamp);
// Takes the file's stamp now; a file that cannot be stat'ed is forgotten.
void remember_archive_origin(const std::string& path);
void forget_archive_origin();

struct ArchiveEntry {
    char name[ARCHIVE_NAME_LENGTH + 1];  // 12 characters and a terminator
    std::uint16_t date;                  // DOS date: year - 1980 << 9 | month << 5 | day
};

// The archive list, every archive file of the directory, sorted by name. A
// service shop keeps thousands of radios, so there is no limit to it.
struct ArchiveTable {
    std::vector<ArchiveEntry> entries;
    int count = 0;
};

// "A7510000.000" for serial 7510000000 (kind MAIN_COPY), "B7510000.000" for
// its backup (BACKUP_COPY); see the top of this file for other bytes.
std::string archive_file_name(std::string_view serial, char kind = MAIN_COPY);

// Twelve characters, "A", then "751", "749" or "546".
bool is_archive_name(std::string_view name);

// The letters and digits of the name after its first character, at most
// ten: A7510000.000 gives 7510000000.
std::string serial_from_archive_name(const ArchiveEntry& entry);

// The entry's file in the directory.
std::string archive_entry_path(std::string_view directory, const ArchiveEntry& entry);

// Clamped to what a DOS date holds, 1980-01-01 to 2107-12-31.
std::uint16_t dos_date(int year, int month, int day);
// "MM-DD-YY", or UNREADABLE_DATE when the file's date could not be read.
std::string archive_date_text(const ArchiveEntry& entry);
inline constexpr std::string_view UNREADABLE_DATE = "unreadable";

struct ArchiveListing {
    bool listed;   // false: the directory could not be read
    int matching;  // archive files found
};
// The scan without its boxes: fills the table with the first 200 archive
// files, each dated by its modification time. An empty directory path is
// the current directory.
ArchiveListing list_archive_directory(const std::string& directory, ArchiveTable& table);

// The scan: fills the table and returns its count (0..200). A directory that
// cannot be read beeps and shows the Path Not Found box (result 0); more
// than 200 archive files beep and show the Directory Full box.
int scan_archive_directory(ScreenTexts& texts, const std::string& directory, ArchiveTable& table);

struct ArchiveSummary {
    ScreenResult result;       // 0, 23 (cannot be opened or read), 28 (shorter than 52 bytes)
    std::string customer_id;   // 15 bytes as stored; blanks unless the result is 0
    std::string model_number;  // 15 bytes as stored; blanks unless the result is 0
};
ArchiveSummary read_archive_summary(const std::string& path);

// The save: asks before replacing an existing file, refuses when the
// archive directory holds 200 archive files or more, writes the main copy
// into archive_path and, when backup_path is set (its first character is
// printable), the backup copy into backup_path. 0 when the main copy was
// written (a failed backup only shows its box), 23 when it was not, 42 when
// the user declined or the directory is full. Sorts the workspace's channel
// table.
ScreenResult store_archive(ScreenTexts& texts, Workspace& ws, std::string_view serial,
                           const std::string& archive_path, const std::string& backup_path);
// The same for the global workspace and the configured directories.
ScreenResult store_archive(ScreenTexts& texts, std::string_view serial);

// Start-up's load of W38SETUP.HLV: by its bare name (the current directory),
// else from the program directory. 0 when one was read; 23 when neither
// could be, and the workspace then holds the defaults. The wide deviation
// defaults are the caller's to set either way.
ScreenResult load_setup_file(Workspace& ws, const std::string& program_directory);

}  // namespace qn
