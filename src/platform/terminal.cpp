#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colours.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminfo.h"

namespace qn::platform {

// --- Key decoding ---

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
    if (code != DROPPED_KEY) out.codes[out.count++] = code;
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

constexpr int PASTE_START = 200, PASTE_END = 201;  // ESC[200~ and ESC[201~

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
    } else if (held) {
        // Esc pressed on its own, then another key.
        add(out, key::ESC);
        const DecodedKeys rest = decode_input(d, input, false);
        for (int i = 0; i < rest.count; ++i) add(out, rest.codes[i]);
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
                    (d.params[0] == PASTE_START || d.params[0] == PASTE_END))
                    d.pasting = d.params[0] == PASTE_START;
                else if (!d.odd && (d.param_count == 0 || d.params[1] <= 1))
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

DecodedKeys decode_timeout(KeyDecoder& d) {
    using State = KeyDecoder::State;
    DecodedKeys out;
    const State was = d.state;
    d.state = State::idle;
    if (was == State::escape)
        d.state = State::escape_held;  // no chord: wait for a digit
    else if (was == State::escape_held)
        add(out, key::ESC);
    return out;
}

bool decoder_waiting(const KeyDecoder& d) {
    return d.state != KeyDecoder::State::idle;
}

int decoder_wait_ms(const KeyDecoder& d) {
    switch (d.state) {
        case KeyDecoder::State::idle:
            return -1;
        case KeyDecoder::State::escape_held:
            return ESC_DIGIT_WINDOW_MS - ESC_CHORD_WINDOW_MS;
        default:
            return ESC_CHORD_WINDOW_MS;
    }
}

// --- The terminal ---

namespace {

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
};

Terminal term;
bool ascii_preferred = false;
int tty_fd_opened = -1;  // /dev/tty when stdin/stdout are not the terminal

// Restoring from a signal handler: only these, prepared beforehand.
volatile sig_atomic_t restore_armed = 0;
int restore_fd = -1;
int termios_fd = -1;
struct termios saved_termios;
char reset_sequence[512];
size_t reset_length = 0;
// Without an alternate screen the program's screen would stay behind at exit.
std::string clear_at_exit;

// Every signal whose default ends the program; SIGINT only beeps, SIGPIPE and
// SIGXFSZ are ignored (make_failed_writes_return_errors), SIGTSTP cannot
// come from the keyboard in raw mode.
constexpr int TERMINATING_SIGNALS[] = {SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1,
                                       SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct SavedAction {
    int sig;
    struct sigaction action;
};
std::vector<SavedAction> saved_actions;

void write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void (*volatile hangup_rescue)() = nullptr;

void emergency_restore() {
    if (!restore_armed) return;
    restore_armed = 0;
    write_all(restore_fd, reset_sequence, reset_length);
    if (termios_fd >= 0) tcsetattr(termios_fd, TCSANOW, &saved_termios);
}

// SA_RESETHAND has put back the default action: raised again, the signal ends
// the process as it would have (status 128 + signal, a core for crashes)
// once this handler returns. A fault re-executes and faults again.
void on_fatal_signal(int sig) {
    const int saved_errno = errno;
    if ((sig == SIGHUP || sig == SIGTERM) && hangup_rescue) hangup_rescue();
    emergency_restore();
    raise(sig);
    errno = saved_errno;
}

// Ctrl-C arrives as a key in raw mode; a SIGINT sent from outside only beeps.
void on_interrupt(int) {
    const int saved_errno = errno;
    if (restore_armed) write_all(restore_fd, "\a", 1);
    errno = saved_errno;
}

void install_signal_handlers() {
    static std::vector<char> alt_stack(64 * 1024);
    stack_t ss{};
    ss.ss_sp = alt_stack.data();
    ss.ss_size = alt_stack.size();
    sigaltstack(&ss, nullptr);  // lets the handler run after a stack overflow

    auto install = [](int sig, void (*handler)(int), int flags) {
        struct sigaction sa {};
        sa.sa_handler = handler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = flags;
        SavedAction old{sig, {}};
        if (sigaction(sig, &sa, &old.action) == 0) saved_actions.push_back(old);
    };
    for (int sig : TERMINATING_SIGNALS) install(sig, on_fatal_signal, SA_RESETHAND);
    for (int sig : CRASH_SIGNALS) install(sig, on_fatal_signal, SA_RESETHAND | SA_ONSTACK);
    install(SIGINT, on_interrupt, SA_RESTART);
}

void restore_signal_handlers() {
    for (const auto& s : saved_actions) sigaction(s.sig, &s.action, nullptr);
    saved_actions.clear();
}

// Written without tputs, so the padding marks ("$<50>") are left out.
void append_capability(std::string& out, const char* name) {
    const char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return;
    while (*s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* end = std::strchr(s, '>');
            if (end) {
                s = end + 1;
                continue;
            }
        }
        out += *s++;
    }
}

// Bracketed paste where the terminal offers it: its own description says so,
// or it is one of the families known to have it.
std::string paste_on, paste_off;

void choose_bracketed_paste(const char* term_name) {
    paste_on.clear();
    paste_off.clear();
    append_capability(paste_on, "BE");
    append_capability(paste_off, "BD");
    if (!paste_on.empty() && !paste_off.empty()) return;
    paste_on.clear();
    paste_off.clear();
    const std::string_view name = term_name;
    for (std::string_view family : {"xterm", "tmux", "screen", "rxvt", "putty", "vte", "gnome",
                                    "konsole", "alacritty", "foot", "kitty", "st-"}) {
        if (name.starts_with(family)) {
            paste_on = "\x1b[?2004h";
            paste_off = "\x1b[?2004l";
            return;
        }
    }
}

// A terminal of 24 rows (the default of most) is asked for 25 where it can
// be resized by the program, and given its size back at the end.
std::string size_back;

bool resizes_on_request(std::string_view name) {
    for (std::string_view family : {"xterm", "rxvt", "putty", "vte", "gnome"})
        if (name.starts_with(family)) return true;
    return false;
}

void ask_for_enough_rows(const char* term_name) {
    size_back.clear();
    if (LINES >= TERMINAL_MIN_ROWS || LINES < TERMINAL_MIN_ROWS - 1 || COLS < TERMINAL_MIN_COLS ||
        !resizes_on_request(term_name))
        return;
    char ask[32], back[32];
    std::snprintf(ask, sizeof ask, "\x1b[8;%d;%dt", TERMINAL_MIN_ROWS, COLS);
    std::snprintf(back, sizeof back, "\x1b[8;%d;%dt", LINES, COLS);
    std::fflush(term.out);
    write_all(term.out_fd, ask, std::strlen(ask));
    size_back = back;
}

// CAN first: it abandons an escape sequence cut off by the signal.
void prepare_reset_sequence() {
    std::string seq = "\x18";
    seq += paste_off;
    seq += size_back;
    append_capability(seq, "sgr0");
    append_capability(seq, "cnorm");
    append_capability(seq, "rmkx");
    std::string rmcup;
    append_capability(rmcup, "rmcup");
    clear_at_exit.clear();
    if (!rmcup.empty()) {
        seq += rmcup;
    } else {
        append_capability(clear_at_exit, "sgr0");
        append_capability(clear_at_exit, "clear");
        seq += clear_at_exit;
    }
    reset_length = std::min(seq.size(), sizeof reset_sequence);
    std::memcpy(reset_sequence, seq.data(), reset_length);
}

bool too_small() {
    return LINES < TERMINAL_MIN_ROWS || COLS < TERMINAL_MIN_COLS;
}

// Pair 0 is grey (white) on black, the colours of a cleared screen, so the
// reset curses sends after each update costs nothing on 0x07 cells.
short pair_for(int fg, int bg) {
    if (fg == COLOR_WHITE && bg == COLOR_BLACK) return 0;
    short& p = term.pairs[fg][bg];
    if (p == 0) {
        if (term.next_pair >= COLOR_PAIRS) return 0;
        p = static_cast<short>(term.next_pair++);
        init_pair(p, static_cast<short>(fg), static_cast<short>(bg));
    }
    return p;
}

const AttrStyle& style_for(std::uint8_t attr) {
    AttrStyle& s = term.styles[attr];
    if (!s.known) {
        const TerminalColour c = terminal_colour(attr, term.colours);
        s.attrs = A_NORMAL;
        if (c.bold) s.attrs |= A_BOLD;
        if (c.blink) s.attrs |= A_BLINK;
        if (c.reverse) s.attrs |= A_REVERSE;
        s.pair = term.colours >= 8 ? pair_for(c.fg, c.bg) : 0;
        s.known = true;
    }
    return s;
}

void set_cell(cchar_t& cc, ScreenCell cell) {
    const AttrStyle& s = style_for(cell.attr);
    const wchar_t shown = term.ascii ? static_cast<wchar_t>(cp437_to_ascii(cell.ch))
                                     : static_cast<wchar_t>(cp437_to_unicode(cell.ch));
    wchar_t text[2] = {shown, L'\0'};
    setcchar(&cc, text, s.attrs, s.pair, nullptr);
}

// curs_set writes at once, the cursor's move waits for the refresh: hide it
// before the refresh, show it after, so it never shows at the old place.
void hide_terminal_cursor() {
    if (term.cursor_shown == 0) return;
    curs_set(0);
    leaveok(stdscr, TRUE);
    term.cursor_shown = 0;
}

void show_terminal_cursor() {
    if (term.cursor_shown == 1) return;
    curs_set(1);
    term.cursor_shown = 1;
}

// Word-wrapped lines of text no wider than width.
std::vector<std::string> wrap_words(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find(' ', i);
        if (j == std::string::npos) j = text.size();
        std::string word = text.substr(i, j - i);
        i = j + 1;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void show_size_notice() {
    char text[400];
    std::snprintf(text, sizeof text,
                  "The terminal is %d x %d characters. Please make it at least %d x %d "
                  "to show the workbench: make the window taller, or start the terminal "
                  "at that size (xterm -geometry 80x25, PuTTY: Window, Rows 25; in tmux "
                  "a taller window or pane).",
                  COLS, LINES, TERMINAL_MIN_COLS, TERMINAL_MIN_ROWS);
    werase(stdscr);
    const int width = std::max(COLS, 1);
    const auto lines = wrap_words(text, width);
    for (int r = 0; r < static_cast<int>(lines.size()) && r < LINES; ++r)
        mvwaddnstr(stdscr, r, 0, lines[r].c_str(), width);
    hide_terminal_cursor();
    wrefresh(stdscr);
    term.notice_shown = true;
    term.shown_valid = false;
}

void present_cells(const ScreenState& s) {
    if (!term.active) return;
    if (too_small()) {
        if (!term.notice_shown) show_size_notice();
        return;
    }
    bool changed = false;
    if (!term.shown_valid) {
        werase(stdscr);
        clearok(curscr, TRUE);
        term.notice_shown = false;
        term.cursor_row = term.cursor_col = -1;
        changed = true;
    }
    cchar_t run[SCREEN_COLS];
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        int c = 0;
        while (c < SCREEN_COLS) {
            if (term.shown_valid && s.cells[r][c] == term.shown[r][c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < SCREEN_COLS && (!term.shown_valid || !(s.cells[r][c] == term.shown[r][c]))) {
                set_cell(run[c - start], s.cells[r][c]);
                term.shown[r][c] = s.cells[r][c];
                ++c;
            }
            mvwadd_wchnstr(stdscr, r, start, run, c - start);
            changed = true;
        }
    }
    term.shown_valid = true;

    const int row = std::clamp(s.cursor_row, 0, SCREEN_ROWS - 1);
    const int col = std::clamp(s.cursor_col, 0, SCREEN_COLS - 1);
    if (!s.cursor_visible) {
        if (term.cursor_shown != 0) {
            hide_terminal_cursor();
            changed = true;
        }
    } else if (row != term.cursor_row || col != term.cursor_col || term.cursor_shown != 1) {
        changed = true;
    }
    if (!changed) return;
    if (s.cursor_visible) {
        leaveok(stdscr, FALSE);
        wmove(stdscr, row, col);
        term.cursor_row = row;
        term.cursor_col = col;
    }
    wrefresh(stdscr);
    if (s.cursor_visible) show_terminal_cursor();
}

void ring_terminal_bell() {
    if (term.active) ::beep();
}

const Renderer terminal_renderer{present_cells, ring_terminal_bell};

void repaint_now() {
    term.shown_valid = false;
    term.notice_shown = false;
    present_cells(screen_state());
}

bool (*key_hook)(int) = nullptr;

void deliver(const DecodedKeys& d) {
    for (int i = 0; i < d.count; ++i) {
        if (d.codes[i] == BREAK_KEY)
            ring_bell();
        else if (d.codes[i] == REPAINT_KEY)
            repaint_now();
        else if (key_hook && key_hook(d.codes[i]))
            continue;
        else if (!too_small())
            term.keys.push_back(d.codes[i]);
    }
}

long long now_ms() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// What is left of the decoder's window; -1 when it waits for nothing.
int decoder_time_left() {
    const int wait = decoder_wait_ms(term.decoder);
    if (wait < 0) return -1;
    return static_cast<int>(std::max<long long>(0, wait - (now_ms() - term.decoder_since_ms)));
}

// The terminal is gone (hung up, input closed): give up like on SIGHUP.
[[noreturn]] void input_lost() {
    if (hangup_rescue) hangup_rescue();
    terminal_stop();
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
    std::_Exit(128 + SIGHUP);
}

// True when the input has ended rather than the read been interrupted.
bool input_ended() {
    struct pollfd p {
        term.in_fd, POLLIN, 0
    };
    if (poll(&p, 1, 0) <= 0) return false;
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL | POLLIN)) != 0;
}

// Reads one input, waiting up to timeout_ms (-1: without limit). False when
// nothing came and no window ended.
bool read_input(int timeout_ms) {
    wtimeout(stdscr, timeout_ms);
    wint_t wc = 0;
    const int r = wget_wch(stdscr, &wc);
    if (r == ERR) {
        if (decoder_waiting(term.decoder) && decoder_time_left() == 0) {
            deliver(decode_timeout(term.decoder));
            term.decoder_since_ms = now_ms();
            return true;
        }
        if (timeout_ms < 0 && input_ended()) input_lost();
        return false;
    }
    if (r == KEY_CODE_YES && wc == KEY_RESIZE) {
        repaint_now();
        return true;
    }
    deliver(decode_input(term.decoder, static_cast<int>(wc), r == KEY_CODE_YES));
    term.decoder_since_ms = now_ms();
    return true;
}

// Reads what has already arrived, completing a chord or sequence under way;
// an Esc waiting for its digit stays held.
void read_available() {
    for (;;) {
        const int left = decoder_time_left();
        const bool short_window = left >= 0 && decoder_wait_ms(term.decoder) <= ESC_CHORD_WINDOW_MS;
        if (!read_input(short_window ? left : 0)) return;
    }
}

int terminal_wait_key() {
    if (!term.active) return key::ESC;
    while (term.keys.empty()) read_input(decoder_time_left());
    const int k = term.keys.front();
    term.keys.pop_front();
    return k;
}

bool terminal_key_waiting() {
    if (!term.active) return false;
    if (term.keys.empty()) read_available();
    return !term.keys.empty();
}

bool terminal_wait_key_until(Micros deadline) {
    if (!term.active) return true;  // wait_key answers Esc at once
    for (;;) {
        if (terminal_key_waiting()) return true;
        const Micros left = deadline - now_us();
        if (left <= 0) return false;
        // Rounded up, so the wait never ends short of the deadline and spins.
        int ms = int(std::min<Micros>((left + 999) / 1000, 60'000));
        // A held Esc is settled when its window ends.
        if (decoder_waiting(term.decoder)) ms = std::min(ms, std::max(decoder_time_left(), 0));
        read_input(ms);
    }
}

void terminal_discard_waiting() {
    if (!term.active) return;
    read_available();
    term.keys.clear();
    term.decoder = KeyDecoder{};
}

const KeyboardBackend terminal_keyboard{terminal_wait_key, terminal_key_waiting,
                                        terminal_discard_waiting, terminal_wait_key_until};

// UTF-8 where the locale says so, or says nothing (the C locale: most
// terminals are UTF-8); a locale of another character set means a terminal
// of that set, which gets plain ASCII. Returns true for plain ASCII.
bool choose_character_set() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const std::string_view set = codeset ? codeset : "";
    if (set == "UTF-8") return ascii_preferred;
    if (ascii_preferred || !(set.empty() || set == "ANSI_X3.4-1968" || set == "ASCII")) return true;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
    return false;
}

void release_files() {
    if (term.in) std::fclose(term.in);
    if (term.out) std::fclose(term.out);
    term.in = term.out = nullptr;
    if (tty_fd_opened >= 0) ::close(tty_fd_opened);
    tty_fd_opened = -1;
}

void print_console_messages(int fd) {
    const std::string text = take_console_text();
    write_all(fd, text.data(), text.size());
}

}  // namespace

bool terminal_start_on(int input_fd, int output_fd, const char* term_name, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (term.active) return fail("the terminal is already in use");
    if (term_name == nullptr) {
        term_name = std::getenv("TERM");
        if (term_name == nullptr || *term_name == '\0')
            return fail("TERM is not set, so the terminal type is unknown");
    }
    if (!terminfo_entry_exists(term_name))
        return fail(std::string("unknown terminal type \"") + term_name + "\"");
    if (!terminfo_addresses_cursor(term_name))
        return fail(std::string("terminal type \"") + term_name +
                    "\" cannot place the cursor, which the workbench needs; run it in a "
                    "terminal such as xterm, or set TERM to the terminal's own type");
    term.ascii = choose_character_set();

    const int in_copy = ::dup(input_fd);
    const int out_copy = ::dup(output_fd);
    term.in = in_copy >= 0 ? ::fdopen(in_copy, "r") : nullptr;
    term.out = out_copy >= 0 ? ::fdopen(out_copy, "w") : nullptr;
    if (!term.in || !term.out) {
        if (!term.in && in_copy >= 0) ::close(in_copy);
        if (!term.out && out_copy >= 0) ::close(out_copy);
        release_files();
        return fail(std::string("cannot use the terminal: ") + std::strerror(errno));
    }
    term.in_fd = in_copy;
    term.out_fd = out_copy;

    termios_fd = -1;
    if (isatty(out_copy) && tcgetattr(out_copy, &saved_termios) == 0)
        termios_fd = out_copy;
    else if (isatty(in_copy) && tcgetattr(in_copy, &saved_termios) == 0)
        termios_fd = in_copy;

    // Before newterm, so that curses leaves SIGINT and SIGTERM to us.
    install_signal_handlers();
    term.screen = newterm(term_name, term.out, term.in);
    if (term.screen == nullptr) {
        restore_signal_handlers();
        release_files();
        return fail(std::string("cannot start the display on terminal type \"") + term_name + "\"");
    }
    set_term(term.screen);

    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(ESC_SEQUENCE_DELAY_MS);
    typeahead(-1);  // every update is sent whole; the shadow relies on it
    curs_set(0);
    leaveok(stdscr, TRUE);

    term.colours = 0;
    if (has_colors() && start_color() == OK)
        term.colours = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
    term.next_pair = 1;
    std::memset(term.pairs, 0, sizeof term.pairs);
    for (auto& s : term.styles) s = AttrStyle{};

    term.shown_valid = false;
    term.notice_shown = false;
    term.cursor_shown = 0;
    term.cursor_row = term.cursor_col = -1;
    term.decoder = KeyDecoder{};
    term.keys.clear();

    restore_fd = out_copy;
    choose_bracketed_paste(term_name);
    ask_for_enough_rows(term_name);
    prepare_reset_sequence();
    if (!paste_on.empty()) {
        std::fflush(term.out);
        write_all(out_copy, paste_on.data(), paste_on.size());
    }
    term.active = true;
    restore_armed = 1;

    static bool exit_hook = false;
    if (!exit_hook) {
        std::atexit(terminal_stop);
        exit_hook = true;
    }
    use_renderer(&terminal_renderer);
    use_keyboard(terminal_keyboard);
    return true;
}

bool terminal_start(std::string* error) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        return terminal_start_on(STDIN_FILENO, STDOUT_FILENO, nullptr, error);
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error =
                "there is no terminal to run in: standard input and output are not a terminal, and "
                "there is no controlling terminal";
        return false;
    }
    const bool ok = terminal_start_on(fd, fd, nullptr, error);
    if (ok)
        tty_fd_opened = fd;
    else
        ::close(fd);
    return ok;
}

void set_hangup_rescue(void (*rescue)()) {
    hangup_rescue = rescue;
}

void terminal_stop() {
    if (!term.active) return;
    restore_armed = 0;
    term.active = false;
    use_renderer(nullptr);
    std::fflush(term.out);
    write_all(term.out_fd, paste_off.data(), paste_off.size());
    endwin();
    write_all(term.out_fd, size_back.data(), size_back.size());
    write_all(term.out_fd, clear_at_exit.data(), clear_at_exit.size());
    delscreen(term.screen);
    term.screen = nullptr;
    restore_signal_handlers();
    const int fd = tty_fd_opened >= 0 ? STDOUT_FILENO : term.out_fd;
    const int message_fd = ::dup(fd);
    release_files();
    if (message_fd >= 0) {
        print_console_messages(message_fd);
        ::close(message_fd);
    }
    term.keys.clear();
}

bool terminal_active() {
    return term.active;
}

void terminal_repaint() {
    term.shown_valid = false;
}

void terminal_prefer_ascii(bool ascii) {
    ascii_preferred = ascii;
}

void set_terminal_key_hook(bool (*hook)(int code)) {
    key_hook = hook;
}

}  // namespace qn::platform
