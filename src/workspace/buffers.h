// The buffers that live from start-up to exit. Start-up allocates the
// pointers; the snapshot is a static second copy of the workspace.
#pragma once
#include <cstddef>
#include <cstdint>

#include "workspace/record.h"

namespace qn {

inline constexpr std::size_t CONTROLLER_IMAGE_SIZE = 1536;
inline constexpr std::size_t FRONT_COVER_IMAGE_SIZE = 128;

extern std::uint8_t* controller_image;
extern std::uint8_t* second_controller_image;
extern Workspace* workspace;  // the one global workspace
extern std::uint8_t* front_cover_image;
extern Workspace workspace_snapshot;

// The four buffers of start-up, taken in order; false (after freeing what
// was taken) when one cannot be had.
bool allocate_program_buffers();
void free_program_buffers();
// For tests: the n-th buffer allocation from now fails (0: none fails).
void fail_buffer_allocation(int n);

}  // namespace qn
