// The bus through a USB adapter that hands every received byte to the
// program late (the simulator's adapter model), with and without jitter and
// host stalls: a
// whole codeplug still moves both ways with the right data and no byte goes
// out twice, while a byte that truly did not reach the wire is still sent
// again and a collision still fails the transaction for the layer above to
// repeat.
#include <gtest/gtest.h>

#include <cstring>

#include "radiolink/radio_commands.h"
#include "sim_fixture.h"

namespace qn::test {
namespace {

using Kind = sim::WireEvent::Kind;

struct Latency {
    Micros delay_us;
    Micros jitter_us;
    // Host stalls: every n-th write or busy-line change holds the program up
    // (under the 7.75 ms after a claim that the radio's repeat rule allows).
    int stall_every = 0;
    Micros stall_us = 0;
};

class LateEchoTest : public SimBusTest, public ::testing::WithParamInterface<Latency> {
protected:
    void SetUp() override {
        SimBusTest::SetUp();
        const Latency& l = GetParam();
        sim::adapter() = sim::Adapter{l.delay_us, l.jitter_us, l.stall_every, l.stall_us};
    }
    void TearDown() override { sim::adapter() = sim::Adapter{}; }
};

TEST_P(LateEchoTest, CodeplugMovesBothWaysWithEveryByteSentOnce) {
    std::uint8_t out[1536];
    for (int i = 0; i < 1536; ++i) out[i] = std::uint8_t(i * 37 + 11);
    std::uint8_t words[128];
    for (int i = 0; i < 128; ++i) words[i] = std::uint8_t(i * 5 + 3);

    for (int b = 0; b < 12; ++b) ASSERT_EQ(write_controller_block(b, out), BusResult::ok) << b;
    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    for (int w = 0; w < 64; ++w) {
        set_message(std::uint8_t(w), words[2 * w], words[2 * w + 1], 0x5A);
        ASSERT_EQ(bus_transact(), BusResult::ok) << w;
        pause_hundredths(10);  // as the radio needs between words
    }
    std::uint8_t back[1536]{};
    for (int b = 0; b < 12; ++b) ASSERT_EQ(read_controller_block(b, back), BusResult::ok) << b;
    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    for (int w = 0; w < 64; ++w) {
        set_message(0x00, std::uint8_t(w), 0x00, 0xDA);
        ASSERT_EQ(bus_transact(), BusResult::ok) << w;
        EXPECT_EQ(bus_reply[1], words[2 * w]) << w;
        EXPECT_EQ(bus_reply[2], words[2 * w + 1]) << w;
    }

    EXPECT_EQ(std::memcmp(back, out, sizeof out), 0);
    EXPECT_EQ(std::memcmp(sim::controller_memory(), out, sizeof out), 0);
    EXPECT_EQ(std::memcmp(sim::front_cover_memory(), words, sizeof words), 0);
    // Block writes 33 groups, words one, block reads a header and 33
    // acknowledges, word reads one, the two FE/58 pairs two: nothing more.
    const std::size_t sent_once = 12 * 33 * 5 + 64 * 5 + 12 * (5 + 33) + 64 * 5 + 2 * 2 * 5;
    EXPECT_EQ(events(Kind::PC_BYTE).size(), sent_once);
    EXPECT_GE(bus_round_trip_us(), GetParam().delay_us);
}

TEST_P(LateEchoTest, ALostByteIsStillSentAgainAndACollisionStillFails) {
    set_message(0x00, 0x4F, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);  // the round trip is measured

    // The CRC byte never reaches the wire. Its echo is awaited longer than
    // the radio keeps a partial group, so the whole group goes again, and
    // the radio takes the message once.
    sim::clear_logs();
    sim::faults().lost_from = 5;
    sim::faults().lost_count = 1;
    set_message(0x00, 0x00, 0x00, 0x44);
    EXPECT_EQ(bus_transact(), BusResult::ok);
    const auto writes = events(Kind::PC_BYTE);
    ASSERT_EQ(writes.size(), 10u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(writes[std::size_t(5 + i)].value, writes[std::size_t(i)].value);
    ASSERT_EQ(sim::messages().size(), 1u);

    // Another member's byte on top of ours: a collision, and the transaction
    // is tried again by the layer above.
    sim::clear_logs();
    sim::faults().lost_count = 0;
    sim::faults().other_member_at = 2;
    set_message(0x00, 0x4F, 0x00, 0x88);
    EXPECT_EQ(bus_transact(), BusResult::echo_mismatch);
    sim::faults().other_member_at = 0;
    EXPECT_EQ(send_with_retries(3), BusResult::ok);
    EXPECT_EQ(bus_reply[2], 0xF5);
    expected_collisions = 1;
}

INSTANTIATE_TEST_SUITE_P(Adapters, LateEchoTest,
                         ::testing::Values(Latency{1500, 0}, Latency{2500, 0}, Latency{5000, 0},
                                           Latency{10000, 0}, Latency{1500, 1000},
                                           Latency{2500, 2000}, Latency{5000, 4000},
                                           Latency{10000, 6000}, Latency{2500, 1000, 7, 5000},
                                           Latency{10000, 6000, 5, 7000}),
                         [](const auto& info) {
                             std::string name = "delay" + std::to_string(info.param.delay_us) +
                                                "us_jitter" + std::to_string(info.param.jitter_us) +
                                                "us";
                             if (info.param.stall_every)
                                 name += "_stall" + std::to_string(info.param.stall_us) + "us";
                             return name;
                         });

}  // namespace
}  // namespace qn::test
