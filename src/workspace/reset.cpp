#include "workspace/reset.h"

#include "core/reset.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {

// No buffers, a blank snapshot, allocations that succeed.
void reset_workspace_state() {
    // A test may point the workspace and the images at memory of its own,
    // which is only let go. allocate_program_buffers is the one place that
    // sets the second controller image, and it takes all four or none.
    if (second_controller_image) free_program_buffers();
    controller_image = front_cover_image = nullptr;
    workspace = nullptr;
    fail_buffer_allocation(0);
    workspace_snapshot = Workspace{};
    wide_deviation_values = {};
    reset_core_state();
}

}  // namespace qn
