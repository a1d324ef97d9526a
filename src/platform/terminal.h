// The terminal: shows the screen cells with ncursesw and reads the keyboard
// as the system's key codes. Installs itself as the renderer and keyboard.
#pragma once
#include <string>
#include <string_view>

namespace qn::platform {

// Takes over the controlling terminal (raw mode: Ctrl-C arrives as a key).
// On failure nothing is changed and error says why.
bool terminal_start(std::string* error);
// The same on given descriptors and terminal type, for tests and benchmarks;
// term_name nullptr means $TERM. The descriptors stay the caller's.
bool terminal_start_on(int input_fd, int output_fd, const char* term_name, std::string* error);
// Gives the terminal back as it was, then prints the text queued with
// queue_console_text. Safe to call more than once; also runs at exit.
void terminal_stop();
bool terminal_active();
// Run when SIGHUP or SIGTERM ends the program, or the terminal's input is
// lost, before the terminal is given back: it must be async-signal-safe.
// nullptr (the default) runs nothing.
void set_hangup_rescue(void (*rescue)());
// Sends every cell again at the next present, as after a resize.
void terminal_repaint();
// Plain ASCII in place of box lines and other glyphs, for a terminal that is
// not UTF-8 (chosen by itself when the locale names another character set).
// Takes effect at the next start.
void terminal_prefer_ascii(bool ascii);
// Keys for which the hook returns true are taken by it as they arrive and
// never reach the program (nullptr: none is).
void set_terminal_key_hook(bool (*hook)(int code));

// The needed size; a smaller terminal shows a request to enlarge it.
inline constexpr int TERMINAL_MIN_ROWS = 25;
inline constexpr int TERMINAL_MIN_COLS = 80;

// --- Key decoding, apart from the terminal so that it can be tested ---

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
