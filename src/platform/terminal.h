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

}  // namespace qn::platform
