// The bytes on the wire, both directions, for each kind of transaction,
// against the sequence the bus protocol prescribes: the claim, the PC's
// groups, each written at once, with the echo of every byte, the radio's groups, acknowledges and
// CRCs, and the busy line.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "sim_fixture.h"

namespace qn::test {
namespace {

using Kind = sim::WireEvent::Kind;
using Wire = std::vector<std::string>;

// The definition of the bus CRC, bit by bit, kept apart from the driver's table.
std::uint8_t crc_of(std::initializer_list<std::uint8_t> bytes) {
    std::uint8_t crc = 0;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xCF : crc >> 1;
    }
    return crc;
}

std::string token(const char* what, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %02X", what, value);
    return text;
}

// "PC xx" a byte the PC sent, "EC xx" its echo, "RA xx" a byte of the radio,
// "DTR n" the PC's busy output, "XX xx" two bytes on the wire at once.
Wire recorded() {
    Wire out;
    for (const auto& e : sim::wire_log()) {
        switch (e.kind) {
            case Kind::PC_BYTE:
                out.push_back(token("PC", e.value));
                break;
            case Kind::ECHO:
                out.push_back(token("EC", e.value));
                break;
            case Kind::RADIO_BYTE:
                out.push_back(token("RA", e.value));
                break;
            case Kind::DTR:
                out.push_back(e.value ? "DTR 1" : "DTR 0");
                break;
            case Kind::COLLISION:
                out.push_back(token("XX", e.value));
                break;
        }
    }
    return out;
}

// The wire after the transaction: the echo of a last acknowledge lands then.
void let_the_wire_settle() {
    platform::sleep_for_us(10'000);
    platform::serial_wait_rx(platform::now_us());
}

struct Expected {
    Wire wire;
    Expected& claim() { return line(true); }
    Expected& release() { return line(false); }
    Expected& line(bool asserted) {
        wire.push_back(asserted ? "DTR 1" : "DTR 0");
        return *this;
    }
    // Four bytes and the CRC the test expects, sent together (the wire
    // log has the PC's bytes when written), then their echoes.
    Expected& pc_group(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                       std::uint8_t crc) {
        for (std::uint8_t x : {a, b, c, d, crc}) wire.push_back(token("PC", x));
        for (std::uint8_t x : {a, b, c, d, crc}) wire.push_back(token("EC", x));
        return *this;
    }
    Expected& pc_group(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        return pc_group(a, b, c, d, crc_of({a, b, c, d}));
    }
    Expected& pc_byte(std::uint8_t x) {
        wire.push_back(token("PC", x));
        wire.push_back(token("EC", x));
        return *this;
    }
    Expected& radio(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t x : bytes) wire.push_back(token("RA", x));
        return *this;
    }
    Expected& radio_group(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        return radio({a, b, c, d, crc_of({a, b, c, d})});
    }
};

// The PC lets go of the busy line as soon as the radio starts its reply.
void radio_group_taking_the_line(Expected& e, std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                 std::uint8_t d) {
    e.radio({a}).release().radio({b, c, d, crc_of({a, b, c, d})});
}

class WireSequenceTest : public SimBusTest {};

TEST_F(WireSequenceTest, SendOnlyMessage) {
    set_message(0x00, 0x00, 0x00, 0x44);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    let_the_wire_settle();
    Expected e;
    // After the CRC the PC lets go, reads the line (the radio accepted by not
    // holding it), asserts again, and the exit releases it.
    e.claim().pc_group(0x00, 0x00, 0x00, 0x44, 0x6D).release().claim().release();
    EXPECT_EQ(recorded(), e.wire);
}

TEST_F(WireSequenceTest, RefusedSendOnlyMessageIsSentAgainOnTheSameClaim) {
    sim::faults().refusals = 1;
    set_message(0xFF, 0xFF, 0xFF, 0xFE);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    let_the_wire_settle();
    Expected e;
    e.claim().pc_group(0xFF, 0xFF, 0xFF, 0xFE, 0xD4).release().claim();
    e.pc_group(0xFF, 0xFF, 0xFF, 0xFE, 0xD4).release().claim().release();
    EXPECT_EQ(recorded(), e.wire);
}

TEST_F(WireSequenceTest, Query) {
    sim::registers()[0x54] = 0x0C;
    set_message(0x00, 0x54, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    let_the_wire_settle();
    Expected e;
    e.claim().pc_group(0x00, 0x54, 0x00, 0x88, 0xD4);
    // The simulated controller answers a register read as 00 r value 08.
    radio_group_taking_the_line(e, 0x00, 0x54, 0x0C, 0x08);
    EXPECT_EQ(recorded(), e.wire);
}

TEST_F(WireSequenceTest, BlockRead) {
    std::uint8_t* memory = sim::controller_memory();
    for (int i = 0; i < 128; ++i) memory[i] = std::uint8_t(0x5C ^ (i * 3));
    set_message(0x00, 0x00, 0x80, 0xC3);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    let_the_wire_settle();

    Expected e;
    e.claim().pc_group(0x00, 0x00, 0x80, 0xC3, 0xD0);
    // The radio's header group (the simulated radio repeats the request),
    // then the acknowledge 00 after every group and 32 groups of data.
    radio_group_taking_the_line(e, 0x00, 0x00, 0x80, 0xC3);
    for (int g = 0; g < 32; ++g) {
        const std::uint8_t* d = memory + 4 * g;
        e.pc_byte(0x00).radio_group(d[0], d[1], d[2], d[3]);
    }
    e.pc_byte(0x00);
    EXPECT_EQ(recorded(), e.wire);
}

TEST_F(WireSequenceTest, BlockWrite) {
    set_message(0x00, 0x80, 0x80, 0x43);  // block 1
    for (int i = 0; i < 128; ++i) bus_message[std::size_t(4 + i)] = std::uint8_t(0xE1 + 5 * i);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    let_the_wire_settle();

    // The simulated radio acknowledges with 06; the PC does not look at the value.
    const std::uint8_t ack = 0x06;
    Expected e;
    e.claim().pc_group(0x00, 0x80, 0x80, 0x43).radio({ack});
    for (int g = 0; g < 32; ++g) {
        const std::uint8_t* d = bus_message.data() + 4 + 4 * g;
        e.pc_group(d[0], d[1], d[2], d[3]).radio({ack});
    }
    e.release();
    EXPECT_EQ(recorded(), e.wire);
}

}  // namespace
}  // namespace qn::test
