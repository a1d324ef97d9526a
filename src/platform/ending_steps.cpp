#include "platform/ending_steps.h"

#include <signal.h>

#include <cstdlib>

#include "platform/printer.h"

namespace qn::platform {
namespace {

void (*volatile guard)() = nullptr;
volatile sig_atomic_t taking_off_air = 0;

}  // namespace

void set_transmitter_guard(void (*take_off_air)()) {
    // An exit() from anywhere is a way out too.
    static bool at_exit = false;
    if (take_off_air && !at_exit) at_exit = std::atexit(run_transmitter_guard) == 0;
    guard = take_off_air;
}

bool transmitter_guard_armed() {
    return guard != nullptr;
}

void run_transmitter_guard() {
    // Taken first, so a second signal arriving meanwhile does not run it again.
    void (*step)() = guard;
    guard = nullptr;
    if (!step) return;
    // Further ending signals wait until the radio is off the air.
    sigset_t all, old;
    sigfillset(&all);
    sigdelset(&all, SIGSEGV);
    sigdelset(&all, SIGBUS);
    sigdelset(&all, SIGFPE);
    sigdelset(&all, SIGILL);
    sigprocmask(SIG_BLOCK, &all, &old);
    taking_off_air = 1;
    step();
    taking_off_air = 0;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool ending_steps_running() {
    return taking_off_air != 0;
}

void run_ending_steps() {
    run_transmitter_guard();
    end_running_print_command();
}

}  // namespace qn::platform
