// The Service menu and the alignment screens it opens.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/results.h"
#include "radiolink/serial_bus.h"
#include "ui/menu.h"
#include "workspace/record.h"

namespace qn {

ScreenOutcome run_service_menu(std::string_view title_prefix, ScreenTexts texts);

ScreenOutcome run_squelch_volume_screen(std::string_view title_prefix, ScreenTexts texts);
// F8 of the squelch and volume screen: 0, RADIO_CANCELLED or a bus code.
int program_squelch_volume(ScreenTexts& texts);
// The squelch and volume bytes of the workspace, with the two checks over
// them, into a controller image.
void put_squelch_volume_bytes(const Workspace& ws, std::uint8_t* image);

ScreenOutcome run_wide_deviation_screen(std::string_view title_prefix, ScreenTexts texts);
// F6 and F8 of the radio-wide deviation screen.
BusResult read_wide_deviation_values();
int program_wide_deviation_values(ScreenTexts& texts);
// Every slot's transmit and CG deviation level from the seven radio-wide
// values, into the workspace and the image's deviation pairs.
void interpolate_channel_deviations(Workspace& ws, std::uint8_t* image);

ScreenOutcome run_channel_deviation_screen(std::string_view title_prefix, ScreenTexts texts);
// The synthesizer parameters of a channel's transmit frequency.
struct ChannelSynthesizer {
    double mhz = 0;
    int step_hz = 0, range_code = 0, prescaler = 0;
};
ChannelSynthesizer channel_synthesizer(const Workspace& ws, int slot);
// Tunes the radio to the channel when it is keyed; failures show at the
// next poll.
void tune_channel_frequency(int slot);
// F8 of the channel deviation screen: 0, RADIO_CANCELLED or a bus code.
int program_channel_deviation(ScreenTexts& texts, int slot);
// The slot's deviation pair and the checks over it, into a controller image.
void put_channel_deviation_pair(const Workspace& ws, int slot, std::uint8_t* image);

// What the signalling deviation screen's steps return when the radio
// answers with a reply of the wrong kind.
inline constexpr int SIGNALLING_WRONG_REPLY = 36;
ScreenOutcome run_signalling_deviation_screen(std::string_view title_prefix, ScreenTexts texts);
// The largest offset the screen allows: below the lowest channel transmit
// level (so that programming keeps it), at most 15.
int signalling_offset_limit(const Workspace& ws);
// Writes the two offsets into front-cover bytes 0x52 and 0x51 and their
// check 0x6E, from the words the radio reports.
int program_signalling_deviation(int sig_offset, int dtmf_offset);

}  // namespace qn
