#include "platform/serial_tty.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qn::platform {
namespace {

int fd = -1;
bool exclusive = false;  // this program set the tty's exclusive mode
std::string device;
std::string error;
bool dtr = false;
// False only on a port opened for diagnostics that has no modem lines: DTR
// is then never driven and RI reads clear.
bool modem_lines = true;
// How long the port may hold a received byte; found when it opens.
Micros hold_us = 0;

// Bytes already taken from the kernel but not yet read by the driver, each
// with the time the program learnt of it: when poll() returned for it, or
// when read() found it without a poll.
std::uint8_t rx_buffer[512];
Micros rx_arrival[512];
int rx_head = 0;
int rx_tail = 0;
Micros last_arrival = -1;

// A scheduling delay in the middle of an exchange is what makes echoes late
// and a refusal check untrustworthy. While the port is open the process asks
// for real-time scheduling and for its memory to stay resident, where that is
// permitted (rtprio and memlock limits, or the capabilities); a refusal is no
// error. Every wait of the program is a poll() or a sleep, never a busy loop,
// so the priority cannot starve the machine.
bool realtime = false;
bool memory_locked = false;

void request_realtime() {
    sched_param param{};
    param.sched_priority = 10;
    if (!realtime) realtime = sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
    // Only what is there now: locking future pages as well would make
    // allocations fail once the limit is reached.
    if (!memory_locked) memory_locked = mlockall(MCL_CURRENT) == 0;
}

void release_realtime() {
    if (realtime) {
        sched_param param{};
        sched_setscheduler(0, SCHED_OTHER, &param);
        realtime = false;
    }
    if (memory_locked) {
        munlockall();
        memory_locked = false;
    }
}

std::string group_of(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return {};
    if (const group* g = getgrgid(st.st_gid)) return g->gr_name;
    return std::to_string(st.st_gid);
}

void drop_port() {
    release_realtime();
    // The exclusive mode belongs to the tty, not to this descriptor: left
    // set while another program holds the tty open (a bridge, a port
    // monitor), every later open by a user would fail as in use.
    if (fd >= 0 && exclusive) ioctl(fd, TIOCNXCL);
    exclusive = false;
    if (fd >= 0) ::close(fd);
    fd = -1;
    dtr = false;
    modem_lines = true;
    hold_us = 0;
    rx_head = rx_tail = 0;
    last_arrival = -1;
}

// The device went away or misbehaves while in use (a USB adapter pulled out):
// close it, so that the next transaction finds no interface instead of a
// stream of errors, and keep the reason for the screens.
void port_failed(int err) {
    error = "Serial port " + device + " stopped working: " + std::strerror(err) + ".";
    drop_port();
}

bool fail_open(std::string reason) {
    error = std::move(reason);
    drop_port();
    return false;
}

// Moves whatever the kernel holds into rx_buffer, stamped with `arrived`;
// false when the port failed.
bool fill_rx(Micros arrived) {
    if (rx_head == rx_tail) {
        rx_head = rx_tail = 0;
    } else if (rx_tail == int(sizeof rx_buffer)) {
        std::memmove(rx_buffer, rx_buffer + rx_head, size_t(rx_tail - rx_head));
        std::memmove(rx_arrival, rx_arrival + rx_head,
                     size_t(rx_tail - rx_head) * sizeof rx_arrival[0]);
        rx_tail -= rx_head;
        rx_head = 0;
    }
    int room = int(sizeof rx_buffer) - rx_tail;
    if (room <= 0) return true;
    ssize_t n = ::read(fd, rx_buffer + rx_tail, size_t(room));
    if (n > 0) {
        std::fill(rx_arrival + rx_tail, rx_arrival + rx_tail + n, arrived);
        rx_tail += int(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        port_failed(errno);
        return false;
    }
    return true;
}

bool open_device(const std::string& path, bool need_modem_lines) {
    drop_port();
    device = path;
    fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail_open(serial_open_failure_text(device, errno));
    if (!isatty(fd)) return fail_open(serial_open_failure_text(device, ENOTTY));
    // Another program may already hold it; neither lock waits.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        return fail_open(serial_open_failure_text(device, errno == EWOULDBLOCK ? EBUSY : errno));
    }
    exclusive = ioctl(fd, TIOCEXCL) == 0;

    // Linux raises DTR and RTS on open; the bus is claimed with DTR only, so
    // both go down at once. A port without modem lines (a pty, some
    // adapters) cannot drive the busy line at all.
    int lines = TIOCM_DTR | TIOCM_RTS;
    int status = 0;
    if (ioctl(fd, TIOCMBIC, &lines) != 0 || ioctl(fd, TIOCMGET, &status) != 0) {
        if (need_modem_lines) {
            return fail_open(device + " is not a serial port: it has no modem lines (DTR, RI).");
        }
        modem_lines = false;
    }

    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return fail_open(serial_open_failure_text(device, errno));
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        return fail_open("Serial port " + device +
                         " cannot be set to 9600 8N1: " + std::strerror(errno) + ".");
    }

    // The byte timeouts are 2 ms; ask the driver not to sit on received
    // bytes. Not every driver can, so a refusal is not an error.
    serial_struct ss{};
    if (ioctl(fd, TIOCGSERIAL, &ss) == 0 && !(ss.flags & ASYNC_LOW_LATENCY)) {
        ss.flags |= ASYNC_LOW_LATENCY;
        ioctl(fd, TIOCSSERIAL, &ss);
    }
    // Read after the request: some drivers lower their latency timer for it.
    hold_us = receive_hold_of_device(resolved_device_path(device));

    tcflush(fd, TCIOFLUSH);
    request_realtime();
    error.clear();
    return true;
}

bool tty_open(int port) {
    return open_device(serial_device_path(port), true);
}

void tty_close() {
    if (fd >= 0 && modem_lines) {
        int lines = TIOCM_DTR;
        ioctl(fd, TIOCMBIC, &lines);
    }
    drop_port();
}

bool tty_is_open() {
    return fd >= 0;
}

void tty_write_byte(std::uint8_t byte) {
    if (fd < 0) return;
    while (::write(fd, &byte, 1) < 0) {
        if (errno == EINTR) continue;
        // A full kernel queue drops the byte; the missing echo reports it.
        if (errno != EAGAIN) port_failed(errno);
        return;
    }
}

int tty_write_bytes(const std::uint8_t* bytes, int count) {
    if (fd < 0) return 0;
    // One write: the kernel queues the whole group before the UART starts.
    int taken = 0;
    while (taken < count) {
        ssize_t n = ::write(fd, bytes + taken, size_t(count - taken));
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN) port_failed(errno);
            break;  // a full queue: the caller learns how much went
        }
        taken += int(n);
    }
    return taken;
}

void tty_flush_output() {
    if (fd >= 0) tcflush(fd, TCOFLUSH);
}

Micros tty_receive_hold() {
    return hold_us;
}

bool tty_wait_rx(Micros deadline) {
    if (rx_head != rx_tail) return true;
    if (fd < 0) return false;
    // The deadline is on the clock seam; the wait itself is in real time.
    const ClockBackend& real = real_clock();
    Micros real_deadline = real.now() + std::max<Micros>(deadline - now_us(), 0);
    for (;;) {
        Micros left = std::max<Micros>(real_deadline - real.now(), 0);
        timespec ts{time_t(left / 1'000'000), long(left % 1'000'000) * 1000};
        pollfd p{fd, POLLIN, 0};
        int r = ppoll(&p, 1, &ts, nullptr);
        const Micros returned = now_us();
        if (r < 0) {
            if (errno == EINTR) continue;
            port_failed(errno);
            return false;
        }
        if (r > 0 && (p.revents & POLLIN)) {
            if (!fill_rx(returned)) return false;
            if (rx_head != rx_tail) return true;
        }
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            port_failed(EIO);
            return false;
        }
        if (left == 0 || real.now() >= real_deadline) return false;
    }
}

int tty_read_byte() {
    if (rx_head == rx_tail && fd >= 0) fill_rx(now_us());
    if (rx_head == rx_tail) return -1;
    last_arrival = rx_arrival[rx_head];
    return rx_buffer[rx_head++];
}

Micros tty_last_arrival() {
    return last_arrival;
}

bool tty_tx_ready() {
    if (fd < 0) return false;
    pollfd p{fd, POLLOUT, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLOUT);
}

void tty_set_dtr(bool asserted) {
    if (fd < 0 || !modem_lines || asserted == dtr) return;
    int lines = TIOCM_DTR;
    if (ioctl(fd, asserted ? TIOCMBIS : TIOCMBIC, &lines) != 0) {
        port_failed(errno);
        return;
    }
    dtr = asserted;
}

bool tty_read_ri() {
    if (fd < 0 || !modem_lines) return false;
    int status = 0;
    if (ioctl(fd, TIOCMGET, &status) != 0) {
        port_failed(errno);
        return false;
    }
    return status & TIOCM_RI;
}

std::string tty_last_error() {
    return error;
}

const SerialBackend backend{tty_open,         tty_close,       tty_is_open,     tty_write_byte,
                            tty_wait_rx,      tty_read_byte,   tty_tx_ready,    tty_set_dtr,
                            tty_read_ri,      tty_last_error,  tty_write_bytes, tty_last_arrival,
                            tty_flush_output, tty_receive_hold};

}  // namespace

const SerialBackend& tty_serial() {
    return backend;
}

bool open_tty_for_diagnostics(const std::string& path) {
    return open_device(path, false);
}

std::string serial_open_failure_text(const std::string& dev, int error_number) {
    switch (error_number) {
        case ENOENT:
            return "Serial port " + dev + " not found.";
        case EACCES:
        case EPERM: {
            std::string group = group_of(dev);
            if (group.empty()) return "No permission to use " + dev + ".";
            return "No permission to use " + dev + ": join group " + group + ", then log in again.";
        }
        case EBUSY:
            return "Serial port " + dev + " is in use by another program.";
        case ENOTTY:
        case EISDIR:
        case EINVAL:
            return dev + " is not a serial port.";
        case EIO:
        case ENXIO:
        case ENODEV:
            return "Serial port " + dev + " has no hardware behind it.";
        default:
            return "Serial port " + dev + " cannot be opened: " + std::strerror(error_number) + ".";
    }
}

bool is_usb_serial_device(std::string_view given, std::string_view resolved) {
    if (given.starts_with("/dev/serial/by-id/usb-")) return true;
    const std::string_view name = resolved.substr(resolved.find_last_of('/') + 1);
    return name.starts_with("ttyUSB") || name.starts_with("ttyACM");
}

std::string usb_latency_timer_file(std::string_view resolved) {
    const std::string_view name = resolved.substr(resolved.find_last_of('/') + 1);
    if (!name.starts_with("ttyUSB")) return {};
    return "/sys/bus/usb-serial/devices/" + std::string(name) + "/latency_timer";
}

namespace {

constexpr Micros USB_FRAME_US = 1000;
// A chip whose timer cannot be read may hold bytes for the usual default of
// 16 ms.
constexpr Micros UNKNOWN_USB_HOLD_US = 16'000 + USB_FRAME_US;

// Whether the sysfs device directory `dir` lies under a USB device.
bool under_usb_device(std::filesystem::path dir, const std::filesystem::path& root) {
    for (; dir.has_relative_path() && dir != root; dir = dir.parent_path()) {
        std::error_code ec;
        const std::filesystem::path subsystem =
            std::filesystem::read_symlink(dir / "subsystem", ec);
        if (!ec && subsystem.filename() == "usb") return true;
    }
    return false;
}

}  // namespace

Micros receive_hold_of_device(std::string_view resolved, const std::string& sysfs_root) {
    const std::string name(resolved.substr(resolved.find_last_of('/') + 1));
    if (name.empty() || name.starts_with('.')) return 0;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::canonical(
        std::filesystem::path(sysfs_root) / "class/tty" / name / "device", ec);
    if (ec) return 0;  // no device behind it: a pty, a virtual console
    std::ifstream timer(dir / "latency_timer");
    unsigned ms = 0;
    if (timer && timer >> ms && ms <= 255) return Micros(ms) * 1000 + USB_FRAME_US;
    if (timer.is_open()) return UNKNOWN_USB_HOLD_US;  // there, but no figure in it
    std::filesystem::path root = std::filesystem::canonical(sysfs_root, ec);
    if (ec) root = sysfs_root;
    return under_usb_device(dir, root) ? UNKNOWN_USB_HOLD_US : 0;
}

std::string resolved_device_path(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string result = resolved;
    std::free(resolved);
    return result;
}

}  // namespace qn::platform
