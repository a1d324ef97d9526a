// The radio link's part of reset_program_state: COM1, empty bus buffers and
// the timer as calibration leaves it.
#include "radiolink/alignment_commands.h"
#include "radiolink/radio_hooks.h"
#include "radiolink/serial_bus.h"
#include "support/harness.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] {
    bus_message = {};
    bus_reply = {};
    bus_result = BUS_OK;
    bus_port = 1;
    timer_calibrate();
    install_radio_hooks({});
    reset_alignment_rom_versions();
});

}  // namespace
}  // namespace qn::test
