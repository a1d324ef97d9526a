// Keyboard seam: a source of the system's 8-bit key codes (an ASCII code, or
// a scan code + 0x80 for keys without one).
#pragma once

namespace qn::platform {

struct KeyboardBackend {
    int (*wait_key)();         // blocks until a key arrives
    bool (*key_waiting)();     // without consuming it
    void (*discard_waiting)(); // drops every key already typed
};

void use_keyboard(const KeyboardBackend& keyboard);
// Shows the screen, then waits for one key.
int read_key();
bool key_is_waiting();
void discard_keys();

}  // namespace qn::platform
