// Code page 437, the character set of the screen cells, to and from Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace qn::platform {

// 0x00 shows as a blank; 0x01-0x1F and 0x7F are the display glyphs (smileys,
// arrows, the house), not control characters.
char32_t cp437_to_unicode(std::uint8_t code);
// The code whose glyph is this character, or -1 when code page 437 has none.
int unicode_to_cp437(char32_t c);
std::string cp437_to_utf8(std::string_view text);
// UTF-8 text (a path) in code page 437; a character the code page lacks, or
// bytes that are not UTF-8, become "?" and clear *exact.
std::string utf8_to_cp437(std::string_view text, bool* exact = nullptr);
// The nearest plain ASCII character, for terminals of another character set:
// box lines become + - | =, arrows ^ v < >, accented letters their base letter.
char cp437_to_ascii(std::uint8_t code);
// One character as UTF-8, appended.
void append_utf8(std::string& out, char32_t c);

}  // namespace qn::platform
