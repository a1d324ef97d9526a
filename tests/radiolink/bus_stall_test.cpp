// A PC that is held up between two bus operations (preempted by the OS, as
// on any busy Linux machine) still gets its transactions through: the driver
// never mistakes its own echo for a stale byte, and the radio waits as long
// as the driver's own resends may take.
#include <gtest/gtest.h>

#include <cstring>

#include "radiolink/radio_commands.h"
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
    // Held up this long whenever it reads the busy input with its own
    // output released (where it looks for a refusal).
    Micros ri_stall_us = 0;
    bool dtr = false;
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
int stalling_write_bytes(const std::uint8_t* bytes, int count) {
    int first = stall.written + 1;
    stall.written += count;
    bool hit = stall.stall_at == 0 || (stall.stall_at >= first && stall.stall_at <= stall.written);
    if (hit && stall.before) platform::advance_virtual_time(stall.stall_us);
    const int taken = sim::serial_backend().write_bytes(bytes, count);
    if (hit && !stall.before) platform::advance_virtual_time(stall.stall_us);
    return taken;
}

void tracking_set_dtr(bool asserted) {
    stall.dtr = asserted;
    sim::serial_backend().set_dtr(asserted);
}

bool stalling_read_ri() {
    if (!stall.dtr) platform::advance_virtual_time(stall.ri_stall_us);
    return sim::serial_backend().read_ri();
}

const platform::SerialBackend& stalling_port() {
    static platform::SerialBackend b = [] {
        platform::SerialBackend s = sim::serial_backend();
        s.set_dtr = tracking_set_dtr;
        s.read_ri = stalling_read_ri;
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
        EXPECT_EQ(bus_transact(), BusResult::ok) << int(c.message[3]);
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
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(events(Kind::PC_BYTE).size(), 33u * 5);  // each group once
    for (int i = 0; i < 128; ++i) ASSERT_EQ(sim::controller_memory()[0x100 + i], 0x3C + i) << i;
}

// Held up after every group it writes (the group goes out, the program looks
// at the echoes late), a whole program of the controller and the front cover
// either succeeds with the radio holding exactly what was sent or reports a
// failure; never a success with anything else.
TEST_F(BusStallTest, AStallAtEveryGroupOfAProgramNeverPassesForSuccess) {
    for (Micros stall_us : {1'500, 5'500, 19'000, 25'000, 120'000}) {
        SCOPED_TRACE(stall_us);
        stall = Stall{};
        stall.stall_us = stall_us;
        std::uint8_t image[1536];
        std::uint8_t words[128];
        for (int i = 0; i < 1536; ++i) image[i] = std::uint8_t(i * 13 + stall_us);
        for (int i = 0; i < 128; ++i) words[i] = std::uint8_t(i * 7 + stall_us);
        std::memset(sim::controller_memory(), 0x55, 1536);
        std::memset(sim::front_cover_memory(), 0x55, 128);

        bool reported_ok = true;
        for (int b = 0; b < 12 && reported_ok; ++b)
            reported_ok = write_controller_block(b, image) == BusResult::ok;
        if (reported_ok) reported_ok = send_fe_58_pair() == BusResult::ok;
        for (int w = 0; w < 64 && reported_ok; ++w) {
            set_message(std::uint8_t(w), words[2 * w], words[2 * w + 1], 0x5A);
            reported_ok = send_with_retries(3) == BusResult::ok;
            pause_hundredths(10);  // as the radio needs between words
        }
        if (!reported_ok) continue;
        EXPECT_EQ(std::memcmp(sim::controller_memory(), image, sizeof image), 0);
        EXPECT_EQ(std::memcmp(sim::front_cover_memory(), words, sizeof words), 0);
    }
}

// Held up longer than the radio holds a refusal, the PC finds the line clear
// and cannot tell; it must not report the message as taken.
TEST_F(BusStallTest, ARefusalThatTimedOutIsNotTakenForAcceptance) {
    struct Case {
        Micros stall_us;
        bool accepted;  // reported, and then the radio must have taken it
    } cases[] = {{30'000, true}, {150'000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stall_us);
        stall = Stall{};
        stall.ri_stall_us = c.stall_us;
        sim::clear_logs();
        sim::faults().refusals = 1;
        set_message(0x05, 0x12, 0x34, 0x5A);
        const BusResult r = bus_transact();
        sim::faults().refusals = 0;
        EXPECT_EQ(r == BusResult::ok, c.accepted);
        if (r == BusResult::ok) {
            ASSERT_EQ(sim::messages().size(), 1u);
        } else {
            EXPECT_EQ(r, BusResult::refused);
        }
        EXPECT_EQ(sim::front_cover_memory()[10] == 0x12,
                  r == BusResult::ok || !sim::messages().empty());
    }
}

}  // namespace
}  // namespace qn::test
