// Reading and writing codeplug bytes: single bytes, bits, bit fields and
// big-endian words, each at a named offset. Nothing else touches an image, so
// no layout depends on the compiler's struct packing or the host byte order.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qn {

// Bit `bit` (0 = least significant) of the byte at `at`. Channel blocks use
// the same form with `at` counted from the start of the block.
struct Bit {
    int at;
    int bit;
};

// Bits `shift` .. `shift` + width - 1 of the byte at `at`, as a small number.
struct BitField {
    int at;
    int shift;
    int mask;  // the field's value mask, before shifting
};

// A check byte at `at`: the XOR of the bytes first..last (inclusive) and
// `seed`. Only codeplug/block_checks.h computes them.
struct CheckByte {
    int at;
    int first;
    int last;
    int seed;
};

using ImageView = std::span<const std::uint8_t>;
using ImageSpan = std::span<std::uint8_t>;

inline int image_byte(ImageView image, int at) {
    assert(at >= 0 && static_cast<std::size_t>(at) < image.size());
    return image[static_cast<std::size_t>(at)];
}

// Writes the low eight bits of `value`.
inline void put_image_byte(ImageSpan image, int at, int value) {
    assert(at >= 0 && static_cast<std::size_t>(at) < image.size());
    image[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(value & 0xFF);
}

inline bool image_bit(ImageView image, Bit b) {
    return (image_byte(image, b.at) >> b.bit) & 1;
}

inline void put_image_bit(ImageSpan image, Bit b, bool on) {
    const int mask = 1 << b.bit;
    const int old = image_byte(image, b.at);
    put_image_byte(image, b.at, on ? (old | mask) : (old & ~mask));
}

inline int image_bits(ImageView image, BitField f) {
    return (image_byte(image, f.at) >> f.shift) & f.mask;
}

// ORs the field's value (cut to its width) into the byte; the image starts
// cleared, so this is how fields are written.
inline void or_image_bits(ImageSpan image, BitField f, int value) {
    put_image_byte(image, f.at, image_byte(image, f.at) | ((value & f.mask) << f.shift));
}

// High byte at `at`, low byte at `at` + 1.
inline int image_word(ImageView image, int at) {
    return image_byte(image, at) * 256 + image_byte(image, at + 1);
}

// Writes the low sixteen bits of `value`.
inline void put_image_word(ImageSpan image, int at, int value) {
    put_image_byte(image, at, value >> 8);
    put_image_byte(image, at + 1, value);
}

inline int high_nibble(int byte) {
    return (byte >> 4) & 0x0F;
}
inline int low_nibble(int byte) {
    return byte & 0x0F;
}

}  // namespace qn
