// Clock seam: monotonic microseconds and sleeping until a deadline.
#pragma once
#include <cstdint>

namespace qn::platform {

using Micros = std::int64_t;

struct ClockBackend {
    Micros (*now)();
    void (*sleep_until)(Micros deadline);
};

const ClockBackend& real_clock();
// Time that moves only when the program sleeps or a test advances it.
const ClockBackend& virtual_clock();
void set_virtual_time(Micros t);
void advance_virtual_time(Micros d);

void use_clock(const ClockBackend& clock);
Micros now_us();
// Both show the screen first: the user sees what the program shows while it waits.
void sleep_until_us(Micros deadline);
void sleep_for_us(Micros duration);
// Without showing the screen: for the bus's waits inside a transaction,
// where nothing else may take time.
void sleep_until_us_quietly(Micros deadline);

}  // namespace qn::platform
