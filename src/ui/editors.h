// The field editors: every value the user changes is edited in place by one
// of these. Each shows its field highlighted, takes keys until one with a
// meaning for the screen arrives, and returns that key's action code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace qn {

// Action codes the editors produce themselves.
inline constexpr int ACTION_OUT_OF_RANGE = 44;  // number refused; old value kept
inline constexpr int ACTION_NOT_A_STEP = 58;    // number not a multiple of the step
// Function keys that the decimal and list fields return when their flag allows.
inline constexpr int ACTION_KEY_F6 = 38;
inline constexpr int ACTION_LIST_KEY_F3 = 38;  // the list field's F3 shares F6's code
inline constexpr int ACTION_KEY_F7 = 39;
inline constexpr int ACTION_KEY_F5 = 40;
inline constexpr int ACTION_KEY_F9 = 57;
inline constexpr int ACTION_KEY_F3 = 60;  // F3 in edit_decimal_field
inline constexpr int ACTION_KEY_F4 = 61;

inline constexpr std::string_view VALUE_OUT_OF_RANGE = "Value Out of Range.";

// The status line after a number field: why the number was refused, or
// nothing (the step message for ACTION_NOT_A_STEP).
void show_number_status(int action, std::string_view step_message = {});

// edit_text_field (and edit_number_field, which passes its flags on).
inline constexpr unsigned TEXT_KEEP_HIGHLIGHT = 0x8000;

// edit_number_field.
inline constexpr unsigned NUMBER_RETURN_ARROWS = 0x100;  // the screen scrolls the value
inline constexpr unsigned NUMBER_STEP_ARROWS = 0x200;    // Up adds the step, Down subtracts it
inline constexpr unsigned NUMBER_CLAMP = 0x2000;         // stop at the limits instead of wrapping
inline constexpr unsigned NUMBER_KEEP_HIGHLIGHT = TEXT_KEEP_HIGHLIGHT;

// edit_decimal_field.
inline constexpr unsigned DECIMAL_ARROWS = 0x01;     // Up and Down give 29 and 30
inline constexpr unsigned DECIMAL_F9 = 0x10;         // F9 gives 57
inline constexpr unsigned DECIMAL_FROM_TEXT = 0x20;  // start from the digit text, changed
inline constexpr unsigned DECIMAL_KEEP_HIGHLIGHT = 0x40;
inline constexpr unsigned DECIMAL_F3_F4 = 0x200;  // F3 gives 60 and F4 61, number read
inline constexpr unsigned DECIMAL_F5 = 0x400;     // F5 gives 40
inline constexpr unsigned DECIMAL_F6 = 0x800;     // F6 gives 38
inline constexpr unsigned DECIMAL_F7 = 0x1000;    // F7 gives 39
inline constexpr unsigned DECIMAL_F8 = 0x2000;    // F8 gives 47

// edit_list_field.
inline constexpr unsigned LIST_KEEP_HIGHLIGHT = 0x40;
inline constexpr unsigned LIST_F3 = 0x200;   // F3 gives 38
inline constexpr unsigned LIST_F5 = 0x400;   // F5 gives 40
inline constexpr unsigned LIST_F7 = 0x1000;  // F7 gives 39
inline constexpr unsigned LIST_F8 = 0x2000;  // F8 gives 47

// edit_choice_field and toggle_choice_field.
inline constexpr unsigned CHOICE_NO_HIGHLIGHT = 0x4000;
inline constexpr unsigned CHOICE_KEEP_HIGHLIGHT = 0x8000;

// The characters a text field accepts. A class that accepts the blank makes
// the field a text field (padded with blanks); any other makes it a digit
// field (padded with "0", a "." keeping its column).
struct CharacterClass {
    std::uint64_t low = 0;   // codes 0x00-0x3F
    std::uint64_t high = 0;  // codes 0x40-0x7F
    bool upper_case = true;  // letters typed are stored in upper case
    bool code_page = false;  // also the code page's letters and signs above 0x7F

    constexpr bool accepts(int c) const {
        if (c > 0x7F && c <= 0xFF)
            return code_page && c != key::SHIFT_TAB &&
                   !(c >= key::FIRST_SCAN_KEY && c <= key::LAST_SCAN_KEY);
        if (c < 0 || c > 0x7F) return false;
        return ((c < 0x40 ? low >> c : high >> (c - 0x40)) & 1) != 0;
    }
};

// A class of exactly these characters, e.g. "0123456789*#Pp- " for phone numbers.
constexpr CharacterClass make_character_class(std::string_view chars, bool upper_case = true) {
    CharacterClass k;
    k.upper_case = upper_case;
    for (char ch : chars) {
        const int c = static_cast<unsigned char>(ch);
        if (c < 0x40)
            k.low |= std::uint64_t(1) << c;
        else if (c <= 0x7F)
            k.high |= std::uint64_t(1) << (c - 0x40);
    }
    return k;
}

// Codes 0x20-0x7E, letters upper-cased as typed.
inline constexpr CharacterClass PRINTABLE_CHARS{~std::uint64_t(0) << 0x20,
                                                ~(std::uint64_t(1) << 0x3F), true};
// The same kept in the case typed, for paths: this system's are case-sensitive,
// and may hold letters beyond ASCII.
inline constexpr CharacterClass PATH_CHARS{~std::uint64_t(0) << 0x20, ~(std::uint64_t(1) << 0x3F),
                                           false, true};
inline constexpr CharacterClass LETTER_DIGIT_CHARS =
    make_character_class("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
inline constexpr CharacterClass DECIMAL_DIGIT_CHARS = make_character_class("0123456789");
inline constexpr CharacterClass OCTAL_DIGIT_CHARS = make_character_class("01234567");
inline constexpr CharacterClass HEX_DIGIT_CHARS = make_character_class("0123456789ABCDEFabcdef");
// Digital signalling codes, where F is not a digit.
inline constexpr CharacterClass HEX_DIGIT_EXCEPT_F_CHARS =
    make_character_class("0123456789ABCDEabcde");
// A new channel number: digits, and B for the labels B0-B9.
inline constexpr CharacterClass CHANNEL_LABEL_CHARS = make_character_class("0123456789Bb");

// The digit class of a number field's radix (8, 10 or 16; anything else: 10).
const CharacterClass& radix_character_class(int radix);

// One choice of a one-character workspace value: the code stored and the
// text shown. A field's choices are one table that its editor, its display
// and any parser share; the texts of one table have the same width.
struct Choice {
    char code;
    std::string_view text;
};
using Choices = std::span<const Choice>;

inline constexpr Choice ENABLED_DISABLED_CHOICES[] = {{'E', "Enabled "}, {'D', "Disabled"}};

// The index of the code among the choices, or -1.
int find_choice(Choices choices, char code);

// "%o", "%d" or "%x" as the C library reads them: leading white space, a
// sign, and for radix 16 an optional "0x". Empty when no digit was read or
// the radix is not 8, 10 or 16.
std::optional<long> parse_number(std::string_view text, int radix);
// "%0*o", "%0*u" or "%0*X": zero-padded to the width, hexadecimal in upper
// case; a value wider than the width keeps all its digits.
std::string format_number(unsigned value, int radix, int width);

// Edits a line of at most 63 characters at (row, column). buffer receives
// the edited text (it may be the same string as initial). Keys of the two
// key lists end the edit with their action, except that an action of 28
// shows "Not a Valid Entry." and editing goes on.
int edit_text_field(int row, int column, int max_length, std::string& buffer,
                    std::string_view initial, int cursor, const CharacterClass& characters,
                    unsigned flags, bool blank_as_b, const KeyActionTables& tables);

// A path (kept in UTF-8) edited as the screen's characters, cursor at its
// end. A path left unchanged stays exactly as it was, also when the screen
// lacks some of its characters.
int edit_path_field(int row, int column, int max_length, std::string& path, unsigned flags,
                    const KeyActionTables& tables);

// Edits a number of width digits held as text (digit_text, width characters,
// read and written). A number typed is taken only inside minimum..maximum and
// a multiple of step; otherwise the old text comes back and the action is
// 44 (the status line shows "Value Out of Range.") or 58 (step_message).
int edit_number_field(int row, int column, int width, std::uint16_t minimum, std::uint16_t maximum,
                      std::uint16_t step, int radix, std::uint16_t& value, char* digit_text,
                      unsigned flags, std::string_view step_message, const KeyActionTables& tables);

// A fixed-point number typed digit by digit over dashes (frequencies,
// tones). digit_text holds integer_digits + fraction_digits characters
// without the "."; a field left untouched fills it with zeros. number is
// read only when Enter, Tab, Shift-Tab (or F3/F4 with their flag) end a
// changed field. Takes its keys directly, not through a screen's tables.
int edit_decimal_field(int row, int column, int integer_digits, int fraction_digits, double& number,
                       char* digit_text, unsigned flags);

// Up and Down step through the choices, value following; any key that ends
// the field returns its action.
int edit_list_field(int row, int column, Choices choices, char& value, unsigned flags);

// Shows the choice of the workspace byte at offset and returns the action
// of one key; the screen changes the value on 29 and 30 and calls again.
int edit_choice_field(int row, int column, std::size_t offset, Choices choices, unsigned flags,
                      const KeyActionTables& tables);
// Two choices: Up or Down swaps the byte between them; any other key that
// is not a screen key gives 28 with "Not a Valid Entry.".
int toggle_choice_field(int row, int column, std::size_t offset, Choices choices, unsigned flags,
                        const KeyActionTables& tables);
// Up and Down step the byte through the choices at once, wrapping; returns
// on any other key with its action.
int cycle_choice_field(int row, int column, std::size_t offset, Choices choices,
                       const KeyActionTables& tables);
// Writes the text of the workspace byte's choice, or as many "?" as the
// first text is long when it is none of them. Returns the index, or -1.
int show_choice_value(int row, int column, std::size_t offset, Choices choices);

}  // namespace qn
