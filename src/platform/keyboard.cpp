#include "platform/keyboard.h"

#include "platform/screen.h"

namespace qn::platform {
namespace {

// Until a terminal or a script is installed there is nothing to read: every
// wait ends at once with Esc, which backs out of any screen.
int no_key() {
    return key::ESC;
}
bool nothing_waiting() {
    return false;
}
void nothing_to_discard() {}
bool esc_waiting(Micros) {
    return true;
}

const KeyboardBackend none{no_key, nothing_waiting, nothing_to_discard, esc_waiting};
const KeyboardBackend* active = &none;

}  // namespace

void use_keyboard(const KeyboardBackend& keyboard) {
    active = &keyboard;
}

int read_key() {
    present_screen();
    return active->wait_key();
}

bool key_is_waiting() {
    return active->key_waiting();
}

bool wait_for_key_until(Micros deadline) {
    present_screen();
    if (active->wait_key_until) return active->wait_key_until(deadline);
    // A source that cannot wait with a deadline is asked once the time is up.
    if (!active->key_waiting()) sleep_until_us(deadline);
    return active->key_waiting();
}
void discard_keys() {
    active->discard_waiting();
}

}  // namespace qn::platform
