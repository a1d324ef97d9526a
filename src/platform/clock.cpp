/*
 * Gives the program its time in microseconds and its waits, through a pair of functions that
 * use_clock can exchange. The real pair reads and sleeps on the monotonic clock; the virtual pair
 * shares one counter, which a sleep moves forward at once. Sleeps go through the active pair, and
 * all but the quiet one present the screen first.
 */
#include "platform/clock.h"

#include <sys/prctl.h>

#include <cerrno>
#include <ctime>

#include "platform/screen.h"

namespace qn::platform {
namespace {

Micros real_now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Micros(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

void real_sleep_until(Micros deadline) {
    // The bus waits in 1-2 ms steps; the kernel's default 50 us of timer
    // slack would make every byte wake late.
    static const bool precise = prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL) == 0;
    (void)precise;
    timespec ts{};
    ts.tv_sec = deadline / 1'000'000;
    ts.tv_nsec = (deadline % 1'000'000) * 1000;
    // The call returns its error instead of setting errno. A signal can cut the sleep short, and
    // as the deadline is absolute, repeating the call does not lengthen the wait.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

Micros virtual_now_value = 0;

Micros virtual_now() {
    return virtual_now_value;
}
void virtual_sleep_until(Micros deadline) {
    if (deadline > virtual_now_value) virtual_now_value = deadline;
}

const ClockBackend real_backend{real_now, real_sleep_until};
const ClockBackend virtual_backend{virtual_now, virtual_sleep_until};
const ClockBackend* active = &real_backend;

}  // namespace

const ClockBackend& real_clock() {
    return real_backend;
}
const ClockBackend& virtual_clock() {
    return virtual_backend;
}
void set_virtual_time(Micros t) {
    virtual_now_value = t;
}
void advance_virtual_time(Micros d) {
    virtual_now_value += d;
}

void use_clock(const ClockBackend& clock) {
    active = &clock;
}
Micros now_us() {
    return active->now();
}

void sleep_until_us(Micros deadline) {
    present_screen();
    active->sleep_until(deadline);
}

void sleep_for_us(Micros duration) {
    sleep_until_us(now_us() + duration);
}

void sleep_until_us_quietly(Micros deadline) {
    active->sleep_until(deadline);
}

}  // namespace qn::platform
