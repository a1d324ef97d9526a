/*
 * Forwards serial operations to one active table of backend functions and records the traffic in
 * an optional trace file on the way. The options, the active backend and the trace are shared by
 * the whole process. configure_serial comes before serial_open, since the tty backend looks up its
 * device path in the options stored there. A trace that starts failing does not stop the port: the
 * first reason is kept and the hook told, while the bytes go on.
 */
#include "platform/serial.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/ending_steps.h"
#include "platform/serial_tty.h"

namespace qn::platform {
namespace {

SerialOptions options;
const SerialBackend* active = nullptr;

// Falls back to the tty on first use, so no caller has to install a backend.
const SerialBackend& backend() {
    if (!active) active = &tty_serial();
    return *active;
}

// The trace: one line per event, "SECONDS.MICROS EVENT", the time counted
// from when the trace was opened.
std::FILE* trace = nullptr;
Micros trace_start = 0;
// The last DTR state written to the trace, so that only changes get a line.
bool traced_dtr = false;
int traced_ri = -1;  // -1: not read since the port was opened

// The first write that failed (a full disk, a size limit), for the user;
// the trace keeps being written in case the cause goes away, but is no
// longer whole.
std::string trace_failure;
void (*trace_failure_hook)(std::string_view reason) = nullptr;

// Must follow the failed write directly, while errno still holds its cause. Later failures are
// ignored, which keeps the first reason and calls the hook once.
void check_trace(bool written) {
    // From a signal handler nothing may be allocated, and nobody is left to tell.
    if (written || !trace_failure.empty() || ending_steps_running()) return;
    const std::string why = std::strerror(errno);
    trace_failure = "The trace file " + options.trace_path + " could not be written: " + why + ".";
    if (trace_failure_hook) trace_failure_hook(why);
}

void trace_line_at(Micros at, const char* format, unsigned value) {
    if (!trace) return;
    // An event 1,234,567 microseconds after the start is written as 1.234567. A received byte
    // carries its arrival time, so its line can show an earlier time than the line above it.
    Micros t = at - trace_start;
    bool ok = std::fprintf(trace, "%" PRId64 ".%06" PRId64 " ", t / 1'000'000, t % 1'000'000) >= 0;
    ok = std::fprintf(trace, format, value) >= 0 && ok;
    ok = std::fputc('\n', trace) != EOF && ok;
    check_trace(ok);
}

void trace_line(const char* format, unsigned value) {
    if (trace) trace_line_at(now_us(), format, value);
}

}  // namespace

bool configure_serial(const SerialOptions& opts, std::string* error) {
    // The old trace is closed before the options change, because a failure in closing it is
    // reported with the old path. Only then is the failure text cleared for the new trace.
    serial_trace_close();
    trace_failure.clear();
    options = opts;
    if (options.trace_path.empty()) return true;
    trace = std::fopen(options.trace_path.c_str(), "w");
    if (!trace) {
        if (error) {
            *error = "Cannot create the trace file " + options.trace_path + ": " +
                     std::strerror(errno) + ".";
        }
        return false;
    }
    trace_start = now_us();
    std::time_t wall = std::time(nullptr);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", std::localtime(&wall));
    // Written out at once: a trace that cannot be written is refused now,
    // as one that cannot be created is.
    const bool ok =
        std::fprintf(trace, "# serial trace started %s\n", started) >= 0 &&
        std::fprintf(trace, "# seconds since then, event (TX/RX byte, DTR/RI line, NOTE)\n") >= 0 &&
        std::fflush(trace) == 0;
    if (!ok) {
        if (error)
            *error = "Cannot write the trace file " + options.trace_path + ": " +
                     std::strerror(errno) + ".";
        std::fclose(trace);
        trace = nullptr;
        return false;
    }
    return true;
}

const SerialOptions& serial_options() {
    return options;
}

const std::string& serial_device_path(int port) {
    // Any number other than 2 means COM1.
    return port == 2 ? options.com2_device : options.com1_device;
}

std::optional<UsbSerialAdapter> usb_serial_adapter(int port) {
    // Backends are told apart by address. With another one active, the configured device path says
    // nothing about the port in use.
    if (&backend() != &tty_serial()) return std::nullopt;
    const std::string& device = serial_device_path(port);
    const std::string resolved = resolved_device_path(device);
    if (!is_usb_serial_device(device, resolved)) return std::nullopt;
    return UsbSerialAdapter{device, usb_latency_timer_file(resolved)};
}

void use_serial_backend(const SerialBackend& b) {
    // A port left open by the previous backend would be out of reach after the switch. Only the
    // address is kept below, so the table must outlive its use.
    if (active && active != &b && active->is_open()) active->close();
    active = &b;
}

bool serial_open(int port) {
    traced_dtr = false;
    // -1 equals neither 0 nor 1, so the first RI reading on the open port is traced whichever way
    // it goes.
    traced_ri = -1;
    bool ok = backend().open(port);
    if (trace) {
        std::string line =
            "OPEN COM" + std::to_string(port) + (ok ? "" : " failed: " + backend().last_error());
        serial_trace_note(line);
    }
    return ok;
}

void serial_close() {
    if (backend().is_open()) backend().close();
    // A closed port is a quiet moment to get the buffered lines onto the disk.
    serial_trace_flush();
}

bool serial_is_open() {
    return backend().is_open();
}

void serial_write_byte(std::uint8_t byte) {
    trace_line("TX %02X", byte);
    backend().write_byte(byte);
}

int serial_write_bytes(const std::uint8_t* bytes, int count) {
    const int taken = backend().write_bytes(bytes, count);
    // Only the bytes the port accepted are traced, and after the write, so as not to delay it. If
    // 3 of 5 are taken, three TX lines and a note follow.
    for (int i = 0; i < taken; ++i) trace_line("TX %02X", bytes[i]);
    if (taken < count) serial_trace_note("port queue full");
    return taken;
}

void serial_flush_output() {
    serial_trace_note("output flushed");
    // A backend may leave this entry null; then only the note is written.
    if (backend().flush_output) backend().flush_output();
}

Micros serial_receive_hold_us() {
    return backend().receive_hold_us ? backend().receive_hold_us() : 0;
}

bool serial_wait_rx(Micros deadline) {
    return backend().wait_rx(deadline);
}

int serial_read_byte() {
    int b = backend().read_byte();
    if (b >= 0 && trace) {
        // Without an arrival time from the backend, the moment of reading stands in for it.
        const Micros arrived = backend().last_arrival ? backend().last_arrival() : -1;
        trace_line_at(arrived >= 0 ? arrived : now_us(), "RX %02X", unsigned(b));
    }
    return b;
}

bool serial_tx_ready() {
    return backend().tx_ready();
}

void serial_set_dtr(bool asserted) {
    // A port that is not open has no lines to trace.
    if (asserted != traced_dtr && backend().is_open()) {
        traced_dtr = asserted;
        trace_line("DTR %u", asserted);
    }
    // Passed on even when unchanged; the comparison above decides only about the trace.
    backend().set_dtr(asserted);
}

bool serial_read_ri() {
    bool ri = backend().read_ri();
    if (int(ri) != traced_ri && backend().is_open()) {
        traced_ri = ri;
        trace_line("RI %u", ri);
    }
    return ri;
}

std::string serial_last_error() {
    return backend().last_error();
}

void serial_trace_note(std::string_view text) {
    if (!trace) return;
    Micros t = now_us() - trace_start;
    // The text need not end in a null byte, so its length is given as the precision.
    check_trace(std::fprintf(trace, "%" PRId64 ".%06" PRId64 " NOTE %.*s\n", t / 1'000'000,
                             t % 1'000'000, int(text.size()), text.data()) >= 0);
}

void serial_trace_flush() {
    if (trace) check_trace(std::fflush(trace) == 0);
}

bool serial_trace_close() {
    if (trace) {
        // Buffered lines meet a full disk only now.
        const bool flushed = std::fflush(trace) == 0;
        check_trace(flushed);
        // Closing can fail as well, and it releases the file either way, so the pointer is cleared
        // regardless. The failure text outlives the close and stays readable until the next
        // configure_serial.
        check_trace(std::fclose(trace) == 0);
    }
    trace = nullptr;
    return trace_failure.empty();
}

const std::string& serial_trace_failure() {
    return trace_failure;
}

void set_trace_failure_hook(void (*hook)(std::string_view reason)) {
    trace_failure_hook = hook;
}

}  // namespace qn::platform
