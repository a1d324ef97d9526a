#include "platform/endings.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/ending_steps.h"

namespace qn::platform {
namespace {

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP,  SIGQUIT,   SIGUSR1,
                                  SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF};

void (*volatile rescue_hook)() = nullptr;
void (*volatile restore_hook)() = nullptr;
volatile sig_atomic_t holds = 0;
volatile sig_atomic_t waiting_signal = 0;
volatile sig_atomic_t ending_done = 0;
bool installed = false;
bool interrupt_installed = false;

void on_ending_signal(int sig) {
    const int saved_errno = errno;
    ask_to_end(sig);
    errno = saved_errno;
}

void install_one(int sig) {
    // Ignored by whoever started the program (nohup, a background job of a
    // shell without job control): it stays ignored.
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    // The others wait while one is handled: a later one must not end the
    // program inside the rescue.
    sigemptyset(&sa.sa_mask);
    for (int s : ENDING_SIGNALS) sigaddset(&sa.sa_mask, s);
    sigaddset(&sa.sa_mask, SIGINT);
    // Restarted: a transfer under a hold must not see its reads fail.
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

}  // namespace

void install_ending_handlers(bool interrupt_too) {
    if (!installed)
        for (int sig : ENDING_SIGNALS) install_one(sig);
    installed = true;
    if (interrupt_too && !interrupt_installed) install_one(SIGINT);
    interrupt_installed = interrupt_installed || interrupt_too;
}

void set_ending_rescue(void (*rescue)()) {
    rescue_hook = rescue;
}

void set_ending_restore(void (*restore)()) {
    restore_hook = restore;
}

void end_program(int sig) {
    // Everything else waits from here on; the process ends blocked.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, nullptr);
    if (!ending_done) {
        ending_done = 1;
        // A keyed transmitter off the air and the print command ended first.
        run_ending_steps();
        if (auto rescue = rescue_hook) rescue();
        if (auto restore = restore_hook) restore();
    }
    // The default action, raised and let through: status 128 + signal.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + sig);
}

void ask_to_end(int sig) {
    if (holds > 0) {
        if (waiting_signal == 0) waiting_signal = sig;
        return;
    }
    end_program(sig);
}

EndingsHeld::EndingsHeld() {
    holds = holds + 1;
}

EndingsHeld::~EndingsHeld() {
    // A signal coming between the two lines below finds no hold and ends
    // the program itself.
    holds = holds - 1;
    if (holds == 0 && waiting_signal != 0) end_program(waiting_signal);
}

int held_ending() {
    return waiting_signal;
}

bool endings_held() {
    return holds > 0;
}

void forget_held_ending() {
    waiting_signal = 0;
}

bool process_exists(int pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace qn::platform
