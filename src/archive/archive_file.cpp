/*
 * Turns a workspace into the bytes of an archive file and back, upgrading older layouts while
 * reading. Saving sorts the channel table, joins header and channel lines, loads the result into a
 * second workspace and replaces the file only if both agree. Loading lays the bytes over default
 * values, runs the upgrade steps their version needs and sorts. Reading and writing share
 * last_error, which a success clears.
 */
#include "archive/archive_file.h"

#include <algorithm>
#include <cstring>

#include "core/results.h"
#include "platform/files.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

// Offsets of the older layouts that the upgrades move.
constexpr std::size_t V1_HEADER_LENGTH = 0x1C2;
constexpr std::size_t V1_KEPT_END = 0x1BC;  // 0x000-0x1BB are as in later versions
constexpr std::size_t V1_GEOMETRY = 0x1BC;  // slots, record width, CR LF
constexpr std::size_t GEOMETRY = 0x308;
constexpr std::size_t GEOMETRY_LENGTH = 6;
constexpr std::size_t V2_HEADER_LENGTH = 0x303;     // versions 02 and 03
constexpr std::size_t V3_KEPT_END = 0x2B9;          // 0x000-0x2B8 are as in version 04
constexpr std::size_t V3_SIGNALLING_WORDS = 0x2C1;  // both words and CR LF
constexpr std::size_t SIGNALLING_WORDS = 0x2B9;
constexpr std::size_t SIGNALLING_WORDS_LENGTH = 10;
constexpr std::size_t V3_SINGLETONE_TAIL = 0x2F8;  // reserved "000" and CR LF
constexpr std::size_t SINGLETONE_TAIL = 0x2FA;
constexpr std::size_t SINGLETONE_TAIL_LENGTH = 5;
constexpr std::size_t SHORT_HEADER_LENGTH = 0x187;
constexpr std::size_t CHANNEL_TABLE_SIZE = CHANNEL_RECORD_SIZE * MAX_CHANNEL_SLOTS;

constexpr int CRA_VOLUME_LOWEST = 188;
constexpr int CRA_VOLUME_HIGHEST = 225;

std::string last_error;

void copy_bytes(Workspace& to, std::size_t to_offset, const Workspace& from,
                std::size_t from_offset, std::size_t count) {
    std::memcpy(to.bytes + to_offset, from.bytes + from_offset, count);
}

// Writes exactly text.size() bytes, with no terminator and no regard for field widths: "04782" at
// the version field fills it and runs on into the three bytes after it.
void set_text(Workspace& ws, std::size_t offset, std::string_view text) {
    std::memcpy(ws.bytes + offset, text.data(), text.size());
}

// What version 01 lacks, from 0x1BC up to the geometry at 0x308, keeps its default. The six
// geometry bytes move to the very end of the current header (776 + 6 = 782).
void upgrade_01_to_02(Workspace& ws) {
    Workspace fresh;
    init_workspace_defaults(fresh);
    copy_bytes(fresh, 0, ws, 0, V1_KEPT_END);
    copy_bytes(fresh, GEOMETRY, ws, V1_GEOMETRY, GEOMETRY_LENGTH);
    copy_bytes(fresh, CHANNEL_TABLE_OFFSET, ws, CHANNEL_TABLE_OFFSET, CHANNEL_TABLE_SIZE);
    set_text(fresh, wsf::format_version.offset, "02");
    copy_workspace_record(ws, fresh);
}

void upgrade_02_to_03(Workspace& ws) {
    set_text(ws, wsf::format_version.offset, "03");
    set_field_char(ws, wsf::group_call_1, 'E');
    set_field_char(ws, wsf::group_call_2, 'E');
    // Not digits reads as out of range, too.
    const int volume = field_number(ws, wsf::cra_volume_setting);
    // Both limits are valid: 188 and 225 stay, while 187 or 226 becomes 188.
    if (volume < CRA_VOLUME_LOWEST || volume > CRA_VOLUME_HIGHEST)
        set_field(ws, wsf::cra_volume_setting, "188");
}

// Old and new ranges overlap (0x2C1-0x2CA against 0x2B9-0x2C2), which memcpy does not allow within
// one record, hence the fresh one. Bytes outside the four copied ranges, the channel geometry
// among them, come from the defaults.
void upgrade_03_to_04(Workspace& ws) {
    Workspace fresh;
    init_workspace_defaults(fresh);
    copy_bytes(fresh, 0, ws, 0, V3_KEPT_END);
    copy_bytes(fresh, SIGNALLING_WORDS, ws, V3_SIGNALLING_WORDS, SIGNALLING_WORDS_LENGTH);
    copy_bytes(fresh, SINGLETONE_TAIL, ws, V3_SINGLETONE_TAIL, SINGLETONE_TAIL_LENGTH);
    copy_bytes(fresh, CHANNEL_TABLE_OFFSET, ws, CHANNEL_TABLE_OFFSET, CHANNEL_TABLE_SIZE);
    set_text(fresh, wsf::format_version.offset, "04782");
    copy_workspace_record(ws, fresh);
}

bool is_digit(std::uint8_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::size_t archive_header_length(char version_high, char version_low) {
    if (version_high != '0') return SHORT_HEADER_LENGTH;
    switch (version_low) {
        case '1':
            return V1_HEADER_LENGTH;
        case '2':
        case '3':
            return V2_HEADER_LENGTH;
        default:
            return HEADER_SIZE;
    }
}

std::string archive_file_bytes(Workspace& ws) {
    sort_channel_table(ws);
    std::string bytes(reinterpret_cast<const char*>(ws.bytes), HEADER_SIZE);
    // The sort counts every leading slot that is not free ("N"), also one
    // whose frequency is damaged: all of them are written, none dropped.
    const int slots = std::min(usable_slot_count(ws), field_number(ws, wsf::channel_count));
    for (int slot = 1; slot <= slots; ++slot)
        bytes.append(reinterpret_cast<const char*>(channel_record(ws, slot)), CHANNEL_RECORD_SIZE);
    return bytes;
}

void load_archive_bytes(Workspace& ws, std::string_view bytes) {
    init_workspace_defaults(ws);
    const std::size_t version_end = wsf::format_version.offset + wsf::format_version.width;
    // Under 6 bytes there is no version to read; assuming the full header length makes the size
    // test below end the load after the copy.
    const std::size_t header_length =
        bytes.size() < version_end ? HEADER_SIZE
                                   : archive_header_length(bytes[wsf::format_version.offset],
                                                           bytes[wsf::format_version.offset + 1]);
    std::memcpy(ws.bytes, bytes.data(), std::min(bytes.size(), header_length));
    if (bytes.size() < header_length) return;

    std::size_t position = header_length;
    for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot) {
        // The position moves on only after a full record was found, so it cannot pass the end and
        // the unsigned subtraction cannot wrap.
        if (bytes.size() - position < CHANNEL_RECORD_SIZE) break;
        const std::string_view line = bytes.substr(position, CHANNEL_RECORD_SIZE);
        // The first line without its line feed ends the loop; the slots from there on keep their
        // defaults, even if later lines are intact.
        if (line.back() != '\n') break;
        std::memcpy(channel_record(ws, slot), line.data(), CHANNEL_RECORD_SIZE);
        position += CHANNEL_RECORD_SIZE;
    }

    // Each step rewrites the version, so the file's own is kept aside.
    const std::string version(field_text(ws, wsf::format_version));
    // A "01" file runs the first two steps and skips the third, "02" runs the last two and "03"
    // only the last. Other versions run none.
    if (version == "01") upgrade_01_to_02(ws);
    if (version == "01" || version == "02") upgrade_02_to_03(ws);
    if (version == "02" || version == "03") upgrade_03_to_04(ws);
    // 01 to 02 starts from a default record of the current layout, so what
    // 03 to 04 would move is already in place for a version-01 file (moving
    // it would tear lines 9 and 10 and drop the channel geometry): only the
    // version marks change.
    if (version == "01") set_text(ws, wsf::format_version.offset, "04782");
    sort_channel_table(ws);
}

bool archive_bytes_whole(std::string_view bytes) {
    const std::size_t version_end = wsf::format_version.offset + wsf::format_version.width;
    if (bytes.size() < version_end) return false;
    const std::size_t header = archive_header_length(bytes[wsf::format_version.offset],
                                                     bytes[wsf::format_version.offset + 1]);
    if (bytes.size() < header) return false;
    const std::size_t lines = bytes.size() - header;
    // With version 04, 880 bytes leave 98, which is two lines; 881 leave a remainder of 1 and
    // fail. A header with no lines passes.
    if (lines % CHANNEL_RECORD_SIZE != 0 || lines / CHANNEL_RECORD_SIZE > MAX_CHANNEL_SLOTS)
        return false;
    for (std::size_t end = header + CHANNEL_RECORD_SIZE; end <= bytes.size();
         end += CHANNEL_RECORD_SIZE)
        if (bytes.substr(end - 2, 2) != "\r\n") return false;
    return true;
}

ScreenResult write_archive_file(Workspace& ws, const std::string& path) {
    const std::string bytes = archive_file_bytes(ws);
    // What Get File will make of the file: refused, or a different workspace,
    // would lose the technician's work silently.
    // Free slots are not kept in a file; everything else must come back.
    Workspace back;
    load_archive_bytes(back, bytes);
    const std::size_t kept = bytes.size();
    // archive_file_bytes has already sorted ws, so both records can be compared byte by byte over
    // the length written. An older version mark in ws fails here, because loading upgrades it and
    // the headers then differ.
    if (!archive_bytes_whole(bytes) || validate_archive_image(back) != ScreenResult::ok ||
        std::memcmp(back.bytes, ws.bytes, kept) != 0) {
        last_error = path +
                     ": the workspace does not make a valid archive file (its header is damaged "
                     "or of an old format)";
        return ScreenResult::file_error;
    }
    if (!platform::replace_file(path, bytes, &last_error)) return ScreenResult::file_error;
    last_error.clear();
    return ScreenResult::ok;
}

ScreenResult read_archive_file(Workspace& ws, const std::string& path, bool* whole) {
    std::string bytes;
    if (!platform::read_file_start(path, ARCHIVE_FILE_LIMIT, bytes, &last_error))
        return ScreenResult::file_error;
    // Judged on the raw bytes, since loading would upgrade the header and leave defaults where
    // lines are missing.
    if (whole) *whole = archive_bytes_whole(bytes);
    load_archive_bytes(ws, bytes);
    last_error.clear();
    return ScreenResult::ok;
}

const std::string& archive_file_error() {
    return last_error;
}

// Checks the header fields that fix the layout, then the last byte of each slot the capacity
// allows, free slots included. An older record fails at the version unless load_archive_bytes has
// upgraded it.
ScreenResult validate_archive_image(const Workspace& image) {
    const char capacity = field_char(image, wsf::channel_capacity);
    const std::string_view controller = field_text(image, wsf::controller_version);
    const bool valid = (capacity == 'N' || capacity == 'S') &&
                       (controller[0] == 'E' || controller[0] == 'F') &&
                       is_digit(std::uint8_t(controller[1])) &&
                       field_text(image, wsf::format_version) == ARCHIVE_FORMAT_VERSION &&
                       field_text(image, wsf::header_length) == "782" &&
                       field_text(image, wsf::channel_record_width) == "49";
    if (!valid) return ScreenResult::refused;
    const int slots = capacity == 'S' ? SMALL_RADIO_SLOTS : MAX_CHANNEL_SLOTS;
    for (int slot = 1; slot <= slots; ++slot)
        if (channel_record(image, slot)[CHANNEL_RECORD_SIZE - 1] != '\n')
            return ScreenResult::refused;
    return ScreenResult::ok;
}

}  // namespace qn
