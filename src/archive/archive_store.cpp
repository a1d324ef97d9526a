/*
 * Names, lists and stores archive files, and loads the setup file. A save derives the file name
 * from the serial, asks before replacing an existing file, writes the main copy and then an
 * optional backup. The remembered origin, a path with its stamp, lets a later save notice that the
 * file has changed since. Listing keeps main-copy names with a known prefix and packs their dates
 * into 16 bits, which the date text unpacks.
 */
#include "archive/archive_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "archive/archive_file.h"
#include "core/configuration.h"
#include "flows/presenter.h"
#include "platform/files.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

constexpr std::array<std::string_view, 3> ARCHIVE_PREFIXES = {"751", "749", "546"};
constexpr std::size_t NODE_LENGTH = 7;  // serial characters before the "."

constexpr int DOS_FIRST_YEAR = 1980;
constexpr int DOS_LAST_YEAR = 2107;

bool is_letter_or_digit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_printable(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}

std::string origin_path;
platform::FileStamp origin_stamp;

std::string stamp_time_text(const platform::FileStamp& stamp) {
    const std::time_t seconds = std::time_t(stamp.mtime_ns / 1'000'000'000LL);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m-%d-%y %H:%M:%S", &local);
    return text;
}

// False when the user declined to replace the file at the path.
bool confirm_replacing(ScreenTexts& texts, const std::string& path) {
    if (!platform::path_exists(path)) return true;
    platform::FileStamp now;
    // The two times are shown only when this is the remembered file and its stamp has changed;
    // another path, or a stamp that cannot be read, gets the plain question.
    if (path == origin_path && platform::file_stamp(path, now) && !(now == origin_stamp)) {
        const std::string then_text = stamp_time_text(origin_stamp);
        const std::string now_text = stamp_time_text(now);
        return flow_ask(texts, Question::replace_changed_archive, {then_text, now_text});
    }
    return flow_ask(texts, Question::replace_archive);
}

}  // namespace

void remember_archive_origin(const std::string& path, const platform::FileStamp& stamp) {
    origin_path = path;
    origin_stamp = stamp;
}

void remember_archive_origin(const std::string& path) {
    platform::FileStamp stamp;
    // Without a stamp there is nothing to compare later, so the old origin is dropped rather than
    // left pointing at another file.
    if (platform::file_stamp(path, stamp))
        remember_archive_origin(path, stamp);
    else
        forget_archive_origin();
}

void forget_archive_origin() {
    origin_path.clear();
    origin_stamp = {};
}

// Starts from all X, so a short serial is padded and a character that is no letter or digit stays
// X: "751ab/1" gives the kind letter, "751ABX1", the dot and X's for the rest.
std::string archive_file_name(std::string_view serial, char kind) {
    std::string safe(SERIAL_NUMBER_LENGTH, 'X');
    // Upper case, as the typed names and Find File are: a radio whose serial
    // holds small letters must not get a second file, nor one Find File
    // cannot find.
    for (std::size_t i = 0; i < std::min(serial.size(), SERIAL_NUMBER_LENGTH); ++i) {
        const auto c = static_cast<unsigned char>(serial[i]);
        if (is_letter_or_digit(c)) safe[i] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return std::string(1, kind) + safe.substr(0, NODE_LENGTH) + "." + safe.substr(NODE_LENGTH);
}

bool is_archive_name(std::string_view name) {
    if (name.size() != ARCHIVE_NAME_LENGTH || name[0] != MAIN_COPY) return false;
    return std::find(ARCHIVE_PREFIXES.begin(), ARCHIVE_PREFIXES.end(), name.substr(1, 3)) !=
           ARCHIVE_PREFIXES.end();
}

// Skips the kind letter and drops the dot. The X's that archive_file_name put in stay, so the
// result can differ from the radio's serial.
std::string serial_from_archive_name(const ArchiveEntry& entry) {
    std::string serial;
    for (const char* p = entry.name + 1; *p && serial.size() < SERIAL_NUMBER_LENGTH; ++p)
        if (is_letter_or_digit(static_cast<unsigned char>(*p))) serial += *p;
    return serial;
}

std::string archive_entry_path(std::string_view directory, const ArchiveEntry& entry) {
    return platform::join_path(directory, entry.name);
}

// Packs the years since 1980 from bit 9 up, the month in bits 5-8 and the day in bits 0-4: 7 March
// 1995 gives 15 * 512 + 3 * 32 + 7 = 7783. Seven bits hold no year past 2107, so years outside the
// range become its first or last day.
std::uint16_t dos_date(int year, int month, int day) {
    if (year < DOS_FIRST_YEAR) return (1 << 5) | 1;
    if (year > DOS_LAST_YEAR)
        return std::uint16_t(((DOS_LAST_YEAR - DOS_FIRST_YEAR) << 9) | (12 << 5) | 31);
    return std::uint16_t(((year - DOS_FIRST_YEAR) << 9) | ((month & 0x0F) << 5) | (day & 0x1F));
}

std::string archive_date_text(const ArchiveEntry& entry) {
    // dos_date never gives 0: the file's date could not be read (a dangling
    // link, no permission), which the list says rather than show a date.
    if (entry.date == 0) return std::string(UNREADABLE_DATE);
    // 7783 gives 15, 3 and 7 back, shown as "03-07-95".
    const int year = DOS_FIRST_YEAR + (entry.date >> 9);
    const int month = (entry.date >> 5) & 0x0F;
    const int day = entry.date & 0x1F;
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", month, day, year % 100);
    return text;
}

ArchiveListing list_archive_directory(const std::string& directory, ArchiveTable& table) {
    table.entries.clear();
    table.count = 0;
    std::vector<std::string> names;
    if (!platform::list_directory_names(directory, names)) return ArchiveListing{false, 0};
    // The filter leaves only names of exactly ARCHIVE_NAME_LENGTH, which the fixed-length copy
    // below relies on.
    std::erase_if(names, [](const std::string& name) { return !is_archive_name(name); });
    std::sort(names.begin(), names.end());
    table.entries.resize(names.size());
    for (const std::string& name : names) {
        ArchiveEntry& entry = table.entries[std::size_t(table.count++)];
        std::memcpy(entry.name, name.data(), ARCHIVE_NAME_LENGTH);
        entry.name[ARCHIVE_NAME_LENGTH] = '\0';
        platform::FileDate date{};
        entry.date = platform::file_modification_date(platform::join_path(directory, name), date)
                         ? dos_date(date.year, date.month, date.day)
                         : 0;
    }
    return ArchiveListing{true, table.count};
}

// Returns 0 both for a directory without archives and for one that cannot be listed; only the
// second shows the notice.
int scan_archive_directory(ScreenTexts& texts, const std::string& directory, ArchiveTable& table) {
    const ArchiveListing listing = list_archive_directory(directory, table);
    if (!listing.listed) {
        flow_tell(texts, Notice::archive_path_not_found);
        return 0;
    }
    return table.count;
}

ArchiveSummary read_archive_summary(const std::string& path) {
    // Both texts start as blanks of full field width and stay so when the file cannot be read or
    // is too short.
    ArchiveSummary summary{ScreenResult::ok, std::string(wsf::customer_id.width, ' '),
                           std::string(wsf::model_number.width, ' ')};
    std::string bytes;
    if (!platform::read_file_start(path, SUMMARY_LENGTH, bytes)) {
        summary.result = ScreenResult::file_error;
    } else if (bytes.size() < SUMMARY_LENGTH) {
        summary.result = ScreenResult::refused;
    } else {
        summary.customer_id = bytes.substr(wsf::customer_id.offset, wsf::customer_id.width);
        summary.model_number = bytes.substr(wsf::model_number.offset, wsf::model_number.width);
    }
    return summary;
}

ScreenResult store_archive(ScreenTexts& texts, Workspace& ws, std::string_view serial,
                           const std::string& archive_path, const std::string& backup_path) {
    const std::string main_path = platform::join_path(archive_path, archive_file_name(serial));
    if (!confirm_replacing(texts, main_path)) return RESULT_NOT_STORED;
    // Says so when the archive path does not exist.
    ArchiveTable table;
    scan_archive_directory(texts, archive_path, table);
    if (write_archive_file(ws, main_path) != ScreenResult::ok) return ScreenResult::file_error;
    // Taken after the write, so the stamp is that of the new file and the next save does not
    // mistake this one for an outside change.
    remember_archive_origin(main_path);
    // An empty path, or one starting with a control character, means no backup. The copy replaces
    // an earlier one without asking, and its failure is told but does not change the result, since
    // the main file is stored.
    if (!backup_path.empty() && is_printable(static_cast<unsigned char>(backup_path[0]))) {
        const std::string copy_path =
            platform::join_path(backup_path, archive_file_name(serial, BACKUP_COPY));
        if (write_archive_file(ws, copy_path) != ScreenResult::ok) {
            flow_tell(texts, Notice::archive_backup_not_written);
        }
    }
    return ScreenResult::ok;
}

ScreenResult store_archive(ScreenTexts& texts, std::string_view serial) {
    return store_archive(texts, *workspace, serial, configuration.archive_path,
                         configuration.backup_path);
}

// Tries the current directory, then the program's own. A failed read leaves ws as it was, so the
// second try needs no reset; when both fail, ws holds the defaults although the result is
// file_error.
ScreenResult load_setup_file(Workspace& ws, const std::string& program_directory) {
    if (read_archive_file(ws, std::string(SETUP_FILE_NAME)) == ScreenResult::ok)
        return ScreenResult::ok;
    if (read_archive_file(ws, platform::join_path(program_directory, SETUP_FILE_NAME)) ==
        ScreenResult::ok)
        return ScreenResult::ok;
    init_workspace_defaults(ws);
    return ScreenResult::file_error;
}

}  // namespace qn
