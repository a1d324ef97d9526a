// What the terminal's own files share: the curses session and what it
// shows, the key queue, and the restore that a signal handler runs. Not for
// use outside the terminal.
#pragma once

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/screen.h"

namespace qn::platform::terminal_detail {

struct AttrStyle {
    attr_t attrs = A_NORMAL;
    short pair = 0;
    bool known = false;
};

struct Terminal {
    bool active = false;
    SCREEN* screen = nullptr;
    FILE* in = nullptr;
    FILE* out = nullptr;
    int in_fd = -1;
    int out_fd = -1;
    int colours = 0;     // 0: monochrome
    bool ascii = false;  // plain ASCII in place of the code page's glyphs
    int next_pair = 1;
    short pairs[16][8] = {};
    AttrStyle styles[256];

    // What the terminal shows now, so that only changes are sent.
    ScreenCell shown[SCREEN_ROWS][SCREEN_COLS] = {};
    bool shown_valid = false;
    int cursor_shown = -1;  // -1 unknown, 0 hidden, 1 visible
    int cursor_row = -1;
    int cursor_col = -1;
    bool notice_shown = false;

    KeyDecoder decoder;
    long long decoder_since_ms = 0;  // when the decoder last took input or a window ended
    std::deque<int> keys;
    // Bracketed pastes: the one coming in, and those a key::PASTE in keys
    // stands for, in order.
    bool in_paste = false;
    std::vector<int> paste;
    std::deque<std::vector<int>> pastes;
    bool presenting = false;  // inside present: input is taken, not waited for
};

extern Terminal term;

// Set-up and input (terminal.cpp).
// Appends a terminfo string capability, if the terminal has it.
void append_capability(std::string& out, const char* name);
extern std::string paste_on, paste_off;  // bracketed paste; empty without it

// Takes what input has arrived, without waiting (terminal.cpp).
void take_arrived_input();

// Rendering and size requests (terminal_render.cpp).
extern const Renderer terminal_renderer;
bool too_small();
void repaint_now();
// Brings curses to the window's size after a SIGWINCH; true when there was one.
bool take_resize();
void ask_for_enough_rows(const char* term_name);
extern std::string size_back;  // gives a 24-row terminal its size back
extern int asked_rows, asked_cols;
// True when the window still has the size asked for, or its size is unknown:
// only then is size_back sent. Async-signal-safe.
bool size_still_asked();

// Signals and restore (terminal_signals.cpp). Prepared beforehand, so that a
// signal handler can restore the terminal with write and tcsetattr alone.
extern volatile sig_atomic_t restore_armed;
extern int restore_fd;
extern int termios_fd;
extern struct termios saved_termios;
extern std::string clear_at_exit;  // without an alternate screen, the exit clears it
// A SIGWINCH not yet taken; the handler also writes to the wake pipe, so that
// a wait for input ends.
extern volatile sig_atomic_t resize_pending;
extern int wake_fds[2];
void write_all(int fd, const char* p, size_t n);
void install_signal_handlers();
void restore_signal_handlers();
void prepare_reset_sequence();
[[noreturn]] void input_lost();

}  // namespace qn::platform::terminal_detail
