// The Service menu and the alignment screens it opens.
#pragma once
#include <cstdint>
#include <string_view>

#include "workspace/record.h"

namespace qn {

int run_service_menu(std::string_view title_prefix);

int run_squelch_volume_screen(std::string_view title_prefix);
// F8 of the squelch and volume screen: 0, RADIO_CANCELLED or a bus code.
int program_squelch_volume();
// The squelch and volume bytes of the workspace, with the two checks over
// them, into a controller image.
void put_squelch_volume_bytes(const Workspace& ws, std::uint8_t* image);

int run_wide_deviation_screen(std::string_view title_prefix);
// F6 and F8 of the radio-wide deviation screen.
int read_wide_deviation_values();
int program_wide_deviation_values();
// Every slot's transmit and CG deviation level from the seven radio-wide
// values, into the workspace and the image's deviation pairs.
void interpolate_channel_deviations(Workspace& ws, std::uint8_t* image);

}  // namespace qn
