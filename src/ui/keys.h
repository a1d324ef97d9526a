// Key codes, action codes and the per-screen key action tables.
#pragma once
#include <array>

#include "core/results.h"

namespace qn {

// Key codes as get_key returns them: the ASCII code, or the scan code + 0x80.
namespace key {
inline constexpr int F1 = 0xBB, F2 = 0xBC, F3 = 0xBD, F4 = 0xBE, F5 = 0xBF;
inline constexpr int F6 = 0xC0, F7 = 0xC1, F8 = 0xC2, F9 = 0xC3, F10 = 0xC4;
inline constexpr int ESC = 0x1B, ENTER = 0x0D, TAB = 0x09, SHIFT_TAB = 0x8F, BACKSPACE = 0x08;
inline constexpr int HOME = 0xC7, END = 0xCF, PAGE_UP = 0xC9, PAGE_DOWN = 0xD1;
inline constexpr int UP = 0xC8, DOWN = 0xD0, LEFT = 0xCB, RIGHT = 0xCD;
inline constexpr int INS = 0xD2, DEL = 0xD3;
}  // namespace key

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
    key::F1,  key::F10,     key::ESC,      key::ENTER,     key::TAB, key::SHIFT_TAB,
    key::HOME, key::END,    key::PAGE_UP,  key::PAGE_DOWN, key::UP,  key::DOWN};

struct KeyActionTables {
    std::array<int, 8> function_key_actions;  // F2..F9
    std::array<int, 12> special_key_actions;  // in the order of SPECIAL_KEY_LIST
};

void init_function_key_actions(KeyActionTables& tables);
void init_special_key_actions(KeyActionTables& tables);

// kind +1: F2..F9, index 0..7; kind -1: the special keys, index 0..11;
// kind 0, index 12: any other key.
struct KeyClass {
    int kind;
    int index;
};
KeyClass classify_key(int key_code);
int key_to_action(int key_code, const KeyActionTables& tables);

}  // namespace qn
