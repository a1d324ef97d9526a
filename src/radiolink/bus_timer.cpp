/*
 * Turns millisecond counts into absolute deadlines on the microsecond clock, one for a plain delay
 * and one for waiting on a received byte.
 */
#include "platform/clock.h"
#include "platform/serial.h"
#include "radiolink/serial_bus.h"

namespace qn {
namespace {

// The clock seam counts microseconds.
constexpr int COUNTS_PER_MS = 1000;
constexpr platform::Micros QUARTER_MS_US = 250;

int counts_per_ms = COUNTS_PER_MS;
int byte_timeout_ms = 2;

platform::Micros wait_length_us(std::uint16_t n) {
    // Zero still waits, for a quarter of a millisecond: 0 gives 250 us, 3 gives 3000 us at the
    // calibrated 1000 counts.
    return n == 0 ? QUARTER_MS_US : platform::Micros(n) * counts_per_ms;
}

}  // namespace

void timer_calibrate() {
    counts_per_ms = COUNTS_PER_MS;
    byte_timeout_ms = 2;
}

int timer_counts_per_ms() {
    return counts_per_ms;
}
int default_byte_timeout_ms() {
    return byte_timeout_ms;
}

void delay_ms(std::uint16_t n) {
    platform::sleep_until_us_quietly(platform::now_us() + wait_length_us(n));
}

int wait_rx_byte(std::uint16_t n) {
    return platform::serial_wait_rx(platform::now_us() + wait_length_us(n)) ? 1 : 0;
}

}  // namespace qn
