// The radio on the air during alignment: keyed by the signalling deviation
// screen, or keyed by the technician and tuned by the program to an
// alignment frequency. While it is, the screen says so and every way out,
// a signal or a lost terminal included, takes it off the air first.
#pragma once
#include <string_view>

#include "radiolink/serial_bus.h"

namespace qn {

inline constexpr std::string_view TRANSMITTER_ON = " TRANSMITTER IS ON !!! ";
// Where the deviation screens show it: the row above the slider.
inline constexpr int TRANSMITTER_ROW = 14, TRANSMITTER_COLUMN = 28;

// The dekey, then the reset, whatever either answers; disarms the guard.
void take_radio_off_air();
// Arms the guard of every way out, or disarms it.
void set_radio_on_air(bool on_air);
bool radio_on_air();

// read_transmit_state for a screen that tunes a keyed radio: a radio that
// says it is keyed is on the air, one that says it is not is off; a failed
// read changes nothing. The transmitter row follows.
BusResult watch_transmit_state(int* keyed, int* reload);
// The transmitter row of the radio-wide and channel deviation screens:
// blinking while on the air, blank otherwise.
void show_transmitter_row();
// Leaving such a screen: a radio still on the air is taken off it.
void leave_transmitter();

}  // namespace qn
