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
// Keys for which the hook returns true are taken by it as they arrive and
// never reach the program (nullptr: none is).
void set_terminal_key_hook(bool (*hook)(int code));

// The needed size; a smaller terminal shows a request to enlarge it.
inline constexpr int TERMINAL_MIN_ROWS = 25;
inline constexpr int TERMINAL_MIN_COLS = 80;

// --- Key decoding, apart from the terminal so that it can be tested ---

// Results besides real key codes: nothing to deliver, and Ctrl-C (a beep).
inline constexpr int DROPPED_KEY = -1;
inline constexpr int BREAK_KEY = -2;

// How long after Esc a digit still makes it a function key (Alt+digit sends
// both at once), and how long curses waits to complete its own sequences.
inline constexpr int ESC_DIGIT_WINDOW_MS = 20;
inline constexpr int ESC_SEQUENCE_DELAY_MS = 30;

// A curses KEY_* code to a key code, BREAK_KEY or DROPPED_KEY.
int map_curses_key(int curses_key);
// A character typed (a Unicode code point, control characters included).
int map_typed_char(char32_t c);

// Esc is held until the next input or the window's end decides what it
// starts: a function key (Esc digit), a sequence curses did not know (dropped),
// an Alt chord (dropped), or Esc itself.
struct KeyDecoder {
    enum class State { idle, escape, csi, ss3 };
    State state = State::idle;
};
struct DecodedKeys {
    int count = 0;
    int codes[2] = {0, 0};  // key codes or BREAK_KEY, in order
};
// One input: a curses KEY_* code when is_curses_key, else a character.
DecodedKeys decode_input(KeyDecoder& decoder, int input, bool is_curses_key);
// The window after Esc ended with no further input.
DecodedKeys decode_timeout(KeyDecoder& decoder);
// True while the decoder waits for the window's end.
bool decoder_waiting(const KeyDecoder& decoder);

}  // namespace qn::platform
