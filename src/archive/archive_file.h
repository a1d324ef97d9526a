// Archive files: the workspace record on disk, and the older formats that
// are upgraded as they are read.
//
// Format "04" (no checksum, no separate header):
//   0 .. 781           the eleven header lines of the workspace, unchanged;
//                      bytes 4-8 read "04782"
//   782 + 49 (n - 1)   channel line of slot n, for the programmed channels
//                      from slot 1 up (sorted first), at most 16 on a
//                      16-slot radio, else 99
// So a file is 782 + 49 x channels bytes long.
//
// Older formats, told apart by bytes 4-5; the header is that many bytes,
// the channel lines follow it in the file and go to offset 782 whatever:
//   "01"  450 bytes, upgraded 01 -> 02 -> 03 -> 04
//   "02"  771 bytes, upgraded 02 -> 03 -> 04
//   "03"  771 bytes, upgraded 03 -> 04
//   "0?"  782 bytes, taken as they are ("04" and any other second digit)
//   else  391 bytes, taken as they are
//
// The setup file W38SETUP.HLV, the default workspace, has the same format.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/results.h"
#include "workspace/record.h"

namespace qn {

inline constexpr std::string_view SETUP_FILE_NAME = "W38SETUP.HLV";
inline constexpr std::string_view ARCHIVE_FORMAT_VERSION = "04";
// No format has more: the longest header and 99 channel lines.
inline constexpr std::size_t ARCHIVE_FILE_LIMIT = WORKSPACE_SIZE;

// The header bytes a file of the version in bytes 4-5 holds.
std::size_t archive_header_length(char version_high, char version_low);

// The file's bytes for the workspace. Sorts the channel table first, as a
// save always does, and writes a line for every channel the header counts,
// so that the count and the lines agree.
std::string archive_file_bytes(Workspace& ws);
// True when the bytes are a whole header of their version followed by
// nothing but whole channel lines (each ending in CR LF), 99 at most.
bool archive_bytes_whole(std::string_view bytes);
// Fills the workspace from a file's bytes: defaults first, then the header
// and the complete channel lines, the upgrades of older versions and the
// sort. A file that ends inside the header leaves those bytes over the
// defaults and nothing more is done.
void load_archive_bytes(Workspace& ws, std::string_view bytes);

// 0, or 23 when the file could not be written, or when what would be
// written would not read back as the same workspace (Get File would refuse
// it or lose channels); the old file under that name, if any, is then as it
// was and nothing else is left in the directory. Sorts the workspace's
// channel table.
ScreenResult write_archive_file(Workspace& ws, const std::string& path);
// 0, or 23 when the file could not be opened or read; the workspace is
// only overwritten when the result is 0. *whole (when given) tells whether
// the file held a whole header and nothing but whole channel lines after it.
ScreenResult read_archive_file(Workspace& ws, const std::string& path, bool* whole = nullptr);
// The operating system's words for the last failure of either, for a screen
// that has room to show them.
const std::string& archive_file_error();

// 0 when the image is a current-format record with whole channel lines
// (as Get File requires), 28 otherwise.
ScreenResult validate_archive_image(const Workspace& image);

}  // namespace qn
