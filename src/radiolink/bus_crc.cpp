#include "radiolink/serial_bus.h"

namespace qn {
namespace {

// The bus CRC is reflected polynomial 0xCF, initial value 0, no final
// inversion. Folding a byte takes eight shifts bit by bit; this form does the
// same with a few shifts and an eight-entry table, cheap enough to run
// between two received bytes.
constexpr std::uint8_t CRC_TABLE[8] = {0x00, 0x99, 0xAC, 0x35, 0xC7, 0x5E, 0x6B, 0xF2};

}  // namespace

std::uint8_t bus_crc8(std::uint8_t crc, std::uint8_t byte) {
    unsigned x = crc ^ byte;
    unsigned z = (x >> 1) | (x & 0x80);
    unsigned y = (x ^ (z >> 1)) & 0xFF;
    unsigned high = (y << 1) & 0xF0;
    unsigned low = ((y & 0x80) ? ~(y >> 1) : (y >> 1)) & 0x0F;
    return std::uint8_t((high | low) ^ CRC_TABLE[x & 7]);
}

}  // namespace qn
