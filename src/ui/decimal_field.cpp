/*
 * Edits a fixed-width decimal number in place, with a dash for each digit not typed yet. A key is
 * first looked up in the tables built from the flags: one that yields an action ends the field,
 * and the rest must be digits or Backspace. The number is parsed only after a change and only for
 * the actions in reads_number, while digit_text is filled on every exit.
 */
#include <algorithm>
#include <charconv>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr int MAX_DIGITS = 30;  // a side; far more than any frequency or tone

// The keys that end the field by the flags; Action::none for those it takes.
KeyActionTables decimal_key_tables(Flags<DecimalFlag> flags) {
    // A key whose flag is off is entered as Action::none, so the edit loop handles it like other
    // unusable keys and answers NOT_VALID_ENTRY.
    auto when = [flags](DecimalFlag flag, Action action) {
        return flags.has(flag) ? action : Action::none;
    };
    return field_key_tables({{key::UP, when(DecimalFlag::arrows, Action::up)},
                             {key::DOWN, when(DecimalFlag::arrows, Action::down)},
                             {key::F3, when(DecimalFlag::f3_f4, Action::key_f3)},
                             {key::F4, when(DecimalFlag::f3_f4, Action::key_f4)},
                             {key::F5, when(DecimalFlag::f5, Action::key_f5)},
                             {key::F6, when(DecimalFlag::f6, Action::key_f6)},
                             {key::F7, when(DecimalFlag::f7, Action::key_f7)},
                             {key::F8, when(DecimalFlag::f8, Action::commit)},
                             {key::F9, when(DecimalFlag::f9, Action::key_f9)}});
}

// The actions that end the field with the number read.
bool reads_number(Action action) {
    return action == Action::next_field || action == Action::previous_field ||
           action == Action::key_f3 || action == Action::key_f4;
}

}  // namespace

Action edit_decimal_field(ScreenTexts& texts, const DecimalField& decimal, double& number,
                          char* digit_text) {
    const int row = decimal.row, column = decimal.column;
    const Flags<DecimalFlag> flags = decimal.flags;
    // The clamp keeps the string size sane for negative or huge counts. The caller's digit_text
    // must have room for the sum of both counts; no terminator is written to it.
    const int integer_digits = std::clamp(decimal.integer_digits, 0, MAX_DIGITS);
    const int fraction_digits = std::clamp(decimal.fraction_digits, 0, MAX_DIGITS);
    const int digits = integer_digits + fraction_digits;
    const int width = digits + 1;
    const int point = integer_digits;

    // Three integer and four fraction digits give 8 cells, "---.----", with the point at index 3.
    std::string field(std::size_t(width), '-');
    field[std::size_t(point)] = '.';
    bool changed = false;
    if (flags.has(DecimalFlag::from_text)) {
        // digit_text has no point in it, so in that layout its index 3 goes to cell 4.
        for (int i = 0; i < digits; ++i) field[std::size_t(i < point ? i : i + 1)] = digit_text[i];
        // Counts as a change so that the given digits are drawn, and parsed even if no digit is
        // typed.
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

    const KeyActionTables tables = decimal_key_tables(flags);
    Action action;
    bool status_set = false;
    for (;;) {
        // Until the first change the dashes are not drawn, so whatever the screen already shows
        // there stays readable.
        if (changed) put_text_raw(row, column, field);
        highlight_field(row, column - 1, width + 2);
        const int key = get_key();
        const bool status_was_set = status_set;
        status_set = false;
        auto show = [&](std::string_view text) {
            texts.status = text;
            show_status(texts.status);
            status_set = true;
        };

        if ((action = key_to_action(key, tables)) != Action::none) {
            if (reads_number(action)) {
                // Missing digits count as zeros where they stand: typing only 1 and 5 into
                // "---.----" reads as 150, not 15.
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
            // At the first digit the step ends below 0, also when it has to jump over a leading
            // point, so the old position is put back.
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
            texts.status.clear();
            show_status(texts.status);
        }
    }

    if (changed) {
        put_text_raw(row, column, field);
        // Dashes became zeros only for the actions in reads_number; after others, such as commit,
        // digit_text can still hold dashes.
        for (int i = 0; i < digits; ++i) digit_text[i] = field[std::size_t(i < point ? i : i + 1)];
    } else {
        // An untouched field returns all zeros here, while number keeps the value the caller
        // passed in.
        std::fill(digit_text, digit_text + digits, '0');
    }
    if (!flags.has(DecimalFlag::keep_highlight)) unhighlight_field(row, column - 1, width + 2);
    return action;
}

}  // namespace qn
