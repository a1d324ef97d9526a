/*
 * Draws the parts screens have in common: the frame and its header, the key bar, the prompt,
 * message and status rows, and message boxes over the work area. Texts use a bar character to
 * separate lines and are cut to the space they are given. The message and status functions share
 * the remembered second line of the message, so they must be used together rather than writing to
 * those rows directly. A box is laid out, checked for fit, opened and closed with the same layout,
 * since closing restores the area that opening saved.
 */
#include "ui/frame.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "core/results.h"
#include "platform/clock.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/record.h"

namespace qn {

using namespace frame;

namespace {

// The pieces are views into the text, which must outlive them. Empty pieces are kept: "A||B" gives
// three lines, and an empty text gives one empty line, so the result is never empty.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// The message's second line shares its row with the status line: a status
// covers it while it has a text and gives it back when cleared, so that a
// two-line message stays whole however often the status changes.
std::string message_second_line;

// Texts from the radio may hold a NUL, which ends them as it ends a C string.
std::string_view up_to_nul(std::string_view text, std::size_t limit) {
    text = text.substr(0, std::min(limit, text.size()));
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

void draw_border_line(int row, std::uint8_t left, std::uint8_t middle, std::uint8_t right,
                      std::uint8_t fill) {
    repeat_char(row, 0, left, 1);
    repeat_char(row, HEADER_COLUMN, fill, HEADER_WIDTH);
    repeat_char(row, DIVIDER_COLUMN, middle, 1);
    repeat_char(row, TEXT_COLUMN, fill, TEXT_WIDTH);
    repeat_char(row, SCREEN_COLS - 1, right, 1);
}

}  // namespace

// The name gives way first: a prefix of 30 characters leaves room for 9 of the name.
std::string make_title(std::string_view prefix, std::string_view name) {
    std::string title(prefix);
    title += name;
    if (title.size() > 39) title.resize(39);
    return title;
}

void draw_screen_frame() {
    paint_screen_colours();
    // Otherwise clearing the status on the new screen would bring back a line of the previous
    // screen's message.
    message_second_line.clear();
    draw_border_line(0, 0xC9, 0xCB, 0xBB, 0xCD);
    for (int row = PROMPT_ROW; row <= STATUS_ROW; ++row) {
        repeat_char(row, 0, 0xBA, 1);
        repeat_char(row, DIVIDER_COLUMN, 0xBA, 1);
        repeat_char(row, SCREEN_COLS - 1, 0xBA, 1);
    }
    // The divider between header and texts ends at this line; below it only the outer sides are
    // drawn, leaving the work area whole.
    draw_border_line(WORK_FIRST_ROW - 1, 0xCC, 0xCA, 0xB9, 0xCD);
    for (int row = WORK_FIRST_ROW; row <= WORK_LAST_ROW; ++row) {
        repeat_char(row, 0, 0xBA, 1);
        repeat_char(row, SCREEN_COLS - 1, 0xBA, 1);
    }
    repeat_char(WORK_LAST_ROW + 1, 0, 0xD3, 1);
    repeat_char(WORK_LAST_ROW + 1, WORK_COLUMN, 0xC4, WORK_WIDTH);
    repeat_char(WORK_LAST_ROW + 1, SCREEN_COLS - 1, 0xBD, 1);
    print_at(PRODUCT_ROW, HEADER_COLUMN, PRODUCT_LINE);
    print_at(FAMILY_ROW, HEADER_COLUMN, MODEL_FAMILY);
    print_at(MODEL_ROW, ID_LABEL_COLUMN, "MODEL:");
    print_at(VERSION_ROW, HEADER_COLUMN, VERSION_STRING);
    print_at(SERIAL_ROW, ID_LABEL_COLUMN, "  S/N:");
    // Without a workspace the two values are left blank.
    if (workspace)
        show_model_and_serial(field_text(*workspace, wsf::model_number),
                              field_text(*workspace, wsf::serial_number));
    else
        show_model_and_serial("", "");
    for (int i = 1; i <= 10; ++i) {
        char number[8];
        // The left-aligned number makes each text five cells wide, "  F1 " as well as "  F10".
        std::snprintf(number, sizeof number, "  F%-2d", i);
        print_at(KEY_BAR_ROW, KEY_SLOT_WIDTH * (i - 1), number);
    }
}

// Both fields are blanked to their full width first, so a shorter value leaves nothing of the one
// before.
void show_model_and_serial(std::string_view model, std::string_view serial) {
    repeat_char(MODEL_ROW, ID_COLUMN, ' ', MODEL_WIDTH);
    put_text_raw(MODEL_ROW, ID_COLUMN, up_to_nul(model, MODEL_WIDTH));
    repeat_char(SERIAL_ROW, ID_COLUMN, ' ', SERIAL_WIDTH);
    put_text_raw(SERIAL_ROW, ID_COLUMN, up_to_nul(serial, SERIAL_WIDTH));
}

void show_screen_title(std::string_view title) {
    repeat_char(TITLE_ROW, TITLE_COLUMN, ' ', HEADER_WIDTH);
    print_at(TITLE_ROW, TITLE_COLUMN, title.substr(0, TITLE_WIDTH));
}

// The padded numbers keep the text at 13 characters for values up to 99, so "PAGE 9 " fully covers
// "PAGE 10". A total of 0 blanks the indicator.
void show_page_indicator(int page, int total) {
    if (total == 0) {
        repeat_char(PAGE_ROW, HEADER_COLUMN, ' ', PAGE_WIDTH);
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "PAGE %-2d OF %-2d", page, total);
    print_at(PAGE_ROW, HEADER_COLUMN, text);
}

// Waits for one key and discards it.
void show_title_screen() {
    clear_screen();
    print_at(16, 25, "QN3300 FIELD TUNING WORKBENCH");
    print_at(20, 16, VERSION_STRING);
    print_at(20, 56, RELEASE_DATE);
    print_at(22, 28, "Press Any Key To Continue");
    get_key();
}

void show_key_list(const KeyTexts& texts) {
    for (int i = 1; i <= 10; ++i) {
        char lead[16];
        std::snprintf(lead, sizeof lead, "F%-2d - ", i);
        std::string line = lead;
        line += texts[i - 1];
        print_at(KEY_LIST_ROW + i - 1, KEY_LIST_COLUMN, line);
    }
}

// Builds both rows in memory, then prints them. Each label is centred under its key's slot, on at
// most two lines; the limit of 23 characters includes the separating bar.
void show_key_labels(const KeyTexts& labels) {
    clear_window(KEY_LABEL_ROW, 0, KEY_LABEL_ROWS, SCREEN_COLS, ATTR_KEY_BAR);
    std::string lines[2] = {std::string(79, ' '), std::string(79, ' ')};
    for (int i = 1; i <= 10; ++i) {
        const int centre = 3 + KEY_SLOT_WIDTH * (i - 1);
        int k = 0;
        for (std::string_view piece : split_lines(labels[i - 1].substr(0, 23))) {
            // An empty piece takes up no row, so a label with a leading bar still starts on the
            // first row.
            if (piece.empty()) continue;
            if (k == 2) break;
            // For F1 the centre is 3: a piece of four characters starts at 3 - 5 / 2 = 1 and fills
            // columns 1 to 4. Characters falling outside the 79 columns are dropped.
            int start = centre - (int(piece.size()) + 1) / 2;
            for (int j = 0; j < int(piece.size()); ++j)
                if (start + j >= 0 && start + j < 79) lines[k][start + j] = piece[j];
            ++k;
        }
    }
    print_at(KEY_LABEL_ROW, 0, lines[0]);
    print_at(KEY_LABEL_ROW + 1, 0, lines[1]);
}

void show_field_labels(int row, int column, const std::string_view* labels, int count,
                       int colon_column) {
    for (int k = 0; k < count; ++k) {
        print_at(row + k, column, labels[k]);
        if (colon_column > 0) print_at(row + k, colon_column, ":");
    }
}

// Lines after the third are dropped.
void show_prompt(std::string_view text) {
    clear_window(PROMPT_ROW, TEXT_COLUMN, PROMPT_ROWS, TEXT_WIDTH, ATTR_WORK);
    auto lines = split_lines(text);
    for (int k = 0; k < 3 && k < int(lines.size()); ++k)
        print_at(PROMPT_ROW + k, TEXT_COLUMN, lines[k].substr(0, TEXT_WIDTH));
}

// This also repaints the row shared with the status line, so a status that should stay visible has
// to be shown after the message.
void show_message(std::string_view text) {
    if (text == NOT_VALID_ENTRY) beep();
    clear_window(MESSAGE_ROW, TEXT_COLUMN, MESSAGE_ROWS, TEXT_WIDTH, ATTR_BRIGHT);
    auto lines = split_lines(text);
    for (int k = 0; k < MESSAGE_ROWS && k < int(lines.size()); ++k)
        print_at(MESSAGE_ROW + k, TEXT_COLUMN, lines[k].substr(0, TEXT_WIDTH));
    // Kept as a copy because the caller's text may be gone by the time clear_status needs it.
    message_second_line =
        lines.size() > 1 ? std::string(lines[1].substr(0, TEXT_WIDTH)) : std::string();
}

// An empty text uncovers the message's second line instead of leaving the row blank.
void show_status(std::string_view text) {
    if (text == NOT_VALID_ENTRY) beep();
    if (text.empty()) {
        clear_status();
        return;
    }
    clear_window(STATUS_ROW, TEXT_COLUMN, 1, TEXT_WIDTH, ATTR_BRIGHT);
    // Cut at the border so a long text cannot spill into the next row.
    print_at(STATUS_ROW, TEXT_COLUMN, text.substr(0, TEXT_WIDTH));
}

// Leaves the screen as it is; only what a later clear_status puts back changes.
void forget_message_rows() {
    message_second_line.clear();
}

void clear_status() {
    clear_window(STATUS_ROW, TEXT_COLUMN, 1, TEXT_WIDTH, ATTR_BRIGHT);
    print_at(STATUS_ROW, TEXT_COLUMN, message_second_line);
}

void show_serial_bus_error(ScreenTexts& texts, int code) {
    std::string text = "SERIAL BUS ACCESS ERROR !!!!!!";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", code);
    // The three digits overwrite the first exclamation marks, which start at index 24: code 7
    // gives "ERROR 007!!!". Only the first three characters of a longer number are used.
    for (int i = 0; i < 3 && digits[i]; ++i) text[24 + i] = digits[i];
    show_status(text);
    texts.status = text;
    beep();
}

// The extra 4 in each direction holds the border and margin: two lines, the longer of 20
// characters, give a box 6 high and 24 wide, centred in the work area. The lines are views, so the
// text must outlive the layout.
BoxLayout box_layout(std::string_view text) {
    BoxLayout box{0, 0, 0, 0, split_lines(text)};
    int longest = 0;
    for (auto& line : box.lines) {
        line = line.substr(0, WORK_WIDTH);
        longest = std::max(longest, int(line.size()));
    }
    box.height = int(box.lines.size()) + 4;
    box.width = longest + 4;
    box.row = WORK_FIRST_ROW + (WORK_ROWS - box.height) / 2;
    box.column = WORK_COLUMN + (WORK_WIDTH - box.width) / 2;
    return box;
}

// Lines are cut to the work width before the margin is added, so a very long line still makes the
// box too wide and is refused here.
bool box_fits(const BoxLayout& box) {
    return box.lines.size() <= std::size_t(WORK_ROWS - 4) && box.row + box.height > 0 &&
           box.column + box.width > 0 && box.row + box.height <= KEY_LABEL_ROW &&
           box.column + box.width <= WORK_WIDTH;
}

void open_box(const BoxLayout& box) {
    // Must come before the clearing, as close_box puts back what is saved here.
    save_screen_area(box.row, box.column, box.height, box.width);
    clear_window(box.row, box.column, box.height, box.width, ATTR_BOX);
    draw_double_box(box.row, box.column, box.height, box.width);
    for (int k = 0; k < int(box.lines.size()); ++k)
        print_at(box.text_row(k), box.text_column(), box.lines[std::size_t(k)]);
}

void close_box(const BoxLayout& box) {
    restore_screen_area(box.row, box.column, box.height, box.width);
}

ScreenResult show_message_box(const ScreenTexts& texts, std::string_view text,
                              std::string_view allowed_keys, int* key, std::int64_t settle_us) {
    const BoxLayout box = box_layout(text);
    // Refused before anything is drawn or any key is read; the caller's key is left unchanged.
    if (!box_fits(box)) return ScreenResult::refused;
    show_cursor();
    open_box(box);
    hide_cursor();

    // Only a key pressed after the box was drawn answers it.
    flush_keyboard();
    // Keys arriving during the settling time are read and thrown away, so typing still under way
    // cannot answer the box.
    if (settle_us > 0) {
        const std::int64_t settled = platform::now_us() + settle_us;
        while (key_arrives_before(settled)) get_key();
    }
    int pressed;
    for (;;) {
        pressed = get_key();
        // Letters are compared in upper case, so allowed_keys must list them that way. Codes from
        // 0x80 up are not letters to convert and stay as they are.
        if (pressed < 0x80) pressed = std::toupper(pressed);
        // A leading '*' accepts any key.
        if (!allowed_keys.empty() && allowed_keys[0] == '*') break;
        if (allowed_keys.find(char(pressed)) != std::string_view::npos) break;
        show_status(NOT_VALID_ENTRY);
    }
    // Replaces a "Not a Valid Entry." left by a refused key with the screen's own status, or with
    // the message's second line if that status is empty.
    show_status(texts.status);
    close_box(box);
    if (key) *key = pressed;
    return ScreenResult::ok;
}

}  // namespace qn
