// Shared by the codeplug tests: images, radio image files, workspace text.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn::test {

using Controller = std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE>;
using FrontCover = std::array<std::uint8_t, FRONT_COVER_IMAGE_SIZE>;

// A radio image file of tests/fixtures/codeplug: controller bytes, then
// front-cover bytes.
struct RadioImage {
    Controller controller{};
    FrontCover front_cover{};
};

inline std::string radio_image_path(const std::string& name) {
    return std::string(QN_FIXTURE_DIR) + "/codeplug/" + name;
}

inline RadioImage load_radio_image(const std::string& name) {
    RadioImage r;
    std::ifstream in(radio_image_path(name), std::ios::binary);
    EXPECT_TRUE(in) << name;
    in.read(reinterpret_cast<char*>(r.controller.data()), r.controller.size());
    in.read(reinterpret_cast<char*>(r.front_cover.data()), r.front_cover.size());
    EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(r.front_cover.size())) << name;
    return r;
}

inline std::string text(const Workspace& ws, Field f) {
    return std::string(field_text(ws, f));
}
inline std::string channel_text(const Workspace& ws, int slot, Field f) {
    return text(ws, channel_field(slot, f));
}
inline void set_channel(Workspace& ws, int slot, Field f, std::string_view value) {
    set_field(ws, channel_field(slot, f), value);
}

// What the program flow hands the encoder: all zero but the radio's own
// serial number, model number and wide deviations.
inline Controller prepared_image(const Controller& from_radio) {
    Controller image{};
    for (int at = ctl::RADIO_KEPT_FIRST; at <= ctl::RADIO_KEPT_LAST; ++at)
        image[at] = from_radio[at];
    return image;
}

inline int xor_range(const Controller& image, int first, int last, int seed) {
    for (int at = first; at <= last; ++at) seed ^= image[at];
    return seed;
}

// A slot in use with both frequencies, as the per-channel screen leaves it.
inline void program_channel(Workspace& ws, int slot, std::string_view rx, std::string_view tx) {
    set_channel(ws, slot, chf::rx_frequency, rx);
    set_channel(ws, slot, chf::tx_frequency, tx);
}

}  // namespace qn::test
