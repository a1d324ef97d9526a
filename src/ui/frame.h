// The one screen frame: header boxes, work area, function-key bar, the
// message and status rows, the title screen and the modal message box.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/results.h"

namespace qn {

// What a run shows in the header's text rows besides its prompt: the two
// message rows' text for the next drawing, and the status line as last set
// (the second message row). Each menu run and screen run owns one.
struct ScreenTexts {
    std::string message;
    std::string status;
};

// Where the frame puts things (rows 0-24, columns 0-79), for the screens
// and their tests.
namespace frame {
// The left header box: product, family and version; model and serial number.
inline constexpr int HEADER_COLUMN = 1, HEADER_WIDTH = 39, DIVIDER_COLUMN = 40;
inline constexpr int PRODUCT_ROW = 1, FAMILY_ROW = 2, VERSION_ROW = 3;
inline constexpr int PAGE_ROW = 3, PAGE_WIDTH = 13;  // over the version
inline constexpr int ID_LABEL_COLUMN = 14, ID_COLUMN = 20;
inline constexpr int MODEL_ROW = 2, MODEL_WIDTH = 15, SERIAL_ROW = 3, SERIAL_WIDTH = 10;
inline constexpr int TITLE_ROW = 4, TITLE_COLUMN = 1, TITLE_WIDTH = 38;
// The right header box: prompt rows, message rows and the status line,
// which is the second message row.
inline constexpr int TEXT_COLUMN = 41, TEXT_WIDTH = 38;
inline constexpr int PROMPT_ROW = 1, PROMPT_ROWS = 2;
inline constexpr int MESSAGE_ROW = 3, MESSAGE_ROWS = 2;
inline constexpr int STATUS_ROW = 4;
// The work area between the header and the key bar.
inline constexpr int WORK_FIRST_ROW = 6, WORK_LAST_ROW = 20, WORK_ROWS = 15;
inline constexpr int WORK_COLUMN = 1, WORK_WIDTH = 78;
inline constexpr int KEY_LIST_ROW = 9, KEY_LIST_COLUMN = 7;  // F1 here, F10 nine rows down
// The key bar: the key numbers, then two rows of labels, a slot per key.
inline constexpr int KEY_BAR_ROW = 22, KEY_BAR_ROWS = 3;
inline constexpr int KEY_LABEL_ROW = 23, KEY_LABEL_ROWS = 2, KEY_SLOT_WIDTH = 8;
}  // namespace frame

inline constexpr std::string_view NOT_VALID_ENTRY = "Not a Valid Entry.";

inline constexpr std::string_view PRODUCT_LINE = "HALVERIN Field Tuning Workbench";
inline constexpr std::string_view MODEL_FAMILY = "QN3300";
// Shown in the header where the page indicator goes, so at most 13 characters.
inline constexpr std::string_view VERSION_STRING = "Version " QN_VERSION;
inline constexpr std::string_view RELEASE_DATE = "23 December 2026";

using KeyTexts = std::array<std::string_view, 10>;  // F1..F10

void draw_screen_frame();
void show_model_and_serial(std::string_view model, std::string_view serial);
void show_screen_title(std::string_view title);
void show_page_indicator(int page, int total);
void show_title_screen();
void show_key_list(const KeyTexts& texts);
void show_key_labels(const KeyTexts& labels);
void show_field_labels(int row, int column, const std::string_view* labels, int count,
                       int colon_column);
void show_prompt(std::string_view text);
void show_message(std::string_view text);
void show_status(std::string_view text);
// Clears the status line; the message's second line, which it covers, shows again.
void clear_status();
// As before any message was shown (a test starting over).
void forget_message_rows();
// "SERIAL BUS ACCESS ERROR nnn", kept as the status.
void show_serial_bus_error(ScreenTexts& texts, int code);
// A box in the work area around '|'-separated lines: two cells of border
// and margin on each side, centred. Message boxes and boxes that hold a
// field are placed alike.
struct BoxLayout {
    int row, column, height, width;
    std::vector<std::string_view> lines;  // each cut at 78 characters

    int text_row(int line) const { return row + 2 + line; }
    int text_column() const { return column + 2; }
};
BoxLayout box_layout(std::string_view text);
// Eleven lines fill the work area; more would run over the header.
bool box_fits(const BoxLayout& box);
// Keeps what the box covers, then draws it with its lines.
void open_box(const BoxLayout& box);
// Puts back what the box covered.
void close_box(const BoxLayout& box);

// ScreenResult::ok with the closing key in *key, or ScreenResult::refused
// when the box does not fit.
// allowed_keys holds key codes as bytes; a leading '*' allows any key.
// The status line shows texts.status again once the box is answered.
// Keys that come within settle_us of the box being shown are dropped as
// well: for a box whose answer cannot be undone, nobody has read it yet.
ScreenResult show_message_box(const ScreenTexts& texts, std::string_view text,
                              std::string_view allowed_keys, int* key = nullptr,
                              std::int64_t settle_us = 0);

// A screen's title: the opener's prefix and the screen's name, 39 characters at most.
std::string make_title(std::string_view prefix, std::string_view name);

}  // namespace qn
