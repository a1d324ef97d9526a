// The bus through a USB adapter that hands every received byte to the
// program late (the simulator's adapter model), with and without jitter and
// host stalls, and through one whose latency timer hands them over in bursts
// at its ticks: a whole codeplug still moves both ways with the right data
// and no byte goes out twice, while a message whose byte truly did not reach
// the wire is repeated whole by the layer above, and a collision still fails
// the transaction for that layer to repeat.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
    // A latency timer of this period (0: none), its ticks at this phase.
    Micros timer_us = 0;
    Micros phase_us = -1;
};

class LateEchoTest : public SimBusTest, public ::testing::WithParamInterface<Latency> {
protected:
    void SetUp() override {
        SimBusTest::SetUp();
        const Latency& l = GetParam();
        sim::adapter() = sim::Adapter{l.delay_us, l.jitter_us, l.stall_every,
                                      l.stall_us, l.timer_us,  l.phase_us};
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

TEST_P(LateEchoTest, ALostByteRepeatsTheWholeMessageAndACollisionStillFails) {
    set_message(0x00, 0x4F, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);  // the round trip is measured

    // The CRC byte never reaches the wire, in the first claim. Its echo is
    // awaited, not answered with a copy; the retry layer sends the whole
    // message again after its pause, and the radio takes it once.
    sim::clear_logs();
    sim::faults().lost_from = 5;
    sim::faults().lost_count = 1;
    sim::faults().lost_claims = 1;
    set_message(0x00, 0x00, 0x00, 0x44);
    EXPECT_EQ(send_with_retries(3), BusResult::ok);
    const auto writes = events(Kind::PC_BYTE);
    ASSERT_EQ(writes.size(), 10u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(writes[std::size_t(5 + i)].value, writes[std::size_t(i)].value);
    EXPECT_GE(writes[5].time - writes[4].time, 500'000);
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

// Periods from 2 to 16 ms, each at phases spread over the period.
std::vector<Latency> latency_timers() {
    std::vector<Latency> out;
    for (Micros period : {2000, 4000, 8000, 16000})
        for (Micros phase : {Micros(0), period * 3 / 10 + 17, period * 11 / 20 + 251, period - 43})
            out.push_back(Latency{0, 0, 0, 0, period, phase});
    return out;
}

INSTANTIATE_TEST_SUITE_P(LatencyTimers, LateEchoTest, ::testing::ValuesIn(latency_timers()),
                         [](const auto& info) {
                             return "timer" + std::to_string(info.param.timer_us) + "us_phase" +
                                    std::to_string(info.param.phase_us) + "us";
                         });

// What the program was handed, with when: the simulated port with every
// byte read recorded.
std::vector<sim::WireEvent> handed_over;

int recording_read_byte() {
    const int b = sim::serial_backend().read_byte();
    if (b >= 0)
        handed_over.push_back(sim::WireEvent{sim::serial_backend().last_arrival(),
                                             sim::WireEvent::ECHO, std::uint8_t(b)});
    return b;
}

const platform::SerialBackend& recording_port() {
    static const platform::SerialBackend b = [] {
        platform::SerialBackend s = sim::serial_backend();
        s.read_byte = recording_read_byte;
        return s;
    }();
    return b;
}

// On a port just opened, a tick of a 4 ms latency timer falls 0.8 ms after
// the first byte of the first message has left: its echo comes at once, the
// other four in the next tick's burst 4 ms later. The early echo must not
// shorten the wait for the rest; nothing goes out twice, and the reply,
// itself cut into bursts, is read whole.
TEST_F(SimBusTest, AnEarlyEchoAndABurstFourMillisecondsLaterSendNothingTwice) {
    platform::use_serial_backend(recording_port());
    handed_over.clear();
    // The first byte leaves 3.25 ms after the start (idle check, claim and
    // its settling, as the timing tests show) and is on the wire 1.042 ms.
    const Micros first_echo_on_wire = START + 3250 + sim::BYTE_TIME_US;
    sim::adapter().latency_timer_us = 4000;
    sim::adapter().latency_phase_us = (first_echo_on_wire + 800) % 4000;
    serial_bus_init();

    set_message(0x00, 0x4F, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(bus_reply[2], 0xF5);
    EXPECT_EQ(events(Kind::PC_BYTE).size(), 5u);

    // The case as described: the first echo alone, 0.8 ms late, the rest
    // 4 ms after it.
    const auto echoes = events(Kind::ECHO);
    ASSERT_EQ(echoes.size(), 5u);
    ASSERT_GE(handed_over.size(), 5u);
    EXPECT_EQ(echoes[0].time, first_echo_on_wire);
    EXPECT_EQ(handed_over[0].time - echoes[0].time, 800);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(handed_over[i].time, handed_over[0].time + 4000);
    sim::adapter() = sim::Adapter{};
}

// A block read as the first transaction on a port just opened, through a
// 16 ms latency timer at every phase: the few echoes seen so far can say the
// adapter is quick, but the port says how long it may hold bytes, and the
// waits inside the radio's groups, cut into bursts 16 ms apart, are never
// shorter than that.
TEST_F(SimBusTest, TheFirstBlockReadWaitsAsLongAsThePortMayHoldBytes) {
    sim::adapter().latency_timer_us = 16000;
    for (Micros tick = 0; tick < 16000; tick += 100) {
        SCOPED_TRACE(tick);
        // A tick `tick` after the transaction starts.
        sim::adapter().latency_phase_us = (platform::now_us() + tick) % 16000;
        serial_bus_init();
        sim::clear_logs();
        set_message(0x00, 0x00, 0x80, 0xC3);
        ASSERT_EQ(bus_transact(), BusResult::ok);
        EXPECT_EQ(events(Kind::PC_BYTE).size(), 5u + 33);
        EXPECT_EQ(bus_reply[5 * 32 + 3], sim::controller_memory()[127]);
        platform::sleep_for_us(100'000);
    }
    sim::adapter() = sim::Adapter{};
}

}  // namespace
}  // namespace qn::test
