// A PC that is held up between two bus operations (preempted by the OS, as
// on any busy Linux machine) still gets its transactions through: the driver
// never mistakes its own echo for a stale byte, and the radio waits as long
// as the driver's own resends may take.
#include <gtest/gtest.h>

#include "sim_fixture.h"

namespace qn::test {
namespace {

using Kind = sim::WireEvent::Kind;

// The simulated port, with the PC held up for `stall_us` right after writing
// (or, with `before`, just before writing) its byte number `stall_at`,
// counted from 1 in each test; stall_at 0 holds it up at every byte.
struct Stall {
    Micros stall_us = 0;
    int stall_at = 0;
    bool before = false;
    int written = 0;
};
Stall stall;

void stalling_write(std::uint8_t byte) {
    ++stall.written;
    bool hit = stall.stall_at == 0 || stall.written == stall.stall_at;
    if (hit && stall.before) platform::advance_virtual_time(stall.stall_us);
    sim::serial_backend().write_byte(byte);
    if (hit && !stall.before) platform::advance_virtual_time(stall.stall_us);
}

// A write of several bytes is one call: a stall comes before or after it.
void stalling_write_bytes(const std::uint8_t* bytes, int count) {
    int first = stall.written + 1;
    stall.written += count;
    bool hit = stall.stall_at == 0 || (stall.stall_at >= first && stall.stall_at <= stall.written);
    if (hit && stall.before) platform::advance_virtual_time(stall.stall_us);
    sim::serial_backend().write_bytes(bytes, count);
    if (hit && !stall.before) platform::advance_virtual_time(stall.stall_us);
}

const platform::SerialBackend& stalling_port() {
    static platform::SerialBackend b = [] {
        platform::SerialBackend s = sim::serial_backend();
        s.write_byte = stalling_write;
        s.write_bytes = stalling_write_bytes;
        return s;
    }();
    return b;
}

class BusStallTest : public SimBusTest {
protected:
    void SetUp() override {
        SimBusTest::SetUp();
        platform::use_serial_backend(stalling_port());
        serial_bus_init();
        sim::clear_logs();
        stall = Stall{};
    }
};

// Held up longer than a byte takes on the wire, the PC finds the echo already
// waiting when it looks; it must take it as the echo.
TEST_F(BusStallTest, EchoIsNotDroppedWhenThePcIsLateAfterEveryWrite) {
    stall.stall_us = 1500;
    struct Case {
        std::uint8_t message[4];
        std::size_t pc_bytes;  // each sent once
    } cases[] = {
        {{0x00, 0x00, 0x00, 0x44}, 5},
        {{0x00, 0x4F, 0x00, 0x88}, 5},
        {{0x00, 0x80, 0x80, 0xC3}, 5 + 33},
        {{0x00, 0x80, 0x80, 0x43}, 33 * 5},
    };
    for (const Case& c : cases) {
        sim::clear_logs();
        set_message(c.message[0], c.message[1], c.message[2], c.message[3]);
        EXPECT_EQ(bus_transact(), BUS_OK) << int(c.message[3]);
        EXPECT_EQ(events(Kind::PC_BYTE).size(), c.pc_bytes) << int(c.message[3]);
        if (c.message[3] == 0x88) {
            EXPECT_EQ(bus_reply[2], 0xF5);  // the ROM version
        }
        if (c.message[3] == 0xC3) {
            for (int i = 0; i < 128; ++i) {
                ASSERT_EQ(bus_reply[std::size_t(5 + i / 4 * 5 + i % 4)],
                          sim::controller_memory()[0x80 + i])
                    << i;
            }
        }
    }
}

// Held up for more than 5 ms where the fourth byte of a write group would go:
// the group is written in one go, so the stall cannot split it and nothing
// needs sending again.
TEST_F(BusStallTest, AStallCannotSplitAGroup) {
    stall.stall_us = 5500;
    stall.stall_at = 5 * 2 + 4;  // the fourth byte of the second data group
    stall.before = true;
    set_message(0x01, 0x00, 0x80, 0x43);  // block 2
    for (int i = 0; i < 128; ++i) bus_message[std::size_t(4 + i)] = std::uint8_t(0x3C + i);
    ASSERT_EQ(bus_transact(), BUS_OK);
    EXPECT_EQ(events(Kind::PC_BYTE).size(), 33u * 5);  // each group once
    for (int i = 0; i < 128; ++i) ASSERT_EQ(sim::controller_memory()[0x100 + i], 0x3C + i) << i;
}

}  // namespace
}  // namespace qn::test
