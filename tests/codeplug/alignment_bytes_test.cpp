#include "codeplug/alignment_bytes.h"

#include <gtest/gtest.h>

#include <map>

#include "codeplug_support.h"

namespace qn::test {
namespace {

constexpr std::uint8_t FILL = 0xEE;

// Every byte of `image` is FILL but those in `expected`, which hold their values.
void expect_only(const Controller& image, const std::map<int, int>& expected) {
    for (int at = 0; at < static_cast<int>(image.size()); ++at) {
        const auto it = expected.find(at);
        EXPECT_EQ(image[std::size_t(at)], it == expected.end() ? FILL : it->second)
            << "byte 0x" << std::hex << at;
    }
}

TEST(AlignmentBytes, SquelchVolume) {
    struct Case {
        SquelchVolume settings;
        int pair_first, squelch, scan, volume, cra;
    };
    const Case cases[] = {
        {{7, 15, "15", 3, 200, 188}, 0xA0, 0xF7, 0x03, 0xC8, 0xBC},
        {{0, 14, "14", 0, 0, 160}, 0x80, 0xE0, 0x00, 0x00, 0xA0},
        {{15, 13, "13", 15, 255, 225}, 0x5B, 0xDF, 0x0F, 0xFF, 0xE1},
        {{0, 0, "00", 0, 0, 0}, 0x5B, 0x00, 0x00, 0x00, 0x00},
        // The pair goes by the text: a stray "0?" reads as 15 but is not "15".
        {{1, 15, "0?", 1, 1, 1}, 0x5B, 0xF1, 0x01, 0x01, 0x01},
        // Low eight bits of each: a tone of 16 leaves only the carrier.
        {{5, 16, "16", 256, 257, 300}, 0x5B, 0x05, 0x00, 0x01, 0x2C},
        {{-1, 0, "-1", -1, -1, -1}, 0x5B, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings.tone_text));
        Controller image;
        image.fill(FILL);
        put_squelch_volume(image, c.settings);
        expect_only(image, {{0x060, c.pair_first},
                            {0x061, 0x30},
                            {0x1C1, c.squelch},
                            {0x08F, c.scan},
                            {0x084, c.volume},
                            {0x086, c.cra}});
    }
}

TEST(AlignmentBytes, DeviationPair) {
    struct Case {
        int slot, at;
        int before, tx, cg;
        int first, second;
    };
    const Case cases[] = {
        {1, 0x1A1, 0x00, 0, 0, 0x20, 0x00},
        // The old levels go; bits 7 and 6 (microphone gain) stay.
        {1, 0x1A1, 0xFF, 0, 0, 0xE0, 0x00},
        {16, 0x1BF, 0x40, 31, 15, 0x7F, 0xF0},
        {17, 0x53F, 0x9F, 12, 10, 0xAC, 0xA0},
        // Out of range: the field's low bits only.
        {17, 0x53F, 0x00, 32, 16, 0x20, 0x00},
        {99, 0x5E3, 0x20, -1, -1, 0x3F, 0xF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " tx " + std::to_string(c.tx));
        Controller image;
        image.fill(FILL);
        image[std::size_t(c.at)] = std::uint8_t(c.before);
        image[std::size_t(c.at) + 1] = std::uint8_t(c.before);
        put_deviation_pair(image, c.slot, c.tx, c.cg);
        expect_only(image, {{c.at, c.first}, {c.at + 1, c.second}});
    }
}

TEST(AlignmentBytes, WideDeviation) {
    struct Case {
        int index, value, at, byte;
    };
    const Case cases[] = {
        {0, 12, 0x1ED, 0x0C}, {4, 31, 0x1F1, 0x1F},  {5, 0, 0x1F2, 0x00},
        {6, 15, 0x1F3, 0x0F}, {6, 261, 0x1F3, 0x05},  // low eight bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        Controller image;
        image.fill(FILL);
        put_wide_deviation(image, c.index, c.value);
        expect_only(image, {{c.at, c.byte}});
    }
}

}  // namespace
}  // namespace qn::test
