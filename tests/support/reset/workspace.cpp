// The workspace layer's part of reset_program_state: no buffers, a blank
// snapshot, allocations that succeed.
#include "support/harness.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] {
    // A test may point the workspace and the images at memory of its own,
    // which is only let go. allocate_program_buffers is the one place that
    // sets the second controller image, and it takes all four or none.
    if (second_controller_image) free_program_buffers();
    controller_image = front_cover_image = nullptr;
    workspace = nullptr;
    fail_buffer_allocation(0);
    workspace_snapshot = Workspace{};
    wide_deviation_values = {};
});

}  // namespace
}  // namespace qn::test
