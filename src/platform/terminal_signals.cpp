// Signals and the terminal's restore: a signal that ends the program, a
// crash, or the terminal's loss gives the terminal back as it was first.
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ending_steps.h"
#include "platform/endings.h"
#include "platform/terminal.h"
#include "platform/terminal_internal.h"

namespace qn::platform {
namespace terminal_detail {

// Restoring from a signal handler: only these, prepared beforehand.
volatile sig_atomic_t restore_armed = 0;
int restore_fd = -1;
int termios_fd = -1;
struct termios saved_termios;
// Without an alternate screen the program's screen would stay behind at exit.
std::string clear_at_exit;
volatile sig_atomic_t resize_pending = 0;
int wake_fds[2] = {-1, -1};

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

namespace {

char reset_sequence[512];
size_t reset_length = 0;
char reset_tail[512];  // after the size given back
size_t reset_tail_length = 0;
char size_sequence[32];
size_t size_length = 0;

// The signals whose default ends the program are the endings' (endings.h);
// SIGINT only beeps, SIGPIPE and SIGXFSZ are ignored
// (make_failed_writes_return_errors), SIGTSTP cannot come from the keyboard
// in raw mode.
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct SavedAction {
    int sig;
    struct sigaction action;
};
std::vector<SavedAction> saved_actions;

void emergency_restore() {
    if (!restore_armed) return;
    restore_armed = 0;
    write_all(restore_fd, reset_sequence, reset_length);
    if (size_still_asked()) write_all(restore_fd, size_sequence, size_length);
    write_all(restore_fd, reset_tail, reset_tail_length);
    if (termios_fd >= 0) tcsetattr(termios_fd, TCSANOW, &saved_termios);
}

// SA_RESETHAND has put back the default action: raised again, the signal ends
// the process as it would have (status 128 + signal, a core) once this
// handler returns. A fault re-executes and faults again.
void on_crash_signal(int sig) {
    const int saved_errno = errno;
    run_ending_steps();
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

// Taken at the next screen update or wait for input, whichever comes first.
void on_resize(int) {
    const int saved_errno = errno;
    resize_pending = 1;
    if (wake_fds[1] >= 0) {
        const char wake = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake_fds[1], &wake, 1);
    }
    errno = saved_errno;
}

}  // namespace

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
    for (int sig : CRASH_SIGNALS) install(sig, on_crash_signal, SA_RESETHAND | SA_ONSTACK);
    install(SIGINT, on_interrupt, SA_RESTART);
    // Ours, not curses': a resize is taken at the next update, not only when
    // curses reads a key.
    if (wake_fds[0] < 0 && pipe2(wake_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        wake_fds[0] = wake_fds[1] = -1;
    resize_pending = 0;
    install(SIGWINCH, on_resize, SA_RESTART);
    install_ending_handlers(false);
    set_ending_restore(emergency_restore);
}

void restore_signal_handlers() {
    for (const auto& s : saved_actions) sigaction(s.sig, &s.action, nullptr);
    saved_actions.clear();
    for (int& fd : wake_fds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// CAN first: it abandons an escape sequence cut off by the signal.
void prepare_reset_sequence() {
    std::string seq = "\x18";
    seq += paste_off;
    size_length = std::min(size_back.size(), sizeof size_sequence);
    std::memcpy(size_sequence, size_back.data(), size_length);
    reset_length = std::min(seq.size(), sizeof reset_sequence);
    std::memcpy(reset_sequence, seq.data(), reset_length);
    seq.clear();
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
    reset_tail_length = std::min(seq.size(), sizeof reset_tail);
    std::memcpy(reset_tail, seq.data(), reset_tail_length);
}

// The terminal is gone (hung up, input closed): the program ends as on
// SIGHUP, the one that the kernel sends along with it included.
[[noreturn]] void input_lost() {
    end_program(SIGHUP);
}

}  // namespace terminal_detail

}  // namespace qn::platform
