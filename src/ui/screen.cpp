/*
 * Draws text, colours and boxes into the cell grid held by the platform layer, and passes key
 * reading and the bell on to that layer. Text goes through console_put, which advances the cursor,
 * wraps at the right edge, scrolls at the bottom and keeps the colours already there. Runs, areas
 * and boxes write cells directly and skip whatever falls outside the grid. Saving and restoring an
 * area share one static copy of the screen, so a restore must follow the save of the same area,
 * with no overlapping save between them.
 */
#include "ui/screen.h"

#include "platform/keyboard.h"
#include "ui/frame.h"

namespace qn {
namespace {

platform::ScreenState& scr() {
    return platform::screen_state();
}

bool on_screen(int row, int column) {
    return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLS;
}

// Each cell is kept at its own screen position, so there is one level only: a second save over the
// same cells replaces the first, while areas that do not overlap can be held together.
ScreenCell saved[SCREEN_ROWS][SCREEN_COLS];

// The screen moves up one row, as console output does past the last row.
void scroll_up() {
    auto& s = scr();
    // Goes from the top down, so each row is read before it is overwritten. Colours move up with
    // their characters.
    for (int r = 1; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) s.cells[r - 1][c] = s.cells[r][c];
    for (int c = 0; c < SCREEN_COLS; ++c) s.cells[SCREEN_ROWS - 1][c] = {' ', ATTR_NORMAL};
}

void line_feed() {
    auto& s = scr();
    // On the last row the cursor row stays put and the contents move instead.
    if (s.cursor_row >= SCREEN_ROWS - 1)
        scroll_up();
    else
        ++s.cursor_row;
}

// One character of console output at the cursor, keeping the cell's colour.
void console_put(std::uint8_t ch) {
    auto& s = scr();
    if (!on_screen(s.cursor_row, s.cursor_col)) return;
    s.cells[s.cursor_row][s.cursor_col].ch = ch;
    // The wrap happens as soon as the last column is written. A character put at row 24, column 79
    // therefore scrolls the screen at once, without waiting for the next one.
    if (++s.cursor_col >= SCREEN_COLS) {
        s.cursor_col = 0;
        line_feed();
    }
}

// Writes the character count times along the screen from (row, column),
// without moving the cursor; with attribute < 0 colours are kept.
void fill_run(int row, int column, std::uint8_t ch, int count, int attribute) {
    if (!on_screen(row, column)) return;
    // Counted as one long line of cells, so a run goes on into the next row: from row 2, column
    // 78, a count of 4 fills 2/78, 2/79, 3/0 and 3/1. It stops at the last cell and does not
    // scroll.
    int index = row * SCREEN_COLS + column;
    for (int i = 0; i < count && index < SCREEN_ROWS * SCREEN_COLS; ++i, ++index) {
        ScreenCell& cell = scr().cells[index / SCREEN_COLS][index % SCREEN_COLS];
        cell.ch = ch;
        if (attribute >= 0) cell.attr = std::uint8_t(attribute);
    }
}

void set_attributes(int row, int column, int width, std::uint8_t attribute) {
    for (int i = 0; i < width; ++i) {
        if (!on_screen(row, column + i)) continue;
        // The cursor ends up on the last cell coloured, so a caller that shows the cursor must
        // place it afterwards.
        move_cursor(row, column + i);
        scr().cells[row][column + i].attr = attribute;
    }
}

// Goes by the row alone: row 3 gives the normal colour, row 10 the work colour and row 23 that of
// the key bar.
std::uint8_t band_attribute(int row) {
    if (row >= 22) return ATTR_KEY_BAR;
    if (row >= 6) return ATTR_WORK;
    return ATTR_NORMAL;
}

// A box must end above the function-key bar and left of the right border.
bool box_fits(int row, int column, int height, int width) {
    // Row 5 with height 18 passes (5 + 18 = 23); height 19 does not. A box partly above or left of
    // the screen passes too, and its cells outside the grid are skipped when it is drawn, saved or
    // restored.
    return !(row + height <= 0 || column + width <= 0 || row + height > 23 || column + width > 78);
}

template <typename F>
void for_each_cell(int row, int column, int height, int width, F f) {
    for (int r = row; r < row + height; ++r)
        for (int c = column; c < column + width; ++c)
            if (on_screen(r, c)) f(r, c);
}

}  // namespace

void hide_cursor() {
    scr().cursor_visible = false;
}
void show_cursor() {
    scr().cursor_visible = true;
}

// A negative position leaves the cursor where it was, and text printed next goes there. A position
// past the grid is stored, and console_put then drops the characters.
void move_cursor(int row, int column) {
    if (row < 0 || column < 0) return;
    scr().cursor_row = row;
    scr().cursor_col = column;
}

void print_at(int row, int column, std::string_view text) {
    move_cursor(row, column);
    for (char c : text) {
        if (c == '\n') {
            scr().cursor_col = 0;
            line_feed();
        } else if (c == '\r') {
            scr().cursor_col = 0;
        } else {
            console_put(std::uint8_t(c));
        }
    }
}

void put_text_raw(int row, int column, std::string_view text) {
    move_cursor(row, column);
    for (char c : text) console_put(std::uint8_t(c));
}

void clear_screen() {
    for (auto& row : scr().cells)
        for (auto& cell : row) cell = {' ', ATTR_NORMAL};
}

void paint_screen_colours() {
    clear_screen();
    move_cursor(0, 0);
    fill_run(0, 0, ' ', SCREEN_ROWS * SCREEN_COLS, ATTR_NORMAL);
    struct Band {
        int row, column, width, height;
        std::uint8_t attribute;
    };
    using namespace frame;
    // Painted in this order, so where two bands overlap the later one decides the colour.
    static constexpr Band bands[] = {
        {PRODUCT_ROW, HEADER_COLUMN, HEADER_WIDTH, 4, ATTR_WORK},
        {PROMPT_ROW, TEXT_COLUMN, TEXT_WIDTH, PROMPT_ROWS, ATTR_WORK},
        {MESSAGE_ROW, TEXT_COLUMN, TEXT_WIDTH, MESSAGE_ROWS, ATTR_BRIGHT},
        {WORK_FIRST_ROW, WORK_COLUMN, WORK_WIDTH, WORK_ROWS, ATTR_WORK},
        {KEY_BAR_ROW, 0, SCREEN_COLS, KEY_BAR_ROWS, ATTR_KEY_BAR},
        {FAMILY_ROW, HEADER_COLUMN, 10, 1, ATTR_BRIGHT},
        {MODEL_ROW, ID_COLUMN, MODEL_WIDTH, 1, ATTR_BRIGHT},
        {SERIAL_ROW, ID_COLUMN, SERIAL_WIDTH, 1, ATTR_BRIGHT},
        {TITLE_ROW, TITLE_COLUMN, HEADER_WIDTH, 1, ATTR_BRIGHT},
    };
    for (const Band& b : bands) paint_area(b.row, b.column, b.width, b.height, b.attribute);
}

// Blanks the text as well as setting the colour. The width is not clipped at the right edge: what
// goes beyond column 79 runs on into the next row.
void paint_area(int row, int column, int width, int height, std::uint8_t attribute) {
    for (int r = row; r < row + height; ++r) fill_run(r, column, ' ', width, attribute);
}

void repeat_char(int row, int column, std::uint8_t character, int count) {
    fill_run(row, column, character, count, -1);
}

void clear_work_rows(int first_row, int count) {
    for (int r = first_row; r < first_row + count; ++r)
        fill_run(r, frame::WORK_COLUMN, ' ', frame::WORK_WIDTH, -1);
}

void clear_work_area() {
    clear_work_rows(frame::WORK_FIRST_ROW, frame::WORK_ROWS);
}

void highlight_field(int row, int column, int width) {
    set_attributes(row, column, width, ATTR_HIGHLIGHT);
}

void highlight_field_blinking(int row, int column, int width) {
    set_attributes(row, column, width, ATTR_BLINKING);
}

// The colour comes from the row's band, not from what the cells had before they were highlighted.
void unhighlight_field(int row, int column, int width) {
    set_attributes(row, column, width, band_attribute(row));
}

// Changes characters only; colours and the inside of the box stay, so a caller wanting an empty
// box clears the window as well. The corners come last, after the edges that stop one cell short
// of them.
void draw_double_box(int row, int column, int height, int width) {
    if (!box_fits(row, column, height, width)) return;
    const int bottom = row + height - 1, right = column + width - 1;
    auto put = [](int r, int c, std::uint8_t ch) {
        if (on_screen(r, c)) scr().cells[r][c].ch = ch;
    };
    for (int c = column + 1; c < right; ++c) {
        put(row, c, 0xCD);
        put(bottom, c, 0xCD);
    }
    for (int r = row + 1; r < bottom; ++r) {
        put(r, column, 0xBA);
        put(r, right, 0xBA);
    }
    put(row, column, 0xC9);
    put(row, right, 0xBB);
    put(bottom, column, 0xC8);
    put(bottom, right, 0xBC);
}

void clear_window(int row, int column, int height, int width, std::uint8_t attribute) {
    for_each_cell(row, column, height, width, [&](int r, int c) {
        scr().cells[r][c] = {' ', attribute};
    });
}

// Refuses the same rectangles as restore_screen_area, so a box too large to save is not later
// overwritten with stale cells.
void save_screen_area(int row, int column, int height, int width) {
    if (!box_fits(row, column, height, width)) return;
    for_each_cell(row, column, height, width,
                  [](int r, int c) { saved[r][c] = scr().cells[r][c]; });
}

void restore_screen_area(int row, int column, int height, int width) {
    if (!box_fits(row, column, height, width)) return;
    for_each_cell(row, column, height, width,
                  [](int r, int c) { scr().cells[r][c] = saved[r][c]; });
}

void read_screen_text(int row, int column, std::string& buffer, int width) {
    // Row 0 is refused, and the stretch may reach column 78 at most. Columns left of 0 add nothing
    // to the buffer, and a stretch of blanks gives an empty string.
    if (!(row > 0 && row <= 24 && column + width > 0 && column + width <= 79)) return;
    buffer.clear();
    for (int c = column; c < column + width; ++c)
        if (on_screen(row, c)) buffer.push_back(char(scr().cells[row][c].ch));
    while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
}

int get_key() {
    return platform::read_key();
}
int get_key_or_paste(std::vector<int>& paste) {
    return platform::read_key_or_paste(&paste);
}

void flush_keyboard() {
    platform::discard_keys();
}
bool key_waiting() {
    return platform::key_is_waiting();
}
bool key_arrives_before(std::int64_t deadline_us) {
    return platform::wait_for_key_until(deadline_us);
}
void beep() {
    platform::ring_bell();
}

ScreenCell screen_cell(int row, int column) {
    if (!on_screen(row, column)) return {' ', ATTR_NORMAL};
    return scr().cells[row][column];
}

}  // namespace qn
