// The common run of a menu screen: ten keys, a screen behind each, back again.
#pragma once
#include <string_view>
#include <vector>

#include "core/results.h"
#include "ui/frame.h"
#include "ui/keys.h"

namespace qn {

// Opens a screen; takes the title prefix and returns a result code.
using ScreenFunction = ScreenResult (*)(std::string_view title_prefix);
// Shows what the screen left behind, after the menu has redrawn itself.
using ResultDisplay = void (*)(ScreenResult result);

// One key of a menu, F1..F10, declared with its key.
struct MenuItem {
    int key = 0;                          // key::F1..key::F10
    std::string_view description;         // in the key list
    std::string_view label;               // under the key; '|' separates its two lines
    ScreenFunction open = nullptr;        // F2..F9 only; nullptr: not a valid entry
    ResultDisplay show_result = nullptr;  // nullptr: the screen's pending_message
    // Runs just before the screen opens; ui cannot reach the layers that
    // need it (the main menu calibrates the bus timer this way).
    void (*before_open)() = nullptr;
    // A box shown first: F2 goes on to the screen, F10 stays on the menu.
    std::string_view note = {};
};

// Where a menu shows what is left for the user.
enum class MenuTexts {
    // Each key clears the message rows; a key the menu does not list says
    // "Not a Valid Entry." there; a screen's texts come through show_result.
    message_rows,
    // Each drawing shows pending_message and status_text as the screens left
    // them, then both are cleared; an unlisted key says so on the status line.
    status_line,
};

struct MenuDefinition {
    std::string_view name;
    std::vector<MenuItem> keys;  // in any order; a key not listed has no text and no screen
    std::string_view main_help, more_help, keyboard_help, other_help;
    ScreenResult result_on_exit = ScreenResult::ok;  // what F10 returns
    MenuTexts texts = MenuTexts::message_rows;
    // The root of the tree: its screens and help get an empty prefix (help's
    // title is the name + "/HELP"), Esc ends it as F10 does, and whatever its
    // screens and help return, it stays.
    bool root = false;
};

ScreenResult run_menu(const MenuDefinition& menu, std::string_view title_prefix);

// The default result display: pending_message in the message rows, then cleared.
void show_pending_message(ScreenResult result);

}  // namespace qn
