// The controller image bytes that both the encoder and the alignment screens
// write: the squelch and volume settings, a slot's deviation pair and the
// radio-wide deviations. One writer each, so a screen's quick write gives the
// bytes a full programming would.
#pragma once
#include <string_view>

#include "codeplug/image_bytes.h"

namespace qn {

// The numbers are the caller's reading of the workspace; each byte takes
// their low eight bits. The constant pair at 0x060 follows the tone squelch
// text itself: "15" and "14" change its first byte, anything else does not.
struct SquelchVolume {
    int carrier;  // 0..15: bits above them would land in the tone's nibble
    int tone;
    std::string_view tone_text;
    int scan;
    int volume;
    int cra_volume;
};
void put_squelch_volume(ImageSpan image, const SquelchVolume& settings);

// Slot 1..99's pair: the transmit level (low five bits) with the fixed bit,
// and the CG level (low four bits). The pair's microphone gain bit and
// bit 7 stay as they were.
void put_deviation_pair(ImageSpan image, int slot, int tx_level, int cg_level);

// Radio-wide deviation `index` (T1..T5, R1, R2: 0..6).
void put_wide_deviation(ImageSpan image, int index, int value);

}  // namespace qn
