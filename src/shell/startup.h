// Start-up, the main loop and exit.
#pragma once
#include <string>

namespace qn {

extern std::string start_directory;
extern std::string program_directory;

// The whole program after the platform is set up; returns the exit status.
int run_workbench();

// The four buffers of start-up, taken in order; false (after freeing what
// was taken) when one cannot be had.
bool allocate_program_buffers();
void free_program_buffers();
// For tests: the n-th buffer allocation from now fails (0: none fails).
void fail_buffer_allocation(int n);

// The main loop: the main menu until the user confirms leaving.
void run_main_loop();

}  // namespace qn
