// Files and directories as the system sees them.
#pragma once
#include <string>

namespace qn::platform {

// The current directory at the time of the call.
std::string current_directory();
// Where the configuration and setup files are looked for after the current
// directory, and where the configuration is written:
// $XDG_CONFIG_HOME/qn3300, else ~/.config/qn3300. Not created here.
std::string user_program_directory();

}  // namespace qn::platform
