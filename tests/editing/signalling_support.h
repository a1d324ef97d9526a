// The signalling menu's and the singletone screen's tests: the workspace
// of the simulated radio as the read flow decodes it.
#pragma once
#include <span>

#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "editing/editing_support.h"
#include "sim/default_radio.h"

namespace qn::test {

inline constexpr std::uint8_t SIMULATED_ROM_VERSION = 0xF5;

inline void decode_simulated_radio(Workspace& ws) {
    const std::span<const std::uint8_t, sim::IMAGE_BYTES> image(sim::DEFAULT_RADIO_IMAGE);
    const auto controller = image.first<CONTROLLER_IMAGE_SIZE>();
    decode_controller_image(controller, SIMULATED_ROM_VERSION, ws);
    decode_front_cover_codeplug(image.subspan<CONTROLLER_IMAGE_SIZE, FRONT_COVER_IMAGE_SIZE>(),
                                controller, ws);
}

}  // namespace qn::test
