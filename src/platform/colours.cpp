#include "platform/colours.h"

namespace qn::platform {
namespace {

// DOS: black blue green cyan red magenta brown light-grey.
// ANSI: black red green yellow blue magenta cyan white.
constexpr int DOS_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int ansi_colour(int dos_colour) {
    return DOS_TO_ANSI[dos_colour & 7] + (dos_colour & 8);
}

TerminalColour terminal_colour(std::uint8_t attr, int colours) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    const bool blink = (attr & 0x80) != 0;
    const bool bright = (fg & 8) != 0;
    if (colours < 8) return {-1, -1, bright, blink, bg != 0};
    if (colours < 16) return {ansi_colour(fg & 7), ansi_colour(bg), bright, blink, false};
    return {ansi_colour(fg), ansi_colour(bg), false, blink, false};
}

}  // namespace qn::platform
