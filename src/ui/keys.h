// Key codes, action codes and the per-screen key action tables.
#pragma once
#include <array>
#include <initializer_list>

#include "core/results.h"
#include "platform/keyboard.h"

namespace qn {

inline constexpr int ACTION_NONE = 0;
inline constexpr int ACTION_EXIT = 20;
inline constexpr int ACTION_HELP = 21;
inline constexpr int ACTION_NEXT_FIELD = 26;
inline constexpr int ACTION_PREVIOUS_FIELD = 27;
inline constexpr int ACTION_NOT_DEFINED = 28;
inline constexpr int ACTION_UP = 29;
inline constexpr int ACTION_DOWN = 30;
inline constexpr int ACTION_ESCAPE = 46;
inline constexpr int ACTION_COMMIT = 47;
inline constexpr int ACTION_HOME = 50;
inline constexpr int ACTION_END = 51;
inline constexpr int ACTION_PAGE_UP = 52;
inline constexpr int ACTION_PAGE_DOWN = 53;

// Fixed for the program's life, so they are constants rather than tables
// filled at start-up.
inline constexpr std::array<int, 8> FUNCTION_KEY_LIST = {key::F2, key::F3, key::F4, key::F5,
                                                         key::F6, key::F7, key::F8, key::F9};
inline constexpr std::array<int, 12> SPECIAL_KEY_LIST = {
    key::F1,   key::F10, key::ESC,     key::ENTER,     key::TAB, key::SHIFT_TAB,
    key::HOME, key::END, key::PAGE_UP, key::PAGE_DOWN, key::UP,  key::DOWN};

struct KeyActionTables {
    std::array<int, 8> function_key_actions;  // F2..F9
    std::array<int, 12> special_key_actions;  // in the order of SPECIAL_KEY_LIST
};

void init_function_key_actions(KeyActionTables& tables);
void init_special_key_actions(KeyActionTables& tables);
// Gives the key the action on this screen. Keys outside F2..F9 and the
// special keys have no entry: they always give ACTION_NONE.
void bind_key(KeyActionTables& tables, int key_code, int action);

struct KeyBinding {
    int key_code;
    int action;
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
int key_to_action(int key_code, const KeyActionTables& tables, int other = ACTION_NONE);
// The tables of a field editor: the special keys with their usual actions,
// the function keys taking nothing (ACTION_NONE: the field handles the key
// itself), then the editor's own bindings.
KeyActionTables field_key_tables(std::initializer_list<KeyBinding> bindings = {});

}  // namespace qn
