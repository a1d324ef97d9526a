// The per-user settings file, for the workbench and the commands alike.
#include "shell/user_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/text.h"
#include "platform/files.h"

namespace qn {
namespace {

// The carriage return is here because next_line removes only the newline: lines ending in CR LF
// then read the same.
constexpr std::string_view WHITE_SPACE = " \t\r";

// The next whole line without its newline, however long; false at the end.
bool next_line(std::FILE* file, std::string& line) {
    line.clear();
    char buffer[1024];
    bool any = false;
    // A line longer than 1023 characters arrives in several pieces, which are joined until one
    // ends in a newline.
    while (std::fgets(buffer, sizeof buffer, file)) {
        any = true;
        line += buffer;
        if (line.back() == '\n') {
            line.pop_back();
            return true;
        }
    }
    // True for a last line that has no newline. A read error also ends the loop, so the caller has
    // to ask ferror.
    return any;
}

}  // namespace

std::string user_settings_path() {
    return platform::join_path(platform::user_program_directory(), "settings");
}

bool read_user_settings(const std::string& path, UserSettings& settings, std::string& error) {
    std::FILE* file = platform::open_for_reading(path);
    if (!file) {
        const std::string reason = platform::unreadable_reason(path);
        // An empty reason counts as no file: success, with the settings untouched.
        if (reason.empty()) return true;
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    int number = 0;
    std::string line;
    bool good = true;
    while (good && next_line(file, line)) {
        ++number;
        // The cut comes before any parsing, so a value cannot contain '#': "com1 = /dev/ttyS0 #
        // left" gives "/dev/ttyS0".
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (trim(line, WHITE_SPACE).empty()) continue;
        // Only the first '=' divides the line: "printer = a=b" gives the value "a=b". Without one,
        // the whole line becomes the name and the value is empty.
        const std::size_t equals = line.find('=');
        const std::string name = trim(line.substr(0, equals), WHITE_SPACE);
        const std::string value =
            equals == std::string::npos ? "" : trim(line.substr(equals + 1), WHITE_SPACE);
        const std::string where = path + ", line " + std::to_string(number) + ": ";
        if (name == "verify") {
            if (value != "on" && value != "off") {
                error = where + "verify is 'on' or 'off'";
                good = false;
                break;
            }
            settings.verify = value == "on";
            continue;
        }
        if (name == "write") {
            if (value != "changed" && value != "all") {
                error = where + "write is 'changed' or 'all'";
                good = false;
                break;
            }
            settings.write_all = value == "all";
            continue;
        }
        // A repeated name overwrites the earlier value, so the last line wins.
        std::string* target = name == "com1"      ? &settings.com1
                              : name == "com2"    ? &settings.com2
                              : name == "printer" ? &settings.printer
                                                  : nullptr;
        if (target == nullptr || equals == std::string::npos || value.empty()) {
            // An unknown name is reported first, even when its value is missing too.
            error = where + (target == nullptr
                                 ? "not a setting (com1, com2, printer = VALUE, verify = on|off "
                                   "or write = changed|all)"
                                 : "the setting needs a value");
            good = false;
            break;
        }
        *target = value;
    }
    // The loop ends alike at the end of the file and on a read error; only ferror tells them
    // apart. The reason is taken before fclose, which may change errno.
    if (good && std::ferror(file)) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        good = false;
    }
    std::fclose(file);
    return good;
}

}  // namespace qn
