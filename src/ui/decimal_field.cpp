/*
 * Edits a fixed-point number as text, digit by digit over dashes, with the "." fixed in its
 * column. Each key is first looked up in a table built from the flags; one with an action ends the
 * loop, and the rest are taken as digits, Backspace or errors. On the way out the text is copied
 * to digit_text without its point, while number is parsed only for the actions that reads_number
 * accepts.
 */
#include <algorithm>
#include <charconv>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr int MAX_DIGITS = 30;  // a side; far more than any frequency or tone

// The keys that end the field by the flags; ACTION_NONE for those it takes.
KeyActionTables decimal_key_tables(unsigned flags) {
    auto when = [flags](unsigned flag, int action) { return flags & flag ? action : ACTION_NONE; };
    return field_key_tables({{key::UP, when(DECIMAL_ARROWS, ACTION_UP)},
                             {key::DOWN, when(DECIMAL_ARROWS, ACTION_DOWN)},
                             {key::F3, when(DECIMAL_F3_F4, ACTION_KEY_F3)},
                             {key::F4, when(DECIMAL_F3_F4, ACTION_KEY_F4)},
                             {key::F5, when(DECIMAL_F5, ACTION_KEY_F5)},
                             {key::F6, when(DECIMAL_F6, ACTION_KEY_F6)},
                             {key::F7, when(DECIMAL_F7, ACTION_KEY_F7)},
                             {key::F8, when(DECIMAL_F8, ACTION_COMMIT)},
                             {key::F9, when(DECIMAL_F9, ACTION_KEY_F9)}});
}

// The actions that end the field with the number read.
bool reads_number(int action) {
    return action == ACTION_NEXT_FIELD || action == ACTION_PREVIOUS_FIELD ||
           action == ACTION_KEY_F3 || action == ACTION_KEY_F4;
}

}  // namespace

int edit_decimal_field(int row, int column, int integer_digits, int fraction_digits, double& number,
                       char* digit_text, unsigned flags) {
    // digit_text must hold at least as many characters as the two clamped counts add up to.
    integer_digits = std::clamp(integer_digits, 0, MAX_DIGITS);
    fraction_digits = std::clamp(fraction_digits, 0, MAX_DIGITS);
    const int digits = integer_digits + fraction_digits;
    const int width = digits + 1;
    // With 3 integer and 5 fraction digits the field is "---.-----": width 9, point 3.
    const int point = integer_digits;

    std::string field(std::size_t(width), '-');
    field[std::size_t(point)] = '.';
    bool changed = false;
    if (flags & DECIMAL_FROM_TEXT) {
        // Digits after the point sit one column further right: with point 3, digit_text[3] goes to
        // column 4.
        for (int i = 0; i < digits; ++i) field[std::size_t(i < point ? i : i + 1)] = digit_text[i];
        changed = true;
    }
    int position = 0;  // a column of the field, never the "."
    // Without integer digits the "." is column 0, so typing starts at column 1.
    if (position == point && digits > 0) ++position;

    // Stops at width once the last digit is filled, which the digit branch takes as a full field.
    auto step_right = [&] {
        ++position;
        if (position == point) ++position;
    };
    // May end at -1, left of the first digit; the Backspace branch detects that and restores the
    // position.
    auto step_left = [&] {
        --position;
        if (position == point) --position;
    };

    const KeyActionTables tables = decimal_key_tables(flags);
    int action;
    bool status_set = false;
    for (;;) {
        // Until something changes the text is not drawn, so what the caller put on the screen
        // stays readable.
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

        if ((action = key_to_action(key, tables)) != ACTION_NONE) {
            if (reads_number(action)) {
                // Parsing would stop at a dash: a typed 12 leaves "12-.-----", which must be read
                // as 120, not 12. Other ending keys skip this, so digit_text can then come back
                // with dashes.
                std::replace(field.begin(), field.end(), '-', '0');
                // from_chars, unlike strtod, reads "." whatever the locale.
                if (changed) std::from_chars(field.data(), field.data() + field.size(), number);
            }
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
        // Drawn once more because the dashes may have turned into zeros after the last pass of the
        // loop.
        put_text_raw(row, column, field);
        for (int i = 0; i < digits; ++i) digit_text[i] = field[std::size_t(i < point ? i : i + 1)];
    } else {
        std::fill(digit_text, digit_text + digits, '0');
    }
    if (!(flags & DECIMAL_KEEP_HIGHLIGHT)) unhighlight_field(row, column - 1, width + 2);
    return action;
}

}  // namespace qn
