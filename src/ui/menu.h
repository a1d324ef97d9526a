// The common run of a menu screen: ten keys, a screen behind each, back again.
#pragma once
#include <string_view>
#include <vector>

#include "core/results.h"
#include "ui/frame.h"
#include "ui/keys.h"

namespace qn {

// What a screen hands back to the menu that opened it: its result and the
// texts it leaves for the menu to show.
struct ScreenOutcome {
    ScreenResult result = ScreenResult::ok;
    ScreenTexts texts = {};
};

// Opens a screen with the title prefix. The screen's run starts from the
// texts the menu holds as it opens it (only a menu on the message rows
// keeps a status across keys) and returns its own.
using ScreenFunction = ScreenOutcome (*)(std::string_view title_prefix, ScreenTexts texts);
// Shows what the screen left behind, after the menu has redrawn itself.
using ResultDisplay = void (*)(ScreenResult result, ScreenTexts& texts);

// One key of a menu, F1..F10, declared with its key.
struct MenuItem {
    int key = 0;                          // key::F1..key::F10
    std::string_view description;         // in the key list
    std::string_view label;               // under the key; '|' separates its two lines
    ScreenFunction open = nullptr;        // F2..F9 only; nullptr: not a valid entry
    ResultDisplay show_result = nullptr;  // nullptr: the message the screen left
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
    // Each drawing shows the message and status as the screens left them,
    // then both are cleared; an unlisted key says so on the status line.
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

// Opens the screen from `texts`, as a menu does, and puts the texts it
// leaves there.
ScreenResult open_screen(ScreenFunction screen, std::string_view title_prefix, ScreenTexts& texts);

// The result F10 or Esc gives, with the texts the menu leaves.
ScreenOutcome run_menu(const MenuDefinition& menu, std::string_view title_prefix);

// The default result display: the message in the message rows, then cleared.
void show_screen_message(ScreenResult result, ScreenTexts& texts);

}  // namespace qn
