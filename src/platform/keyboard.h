// Keyboard seam: a source of the system's 8-bit key codes (an ASCII code, or
// a scan code + 0x80 for keys without one).
#pragma once
#include <vector>

#include "platform/clock.h"

// Key codes as read_key returns them: the ASCII code, or the scan code + 0x80.
namespace qn::key {
inline constexpr int F1 = 0xBB, F2 = 0xBC, F3 = 0xBD, F4 = 0xBE, F5 = 0xBF;
inline constexpr int F6 = 0xC0, F7 = 0xC1, F8 = 0xC2, F9 = 0xC3, F10 = 0xC4;
inline constexpr int ESC = 0x1B, ENTER = 0x0D, TAB = 0x09, SHIFT_TAB = 0x8F, BACKSPACE = 0x08;
inline constexpr int HOME = 0xC7, END = 0xCF, PAGE_UP = 0xC9, PAGE_DOWN = 0xD1;
inline constexpr int UP = 0xC8, DOWN = 0xD0, LEFT = 0xCB, RIGHT = 0xCD;
inline constexpr int INS = 0xD2, DEL = 0xD3;
// The lowest and highest scan-code key above, besides Shift-Tab.
inline constexpr int FIRST_SCAN_KEY = F1, LAST_SCAN_KEY = DEL;
// Beyond the 8-bit codes: input that is no character in the terminal's
// character set, which every screen refuses; a paste taken whole
// (read_key_or_paste).
inline constexpr int INVALID = 0x100, PASTE = 0x101;
}  // namespace qn::key

namespace qn::platform {

struct KeyboardBackend {
    int (*wait_key)();          // blocks until a key arrives
    bool (*key_waiting)();      // without consuming it
    void (*discard_waiting)();  // drops every key already typed
    // Blocks until a key is waiting (true, not consumed) or the clock seam
    // reaches the deadline (false).
    bool (*wait_key_until)(Micros deadline);
    // The codes of the paste a key::PASTE from wait_key stands for, line
    // ends as key::ENTER (nullptr: a source without pastes).
    void (*take_paste)(std::vector<int>* codes) = nullptr;
};

void use_keyboard(const KeyboardBackend& keyboard);
// The source in use, so that one put in for a while can be taken out again.
const KeyboardBackend& keyboard_in_use();
// Shows the screen, then waits for one key. A paste comes as the keys of its
// characters, its line ends left out.
int read_key();
// The same, but a paste comes whole: key::PASTE, its codes in paste (line
// ends as key::ENTER).
int read_key_or_paste(std::vector<int>* paste);
bool key_is_waiting();
// Shows the screen, then waits until a key is waiting or the deadline
// passes, without consuming the key; true when one is waiting.
bool wait_for_key_until(Micros deadline);
void discard_keys();

}  // namespace qn::platform
