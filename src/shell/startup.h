// Start-up, the main loop and exit.
#pragma once
#include "core/configuration.h"
#include "workspace/buffers.h"

namespace qn {

// The whole program after the platform is set up; returns the exit status.
int run_workbench();

// The main loop: the main menu until the user confirms leaving.
void run_main_loop();

}  // namespace qn
