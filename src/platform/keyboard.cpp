#include "platform/keyboard.h"

#include "platform/screen.h"

namespace qn::platform {
namespace {

// Until a terminal or a script is installed there is nothing to read: every
// wait ends at once with Esc, which backs out of any screen.
int no_key() { return key::ESC; }
bool nothing_waiting() { return false; }
void nothing_to_discard() {}

const KeyboardBackend none{no_key, nothing_waiting, nothing_to_discard};
const KeyboardBackend* active = &none;

}  // namespace

void use_keyboard(const KeyboardBackend& keyboard) { active = &keyboard; }

int read_key() {
    present_screen();
    return active->wait_key();
}

bool key_is_waiting() { return active->key_waiting(); }
void discard_keys() { active->discard_waiting(); }

}  // namespace qn::platform
