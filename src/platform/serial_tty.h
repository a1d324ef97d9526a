// The Linux tty backend of the serial seam: the device configured for COM1 or
// COM2, raw 9600 8N1, opened exclusively, DTR as the busy output and RI as
// the busy input, every wait a poll() against a monotonic deadline.
#pragma once
#include <string>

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

}  // namespace qn::platform
