/*
 * Checks the table-driven bus_crc8 against a bit-by-bit reference over all 65,536 pairs of running
 * CRC and byte, then against fixed groups folded in byte by byte from a CRC of 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "radiolink/serial_bus.h"

namespace qn {
namespace {

// The definition: reflected polynomial 0xCF, eight shifts per byte.
std::uint8_t crc8_bitwise(std::uint8_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xCF : crc >> 1;
    return crc;
}

TEST(BusCrc, TableFormEqualsBitwiseForEveryStateAndByte) {
    int differing = 0;
    for (int crc = 0; crc < 256; ++crc) {
        for (int byte = 0; byte < 256; ++byte) {
            if (bus_crc8(std::uint8_t(crc), std::uint8_t(byte)) !=
                crc8_bitwise(std::uint8_t(crc), std::uint8_t(byte))) {
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST(BusCrc, KnownGroups) {
    struct Case {
        std::uint8_t bytes[4];
        std::uint8_t crc;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x44}, 0x6D},
        {{0x00, 0x54, 0x00, 0x88}, 0xD4},
        {{0xFF, 0xFF, 0xFF, 0xFE}, 0xD4},
        {{0x00, 0x00, 0x80, 0xC3}, 0xD0},
    };
    for (const Case& c : cases) {
        // Zero bytes leave a zero CRC at zero, so the first group rests on 0x44 alone: eight
        // shifts give 22, 11, C7, AC, 56, 2B, DA, 6D.
        std::uint8_t crc = 0;
        for (std::uint8_t b : c.bytes) crc = bus_crc8(crc, b);
        EXPECT_EQ(crc, c.crc) << "group ending " << int(c.bytes[3]);
    }
}

}  // namespace
}  // namespace qn
