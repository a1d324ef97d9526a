// The configuration file W38CONFG.HLV: reading it at start-up, writing it
// from the Setup screen.
#pragma once
#include <string>
#include <string_view>

#include "core/configuration.h"

namespace qn {

inline constexpr std::string_view CONFIGURATION_FILE_NAME = "W38CONFG.HLV";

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

// The help files that come with the program: the installed copy beside the
// program (share/qn3300/help next to its bin/), else, for a program run from
// its build tree, the source tree's help/.
std::string default_help_directory();

}  // namespace qn
