/*
 * Keeps a note on disk of each transfer that stopped part way, so that a later run can tell the
 * user about it. Marking a stop writes two files under one stem in the user's state directory: the
 * raw workspace bytes (.hlv) and a text record of "name: value" lines (.txt). The lookups list the
 * records, parse them back and hand them to the function that words the message; clearing removes
 * both files. The stem comes from the operation and the serial number, so a second stop of the
 * same kind on the same radio replaces the first.
 */
#include "flows/interrupted_transfer.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "core/text.h"
#include "platform/files.h"
#include "workspace/buffers.h"

namespace qn {
namespace {

// One value a line: a newline in a path must not start a record of its own.
std::string one_line(std::string_view text) {
    std::string line;
    for (char c : text) line += c == '\n' || c == '\r' ? '?' : c;
    return line;
}

// The file is outside the program: no byte of it may drive a terminal.
std::string without_controls(std::string_view text) {
    std::string clean;
    for (char c : text) {
        // Without the cast, bytes above 0x7F would be negative where char is signed and be
        // replaced too, which would spoil UTF-8 paths.
        const auto u = static_cast<unsigned char>(c);
        clean += u < 0x20 || u == 0x7F ? '?' : c;
    }
    return clean;
}

std::string state_path(std::string_view name) {
    return platform::join_path(platform::user_state_directory(), name);
}

// interrupted-program-7510004217: what a record's two files are named by.
std::string record_stem(std::string_view operation, std::string_view serial) {
    // Other characters become '-' in the operation and are dropped from the serial, which keeps
    // path separators out of the file name: "75-10 A" gives "7510A".
    std::string stem(INTERRUPTED_PREFIX);
    for (char c : operation) stem += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    stem += '-';
    std::string digits;
    for (char c : serial)
        if (std::isalnum(static_cast<unsigned char>(c))) digits += c;
    return stem + (digits.empty() ? "unknown" : digits);
}

constexpr std::string_view RECORD_SUFFIX = ".txt";

// Writer and reader both walk this table, so a field added here is saved and loaded without
// further code.
constexpr std::pair<std::string_view, std::string InterruptedTransfer::*> LINES[] = {
    {"operation", &InterruptedTransfer::operation}, {"progress", &InterruptedTransfer::progress},
    {"serial", &InterruptedTransfer::serial},       {"model", &InterruptedTransfer::model},
    {"backup", &InterruptedTransfer::backup},       {"workspace", &InterruptedTransfer::workspace},
    {"when", &InterruptedTransfer::when},
};

}  // namespace

// Also completes `stop` for the caller: the time, the printable serial and model, and the path of
// the kept workspace. If the directory cannot be made, `stop` is left as it was.
bool mark_interrupted_transfer(InterruptedTransfer& stop, const Workspace& ws, std::string* error) {
    if (!platform::make_directories(platform::user_state_directory(), error)) return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    stop.when = stamp;
    stop.serial = printable_ascii(stop.serial);
    stop.model = printable_ascii(stop.model);
    const std::string stem = record_stem(stop.operation, stop.serial);
    stop.workspace = state_path(stem + ".hlv");
    // A failure here does not end the function: the record is still worth having without the
    // workspace, and the result is false in the end.
    const bool kept = platform::replace_file(
        stop.workspace, std::string_view(reinterpret_cast<const char*>(ws.bytes), WORKSPACE_SIZE),
        error);
    std::string record;
    for (const auto& [name, member] : LINES)
        record += std::string(name) + ": " + one_line(stop.*member) + "\n";
    // The record is written on the left of && on purpose. With `kept` first, a failed workspace
    // would skip the record.
    return platform::replace_file(state_path(stem + std::string(RECORD_SUFFIX)), record, error) &&
           kept;
}

namespace {

// Unknown names are ignored, missing ones leave their field empty, and of two lines with the same
// name the later one wins.
std::optional<InterruptedTransfer> read_record(const std::string& path) {
    std::string text;
    if (!platform::read_file_start(path, 16 * 1024, text)) return std::nullopt;
    InterruptedTransfer stop;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        for (const auto& [name, member] : LINES)
            if (line.starts_with(name) && line.substr(name.size()).starts_with(": "))
                stop.*member = without_controls(line.substr(name.size() + 2));
        // For a last line without a newline, end is the text's size, so start passes it and the
        // loop stops.
        start = end + 1;
    }
    if (stop.operation.empty()) stop.operation = "program";
    return stop;
}

// The record files in the state directory, by name.
std::vector<std::string> record_names() {
    std::vector<std::string> names, records;
    if (!platform::list_directory_names(platform::user_state_directory(), names)) return records;
    for (const std::string& name : names)
        if (name.starts_with(INTERRUPTED_PREFIX) && name.ends_with(RECORD_SUFFIX))
            records.push_back(name);
    // Sorting makes the order independent of the directory's, so interrupted_transfer picks the
    // first readable record by name, not the latest.
    std::sort(records.begin(), records.end());
    return records;
}

}  // namespace

std::vector<InterruptedTransfer> interrupted_transfers() {
    std::vector<InterruptedTransfer> stops;
    for (const std::string& name : record_names())
        if (auto stop = read_record(state_path(name))) stops.push_back(std::move(*stop));
    return stops;
}

std::optional<InterruptedTransfer> interrupted_transfer() {
    for (const std::string& name : record_names())
        if (auto stop = read_record(state_path(name))) return stop;
    return std::nullopt;
}

void clear_interrupted_transfer(std::string_view serial, std::string_view operation) {
    for (const std::string& name : record_names()) {
        const std::string path = state_path(name);
        const auto stop = read_record(path);
        // The operation must match exactly. The serial rules a record out only when both sides
        // have one: an empty argument clears that operation for all radios, and a record without a
        // serial is cleared for any. The argument goes through printable_ascii because the stored
        // serial did.
        if (!stop || stop->operation != operation ||
            (!serial.empty() && !stop->serial.empty() && stop->serial != printable_ascii(serial)))
            continue;
        platform::remove_file(path);
        // Its own workspace only: the name it was kept under.
        const std::string stem = name.substr(0, name.size() - RECORD_SUFFIX.size());
        platform::remove_file(state_path(stem + ".hlv"));
    }
}

// An unknown serial is shown as "?" and an unknown time is left out. The progress text is inserted
// as it stands, so it has to read well after the word "after".
std::string interrupted_transfer_words(const InterruptedTransfer& stop) {
    std::string words = "The " + stop.operation + " of radio " +
                        (stop.serial.empty() ? std::string("?") : stop.serial) +
                        " was interrupted" + (stop.when.empty() ? "" : " at " + stop.when) +
                        " after " + stop.progress +
                        ": the radio may hold a partly written codeplug.";
    words += stop.backup.empty() ? " No backup of what it held before was kept."
                                 : " What it held before is in the backup " + stop.backup + ".";
    words += " The workspace that was being written is " + stop.workspace + ".";
    return words;
}

}  // namespace qn
