// What is done on every way out of the program, a signal, a lost terminal
// or a crash included, before the terminal is given back: a transmitter the
// program has keyed is taken off the air, and a print command still running
// is ended with the program.
#pragma once

namespace qn::platform {

// The layer that keys the radio arms the guard with its way of taking it
// off the air while the radio is keyed; null disarms it. An armed guard
// also runs at exit().
void set_transmitter_guard(void (*take_off_air)());
bool transmitter_guard_armed();
// Runs the armed step once and disarms it; nothing when none is armed.
// Called from signal handlers: the step must not allocate or lock.
void run_transmitter_guard();
// True while the guard's step runs: the terminal is left alone meanwhile,
// as the step may have interrupted the drawing of the screen.
bool ending_steps_running();

// The transmitter guard, then the running print command's end
// (end_running_print_command, printer.h). For the ending handlers.
void run_ending_steps();

}  // namespace qn::platform
