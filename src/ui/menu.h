// The common run of a menu screen: ten keys, a screen behind each, back again.
#pragma once
#include <string_view>

#include "ui/frame.h"

namespace qn {

// Opens a screen; takes the title prefix and returns a result code.
using ScreenFunction = int (*)(std::string_view title_prefix);
// Shows what the screen left behind, after the menu has redrawn itself.
using ResultDisplay = void (*)(int result);

struct MenuItem {
    std::string_view description;  // in the key list
    std::string_view label;        // under the key; '|' separates its two lines
    ScreenFunction open = nullptr; // F2..F9 only; nullptr: not a valid entry
    ResultDisplay show_result = nullptr;  // nullptr: the screen's pending_message
};

struct MenuDefinition {
    std::string_view name;
    std::array<MenuItem, 10> keys;  // F1..F10
    std::string_view main_help, more_help, keyboard_help, other_help;
    int result_on_exit = 0;  // what F10 returns
};

int run_menu(const MenuDefinition& menu, std::string_view title_prefix);

// The default result display: pending_message in the message rows, then cleared.
void show_pending_message(int result);

}  // namespace qn
