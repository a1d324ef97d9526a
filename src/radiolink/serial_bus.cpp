#include "radiolink/serial_bus.h"

#include <cstdio>

#include "platform/serial.h"

namespace qn {

BusMessage bus_message{};
BusReply bus_reply{};
std::uint8_t bus_result = BUS_OK;
std::uint8_t bus_port = 1;

namespace {

constexpr int IDLE_POLLS = 750;
constexpr int TX_READY_POLLS = 16;
constexpr int ECHO_ATTEMPTS = 4;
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

bool bus_busy() {
    return platform::serial_read_ri();
}

bool wait_tx_ready() {
    for (int poll = 1;; ++poll) {
        if (platform::serial_tx_ready()) return true;
        if (poll == TX_READY_POLLS) return false;
        delay_ms(0);
    }
}

// Drops what came in before a write, such as the last group's acknowledge.
// Done before the write rather than after it: the port buffers, and a PC held
// up for a byte time after writing would otherwise drop the byte's own echo
// and send the byte twice.
void drop_stale_bytes() {
    for (int i = 0; i < BUS_BUFFER_SIZE && platform::serial_read_byte() >= 0; ++i) {
    }
}

// One byte with echo check: a missing echo sends the byte again, a wrong one
// means another bus member talked at the same time.
int send_byte(std::uint8_t byte) {
    if (!wait_tx_ready()) return BUS_TX_NOT_READY;
    for (int attempt = 1; attempt <= ECHO_ATTEMPTS; ++attempt) {
        drop_stale_bytes();
        platform::serial_write_byte(byte);
        if (!wait_tx_ready()) return BUS_TX_NOT_READY;
        if (wait_rx_byte(std::uint16_t(default_byte_timeout_ms()))) {
            return platform::serial_read_byte() == byte ? BUS_OK : BUS_ECHO_MISMATCH;
        }
    }
    return BUS_NO_ECHO;
}

int block_byte_count() {
    return bus_message[2];
}

int transact_send_only() {
    int r = bus_acquire();
    if (r != BUS_OK) return r;
    int refusals = 0;
    for (;;) {
        int position = 0;
        r = bus_send_group(&position);
        if (r != BUS_OK) return r;
        r = bus_check_refusal(&refusals);
        if (r >= 0) return r;
    }
}

int transact_query() {
    int r = bus_acquire();
    if (r != BUS_OK) return r;
    int position = 0;
    r = bus_send_group(&position);
    if (r != BUS_OK) return r;
    for (int bad = 1;; ++bad) {
        position = 0;
        r = bus_receive_group(QUERY_REPLY_MS, &position);
        if (r != BUS_BAD_CRC) return r;
        if (bad == MAX_BAD_REPLIES) return BUS_BAD_CRC_REPEATED;
        platform::serial_set_dtr(true);  // asks the radio to repeat its reply
    }
}

int transact_block_read() {
    int n = block_byte_count();
    // The receive buffer holds 33 groups; a longer block would overrun it.
    if (n > BUS_MAX_BLOCK_BYTES) return BUS_BAD_OPCODE;
    int groups = n / 4 + 1;
    int r = bus_acquire();
    if (r != BUS_OK) return r;
    int position = 0;
    r = bus_send_group(&position);
    if (r != BUS_OK) return r;
    position = 0;
    r = bus_receive_group(n + BLOCK_FIRST_GROUP_EXTRA_MS, &position);
    for (int received = 1;; ++received) {
        if (r != BUS_OK) return r;
        drop_stale_bytes();
        platform::serial_write_byte(READ_ACK);
        if (received == groups) return BUS_OK;
        if (!wait_tx_ready()) return BUS_TX_NOT_READY;
        // The acknowledge's echo; the next group's receive drops it.
        if (!wait_rx_byte(std::uint16_t(default_byte_timeout_ms()))) return BUS_RX_TIMEOUT;
        r = bus_receive_group(NEXT_GROUP_MS, &position);
    }
}

int transact_block_write() {
    int n = block_byte_count();
    if (n > BUS_MAX_BLOCK_BYTES) return BUS_BAD_OPCODE;
    int groups = n / 4 + 1;
    int r = bus_acquire();
    if (r != BUS_OK) return r;
    int missing = 0;
    for (int group = 0; group < groups; ++group) {
        for (;;) {
            int position = group * 4;
            r = bus_send_group(&position);
            if (r != BUS_OK) return r;
            // The acknowledge is left waiting; the next byte's discard drops it.
            if (wait_rx_byte(WRITE_ACK_MS)) break;
            if (++missing == MAX_MISSING_ACKS) return BUS_NO_ACK;
        }
    }
    platform::serial_set_dtr(false);
    return BUS_OK;
}

int transact_bad_opcode() {
    return BUS_BAD_OPCODE;
}

struct OpcodeEntry {
    std::uint8_t opcode;
    int (*run)();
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
    platform::serial_close();
    platform::serial_open(bus_port == 2 ? 2 : 1);
}

int bus_transact() {
    std::uint8_t opcode = bus_message[3];
    OPCODE_TABLE[SENTINEL].opcode = opcode;
    int i = 0;
    while (OPCODE_TABLE[i].opcode != opcode) ++i;
    int r = OPCODE_TABLE[i].run();
    platform::serial_set_dtr(false);
    bus_result = std::uint8_t(r);

    char note[64];
    std::snprintf(note, sizeof note, "message %02X %02X %02X %02X: result %03d", bus_message[0],
                  bus_message[1], bus_message[2], opcode, r);
    platform::serial_trace_note(note);
    platform::serial_trace_flush();
    return r;
}

int bus_acquire() {
    // A port that could not be opened may have been plugged in since.
    if (!platform::serial_is_open()) platform::serial_open(bus_port == 2 ? 2 : 1);
    platform::serial_set_dtr(false);
    bool idle = false;
    for (int poll = 0; poll < IDLE_POLLS && !idle; ++poll) {
        if (!bus_busy()) {
            delay_ms(1);
            idle = !bus_busy();
        } else {
            delay_ms(1);
        }
    }
    if (!idle) return BUS_BUSY_TIMEOUT;
    platform::serial_set_dtr(true);
    delay_ms(0);
    // The busy input follows our own output through the interface box; if it
    // does not, there is no box, or it has no power.
    if (!bus_busy()) return BUS_NO_INTERFACE;
    delay_ms(CLAIM_SETTLE_MS);
    return BUS_OK;
}

int bus_send_group(int* position) {
    std::uint8_t crc = 0;
    for (int i = 0; i < 4; ++i) {
        std::uint8_t byte = bus_message[std::size_t(*position)];
        int r = send_byte(byte);
        if (r != BUS_OK) return r;
        crc = bus_crc8(crc, byte);
        ++*position;
    }
    return send_byte(crc);
}

int bus_receive_group(int first_byte_timeout_ms, int* position) {
    platform::serial_read_byte();
    std::uint8_t crc = 0;
    for (int i = 0; i < BUS_GROUP_SIZE; ++i) {
        int timeout = i == 0 ? first_byte_timeout_ms : default_byte_timeout_ms();
        if (!wait_rx_byte(std::uint16_t(timeout))) {
            platform::serial_set_dtr(false);
            return BUS_RX_TIMEOUT;
        }
        std::uint8_t byte = std::uint8_t(platform::serial_read_byte());
        bus_reply[std::size_t(*position)] = byte;
        ++*position;
        // The radio is talking: it holds the bus now.
        platform::serial_set_dtr(false);
        if (i < 4)
            crc = bus_crc8(crc, byte);
        else if (byte != crc)
            return BUS_BAD_CRC;
    }
    return BUS_OK;
}

int bus_check_refusal(int* refusals) {
    delay_ms(REFUSAL_WAIT_MS);
    platform::serial_set_dtr(false);
    // A moment for the line to settle after our release.
    volatile int settle = 0;
    for (int i = 0; i < 100; ++i) settle = settle + 1;
    bool held = bus_busy();
    platform::serial_set_dtr(true);
    if (!held) return BUS_OK;
    return ++*refusals == MAX_REFUSALS ? BUS_REFUSED : -1;
}

}  // namespace qn
