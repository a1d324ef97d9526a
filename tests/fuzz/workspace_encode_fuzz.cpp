// Whatever a workspace holds (an archive file can hold anything), both
// encoders stay inside the record and the images. Input: edits to a default
// workspace, three bytes each: offset high, offset low, the byte to put there.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "workspace/defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qn;
    static std::uint8_t controller[CONTROLLER_IMAGE_SIZE];
    static std::uint8_t front[FRONT_COVER_IMAGE_SIZE];
    static Workspace ws;

    init_workspace_defaults(ws);
    for (std::size_t i = 0; i + 3 <= size; i += 3) {
        const std::size_t offset = (std::size_t(data[i]) << 8 | data[i + 1]) % WORKSPACE_SIZE;
        ws.bytes[offset] = data[i + 2];
    }
    std::memset(controller, 0, sizeof controller);
    encode_controller_codeplug(ws, ControllerImage(controller, CONTROLLER_IMAGE_SIZE));
    encode_front_cover_codeplug(size % 5, ws, FrontCoverImage(front, FRONT_COVER_IMAGE_SIZE));
    return 0;
}
