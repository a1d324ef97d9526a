#include "platform/keyboard.h"

#include <deque>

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

// The rest of a paste read_key hands out key by key.
std::deque<int> paste_left;

std::vector<int> take_paste() {
    std::vector<int> codes;
    if (active->take_paste) active->take_paste(&codes);
    return codes;
}

}  // namespace

void use_keyboard(const KeyboardBackend& keyboard) {
    active = &keyboard;
}

const KeyboardBackend& keyboard_in_use() {
    return *active;
}

int read_key() {
    present_screen();
    while (paste_left.empty()) {
        const int k = active->wait_key();
        if (k != key::PASTE) return k;
        for (int code : take_paste())
            if (code != key::ENTER) paste_left.push_back(code);
    }
    const int k = paste_left.front();
    paste_left.pop_front();
    return k;
}

int read_key_or_paste(std::vector<int>* paste) {
    present_screen();
    if (!paste_left.empty()) {
        const int k = paste_left.front();
        paste_left.pop_front();
        return k;
    }
    const int k = active->wait_key();
    if (k == key::PASTE) *paste = take_paste();
    return k;
}

bool key_is_waiting() {
    return !paste_left.empty() || active->key_waiting();
}

bool wait_for_key_until(Micros deadline) {
    present_screen();
    if (!paste_left.empty()) return true;
    if (active->wait_key_until) return active->wait_key_until(deadline);
    // A source that cannot wait with a deadline is asked once the time is up.
    if (!active->key_waiting()) sleep_until_us(deadline);
    return active->key_waiting();
}
void discard_keys() {
    paste_left.clear();
    active->discard_waiting();
}

}  // namespace qn::platform
