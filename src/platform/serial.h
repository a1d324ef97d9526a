// Serial-port seam: the port that reaches the radio interface box. One backend
// is active at a time: the Linux tty (serial_tty.h) or the simulated box and
// radio (sim/), chosen once at start-up.
//
// The bus is a single wire, so every byte written also comes back (the echo).
// DTR is the PC's busy-line output, RI its busy-line input.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace qn::platform {

struct SerialBackend {
    // Opens COM1 (1) or COM2 (2) at 9600 8N1, DTR released. False when the
    // port cannot be used; last_error() then says why.
    bool (*open)(int port);
    void (*close)();
    bool (*is_open)();
    void (*write_byte)(std::uint8_t byte);
    // True as soon as a received byte is waiting; false once `deadline`
    // (clock seam microseconds) has passed without one. Does not take it.
    bool (*wait_rx)(Micros deadline);
    // The oldest received byte, or -1 when none is waiting.
    int (*read_byte)();
    // The transmitter can take another byte now.
    bool (*tx_ready)();
    void (*set_dtr)(bool asserted);
    bool (*read_ri)();
    // Why the last open failed, or why the port stopped working; empty when fine.
    std::string (*last_error)();
    // Several bytes in one go, so that the OS cannot stall the program
    // between them: they leave back to back. Returns how many the port took
    // (all, unless its queue is full).
    int (*write_bytes)(const std::uint8_t* bytes, int count);
    // When the byte read_byte last returned reached the program (clock seam
    // microseconds), which can be well before it was read; -1 when the
    // backend cannot tell. May be null.
    Micros (*last_arrival)();
    // Drops the bytes written that have not yet left (tcflush of the output).
    void (*flush_output)();
    // How long the port may hold a received byte before the program can see
    // it, in microseconds: a USB adapter's latency timer and its USB frame;
    // 0 for an on-board UART.
    Micros (*receive_hold_us)();
};

// The devices behind COM1 and COM2 and the optional trace file.
struct SerialOptions {
    std::string com1_device = "/dev/ttyS0";
    std::string com2_device = "/dev/ttyS1";
    std::string trace_path;  // empty: no trace
};

// Called once by main() before the bus is first initialised. False (with the
// reason in *error) when the trace file cannot be created or written.
bool configure_serial(const SerialOptions& options, std::string* error);
const SerialOptions& serial_options();
// "/dev/ttyS0" for 1, the COM2 device for 2.
const std::string& serial_device_path(int port);

struct UsbSerialAdapter {
    std::string device;              // as configured
    std::string latency_timer_file;  // empty when the driver has none
};
// The adapter behind `port` when the tty backend is active and its device is
// a USB serial adapter; nothing for a UART or the simulated box.
std::optional<UsbSerialAdapter> usb_serial_adapter(int port);

// The tty backend is active until another is installed.
void use_serial_backend(const SerialBackend& backend);

// The operations of the active backend. Each byte in either direction, DTR
// changes, RI changes and notes go to the trace file when one is open; a
// received byte with the time it arrived where the backend knows it.
bool serial_open(int port);
void serial_close();
bool serial_is_open();
void serial_write_byte(std::uint8_t byte);
int serial_write_bytes(const std::uint8_t* bytes, int count);
void serial_flush_output();
Micros serial_receive_hold_us();
bool serial_wait_rx(Micros deadline);
int serial_read_byte();
bool serial_tx_ready();
void serial_set_dtr(bool asserted);
bool serial_read_ri();
// The readable reason of the last failed open (or of a port that stopped
// working), for the screens; empty when the port is fine.
std::string serial_last_error();

// A free-text line in the trace (a transaction's outcome, an open failure).
void serial_trace_note(std::string_view text);
// Writes out what the trace has buffered.
void serial_trace_flush();
// Stops tracing and closes the trace file. False when any of the trace
// could not be written: the file is not the whole record.
bool serial_trace_close();
// Why the trace is not whole, "" while it is.
const std::string& serial_trace_failure();
// Told the system's words for the cause ("No space left on device") once,
// at the first write of the trace that fails.
void set_trace_failure_hook(void (*hook)(std::string_view cause));

}  // namespace qn::platform
