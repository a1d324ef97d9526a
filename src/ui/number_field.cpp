#include <algorithm>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr int MAX_DIGITS = 63;

// Writes exactly width characters and no terminating null. Text shorter than that is filled with
// zeros on the right.
void store_digits(char* digit_text, int width, std::string_view digits) {
    for (int i = 0; i < width; ++i) digit_text[i] = i < int(digits.size()) ? digits[i] : '0';
}

// The arrows' new value. Worked out in signed arithmetic wide enough that
// neither end can wrap around 16 bits.
std::uint16_t stepped(std::uint16_t value, long step, bool up, std::uint16_t minimum,
                      std::uint16_t maximum, bool clamp) {
    // From 65530 a step of 16 gives 65546, which is seen as over the maximum instead of turning
    // into 10. Without clamping the result is the opposite limit itself, not the remainder of the
    // step.
    if (up) {
        const long result = long(value) + step;
        if (result > maximum) return clamp ? maximum : minimum;
        return std::uint16_t(result);
    }
    const long result = long(value) - step;  // below 0 is below any minimum
    if (result < minimum) return clamp ? minimum : maximum;
    return std::uint16_t(result);
}

}  // namespace

Action edit_number_field(ScreenTexts& texts, const NumberField& field, std::uint16_t& value,
                         char* digit_text, const KeyActionTables& tables) {
    const int row = field.row, column = field.column, radix = field.radix;
    const std::uint16_t minimum = field.minimum, maximum = field.maximum;
    const Flags<NumberFlag> flags = field.flags;
    const int width = std::clamp(field.width, 0, MAX_DIGITS);
    const long step_size = field.step == 0 ? 1 : field.step;
    const std::string old_text(digit_text, std::size_t(width));
    // The text field hands back the old text without its trailing blanks.
    const std::string untouched = old_text.substr(0, old_text.find_last_not_of(' ') + 1);
    if (auto n = parse_number(old_text, radix); n && *n >= 0 && *n <= 0xFFFF)
        value = std::uint16_t(*n);

    // The text field shows the status as it starts.
    std::string typed;
    // The number field's highlight flag is the text field's.
    Action action = edit_text_field(
        texts,
        {.row = row,
         .column = column,
         .max_length = width,
         .characters = radix_character_class(radix),
         .flags = flags.has(NumberFlag::keep_highlight) ? Flags<TextFlag>(TextFlag::keep_highlight)
                                                        : Flags<TextFlag>()},
        typed, old_text, tables);

    const bool arrow = action == Action::up || action == Action::down;
    if (arrow && flags.has(NumberFlag::return_arrows)) return action;
    // F10 and Esc always leave; a number refused there leaves the stored one.
    const bool leaving = action == Action::exit || action == Action::escape;

    if (arrow && flags.has(NumberFlag::step_arrows)) {
        value = stepped(value, step_size, action == Action::up, minimum, maximum,
                        flags.has(NumberFlag::clamp));
        store_digits(digit_text, width, format_number(value, radix, width));
        put_text_raw(row, column, std::string_view(digit_text, std::size_t(width)));
    } else if (typed == untouched) {
        // Only a number typed is checked: a stored one out of range must not
        // keep the cursor in the field.
        put_text_raw(row, column, old_text);
    } else {
        const auto n = parse_number(typed, radix);
        if (n && *n >= minimum && *n <= maximum && *n % step_size == 0) {
            value = std::uint16_t(*n);
            store_digits(digit_text, width, format_number(value, radix, width));
            put_text_raw(row, column, std::string_view(digit_text, std::size_t(width)));
        } else {
            put_text_raw(row, column, old_text);
            if (!leaving)
                action = n && *n % step_size != 0 ? Action::not_a_step : Action::out_of_range;
        }
    }

    show_number_status(texts, action, field.step_message);
    return action;
}

void show_number_status(ScreenTexts& texts, Action action, std::string_view step_message) {
    if (action == Action::out_of_range)
        texts.status = VALUE_OUT_OF_RANGE;
    else if (action == Action::not_a_step)
        texts.status = step_message;
    else if (action == Action::not_defined)
        texts.status = NOT_VALID_ENTRY;
    else
        texts.status.clear();
    show_status(texts.status);
}

}  // namespace qn
