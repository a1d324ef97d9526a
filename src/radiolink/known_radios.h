// What this run knows each radio to hold, by its serial number: the
// codeplug as last read from it, or as the read-back after programming
// found it. PROGRAM RADIO then writes only what differs, and reads the whole
// radio back after, so a radio changed meanwhile by other means costs a
// repair pass, never a wrong codeplug. Any other write to a radio forgets
// every radio (the one written may be any of them).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_layout.h"

namespace qn {

struct RadioContent {
    int blocks = 0;  // of `controller` the radio has: 4 or 12
    std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE> controller{};
    // Known only when all its words were read or verified; a radio whose
    // front cover did not answer has none known.
    bool front_cover_known = false;
    std::array<std::uint8_t, FRONT_COVER_IMAGE_SIZE> front_cover{};
};

// The radio's serial number as its block 3 holds it, bytes as they are.
std::string radio_serial(const std::uint8_t* controller);

// Kept under the serial number in its controller image, replacing what was.
void remember_radio_content(const RadioContent& content);
// nullptr when nothing is known of that radio.
const RadioContent* known_radio_content(std::string_view serial);
void forget_radio_content(std::string_view serial);
void forget_radio_contents();

}  // namespace qn
