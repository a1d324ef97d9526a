#include <algorithm>

#include "platform/clock.h"
#include "radiolink/radio_commands.h"

namespace qn {
namespace {

constexpr int RETRY_PAUSE = 50;     // hundredths
constexpr int TEMPLATE_PAUSE = 15;  // hundredths
constexpr int REGISTER_ATTEMPTS = 6;
constexpr platform::Micros HUNDREDTH_US = 10'000;

std::int64_t now_hundredths() {
    return platform::now_us() / HUNDREDTH_US;
}

}  // namespace

int send_with_retries(int attempts) {
    int r = BUS_OK;
    for (int i = 0; i < attempts; ++i) {
        r = bus_transact();
        if (r == BUS_OK) return BUS_OK;
        pause_hundredths(RETRY_PAUSE);
    }
    return r;
}

int send_message_template(const std::uint8_t* message) {
    std::copy(message, message + 4, bus_message.begin());
    pause_hundredths(TEMPLATE_PAUSE);
    return send_with_retries(3);
}

int exchange_register_message(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                              std::uint8_t opcode, int k) {
    bus_message[0] = b0;
    bus_message[1] = b1;
    bus_message[2] = b2;
    bus_message[3] = opcode;
    int r = BUS_OK;
    for (int i = 0; i < REGISTER_ATTEMPTS; ++i) {
        r = bus_transact();
        if (r == BUS_OK) return bus_reply[std::size_t(k)];
    }
    return r;
}

void pause_hundredths(int n) {
    if (n > 0) platform::sleep_for_us(n * HUNDREDTH_US);
}

// Rounded up, so that the deadline is at least n hundredths away.
std::uint32_t deadline_after(int n) {
    std::int64_t now = (platform::now_us() + HUNDREDTH_US - 1) / HUNDREDTH_US;
    return std::uint32_t(now + n);
}

int deadline_passed(std::uint32_t deadline) {
    return std::int32_t(std::uint32_t(now_hundredths()) - deadline) >= 0 ? 1 : 0;
}

void wait_for_deadline(std::uint32_t deadline) {
    std::int64_t now = now_hundredths();
    std::int32_t left = std::int32_t(deadline - std::uint32_t(now));
    if (left > 0) platform::sleep_until_us((now + left) * HUNDREDTH_US);
}

void copy_block_reply(const BusReply& reply, std::uint8_t* data) {
    for (int p = BUS_GROUP_SIZE; p < BUS_GROUP_SIZE * 33; ++p) {
        if (p % BUS_GROUP_SIZE != 4) *data++ = reply[std::size_t(p)];
    }
}

void set_block_header(int b, std::uint8_t opcode) {
    bus_message[0] = std::uint8_t(b / 2);
    bus_message[1] = std::uint8_t((b % 2) * 0x80);
    bus_message[2] = CONTROLLER_BLOCK_SIZE;
    bus_message[3] = opcode;
}

}  // namespace qn
