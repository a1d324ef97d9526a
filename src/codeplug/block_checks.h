// Every check byte of the codeplug images: the XOR of a byte range and a
// seed, each named with its range in the layout headers. The encoders and the
// writers of alignment values and of the radio's identity compute them here
// and nowhere else.
#pragma once
#include <cstdint>

#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_layout.h"

namespace qn {

int check_byte(ImageView image, CheckByte c);
void put_check_byte(ImageSpan image, CheckByte c);

// The four the radio verifies, for the writers that hold a whole controller
// image (CONTROLLER_IMAGE_SIZE bytes) as a plain buffer.
inline constexpr int CUSTOMER_ID_CHECK = ctl::CUSTOMER_ID_CHECK.at;
inline constexpr int IDENTITY_CHECK = ctl::IDENTITY_CHECK.at;
inline constexpr int LOW_DEVIATION_CHECK = ctl::LOW_DEVIATION_CHECK.at;
inline constexpr int HIGH_DEVIATION_CHECK = ctl::HIGH_DEVIATION_CHECK.at;

std::uint8_t customer_id_check(const std::uint8_t* image);
std::uint8_t identity_check(const std::uint8_t* image);
std::uint8_t low_deviation_check(const std::uint8_t* image);
std::uint8_t high_deviation_check(const std::uint8_t* image);

}  // namespace qn
