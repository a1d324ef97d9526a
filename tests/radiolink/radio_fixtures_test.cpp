// The fixture radios of tests/fixtures/radio are the encoder's images of the
// workspaces in radio_fixtures.h, and the simulator starts as default.img.
//
// After a deliberate change to those workspaces or to the encoder,
//   QN_UPDATE_FIXTURES=1 qn_radiolink_tests --gtest_filter='RadioFixtures.*'
// rewrites the image files and sim/default_radio_image.cpp from them.
#include "radio_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "sim/default_radio.h"
#include "support/harness.h"

namespace qn::test {
namespace {

struct FixtureRadio {
    const char* file;
    Workspace (*workspace)();
};

constexpr FixtureRadio FIXTURE_RADIOS[] = {
    {"default.img", default_radio_workspace},
    {"small16.img", small_radio_workspace},
};

bool updating() {
    const char* update = std::getenv("QN_UPDATE_FIXTURES");
    return update && std::string(update) == "1";
}

void write_radio_fixture(const char* name, const RadioMemory& m) {
    std::ofstream out(radio_fixture_path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(m.controller.data()), m.controller.size());
    out.write(reinterpret_cast<const char*>(m.front_cover.data()), m.front_cover.size());
    ASSERT_TRUE(out) << radio_fixture_path(name);
}

std::string embedded_image_source(const RadioMemory& m) {
    std::string s =
        "// Generated from tests/fixtures/radio/default.img by\n"
        "// tests/radiolink/radio_fixtures_test.cpp (QN_UPDATE_FIXTURES=1); do not edit.\n"
        "#include \"sim/default_radio.h\"\n\n"
        "namespace qn::sim {\n\n"
        "const std::uint8_t DEFAULT_RADIO_IMAGE[IMAGE_BYTES] = {\n";
    auto bytes = [&](const std::uint8_t* p, std::size_t n, const char* what) {
        char line[128];
        for (std::size_t i = 0; i < n; i += 16) {
            if (i % 128 == 0) {
                std::snprintf(line, sizeof line, "    // %s 0x%03zX\n", what, i);
                s += line;
            }
            s += "   ";
            for (std::size_t j = i; j < i + 16 && j < n; ++j) {
                std::snprintf(line, sizeof line, " 0x%02X,", p[j]);
                s += line;
            }
            s += "\n";
        }
    };
    bytes(m.controller.data(), m.controller.size(), "controller");
    bytes(m.front_cover.data(), m.front_cover.size(), "front cover");
    s += "};\n\n}  // namespace qn::sim\n";
    return s;
}

TEST(RadioFixtures, FilesHoldTheEncodedWorkspaces) {
    for (const FixtureRadio& f : FIXTURE_RADIOS) {
        SCOPED_TRACE(f.file);
        const RadioMemory expected = programmed_radio(f.workspace());
        if (updating()) {
            write_radio_fixture(f.file, expected);
            continue;
        }
        const RadioMemory file = load_radio_fixture(f.file);
        EXPECT_EQ(file.controller, expected.controller);
        EXPECT_EQ(file.front_cover, expected.front_cover);
    }
}

TEST(RadioFixtures, TheSimulatorStartsAsTheDefaultRadio) {
    const RadioMemory file = load_radio_fixture("default.img");
    if (updating()) {
        const std::string path = std::string(QN_FIXTURE_DIR) + "/../../sim/default_radio_image.cpp";
        std::ofstream(path, std::ios::trunc) << embedded_image_source(file);
        GTEST_SKIP() << "rebuild for the new default radio";
    }
    sim::reset();
    EXPECT_TRUE(
        std::equal(file.controller.begin(), file.controller.end(), sim::controller_memory()));
    EXPECT_TRUE(
        std::equal(file.front_cover.begin(), file.front_cover.end(), sim::front_cover_memory()));
    EXPECT_EQ(sim::block_count(), 12);
}

// What the fixtures are meant to show survives the encoding.
TEST(RadioFixtures, DecodeToTheRadiosTheyDescribe) {
    const RadioMemory radio = load_radio_fixture("default.img");
    Workspace ws{};
    decode_controller_image(radio.controller, 0xF5, ws);
    decode_front_cover_codeplug(radio.front_cover, radio.controller, ws);
    auto channel = [&](int slot, Field f) {
        return std::string(field_text(ws, channel_field(slot, f)));
    };
    EXPECT_EQ(std::string(field_text(ws, wsf::serial_number)), "7510004217");
    EXPECT_EQ(std::string(field_text(ws, wsf::bandsplit)) +
                  std::string(field_text(ws, wsf::channel_count)),
              "206");
    EXPECT_EQ(channel(1, chf::rx_frequency) + channel(1, chf::rx_squelch), "15180500C");
    EXPECT_EQ(channel(2, chf::rx_squelch) +
                  std::string(field_text(ws, wsf::cg_entry(std::stoi(channel(2, chf::cg_index))))),
              "P10001000");
    EXPECT_EQ(std::string(field_text(ws, wsf::cg_entry(std::stoi(channel(3, chf::cg_index))))),
              "D023D023");
    EXPECT_EQ(channel(4, chf::tx_frequency) + channel(4, chf::tx_inhibit_on_busy), "15413000E");
    EXPECT_EQ(channel(5, chf::tx_frequency) + channel(5, chf::receive_only), "NONE    E");
    EXPECT_EQ(channel(7, chf::rx_frequency), "NONE    ");
    EXPECT_EQ(std::string(field_text(ws, wsf::dtmf)) +
                  std::string(field_text(ws, wsf::phone_number(0))).substr(0, 7),
              "E5550142");

    const RadioMemory small = load_radio_fixture("small16.img");
    EXPECT_EQ(small.controller[ctl::NINETY_NINE_SLOTS.at] & 0x40, 0);  // four blocks
    Workspace s{};
    decode_controller_image(small.controller, 0xF5, s);
    EXPECT_EQ(std::string(field_text(s, wsf::channel_count)) +
                  std::string(field_text(s, wsf::channel_capacity)),
              "16S");
    EXPECT_EQ(std::string(field_text(s, channel_field(16, chf::rx_frequency))), "40631250");
}

}  // namespace
}  // namespace qn::test
