#include "codeplug/block_checks.h"

namespace qn {
namespace {

std::uint8_t xor_of(const std::uint8_t* image, int first, int last, std::uint8_t start) {
    for (int i = first; i <= last; ++i) start ^= image[i];
    return start;
}

}  // namespace

std::uint8_t customer_id_check(const std::uint8_t* image) {
    return xor_of(image, 0x1C4, 0x1D2, 0x00);
}
std::uint8_t identity_check(const std::uint8_t* image) {
    return xor_of(image, 0x1D4, 0x1F3, 0x00);
}
std::uint8_t low_deviation_check(const std::uint8_t* image) {
    return xor_of(image, 0x1A1, 0x1C2, 0x05);
}
std::uint8_t high_deviation_check(const std::uint8_t* image) {
    return xor_of(image, 0x53F, 0x5E4, 0x05);
}

}  // namespace qn
