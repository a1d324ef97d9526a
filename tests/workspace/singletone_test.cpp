#include "workspace/singletone.h"

#include <gtest/gtest.h>

#include <string>

namespace qn {
namespace {

// The radio's own formula, in floating point, as the exact arithmetic must
// reproduce it.
int float_nearest_index(int hz) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): as the radio rounds
    return int(1 / (hz * 0.00000434) + 0.5) - 70;
}
int float_tone(int index) {
    return int(1 / ((index + 70) * 0.00000434));
}

TEST(SingletoneTones, NearestIndexOfTonesBetweenTwoDividers) {
    struct Case {
        const char* text;
        int index;
        const char* rounded;
    } cases[] = {
        // Dividers 230 (1001 Hz) and 229 (1006 Hz): the nearer one wins.
        {"1001", 160, "1001"},
        {"1000", 160, "1001"},
        {"1003", 160, "1001"},
        {"1004", 159, "1006"},
        // Dividers 77 (2992 Hz) and 76 (3031 Hz), 39 Hz apart.
        {"2992", 7, "2992"},
        {"3011", 7, "2992"},
        {"3012", 6, "3031"},
        // The field's limits: dividers 74 and 256.
        {"3113", 4, "3113"},
        {"0900", 186, "0900"},
        {"0901", 186, "0900"},
        {"0902", 185, "0903"},
        {"2000", 45, "2003"},
        // Read as "%4d" from the four characters of the field: leading
        // blanks, nothing after the fourth.
        {" 999", 161, "0997"},
        {"10019", 160, "1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nearest_singletone_index(c.text), c.index);
        EXPECT_EQ(singletone_text(c.index), c.rounded);
    }
}

TEST(SingletoneTones, TextWithoutAToneHasNoDivider) {
    for (const char* text : {"0000", "    ", "ABCD", "", "-100"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(nearest_singletone_index(text), -1);
    }
}

TEST(SingletoneTones, ExactArithmeticAgreesWithTheRadiosFormula) {
    for (int hz = 1; hz <= 9999; ++hz)
        ASSERT_EQ(nearest_singletone_index(std::to_string(hz)), float_nearest_index(hz)) << hz;
    for (int index = 0; index <= 255; ++index) {
        ASSERT_EQ(singletone_divider_tone(index + 70), float_tone(index)) << index;
        // Every possible tone is its own divider's nearest.
        ASSERT_EQ(nearest_singletone_index(singletone_text(index)), index) << index;
    }
}

TEST(SingletoneTones, StepsGoToTheNextPossibleToneWithinTheLimits) {
    struct Case {
        int hz;
        bool up;
        int next;
    } cases[] = {
        {2992, true, 3031},
        {3031, true, 3072},
        {3072, true, 3113},
        {1001, true, 1006},
        {1006, false, 1001},
        {903, false, 900},
        {900, true, 903},
        {3113, false, 3072},
        // At the limit it moves towards, a tone stays (the field wraps).
        {3113, true, 3113},
        {900, false, 900},
        // Tones that are not possible ones (from a file) step to the
        // neighbouring possible tone, never past the limits.
        {3100, true, 3113},
        {902, false, 900},
        {1003, true, 1006},
        {850, true, 900},
        {3150, false, 3113},
        {0, true, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + (c.up ? " up" : " down"));
        EXPECT_EQ(next_singletone_tone(c.hz, c.up), c.next);
    }
}

}  // namespace
}  // namespace qn
