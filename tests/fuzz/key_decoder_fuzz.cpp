// Whatever the terminal sends, the key decoder delivers only the system's
// key codes (1..255), the invalid-input code, Ctrl-C, the repaint key or the
// paste marks, and is never left waiting once its windows have ended (after
// Esc a short chord window, then the longer one for Esc then a digit; a
// character cut off waits one window). Input: the character set, then a
// stream of events, each a kind byte (byte, character, curses key or the
// window's end) and its value bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/key_decoder.h"

namespace {

using namespace qn::platform;

void check(const DecodedKeys& out, const char* what, int value) {
    bool valid = out.count >= 0 && out.count <= 8;
    for (int i = 0; valid && i < out.count; ++i) {
        const int code = out.codes[i];
        valid = code == BREAK_KEY || code == REPAINT_KEY || code == PASTE_BEGIN ||
                code == PASTE_END || code == PASTED_LINE_END || code == 0x100 ||
                (code >= 1 && code <= 0xFF);
    }
    if (valid) return;
    std::fprintf(stderr, "%s 0x%X gave %d keys: %d %d\n", what, value, out.count, out.codes[0],
                 out.codes[1]);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A single-byte set with holes, as a locale's may have.
    static const auto upper = [] {
        static char32_t table[128];
        for (int b = 0; b < 128; ++b) table[b] = b % 5 == 0 ? 0 : char32_t(0x80 + b);
        return table;
    }();
    KeyDecoder decoder;
    std::size_t i = 0;
    auto next = [&] { return i < size ? int(data[i++]) : 0; };
    constexpr Charset SETS[] = {Charset::utf8, Charset::utf8_or_latin1, Charset::single_byte};
    decoder.charset = SETS[next() % 3];
    decoder.upper_bytes = upper;
    while (i < size) {
        const int kind = next() % 4;
        if (kind == 3) {
            const int b = next();
            check(decode_byte(decoder, static_cast<unsigned char>(b)), "byte", b);
        } else if (kind == 0) {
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
