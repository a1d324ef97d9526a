// Key decoding: the bytes the terminal sends (characters in the terminal's
// character set, escape sequences) to the system's key codes. Apart from the
// terminal so that it can be tested without one.
#pragma once

namespace qn::platform {

// Results besides real key codes: nothing to deliver, Ctrl-C (a beep),
// Ctrl-L (the whole screen sent again), the marks around a bracketed paste
// and a line end inside one.
inline constexpr int DROPPED_KEY = -1;
inline constexpr int BREAK_KEY = -2;
inline constexpr int REPAINT_KEY = -3;
inline constexpr int PASTE_BEGIN = -4;
inline constexpr int PASTE_END = -5;
inline constexpr int PASTED_LINE_END = -6;

// After Esc: within the sequence window, input that follows is an Alt chord
// or an escape sequence (Alt+digit sends both at once), long enough for a
// slow remote link; after it, up to the digit window, a person is still
// pressing Esc then a digit for a function key. A character cut off in the
// middle waits as long as a sequence does.
inline constexpr int ESC_CHORD_WINDOW_MS = 150;
inline constexpr int ESC_DIGIT_WINDOW_MS = 1000;

// How bytes of 0x80 and above become characters: UTF-8; UTF-8 where they
// form it and Latin-1 where not (a locale that names no character set);
// or the locale's own single-byte set, a table of the 128 upper bytes
// (0: no character).
enum class Charset { utf8, utf8_or_latin1, single_byte };

// A curses KEY_* code to a key code, BREAK_KEY or DROPPED_KEY.
int map_curses_key(int curses_key);
// A character typed (a Unicode code point, control characters included).
int map_typed_char(char32_t c);

// Esc is held until the next input or a window's end decides what it starts:
// a function key (Esc digit), an escape sequence (the variants of the common
// terminals whatever the terminal type says; others are dropped), Shift-Tab
// (the console's Esc Tab), an Alt chord (dropped), or Esc itself. Esc Esc is
// Esc at once. A bracketed paste (ESC[200~ ... ESC[201~) comes between
// PASTE_BEGIN and PASTE_END, its line ends as PASTED_LINE_END and its other
// control characters dropped, so that nothing in it acts as a key.
struct KeyDecoder {
    enum class State { idle, escape, escape_held, escape_again, csi, csi_bracket, ss3 };
    State state = State::idle;
    int params[2] = {0, 0};
    int param_count = 0;
    bool odd = false;      // a sequence none of the tables knows
    bool pasting = false;  // inside a bracketed paste: text only, no control keys

    Charset charset = Charset::utf8;
    const char32_t* upper_bytes = nullptr;  // Charset::single_byte: 0x80..0xFF
    unsigned char held[4] = {};             // a character's bytes so far
    int held_count = 0;
    int held_needed = 0;
};
struct DecodedKeys {
    int count = 0;
    // Key codes, key::INVALID or the negative results above, in order.
    int codes[8] = {};
};
// One input: a curses KEY_* code when is_curses_key, else a character.
DecodedKeys decode_input(KeyDecoder& decoder, int input, bool is_curses_key);
// One byte as the terminal sent it. A byte that cannot be part of a
// character gives key::INVALID, and the bytes after it decode afresh.
DecodedKeys decode_byte(KeyDecoder& decoder, unsigned char byte);
// The wait given by decoder_wait_ms ended with no further input.
DecodedKeys decode_timeout(KeyDecoder& decoder);
// True while the decoder holds input that a window's end settles.
bool decoder_waiting(const KeyDecoder& decoder);
// How long the decoder waits for more input before decode_timeout.
int decoder_wait_ms(const KeyDecoder& decoder);

}  // namespace qn::platform
