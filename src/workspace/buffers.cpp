#include "workspace/buffers.h"

namespace qn {

std::uint8_t* controller_image = nullptr;
std::uint8_t* second_controller_image = nullptr;
Workspace* workspace = nullptr;
std::uint8_t* front_cover_image = nullptr;
Workspace workspace_snapshot{};

}  // namespace qn
