/*
 * Checks how a DOS attribute byte becomes terminal colours, for terminals with 256, 16, 8 or no
 * colours. A hand-written table gives the expected result at each depth for attributes the system
 * uses, and a sweep then covers the sixteen foregrounds on black. Expected values are written out,
 * not computed by the code under test, so a swapped red and blue shows up.
 */
#include "platform/colours.h"

#include <gtest/gtest.h>

namespace qn::platform {
namespace {

// ANSI numbers: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
struct AttrCase {
    // An int, so that streaming it prints a number; a std::uint8_t would print as a character.
    int attr;
    TerminalColour colour16;
    TerminalColour colour8;
    TerminalColour mono;
};

// Example: 0x4E is foreground 14 on background 4. DOS 14 is ANSI 11 and DOS 4 is ANSI 1, giving
// {11, 1}; with eight colours 11 becomes 3 plus the first flag.
constexpr AttrCase SYSTEM_ATTRIBUTES[] = {
    {0x07, {7, 0, false, false, false}, {7, 0, false, false, false}, {-1, -1, false, false, false}},
    {0x0A, {10, 0, false, false, false}, {2, 0, true, false, false}, {-1, -1, true, false, false}},
    {0x0B, {14, 0, false, false, false}, {6, 0, true, false, false}, {-1, -1, true, false, false}},
    {0x0E, {11, 0, false, false, false}, {3, 0, true, false, false}, {-1, -1, true, false, false}},
    {0x0F, {15, 0, false, false, false}, {7, 0, true, false, false}, {-1, -1, true, false, false}},
    {0x70, {0, 7, false, false, false}, {0, 7, false, false, false}, {-1, -1, false, false, true}},
    {0xF0, {0, 7, false, true, false}, {0, 7, false, true, false}, {-1, -1, false, true, true}},
    // Blue and red backgrounds: the two most easily swapped.
    {0x1F, {15, 4, false, false, false}, {7, 4, true, false, false}, {-1, -1, true, false, true}},
    {0x4E, {11, 1, false, false, false}, {3, 1, true, false, false}, {-1, -1, true, false, true}},
};

TEST(TerminalColour, AttributesOfTheSystem) {
    for (const auto& c : SYSTEM_ATTRIBUTES) {
        SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << c.attr);
        const auto attr = static_cast<std::uint8_t>(c.attr);
        EXPECT_EQ(terminal_colour(attr, 256), c.colour16);
        EXPECT_EQ(terminal_colour(attr, 16), c.colour16);
        EXPECT_EQ(terminal_colour(attr, 8), c.colour8);
        EXPECT_EQ(terminal_colour(attr, 0), c.mono);
    }
}

TEST(TerminalColour, AllSixteenForegrounds) {
    // DOS: black blue green cyan red magenta brown grey, then the bright ones.
    constexpr int ANSI[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int fg = 0; fg < 16; ++fg) {
        SCOPED_TRACE(testing::Message() << "foreground " << fg);
        const auto attr = static_cast<std::uint8_t>(fg);
        EXPECT_EQ(ansi_colour(fg), ANSI[fg]);
        EXPECT_EQ(terminal_colour(attr, 16), (TerminalColour{ANSI[fg], 0, false, false, false}));
        // With eight colours the bright half folds onto the dark one: foreground 12 is ANSI 9, and
        // 9 & 7 leaves 1 with the first flag set.
        EXPECT_EQ(terminal_colour(attr, 8),
                  (TerminalColour{ANSI[fg] & 7, 0, fg >= 8, false, false}));
    }
}

}  // namespace
}  // namespace qn::platform
