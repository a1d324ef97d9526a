// The screen of the read and program flows and its progress bar.
#include <algorithm>
#include <string>

#include "flows/flows.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr int SCALE_ROW = 14;
constexpr int BAR_ROW = 15;
constexpr int BAR_COLUMN = 10;
constexpr int BAR_CELLS = 61;
constexpr int BAR_FULL = 60;  // the last cell, 100%

constexpr std::string_view SCALE =
    "0%            25%            50%            75%            100%\n";

// Code page 437 box pieces: a tick every 5 %, a cross every 25 %.
std::uint8_t scale_cell(int i) {
    if (i == 0) return 0xC3;         // ├
    if (i == BAR_FULL) return 0xB4;  // ┤
    if (i % 15 == 0) return 0xC5;    // ┼
    if (i % 5 == 0) return 0xC1;     // ┴
    return 0xC4;                     // ─
}

}  // namespace

void show_progress(int current, int total) {
    if (total <= 0) total = 1;
    current = std::min(current, total);
    // -1 x 60 / total truncates to 0 once total exceeds 60, which would
    // fill the first cell of a bar meant to be empty.
    const int filled = current < 0 ? -1 : current * BAR_FULL / total;
    std::string bar(BAR_CELLS, ' ');
    for (int i = 0; i < BAR_CELLS; ++i)
        bar[std::size_t(i)] = char(i <= filled ? 0xDB : scale_cell(i));
    print_at(SCALE_ROW, BAR_COLUMN, SCALE);
    put_text_raw(BAR_ROW, BAR_COLUMN, bar);
}

void draw_transfer_screen(std::string_view title) {
    draw_screen_frame();
    show_screen_title(title);
    show_prompt("Please Wait.");
    show_message("Accessing Serial Bus.");
}

}  // namespace qn
