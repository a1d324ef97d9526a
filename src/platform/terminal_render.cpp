// Rendering: the screen cells in the terminal's colours and glyphs, only
// what changed sent; a request to enlarge a terminal that is too small, and
// the one extra row asked of a 24-row terminal.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colours.h"
#include "platform/cp437.h"
#include "platform/endings.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "platform/terminal_internal.h"

namespace qn::platform {
namespace terminal_detail {

// A terminal of 24 rows (the default of most) is asked for 25 where it can
// be resized by the program, and given its size back at the end.
std::string size_back;
int asked_rows = 0, asked_cols = 0;

namespace {

bool resizes_on_request(std::string_view name) {
    for (std::string_view family : {"xterm", "rxvt", "putty", "vte", "gnome"})
        if (name.starts_with(family)) return true;
    return false;
}

}  // namespace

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
    asked_rows = TERMINAL_MIN_ROWS;
    asked_cols = COLS;
}

bool size_still_asked() {
    struct winsize ws {};
    if (ioctl(restore_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0) return true;
    return ws.ws_row == asked_rows && ws.ws_col == asked_cols;
}

bool take_resize() {
    if (!resize_pending) return false;
    resize_pending = 0;
    struct winsize ws {};
    if ((ioctl(term.out_fd, TIOCGWINSZ, &ws) == 0 || ioctl(term.in_fd, TIOCGWINSZ, &ws) == 0) &&
        ws.ws_row > 0 && ws.ws_col > 0)
        resizeterm(ws.ws_row, ws.ws_col);
    term.shown_valid = false;
    term.notice_shown = false;
    return true;
}

bool too_small() {
    return LINES < TERMINAL_MIN_ROWS || COLS < TERMINAL_MIN_COLS;
}

namespace {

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

// A terminal that is gone (its window closed, the link dropped) takes the
// writes and shows nothing: the program ends as on a hang-up, after the
// transfer in progress when one is.
void end_when_output_lost() {
    struct pollfd p {
        term.out_fd, POLLOUT, 0
    };
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0) ask_to_end(SIGHUP);
}

void present_cells(const ScreenState& s) {
    if (!term.active) return;
    // A long operation shows the screen but reads no keys: Ctrl-L and a
    // resize are taken here too.
    if (!term.presenting) {
        term.presenting = true;
        take_arrived_input();
        term.presenting = false;
    }
    take_resize();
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
    end_when_output_lost();
}

void ring_terminal_bell() {
    if (term.active) ::beep();
}

}  // namespace

const Renderer terminal_renderer{present_cells, ring_terminal_bell};

void repaint_now() {
    term.shown_valid = false;
    term.notice_shown = false;
    present_cells(screen_state());
}

}  // namespace terminal_detail

void terminal_repaint() {
    terminal_detail::term.shown_valid = false;
}

}  // namespace qn::platform
