/*
 * Checks the conversions between code page 437 and Unicode, UTF-8 and plain ASCII. Single glyphs
 * are compared with a chart first, then the reverse lookup is tested against the forward one, so
 * the round trip rests on values checked independently. The text conversions come last, including
 * malformed UTF-8 and strings with a zero byte inside.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace qn::platform {
namespace {

struct Glyph {
    int code;
    char32_t unicode;
};

// Code points from the code page's published chart, not from the table.
constexpr Glyph CHART[] = {
    {0x00, 0x0020}, {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665}, {0x07, 0x2022}, {0x0D, 0x266A},
    {0x10, 0x25BA}, {0x13, 0x203C}, {0x18, 0x2191}, {0x19, 0x2193}, {0x1A, 0x2192}, {0x1B, 0x2190},
    {0x1E, 0x25B2}, {0x1F, 0x25BC}, {0x20, 0x0020}, {0x41, 0x0041}, {0x7E, 0x007E}, {0x7F, 0x2302},
    {0x80, 0x00C7}, {0x82, 0x00E9}, {0x8F, 0x00C5}, {0x9B, 0x00A2}, {0x9E, 0x20A7}, {0x9F, 0x0192},
    {0xA8, 0x00BF}, {0xA9, 0x2310}, {0xAF, 0x00BB}, {0xB0, 0x2591}, {0xB1, 0x2592}, {0xB2, 0x2593},
    {0xB3, 0x2502}, {0xB4, 0x2524}, {0xB9, 0x2563}, {0xBA, 0x2551}, {0xBB, 0x2557}, {0xBC, 0x255D},
    {0xBD, 0x255C}, {0xBF, 0x2510}, {0xC0, 0x2514}, {0xC4, 0x2500}, {0xC5, 0x253C}, {0xC8, 0x255A},
    {0xC9, 0x2554}, {0xCA, 0x2569}, {0xCB, 0x2566}, {0xCC, 0x2560}, {0xCD, 0x2550}, {0xCE, 0x256C},
    {0xD3, 0x2559}, {0xD8, 0x256A}, {0xD9, 0x2518}, {0xDA, 0x250C}, {0xDB, 0x2588}, {0xDC, 0x2584},
    {0xDD, 0x258C}, {0xDE, 0x2590}, {0xDF, 0x2580}, {0xE0, 0x03B1}, {0xE1, 0x00DF}, {0xE3, 0x03C0},
    {0xE6, 0x00B5}, {0xEA, 0x03A9}, {0xEC, 0x221E}, {0xEE, 0x03B5}, {0xF0, 0x2261}, {0xF1, 0x00B1},
    {0xF8, 0x00B0}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFB, 0x221A}, {0xFC, 0x207F}, {0xFD, 0x00B2},
    {0xFE, 0x25A0}, {0xFF, 0x00A0},
};

TEST(Cp437, GlyphsMatchTheChart) {
    for (const auto& g : CHART)
        EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(g.code)), g.unicode)
            << "code 0x" << std::hex << g.code;
}

TEST(Cp437, ReverseLookupInvertsEveryPrintableCode) {
    std::set<char32_t> seen;
    // Starts at 0x20 because code 0x00 also shows a blank: U+0020 has two codes, and the reverse
    // lookup can return just one of them.
    for (int code = 0x20; code < 0x100; ++code) {
        const char32_t u = cp437_to_unicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(unicode_to_cp437(u), code) << "code 0x" << std::hex << code;
        // insert reports false for a glyph already seen; two codes sharing one could not both
        // survive the round trip.
        EXPECT_TRUE(seen.insert(u).second) << "glyph used twice, code 0x" << std::hex << code;
    }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
    EXPECT_EQ(unicode_to_cp437(U'\t'), -1);
    // Code 0x7F shows the house, U+2302, so the control character U+007F has no code although the
    // numbers agree.
    EXPECT_EQ(unicode_to_cp437(0x7F), -1);
    EXPECT_EQ(unicode_to_cp437(U'€'), -1);
    EXPECT_EQ(unicode_to_cp437(0x1F600), -1);
    EXPECT_EQ(unicode_to_cp437(0x110000), -1);
}

TEST(Cp437, PlainAsciiStandIns) {
    struct Case {
        std::uint8_t code;
        char ascii;
    };
    constexpr Case cases[] = {
        {'A', 'A'},  {' ', ' '},  {0x00, ' '}, {0xC9, '+'}, {0xBB, '+'}, {0xCD, '='},
        {0xBA, '|'}, {0xC4, '-'}, {0xB3, '|'}, {0xDA, '+'}, {0xDB, '#'}, {0x18, '^'},
        {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'}, {0x82, 'e'}, {0x81, 'u'}, {0x9A, 'U'},
        {0xA4, 'n'}, {0xE1, 'B'}, {0xF8, 'o'}, {0xFF, ' '},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437_to_ascii(c.code), c.ascii) << int(c.code);
    for (int code = 0; code < 256; ++code) {
        const char a = cp437_to_ascii(std::uint8_t(code));
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << code;
    }
}

TEST(Cp437, Utf8TextBecomesTheCodePage) {
    struct Case {
        const char* name;
        std::string_view utf8;
        std::string cp437;
        bool exact;
    };
    // Each bad byte or unfinished sequence gives one question mark, so the overlong C0 AF gives
    // two, while a valid four-byte character gives one. Literals are split where a hex digit
    // follows an escape, which would otherwise absorb it.
    const Case cases[] = {
        {"ASCII", "/home/tech", "/home/tech", true},
        {"accented letters", "d\xc3\xa9j\xc3\xa0", "d\x82j\x85", true},
        {"a box line", "\xe2\x95\x94", "\xc9", true},
        {"outside the code page",
         "\xe2\x82\xac"
         "1",
         "?1", false},
        {"a lone continuation byte",
         "a\x80"
         "b",
         "a?b", false},
        {"cut short", "a\xc3", "a?", false},
        {"an overlong form", "\xc0\xafx", "??x", false},
        {"four bytes", "\xf0\x9f\x98\x80!", "?!", false},
    };
    for (const auto& c : cases) {
        // Preset to the wrong answer, so the check fails if the function leaves the flag
        // unwritten.
        bool exact = !c.exact;
        EXPECT_EQ(utf8_to_cp437(c.utf8, &exact), c.cp437) << c.name;
        EXPECT_EQ(exact, c.exact) << c.name;
    }
}

TEST(Cp437, TextBecomesUtf8) {
    EXPECT_EQ(cp437_to_utf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
    // The length is given because the text holds a zero byte; built from the pointer alone, the
    // view would end after the A.
    EXPECT_EQ(cp437_to_utf8(std::string_view("A\x00\x18\x19", 4)), "A \u2191\u2193");
    EXPECT_EQ(cp437_to_utf8("\x82t\xE9"), "\u00E9t\u0398");
    EXPECT_EQ(cp437_to_utf8(""), "");
}

}  // namespace
}  // namespace qn::platform
