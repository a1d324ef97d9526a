// The Linux tty backend of the serial seam: the device configured for COM1 or
// COM2, raw 9600 8N1, opened exclusively, DTR as the busy output and RI as
// the busy input, every wait a poll() against a monotonic deadline.
#pragma once
#include <string>

#include "platform/serial.h"

namespace qn::platform {

const SerialBackend& tty_serial();

// The sentence the screens show when `device` could not be opened with the
// errno value `error_number` (permission problems name the device's group).
std::string serial_open_failure_text(const std::string& device, int error_number);

}  // namespace qn::platform
