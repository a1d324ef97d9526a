// The Linux tty backend on devices that cannot carry the bus: each leaves a
// reason for the screens, and the bus then fails with "no interface" at once.
#include "platform/serial_tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/clock.h"
#include "platform/serial.h"
#include "radiolink/serial_bus.h"

namespace qn {
namespace {

// Each test hands a device path to try_device, which checks the failure common to all of them, and
// then compares the returned reason with the exact text expected.
class TtyBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real clock: these waits must not hang in real time either.
        platform::use_clock(platform::real_clock());
        platform::use_serial_backend(platform::tty_serial());
        // The process id in the name keeps test processes running at the same time out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() / ("qn_tty_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Opens `device` as COM2, runs one query; returns the reason text.
    std::string try_device(const std::string& device) {
        platform::SerialOptions o;
        o.com2_device = device;
        EXPECT_TRUE(platform::configure_serial(o, nullptr));
        // The port number and device path must be in place before serial_bus_init, which makes the
        // open attempt.
        bus_port = 2;
        serial_bus_init();
        EXPECT_FALSE(platform::serial_is_open());
        bus_message[0] = 0x00, bus_message[1] = 0x4F, bus_message[2] = 0x00, bus_message[3] = 0x88;
        platform::Micros t = platform::now_us();
        EXPECT_EQ(bus_transact(), BUS_NO_INTERFACE);
        // A port that failed to open must end the transaction within one second of real time, not
        // after a long wait.
        EXPECT_LT(platform::now_us() - t, 1'000'000);
        // Read after the transaction, so the reason must also survive the failed bus_transact.
        return platform::serial_last_error();
    }

    std::filesystem::path dir;
};

TEST_F(TtyBackendTest, MissingDevice) {
    std::string device = (dir / "ttyUSB9").string();
    EXPECT_EQ(try_device(device), "Serial port " + device + " not found.");
}

// Covers three kinds of path that exist but are no terminal: a regular file, a character device
// and a directory.
TEST_F(TtyBackendTest, NonTtyFiles) {
    std::string file = (dir / "plain").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is tried.
    std::ofstream(file) << "not a port";
    EXPECT_EQ(try_device(file), file + " is not a serial port.");
    EXPECT_EQ(try_device("/dev/null"), "/dev/null is not a serial port.");
    EXPECT_EQ(try_device(dir.string()), dir.string() + " is not a serial port.");
}

// A pty passes as a terminal, so this reaches the later check for modem lines.
TEST_F(TtyBackendTest, PtyHasNoModemLines) {
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    EXPECT_EQ(try_device(name),
              std::string(name) + " is not a serial port: it has no modem lines (DTR, RI).");
    close(slave);
    close(master);
}

TEST_F(TtyBackendTest, DeviceHeldByAnotherProgram) {
    int master = -1, slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    // An flock lock belongs to the open file description, so the backend's own open of the same
    // path conflicts with it even within this process. A pty would also be refused for its lack of
    // modem lines, so the text expected below shows that the lock is reported first.
    ASSERT_EQ(flock(slave, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(try_device(name),
              "Serial port " + std::string(name) + " is in use by another program.");
    close(slave);
    close(master);
}

TEST(TtyOpenFailureText, NamesWhatTheUserCanDo) {
    // /dev/null belongs to group root everywhere.
    EXPECT_EQ(platform::serial_open_failure_text("/dev/null", EACCES),
              "No permission to use /dev/null: join group root, then log in again.");
    // With no such file there is no owning group to look up, so the advice about joining one is
    // left out.
    EXPECT_EQ(platform::serial_open_failure_text("/nowhere/tty", EACCES),
              "No permission to use /nowhere/tty.");
    EXPECT_EQ(platform::serial_open_failure_text("/dev/ttyS1", EIO),
              "Serial port /dev/ttyS1 has no hardware behind it.");
    EXPECT_EQ(platform::serial_open_failure_text("/dev/ttyS1", EBUSY),
              "Serial port /dev/ttyS1 is in use by another program.");
}

}  // namespace
}  // namespace qn
