// The per-user settings file: the serial devices, the printer, the verify
// choice and what PROGRAM RADIO writes, kept so that they need not be given
// at every start. The
// workbench and the commands read it before their options, which override it.
#pragma once
#include <optional>
#include <string>

namespace qn {

struct UserSettings {
    std::string com1;  // empty: not set
    std::string com2;
    std::string printer;
    std::optional<bool> verify;  // the read-back after programming, when set
    // Every block and word programmed, not only those that differ, when set.
    std::optional<bool> write_all;
};

// $XDG_CONFIG_HOME/qn3300/settings (else ~/.config/qn3300/settings).
std::string user_settings_path();

// Reads the file at `path` into `settings` ("com1 = DEV", "com2 = DEV",
// "printer = DEST", "verify = on|off", "write = changed|all", '#' starting
// a comment). A missing
// file is no error and leaves `settings` as it is. False with `error`
// naming the path (and the line, for a wrong one) otherwise; the settings
// read before a wrong line are kept.
bool read_user_settings(const std::string& path, UserSettings& settings, std::string& error);

}  // namespace qn
