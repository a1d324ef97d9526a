// A transmitter the program has keyed is taken off the air on every way out,
// a signal, a lost terminal or a crash included. The layer that keys the
// radio arms the guard with its way of doing so while the radio is keyed;
// the terminal's handlers run it before anything else.
#pragma once

namespace qn::platform {

// Null disarms it.
void set_transmitter_guard(void (*take_off_air)());
bool transmitter_guard_armed();
// Runs the armed step once and disarms it; nothing when none is armed.
// Called from signal handlers: the step must not allocate or lock.
void run_transmitter_guard();

}  // namespace qn::platform
