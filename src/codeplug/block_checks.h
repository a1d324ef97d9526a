// The check bytes inside the controller image that the radio verifies. The
// writers of alignment values and of the radio's identity recompute them just
// before writing; the codeplug encoder computes the same.
#pragma once
#include <cstdint>

namespace qn {

inline constexpr int CUSTOMER_ID_CHECK = 0x1D3;     // over the customer ID, 0x1C4..0x1D2
inline constexpr int IDENTITY_CHECK = 0x1F4;        // serial, model, wide deviations, 0x1D4..0x1F3
inline constexpr int LOW_DEVIATION_CHECK = 0x1C3;   // deviations of slots 1-16, 0x1A1..0x1C2
inline constexpr int HIGH_DEVIATION_CHECK = 0x5E5;  // deviations of slots 17-99, 0x53F..0x5E4

std::uint8_t customer_id_check(const std::uint8_t* image);
std::uint8_t identity_check(const std::uint8_t* image);
std::uint8_t low_deviation_check(const std::uint8_t* image);
std::uint8_t high_deviation_check(const std::uint8_t* image);

}  // namespace qn
