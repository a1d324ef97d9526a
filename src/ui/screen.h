// Screen primitives: the only code above the platform that writes cells or
// reads keys. Rows 0-24, columns 0-79; every operation takes the row first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace qn {

using ScreenCell = platform::ScreenCell;

inline constexpr int SCREEN_ROWS = platform::SCREEN_ROWS;
inline constexpr int SCREEN_COLS = platform::SCREEN_COLS;

// Attributes in use.
inline constexpr std::uint8_t ATTR_NORMAL = 0x07;     // grey on black
inline constexpr std::uint8_t ATTR_WORK = 0x0A;       // light green on black
inline constexpr std::uint8_t ATTR_KEY_BAR = 0x0B;    // light cyan on black
inline constexpr std::uint8_t ATTR_BOX = 0x0E;        // yellow on black
inline constexpr std::uint8_t ATTR_BRIGHT = 0x0F;     // bright white on black
inline constexpr std::uint8_t ATTR_HIGHLIGHT = 0x70;  // black on light grey
inline constexpr std::uint8_t ATTR_BLINKING = 0xF0;   // blinking black on light grey

void hide_cursor();
void show_cursor();
void move_cursor(int row, int column);
// Writes from the cursor as console output, keeping colours; "\n" is CR LF.
void print_at(int row, int column, std::string_view text);
void clear_screen();
void paint_screen_colours();
void paint_area(int row, int column, int width, int height, std::uint8_t attribute);
void repeat_char(int row, int column, std::uint8_t character, int count);
void clear_work_area();
void clear_work_rows(int first_row, int count);
void highlight_field(int row, int column, int width);
void highlight_field_blinking(int row, int column, int width);
void unhighlight_field(int row, int column, int width);
void draw_double_box(int row, int column, int height, int width);
void clear_window(int row, int column, int height, int width, std::uint8_t attribute);
void save_screen_area(int row, int column, int height, int width);
void restore_screen_area(int row, int column, int height, int width);
// Leaves the buffer untouched when the stretch is out of bounds.
void read_screen_text(int row, int column, std::string& buffer, int width);
// Shows the screen and waits for the next key; keys typed ahead (a paste, a
// burst over a slow link) wait their turn in order.
int get_key();
// The same, but a bracketed paste comes whole: key::PASTE, with its codes
// (line ends as key::ENTER) in paste.
int get_key_or_paste(std::vector<int>& paste);
// Drops every key already typed.
void flush_keyboard();
bool key_waiting();

// Held for the length of an operation that waits on no key (a read, a
// program, a print): keys typed meanwhile are dropped when it ends, so that
// they do not act on the screen that follows.
class KeysTypedMeanwhileDropped {
public:
    KeysTypedMeanwhileDropped() = default;
    ~KeysTypedMeanwhileDropped() { flush_keyboard(); }
    KeysTypedMeanwhileDropped(const KeysTypedMeanwhileDropped&) = delete;
    KeysTypedMeanwhileDropped& operator=(const KeysTypedMeanwhileDropped&) = delete;
};
// Waits until a key is waiting (true; get_key then reads it) or the clock
// seam reaches the deadline in microseconds (false), never spinning.
bool key_arrives_before(std::int64_t deadline_us);
void beep();

// Writes the bytes as they are, without treating any as a control code.
void put_text_raw(int row, int column, std::string_view text);
// The cell, for displays and tests; out of range gives a blank.
ScreenCell screen_cell(int row, int column);

}  // namespace qn
