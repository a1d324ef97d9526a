// The main menu, the root of the menu tree.
#pragma once
#include <string_view>

namespace qn {

// Returns 20 when the user asks to leave the program.
int run_main_menu(std::string_view title_prefix);

}  // namespace qn
