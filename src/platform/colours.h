// DOS text attributes to terminal colours. DOS numbers its colours blue-first
// (1 is blue, 4 red), ANSI red-first (1 is red, 4 blue), so they go by table.
#pragma once
#include <cstdint>

namespace qn::platform {

// ANSI colour numbers 0-15 (8-15 the bright ones); -1 on monochrome terminals.
struct TerminalColour {
    int fg;
    int bg;
    bool bold;
    bool blink;
    bool reverse;
    bool operator==(const TerminalColour&) const = default;
};

// The ANSI number of DOS colour 0-15.
int ansi_colour(int dos_colour);
// How an attribute byte is shown on a terminal with this many colours
// (0 or 1 for monochrome). Bright foregrounds are colours 8-15 on 16-colour
// terminals and bold on 8-colour ones; on monochrome terminals a light
// background shows as reverse video and a bright foreground as bold.
TerminalColour terminal_colour(std::uint8_t attr, int colours);

}  // namespace qn::platform
