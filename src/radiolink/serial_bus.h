// The serial bus driver: one transaction at a time with the radio through the
// interface box. A transaction claims the bus with the busy line, sends a
// four-byte message and its CRC while checking the echo of every byte, then,
// by the message's opcode, checks for refusal, reads a reply group, reads a
// codeplug block or writes one. Its outcome is one of the result codes below,
// which the screens show as three digits.
#pragma once
#include <array>
#include <cstdint>

#include "platform/clock.h"

namespace qn {

// Bus result codes. The screens and the service log show them as three
// digits, so the numbers never change.
enum class BusResult : std::uint8_t {
    ok = 0,
    rx_timeout = 1,
    tx_not_ready = 2,
    busy_timeout = 3,
    echo_mismatch = 4,
    no_echo = 5,
    refused = 6,
    bad_crc = 7,
    bad_crc_repeated = 8,
    no_ack = 9,
    no_interface = 11,
    bad_opcode = 12,
};
// The number shown for a result.
constexpr int bus_code(BusResult r) {
    return int(r);
}

inline constexpr int BUS_BUFFER_SIZE = 256;
inline constexpr int BUS_GROUP_SIZE = 5;  // four payload bytes and their CRC
inline constexpr int BUS_MAX_BLOCK_BYTES = 128;

// Transmit buffer: operands in bytes 0-2 (for block transfers address high,
// address low, byte count), the opcode in byte 3, a block write's data from 4.
using BusMessage = std::array<std::uint8_t, BUS_BUFFER_SIZE>;
// Receive buffer: every received group as it came, five bytes each.
using BusReply = std::array<std::uint8_t, BUS_BUFFER_SIZE>;

extern BusMessage bus_message;
extern BusReply bus_reply;
// Outcome of the last transaction; valid until the next one starts.
extern BusResult bus_result;
// 1 selects COM1, 2 COM2; serial_bus_init opens that port.
extern std::uint8_t bus_port;

// Opens the selected port (9600 8N1). A port that cannot be opened leaves
// its reason in platform::serial_last_error(); transactions then end with
// BusResult::no_interface, and each tries the port again first.
void serial_bus_init();
// Runs one transaction for bus_message; sets and returns bus_result. The
// busy line is released on every exit.
BusResult bus_transact();

// The driver's steps; nothing outside the bus layer needs them.
BusResult bus_acquire();
// Sends the four bytes of bus_message at *position and their CRC, advancing
// *position by four.
BusResult bus_send_group(int* position);
// Receives five bytes into bus_reply at *position, advancing it.
BusResult bus_receive_group(int first_byte_timeout_ms, int* position);
// After a send-only message: BusResult::ok accepted, BusResult::refused at the eighth
// refusal counted in *refusals; *again for "refused, send it again".
BusResult bus_check_refusal(int* refusals, bool* again);

// The adapter's echo round trip as measured on this port's echoes, in
// microseconds (how late an echo came after its byte had left), or -1 before
// the first transaction since the port was opened. The echo and reply waits
// allow twice this, and never less than the port says it may hold received
// bytes.
long bus_round_trip_us();
// Forgets the figure: the next transaction measures it afresh (COM TEST).
void bus_remeasure_round_trip();
// When the last byte of the last message's first group (a block transfer's
// header) left the PC, never earlier than it really did: the radio paces
// block writes from when it heard the header.
platform::Micros bus_header_left_us();
// The least time from the start of a transaction to its first group having
// left: the idle check, the claim and five bytes.
platform::Micros bus_least_header_lead_us();

// CRC-8 of the bus, one byte at a time (table form).
std::uint8_t bus_crc8(std::uint8_t crc, std::uint8_t byte);

// Timing. The driver measures on the clock seam in microseconds, so one
// "count" is a microsecond; calibration only resets the byte timeout.
void timer_calibrate();
// Counts per millisecond of the last calibration (1000 on the clock seam).
int timer_counts_per_ms();
int default_byte_timeout_ms();
// Waits n milliseconds; 0 waits a quarter of a millisecond.
void delay_ms(std::uint16_t n);
// 1 as soon as a received byte waits (not read), 0 after n ms (0: a quarter ms).
int wait_rx_byte(std::uint16_t n);

}  // namespace qn
