#include "radiolink/serial_bus.h"

#include <algorithm>
#include <cstdio>

#include "platform/screen.h"
#include "platform/serial.h"

namespace qn {

BusMessage bus_message{};
BusReply bus_reply{};
BusResult bus_result = BusResult::ok;
std::uint8_t bus_port = 1;

namespace {

constexpr int IDLE_POLLS = 750;
constexpr int TX_READY_POLLS = 16;
constexpr int WRITE_ATTEMPTS = 4;  // for a port whose queue is full
constexpr int MAX_REFUSALS = 8;
constexpr int MAX_BAD_REPLIES = 8;
constexpr int MAX_MISSING_ACKS = 8;
constexpr int CLAIM_SETTLE_MS = 2;
constexpr int REFUSAL_WAIT_MS = 3;
constexpr int QUERY_REPLY_MS = 20;
constexpr int BLOCK_FIRST_GROUP_EXTRA_MS = 6;  // plus one ms per data byte
constexpr int NEXT_GROUP_MS = 6;
constexpr int WRITE_ACK_MS = 6;
constexpr std::uint8_t READ_ACK = 0x00;
// A radio holds the busy line for at least this long after the last byte of
// a message it refuses (the simulated one for 100 ms).
constexpr platform::Micros REFUSAL_TRUSTED_US = 50'000;

bool bus_busy() {
    return platform::serial_read_ri();
}

// Echo timing. DOS waited 2 ms for the echo from the moment it wrote a byte
// to a local UART. On Linux the byte may sit in the kernel or a USB adapter
// first, and a USB adapter hands received bytes over only at the ticks of
// its latency timer, in bursts. So the wait is counted from when the byte has
// left (the driver's own measure: queued behind the bytes before it, one byte
// time each) and allows for the adapter: the longer of how long the port
// says it may hold received bytes and twice the round trip measured on the
// echoes (the largest lateness seen, so that jitter is covered; generous
// until the first echoes are in). The allowance is fixed when a group is
// written, so that one echo that happens to come early, just before a tick,
// cannot shorten the wait for the rest of the group. A UART's echo is not
// late, so its wait stays 2 ms. The same allowance covers the gaps inside a
// reply group and the waits for acknowledges.
constexpr platform::Micros BYTE_TIME_US = 1042;  // ten bits at 9600 baud
constexpr platform::Micros UNMEASURED_ALLOWANCE_US = 50'000;
constexpr platform::Micros MAX_ROUND_TRIP_US = 50'000;
platform::Micros round_trip_us = -1;  // -1: not yet measured on this port
platform::Micros port_hold_us = 0;    // as the port reported it at the transaction's start
platform::Micros wire_free_at = 0;    // when the last byte written will have left
platform::Micros header_left_at = 0;
// Bytes written whose echoes were not all taken (a transaction that failed
// part-way): they may still arrive.
bool echoes_owed = false;

platform::Micros allowance_us() {
    const platform::Micros measured =
        round_trip_us < 0 ? UNMEASURED_ALLOWANCE_US : 2 * round_trip_us;
    return std::max(measured, port_hold_us);
}

void note_lateness(platform::Micros late) {
    late = std::clamp<platform::Micros>(late, 0, MAX_ROUND_TRIP_US);
    if (late > round_trip_us) round_trip_us = late;
}

// The time by which a byte that was sent (or is due) `after` should be here.
platform::Micros receive_deadline(platform::Micros from, int timeout_ms) {
    return from + platform::Micros(timeout_ms) * timer_counts_per_ms() + allowance_us();
}

bool wait_tx_ready() {
    for (int poll = 1;; ++poll) {
        if (platform::serial_tx_ready()) return true;
        if (poll == TX_READY_POLLS) return false;
        delay_ms(0);
    }
}

// Drops what came in before a write, such as the last group's acknowledge.
void drop_stale_bytes() {
    for (int i = 0; i < BUS_BUFFER_SIZE && platform::serial_read_byte() >= 0; ++i) {
    }
}

// Hands bytes to the port, in one go where it takes them all, and sets
// left[i] to when byte i will have left. Timed from after each write: a byte
// cannot leave before the OS has taken it, and a late estimate only makes
// the echo wait longer. Returns how many the port took.
int write_out(const std::uint8_t* bytes, int count, platform::Micros* left) {
    int taken = 0;
    for (int attempt = 1;; ++attempt) {
        const int n = platform::serial_write_bytes(bytes + taken, count - taken);
        const platform::Micros t = platform::now_us();
        for (int i = 0; i < n; ++i) {
            wire_free_at = std::max(t, wire_free_at) + BYTE_TIME_US;
            left[taken + i] = wire_free_at;
        }
        if (n > 0) echoes_owed = true;
        taken += n;
        if (taken == count || attempt == WRITE_ATTEMPTS || !wait_tx_ready()) return taken;
    }
}

// A write that failed part-way: what has not left yet must not follow on the
// wire, where it would land on another member's bytes or start a group of
// its own.
BusResult abandon_write(BusResult r) {
    platform::serial_flush_output();
    return r;
}

// The group's five bytes with the echo check of each. They go out together,
// so that neither the adapter's latency nor the OS holding the program up
// between two bytes can leave the radio with half a group. Once all five are
// on their way nothing is sent again: a late echo is waited for, since the
// byte is on the wire and a copy would land on the radio's answer. An echo
// that never comes, or one that differs (another bus member talked at the
// same time), fails the transaction; the layer above repeats the whole
// message after its pause.
BusResult send_group_bytes(const std::uint8_t* group) {
    if (!wait_tx_ready()) return BusResult::tx_not_ready;
    drop_stale_bytes();
    const platform::Micros allowance = allowance_us();
    platform::Micros left[BUS_GROUP_SIZE];
    if (write_out(group, BUS_GROUP_SIZE, left) < BUS_GROUP_SIZE) {
        platform::serial_trace_note("group not taken whole");
        return abandon_write(BusResult::tx_not_ready);
    }
    const platform::Micros byte_timeout =
        platform::Micros(default_byte_timeout_ms()) * timer_counts_per_ms();
    for (int k = 0; k < BUS_GROUP_SIZE; ++k) {
        if (!platform::serial_wait_rx(left[k] + byte_timeout + allowance)) {
            platform::serial_trace_note("no echo in time");
            return abandon_write(BusResult::no_echo);
        }
        note_lateness(platform::now_us() - left[k]);
        if (platform::serial_read_byte() != group[k])
            return abandon_write(BusResult::echo_mismatch);
    }
    echoes_owed = false;
    return BusResult::ok;
}

// The block-read acknowledge and its echo.
BusResult send_read_ack() {
    drop_stale_bytes();
    const std::uint8_t ack = READ_ACK;
    platform::Micros left = 0;
    if (write_out(&ack, 1, &left) < 1) return BusResult::tx_not_ready;
    if (!wait_tx_ready()) return BusResult::tx_not_ready;
    if (!platform::serial_wait_rx(receive_deadline(left, default_byte_timeout_ms())))
        return BusResult::rx_timeout;
    note_lateness(platform::now_us() - left);
    // Taken here rather than dropped blindly by the next receive: through an
    // adapter the radio's next byte may already be waiting behind it.
    if (platform::serial_read_byte() != READ_ACK) return BusResult::echo_mismatch;
    echoes_owed = false;
    return BusResult::ok;
}

int block_byte_count() {
    return bus_message[2];
}

BusResult transact_send_only() {
    BusResult r = bus_acquire();
    if (r != BusResult::ok) return r;
    int refusals = 0;
    for (;;) {
        int position = 0;
        r = bus_send_group(&position);
        if (r != BusResult::ok) return r;
        bool again = false;
        r = bus_check_refusal(&refusals, &again);
        if (!again) return r;
    }
}

BusResult transact_query() {
    BusResult r = bus_acquire();
    if (r != BusResult::ok) return r;
    int position = 0;
    r = bus_send_group(&position);
    if (r != BusResult::ok) return r;
    for (int bad = 1;; ++bad) {
        position = 0;
        r = bus_receive_group(QUERY_REPLY_MS, &position);
        if (r != BusResult::bad_crc) return r;
        if (bad == MAX_BAD_REPLIES) return BusResult::bad_crc_repeated;
        platform::serial_set_dtr(true);  // asks the radio to repeat its reply
    }
}

BusResult transact_block_read() {
    int n = block_byte_count();
    // The receive buffer holds 33 groups; a longer block would overrun it.
    if (n > BUS_MAX_BLOCK_BYTES) return BusResult::bad_opcode;
    int groups = n / 4 + 1;
    BusResult r = bus_acquire();
    if (r != BusResult::ok) return r;
    int position = 0;
    r = bus_send_group(&position);
    if (r != BusResult::ok) return r;
    position = 0;
    r = bus_receive_group(n + BLOCK_FIRST_GROUP_EXTRA_MS, &position);
    for (int received = 1;; ++received) {
        if (r != BusResult::ok) return r;
        if (received == groups) {
            // The data is complete whether or not this echo comes; it is
            // awaited so that it cannot arrive in the next transaction.
            send_read_ack();
            return BusResult::ok;
        }
        // The acknowledge's echo; the next group's receive drops it.
        if ((r = send_read_ack()) != BusResult::ok) return r;
        r = bus_receive_group(NEXT_GROUP_MS, &position);
    }
}

BusResult transact_block_write() {
    int n = block_byte_count();
    if (n > BUS_MAX_BLOCK_BYTES) return BusResult::bad_opcode;
    int groups = n / 4 + 1;
    BusResult r = bus_acquire();
    if (r != BusResult::ok) return r;
    int missing = 0;
    for (int group = 0; group < groups; ++group) {
        for (;;) {
            int position = group * 4;
            r = bus_send_group(&position);
            if (r != BusResult::ok) return r;
            // The acknowledge is left waiting; the next group's discard drops it.
            if (platform::serial_wait_rx(receive_deadline(wire_free_at, WRITE_ACK_MS))) {
                platform::serial_trace_note("acknowledged");
                break;
            }
            platform::serial_trace_note("no acknowledge in time");
            if (++missing == MAX_MISSING_ACKS) return BusResult::no_ack;
        }
    }
    platform::serial_set_dtr(false);
    return BusResult::ok;
}

BusResult transact_bad_opcode() {
    return BusResult::bad_opcode;
}

struct OpcodeEntry {
    std::uint8_t opcode;
    BusResult (*run)();
};

// Searched with the opcode copied into the last entry, so every search ends.
OpcodeEntry OPCODE_TABLE[] = {
    {0x08, transact_send_only},  {0x17, transact_send_only},  {0x1C, transact_send_only},
    {0x27, transact_send_only},  {0x28, transact_send_only},  {0x32, transact_send_only},
    {0x42, transact_send_only},  {0x44, transact_send_only},  {0x45, transact_send_only},
    {0x52, transact_send_only},  {0x53, transact_send_only},  {0x55, transact_send_only},
    {0x58, transact_send_only},  {0x5A, transact_send_only},  {0xFE, transact_send_only},
    {0x88, transact_query},      {0xB2, transact_query},      {0xD8, transact_query},
    {0xDA, transact_query},      {0xC3, transact_block_read}, {0x43, transact_block_write},
    {0x00, transact_bad_opcode},
};
constexpr int SENTINEL = sizeof OPCODE_TABLE / sizeof OPCODE_TABLE[0] - 1;

}  // namespace

void serial_bus_init() {
    round_trip_us = -1;
    wire_free_at = 0;
    echoes_owed = false;
    platform::serial_close();
    platform::serial_open(bus_port == 2 ? 2 : 1);
}

BusResult bus_transact() {
    // The screen is brought up to date between transactions, never within
    // one: its waits are the bus's own.
    platform::present_screen();
    std::uint8_t opcode = bus_message[3];
    OPCODE_TABLE[SENTINEL].opcode = opcode;
    int i = 0;
    while (OPCODE_TABLE[i].opcode != opcode) ++i;
    const BusResult r = OPCODE_TABLE[i].run();
    platform::serial_set_dtr(false);
    bus_result = r;

    char note[64];
    std::snprintf(note, sizeof note, "message %02X %02X %02X %02X: result %03d", bus_message[0],
                  bus_message[1], bus_message[2], opcode, bus_code(r));
    platform::serial_trace_note(note);
    platform::serial_trace_flush();
    return r;
}

long bus_round_trip_us() {
    return long(round_trip_us);
}

void bus_remeasure_round_trip() {
    round_trip_us = -1;
}

platform::Micros bus_header_left_us() {
    return header_left_at;
}

platform::Micros bus_least_header_lead_us() {
    constexpr platform::Micros IDLE_CONFIRM_US = 1000, CLAIM_CHECK_US = 250;
    return IDLE_CONFIRM_US + CLAIM_CHECK_US + CLAIM_SETTLE_MS * 1000 +
           BUS_GROUP_SIZE * BYTE_TIME_US;
}

BusResult bus_acquire() {
    // A port that could not be opened may have been plugged in since.
    if (!platform::serial_is_open()) {
        round_trip_us = -1;
        platform::serial_open(bus_port == 2 ? 2 : 1);
    }
    port_hold_us = platform::serial_receive_hold_us();
    platform::serial_set_dtr(false);
    // The rest of a group that failed part-way may still be going out; the
    // radio must not take it as the start of this transaction, nor we its
    // echoes as anything.
    if (echoes_owed && platform::now_us() < wire_free_at + allowance_us())
        platform::sleep_until_us_quietly(wire_free_at + allowance_us());
    echoes_owed = false;
    bool idle = false;
    for (int poll = 0; poll < IDLE_POLLS && !idle; ++poll) {
        if (!bus_busy()) {
            delay_ms(1);
            idle = !bus_busy();
        } else {
            delay_ms(1);
        }
    }
    if (!idle) return BusResult::busy_timeout;
    platform::serial_set_dtr(true);
    delay_ms(0);
    // The busy input follows our own output through the interface box; if it
    // does not, there is no box, or it has no power.
    if (!bus_busy()) return BusResult::no_interface;
    delay_ms(CLAIM_SETTLE_MS);
    return BusResult::ok;
}

BusResult bus_send_group(int* position) {
    std::uint8_t group[BUS_GROUP_SIZE];
    std::uint8_t crc = 0;
    for (int i = 0; i < 4; ++i) {
        group[i] = bus_message[std::size_t(*position + i)];
        crc = bus_crc8(crc, group[i]);
    }
    group[4] = crc;
    const BusResult r = send_group_bytes(group);
    if (r != BusResult::ok) return r;
    if (*position == 0) header_left_at = wire_free_at;
    *position += 4;
    return r;
}

BusResult bus_receive_group(int first_byte_timeout_ms, int* position) {
    std::uint8_t crc = 0;
    for (int i = 0; i < BUS_GROUP_SIZE; ++i) {
        int timeout = i == 0 ? first_byte_timeout_ms : default_byte_timeout_ms();
        // The adapter may hold the bytes back for its round trip.
        if (!platform::serial_wait_rx(receive_deadline(platform::now_us(), timeout))) {
            platform::serial_trace_note(i == 0 ? "no reply in time" : "reply group cut short");
            platform::serial_set_dtr(false);
            return BusResult::rx_timeout;
        }
        std::uint8_t byte = std::uint8_t(platform::serial_read_byte());
        bus_reply[std::size_t(*position)] = byte;
        ++*position;
        // The radio is talking: it holds the bus now.
        platform::serial_set_dtr(false);
        if (i < 4)
            crc = bus_crc8(crc, byte);
        else if (byte != crc)
            return BusResult::bad_crc;
    }
    return BusResult::ok;
}

BusResult bus_check_refusal(int* refusals, bool* again) {
    *again = false;
    delay_ms(REFUSAL_WAIT_MS);
    platform::serial_set_dtr(false);
    // Reading the line is itself a round trip to the port, which is all the
    // settling our release needs; a counted loop means nothing on today's CPUs.
    bool held = bus_busy();
    // A clear line says "accepted" only while a refusal would still be held.
    // Held up longer than that (a loaded machine), we cannot tell a refusal
    // that has timed out from an acceptance: the message goes again, counted
    // as a refusal, rather than be reported as taken when it may not be.
    const bool in_time = platform::now_us() - wire_free_at <= REFUSAL_TRUSTED_US;
    platform::serial_set_dtr(true);
    if (!held && in_time) return BusResult::ok;
    platform::serial_trace_note(held ? "refused" : "refusal check too late to trust");
    if (++*refusals == MAX_REFUSALS) return BusResult::refused;
    *again = true;
    return BusResult::ok;
}

}  // namespace qn
