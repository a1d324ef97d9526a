// The configuration: where the archive, backup and help files are and which
// serial port leads to the radio interface box; kept in W38CONFG.HLV.
#pragma once
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace qn {

inline constexpr std::string_view CONFIGURATION_FILE_NAME = "W38CONFG.HLV";
// A path holds at most this many characters (the file keeps no more per line).
inline constexpr int CONFIGURATION_VALUE_LIMIT = 63;
inline constexpr int ARCHIVE_PATH_FIELD_SIZE = 64;

struct Configuration {
    std::string archive_path;  // empty: the start directory, once edited
    std::string backup_path;   // empty: no backup copies
    std::string help_path;     // joined to each help file's name
    std::string port_name = "COM1";
};

extern Configuration configuration;

// 2 when the port name's fourth character is '2' (COM2), else 1.
int configured_port();

// Reads the file by its bare name (the current directory), else from
// program_directory. 0 when four valid lines were read and the port is COM1
// or COM2; 23 otherwise (the configuration is only changed when four valid
// lines were read).
int read_configuration(std::string_view file_name);
// Writes the four values to program_directory (created when missing), never
// leaving a half-written file behind. 23 when the file could not be written
// or a value would not read back as itself; configuration_write_error() then
// says why.
int write_configuration(std::string_view file_name);
const std::string& configuration_write_error();
// A value the file keeps as it is: at most 63 characters, no white space, and
// not starting with a character the reader refuses.
bool configuration_value_storable(std::string_view value);

// The archive-path field of the Setup, Get File and Save File screens: edits
// archive_path, completes an empty one with the start directory and warns
// when no such directory exists. Returns the action that ended the edit.
int edit_archive_path(int row, int column, unsigned flags, const KeyActionTables& tables);

// The help files that come with the program: the source tree's help/ when
// it is there (running from the build tree), else the installed copy.
std::string default_help_directory();

}  // namespace qn
