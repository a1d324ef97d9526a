// The configuration file W38CONFG.HLV: reading it at start-up, writing it
// from the Setup screen.
#pragma once
#include <string>
#include <string_view>

#include "core/configuration.h"
#include "core/results.h"

namespace qn {

inline constexpr std::string_view CONFIGURATION_FILE_NAME = "W38CONFG.HLV";

// 2 when the port name's fourth character is '2' (COM2), else 1.
int configured_port();

// Reads the file by its bare name (the current directory), else from
// program_directory. 0 when four valid lines were read and the port is COM1
// or COM2; 23 otherwise (the configuration is only changed when four valid
// lines were read).
ScreenResult read_configuration(std::string_view file_name);
// Writes the four values to the file read_configuration found (one in the
// start directory would shadow any other), else to program_directory
// (created when missing), never
// leaving a half-written file behind. 23 when the file could not be written
// or a value would not read back as itself; configuration_write_error() then
// says why.
ScreenResult write_configuration(std::string_view file_name);
const std::string& configuration_write_error();
// The file write_configuration writes.
std::string configuration_file_path(std::string_view file_name);
// As before any file was read (a test starting over).
void forget_configuration_source();
// Whether the next start finds a valid file: one was read at this start or
// written since. Without one, the Setup screen opens at every start.
bool configuration_on_file();
// A value the file keeps as it is: at most 63 characters, no white space, and
// not starting with a character the reader refuses.
bool configuration_value_storable(std::string_view value);

// The help files that come with the program: the installed copy beside the
// program (share/qn3300/help next to its bin/), else, for a program run from
// its build tree, the source tree's help/.
std::string default_help_directory();

}  // namespace qn
