// Key decoding: what the terminal sends (curses keys and characters, escape
// sequences curses left whole) to the system's key codes. Apart from the
// terminal so that it can be tested without one.
#pragma once

namespace qn::platform {

// Results besides real key codes: nothing to deliver, Ctrl-C (a beep) and
// Ctrl-L (the whole screen sent again).
inline constexpr int DROPPED_KEY = -1;
inline constexpr int BREAK_KEY = -2;
inline constexpr int REPAINT_KEY = -3;

// After Esc: within the chord window, input that follows is an Alt chord or
// an escape sequence (Alt+digit sends both at once); after it, up to the
// digit window, a person is still pressing Esc then a digit for a function
// key. curses waits its own delay to complete the sequences it knows.
inline constexpr int ESC_CHORD_WINDOW_MS = 20;
inline constexpr int ESC_DIGIT_WINDOW_MS = 1000;
inline constexpr int ESC_SEQUENCE_DELAY_MS = 30;

// A curses KEY_* code to a key code, BREAK_KEY or DROPPED_KEY.
int map_curses_key(int curses_key);
// A character typed (a Unicode code point, control characters included).
int map_typed_char(char32_t c);

// Esc is held until the next input or a window's end decides what it starts:
// a function key (Esc digit), an escape sequence curses did not decode (the
// common variants whatever the terminal type says; others are dropped), an
// Alt chord (dropped), or Esc itself. Esc Esc is Esc at once. Between the
// marks of a bracketed paste (ESC[200~ ... ESC[201~) control characters are
// dropped, so that a pasted line end does not act as Enter.
struct KeyDecoder {
    enum class State { idle, escape, escape_held, escape_again, csi, csi_bracket, ss3 };
    State state = State::idle;
    int params[2] = {0, 0};
    int param_count = 0;
    bool odd = false;      // a sequence none of the tables knows
    bool pasting = false;  // inside a bracketed paste: text only, no control keys
};
struct DecodedKeys {
    int count = 0;
    int codes[2] = {0, 0};  // key codes, BREAK_KEY or REPAINT_KEY, in order
};
// One input: a curses KEY_* code when is_curses_key, else a character.
DecodedKeys decode_input(KeyDecoder& decoder, int input, bool is_curses_key);
// The wait given by decoder_wait_ms ended with no further input.
DecodedKeys decode_timeout(KeyDecoder& decoder);
// True while the decoder holds input that a window's end settles.
bool decoder_waiting(const KeyDecoder& decoder);
// How long the decoder waits for more input before decode_timeout.
int decoder_wait_ms(const KeyDecoder& decoder);

}  // namespace qn::platform
