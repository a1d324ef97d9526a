// The simulated radio as the driver and the radio commands see it.
#include "sim/sim.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "platform/serial.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "support/harness.h"

namespace qn::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void set_message(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t op) {
    bus_message[0] = b0, bus_message[1] = b1, bus_message[2] = b2, bus_message[3] = op;
}

class SimTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_virtual_time(1'000'000);
        dir = fs::temp_directory_path() /
              (std::string("qn_sim_test_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        image = dir / "radio.img";
    }
    void TearDown() override {
        EXPECT_EQ(sim::pacing_violations(), 0);
        EXPECT_EQ(sim::collisions(), expected_collisions);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void start(const std::string& path = "") {
        std::string error;
        ASSERT_TRUE(sim::use_simulated_radio(path, &error)) << error;
        sim::keep_logs(true);
        serial_bus_init();
    }
    std::vector<std::uint8_t> pattern_image(bool twelve_blocks) {
        std::vector<std::uint8_t> bytes(sim::IMAGE_BYTES);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 31 + i / 256);
        bytes[0x74] = twelve_blocks ? 0x40 : 0x00;
        return bytes;
    }
    int files_in_dir() {
        return int(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    fs::path dir, image;
    std::uint8_t buffer[1536]{};
    int expected_collisions = 0;
};

TEST_F(SimTest, ImageFileIsTheRadiosMemory) {
    auto bytes = pattern_image(true);
    write_bytes(image, bytes);
    start(image.string());
    for (int b = 0; b < 12; ++b) ASSERT_EQ(read_controller_block(b, buffer), BusResult::ok) << b;
    EXPECT_EQ(std::memcmp(buffer, bytes.data(), 1536), 0);
    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    for (int i = 0; i < 64; ++i) {
        set_message(0x00, std::uint8_t(i), 0x00, 0xDA);
        ASSERT_EQ(send_with_retries(3), BusResult::ok);
        EXPECT_EQ(bus_reply[1], bytes[1536 + 2 * i]) << i;
        EXPECT_EQ(bus_reply[2], bytes[1536 + 2 * i + 1]) << i;
    }
}

TEST_F(SimTest, SizeOfTheRadioFollowsTheImage) {
    for (bool twelve : {true, false}) {
        write_bytes(image, pattern_image(twelve));
        start(image.string());
        char size = '?';
        std::uint8_t version = 0;
        ASSERT_EQ(probe_codeplug_size(&size, &version), BusResult::ok);
        EXPECT_EQ(size, twelve ? 'N' : 'S');
        EXPECT_EQ(read_controller_block(3, buffer), BusResult::ok);
        EXPECT_EQ(read_controller_block(4, buffer), twelve ? BusResult::ok : BusResult::rx_timeout);
    }
}

TEST_F(SimTest, ImageOfTheWrongSizeIsRefusedWithTheReason) {
    write_bytes(image, std::vector<std::uint8_t>(1536, 0));
    std::string error;
    EXPECT_FALSE(sim::use_simulated_radio(image.string(), &error));
    EXPECT_EQ(error, "The radio image " + image.string() +
                         " has 1536 bytes; an image has 1664 (1536 controller bytes, then 128 "
                         "front-cover bytes).");
}

// Start-up must never hang on the image, and a refusal says why.
TEST_F(SimTest, AnImageThatIsNotAReadableFileIsRefusedWithTheReason) {
    const fs::path fifo = dir / "fifo.img";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path unreadable = dir / "locked.img";
    write_bytes(unreadable, std::vector<std::uint8_t>(sim::IMAGE_BYTES, 0));
    fs::permissions(unreadable, fs::perms::none);
    const bool root = geteuid() == 0;  // root reads it all the same
    struct Case {
        fs::path path;
        const char* reason;
    } cases[] = {{fifo, "it is not a regular file"},
                 {dir, "it is a directory"},
                 {unreadable, "Permission denied"}};
    for (const Case& c : cases) {
        if (root && c.path == unreadable) continue;
        std::string error;
        EXPECT_FALSE(sim::use_simulated_radio(c.path.string(), &error)) << c.path;
        EXPECT_EQ(error, "Cannot read the radio image " + c.path.string() + ": " + c.reason + ".");
    }
}

TEST_F(SimTest, MissingImageStartsAsTheDefaultRadio) {
    start(image.string());
    auto bytes = read_bytes(image);
    ASSERT_EQ(bytes.size(), sim::IMAGE_BYTES);
    EXPECT_EQ(std::string(bytes.begin() + 0x1D4, bytes.begin() + 0x1DE), "7510004217");
    ASSERT_EQ(read_controller_block(3, buffer), BusResult::ok);
    EXPECT_EQ(std::memcmp(buffer + 3 * 128, bytes.data() + 3 * 128, 128), 0);
}

TEST_F(SimTest, WritesGoBackToTheImageFile) {
    write_bytes(image, pattern_image(true));
    start(image.string());
    for (int i = 0; i < 128; ++i) buffer[7 * 128 + i] = std::uint8_t(0xC0 + i % 7);
    ASSERT_EQ(write_controller_block(7, buffer), BusResult::ok);
    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    set_message(0x05, 0xBE, 0xEF, 0x5A);
    ASSERT_EQ(send_with_retries(3), BusResult::ok);

    auto bytes = read_bytes(image);
    ASSERT_EQ(bytes.size(), sim::IMAGE_BYTES);
    EXPECT_EQ(std::memcmp(bytes.data() + 7 * 128, buffer + 7 * 128, 128), 0);
    EXPECT_EQ(bytes[1536 + 10], 0xBE);
    EXPECT_EQ(bytes[1536 + 11], 0xEF);
    EXPECT_EQ(files_in_dir(), 1);  // no temporary file left behind
}

TEST_F(SimTest, MemoryThatCannotBeSavedIsNotAcknowledged) {
    write_bytes(image, pattern_image(true));
    start(image.string());
    fs::remove_all(dir);
    std::uint8_t before[128];
    std::memcpy(before, sim::controller_memory() + 2 * 128, 128);
    std::memset(buffer, 0x11, sizeof buffer);
    EXPECT_EQ(write_controller_block(2, buffer), BusResult::no_ack);
    EXPECT_FALSE(sim::image_error().empty());
    EXPECT_EQ(std::memcmp(sim::controller_memory() + 2 * 128, before, 128), 0);
    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    set_message(0x05, 0xBE, 0xEF, 0x5A);
    EXPECT_EQ(send_with_retries(1), BusResult::refused);
}

TEST_F(SimTest, RegistersAreSetAndRead) {
    start();
    exchange_register_message(0x00, 0x8D, 0x29, 0x08, 0);
    EXPECT_EQ(bus_result, BusResult::ok);
    EXPECT_EQ(exchange_register_message(0x00, 0x8D, 0x00, 0x88, 2), 0x29);
    // The ROM version cannot be overwritten.
    exchange_register_message(0x00, 0x4F, 0x12, 0x08, 0);
    EXPECT_EQ(exchange_register_message(0x00, 0x4F, 0x00, 0x88, 2), 0xF5);
}

TEST_F(SimTest, FrontCoverWordReplyCanBeSentBackAsAWrite) {
    start();
    sim::front_cover_memory()[2 * 40] = 0x12;
    sim::front_cover_memory()[2 * 40 + 1] = 0x34;
    set_message(0x00, 40, 0x00, 0xDA);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(bus_reply[0], 40);
    EXPECT_EQ(bus_reply[3], 0x5A);
    std::copy(bus_reply.begin(), bus_reply.begin() + 4, bus_message.begin());
    bus_message[2] = 0x99;
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(sim::front_cover_memory()[2 * 40], 0x12);
    EXPECT_EQ(sim::front_cover_memory()[2 * 40 + 1], 0x99);
}

TEST_F(SimTest, DeviationQueryRepliesWithADeviationMessage) {
    start();
    set_message(0x00, 0x31, 0x0A, 0x32);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    set_message(0x00, 0x00, 0x00, 0xB2);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(bus_reply[3], 0x32);
    EXPECT_EQ(bus_reply[1], 0x31);
    EXPECT_EQ(bus_reply[2], 0x0A);
}

TEST_F(SimTest, FailingBlockCountsWholeTransfers) {
    start();
    sim::faults().failing_blocks[4] = 2;
    set_block_header(4, 0xC3);
    EXPECT_EQ(send_with_retries(3), BusResult::ok);
    EXPECT_EQ(sim::faults().failing_blocks[4], 0);
    int claims = 0;
    for (const auto& e : sim::wire_log()) claims += e.kind == sim::WireEvent::DTR && e.value;
    EXPECT_EQ(claims, 3);
}

TEST_F(SimTest, AnAbandonedTransactionDoesNotConfuseTheNextOne) {
    start();
    sim::faults().corrupt_byte = 2;
    set_message(0x00, 0x4F, 0x00, 0x88);
    EXPECT_EQ(bus_transact(), BusResult::echo_mismatch);
    sim::faults().corrupt_byte = 0;
    EXPECT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(bus_reply[2], 0xF5);
}

TEST_F(SimTest, WholeCodeplugMovesOnTheVirtualClock) {
    start();
    std::uint8_t out[1536];
    for (int i = 0; i < 1536; ++i) out[i] = std::uint8_t(i ^ (i >> 3));
    platform::Micros t = platform::now_us();
    for (int b = 0; b < 12; ++b) ASSERT_EQ(write_controller_block(b, out), BusResult::ok) << b;
    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    for (int w = 0; w < 64; ++w) {
        set_message(std::uint8_t(w), std::uint8_t(w), std::uint8_t(~w), 0x5A);
        ASSERT_EQ(send_with_retries(3), BusResult::ok);
        pause_hundredths(10);  // as the radio needs between words
    }
    std::uint8_t back[1536]{};
    for (int b = 0; b < 12; ++b) ASSERT_EQ(read_controller_block(b, back), BusResult::ok) << b;
    EXPECT_EQ(std::memcmp(back, out, 1536), 0);
    for (int w = 0; w < 64; ++w) EXPECT_EQ(sim::front_cover_memory()[2 * w + 1], std::uint8_t(~w));
    // Twelve half-second block pauses, and the bus's own time besides.
    EXPECT_GT(platform::now_us() - t, 6'000'000);
}

// A word write the radio hears damaged: refused, it goes again and is kept;
// ignored, the PC cannot tell it from an acceptance (what the verify after
// programming is for).
TEST_F(SimTest, ADamagedSendOnlyMessageIsRefusedOrIgnored) {
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        start();
        sim::faults().damaged_at_radio = 2;
        sim::faults().ignore_damaged_send_only = ignore;
        set_message(0x04, 0xAB, 0xCD, 0x5A);
        EXPECT_EQ(bus_transact(), BusResult::ok);
        EXPECT_EQ(sim::front_cover_memory()[8] == 0xAB, !ignore);
        EXPECT_EQ(sim::messages().size(), ignore ? 0u : 1u);
    }
}

// The radio's pacing: a block write sooner than 0.5 s after the last one, or
// a front-cover word sooner than 0.1 s, is not answered and is counted.
TEST_F(SimTest, MessagesTooCloseTogetherAreIgnoredAndCounted) {
    start();
    set_message(0x00, 0x11, 0x22, 0x5A);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    set_message(0x01, 0x33, 0x44, 0x5A);
    EXPECT_EQ(bus_transact(), BusResult::ok);  // silence reads as acceptance
    EXPECT_EQ(sim::pacing_violations(), 1);
    EXPECT_NE(sim::front_cover_memory()[2], 0x33);
    pause_hundredths(10);
    EXPECT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(sim::front_cover_memory()[2], 0x33);

    set_block_header(2, 0x43);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    set_block_header(3, 0x43);
    EXPECT_EQ(bus_transact(), BusResult::no_ack);  // each of its eight headers ignored
    EXPECT_EQ(sim::pacing_violations(), 1 + 8);
    pause_hundredths(50);
    EXPECT_EQ(bus_transact(), BusResult::ok);
    sim::reset();  // the count would fail the test
}

// After block transfers the front cover is reached only through the FE/58
// pair: word reads and writes before it are not answered and are counted.
// A fresh or reset radio answers them without the pair, as the signalling
// deviation screen needs.
TEST_F(SimTest, FrontCoverAfterBlockTransfersNeedsTheOpeningPair) {
    start();
    auto read_word = [] {
        set_message(0x00, 0x05, 0x00, 0xDA);
        return bus_transact();
    };
    ASSERT_EQ(read_word(), BusResult::ok);  // fresh radio
    ASSERT_EQ(read_controller_block(0, buffer), BusResult::ok);
    EXPECT_EQ(read_word(), BusResult::rx_timeout);
    set_message(0x05, 0xBE, 0xEF, 0x5A);
    EXPECT_EQ(bus_transact(), BusResult::ok);  // silence reads as acceptance
    EXPECT_NE(sim::front_cover_memory()[10], 0xBE);
    EXPECT_EQ(sim::pacing_violations(), 2);

    // FE alone, or 58 not straight after FE, does not open it.
    set_message(0xFF, 0xFF, 0xFF, 0xFE);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    set_message(0x00, 0x54, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    set_message(0x00, 0x54, 0xA6, 0x58);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(read_word(), BusResult::rx_timeout);
    EXPECT_EQ(sim::pacing_violations(), 3);

    ASSERT_EQ(send_fe_58_pair(), BusResult::ok);
    EXPECT_EQ(read_word(), BusResult::ok);
    set_block_header(2, 0x43);
    std::memset(bus_message.data() + 4, 0, 128);
    ASSERT_EQ(send_with_retries(1), BusResult::ok);
    EXPECT_EQ(read_word(), BusResult::rx_timeout);
    set_message(0x00, 0x00, 0x00, 0x44);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    EXPECT_EQ(read_word(), BusResult::ok);
    EXPECT_EQ(sim::pacing_violations(), 4);
    sim::reset();  // the count would fail the test
}

// --- The wire: two members' bytes at once ---

std::vector<std::uint8_t> received_until(platform::Micros deadline) {
    std::vector<std::uint8_t> bytes;
    while (platform::serial_wait_rx(deadline))
        bytes.push_back(std::uint8_t(platform::serial_read_byte()));
    return bytes;
}

// The PC starts a byte 0.3 ms into the radio's second reply byte (4F): its
// start bit pulls the wire down in the radio's data bit 2, so both ends read
// 4B, the PC's own byte is lost in it, and the radio, hearing its byte come
// back wrong, stops. Asked again with a busy-line rise, it repeats the reply.
TEST_F(SimTest, BytesOnTheWireAtOnceReachEveryReceiverAsOneDamagedByte) {
    start();
    platform::serial_set_dtr(true);
    platform::sleep_for_us(3000);
    std::uint8_t query[5] = {0x00, 0x4F, 0x00, 0x88, 0};
    for (int i = 0; i < 4; ++i) query[4] = bus_crc8(query[4], query[i]);
    const platform::Micros sent = platform::now_us();
    platform::serial_write_bytes(query, 5);
    const platform::Micros reply = sent + 5 * sim::BYTE_TIME_US + sim::radio_timing().query_us;
    platform::sleep_until_us(reply + sim::BYTE_TIME_US + 300);
    platform::serial_write_byte(0xFF);
    const auto heard = received_until(platform::now_us() + 20'000);
    const std::vector<std::uint8_t> expected = {0x00, 0x4F, 0x00, 0x88, query[4], 0x00, 0x4B};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(sim::collisions(), 1);

    platform::serial_set_dtr(false);
    platform::serial_set_dtr(true);
    const auto again = received_until(platform::now_us() + 30'000);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[1], 0x4F);
    EXPECT_EQ(again[2], 0xF5);
    platform::serial_set_dtr(false);
    expected_collisions = 1;
}

// Another member talking over the PC's byte: the echo differs, the radio
// hears the damaged message and ignores it, and the message sent again is
// answered.
TEST_F(SimTest, AnotherMembersByteOverThePcsIsACollisionAtBothEnds) {
    start();
    sim::faults().other_member_at = 2;  // over the 4F
    set_message(0x00, 0x4F, 0x00, 0x88);
    EXPECT_EQ(bus_transact(), BusResult::echo_mismatch);
    EXPECT_EQ(sim::collisions(), 1);
    EXPECT_TRUE(sim::messages().empty());
    sim::faults().other_member_at = 0;
    EXPECT_EQ(send_with_retries(3), BusResult::ok);
    EXPECT_EQ(bus_reply[2], 0xF5);
    expected_collisions = 1;
}

// The busy-line rise that asks for a reply again comes late through a USB
// adapter, by its round trip. The radio takes a rise within 60 ms of its
// reply as the request when the PC sends nothing for 10 ms after it; a rise
// followed by a message was a new claim, and gets no stale reply.
TEST_F(SimTest, ARepeatRequestIsAnsweredThroughASlowAdapterAndAClaimIsNotTakenForOne) {
    using Kind = sim::WireEvent::Kind;
    struct Adapter {
        platform::Micros delay, jitter;
    };
    for (Adapter a : {Adapter{0, 0}, Adapter{2500, 0}, Adapter{5000, 4000}, Adapter{10000, 6000}}) {
        SCOPED_TRACE(a.delay);
        start();
        sim::adapter() = sim::Adapter{a.delay, a.jitter};
        auto count = [](Kind kind) {
            return std::count_if(sim::wire_log().begin(), sim::wire_log().end(),
                                 [kind](const auto& e) { return e.kind == kind; });
        };
        sim::faults().bad_crc_replies = 1;
        set_message(0x00, 0x4F, 0x00, 0x88);
        EXPECT_EQ(bus_transact(), BusResult::ok);
        EXPECT_EQ(bus_reply[2], 0xF5);
        EXPECT_EQ(count(Kind::PC_BYTE), 5);  // asked again, not sent again
        EXPECT_EQ(count(Kind::RADIO_BYTE), 10);

        sim::clear_logs();
        for (int reg : {0x4F, 0x4E, 0x54, 0x4F}) {
            set_message(0x00, std::uint8_t(reg), 0x00, 0x88);
            EXPECT_EQ(bus_transact(), BusResult::ok);
            EXPECT_EQ(bus_reply[1], reg);
        }
        EXPECT_EQ(count(Kind::RADIO_BYTE), 4 * 5);
        EXPECT_EQ(sim::collisions(), 0);
        sim::adapter() = sim::Adapter{};
    }
}

// --- The adapter's latency timer, and flushing the output ---

// Each byte waits for the first tick at or after its end on the wire, the
// bytes that waited for one tick come together, in order, and the port says
// it may hold them for the period. Without a timer it holds nothing.
TEST_F(SimTest, ALatencyTimerHandsBytesOverInBurstsAtItsTicks) {
    start();
    EXPECT_EQ(platform::serial_receive_hold_us(), 0);
    constexpr platform::Micros PERIOD = 4000, PHASE = 500;
    sim::adapter().latency_timer_us = PERIOD;
    sim::adapter().latency_phase_us = PHASE;
    EXPECT_EQ(platform::serial_receive_hold_us(), PERIOD);

    const std::uint8_t bytes[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    platform::serial_write_bytes(bytes, 8);
    std::vector<std::uint8_t> got;
    std::vector<platform::Micros> arrived;
    while (platform::serial_wait_rx(platform::now_us() + 2 * PERIOD)) {
        got.push_back(std::uint8_t(platform::serial_read_byte()));
        arrived.push_back(sim::serial_backend().last_arrival());
    }
    ASSERT_EQ(got, std::vector<std::uint8_t>(bytes, bytes + 8));
    std::vector<platform::Micros> on_wire;
    for (const auto& e : sim::wire_log())
        if (e.kind == sim::WireEvent::ECHO) on_wire.push_back(e.time);
    ASSERT_EQ(on_wire.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((arrived[i] - PHASE) % PERIOD, 0);
        EXPECT_GE(arrived[i], on_wire[i]);
        EXPECT_LT(arrived[i] - on_wire[i], PERIOD);
    }
    // 8.3 ms of bytes reach the program at three ticks at most.
    EXPECT_LE(std::set<platform::Micros>(arrived.begin(), arrived.end()).size(), 3u);
    sim::adapter() = sim::Adapter{};
}

// Flushed, the bytes written that have not begun on the wire never reach it;
// the one being shifted out finishes.
TEST_F(SimTest, FlushingTheOutputDropsWhatHasNotLeft) {
    start();
    const std::uint8_t bytes[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
    platform::serial_write_bytes(bytes, 5);
    platform::sleep_for_us(sim::BYTE_TIME_US + sim::BYTE_TIME_US / 2);
    platform::serial_flush_output();
    EXPECT_EQ(received_until(platform::now_us() + 20'000), std::vector<std::uint8_t>({0x01, 0x02}));
    EXPECT_TRUE(platform::serial_tx_ready());
}

}  // namespace
}  // namespace qn::test
