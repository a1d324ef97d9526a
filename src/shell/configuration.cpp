#include "shell/configuration.h"

#include <array>
#include <cctype>

#include "core/results.h"
#include "platform/files.h"
#include "shell/startup.h"

namespace qn {

namespace {

constexpr int LINE_COUNT = 4;
constexpr std::size_t PORT_NAME_LENGTH = 4;
// Characters a value may not start with. "/" is not among them: it starts
// every absolute path.
constexpr std::string_view REFUSED_FIRST_CHARACTERS = "\"[]|<>+=;,*()^%";

std::string write_error;

bool is_white(unsigned char c) {
    return std::isspace(c) != 0;
}
// The characters that end a word; a vertical tab does not.
bool ends_word(unsigned char c) {
    return c == '\t' || c == '\f' || c == '\n' || c == '\r' || c == ' ';
}

// One line as the reader takes it: up to 63 characters, a longer line going
// on as the next one. A line of exactly 63 characters keeps its line end.
// Returns false at the end of the file.
bool next_line(std::string_view& rest, std::string_view& line) {
    if (rest.empty()) return false;
    std::size_t end = 0;
    while (end < rest.size() && end < std::size_t(CONFIGURATION_VALUE_LIMIT) && rest[end] != '\n')
        ++end;
    line = rest.substr(0, end);
    std::size_t next = end;
    if (next < rest.size() && rest[next] == '\n') {
        ++next;
    } else if (end == std::size_t(CONFIGURATION_VALUE_LIMIT)) {
        if (rest.substr(next, 1) == "\n")
            next += 1;
        else if (rest.substr(next, 2) == "\r\n")
            next += 2;
    }
    rest.remove_prefix(next);
    return true;
}

// The line's first word; *valid is false when it starts with a refused
// character. A NUL ends the line's text, as it ends a C string.
std::string first_word(std::string_view line, bool* valid) {
    line = line.substr(0, line.find('\0'));
    std::size_t start = 0;
    while (start < line.size() && is_white(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !ends_word(line[end])) ++end;
    std::string word(line.substr(start, end - start));
    *valid = word.empty() || REFUSED_FIRST_CHARACTERS.find(word[0]) == std::string_view::npos;
    return word;
}

std::string upper_case(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Four lines need at most this much of the file, line ends included.
constexpr std::size_t READ_LIMIT = LINE_COUNT * (CONFIGURATION_VALUE_LIMIT + 2) + 2;

bool read_head(const std::string& path, std::string& text) {
    return platform::read_file_start(path, READ_LIMIT, text);
}

std::string source_path;  // the file read at start-up; empty: none was found
// A valid file is there for the next start: one was read or written.
bool on_file = false;

}  // namespace

int configured_port() {
    return configuration.port_name.size() >= 4 && configuration.port_name[3] == '2' ? 2 : 1;
}

ScreenResult read_configuration(std::string_view file_name) {
    std::string text;
    // The first file that exists is the one read at every start, valid or
    // not: Setup writes that one, so that its changes are not shadowed.
    const std::string here = platform::join_path(platform::current_directory(), file_name);
    const std::string there = platform::join_path(program_directory, file_name);
    if (read_head(std::string(file_name), text))
        source_path = here;
    else if (read_head(there, text))
        source_path = there;
    else
        return ScreenResult::file_error;

    std::array<std::string, LINE_COUNT> values;
    std::string_view rest = text, line;
    int lines = 0;
    while (lines < LINE_COUNT && next_line(rest, line)) {
        bool valid = true;
        values[lines] = first_word(line, &valid);
        if (!valid) return ScreenResult::file_error;
        ++lines;
    }
    if (lines < LINE_COUNT) return ScreenResult::file_error;

    // Paths keep the case they were typed in; only the port name is
    // upper-cased.
    configuration.archive_path = values[0];
    configuration.backup_path = values[1];
    configuration.help_path = values[2];
    configuration.port_name = upper_case(values[3]).substr(0, PORT_NAME_LENGTH);
    const std::string port = upper_case(values[3]);
    on_file = port == "COM1" || port == "COM2";
    return on_file ? ScreenResult::ok : ScreenResult::file_error;
}

bool configuration_value_storable(std::string_view value) {
    if (value.size() > std::size_t(CONFIGURATION_VALUE_LIMIT)) return false;
    for (char c : value)
        if (c == '\0' || is_white(static_cast<unsigned char>(c))) return false;
    return value.empty() || REFUSED_FIRST_CHARACTERS.find(value[0]) == std::string_view::npos;
}

ScreenResult write_configuration(std::string_view file_name) {
    write_error.clear();
    const std::string* values[] = {&configuration.archive_path, &configuration.backup_path,
                                   &configuration.help_path, &configuration.port_name};
    std::string content;
    for (const std::string* value : values) {
        // The reader would take such a value differently, or the whole file
        // as invalid: refuse rather than save a file that does not read back.
        if (!configuration_value_storable(*value)) {
            write_error = "\"" + *value + "\" cannot be kept in the configuration file";
            return ScreenResult::file_error;
        }
        content += *value;
        content += '\n';
    }
    const std::string path = configuration_file_path(file_name);
    if ((path == platform::join_path(program_directory, file_name) &&
         !platform::make_directories(program_directory, &write_error)) ||
        !platform::replace_file(path, content, &write_error))
        return ScreenResult::file_error;
    on_file = true;
    return ScreenResult::ok;
}

std::string configuration_file_path(std::string_view file_name) {
    return source_path.empty() ? platform::join_path(program_directory, file_name) : source_path;
}

void forget_configuration_source() {
    source_path.clear();
    on_file = false;
}

bool configuration_on_file() {
    return on_file;
}

const std::string& configuration_write_error() {
    return write_error;
}

std::string default_help_directory() {
    const std::string location = platform::program_location();
    // Installed: the help beside the program's own tree, wherever the package
    // was put. Run from the build tree: the source tree's help/.
    const std::size_t slash = location.find_last_of('/');
    std::string installed =
        (slash == std::string::npos ? std::string(".") : location.substr(0, slash)) + "/" +
        QN_INSTALL_HELP_DIR;
    if (platform::directory_exists(installed)) return installed;
    const std::string_view build_tree = QN_BUILD_DIR;
    if (location.starts_with(build_tree) &&
        (location.size() == build_tree.size() || location[build_tree.size()] == '/') &&
        platform::directory_exists(QN_SOURCE_HELP_DIR))
        return QN_SOURCE_HELP_DIR;
    return installed;
}

}  // namespace qn
