// The tty backend's byte path over a pseudo-terminal pair: the slave end is
// opened as the port (for diagnostics, since a pty has no modem lines) and the
// master end plays the bus wire. Real clock throughout.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/serial_tty.h"
#include "radiolink/serial_bus.h"

namespace qn {
namespace {

using platform::Micros;

// CPU time of the whole process, in microseconds.
Micros cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return Micros(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

class PtyPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::use_clock(platform::real_clock());
        platform::use_serial_backend(platform::tty_serial());
        // openpty leaves the slave in the cooked defaults (echo, CR/LF
        // translation, XON/XOFF, signal characters): the backend must undo all.
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        ASSERT_TRUE(platform::open_tty_for_diagnostics(name)) << platform::serial_last_error();
    }
    void TearDown() override {
        platform::serial_close();  // before its tty goes
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }

    // What the master end receives within `timeout_ms`, up to `limit` bytes.
    std::vector<std::uint8_t> master_receives(std::size_t limit, int timeout_ms) const {
        std::vector<std::uint8_t> got;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (got.size() < limit) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, int(left.count())) <= 0) break;
            std::uint8_t buffer[512];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }

    int master = -1, slave = -1;
    char name[256]{};
};

std::vector<std::uint8_t> every_byte_value() {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[std::size_t(i)] = std::uint8_t(i);
    return all;
}

// In cooked mode ^C, ^Z and ^\ would raise signals and vanish from the
// stream, ^S would stop output, CR would arrive as LF, DEL would erase, LF
// would leave as CR LF and every byte would echo back to the master.
// Another program keeps the tty open (here the test's own slave descriptor,
// as a bridge or a port monitor would): the exclusive mode must not outlive
// the program's port, or every later open by a user fails as in use.
TEST_F(PtyPortTest, ClosingThePortClearsItsExclusiveMode) {
    int exclusive = 0;
    ASSERT_EQ(ioctl(slave, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    platform::serial_close();
    ASSERT_EQ(ioctl(slave, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
}

TEST_F(PtyPortTest, EveryByteValuePassesUnchangedBothWays) {
    const std::vector<std::uint8_t> all = every_byte_value();

    ASSERT_EQ(write(master, all.data(), all.size()), ssize_t(all.size()));
    std::vector<std::uint8_t> received;
    while (received.size() < all.size()) {
        if (!platform::serial_wait_rx(platform::now_us() + 1'000'000)) break;
        received.push_back(std::uint8_t(platform::serial_read_byte()));
    }
    EXPECT_EQ(received, all);
    EXPECT_EQ(platform::serial_read_byte(), -1);
    EXPECT_TRUE(master_receives(1, 100).empty()) << "the port echoed";

    // Sent after ^S went in: the output must still flow.
    for (std::uint8_t b : all) platform::serial_write_byte(b);
    EXPECT_EQ(master_receives(all.size() + 1, 1000), all);
    EXPECT_TRUE(platform::serial_is_open()) << platform::serial_last_error();
}

TEST_F(PtyPortTest, ReceiveTimeoutSleepsOnTheRealClock) {
    Micros t = platform::now_us();
    Micros cpu = cpu_us();
    EXPECT_EQ(wait_rx_byte(300), 0);
    Micros waited = platform::now_us() - t;
    EXPECT_GE(waited, 300'000);
    EXPECT_LT(waited, 1'300'000);
    // A wait that polled in a loop would burn most of its 300 ms.
    EXPECT_LT(cpu_us() - cpu, 50'000);
}

TEST_F(PtyPortTest, ByteArrivingDuringAWaitEndsItAtOnce) {
    std::thread sender([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::uint8_t byte = 0x5A;
        (void)!write(master, &byte, 1);
    });
    Micros t = platform::now_us();
    Micros cpu = cpu_us();
    int got = wait_rx_byte(5000);
    Micros waited = platform::now_us() - t;
    Micros spent = cpu_us() - cpu;
    sender.join();
    EXPECT_EQ(got, 1);
    EXPECT_GE(waited, 90'000);
    EXPECT_LT(waited, 2'000'000);
    EXPECT_LT(spent, 50'000);
    EXPECT_EQ(platform::serial_read_byte(), 0x5A);
}

// Opened for diagnostics, a port without a busy line still cannot be claimed.
TEST_F(PtyPortTest, BusTransactionStillFindsNoInterface) {
    bus_message[0] = 0x00, bus_message[1] = 0x4F, bus_message[2] = 0x00, bus_message[3] = 0x88;
    Micros t = platform::now_us();
    EXPECT_EQ(bus_transact(), BusResult::no_interface);
    EXPECT_LT(platform::now_us() - t, 1'000'000);
    EXPECT_TRUE(master_receives(1, 50).empty());
    // The program's own open still refuses the device.
    platform::SerialOptions o;
    o.com2_device = name;
    ASSERT_TRUE(platform::configure_serial(o, nullptr));
    EXPECT_FALSE(platform::serial_open(2));
    EXPECT_EQ(platform::serial_last_error(),
              std::string(name) + " is not a serial port: it has no modem lines (DTR, RI).");
    platform::configure_serial(platform::SerialOptions{}, nullptr);
}

}  // namespace
}  // namespace qn
