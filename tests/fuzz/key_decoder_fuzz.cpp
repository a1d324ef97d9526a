// Whatever the terminal sends, the key decoder delivers only the system's
// key codes (1..255), Ctrl-C or the repaint key, at most two at a time, and
// is never left waiting once its windows have ended (after Esc a short
// chord window, then the longer one for Esc then a digit). Input: a stream of events, each a kind
// byte (character, curses key or the window's end) and its value bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/key_decoder.h"

namespace {

using namespace qn::platform;

void check(const DecodedKeys& out, const char* what, int value) {
    bool valid = out.count >= 0 && out.count <= 2;
    for (int i = 0; valid && i < out.count; ++i) {
        const int code = out.codes[i];
        valid = code == BREAK_KEY || code == REPAINT_KEY || (code >= 1 && code <= 0xFF);
    }
    if (valid) return;
    std::fprintf(stderr, "%s 0x%X gave %d keys: %d %d\n", what, value, out.count, out.codes[0],
                 out.codes[1]);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    std::size_t i = 0;
    auto next = [&] { return i < size ? int(data[i++]) : 0; };
    while (i < size) {
        const int kind = next() % 3;
        if (kind == 0) {
            // A code point, control characters and beyond Unicode included.
            const int c = (next() << 16 | next() << 8 | next()) % 0x110000;
            check(decode_input(decoder, c, false), "character", c);
        } else if (kind == 1) {
            const int k = next() << 8 | next();
            check(decode_input(decoder, k, true), "curses key", k);
        } else {
            // Each window ends in turn; there are never more than two.
            check(decode_timeout(decoder), "window end", 0);
            if (decoder_waiting(decoder)) check(decode_timeout(decoder), "second window end", 1);
            if (decoder_waiting(decoder)) {
                std::fprintf(stderr, "still waiting after the window ended\n");
                std::abort();
            }
        }
    }
    return 0;
}
