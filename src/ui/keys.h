// Key codes, action codes and the per-screen key action tables.
#pragma once
#include <array>
#include <initializer_list>

#include "core/results.h"
#include "platform/keyboard.h"

namespace qn {

// What a key means on a screen. The values are the codes the logs have
// always shown; two names may share a code where two editors or screens
// give one key each.
enum class Action : int {
    none = 0,
    exit = 20,
    help = 21,
    next_field = 26,
    previous_field = 27,
    not_defined = 28,
    up = 29,
    down = 30,
    escape = 46,
    commit = 47,
    home = 50,
    end = 51,
    page_up = 52,
    page_down = 53,
    // Produced by the field editors themselves (ui/editors.h).
    out_of_range = 44,  // number refused; old value kept
    not_a_step = 58,    // number not a multiple of the step
    // Function keys that the decimal and list fields return when their flag allows.
    key_f6 = 38,
    list_key_f3 = 38,  // the list field's F3 shares F6's code
    key_f7 = 39,
    key_f5 = 40,
    key_f9 = 57,
    key_f3 = 60,  // F3 in edit_decimal_field
    key_f4 = 61,
    // Screens' own actions where no key code above fits.
    transmit = 37,        // signalling deviation: F3
    read_values = 56,     // radio-wide deviation: F6
    change_archive = 48,  // Get File and Save File: F2
    find_file = 49,       // Get File: F6
};

constexpr int action_code(Action a) {
    return static_cast<int>(a);
}
// Where one passes as the other: help's Esc (46) ending a screen as the Esc
// key does, a screen's last action returned as its result. The codes were
// chosen to agree.
constexpr Action as_action(ScreenResult r) {
    return static_cast<Action>(result_code(r));
}
constexpr ScreenResult as_result(Action a) {
    return screen_result(action_code(a));
}

// Fixed for the program's life, so they are constants rather than tables
// filled at start-up.
inline constexpr std::array<int, 8> FUNCTION_KEY_LIST = {key::F2, key::F3, key::F4, key::F5,
                                                         key::F6, key::F7, key::F8, key::F9};
inline constexpr std::array<int, 12> SPECIAL_KEY_LIST = {
    key::F1,   key::F10, key::ESC,     key::ENTER,     key::TAB, key::SHIFT_TAB,
    key::HOME, key::END, key::PAGE_UP, key::PAGE_DOWN, key::UP,  key::DOWN};

struct KeyActionTables {
    std::array<Action, 8> function_key_actions;  // F2..F9
    std::array<Action, 12> special_key_actions;  // in the order of SPECIAL_KEY_LIST
};

void init_function_key_actions(KeyActionTables& tables);
void init_special_key_actions(KeyActionTables& tables);
// Gives the key the action on this screen. Keys outside F2..F9 and the
// special keys have no entry: they always give Action::none.
void bind_key(KeyActionTables& tables, int key_code, Action action);

struct KeyBinding {
    int key_code;
    Action action;
};
// The tables most screens use: the function keys undefined, the special
// keys with their usual actions, then the screen's own bindings.
KeyActionTables screen_key_tables(std::initializer_list<KeyBinding> bindings = {});
// The tables of a one-page form: the usual ones with PgUp and PgDn refused.
const KeyActionTables& form_key_tables();

// kind +1: F2..F9, index 0..7; kind -1: the special keys, index 0..11;
// kind 0, index 12: any other key.
struct KeyClass {
    int kind;
    int index;
};
KeyClass classify_key(int key_code);
// The key's action in the tables; `other` for a key in neither list.
Action key_to_action(int key_code, const KeyActionTables& tables, Action other = Action::none);
// The tables of a field editor: the special keys with their usual actions,
// the function keys taking nothing (Action::none: the field handles the key
// itself), then the editor's own bindings.
KeyActionTables field_key_tables(std::initializer_list<KeyBinding> bindings = {});

}  // namespace qn
