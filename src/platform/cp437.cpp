/*
 * Converts code page 437 bytes to Unicode and back, and writes Unicode characters as UTF-8. The
 * forward direction indexes a table of 256 glyphs by the byte; the reverse searches a copy of that
 * table sorted by glyph, built on first use and only read afterwards. Whole strings go byte by
 * byte through the forward lookup and then the UTF-8 encoder.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qn::platform {
namespace {

// clang-format off
constexpr char32_t GLYPHS[256] = {
    // 0x00-0x1F: blank, then the display glyphs of the control codes
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•',
    U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨',
    U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20-0x7E: ASCII, 0x7F the house
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80-0xAF: accented letters, currency, punctuation
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',
    U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù',
    U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º',
    U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0-0xDF: shades, box drawing, blocks
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖',
    U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟',
    U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫',
    U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0-0xFF: Greek letters and mathematics, 0xFF no-break space
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ',
    U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// Every glyph from 0x20 up with its code, sorted by glyph, for the reverse
// lookup. 0x01-0x1F are included too: their glyphs are unique.
struct ReverseTable {
    std::array<std::pair<char32_t, std::uint8_t>, 255> entries;
    ReverseTable() {
        // Code 0 is left out because its glyph is the same blank as 0x20; with both in the table a
        // space would have two codes. Code n therefore sits at index n - 1 until the sort.
        for (int code = 1; code < 256; ++code)
            entries[code - 1] = {GLYPHS[code], static_cast<std::uint8_t>(code)};
        std::sort(entries.begin(), entries.end());
    }
};

const ReverseTable& reverse_table() {
    static const ReverseTable table;
    return table;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code) { return GLYPHS[code]; }

int unicode_to_cp437(char32_t c) {
    // Printable ASCII is its own code and skips the table. 0x7F is excluded: that code shows the
    // house, so the character U+007F itself falls through to the search and gives -1.
    if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
    const auto& entries = reverse_table().entries;
    // Pairs compare by glyph first, so pairing c with code 0, lower than any stored code, lands on
    // the entry for c if there is one, else on the next larger glyph or the end.
    auto it = std::lower_bound(entries.begin(), entries.end(), std::pair<char32_t, std::uint8_t>{c, 0});
    if (it == entries.end() || it->first != c) return -1;
    return it->second;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 5 and 6 bits: é, U+00E9, becomes 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: the full block, U+2588, becomes 0xE2 0x96 0x88.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(ch)));
    return out;
}

}  // namespace qn::platform
