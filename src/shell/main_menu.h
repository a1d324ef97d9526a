// The main menu, the root of the menu tree.
#pragma once
#include <string_view>

#include "core/results.h"

namespace qn {

// Returns 20 when the user asks to leave the program.
ScreenResult run_main_menu(std::string_view title_prefix);

}  // namespace qn
