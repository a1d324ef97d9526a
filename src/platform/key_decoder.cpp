#include "platform/key_decoder.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <algorithm>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace qn::platform {

namespace {

constexpr int CODE_CTRL_C = 0x03;
constexpr int CODE_CTRL_L = 0x0C;

// Typed characters whose code page 437 code is also the code of a key the
// system tests (Shift-Tab, the function and cursor keys): typing Å must not
// act as Shift-Tab, nor a box-drawing character as F1.
bool collides_with_key_code(int code) {
    return code == key::SHIFT_TAB || (code >= key::FIRST_SCAN_KEY && code <= key::LAST_SCAN_KEY);
}

void add(DecodedKeys& out, int code) {
    if (code != DROPPED_KEY && out.count < int(sizeof out.codes / sizeof out.codes[0]))
        out.codes[out.count++] = code;
}

void append(DecodedKeys& out, const DecodedKeys& more) {
    for (int i = 0; i < more.count; ++i) add(out, more.codes[i]);
}

}  // namespace

int map_curses_key(int k) {
    if (k >= KEY_F(1) && k <= KEY_F(10)) return key::F1 + (k - KEY_F(1));
    switch (k) {
        case KEY_UP:
            return key::UP;
        case KEY_DOWN:
            return key::DOWN;
        case KEY_LEFT:
            return key::LEFT;
        case KEY_RIGHT:
            return key::RIGHT;
        case KEY_HOME:
        case KEY_FIND:
        case KEY_A1:
            return key::HOME;
        case KEY_END:
        case KEY_SELECT:
        case KEY_C1:
            return key::END;
        case KEY_PPAGE:
        case KEY_A3:
            return key::PAGE_UP;
        case KEY_NPAGE:
        case KEY_C3:
            return key::PAGE_DOWN;
        case KEY_IC:
            return key::INS;
        case KEY_DC:
            return key::DEL;
        case KEY_BTAB:
            return key::SHIFT_TAB;
        case KEY_ENTER:
            return key::ENTER;
        case KEY_BACKSPACE:
            return key::BACKSPACE;
        default:
            return DROPPED_KEY;
    }
}

int map_typed_char(char32_t c) {
    switch (c) {
        case 0x00:
            return DROPPED_KEY;  // DOS has no key code 0
        case CODE_CTRL_C:
            return BREAK_KEY;
        case CODE_CTRL_L:
            return REPAINT_KEY;
        case '\r':
        case '\n':
            return key::ENTER;
        case 0x7F:
        case 0x08:
            return key::BACKSPACE;
        default:
            break;
    }
    if (c < 0x80) return static_cast<int>(c);
    const int code = unicode_to_cp437(c);
    if (code < 0x80 || collides_with_key_code(code)) return DROPPED_KEY;
    return code;
}

namespace {

constexpr int PASTE_START_PARAM = 200, PASTE_END_PARAM = 201;  // ESC[200~ and ESC[201~

// The final byte of a CSI sequence with its first parameter: the keys of
// xterm, VT220, PuTTY, rxvt and the Linux console.
// The cursor keys' final letters, the same after CSI and SS3.
int cursor_key(int final_byte) {
    switch (final_byte) {
        case 'A':
            return key::UP;
        case 'B':
            return key::DOWN;
        case 'C':
            return key::RIGHT;
        case 'D':
            return key::LEFT;
        case 'H':
            return key::HOME;
        case 'F':
            return key::END;
        default:
            return DROPPED_KEY;
    }
}

int csi_key(int final_byte, int param) {
    if (final_byte == 'Z') return key::SHIFT_TAB;
    if (final_byte >= 'P' && final_byte <= 'S') return key::F1 + (final_byte - 'P');
    if (final_byte != '~') return cursor_key(final_byte);
    switch (param) {
        case 1:
        case 7:
            return key::HOME;
        case 2:
            return key::INS;
        case 3:
            return key::DEL;
        case 4:
        case 8:
            return key::END;
        case 5:
            return key::PAGE_UP;
        case 6:
            return key::PAGE_DOWN;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return key::F1 + (param - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return key::F6 + (param - 17);
        default:
            return DROPPED_KEY;
    }
}

int ss3_key(int final_byte) {
    switch (final_byte) {
        case 'P':
            return key::F1;
        case 'Q':
            return key::F2;
        case 'R':
            return key::F3;
        case 'S':
            return key::F4;
        case 'M':
            return key::ENTER;
        default:
            break;
    }
    // The numeric keypad in application mode.
    if (final_byte >= 'p' && final_byte <= 'y') return '0' + (final_byte - 'p');
    switch (final_byte) {
        case 'n':
            return '.';
        case 'k':
            return '+';
        case 'l':
            return ',';
        case 'm':
            return '-';
        case 'j':
            return '*';
        case 'o':
            return '/';
        case 'X':
            return '=';
        default:
            return cursor_key(final_byte);
    }
}

void start_sequence(KeyDecoder& d, KeyDecoder::State state) {
    d.state = state;
    d.params[0] = d.params[1] = 0;
    d.param_count = 0;
    d.odd = false;
}

// The character after Esc: at once (a chord or a sequence), or held (Esc was
// a key of its own unless a digit follows).
DecodedKeys after_escape(KeyDecoder& d, int input, bool held) {
    using State = KeyDecoder::State;
    DecodedKeys out;
    if (input >= '1' && input <= '9') {
        add(out, key::F1 + (input - '1'));
    } else if (input == '0') {
        add(out, key::F10);
    } else if (input == key::ESC) {
        add(out, key::ESC);
        d.state = State::escape_again;  // may yet start a sequence
    } else if (input == key::TAB && !held) {
        add(out, key::SHIFT_TAB);  // the Linux console's Shift-Tab
    } else if (held) {
        // Esc pressed on its own, then another key.
        add(out, key::ESC);
        append(out, decode_input(d, input, false));
    } else if (input == '[') {
        start_sequence(d, State::csi);
    } else if (input == 'O') {
        start_sequence(d, State::ss3);
    }
    // Anything else is an Alt chord, which means nothing here.
    return out;
}

}  // namespace

DecodedKeys decode_input(KeyDecoder& d, int input, bool is_curses_key) {
    using State = KeyDecoder::State;
    DecodedKeys out;
    const State was = d.state;
    d.state = State::idle;
    if (is_curses_key) {
        if (was == State::escape || was == State::escape_held) add(out, key::ESC);
        add(out, map_curses_key(input));
        return out;
    }
    switch (was) {
        case State::idle:
            if (input == key::ESC)
                d.state = State::escape;
            else if (d.pasting && (input == '\r' || input == '\n'))
                add(out, PASTED_LINE_END);
            else if (!(d.pasting && input < 0x20))
                add(out, map_typed_char(static_cast<char32_t>(input)));
            return out;
        case State::escape:
            return after_escape(d, input, false);
        case State::escape_held:
            return after_escape(d, input, true);
        case State::escape_again:
            if (input == '[') {
                start_sequence(d, State::csi);
                return out;
            }
            if (input == 'O') {
                start_sequence(d, State::ss3);
                return out;
            }
            return decode_input(d, input, false);
        case State::csi:
            if (input == '[' && d.param_count == 0 && d.params[0] == 0 && !d.odd) {
                d.state = State::csi_bracket;  // the Linux console's F1-F5
                return out;
            }
            if (input >= '0' && input <= '9') {
                int& p = d.params[std::min(d.param_count, 1)];
                if (p < 1000) p = p * 10 + (input - '0');
                d.state = State::csi;
                return out;
            }
            if (input == ';') {
                ++d.param_count;
                d.state = State::csi;
                return out;
            }
            if (input >= 0x20 && input <= 0x3F) {
                d.odd = true;  // private markers and intermediates
                d.state = State::csi;
                return out;
            }
            if (input >= 0x40 && input <= 0x7E) {
                // With a modifier (a second parameter above 1) the key means nothing.
                if (input == '~' && d.param_count == 0 && !d.odd &&
                    (d.params[0] == PASTE_START_PARAM || d.params[0] == PASTE_END_PARAM)) {
                    const bool start = d.params[0] == PASTE_START_PARAM;
                    if (start != d.pasting) add(out, start ? PASTE_BEGIN : PASTE_END);
                    d.pasting = start;
                } else if (!d.odd && (d.param_count == 0 || d.params[1] <= 1))
                    add(out, csi_key(input, d.params[0]));
                return out;
            }
            return decode_input(d, input, false);  // not a sequence after all
        case State::csi_bracket:
            if (input >= 'A' && input <= 'E')
                add(out, key::F1 + (input - 'A'));
            else if (input < 0x20 || input > 0x7E)
                return decode_input(d, input, false);
            return out;
        case State::ss3:
            if (input >= 0x40 && input <= 0x7E)
                add(out, ss3_key(input));
            else if (input < 0x20 || input > 0x7E)
                return decode_input(d, input, false);
            return out;
    }
    return out;
}

namespace {

// A byte of 0x80 and above on its own, outside UTF-8.
int upper_byte_key(const KeyDecoder& d, unsigned char byte) {
    char32_t c = 0;
    if (d.charset == Charset::single_byte)
        c = d.upper_bytes ? d.upper_bytes[byte - 0x80] : 0;
    else if (d.charset == Charset::utf8_or_latin1 && byte >= 0xA0)
        c = byte;  // Latin-1; 0x80-0x9F are its control codes, no characters
    return c == 0 ? key::INVALID : static_cast<int>(c);
}

// A character decoded, or key::INVALID, through the key decoder. Invalid
// input breaks off a sequence under way; an Esc held for its digit was Esc.
void character(KeyDecoder& d, DecodedKeys& out, int c) {
    if (c != key::INVALID) {
        append(out, decode_input(d, c, false));
        return;
    }
    if (d.state == KeyDecoder::State::escape_held) add(out, key::ESC);
    d.state = KeyDecoder::State::idle;
    add(out, key::INVALID);
}

// The bytes held for a character that did not come whole.
void release_held(KeyDecoder& d, DecodedKeys& out) {
    const int n = d.held_count;
    d.held_count = d.held_needed = 0;
    if (n == 0) return;
    if (d.charset != Charset::utf8_or_latin1) {
        character(d, out, key::INVALID);
        return;
    }
    for (int i = 0; i < n; ++i) character(d, out, upper_byte_key(d, d.held[i]));
}

}  // namespace

DecodedKeys decode_byte(KeyDecoder& d, unsigned char byte) {
    DecodedKeys out;
    if (d.held_count > 0) {
        if ((byte & 0xC0) == 0x80) {
            d.held[d.held_count++] = byte;
            if (d.held_count < d.held_needed) return out;
            char32_t c = d.held[0] & (0xFF >> (d.held_needed + 1));
            for (int i = 1; i < d.held_count; ++i) c = (c << 6) | (d.held[i] & 0x3F);
            // Overlong forms, surrogates and beyond Unicode are no characters.
            static constexpr char32_t LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
            if (c < LEAST[d.held_needed] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
                release_held(d, out);
                return out;
            }
            d.held_count = d.held_needed = 0;
            character(d, out, static_cast<int>(c));
            return out;
        }
        release_held(d, out);  // then the byte decodes afresh
    }
    if (byte < 0x80) {
        character(d, out, byte);
        return out;
    }
    if (d.charset != Charset::single_byte) {
        const int needed = byte >= 0xC2 && byte <= 0xDF   ? 2
                           : byte >= 0xE0 && byte <= 0xEF ? 3
                           : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                          : 0;
        if (needed > 0) {
            d.held[0] = byte;
            d.held_count = 1;
            d.held_needed = needed;
            return out;
        }
        if (d.charset == Charset::utf8) {
            character(d, out, key::INVALID);
            return out;
        }
    }
    const int k = upper_byte_key(d, byte);
    character(d, out, k);
    return out;
}

DecodedKeys decode_timeout(KeyDecoder& d) {
    using State = KeyDecoder::State;
    DecodedKeys out;
    if (d.held_count > 0) {
        release_held(d, out);
        return out;
    }
    const State was = d.state;
    d.state = State::idle;
    if (was == State::escape)
        d.state = State::escape_held;  // no chord: wait for a digit
    else if (was == State::escape_held)
        add(out, key::ESC);
    return out;
}

bool decoder_waiting(const KeyDecoder& d) {
    return d.state != KeyDecoder::State::idle || d.held_count > 0;
}

int decoder_wait_ms(const KeyDecoder& d) {
    if (d.held_count > 0) return ESC_CHORD_WINDOW_MS;
    switch (d.state) {
        case KeyDecoder::State::idle:
            return -1;
        case KeyDecoder::State::escape_held:
            return ESC_DIGIT_WINDOW_MS - ESC_CHORD_WINDOW_MS;
        default:
            return ESC_CHORD_WINDOW_MS;
    }
}

}  // namespace qn::platform
