#include <algorithm>

#include "platform/clock.h"
#include "radiolink/radio_commands.h"

namespace qn {
namespace {

constexpr int RETRY_PAUSE = 50;     // hundredths
constexpr int TEMPLATE_PAUSE = 15;  // hundredths
constexpr int REGISTER_ATTEMPTS = 6;
constexpr platform::Micros HUNDREDTH_US = 10'000;

}  // namespace

BusResult send_with_retries(int attempts) {
    BusResult r = BusResult::ok;
    for (int i = 0; i < attempts; ++i) {
        r = bus_transact();
        if (r == BusResult::ok) return BusResult::ok;
        pause_hundredths(RETRY_PAUSE);
    }
    return r;
}

BusResult send_message_template(const std::uint8_t* message) {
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
    BusResult r = BusResult::ok;
    for (int i = 0; i < REGISTER_ATTEMPTS; ++i) {
        r = bus_transact();
        if (r == BusResult::ok) return bus_reply[std::size_t(k)];
    }
    return bus_code(r);
}

void pause_hundredths(int n) {
    if (n > 0) platform::sleep_for_us(n * HUNDREDTH_US);
}

// Exact to the microsecond: the hundredths are only what a DOS clock could
// tell, and rounding each paced step up to one would cost every block write
// and every front-cover word up to 10 ms.
platform::Micros deadline_after(int n) {
    return deadline_from(platform::now_us(), n);
}

platform::Micros deadline_from(platform::Micros from, int n) {
    return from + n * HUNDREDTH_US;
}

int deadline_passed(platform::Micros deadline) {
    return platform::now_us() >= deadline ? 1 : 0;
}

void wait_for_deadline(platform::Micros deadline) {
    if (platform::now_us() < deadline) platform::sleep_until_us(deadline);
}

// Group 0 is skipped by starting at byte 5, and each byte with remainder 4 is a CRC: 160 bytes
// less 32 leave 128. Reply bytes 5 to 8 become data 0 to 3, and byte 10 becomes data 4.
void copy_block_reply(const BusReply& reply, std::uint8_t* data) {
    for (int p = BUS_GROUP_SIZE; p < BUS_GROUP_SIZE * 33; ++p) {
        if (p % BUS_GROUP_SIZE != 4) *data++ = reply[std::size_t(p)];
    }
}

// The first two bytes are the address b x 128, high byte first: block 11 gives 05 80, which is
// 1408. The third is the byte count, from which bus_transact works out the number of groups.
void set_block_header(int b, std::uint8_t opcode) {
    bus_message[0] = std::uint8_t(b / 2);
    bus_message[1] = std::uint8_t((b % 2) * 0x80);
    bus_message[2] = CONTROLLER_BLOCK_SIZE;
    bus_message[3] = opcode;
}

}  // namespace qn
