/*
 * Converts between text and numbers in octal, decimal and hexadecimal for the number fields.
 * Parsing skips blanks, takes a sign and an optional hexadecimal prefix, and then collects digits
 * up to the first character that does not fit the radix.
 */
#include <cstdio>

#include "ui/editors.h"

namespace qn {
namespace {

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Higher than any radix accepted here, so one comparison rejects both foreign characters and
    // digits too large for the radix.
    return 99;
}

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Far beyond any field's width; keeps a long run of digits from overflowing.
constexpr long NUMBER_CEILING = 0x7FFFFFFFL;

}  // namespace

const CharacterClass& radix_character_class(int radix) {
    if (radix == 8) return OCTAL_DIGIT_CHARS;
    if (radix == 16) return HEX_DIGIT_CHARS;
    // Any other radix gets the decimal digits here, whereas parse_number refuses it.
    return DECIMAL_DIGIT_CHARS;
}

std::optional<long> parse_number(std::string_view text, int radix) {
    if (radix != 8 && radix != 10 && radix != 16) return std::nullopt;
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // "0x" counts as a prefix only when a hexadecimal digit follows it.
    if (radix == 16 && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && digit_value(text[i + 2]) < 16)
        i += 2;
    long value = 0;
    bool any = false;
    // Trailing text ends the number without an error: "12Z" in decimal gives 12, and "0xG" in
    // hexadecimal gives 0.
    for (; i < text.size() && digit_value(text[i]) < radix; ++i) {
        any = true;
        value = value * radix + digit_value(text[i]);
        if (value > NUMBER_CEILING) value = NUMBER_CEILING;
    }
    // Tells a real zero from text without digits, such as an empty field or a lone sign.
    if (!any) return std::nullopt;
    return negative ? -value : value;
}

std::string format_number(unsigned value, int radix, int width) {
    // The width is a minimum: 255 in hexadecimal with width 4 gives "00FF", but 300 in decimal
    // with width 2 stays "300".
    const char* form = radix == 8 ? "%0*o" : radix == 16 ? "%0*X" : "%0*u";
    if (width < 0) width = 0;
    if (width > 64) width = 64;
    char text[80];
    std::snprintf(text, sizeof text, form, width, value);
    return text;
}

}  // namespace qn
