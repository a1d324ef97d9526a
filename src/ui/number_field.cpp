/*
 * Edits a 16-bit number shown as a fixed count of digits. The text field does the typing; the
 * action that ended it then decides whether an arrow is handed back, the old value is stepped, or
 * the typed text is checked. An accepted number updates value, digit_text and the screen together,
 * while a refused one puts the old digits back on the screen and replaces the action with the
 * reason.
 */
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

int edit_number_field(int row, int column, int width, std::uint16_t minimum, std::uint16_t maximum,
                      std::uint16_t step, int radix, std::uint16_t& value, char* digit_text,
                      unsigned flags, std::string_view step_message,
                      const KeyActionTables& tables) {
    width = std::clamp(width, 0, MAX_DIGITS);
    // A step of 0 would divide by zero in the multiple test below.
    const long step_size = step == 0 ? 1 : step;
    const std::string old_text(digit_text, std::size_t(width));
    // The digits on the screen take precedence over the value passed in; if they cannot be read or
    // exceed 16 bits, the caller's value stands.
    if (auto n = parse_number(old_text, radix); n && *n >= 0 && *n <= 0xFFFF)
        value = std::uint16_t(*n);

    // The text field shows status_text as it starts.
    std::string typed;
    int action = edit_text_field(row, column, width, typed, old_text, 0,
                                 radix_character_class(radix), flags, false, tables);

    const bool arrow = action == ACTION_UP || action == ACTION_DOWN;
    // The caller deals with the arrow itself, so neither the digits nor the status line are
    // touched.
    if (arrow && (flags & NUMBER_RETURN_ARROWS)) return action;

    if (arrow && (flags & NUMBER_STEP_ARROWS)) {
        // Steps from the number held before editing; what was typed ahead of the arrow is not
        // used.
        value = stepped(value, step_size, action == ACTION_UP, minimum, maximum,
                        (flags & NUMBER_CLAMP) != 0);
        store_digits(digit_text, width, format_number(value, radix, width));
        put_text_raw(row, column, std::string_view(digit_text, std::size_t(width)));
    } else {
        const auto n = parse_number(typed, radix);
        // Multiples count from zero, not from the minimum: with step 8, 24 passes and 20 does not.
        // The check is made for other ending keys too, not just Enter.
        if (n && *n >= minimum && *n <= maximum && *n % step_size == 0) {
            value = std::uint16_t(*n);
            store_digits(digit_text, width, format_number(value, radix, width));
            put_text_raw(row, column, std::string_view(digit_text, std::size_t(width)));
        } else {
            put_text_raw(row, column, old_text);
            // A wrong step is reported ahead of a wrong range: with maximum 100 and step 8, 105 is
            // not a step and 104 is out of range. Unreadable text counts as out of range.
            action = n && *n % step_size != 0 ? ACTION_NOT_A_STEP : ACTION_OUT_OF_RANGE;
        }
    }

    show_number_status(action, step_message);
    return action;
}

void show_number_status(int action, std::string_view step_message) {
    if (action == ACTION_OUT_OF_RANGE)
        status_text = VALUE_OUT_OF_RANGE;
    else if (action == ACTION_NOT_A_STEP)
        status_text = step_message;
    else if (action == ACTION_NOT_DEFINED)
        status_text = NOT_VALID_ENTRY;
    else
        status_text.clear();
    show_status(status_text);
}

}  // namespace qn
