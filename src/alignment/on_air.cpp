/*
 * Keeps one flag for whether the radio is transmitting and changes it together with the platform's
 * transmitter guard. Screens report a new state through set_radio_on_air, directly or by polling
 * watch_transmit_state. The dekey and reset sit in off_air_step, which is both the guard's
 * callback and the body of take_radio_off_air.
 */
#include "alignment/on_air.h"

#include <cstdint>

#include "platform/ending_steps.h"
#include "platform/serial.h"
#include "radiolink/alignment_commands.h"
#include "radiolink/radio_commands.h"
#include "ui/screen.h"
#include "workspace/buffers.h"

namespace qn {
namespace {

bool on_air = false;

// Runs from the signal handlers too: only bus messages, no allocation; the
// trace is written out, so that it shows the radio taken off the air.
void off_air_step() {
    constexpr std::uint8_t DEKEY[4] = {0x00, 0x00, 0x00, 0x42};
    send_message_template(DEKEY);
    reset_radio();
    on_air = false;
    platform::serial_trace_flush();
}

}  // namespace

void take_radio_off_air() {
    // Disarmed first, so that a signal arriving during the step does not start the same step
    // again.
    platform::set_transmitter_guard(nullptr);
    off_air_step();
}

void set_radio_on_air(bool keyed) {
    on_air = keyed;
    platform::set_transmitter_guard(keyed ? off_air_step : nullptr);
}

bool radio_on_air() {
    return on_air;
}

BusResult watch_transmit_state(int* keyed, int* reload) {
    const BusResult r = read_transmit_state(*workspace, keyed, reload);
    // Acts on a change only, so a steady poll neither rearms the guard nor redraws the row.
    if (r == BusResult::ok && (*keyed == 1) != on_air) {
        set_radio_on_air(*keyed == 1);
        show_transmitter_row();
    }
    return r;
}

void show_transmitter_row() {
    const int width = int(TRANSMITTER_ON.size());
    if (on_air) {
        put_text_raw(TRANSMITTER_ROW, TRANSMITTER_COLUMN, TRANSMITTER_ON);
        highlight_field_blinking(TRANSMITTER_ROW, TRANSMITTER_COLUMN, width);
    } else {
        unhighlight_field(TRANSMITTER_ROW, TRANSMITTER_COLUMN, width);
        repeat_char(TRANSMITTER_ROW, TRANSMITTER_COLUMN, ' ', width);
    }
}

void leave_transmitter() {
    if (on_air) take_radio_off_air();
}

}  // namespace qn
