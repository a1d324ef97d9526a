/*
 * Writes squelch, volume and deviation settings into a controller image the caller holds, changing
 * it in place. The three functions share no state and can be called in any order. None of them
 * renews a check byte, so a caller changing bytes that one covers must recompute it afterwards.
 */
#include "codeplug/alignment_bytes.h"

#include <cassert>

#include "codeplug/controller_layout.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

// The squelch constant pair's first byte by tone squelch setting, and its second.
constexpr int SQUELCH_PAIR_15 = 0xA0;
constexpr int SQUELCH_PAIR_14 = 0x80;
constexpr int SQUELCH_PAIR_OTHER = 0x5B;
constexpr int SQUELCH_PAIR_SECOND = 0x30;

}  // namespace

void put_squelch_volume(ImageSpan image, const SquelchVolume& s) {
    put_image_byte(image, ctl::SQUELCH_PAIR,
                   s.tone_text == "15"   ? SQUELCH_PAIR_15
                   : s.tone_text == "14" ? SQUELCH_PAIR_14
                                         : SQUELCH_PAIR_OTHER);
    put_image_byte(image, ctl::SQUELCH_PAIR + 1, SQUELCH_PAIR_SECOND);
    // Tone 5 and carrier 3 give 0x53.
    put_image_byte(image, ctl::CARRIER_SQUELCH.at, (s.tone << 4) | s.carrier);
    put_image_byte(image, ctl::SCAN_SQUELCH, s.scan);
    put_image_byte(image, ctl::VOLUME, s.volume);
    put_image_byte(image, ctl::CRA_VOLUME, s.cra_volume);
}

void put_deviation_pair(ImageSpan image, int slot, int tx_level, int cg_level) {
    const ImageSpan pair = image.subspan(ctl::deviation_pair_offset(slot), ctl::PAIR_SIZE);
    // The old level is cleared first because the new one is ORed in: 10 over a leftover 21 would
    // read as 31.
    put_image_byte(pair, ctl::PAIR_DEVIATION,
                   image_byte(pair, ctl::PAIR_DEVIATION) &
                       ~(ctl::PAIR_TX_DEVIATION.mask << ctl::PAIR_TX_DEVIATION.shift));
    or_image_bits(pair, ctl::PAIR_TX_DEVIATION, tx_level);
    put_image_bit(pair, ctl::PAIR_FIXED, true);
    put_image_byte(pair, ctl::PAIR_CG, 0);
    or_image_bits(pair, ctl::PAIR_CG_DEVIATION, cg_level);
}

void put_wide_deviation(ImageSpan image, int index, int value) {
    assert(index >= 0 && index < WIDE_DEVIATION_COUNT);
    put_image_byte(image, ctl::WIDE_DEVIATIONS + index, value);
}

}  // namespace qn
