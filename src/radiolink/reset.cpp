#include "radiolink/reset.h"

#include "codeplug/reset.h"
#include "radiolink/alignment_commands.h"
#include "radiolink/known_radios.h"
#include "radiolink/serial_bus.h"

namespace qn {

// COM1, empty bus buffers, the timer as calibration leaves it, no radio
// content known.
void reset_radiolink_state() {
    bus_message = {};
    bus_reply = {};
    bus_result = BusResult::ok;
    bus_port = 1;
    timer_calibrate();
    reset_alignment_rom_versions();
    forget_radio_contents();
    reset_codeplug_state();
}

}  // namespace qn
