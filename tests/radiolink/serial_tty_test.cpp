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

// Gives each test the tty backend on the real clock and an empty scratch directory. The clock, the
// backend and the bus variables are global, so SetUp installs the first two afresh and a test that
// swaps the backend has to put it back.
class TtyBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real clock: these waits must not hang in real time either.
        platform::use_clock(platform::real_clock());
        platform::use_serial_backend(platform::tty_serial());
        // The process id keeps test programs running side by side apart. Tests within one process
        // reuse the same name, which works because TearDown removes the whole tree.
        dir = std::filesystem::temp_directory_path() / ("qn_tty_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Opens `device` as COM2, runs one query; returns the reason text.
    std::string try_device(const std::string& device) {
        platform::SerialOptions o;
        o.com2_device = device;
        EXPECT_TRUE(platform::configure_serial(o, nullptr));
        // Port 2 makes the bus use the COM2 device configured just above, so the two have to
        // change together.
        bus_port = 2;
        serial_bus_init();
        // The open has already failed inside serial_bus_init; the transaction below then meets a
        // closed port.
        EXPECT_FALSE(platform::serial_is_open());
        // A register read: the register number in the second byte, the opcode 88 in the last.
        bus_message[0] = 0x00, bus_message[1] = 0x4F, bus_message[2] = 0x00, bus_message[3] = 0x88;
        platform::Micros t = platform::now_us();
        EXPECT_EQ(bus_transact(), BusResult::no_interface);
        // The limit is one second in microseconds. The timer starts after the open attempt, so it
        // measures how fast the transaction gives up and not how long the open took.
        EXPECT_LT(platform::now_us() - t, 1'000'000);
        return platform::serial_last_error();
    }

    std::filesystem::path dir;
};

TEST_F(TtyBackendTest, MissingDevice) {
    // Nothing creates this name in the fresh directory, so the failure is a plain missing file,
    // whatever the name suggests about USB.
    std::string device = (dir / "ttyUSB9").string();
    EXPECT_EQ(try_device(device), "Serial port " + device + " not found.");
}

TEST_F(TtyBackendTest, NonTtyFiles) {
    std::string file = (dir / "plain").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // backend looks at it.
    std::ofstream(file) << "not a port";
    EXPECT_EQ(try_device(file), file + " is not a serial port.");
    // /dev/null is a character device like a real port, so looking at the file type would not be
    // enough to refuse it.
    EXPECT_EQ(try_device("/dev/null"), "/dev/null is not a serial port.");
    EXPECT_EQ(try_device(dir.string()), dir.string() + " is not a serial port.");
}

TEST_F(TtyBackendTest, PtyHasNoModemLines) {
    int master = -1, slave = -1;
    char name[256];
    // A pty passes for a terminal but has no modem control lines, which gets it past the check
    // that stops plain files. Both ends stay open during the try, because the slave's name under
    // /dev/pts goes away with the master.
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
    // An flock belongs to the open file, not to the process, so the backend's own open of the same
    // name meets this lock as if another program held it. The pty also lacks modem lines; getting
    // the "in use" text shows that the lock is tested before them.
    ASSERT_EQ(flock(slave, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(try_device(name),
              "Serial port " + std::string(name) + " is in use by another program.");
    close(slave);
    close(master);
}

TEST(UsbSerialDevice, DecidedFromTheResolvedNameOrTheByIdLink) {
    // Pairs the name as configured with the name after following links. The latency file is
    // compared for USB rows alone, so the empty strings in the other rows are fillers.
    struct Case {
        const char* given;
        const char* resolved;
        bool usb;
        const char* latency_file;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0", true, "/sys/bus/usb-serial/devices/ttyUSB0/latency_timer"},
        {"/dev/radio", "/dev/ttyUSB12", true, "/sys/bus/usb-serial/devices/ttyUSB12/latency_timer"},
        // CDC ACM adapters are USB but have no latency timer file.
        {"/dev/ttyACM1", "/dev/ttyACM1", true, ""},
        {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0",
         "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", true, ""},
        {"/dev/ttyS0", "/dev/ttyS0", false, ""},
        {"/dev/serial/by-path/pci-0000:00:16.3", "/dev/ttyS4", false, ""},
        {"/dev/pts/3", "/dev/pts/3", false, ""},
        // Only the name counts, not a directory that looks like one.
        {"/tmp/ttyUSB0/port", "/tmp/ttyUSB0/port", false, ""},
        {"ttyUSB0", "ttyUSB0", true, "/sys/bus/usb-serial/devices/ttyUSB0/latency_timer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(platform::is_usb_serial_device(c.given, c.resolved), c.usb);
        if (c.usb) {
            // The timer path is built from the resolved name: /dev/radio leads to ttyUSB12 and
            // gets that entry. The by-id row stays unresolved, so it counts as USB by its
            // directory but has no tty name to build a path from.
            EXPECT_EQ(platform::usb_latency_timer_file(c.resolved), c.latency_file);
        }
    }
}

TEST_F(TtyBackendTest, UsbAdapterFollowsLinksAndOnlyOnTheTtyBackend) {
    const std::filesystem::path device = dir / "ttyUSB3";
    // An ordinary file is enough here, since the adapter is recognised by name and the port is not
    // opened.
    std::ofstream(device).put('x');
    std::filesystem::create_symlink(device, dir / "radio");
    platform::SerialOptions o;
    o.com1_device = (dir / "radio").string();
    o.com2_device = "/dev/ttyS1";
    ASSERT_TRUE(platform::configure_serial(o, nullptr));
    const auto adapter = platform::usb_serial_adapter(1);
    ASSERT_TRUE(adapter.has_value());
    // The adapter reports the path as configured, here the link, while the timer file comes from
    // the link's target, ttyUSB3.
    EXPECT_EQ(adapter->device, o.com1_device);
    EXPECT_EQ(adapter->latency_timer_file, "/sys/bus/usb-serial/devices/ttyUSB3/latency_timer");
    EXPECT_FALSE(platform::usb_serial_adapter(2).has_value());

    // Another backend (the simulated box) has no adapter behind it.
    static const platform::SerialBackend other = [] {
        // Differs from the tty backend in is_open alone, yet has to count as another backend. It
        // is static so that it outlives the calls made while it is installed.
        platform::SerialBackend b = platform::tty_serial();
        b.is_open = [] { return false; };
        return b;
    }();
    platform::use_serial_backend(other);
    EXPECT_FALSE(platform::usb_serial_adapter(1).has_value());
    // Put back so that the copy does not stay installed after this test.
    platform::use_serial_backend(platform::tty_serial());
}

// A sysfs tree as Linux lays it out for an FTDI adapter (usb-serial, with a
// latency timer), a CDC ACM modem and a CH340 (on USB, no timer), an on-board
// UART, and a tty with no device.
TEST_F(TtyBackendTest, TheHoldOfReceivedBytesComesFromTheDevicesSysfsEntry) {
    namespace fs = std::filesystem;
    const fs::path sys = dir / "sys";
    const fs::path usb = sys / "devices/pci0000:00/0000:00:14.0/usb1/1-2";
    fs::create_directories(sys / "bus/usb");
    fs::create_directories(sys / "bus/usb-serial");
    fs::create_directories(sys / "class/tty");
    // Builds one tty: its device directory, a "subsystem" link naming the bus, and the "device"
    // link from class/tty. The directory has to exist before a link can be made inside it.
    auto device = [&](const std::string& tty, const fs::path& dev_dir, const fs::path& bus) {
        fs::create_directories(dev_dir);
        if (!bus.empty()) fs::create_directory_symlink(bus, dev_dir / "subsystem");
        fs::create_directories(sys / "class/tty" / tty);
        fs::create_directory_symlink(dev_dir, sys / "class/tty" / tty / "device");
    };
    // The USB device and its interface both get a link to the usb bus. That is why ttyACM0 below,
    // whose device directory is this interface, passes an empty bus: making the link a second time
    // would throw.
    for (const fs::path& d : {usb, usb / "1-2:1.0"}) {
        fs::create_directories(d);
        fs::create_directory_symlink(sys / "bus/usb", d / "subsystem");
    }
    device("ttyUSB0", usb / "1-2:1.0/ttyUSB0", sys / "bus/usb-serial");
    std::ofstream(usb / "1-2:1.0/ttyUSB0/latency_timer") << "16\n";
    device("ttyUSB1", usb / "1-2:1.0/ttyUSB1", sys / "bus/usb-serial");
    std::ofstream(usb / "1-2:1.0/ttyUSB1/latency_timer") << "1\n";
    device("ttyUSB2", usb / "1-2:1.0/ttyUSB2", sys / "bus/usb-serial");
    // Not a number, so the expected hold is the same 17,000 us as for an adapter with no timer
    // file.
    std::ofstream(usb / "1-2:1.0/ttyUSB2/latency_timer") << "fast\n";
    device("ttyUSB3", usb / "1-2:1.0/ttyUSB3", sys / "bus/usb-serial");
    device("ttyACM0", usb / "1-2:1.0", {});
    device("ttyS0", sys / "devices/pnp0/00:01", {});
    // An entry without a "device" link, as for a tty that has no hardware device.
    fs::create_directories(sys / "class/tty/console");

    // The hold is the latency timer in milliseconds plus one: 16 gives 17,000 us and 1 gives
    // 2,000. USB devices with no usable timer are taken as 16; anything not found on USB, or not
    // found at all, gives 0.
    struct Case {
        const char* device;
        platform::Micros hold_us;
    } cases[] = {
        {"/dev/ttyUSB0", 17'000}, {"/dev/ttyUSB1", 2'000},  {"/dev/ttyUSB2", 17'000},
        {"/dev/ttyUSB3", 17'000}, {"/dev/ttyACM0", 17'000}, {"/dev/ttyS0", 0},
        {"/dev/console", 0},      {"/dev/pts/3", 0},        {"/dev/", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(platform::receive_hold_of_device(c.device, sys.string()), c.hold_us);
    }
}

// For a refused permission the text names the file's group, which is looked up from the file
// itself.
TEST(TtyOpenFailureText, NamesWhatTheUserCanDo) {
    // /dev/null belongs to group root everywhere.
    EXPECT_EQ(platform::serial_open_failure_text("/dev/null", EACCES),
              "No permission to use /dev/null: join group root, then log in again.");
    // The file does not exist, so there is no group to name and the advice is left out.
    EXPECT_EQ(platform::serial_open_failure_text("/nowhere/tty", EACCES),
              "No permission to use /nowhere/tty.");
    EXPECT_EQ(platform::serial_open_failure_text("/dev/ttyS1", EIO),
              "Serial port /dev/ttyS1 has no hardware behind it.");
    EXPECT_EQ(platform::serial_open_failure_text("/dev/ttyS1", EBUSY),
              "Serial port /dev/ttyS1 is in use by another program.");
}

}  // namespace
}  // namespace qn
