#include "ui/frame.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "core/results.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/record.h"

namespace qn {

std::string status_text;
std::string pending_message;

namespace {

constexpr int TEXT_WIDTH = 38;  // of the prompt and message rows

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

// Texts from the radio may hold a NUL, which ends them as it ends a C string.
std::string_view up_to_nul(std::string_view text, std::size_t limit) {
    text = text.substr(0, std::min(limit, text.size()));
    return text.substr(0, text.find('\0'));
}

void draw_border_line(int row, std::uint8_t left, std::uint8_t middle, std::uint8_t right,
                      std::uint8_t fill) {
    repeat_char(row, 0, left, 1);
    repeat_char(row, 1, fill, 39);
    repeat_char(row, 40, middle, 1);
    repeat_char(row, 41, fill, 38);
    repeat_char(row, 79, right, 1);
}

}  // namespace

std::string make_title(std::string_view prefix, std::string_view name) {
    std::string title(prefix);
    title += name;
    if (title.size() > 39) title.resize(39);
    return title;
}

void draw_screen_frame() {
    flush_keyboard();
    paint_screen_colours();
    draw_border_line(0, 0xC9, 0xCB, 0xBB, 0xCD);
    for (int row = 1; row <= 4; ++row) {
        repeat_char(row, 0, 0xBA, 1);
        repeat_char(row, 40, 0xBA, 1);
        repeat_char(row, 79, 0xBA, 1);
    }
    draw_border_line(5, 0xCC, 0xCA, 0xB9, 0xCD);
    for (int row = 6; row <= 20; ++row) {
        repeat_char(row, 0, 0xBA, 1);
        repeat_char(row, 79, 0xBA, 1);
    }
    repeat_char(21, 0, 0xD3, 1);
    repeat_char(21, 1, 0xC4, 78);
    repeat_char(21, 79, 0xBD, 1);
    print_at(1, 1, PRODUCT_LINE);
    print_at(2, 1, MODEL_FAMILY);
    print_at(2, 14, "MODEL:");
    print_at(3, 1, VERSION_STRING);
    print_at(3, 14, "  S/N:");
    if (workspace)
        show_model_and_serial(field_text(*workspace, wsf::model_number),
                              field_text(*workspace, wsf::serial_number));
    else
        show_model_and_serial("", "");
    for (int i = 1; i <= 10; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "  F%-2d", i);
        print_at(22, 8 * (i - 1), number);
    }
}

void show_model_and_serial(std::string_view model, std::string_view serial) {
    repeat_char(2, 20, ' ', 15);
    put_text_raw(2, 20, up_to_nul(model, 15));
    repeat_char(3, 20, ' ', 10);
    put_text_raw(3, 20, up_to_nul(serial, 10));
}

void show_screen_title(std::string_view title) {
    repeat_char(4, 1, ' ', 39);
    print_at(4, 1, title.substr(0, 38));
}

void show_page_indicator(int page, int total) {
    if (total == 0) {
        repeat_char(3, 1, ' ', 13);
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "PAGE %-2d OF %-2d", page, total);
    print_at(3, 1, text);
}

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
        print_at(8 + i, 7, line);
    }
}

void show_key_labels(const KeyTexts& labels) {
    clear_window(23, 0, 2, 80, ATTR_KEY_BAR);
    std::string lines[2] = {std::string(79, ' '), std::string(79, ' ')};
    for (int i = 1; i <= 10; ++i) {
        const int centre = 3 + 8 * (i - 1);
        int k = 0;
        for (std::string_view piece : split_lines(labels[i - 1].substr(0, 23))) {
            if (piece.empty()) continue;
            if (k == 2) break;
            int start = centre - (int(piece.size()) + 1) / 2;
            for (int j = 0; j < int(piece.size()); ++j)
                if (start + j >= 0 && start + j < 79) lines[k][start + j] = piece[j];
            ++k;
        }
    }
    print_at(23, 0, lines[0]);
    print_at(24, 0, lines[1]);
}

void show_field_labels(int row, int column, const std::string_view* labels, int count,
                       int colon_column) {
    for (int k = 0; k < count; ++k) {
        print_at(row + k, column, labels[k]);
        if (colon_column > 0) print_at(row + k, colon_column, ":");
    }
}

void show_prompt(std::string_view text) {
    clear_window(1, 41, 2, 38, ATTR_WORK);
    auto lines = split_lines(text);
    for (int k = 0; k < 3 && k < int(lines.size()); ++k)
        print_at(1 + k, 41, lines[k].substr(0, TEXT_WIDTH));
}

void show_message(std::string_view text) {
    if (text == NOT_VALID_ENTRY) beep();
    clear_window(3, 41, 2, 38, ATTR_BRIGHT);
    auto lines = split_lines(text);
    for (int k = 0; k < 2 && k < int(lines.size()); ++k)
        print_at(3 + k, 41, lines[k].substr(0, TEXT_WIDTH));
}

void show_status(std::string_view text) {
    if (text == NOT_VALID_ENTRY) beep();
    clear_status();
    // Cut at the border so a long text cannot spill into the next row.
    print_at(4, 41, text.substr(0, TEXT_WIDTH));
}

void clear_status() { clear_window(4, 41, 1, 38, ATTR_BRIGHT); }

void show_serial_bus_error(int code) {
    std::string text = "SERIAL BUS ACCESS ERROR !!!!!!";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", code);
    for (int i = 0; i < 3 && digits[i]; ++i) text[24 + i] = digits[i];
    show_status(text);
    status_text = text;
    beep();
}

BoxLayout box_layout(std::string_view text) {
    BoxLayout box{0, 0, 0, 0, split_lines(text)};
    int longest = 0;
    for (auto& line : box.lines) {
        line = line.substr(0, 78);
        longest = std::max(longest, int(line.size()));
    }
    box.height = int(box.lines.size()) + 4;
    box.width = longest + 4;
    box.row = 6 + (15 - box.height) / 2;
    box.column = 1 + (78 - box.width) / 2;
    return box;
}

bool box_fits(const BoxLayout& box) {
    return box.lines.size() <= 11 && box.row + box.height > 0 && box.column + box.width > 0 &&
           box.row + box.height <= 23 && box.column + box.width <= 78;
}

void open_box(const BoxLayout& box) {
    save_screen_area(box.row, box.column, box.height, box.width);
    clear_window(box.row, box.column, box.height, box.width, ATTR_BOX);
    draw_double_box(box.row, box.column, box.height, box.width);
    for (int k = 0; k < int(box.lines.size()); ++k)
        print_at(box.text_row(k), box.text_column(), box.lines[std::size_t(k)]);
}

void close_box(const BoxLayout& box) {
    restore_screen_area(box.row, box.column, box.height, box.width);
}

int show_message_box(std::string_view text, std::string_view allowed_keys, int* key) {
    const BoxLayout box = box_layout(text);
    if (!box_fits(box)) return RESULT_REFUSED;
    show_cursor();
    open_box(box);
    hide_cursor();

    int pressed;
    for (;;) {
        pressed = get_key();
        if (pressed < 0x80) pressed = std::toupper(pressed);
        if (!allowed_keys.empty() && allowed_keys[0] == '*') break;
        if (allowed_keys.find(char(pressed)) != std::string_view::npos) break;
        show_status(NOT_VALID_ENTRY);
    }
    show_status(status_text);
    close_box(box);
    if (key) *key = pressed;
    return 0;
}

}  // namespace qn
