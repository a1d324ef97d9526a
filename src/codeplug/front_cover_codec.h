// Translating the front-cover codeplug image (codeplug/front_cover_layout.h)
// to workspace lines 5 to 11 and back. Neither direction can fail: the
// encoder clamps or replaces out-of-range workspace values.
#pragma once
#include <cstdint>

#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_layout.h"
#include "workspace/record.h"

namespace qn {

// The read-radio flow's decoder, on the process buffers. Runs after the
// controller decoder, whose channel labels it refers to.
void decode_front_cover_codeplug();
// The same on given buffers; of the controller image only the channel count
// byte is read.
void decode_front_cover_codeplug(ConstFrontCoverImage image, ConstControllerImage controller,
                                 Workspace& ws);

// Builds the whole image from the workspace. `front_cover_version` is what
// the radio's front cover reported; only versions above 1 know the "RAT"
// unit ID mode.
void encode_front_cover_codeplug(int front_cover_version, const Workspace& ws,
                                 FrontCoverImage image);

struct DeviationBounds {
    int highest;      // -99 when no slot qualifies
    int lowest;       // 100 when no slot qualifies
    int lowest_slot;  // the first slot with the lowest; 0 when none
};

// The highest and lowest `tx_deviation_level` over slots 1 to
// workspace_channel_count whose receive and transmit frequencies are both set.
DeviationBounds channel_deviation_bounds(const Workspace& ws);

// The singletone level byte for a key tone of `hz`: the tone generator's
// level curve, truncated, its low eight bits, at most 127.
int singletone_level(int hz);

}  // namespace qn
