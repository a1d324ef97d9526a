// The radio the simulator starts as: tests/fixtures/radio/default.img, a
// 99-slot VHF radio with a front cover and six channels, programmed through
// this program's encoder. Embedded rather than loaded, so that an installed
// qn3300 --simulate finds it too.
#pragma once
#include <cstdint>

#include "sim/sim.h"

namespace qn::sim {

// Controller memory, then front-cover memory.
extern const std::uint8_t DEFAULT_RADIO_IMAGE[IMAGE_BYTES];

}  // namespace qn::sim
