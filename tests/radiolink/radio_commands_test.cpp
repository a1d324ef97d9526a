/*
 * Runs the radio commands against the simulated radio and checks what they return, what crossed
 * the wire and how long they took. Time is virtual, so durations can be compared for equality
 * instead of within a tolerance. The commands share one transmit buffer (bus_message), one reply
 * buffer (bus_reply) and bus_result, so a test reads these after the call it is interested in and
 * before the next one. The usual order is to arm the simulator's faults, clear its logs, run the
 * command, then read the logs. A table of RetryCase rows puts the commands through one common
 * retry test, while the reply copying and the block checks are tested on plain arrays.
 */
#include "radiolink/radio_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "codeplug/block_checks.h"
#include "sim_fixture.h"
#include "workspace/defaults.h"

namespace qn::test {
namespace {

using Kind = sim::WireEvent::Kind;

// The helpers give tests a measured baseline: a command's expected time is built from
// one_transaction() plus the pauses under test, so no bus timing is written into the expectations.
class RadioCommandsTest : public SimBusTest {
protected:
    // How long one transaction takes in the radio's present state.
    static Micros one_transaction(const std::uint8_t (&m)[4]) {
        set_message(m[0], m[1], m[2], m[3]);
        Micros t = platform::now_us();
        // The result is dropped, so a failing transaction is timed as readily as a good one. The
        // message stays in the transmit buffer, and a later send_with_retries() sends it again
        // without another set_message().
        bus_transact();
        return platform::now_us() - t;
    }
    static int count_of(std::uint8_t opcode) {
        int n = 0;
        for (auto op : opcodes_acted_on()) n += op == opcode;
        return n;
    }
    // Googletest builds a new fixture object for each test, so this starts as zeros every time.
    std::uint8_t image[1536]{};
};

// Asks for register 0x4F, the ROM version; the value comes back in bus_reply[2].
constexpr std::uint8_t ROM_QUERY[4] = {0x00, 0x4F, 0x00, 0x88};

TEST_F(RadioCommandsTest, SendWithRetriesPausesHalfASecondAfterEveryFailedAttempt) {
    sim::faults().no_answer = true;
    Micros attempt = one_transaction(ROM_QUERY);
    // Five bytes take only about 5.2 ms on the wire, so 20 ms or more shows that the measured
    // attempt includes the wait for a reply.
    ASSERT_GE(attempt, 20'000);
    sim::clear_logs();
    Micros t = platform::now_us();
    EXPECT_EQ(send_with_retries(3), BusResult::rx_timeout);
    // Three pauses for three attempts: the last failure is followed by a pause too, although
    // nothing is sent after it.
    EXPECT_EQ(platform::now_us() - t, 3 * attempt + 3 * 500'000);

    sim::faults().no_answer = false;
    t = platform::now_us();
    EXPECT_EQ(send_with_retries(3), BusResult::ok);
    EXPECT_LT(platform::now_us() - t, 100'000);  // no pause after a success
}

TEST_F(RadioCommandsTest, SendMessageTemplatePausesFirstThenTriesThreeTimes) {
    Micros attempt = one_transaction(ROM_QUERY);
    Micros t = platform::now_us();
    EXPECT_EQ(send_message_template(ROM_QUERY), BusResult::ok);
    // The healthy attempt measured above fits here because the first try succeeds; only the pause
    // in front is added.
    EXPECT_EQ(platform::now_us() - t, 150'000 + attempt);
    EXPECT_EQ(bus_reply[2], 0xF5);

    sim::faults().no_answer = true;
    sim::clear_logs();
    EXPECT_EQ(send_message_template(ROM_QUERY), BusResult::rx_timeout);
    EXPECT_EQ(events(Kind::DTR).size(), 3u * 2);  // three claims and releases
}

TEST_F(RadioCommandsTest, ExchangeRegisterMessageRepeatsSixTimesWithoutPause) {
    sim::registers()[0x72] = 0x81;
    EXPECT_EQ(exchange_register_message(0x00, 0x72, 0x00, 0x88, 2), 0x81);
    EXPECT_EQ(bus_result, BusResult::ok);

    sim::faults().no_answer = true;
    // Another register than the one under test, but the time is the same: five bytes go out and no
    // answer comes.
    Micros attempt = one_transaction(ROM_QUERY);
    Micros t = platform::now_us();
    // The return value is either the register's byte or the failure's bus code, so only bus_result
    // tells the two apart.
    EXPECT_EQ(exchange_register_message(0x00, 0x72, 0x00, 0x88, 2),
              bus_code(BusResult::rx_timeout));
    EXPECT_EQ(bus_result, BusResult::rx_timeout);
    EXPECT_EQ(platform::now_us() - t, 6 * attempt);

    // Five failures, then a success: the value comes back.
    sim::faults().no_answer = false;
    // One transaction uses up eight bad replies before it gives up, so 40 of them fail exactly
    // five transactions and leave the sixth to succeed.
    sim::faults().bad_crc_replies = 5 * 8;
    EXPECT_EQ(exchange_register_message(0x00, 0x72, 0x00, 0x88, 2), 0x81);
    EXPECT_EQ(bus_result, BusResult::ok);
}

// Each command's own retry layer: how many whole transactions it tries and
// how long it pauses after each failed one. `fail(k)` makes the next k
// transactions fail.
struct RetryCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing; what they need is
    // local to them or at namespace scope.
    BusResult (*run)();
    void (*fail)(int k);
    int attempts;
    BusResult failure;
    Micros pause_us;  // after every failed attempt, the last one included
    // Counted once for each run, not for each attempt: the 150 ms before the first try of
    // send_message_template, or the 500 ms that ends write_controller_block.
    Micros extra_us;  // the command's own pauses besides
};

// Googletest finds this by argument lookup and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

// Stands in for the fixture's image, which the table's lambdas cannot reach. Its contents do not
// matter, as the retry test looks only at results, claims and time.
std::uint8_t retry_image[1536];

// A failing block counts whole transactions, so k is used as it is, unlike the reply and refusal
// faults below.
void fail_block_4(int k) {
    sim::faults().failing_blocks[4] = k;
}
void fail_block_0(int k) {
    sim::faults().failing_blocks[0] = k;
}
// Bad replies are counted singly and a transaction asks for eight before it fails, hence 8 * k.
void fail_replies(int k) {
    sim::faults().bad_crc_replies = 8 * k;
}
// A refused message is sent eight times within one transaction, so k failed transactions need 8 *
// k refusals.
void refuse(int k) {
    sim::faults().refusals = 8 * k;
}

// The same block fault shows up differently by direction: a read ends in rx_timeout, a write in
// no_ack.
const RetryCase RETRY_CASES[] = {
    {"read_controller_block", [] { return read_controller_block(4, retry_image); }, fail_block_4, 3,
     BusResult::rx_timeout, 500'000, 0},
    {"write_controller_block", [] { return write_controller_block(4, retry_image); }, fail_block_4,
     3, BusResult::no_ack, 500'000, 500'000},
    {"read_radio_bandsplit",
     [] {
         std::uint8_t v = 0;
         return read_radio_bandsplit(&v, retry_image);
     },
     fail_block_0, 3, BusResult::rx_timeout, 500'000, 0},
    {"read_rom_version",
     [] {
         std::uint8_t v = 0, w = 0;
         return read_rom_version(&v, &w);
     },
     fail_replies, 3, BusResult::bad_crc_repeated, 500'000, 0},
    {"read_front_cover_version",
     [] {
         std::uint8_t v = 0;
         return read_front_cover_version(&v);
     },
     fail_replies, 3, BusResult::bad_crc_repeated, 500'000, 0},
    {"send_fe_58_pair", send_fe_58_pair, refuse, 3, BusResult::refused, 500'000, 0},
    {"send_message_template", [] { return send_message_template(ROM_QUERY); }, fail_replies, 3,
     BusResult::bad_crc_repeated, 500'000, 150'000},
    {"exchange_register_message",
     [] {
         // The command returns a register value or a code, so the row reports bus_result instead;
         // reset_radio, which gives no result of its own, is handled the same way.
         exchange_register_message(0x00, 0x4F, 0x00, 0x88, 2);
         return bus_result;
     },
     fail_replies, 6, BusResult::bad_crc_repeated, 0, 0},
    {"reset_radio",
     [] {
         reset_radio();
         return bus_result;
     },
     refuse, 1, BusResult::refused, 0, 0},
};

class CommandRetryTest : public RadioCommandsTest, public ::testing::WithParamInterface<RetryCase> {
protected:
    // Bus claims: rises of the busy output after a millisecond of a quiet
    // wire. A refusal check or a repeat request raises it at once.
    static int claims() {
        int n = 0;
        // Far enough in the past that a rise in the very first log entry counts as a claim.
        Micros last = -1'000'000;
        for (const auto& e : sim::wire_log()) {
            if (e.kind == Kind::DTR && e.value && e.time - last >= 1000) ++n;
            // Moved on by every event, bytes included, so the millisecond is measured from the
            // last activity on the wire and not from the last claim.
            last = e.time;
        }
        return n;
    }
};

TEST_P(CommandRetryTest, TriesItsAttemptsAndPausesAfterEachFailure) {
    const RetryCase& c = GetParam();
    // With a single attempt there is no earlier failure to recover from, so reset_radio skips this
    // half.
    if (c.attempts > 1) {
        c.fail(c.attempts - 1);
        EXPECT_EQ(c.run(), BusResult::ok) << "fails " << c.attempts - 1 << " times, then succeeds";
    }

    sim::faults() = sim::Faults{};
    sim::clear_logs();
    // Exactly as many failures as attempts: one try too many would succeed and c.failure would not
    // come back.
    c.fail(c.attempts);
    Micros t = platform::now_us();
    EXPECT_EQ(c.run(), c.failure);
    Micros took = platform::now_us() - t;
    EXPECT_EQ(claims(), c.attempts);

    // One failed transaction of the message left in the transmit buffer.
    c.fail(1);
    Micros t1 = platform::now_us();
    ASSERT_EQ(bus_transact(), c.failure);
    Micros one = platform::now_us() - t1;
    // For write_controller_block this is three failed transactions plus 3 * 500 ms and a final 500
    // ms, so 2 s of pauses in all.
    EXPECT_EQ(took, c.attempts * (one + c.pause_us) + c.extra_us);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Commands, CommandRetryTest, ::testing::ValuesIn(RETRY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RadioCommandsTest, RomVersionIsFilteredAndTheSecondByteIsNot) {
    struct Case {
        std::uint8_t read, returned;
    };
    // 0xE3 and the samples from 0xF0 to 0xFF come back as read. Their neighbours 0xE2, 0xE4 and
    // 0xEF become 0 while the result stays ok, so a caller must look at the version as well as at
    // the result.
    const Case cases[] = {{0xE3, 0xE3}, {0xF0, 0xF0}, {0xF5, 0xF5}, {0xFF, 0xFF},
                          {0xE4, 0x00}, {0xEF, 0x00}, {0xE2, 0x00}, {0x00, 0x00}};
    for (const Case& c : cases) {
        sim::set_rom_version(c.read, 0x99);
        // Preset to a value no case expects, so a 0x00 below was really written by the call.
        std::uint8_t version = 0x11, second = 0x11;
        ASSERT_EQ(read_rom_version(&version, &second), BusResult::ok);
        EXPECT_EQ(version, c.returned) << int(c.read);
        EXPECT_EQ(second, 0x99);
    }
}

TEST_F(RadioCommandsTest, RomVersionStopsAtAFailedFirstRead) {
    sim::faults().no_answer = true;
    std::uint8_t version = 0x11, second = 0x22;
    EXPECT_EQ(read_rom_version(&version, &second), BusResult::rx_timeout);
    EXPECT_EQ(version, 0x11);
    EXPECT_EQ(second, 0x22);
    // Three tries of register 0x4F only.
    EXPECT_EQ(events(Kind::PC_BYTE).size(), 3u * 5);
    // The buffer still holds the first query, so the second register's message was never set up.
    EXPECT_EQ(bus_message[1], 0x4F);
}

TEST_F(RadioCommandsTest, ProbeTellsSmallFromLargeRadiosAndSucceedsEitherWay) {
    for (int blocks : {12, 4}) {
        sim::set_block_count(blocks);
        sim::set_rom_version(0xE5);
        char size = '?';
        std::uint8_t version = 0x11;
        Micros t = platform::now_us();
        EXPECT_EQ(probe_codeplug_size(&size, &version), BusResult::ok);
        EXPECT_EQ(size, blocks == 12 ? 'N' : 'S');
        EXPECT_EQ(version, 0x00);  // 0xE5 is not a version this program programs
        // Two quarter-second pauses; the failed size read is a single attempt.
        EXPECT_GE(platform::now_us() - t, 500'000);
        // A retry layer around the size read would add at least one half-second pause and pass
        // this limit.
        EXPECT_LT(platform::now_us() - t, 700'000);
    }
    sim::faults().no_answer = true;
    char size = '?';
    std::uint8_t version = 0;
    EXPECT_EQ(probe_codeplug_size(&size, &version), BusResult::rx_timeout);
    // A radio that answers nothing must not be taken for a small one: the size stays as the caller
    // left it.
    EXPECT_EQ(size, '?');
}

TEST_F(RadioCommandsTest, BandsplitComesFromBlockZeroInTheSecondImage) {
    sim::controller_memory()[0x62] = 0x07;
    // The last byte of block 0, so the comparison below also covers the end of the block.
    sim::controller_memory()[0x7F] = 0x5C;
    std::uint8_t second[1536]{};
    std::uint8_t value = 0;
    ASSERT_EQ(read_radio_bandsplit(&value, second), BusResult::ok);
    EXPECT_EQ(value, 0x07);
    EXPECT_EQ(std::memcmp(second, sim::controller_memory(), 128), 0);
    EXPECT_EQ(second[128], 0);
}

TEST_F(RadioCommandsTest, ControllerBlocksGoToTheirPlaceInTheImage) {
    // 128 * 7 is 128 modulo 256, so i * 7 alone would repeat every two blocks. Adding the block
    // number makes all twelve differ: block 3 starts with 131 and block 5 with 133, where both
    // would start with 128.
    for (int i = 0; i < 1536; ++i) sim::controller_memory()[i] = std::uint8_t(i * 7 + i / 128);
    ASSERT_EQ(read_controller_block(5, image), BusResult::ok);
    EXPECT_EQ(std::memcmp(image + 5 * 128, sim::controller_memory() + 5 * 128, 128), 0);
    EXPECT_EQ(blocks_moved(0xC3), std::vector<int>{5});
    // The message carries the block's byte address, high byte first: 5 * 128 = 640 = 0x0280.
    EXPECT_EQ(bus_message[0], 0x02);
    EXPECT_EQ(bus_message[1], 0x80);

    // A failed read leaves the image as it was.
    std::memset(image, 0xAA, sizeof image);
    sim::faults().failing_blocks[6] = 3;
    EXPECT_EQ(read_controller_block(6, image), BusResult::rx_timeout);
    for (std::uint8_t b : image) ASSERT_EQ(b, 0xAA);
}

TEST_F(RadioCommandsTest, WriteControllerBlockPausesHalfASecondWhateverHappens) {
    for (int i = 0; i < 128; ++i) image[11 * 128 + i] = std::uint8_t(0x30 + i);
    ASSERT_EQ(write_controller_block(11, image), BusResult::ok);
    EXPECT_EQ(std::memcmp(sim::controller_memory() + 11 * 128, image + 11 * 128, 128), 0);
    // The last DTR event is the release of the bus, so the pause is measured from there.
    EXPECT_EQ(platform::now_us() - events(Kind::DTR).back().time, 500'000);

    sim::faults().failing_blocks[2] = 3;
    sim::clear_logs();
    EXPECT_EQ(write_controller_block(2, image), BusResult::no_ack);
    // Three attempts, each followed by the retry pause, then the block pause.
    EXPECT_EQ(platform::now_us() - events(Kind::DTR).back().time, 500'000 + 500'000);
}

TEST_F(RadioCommandsTest, FeFiftyEightPairStopsAfterAFailedFirstMessage) {
    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    ASSERT_EQ(sim::messages().size(), 2u);
    const std::uint8_t fe[4] = {0xFF, 0xFF, 0xFF, 0xFE}, pair[4] = {0x00, 0x54, 0xA6, 0x58};
    EXPECT_EQ(std::memcmp(sim::messages()[0].bytes, fe, 4), 0);
    EXPECT_EQ(std::memcmp(sim::messages()[1].bytes, pair, 4), 0);

    sim::clear_logs();
    sim::faults().refusals = 3 * 8;
    EXPECT_EQ(send_fe_58_pair(), BusResult::refused);
    // The first message uses up all 24 refusals. A second one, had it been sent, would have been
    // accepted and would appear here.
    EXPECT_TRUE(sim::messages().empty());
}

TEST_F(RadioCommandsTest, ResetIsOneAttemptWhoseOutcomeIsIgnored) {
    reset_radio();
    EXPECT_EQ(opcodes_acted_on(), std::vector<std::uint8_t>{0x44});
    sim::faults().refusals = 8;
    sim::clear_logs();
    reset_radio();
    EXPECT_EQ(bus_result, BusResult::refused);
    EXPECT_EQ(events(Kind::PC_BYTE).size(), 8u * 5);  // one transaction, no retries
}

TEST_F(RadioCommandsTest, FrontCoverVersion) {
    sim::set_front_cover_version(2);
    std::uint8_t version = 0;
    ASSERT_EQ(read_front_cover_version(&version), BusResult::ok);
    EXPECT_EQ(version, 2);
    sim::faults().no_front_cover = true;
    EXPECT_EQ(read_front_cover_version(&version), BusResult::rx_timeout);
}

TEST(CopyBlockReply, TakesTheDataBytesOfGroupsOneToThirtyTwo) {
    BusReply reply{};
    // Each position holds its own index, so a copied byte tells where it came from.
    for (int p = 0; p < 256; ++p) reply[std::size_t(p)] = std::uint8_t(p);
    std::uint8_t data[129];
    data[128] = 0xEE;
    copy_block_reply(reply, data);
    int k = 0;
    for (int p = 5; p <= 164; ++p) {
        // The fifth byte of each group is not data. Positions 5 to 8 become data[0] to data[3], 9
        // is skipped and 10 becomes data[4]; the last one copied is 163, into data[127].
        if (p % 5 == 4) continue;
        ASSERT_EQ(data[k++], p) << p;
    }
    EXPECT_EQ(k, 128);
    EXPECT_EQ(data[128], 0xEE);
}

TEST_F(RadioCommandsTest, PausesAndDeadlinesAreExactToTheMicrosecond) {
    Micros t = platform::now_us();
    pause_hundredths(50);
    EXPECT_EQ(platform::now_us() - t, 500'000);

    // Between two hundredths: the deadline is not rounded up to the next one.
    platform::set_virtual_time(START + 3'000);
    // Ten hundredths from START + 3 ms, so it falls due at START + 103 ms.
    Micros d = deadline_after(10);
    EXPECT_EQ(deadline_passed(d), 0);
    platform::advance_virtual_time(100'000 - 1);
    EXPECT_EQ(deadline_passed(d), 0);  // never early
    wait_for_deadline(d);
    EXPECT_EQ(deadline_passed(d), 1);
    EXPECT_EQ(platform::now_us(), START + 103'000);
    wait_for_deadline(d);  // a passed deadline does not wait
    EXPECT_EQ(platform::now_us(), START + 103'000);
}

TEST(BlockChecks, CoverTheirRanges) {
    std::uint8_t img[1536]{};
    // XOR over zeros leaves the start value, which is 0x05 for the two deviation checks and 0 for
    // the others.
    EXPECT_EQ(identity_check(img), 0x00);
    EXPECT_EQ(low_deviation_check(img), 0x05);
    EXPECT_EQ(high_deviation_check(img), 0x05);
    EXPECT_EQ(customer_id_check(img), 0x00);
    struct Case {
        int first, last;
        std::uint8_t (*check)(const std::uint8_t*);
        std::uint8_t start;
    };
    // Both ends are included. The check byte itself lies outside its range: customer_id_check's is
    // at 0x1D3 and identity_check's at 0x1F4.
    const Case cases[] = {{0x1C4, 0x1D2, customer_id_check, 0x00},
                          {0x1D4, 0x1F3, identity_check, 0x00},
                          {0x1A1, 0x1C2, low_deviation_check, 0x05},
                          {0x53F, 0x5E4, high_deviation_check, 0x05}};
    for (const Case& c : cases) {
        std::uint8_t m[1536];
        for (int i = 0; i < 1536; ++i) m[i] = std::uint8_t(i * 13 + 1);
        std::uint8_t expect = c.start;
        for (int i = c.first; i <= c.last; ++i) expect ^= m[i];
        EXPECT_EQ(c.check(m), expect) << c.first;
        // The bytes just outside do not count.
        m[c.first - 1] ^= 0xFF;
        m[c.last + 1] ^= 0xFF;
        EXPECT_EQ(c.check(m), expect) << c.first;
    }
}

TEST_F(RadioCommandsTest, AlignmentBlocksOfALargeRadio) {
    // Bit 0x40 of this byte in block 0 marks the large radio and brings blocks 10 and 11 into the
    // read.
    sim::controller_memory()[0x74] = 0x40;
    // 0x5A0 lies in block 11, so finding it in the image shows that the last block was stored at
    // its place.
    sim::controller_memory()[0x5A0] = 0x66;
    ASSERT_EQ(read_alignment_blocks(image), BusResult::ok);
    EXPECT_EQ(blocks_moved(0xC3), (std::vector<int>{0, 3, 10, 11}));
    EXPECT_EQ(image[0x5A0], 0x66);
    auto ops = opcodes_acted_on();
    EXPECT_EQ(std::vector<std::uint8_t>(ops.end() - 3, ops.end()),
              (std::vector<std::uint8_t>{0xFE, 0x58, 0x44}));
    // A 0.3 s pause before the reset.
    auto& log = sim::messages();
    EXPECT_GE(log.back().time - log[log.size() - 2].time, 300'000);
}

TEST_F(RadioCommandsTest, AlignmentBlocksOfASmallRadioAndAFailure) {
    sim::controller_memory()[0x74] = 0x00;
    ASSERT_EQ(read_alignment_blocks(image), BusResult::ok);
    EXPECT_EQ(blocks_moved(0xC3), (std::vector<int>{0, 3}));

    sim::clear_logs();
    // Fails all three tries of block 3. Block 0 has been read by then, which accounts for the
    // single 0xC3 below; the failed tries are not logged as acted on.
    sim::faults().failing_blocks[3] = 3;
    EXPECT_EQ(read_alignment_blocks(image), BusResult::rx_timeout);
    // No pair after a failure, but the reset all the same.
    EXPECT_EQ(opcodes_acted_on(), (std::vector<std::uint8_t>{0xC3, 0x44}));
}

TEST_F(RadioCommandsTest, WriteAlignmentBlocksOfASmallRadioWritesBlockThreeOnly) {
    sim::controller_memory()[0x74] = 0x00;
    ASSERT_EQ(read_alignment_blocks(image), BusResult::ok);
    // The byte after high_deviation_check's range, in block 11, which a four-block radio does not
    // have.
    image[0x5E5] = 0x77;
    sim::clear_logs();
    EXPECT_EQ(write_alignment_blocks(image), BusResult::ok);
    EXPECT_EQ(blocks_moved(0x43), std::vector<int>{3});
    EXPECT_EQ(image[0x5E5], 0x77);  // not a check of this radio
}

TEST_F(RadioCommandsTest, WriteRadioIdPutsTheIdentityIntoBlockThree) {
    Workspace ws{};
    init_workspace_defaults(ws);
    set_field(ws, wsf::customer_id, "ACME FLEET 0042");
    set_field(ws, wsf::serial_number, "123ABC7890");
    set_field(ws, wsf::model_number, "H38QKF7139AN   ");
    // The model number ends at 0x1EC, so this is the first byte after it, yet it is still inside
    // identity_check's range.
    sim::controller_memory()[0x1ED] = 0x1F;  // a wide deviation value survives
    sim::controller_memory()[0x190] = 0x42;  // and the rest of the block
    ASSERT_EQ(write_radio_id(ws, image), BusResult::ok);
    const std::uint8_t* radio = sim::controller_memory();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(radio + 0x1C4), 15), "ACME FLEET 0042");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(radio + 0x1D4), 10), "123ABC7890");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(radio + 0x1DE), 15), "H38QKF7139AN   ");
    EXPECT_EQ(radio[0x1ED], 0x1F);
    EXPECT_EQ(radio[0x190], 0x42);
    EXPECT_EQ(radio[0x1D3], customer_id_check(radio));
    EXPECT_EQ(radio[0x1F4], identity_check(radio));
    // The block is read, changed and written back whole, which is how the bytes outside the
    // identity keep their values; the reset comes last.
    EXPECT_EQ(opcodes_acted_on(), (std::vector<std::uint8_t>{0xC3, 0x43, 0x44}));

    sim::clear_logs();
    sim::faults().failing_blocks[3] = 3;
    EXPECT_EQ(write_radio_id(ws, image), BusResult::rx_timeout);
    // After a failed read nothing is written, as the image would not hold the radio's own bytes,
    // but the reset is still sent.
    EXPECT_EQ(opcodes_acted_on(), std::vector<std::uint8_t>{0x44});
}

}  // namespace
}  // namespace qn::test
