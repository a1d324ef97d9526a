/*
 * Computes check bytes by XORing a seed with a range of image bytes; the named functions wrap a
 * plain controller buffer in a view and return the result, while put_check_byte also stores it.
 */
#include "codeplug/block_checks.h"

namespace qn {
namespace {

std::uint8_t controller_check(const std::uint8_t* image, CheckByte c) {
    return static_cast<std::uint8_t>(
        check_byte(ConstControllerImage(image, CONTROLLER_IMAGE_SIZE), c));
}

}  // namespace

int check_byte(ImageView image, CheckByte c) {
    // Both ends of the range are included: seed 0xFF over bytes 0x12 and 0x34 gives 0xED, then
    // 0xD9.
    int x = c.seed;
    for (int at = c.first; at <= c.last; ++at) x ^= image_byte(image, at);
    return x & 0xFF;
}

void put_check_byte(ImageSpan image, CheckByte c) {
    put_image_byte(image, c.at, check_byte(image, c));
}

std::uint8_t customer_id_check(const std::uint8_t* image) {
    return controller_check(image, ctl::CUSTOMER_ID_CHECK);
}
std::uint8_t identity_check(const std::uint8_t* image) {
    return controller_check(image, ctl::IDENTITY_CHECK);
}
std::uint8_t low_deviation_check(const std::uint8_t* image) {
    return controller_check(image, ctl::LOW_DEVIATION_CHECK);
}
std::uint8_t high_deviation_check(const std::uint8_t* image) {
    return controller_check(image, ctl::HIGH_DEVIATION_CHECK);
}

}  // namespace qn
