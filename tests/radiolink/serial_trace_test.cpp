/*
 * Checks the text log that the serial layer writes when its options carry a trace path. The
 * fixture-based tests configure a path, drive the port by bus transactions or direct calls on the
 * simulator's virtual clock, then configure empty options to close the log before reading it back.
 * Since that clock moves by fixed steps, stamps can be compared to the microsecond. The last test
 * needs no simulated bus, as it stops at a path that cannot be created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim_fixture.h"

namespace qn::test {
namespace {

// A file that cannot be opened yields an empty string, so a missing trace shows up as a failed
// expectation in the caller.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(SimBusTest, TraceRecordsEveryByteBothWaysWithItsTime) {
    std::string path =
        (std::filesystem::temp_directory_path() / "qn_serial_trace_test.txt").string();
    // Stamps count from the moment the trace is configured, so starting it at zero makes them
    // equal the virtual clock: the jump to 5'000'000 below reads as 5.000000.
    platform::set_virtual_time(0);
    platform::SerialOptions options;
    options.trace_path = path;
    std::string error;
    ASSERT_TRUE(platform::configure_serial(options, &error)) << error;
    platform::set_virtual_time(5'000'000);
    serial_bus_init();
    // The query for 0x54 returns this value, which makes the reply's third byte, RX 0C,
    // predictable.
    sim::registers()[0x54] = 0x0C;
    set_message(0x00, 0x54, 0x00, 0x88);
    ASSERT_EQ(bus_transact(), BusResult::ok);
    platform::configure_serial(platform::SerialOptions{}, nullptr);  // closes the trace

    // The claim, the message written at once, the echo of each byte, the reply,
    // the release.
    std::string trace = read_file(path);
    ASSERT_EQ(trace.rfind("# serial trace started ", 0), 0u) << trace;
    trace.erase(0, trace.find('\n') + 1);  // the date and time of day
    // Echoes are 1042 us apart, one byte time: 5.003250 + 5 * 1.042 ms gives 5.008460 for the
    // last. The first reply byte follows 2000 + 1042 us later, at 5.011502, and the busy line
    // drops on its arrival.
    const char* expected =
        "# seconds since then, event (TX/RX byte, DTR/RI line, NOTE)\n"
        "5.000000 NOTE OPEN COM1\n"
        "5.000000 RI 0\n"
        "5.001000 DTR 1\n"
        "5.001250 RI 1\n"
        "5.003250 TX 00\n"
        "5.003250 TX 54\n"
        "5.003250 TX 00\n"
        "5.003250 TX 88\n"
        "5.003250 TX D4\n"
        "5.004292 RX 00\n"
        "5.005334 RX 54\n"
        "5.006376 RX 00\n"
        "5.007418 RX 88\n"
        "5.008460 RX D4\n"
        "5.011502 RX 00\n"
        "5.011502 DTR 0\n"
        "5.012544 RX 54\n"
        "5.013586 RX 0C\n"
        "5.014628 RX 08\n"
        "5.015670 RX 56\n"
        "5.015670 NOTE message 00 54 00 88: result 000\n";
    EXPECT_EQ(trace, expected);
    std::filesystem::remove(path);
}

TEST_F(SimBusTest, TraceHasLineEventsOnlyWhileAPortIsOpenAndNotesWhatWentWrong) {
    std::string path =
        (std::filesystem::temp_directory_path() / "qn_serial_trace_lines_test.txt").string();
    platform::SerialOptions options;
    options.trace_path = path;
    ASSERT_TRUE(platform::configure_serial(options, nullptr));
    platform::serial_close();
    // With the port closed, these three calls must leave no line in the trace.
    platform::serial_set_dtr(true);
    platform::serial_read_ri();
    platform::serial_set_dtr(false);
    serial_bus_init();
    sim::faults().no_answer = true;
    set_message(0x00, 0x4F, 0x00, 0x88);
    EXPECT_EQ(bus_transact(), BusResult::rx_timeout);
    platform::configure_serial(platform::SerialOptions{}, nullptr);

    const std::string trace = read_file(path);
    const std::size_t open = trace.find("NOTE OPEN COM1");
    ASSERT_NE(open, std::string::npos) << trace;
    // Searching from the start and from the open note must find the same position, which rules out
    // an earlier line event.
    EXPECT_EQ(trace.find(" DTR "), trace.find(" DTR ", open)) << trace;
    EXPECT_EQ(trace.find(" RI "), trace.find(" RI ", open)) << trace;
    EXPECT_NE(trace.find("NOTE no reply in time"), std::string::npos) << trace;
    std::filesystem::remove(path);
}

TEST_F(SimBusTest, TraceGivesALateEchoTheTimeItArrivedNotWhenItWasRead) {
    std::string path =
        (std::filesystem::temp_directory_path() / "qn_serial_trace_late_test.txt").string();
    platform::set_virtual_time(0);
    platform::SerialOptions options;
    options.trace_path = path;
    ASSERT_TRUE(platform::configure_serial(options, nullptr));
    sim::adapter().echo_delay_us = 2500;
    ASSERT_TRUE(platform::serial_open(1));
    platform::set_virtual_time(1'000'000);
    platform::serial_write_byte(0x5A);
    // On the wire one byte time later, through the adapter 2.5 ms after that,
    // read by the program only much later.
    platform::set_virtual_time(1'020'000);
    EXPECT_EQ(platform::serial_read_byte(), 0x5A);
    platform::configure_serial(platform::SerialOptions{}, nullptr);

    const std::string trace = read_file(path);
    // 1.000000 s + 1042 us on the wire + 2500 us in the adapter = 1.003542, although the read
    // happens at 1.020000.
    EXPECT_NE(trace.find("1.000000 TX 5A\n1.003542 RX 5A\n"), std::string::npos) << trace;
    std::filesystem::remove(path);
}

TEST(SerialTrace, UnwritableTraceFileIsReported) {
    platform::SerialOptions options;
    options.trace_path = "/nonexistent-dir/trace.txt";
    std::string error;
    EXPECT_FALSE(platform::configure_serial(options, &error));
    // Only the prefix is compared, leaving the reason after the colon free to vary.
    EXPECT_EQ(error.rfind("Cannot create the trace file /nonexistent-dir/trace.txt: ", 0), 0u)
        << error;
}

}  // namespace
}  // namespace qn::test
