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

#include "core/flags.h"
#include "ui/frame.h"
#include "ui/keys.h"

namespace qn {

inline constexpr std::string_view VALUE_OUT_OF_RANGE = "Value Out of Range.";

// The status line after a number field: why the number was refused, or
// nothing (the step message for Action::not_a_step).
void show_number_status(ScreenTexts& texts, Action action, std::string_view step_message = {});

// Each editor has its own family of flags; the values are the bits the
// editors have always been given.
// edit_text_field and edit_path_field.
enum class TextFlag : unsigned {
    keep_highlight = 0x8000,
};
QN_FLAG_FAMILY(TextFlag)

// edit_number_field.
enum class NumberFlag : unsigned {
    return_arrows = 0x100,  // the screen scrolls the value
    step_arrows = 0x200,    // Up adds the step, Down subtracts it
    clamp = 0x2000,         // stop at the limits instead of wrapping
    keep_highlight = 0x8000,
};
QN_FLAG_FAMILY(NumberFlag)

// edit_decimal_field.
enum class DecimalFlag : unsigned {
    arrows = 0x01,     // Up and Down give Action::up and Action::down
    f9 = 0x10,         // F9 gives Action::key_f9
    from_text = 0x20,  // start from the digit text, changed
    keep_highlight = 0x40,
    f3_f4 = 0x200,  // F3 and F4 give key_f3 and key_f4, number read
    f5 = 0x400,     // F5 gives Action::key_f5
    f6 = 0x800,     // F6 gives Action::key_f6
    f7 = 0x1000,    // F7 gives Action::key_f7
    f8 = 0x2000,    // F8 gives Action::commit
};
QN_FLAG_FAMILY(DecimalFlag)

// edit_list_field.
enum class ListFlag : unsigned {
    keep_highlight = 0x40,
    f3 = 0x200,   // F3 gives Action::list_key_f3
    f5 = 0x400,   // F5 gives Action::key_f5
    f7 = 0x1000,  // F7 gives Action::key_f7
    f8 = 0x2000,  // F8 gives Action::commit
};
QN_FLAG_FAMILY(ListFlag)

// edit_choice_field and toggle_choice_field.
enum class ChoiceFlag : unsigned {
    no_highlight = 0x4000,
    keep_highlight = 0x8000,
};
QN_FLAG_FAMILY(ChoiceFlag)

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

// A line of at most 63 characters at (row, column), the cursor starting at
// `cursor`. A blank typed with blank_as_b is taken as a B.
struct TextField {
    int row = 0, column = 0, max_length = 0;
    int cursor = 0;
    CharacterClass characters = PRINTABLE_CHARS;
    Flags<TextFlag> flags = {};
    bool blank_as_b = false;
    // Line editing as a path is typed: Ctrl-U clears the line, the cursor
    // may stand after a full line, and a character typed there is refused
    // with a beep and a message rather than written over the last one.
    bool line_editing = false;
    // The text is a proposal: the first character typed replaces it whole
    // (an editing key first makes it the technician's own).
    bool proposed = false;
    // When not empty, a blank typed is refused with this status and a beep.
    std::string_view blank_refusal = {};
};

// Ctrl-U in a line-editing field.
inline constexpr int CLEAR_LINE_KEY = 0x15;

// Edits the line. buffer receives the edited text (it may be the same
// string as initial). Keys of the two key lists end the edit with their
// action, except that Action::not_defined shows "Not a Valid Entry." and
// editing goes on.
Action edit_text_field(ScreenTexts& texts, const TextField& field, std::string& buffer,
                       std::string_view initial, const KeyActionTables& tables);

// How a path field takes what is typed besides the line editing every path
// field has (see TextField).
struct PathRules {
    bool proposed = false;
    std::string_view blank_refusal = {};
};

// A path (kept in UTF-8) edited as the screen's characters, cursor at its
// end. A path left unchanged stays exactly as it was, also when the screen
// lacks some of its characters.
Action edit_path_field(ScreenTexts& texts, int row, int column, int max_length, std::string& path,
                       Flags<TextFlag> flags, const KeyActionTables& tables,
                       const PathRules& rules = {});

// A number of width digits in the radix, taken only inside
// minimum..maximum and a multiple of step (0: any).
struct NumberField {
    int row = 0, column = 0, width = 0;
    std::uint16_t minimum = 0, maximum = 0xFFFF, step = 0;
    int radix = 10;
    Flags<NumberFlag> flags = {};
    std::string_view step_message = {};  // the status line for Action::not_a_step
};

// Edits the number held as text (digit_text, width characters, read and
// written). Only a number typed or stepped is checked; the stored one, left
// untouched, is never refused. A number refused brings the old text back and
// gives Action::out_of_range (the status line shows "Value Out of Range.") or
// Action::not_a_step (the step message), except with F10 and Esc, which
// leave the field with the old text.
Action edit_number_field(ScreenTexts& texts, const NumberField& field, std::uint16_t& value,
                         char* digit_text, const KeyActionTables& tables);

// A fixed-point number typed digit by digit over dashes (frequencies, tones).
struct DecimalField {
    int row = 0, column = 0, integer_digits = 0, fraction_digits = 0;
    Flags<DecimalFlag> flags = {};
};

// digit_text holds integer_digits + fraction_digits characters without the
// "."; a field left untouched fills it with zeros. number is read only when
// Enter, Tab, Shift-Tab (or F3/F4 with their flag) end a changed field.
// Takes its keys directly, not through a screen's tables.
Action edit_decimal_field(ScreenTexts& texts, const DecimalField& field, double& number,
                          char* digit_text);

// Up and Down step through the choices, value following; any key that ends
// the field returns its action.
Action edit_list_field(int row, int column, Choices choices, char& value, Flags<ListFlag> flags);

// A one-character choice held in the workspace byte at offset.
struct ChoiceField {
    int row = 0, column = 0;
    std::size_t offset = 0;
    Choices choices = {};
    Flags<ChoiceFlag> flags = {};
};

// Shows the choice and returns the action of one key; the screen changes
// the value on Action::up and Action::down and calls again.
Action edit_choice_field(ScreenTexts& texts, const ChoiceField& field,
                         const KeyActionTables& tables);
// Two choices: Up or Down swaps the byte between them; any other key that
// is not a screen key gives Action::not_defined with "Not a Valid Entry.".
Action toggle_choice_field(ScreenTexts& texts, const ChoiceField& field,
                           const KeyActionTables& tables);
// Up and Down step the byte through the choices at once, wrapping; returns
// on any other key with its action. The flags are not used.
Action cycle_choice_field(ScreenTexts& texts, const ChoiceField& field,
                          const KeyActionTables& tables);
// Writes the text of the workspace byte's choice, or as many "?" as the
// first text is long when it is none of them. Returns the index, or -1.
int show_choice_value(int row, int column, std::size_t offset, Choices choices);

}  // namespace qn
