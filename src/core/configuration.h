// The values every layer reads: where the archive, backup and help files are,
// which serial port leads to the radio interface box, and the two directories
// of start-up. Reading and writing the configuration file is the shell's.
#pragma once
#include <string>

namespace qn {

// A path holds at most this many characters (the file keeps no more per line).
inline constexpr int CONFIGURATION_VALUE_LIMIT = 63;

struct Configuration {
    std::string archive_path;  // empty: the start directory, once edited
    std::string backup_path;   // empty: no backup copies
    std::string help_path;     // joined to each help file's name
    std::string port_name = "COM1";
};

extern Configuration configuration;

// The current directory at start, and the per-user directory where the
// configuration and setup files are looked for after it.
extern std::string start_directory;
extern std::string program_directory;

}  // namespace qn
