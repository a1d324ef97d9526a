// Any controller image decodes, and what it decodes to encodes, without a
// fault. Input: up to 1536 image bytes (the rest zero), then the ROM version.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "workspace/defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qn;
    static std::uint8_t image[CONTROLLER_IMAGE_SIZE];
    static std::uint8_t encoded[CONTROLLER_IMAGE_SIZE];
    static std::uint8_t front[FRONT_COVER_IMAGE_SIZE];
    static Workspace ws;

    std::memset(image, 0, sizeof image);
    std::memcpy(image, data, size < sizeof image ? size : sizeof image);
    const std::uint8_t rom = size > sizeof image ? data[sizeof image] : 0xF5;

    decode_controller_image(ConstControllerImage(image, CONTROLLER_IMAGE_SIZE), rom, ws);

    std::memset(encoded, 0, sizeof encoded);
    std::memcpy(encoded + ctl::RADIO_KEPT_FIRST, image + ctl::RADIO_KEPT_FIRST,
                ctl::RADIO_KEPT_LAST - ctl::RADIO_KEPT_FIRST + 1);
    encode_controller_codeplug(ws, ControllerImage(encoded, CONTROLLER_IMAGE_SIZE));
    encode_front_cover_codeplug(rom & 7, ws, FrontCoverImage(front, FRONT_COVER_IMAGE_SIZE));
    return 0;
}
