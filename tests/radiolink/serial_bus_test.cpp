#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim_fixture.h"

namespace qn::test {
namespace {

using Kind = sim::WireEvent::Kind;

struct FaultCase {
    const char* name;
    std::uint8_t message[4];
    std::function<void()> inject;
    BusResult expected;
};

// googletest finds this by argument-dependent lookup and prints the row's name in messages;
// without it the parameter would be shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// SimBusTest already derives from testing::Test, so only the parameter interface is added here,
// not TestWithParam, which would bring in a second Test base.
class BusFaultTest : public SimBusTest, public ::testing::WithParamInterface<FaultCase> {};

// Whatever the outcome, the code must be both returned and left in bus_result, and DTR must be
// down again, or the PC would go on holding the bus after a failure.
TEST_P(BusFaultTest, GivesItsResultCodeAndReleasesTheBusyLine) {
    const FaultCase& c = GetParam();
    c.inject();
    set_message(c.message[0], c.message[1], c.message[2], c.message[3]);
    // Data for the block writes, placed behind the four header bytes. It is filled in for each
    // row, so that the table needs no special case for opcode 43.
    for (int i = 0; i < 128; ++i) bus_message[std::size_t(4 + i)] = std::uint8_t(i);
    EXPECT_EQ(bus_transact(), c.expected);
    EXPECT_EQ(bus_result, c.expected);
    EXPECT_FALSE(dtr_asserted());
}

// Returns a reference, so the assignments in the table's lambdas change the simulator's live
// faults and not a copy.
auto faults() -> sim::Faults& {
    return sim::faults();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BusFaultTest,
    ::testing::Values(
        FaultCase{"query", {0x00, 0x4F, 0x00, 0x88}, [] {}, BusResult::ok},
        FaultCase{"send_only", {0x00, 0x00, 0x00, 0x44}, [] {}, BusResult::ok},
        FaultCase{"block_read", {0x00, 0x80, 0x80, 0xC3}, [] {}, BusResult::ok},
        FaultCase{"block_write", {0x00, 0x80, 0x80, 0x43}, [] {}, BusResult::ok},
        FaultCase{"unknown_opcode", {0x00, 0x00, 0x00, 0x99}, [] {}, BusResult::bad_opcode},
        FaultCase{
            "block_longer_than_buffer", {0x00, 0x00, 0x84, 0xC3}, [] {}, BusResult::bad_opcode},
        FaultCase{"no_interface",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().no_interface = true; },
                  BusResult::no_interface},
        FaultCase{"bus_held",
                  {0x00, 0x00, 0x00, 0x44},
                  [] { faults().bus_held = true; },
                  BusResult::busy_timeout},
        FaultCase{"transmitter_stuck",
                  {0x00, 0x00, 0x00, 0x44},
                  [] { faults().tx_stuck = true; },
                  BusResult::tx_not_ready},
        // The byte is not sent again: the layer above repeats the message.
        FaultCase{"echo_lost",
                  {0x00, 0x00, 0x00, 0x44},
                  [] { faults().lost_from = 5, faults().lost_count = 1; },
                  BusResult::no_echo},
        // A byte lost with the ones after it arriving: the group on the wire
        // is not the one sent.
        FaultCase{"middle_byte_lost",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().lost_from = 2, faults().lost_count = 1; },
                  BusResult::echo_mismatch},
        FaultCase{"echo_damaged",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().corrupt_byte = 3; },
                  BusResult::echo_mismatch},
        FaultCase{"no_answer_query",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().no_answer = true; },
                  BusResult::rx_timeout},
        FaultCase{"no_answer_block_read",
                  {0x00, 0x80, 0x80, 0xC3},
                  [] { faults().no_answer = true; },
                  BusResult::rx_timeout},
        FaultCase{"no_answer_block_write",
                  {0x00, 0x80, 0x80, 0x43},
                  [] { faults().no_answer = true; },
                  BusResult::no_ack},
        FaultCase{"no_answer_send_only_is_accepted",
                  {0x00, 0x00, 0x00, 0x44},
                  [] { faults().no_answer = true; },
                  BusResult::ok},
        FaultCase{"eight_refusals",
                  {0x00, 0x00, 0x00, 0x44},
                  [] { faults().refusals = 8; },
                  BusResult::refused},
        FaultCase{"seven_refusals",
                  {0x00, 0x00, 0x00, 0x44},
                  [] { faults().refusals = 7; },
                  BusResult::ok},
        FaultCase{"eight_bad_query_crcs",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().bad_crc_replies = 8; },
                  BusResult::bad_crc_repeated},
        FaultCase{"seven_bad_query_crcs",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().bad_crc_replies = 7; },
                  BusResult::ok},
        FaultCase{"bad_block_crc",
                  {0x00, 0x80, 0x80, 0xC3},
                  [] { faults().bad_crc_replies = 1; },
                  BusResult::bad_crc},
        FaultCase{"garbage_query_replies",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().garbage_replies = 8; },
                  BusResult::bad_crc_repeated},
        FaultCase{"garbage_block",
                  {0x00, 0x80, 0x80, 0xC3},
                  [] { faults().garbage_replies = 1; },
                  BusResult::bad_crc},
        FaultCase{"eight_acks_withheld",
                  {0x00, 0x80, 0x80, 0x43},
                  [] { faults().withheld_acks = 8; },
                  BusResult::no_ack},
        FaultCase{"seven_acks_withheld",
                  {0x00, 0x80, 0x80, 0x43},
                  [] { faults().withheld_acks = 7; },
                  BusResult::ok},
        // Each group goes through on its second try, but the misses add up.
        FaultCase{"acks_on_second_try",
                  {0x00, 0x80, 0x80, 0x43},
                  [] { faults().acks_on_second_try = true; },
                  BusResult::no_ack},
        FaultCase{"failing_block_read",
                  {0x00, 0x80, 0x80, 0xC3},
                  [] { faults().failing_blocks[1] = 1; },
                  BusResult::rx_timeout},
        FaultCase{"failing_block_write",
                  {0x00, 0x80, 0x80, 0x43},
                  [] { faults().failing_blocks[1] = 1; },
                  BusResult::no_ack},
        FaultCase{"reply_cut_short",
                  {0x00, 0x4F, 0x00, 0x88},
                  [] { faults().reply_byte_limit = 3; },
                  BusResult::rx_timeout},
        FaultCase{"block_cut_after_header",
                  {0x00, 0x80, 0x80, 0xC3},
                  [] { faults().reply_byte_limit = 5; },
                  BusResult::rx_timeout},
        FaultCase{"no_front_cover",
                  {0x00, 0x4F, 0x00, 0xD8},
                  [] { faults().no_front_cover = true; },
                  BusResult::rx_timeout},
        FaultCase{"front_cover_version", {0x00, 0x4F, 0x00, 0xD8}, [] {}, BusResult::ok},
        FaultCase{"probe_on_4_block_radio",
                  {0x02, 0x00, 0x04, 0xC3},
                  [] { sim::set_block_count(4); },
                  BusResult::rx_timeout},
        FaultCase{"probe_on_12_block_radio", {0x02, 0x00, 0x04, 0xC3}, [] {}, BusResult::ok}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimBusTest, OnlyTheTwentyOneOpcodesReachTheBus) {
    const std::uint8_t table[] = {0x08, 0x17, 0x1C, 0x27, 0x28, 0x32, 0x42, 0x44, 0x45, 0x52, 0x53,
                                  0x55, 0x58, 0x5A, 0xFE, 0x88, 0xB2, 0xD8, 0xDA, 0xC3, 0x43};
    // Without a box every known opcode fails at the claim, so each is quick.
    sim::faults().no_interface = true;
    for (int op = 0; op < 256; ++op) {
        bool known = std::find(std::begin(table), std::end(table), op) != std::end(table);
        sim::clear_logs();
        set_message(0, 0, 0, std::uint8_t(op));
        EXPECT_EQ(bus_transact(), known ? BusResult::no_interface : BusResult::bad_opcode)
            << "opcode " << op;
        if (!known) {
            EXPECT_TRUE(sim::wire_log().empty()) << "opcode " << op;
        }
    }
}

TEST_F(SimBusTest, QueryFillsTheReceiveBufferWithTheReplyGroup) {
    sim::registers()[0x54] = 0x37;
    set_message(0x00, 0x54, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(bus_reply[1], 0x54);
    EXPECT_EQ(bus_reply[2], 0x37);
    std::uint8_t crc = 0;
    for (int i = 0; i < 4; ++i) crc = bus_crc8(crc, bus_reply[std::size_t(i)]);
    EXPECT_EQ(bus_reply[4], crc);
}

TEST_F(SimBusTest, BadQueryRepliesAreAskedForAgainBySettingTheBusyLine) {
    sim::faults().bad_crc_replies = 3;
    set_message(0x00, 0x4F, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(events(Kind::RADIO_BYTE).size(), 4u * 5);
    // The claim, then one rise for each bad reply.
    int rises = 0;
    for (const auto& e : events(Kind::DTR)) rises += e.value;
    EXPECT_EQ(rises, 1 + 3);
}

TEST_F(SimBusTest, BlockReadsMoveTheHeaderAndOneGroupPerFourBytes) {
    for (int n : {4, 128}) {
        sim::clear_logs();
        set_message(0x00, 0x00, std::uint8_t(n), 0xC3);
        ASSERT_EQ(bus_transact(), BusResult::ok);
        std::size_t groups = std::size_t(n / 4 + 1);
        EXPECT_EQ(events(Kind::RADIO_BYTE).size(), groups * 5) << n;
        // One acknowledge after every group, the last included.
        EXPECT_EQ(events(Kind::PC_BYTE).size(), 5 + groups) << n;
    }
    for (int i = 0; i < 128; i += 4) {
        ASSERT_EQ(bus_reply[std::size_t(5 + i / 4 * 5)], sim::controller_memory()[i]);
    }
}

TEST_F(SimBusTest, BlockWriteStoresTheDataInTheRadio) {
    set_message(0x01, 0x80, 0x80, 0x43);  // block 3
    for (int i = 0; i < 128; ++i) bus_message[std::size_t(4 + i)] = std::uint8_t(0xA0 ^ i);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(sim::controller_memory()[0x180 + i], 0xA0 ^ i);
    EXPECT_EQ(events(Kind::PC_BYTE).size(), 33u * 5);
}

// The rest of the group is dropped from the port's output: only the byte
// already being shifted out when the echo came back wrong follows it.
TEST_F(SimBusTest, WrongEchoFailsAtOnceWithoutSendingTheByteAgain) {
    sim::faults().corrupt_byte = 3;
    set_message(0x00, 0x4F, 0x00, 0x88);
    EXPECT_EQ(bus_transact(), BusResult::echo_mismatch);
    auto writes = events(Kind::PC_BYTE);
    ASSERT_EQ(writes.size(), 5u);  // the group was written whole, once
    auto echoes = events(Kind::ECHO);
    ASSERT_EQ(echoes.size(), 3u);
    EXPECT_EQ(echoes[2].value, 0x10);  // 00 as another member's byte overlaid it
    EXPECT_EQ(platform::now_us(), echoes[2].time);
    EXPECT_FALSE(dtr_asserted());
    platform::sleep_for_us(20'000);
    platform::serial_read_ri();  // the box catches up
    EXPECT_EQ(events(Kind::ECHO).size(), 4u);
}

TEST_F(SimBusTest, RefusedMessagesAreSentAgainWithoutANewClaim) {
    sim::faults().refusals = 7;
    set_message(0x00, 0x00, 0x00, 0x44);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(events(Kind::PC_BYTE).size(), 8u * 5);
    ASSERT_EQ(sim::messages().size(), 1u);
}

// Every wait of the driver, measured on the virtual clock.
class BusTimingTest : public SimBusTest {
protected:
    // Time of the first event of a kind at or after the given moment, or -1 if there is none. The
    // bound is inclusive, so a caller that wants a strictly later event passes the time plus one.
    static Micros first(Kind kind, Micros after = 0) {
        for (const auto& e : sim::wire_log())
            if (e.kind == kind && e.time >= after) return e.time;
        return -1;
    }
    // Counts from 0, so nth(Kind::ECHO, 4) is the echo of the first group's CRC byte. at() throws
    // when there are too few events, which fails the test instead of reading past the end.
    static Micros nth(Kind kind, std::size_t n) { return events(kind).at(n).time; }
};

TEST_F(BusTimingTest, BusIdleTestPollsEveryMillisecond750Times) {
    sim::faults().bus_held = true;
    set_message(0, 0, 0, 0x44);
    EXPECT_EQ(bus_transact(), BusResult::busy_timeout);
    EXPECT_EQ(platform::now_us() - START, 750'000);
}

TEST_F(BusTimingTest, BusyInputMustFollowWithinAQuarterMillisecond) {
    sim::faults().no_interface = true;
    set_message(0, 0, 0, 0x44);
    EXPECT_EQ(bus_transact(), BusResult::no_interface);
    // One idle poll, a millisecond to confirm it, the claim, a quarter ms.
    EXPECT_EQ(nth(Kind::DTR, 0) - START, 1000);
    EXPECT_EQ(platform::now_us() - nth(Kind::DTR, 0), 250);
}

TEST_F(BusTimingTest, FirstBytePausesTwoMillisecondsAfterTheClaim) {
    set_message(0, 0, 0, 0x44);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(first(Kind::PC_BYTE) - nth(Kind::DTR, 0), 250 + 2000);
}

// The wait is counted from when the byte has left (the CRC leaves behind the
// four bytes before it) and allows for the adapter: generously before any
// echo has been seen on the port, not at all on a UART whose echoes have come
// at once, and as long as the port says it may hold bytes.
TEST_F(BusTimingTest, MissingEchoIsAwaitedTwoMillisecondsAfterTheByteHasLeft) {
    struct Case {
        const char* name;
        bool measured;  // a transaction went through first
        Micros port_hold_us;
        Micros wait_us;  // from the write of the group
    } cases[] = {
        {"fresh port", false, 0, 5 * 1042 + 2000 + 50'000},
        {"UART", true, 0, 5 * 1042 + 2000},
        {"latency timer", true, 16'000, 5 * 1042 + 2000 + 16'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A tick at each byte's end: the echoes come at once, as on a UART.
        sim::adapter().latency_timer_us = c.port_hold_us;
        sim::adapter().latency_phase_us = 0;
        serial_bus_init();
        if (c.measured) {
            set_message(0x00, 0x4F, 0x00, 0x88);
            ASSERT_EQ(bus_transact(), BusResult::ok);
        }
        if (c.port_hold_us > 0) {
            ASSERT_LE(2 * bus_round_trip_us(), c.port_hold_us);
        }
        platform::sleep_for_us(100'000);
        sim::clear_logs();
        sim::faults().lost_from = 5;  // the CRC byte
        sim::faults().lost_count = 1;
        set_message(0, 0, 0, 0x44);
        EXPECT_EQ(bus_transact(), BusResult::no_echo);
        auto writes = events(Kind::PC_BYTE);
        ASSERT_EQ(writes.size(), 5u);  // nothing sent again
        EXPECT_EQ(platform::now_us() - writes[0].time, c.wait_us);
        sim::faults() = sim::Faults{};
    }
    sim::adapter() = sim::Adapter{};
}

TEST_F(BusTimingTest, TransmitterIsPolledSixteenTimesAQuarterMillisecondApart) {
    sim::faults().tx_stuck = true;
    set_message(0, 0, 0, 0x44);
    EXPECT_EQ(bus_transact(), BusResult::tx_not_ready);
    EXPECT_EQ(platform::now_us() - nth(Kind::DTR, 0), 250 + 2000 + 15 * 250);
}

TEST_F(BusTimingTest, SendOnlyHoldsTheLineThreeMillisecondsAfterTheCrc) {
    set_message(0, 0, 0, 0x44);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    Micros crc_echo = nth(Kind::ECHO, 4);
    EXPECT_EQ(first(Kind::DTR, crc_echo + 1) - crc_echo, 3000);
}

TEST_F(BusTimingTest, QueryReplyIsAwaitedTwentyMilliseconds) {
    sim::faults().no_answer = true;
    set_message(0x00, 0x4F, 0x00, 0x88);
    EXPECT_EQ(bus_transact(), BusResult::rx_timeout);
    EXPECT_EQ(platform::now_us() - nth(Kind::ECHO, 4), 20'000);
}

TEST_F(BusTimingTest, BlockReadFirstGroupIsAwaitedSixMillisecondsPlusOnePerByte) {
    sim::faults().no_answer = true;
    for (int n : {4, 128}) {
        sim::clear_logs();
        set_message(0x00, 0x00, std::uint8_t(n), 0xC3);
        EXPECT_EQ(bus_transact(), BusResult::rx_timeout);
        EXPECT_EQ(platform::now_us() - nth(Kind::ECHO, 4), (n + 6) * 1000) << n;
    }
}

TEST_F(BusTimingTest, AcknowledgeEchoIsAwaitedTwoMilliseconds) {
    sim::faults().lost_from = 6;  // the first acknowledge after the five header bytes
    sim::faults().lost_count = 1;
    set_message(0x00, 0x00, 0x80, 0xC3);
    EXPECT_EQ(bus_transact(), BusResult::rx_timeout);
    // Counted from when the byte has left: written, then one byte time.
    EXPECT_EQ(platform::now_us() - nth(Kind::PC_BYTE, 5), 1042 + 2000);
}

TEST_F(BusTimingTest, LaterBlockGroupsAreAwaitedSixMilliseconds) {
    sim::faults().reply_byte_limit = 5;
    set_message(0x00, 0x00, 0x80, 0xC3);
    EXPECT_EQ(bus_transact(), BusResult::rx_timeout);
    Micros ack_echo = nth(Kind::ECHO, 5);
    EXPECT_EQ(platform::now_us() - ack_echo, 6000);
}

TEST_F(BusTimingTest, BlockWriteAcknowledgeIsAwaitedSixMilliseconds) {
    sim::faults().withheld_acks = 8;
    set_message(0x00, 0x00, 0x80, 0x43);
    EXPECT_EQ(bus_transact(), BusResult::no_ack);
    auto writes = events(Kind::PC_BYTE);
    auto echoes = events(Kind::ECHO);
    ASSERT_EQ(writes.size(), 8u * 5);
    // From the echo of each CRC byte to the first byte of the repeat.
    for (std::size_t g = 0; g + 1 < 8; ++g) {
        EXPECT_EQ(writes[5 * (g + 1)].time - echoes[5 * g + 4].time, 6000) << g;
    }
    EXPECT_EQ(platform::now_us() - echoes.back().time, 6000);
}

TEST_F(BusTimingTest, FurtherBytesOfAGroupAreAwaitedTwoMilliseconds) {
    sim::faults().reply_byte_limit = 2;
    set_message(0x00, 0x4F, 0x00, 0x88);
    EXPECT_EQ(bus_transact(), BusResult::rx_timeout);
    EXPECT_EQ(platform::now_us() - nth(Kind::RADIO_BYTE, 1), 2000);
}

TEST_F(SimBusTest, TimerWaits) {
    timer_calibrate();
    EXPECT_EQ(default_byte_timeout_ms(), 2);
    // One count for each microsecond of the virtual clock.
    EXPECT_EQ(timer_counts_per_ms(), 1000);
    Micros t = platform::now_us();
    delay_ms(0);
    // A delay of zero is not free: it still takes a quarter millisecond. The checks that follow
    // add up from the same starting time.
    EXPECT_EQ(platform::now_us() - t, 250);
    delay_ms(7);
    EXPECT_EQ(platform::now_us() - t, 7250);
    // Long delays: a 16-bit count of milliseconds, not of clock counts.
    delay_ms(65535);
    EXPECT_EQ(platform::now_us() - t, 7250 + 65'535'000);

    t = platform::now_us();
    // Returns 0 when the time runs out and 1 when a byte is waiting.
    EXPECT_EQ(wait_rx_byte(3), 0);
    EXPECT_EQ(platform::now_us() - t, 3000);
    EXPECT_EQ(wait_rx_byte(0), 0);
    // As with the delay, a wait of zero lasts a quarter millisecond, so the total is 3000 + 250.
    EXPECT_EQ(platform::now_us() - t, 3250);

    // A byte on the wire: the wait ends when its echo arrives, not at the timeout.
    t = platform::now_us();
    platform::serial_write_byte(0x55);
    EXPECT_EQ(wait_rx_byte(5), 1);
    EXPECT_EQ(platform::now_us() - t, sim::BYTE_TIME_US);
    EXPECT_EQ(wait_rx_byte(5), 1);  // still there: the wait does not take it
    EXPECT_EQ(platform::serial_read_byte(), 0x55);
}

}  // namespace
}  // namespace qn::test

namespace qn::test {
namespace {

// The radio answering as late as the driver's timeouts allow, and just later:
// each byte must have arrived (its last bit, a byte time after it started)
// within the wait.
TEST_F(SimBusTest, RadioAnswersUpToTheTimeoutsAndNoLater) {
    struct Case {
        const char* name;
        sim::RadioTiming timing;
        std::uint8_t message[4];
        BusResult expected;
    } cases[] = {
        {"query at 20 ms", {18'900, 3000, 600, 500}, {0x00, 0x4F, 0x00, 0x88}, BusResult::ok},
        {"query after 20 ms",
         {19'100, 3000, 600, 500},
         {0x00, 0x4F, 0x00, 0x88},
         BusResult::rx_timeout},
        {"block at 134 ms", {2000, 132'900, 600, 500}, {0x00, 0x00, 0x80, 0xC3}, BusResult::ok},
        {"block after 134 ms",
         {2000, 133'100, 600, 500},
         {0x00, 0x00, 0x80, 0xC3},
         BusResult::rx_timeout},
        {"later groups at 6 ms", {2000, 3000, 4'900, 500}, {0x00, 0x00, 0x80, 0xC3}, BusResult::ok},
        {"later groups after 6 ms",
         {2000, 3000, 5'100, 500},
         {0x00, 0x00, 0x80, 0xC3},
         BusResult::rx_timeout},
        {"write acknowledge at 6 ms",
         {2000, 3000, 600, 4'900},
         {0x01, 0x00, 0x80, 0x43},
         BusResult::ok},
        // Too late, the group is already being sent again, and the
        // acknowledge lands on its echo: another member's byte.
        {"write acknowledge after 6 ms",
         {2000, 3000, 600, 5'100},
         {0x01, 0x00, 0x80, 0x43},
         BusResult::echo_mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::radio_timing() = c.timing;
        set_message(c.message[0], c.message[1], c.message[2], c.message[3]);
        EXPECT_EQ(bus_transact(), c.expected);
        platform::sleep_for_us(600'000);  // past any pacing and transfer timeout
    }
    sim::radio_timing() = sim::RadioTiming{};
    expected_collisions = 1;  // the late acknowledge
}

// An acknowledge that comes back as another byte collided with it.
TEST_F(SimBusTest, ADamagedReadAcknowledgeFailsAsACollision) {
    sim::faults().corrupt_byte = 6;  // the first acknowledge, after the header
    set_message(0x00, 0x00, 0x80, 0xC3);
    EXPECT_EQ(bus_transact(), BusResult::echo_mismatch);
}

}  // namespace
}  // namespace qn::test
