// The live side of alignment: register sequences that put the radio into an
// alignment state and tune its synthesizer, and the messages that carry a
// value the technician is adjusting. Every command returns a bus result code
// (0 on success) and sends nothing after a failing message.
#pragma once
#include <cstdint>

#include "radiolink/serial_bus.h"
#include "workspace/record.h"

namespace qn {

// Before either preparation has read one.
inline constexpr std::uint8_t DEFAULT_ALIGNMENT_ROM_VERSION = 0xF5;
// From this version on the radio prepares itself.
inline constexpr std::uint8_t SELF_PREPARING_ROM_VERSION = 0xF5;

// Radio channels the knob can report; anything else reads as 0.
inline constexpr int FIRST_RADIO_CHANNEL = 1, LAST_RADIO_CHANNEL = 98;

BusResult send_squelch_value(int value);
BusResult send_volume_value(int value);
// Reference value a, transmit value b; `reference` when a reference
// deviation field is being aligned.
BusResult send_deviation_values(int reference_value, int transmit_value, bool reference);

// The channel the radio's knob is on, 0 when it reports none of 1..98.
BusResult read_radio_channel(int* channel);
// *keyed is 1 unless the radio says it is not transmitting; *reload is 1
// when it is keyed and has lost its alignment frequency. After a failed
// first read they stay 1 and 0.
BusResult read_transmit_state(const Workspace& ws, int* keyed, int* reload);

// The synthesizer words of an alignment frequency, as set_alignment_frequency
// sends them to registers 0x8D, 0x8E, 0x8F and 0x90.
struct SynthesizerWords {
    std::uint8_t high, low, a, range;
};
SynthesizerWords alignment_synthesizer_words(double mhz, int step_hz, int range_code,
                                             int prescaler);
BusResult set_alignment_frequency(double mhz, int step_hz, int range_code, int prescaler);

BusResult prepare_transmit_alignment();
BusResult prepare_reference_alignment();
// Each preparation's last known ROM version.
std::uint8_t transmit_alignment_rom_version();
std::uint8_t reference_alignment_rom_version();
// Back to DEFAULT_ALIGNMENT_ROM_VERSION, as at start-up.
void reset_alignment_rom_versions();

}  // namespace qn
