// The Linux tty backend of the serial seam: the device configured for COM1 or
// COM2, raw 9600 8N1, opened exclusively, DTR as the busy output and RI as
// the busy input, every wait a poll() against a monotonic deadline.
#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/serial.h"

namespace qn::platform {

const SerialBackend& tty_serial();

// For tests and diagnostics of the byte path only: opens `device` as the tty
// backend's port exactly as COM1 and COM2 are opened, but also accepts a
// device without modem lines, such as a pseudo-terminal. Such a port never
// drives DTR and reads RI as clear, so a bus transaction on it still ends
// with no interface (11). False with the reason in serial_last_error().
// The program's own ports always go through SerialBackend::open.
bool open_tty_for_diagnostics(const std::string& device);

// The sentence the screens show when `device` could not be opened with the
// errno value `error_number` (permission problems name the device's group).
std::string serial_open_failure_text(const std::string& device, int error_number);

// Whether the device path `given`, which resolves to `resolved`, is a USB
// serial adapter (ttyUSB*, ttyACM*, or a /dev/serial/by-id/usb-* link): the
// kind that can hold received bytes back.
bool is_usb_serial_device(std::string_view given, std::string_view resolved);
// The sysfs file of the resolved device's latency timer; empty when its
// driver has none (only usb-serial ttyUSB* devices have one).
std::string usb_latency_timer_file(std::string_view resolved);
// How long the tty `resolved` (a /dev path with its links resolved) may hold
// received bytes before the program sees them, from its sysfs entry under
// `sysfs_root`: a USB serial adapter's latency timer plus one USB frame; for
// a tty on a USB device without that attribute (ttyACM, some usb-serial
// chips) 17 ms, what a chip with a default timer holds; 0 for anything else
// (an on-board UART, a pty).
Micros receive_hold_of_device(std::string_view resolved, const std::string& sysfs_root = "/sys");
// `path` with its links resolved, or `path` itself when it cannot be.
std::string resolved_device_path(const std::string& path);

}  // namespace qn::platform
