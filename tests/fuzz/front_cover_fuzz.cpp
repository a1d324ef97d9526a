// Any front-cover image decodes, after any controller image, and the result
// encodes without a fault. Input: 128 front-cover bytes, then up to 1536
// controller bytes (the rest zero), then the front-cover version.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "workspace/defaults.h"

// Cuts the input into two images and a version, decodes both images into one workspace and encodes
// that workspace back into both kinds of image. The results are not compared: a run fails only by
// crashing or by a sanitizer's report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qn;
    static std::uint8_t front[FRONT_COVER_IMAGE_SIZE];
    static std::uint8_t controller[CONTROLLER_IMAGE_SIZE];
    static std::uint8_t encoded[FRONT_COVER_IMAGE_SIZE];
    static std::uint8_t encoded_controller[CONTROLLER_IMAGE_SIZE];
    static Workspace ws;

    std::memset(front, 0, sizeof front);
    std::memset(controller, 0, sizeof controller);
    // Short input is fine: 100 bytes fill part of the front image, the rest stays zero, the
    // controller image is all zero and the version falls back to 4.
    std::size_t n = size < sizeof front ? size : sizeof front;
    std::memcpy(front, data, n);
    data += n;
    size -= n;
    n = size < sizeof controller ? size : sizeof controller;
    std::memcpy(controller, data, n);
    data += n;
    size -= n;
    const int version = size > 0 ? data[0] : 4;

    const ConstControllerImage controller_view(controller, CONTROLLER_IMAGE_SIZE);
    // The controller goes first, since the front-cover decoder adds to the same workspace and also
    // reads the controller image.
    decode_controller_image(controller_view, 0xF5, ws);
    decode_front_cover_codeplug(ConstFrontCoverImage(front, FRONT_COVER_IMAGE_SIZE),
                                controller_view, ws);

    encode_front_cover_codeplug(version, ws, FrontCoverImage(encoded, FRONT_COVER_IMAGE_SIZE));
    std::memset(encoded_controller, 0, sizeof encoded_controller);
    encode_controller_codeplug(ws, ControllerImage(encoded_controller, CONTROLLER_IMAGE_SIZE));
    return 0;
}
