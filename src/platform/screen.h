// Screen seam: the 25 x 80 cells in memory are the truth; a renderer, when
// one is installed, shows them on a terminal.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qn::platform {

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLS = 80;

// A code page 437 character and a DOS attribute byte (bits 0-3 foreground,
// 4-6 background, 7 blink).
struct ScreenCell {
    std::uint8_t ch;
    std::uint8_t attr;
    bool operator==(const ScreenCell&) const = default;
};

struct ScreenState {
    ScreenCell cells[SCREEN_ROWS][SCREEN_COLS];
    int cursor_row;
    int cursor_col;
    bool cursor_visible;
};

ScreenState& screen_state();

struct Renderer {
    void (*present)(const ScreenState& screen);
    void (*bell)();
};

// nullptr: headless, nothing is shown.
void use_renderer(const Renderer* renderer);
// Shows the cells as they are now; cheap when nothing changed.
void present_screen();
void ring_bell();
// Every bell since start, for tests.
long bell_count();

}  // namespace qn::platform

namespace qn::platform {
// Text for the normal terminal, written by main() once the full-screen
// display is gone (the start-up memory failure report).
void queue_console_text(std::string_view text);
std::string take_console_text();
}  // namespace qn::platform
