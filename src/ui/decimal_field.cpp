#include <algorithm>
#include <charconv>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr int MAX_DIGITS = 30;  // a side; far more than any frequency or tone

// The key's action when it ends the field without the number being read,
// or -1.
int leaving_action(int key, unsigned flags) {
    if (const int action = leaving_key_action(key); action >= 0) return action;
    switch (key) {
        case key::UP:
            return flags & DECIMAL_ARROWS ? ACTION_UP : -1;
        case key::DOWN:
            return flags & DECIMAL_ARROWS ? ACTION_DOWN : -1;
        case key::F5:
            return flags & DECIMAL_F5 ? ACTION_KEY_F5 : -1;
        case key::F6:
            return flags & DECIMAL_F6 ? ACTION_KEY_F6 : -1;
        case key::F7:
            return flags & DECIMAL_F7 ? ACTION_KEY_F7 : -1;
        case key::F8:
            return flags & DECIMAL_F8 ? ACTION_COMMIT : -1;
        case key::F9:
            return flags & DECIMAL_F9 ? ACTION_KEY_F9 : -1;
        default:
            return -1;
    }
}

// The key's action when it ends the field with the number read, or -1.
int entering_action(int key, unsigned flags) {
    if (const int action = moving_key_action(key); action >= 0) return action;
    switch (key) {
        case key::F3:
            return flags & DECIMAL_F3_F4 ? ACTION_KEY_F3 : -1;
        case key::F4:
            return flags & DECIMAL_F3_F4 ? ACTION_KEY_F4 : -1;
        default:
            return -1;
    }
}

}  // namespace

int edit_decimal_field(int row, int column, int integer_digits, int fraction_digits, double& number,
                       char* digit_text, unsigned flags) {
    integer_digits = std::clamp(integer_digits, 0, MAX_DIGITS);
    fraction_digits = std::clamp(fraction_digits, 0, MAX_DIGITS);
    const int digits = integer_digits + fraction_digits;
    const int width = digits + 1;
    const int point = integer_digits;

    std::string field(std::size_t(width), '-');
    field[std::size_t(point)] = '.';
    bool changed = false;
    if (flags & DECIMAL_FROM_TEXT) {
        for (int i = 0; i < digits; ++i) field[std::size_t(i < point ? i : i + 1)] = digit_text[i];
        changed = true;
    }
    int position = 0;  // a column of the field, never the "."
    if (position == point && digits > 0) ++position;

    auto step_right = [&] {
        ++position;
        if (position == point) ++position;
    };
    auto step_left = [&] {
        --position;
        if (position == point) --position;
    };

    int action;
    bool status_set = false;
    for (;;) {
        if (changed) put_text_raw(row, column, field);
        highlight_field(row, column - 1, width + 2);
        const int key = get_key();
        const bool status_was_set = status_set;
        status_set = false;
        auto show = [&](std::string_view text) {
            status_text = text;
            show_status(status_text);
            status_set = true;
        };

        if ((action = leaving_action(key, flags)) >= 0) break;
        if ((action = entering_action(key, flags)) >= 0) {
            std::replace(field.begin(), field.end(), '-', '0');
            // from_chars, unlike strtod, reads "." whatever the locale.
            if (changed) std::from_chars(field.data(), field.data() + field.size(), number);
            break;
        }
        if (key >= '0' && key <= '9') {
            changed = true;
            if (position < width && position != point) {  // on the "." only with no digits
                field[std::size_t(position)] = char(key);
                step_right();
            } else {
                show(VALUE_OUT_OF_RANGE);
            }
        } else if (key == key::BACKSPACE) {
            int before = position;
            step_left();
            if (position < 0) {
                position = before;
                show(NOT_VALID_ENTRY);
            } else {
                field[std::size_t(position)] = '-';
            }
        } else {
            show(NOT_VALID_ENTRY);
        }
        // A message stays only until the next key.
        if (status_was_set && !status_set) {
            status_text.clear();
            show_status(status_text);
        }
    }

    if (changed) {
        put_text_raw(row, column, field);
        for (int i = 0; i < digits; ++i) digit_text[i] = field[std::size_t(i < point ? i : i + 1)];
    } else {
        std::fill(digit_text, digit_text + digits, '0');
    }
    if (!(flags & DECIMAL_KEEP_HIGHLIGHT)) unhighlight_field(row, column - 1, width + 2);
    return action;
}

}  // namespace qn
