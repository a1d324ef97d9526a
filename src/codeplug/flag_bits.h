// The forms the codec tables (codeplug/controller_fields.h,
// codeplug/front_cover_fields.h) are written in, and how both directions
// read them.
#pragma once
#include <cstddef>

#include "codeplug/image_bytes.h"
#include "workspace/record.h"

namespace qn {

// A workspace letter kept as one image bit: the encoder sets the bit exactly
// when the field holds `when_set`; the decoder writes `when_set` or
// `when_clear`. In a channel table the field is within the channel record
// and the bit within the channel block.
struct FlagBit {
    Field field;
    Bit bit;
    char when_set = 'E';
    char when_clear = 'D';
};

inline void decode_flag_bit(ImageView image, const FlagBit& row, Workspace& ws, Field f) {
    set_field_char(ws, f, image_bit(image, row.bit) ? row.when_set : row.when_clear);
}

inline void encode_flag_bit(const Workspace& ws, Field f, const FlagBit& row, ImageSpan image) {
    put_image_bit(image, row.bit, field_char(ws, f) == row.when_set);
}

// An enumerated value: its letters by code, 0 for a code without a letter.
// The code of `letter`, or -1 when no code has it.
template <std::size_t N>
constexpr int letter_code(const char (&letters)[N], char letter) {
    for (std::size_t code = 0; code < N; ++code) {
        if (letters[code] != 0 && letters[code] == letter) return static_cast<int>(code);
    }
    return -1;
}

// One of several bits that each stand for a letter of one field.
struct LetterBit {
    char letter;
    Bit bit;
};

}  // namespace qn
