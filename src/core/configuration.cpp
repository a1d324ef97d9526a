/*
 * Holds the program's single definitions of the shared settings; all start empty except the port
 * name.
 */
#include "core/configuration.h"

namespace qn {

Configuration configuration;
std::string start_directory;
std::string program_directory;

}  // namespace qn
