// The terminal's set-up and giving back, its input (bytes read and decoded
// here, keys queued and waited for) and the bracketed paste.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/endings.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal_internal.h"
#include "platform/terminfo.h"

namespace qn::platform {
namespace terminal_detail {

Terminal term;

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

std::string paste_on, paste_off;

}  // namespace terminal_detail

using namespace terminal_detail;

namespace {

bool ascii_preferred = false;
int tty_fd_opened = -1;  // /dev/tty when stdin/stdout are not the terminal

// How the terminal's bytes become characters, chosen with the locale.
Charset input_charset = Charset::utf8;
char32_t upper_bytes[128] = {};

void reset_decoder() {
    term.decoder = KeyDecoder{};
    term.decoder.charset = input_charset;
    term.decoder.upper_bytes = upper_bytes;
}

// Bracketed paste where the terminal offers it: its own description says so,
// or it is one of the families known to have it.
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

bool (*key_hook)(int) = nullptr;

void deliver(const DecodedKeys& d) {
    for (int i = 0; i < d.count; ++i) {
        const int code = d.codes[i];
        if (code == BREAK_KEY) {
            ring_bell();
        } else if (code == REPAINT_KEY) {
            repaint_now();
        } else if (code == PASTE_BEGIN) {
            term.in_paste = true;
            term.paste.clear();
        } else if (code == PASTE_END || code == PASTED_LINE_END) {
            if (!term.in_paste) continue;
            if (code == PASTED_LINE_END) {
                term.paste.push_back(key::ENTER);
                continue;
            }
            term.in_paste = false;
            if (!too_small() && !term.paste.empty()) {
                term.pastes.push_back(std::move(term.paste));
                term.keys.push_back(key::PASTE);
            }
            term.paste.clear();
        } else if (term.in_paste && code != key::INVALID) {
            term.paste.push_back(code);
        } else if (key_hook && key_hook(code)) {
            continue;
        } else if (!too_small()) {
            term.keys.push_back(code);
        }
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

void drain_wake_pipe() {
    char buf[64];
    while (wake_fds[0] >= 0 && ::read(wake_fds[0], buf, sizeof buf) > 0) {
    }
}

// Reads what input there is, waiting up to timeout_ms (-1: without limit)
// for some. False when nothing came, no window ended and no resize was taken.
bool read_input(int timeout_ms) {
    if (take_resize()) {
        repaint_now();
        return true;
    }
    struct pollfd p[2] = {{term.in_fd, POLLIN, 0}, {wake_fds[0], POLLIN, 0}};
    const int r = poll(p, wake_fds[0] >= 0 ? 2 : 1, timeout_ms);
    if (wake_fds[0] >= 0 && (p[1].revents & POLLIN)) drain_wake_pipe();
    if (take_resize()) {
        repaint_now();
        return true;
    }
    if (r > 0 && (p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
        unsigned char bytes[512];
        const ssize_t n = ::read(term.in_fd, bytes, sizeof bytes);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            // A transfer in progress is let stop first, between two blocks.
            if (endings_held()) {
                ask_to_end(SIGHUP);
                return false;
            }
            input_lost();
        }
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) deliver(decode_byte(term.decoder, bytes[i]));
        term.decoder_since_ms = now_ms();
        return true;
    }
    if (decoder_waiting(term.decoder) && decoder_time_left() == 0) {
        deliver(decode_timeout(term.decoder));
        term.decoder_since_ms = now_ms();
        return true;
    }
    return false;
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

}  // namespace

void terminal_detail::take_arrived_input() {
    while (read_input(0)) {
    }
}

namespace {

// Under a hold the wait wakes now and then: a signal that came meanwhile is
// answered with Esc, so that the transfer waiting on the key can stop.
constexpr int HELD_WAKE_MS = 100;

int terminal_wait_key() {
    if (!term.active) return key::ESC;
    while (term.keys.empty()) {
        if (held_ending() != 0) return key::ESC;
        const int wait = decoder_time_left();
        read_input(endings_held() && (wait < 0 || wait > HELD_WAKE_MS) ? HELD_WAKE_MS : wait);
    }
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
        if (terminal_key_waiting() || held_ending() != 0) return true;  // the latter: Esc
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
    term.pastes.clear();
    term.in_paste = false;
    term.paste.clear();
    reset_decoder();
}

void terminal_take_paste(std::vector<int>* codes) {
    codes->clear();
    if (term.pastes.empty()) return;
    *codes = std::move(term.pastes.front());
    term.pastes.pop_front();
}

const KeyboardBackend terminal_keyboard{terminal_wait_key, terminal_key_waiting,
                                        terminal_discard_waiting, terminal_wait_key_until,
                                        terminal_take_paste};

// The locale's single-byte character set, byte by byte.
void read_single_byte_set() {
    input_charset = Charset::single_byte;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::wint_t c = std::btowc(b);
        upper_bytes[b - 0x80] = c == WEOF || c < 0xA0 ? 0 : static_cast<char32_t>(c);
    }
}

// UTF-8 where the locale says so, or says nothing (the C locale: most
// terminals are UTF-8, and a byte that is no UTF-8 is taken as Latin-1); a
// locale of another character set means a terminal of that set, which gets
// plain ASCII and whose keys are read in that set. Returns true for plain
// ASCII.
bool choose_character_set() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const std::string_view set = codeset ? codeset : "";
    input_charset = Charset::utf8;
    if (set == "UTF-8") return ascii_preferred;
    if (!(set.empty() || set == "ANSI_X3.4-1968" || set == "ASCII")) {
        read_single_byte_set();
        return true;
    }
    input_charset = Charset::utf8_or_latin1;
    if (ascii_preferred) return true;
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
    reset_decoder();
    term.keys.clear();
    term.pastes.clear();
    term.in_paste = false;
    term.paste.clear();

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

void terminal_stop() {
    if (!term.active) return;
    restore_armed = 0;
    term.active = false;
    use_renderer(nullptr);
    std::fflush(term.out);
    write_all(term.out_fd, paste_off.data(), paste_off.size());
    endwin();
    if (size_still_asked()) write_all(term.out_fd, size_back.data(), size_back.size());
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

void terminal_prefer_ascii(bool ascii) {
    ascii_preferred = ascii;
}

void set_terminal_key_hook(bool (*hook)(int code)) {
    key_hook = hook;
}

}  // namespace qn::platform
