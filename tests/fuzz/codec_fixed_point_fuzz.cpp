// The controller codec reaches a fixed point at once: what an image decodes
// to encodes to an image that decodes back to the same workspace and encodes
// to itself, so a radio read and programmed back any number of times keeps
// its codeplug. Input: up to 1536 image bytes (the rest zero), then the ROM
// version.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codeplug/controller_codec.h"
#include "workspace/defaults.h"

namespace {

using namespace qn;

// As the program flow does: a cleared image with the radio's own bytes back.
void encode(Workspace& ws, const std::uint8_t* radio, std::uint8_t* image) {
    std::memset(image, 0, CONTROLLER_IMAGE_SIZE);
    std::memcpy(image + ctl::RADIO_KEPT_FIRST, radio + ctl::RADIO_KEPT_FIRST,
                ctl::RADIO_KEPT_LAST - ctl::RADIO_KEPT_FIRST + 1);
    encode_controller_codeplug(ws, ControllerImage(image, CONTROLLER_IMAGE_SIZE));
}

// Fields the encoder does not write back, by design: the two-tone code
// values (only the group-call mark goes into the image) and param_49 (read
// from bits the encoder fills with the talk-back flag and the hang time).
constexpr Field NOT_WRITTEN[] = {wsf::sx_code1_value, wsf::sx_code2_value, wsf::param_49};

void fail_if_different(const char* what, const std::uint8_t* a, const std::uint8_t* b,
                       std::size_t n) {
    if (std::memcmp(a, b, n) == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i])
            std::fprintf(stderr, "%s differs at 0x%03zX: 0x%02X then 0x%02X\n", what, i, a[i],
                         b[i]);
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint8_t image[CONTROLLER_IMAGE_SIZE];
    static std::uint8_t once[CONTROLLER_IMAGE_SIZE];
    static std::uint8_t twice[CONTROLLER_IMAGE_SIZE];
    static Workspace first;
    static Workspace second;

    std::memset(image, 0, sizeof image);
    std::memcpy(image, data, size < sizeof image ? size : sizeof image);
    const std::uint8_t rom = size > sizeof image ? data[sizeof image] : 0xF5;

    decode_controller_image(ConstControllerImage(image, CONTROLLER_IMAGE_SIZE), rom, first);
    encode(first, image, once);  // marks the encoded slots, as programming does
    decode_controller_image(ConstControllerImage(once, CONTROLLER_IMAGE_SIZE), rom, second);
    for (Field f : NOT_WRITTEN)
        std::memcpy(second.bytes + f.offset, first.bytes + f.offset, f.width);
    fail_if_different("workspace", first.bytes, second.bytes, WORKSPACE_SIZE);
    encode(second, once, twice);
    fail_if_different("image", once, twice, CONTROLLER_IMAGE_SIZE);
    return 0;
}
