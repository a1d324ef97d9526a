// Translating the controller codeplug image (codeplug/controller_layout.h) to
// the workspace and back.
//
// The decoder never fails: a value out of its range leaves the field at its
// default, so a damaged or foreign image gives a workspace that mixes radio
// values with defaults. The encoder never fails either: values too large for
// their byte are written as their low eight bits.
#pragma once
#include <cstdint>

#include "codeplug/controller_layout.h"
#include "workspace/bandsplit.h"
#include "workspace/record.h"

namespace qn {

// Defaults, then the image, with the ROM version the read flow asked the
// radio for (as read_rom_version reports it: 0 for a ROM this program does
// not know). Also sets wide_deviation_values.
void decode_controller_image(ConstControllerImage image, std::uint8_t rom_version, Workspace& ws);
// The same on the process buffers (workspace/buffers.h).
void decode_controller_codeplug(std::uint8_t rom_version);

// Decodes the channel blocks of slots first..last (first is 1 or 17) into the
// channel records. `channel_count` is the image's channel count (byte 0x079
// plus 1, or the model's own count); slots beyond it get no frequencies. From
// slot 1, a workspace whose `bandsplit` is "0" gets one inferred from the
// receive frequencies.
void decode_channels(ConstControllerImage image, Workspace& ws, int first, int last,
                     int channel_count);

// The program-radio flow's encoder, on the process buffers. The flow has
// cleared the image and put back the radio's bytes 0x1D4..0x1F3, which the
// encoder leaves alone; every byte it does not write stays as it was.
void encode_controller_codeplug();
// The same on given buffers. Marks every encoded slot's `tx_flag_37` and
// `rx_flag_38` "E", and `receive_only` "E" where it has no transmit frequency.
void encode_controller_codeplug(Workspace& ws, ControllerImage image);

// Encodes the channel records of slots first..last (first is 1 or 17) into
// their channel blocks and deviation pairs, with the band's IF offset (added
// to a receive frequency to give its synthesizer frequency) and prescaler
// moduli.
void encode_channels(Workspace& ws, ControllerImage image, int first, int last,
                     const BandRow& band);

// Exclusive bounds of the synthesizer frequencies the encoder makes counters
// for; the decoder reads no frequency outside them.
inline constexpr std::int32_t SYNTHESIZER_MIN_HZ = 20'000'000;
inline constexpr std::int32_t SYNTHESIZER_MAX_HZ = 600'000'000;

struct SynthesizerCounters {
    int a;
    int b;
};

// The counters A and B that make step x ((P + 1) x A + P x B) = hz (rounded
// down to the step), with A in 1..P.
SynthesizerCounters synthesizer_counters(std::int32_t hz, int step_hz, int prescaler);

// The period word of a CG tone of `tenths` of Hz, as the encoder writes it:
// nearest(460800 / (12 f)), 0 for a tone of 0 or less.
std::int64_t cg_tone_period_word(std::int64_t tenths);

// `channel_count` when it is 1..99, else 0.
int workspace_channel_count(const Workspace& ws);

}  // namespace qn
