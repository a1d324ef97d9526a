/*
 * Checks the tone and code tables, the lookups in them and the parsers that turn field text into
 * numbers. Tones the divider can produce are recomputed here by trying every divider, so the
 * table's alternatives and nearest_possible_tone are measured against an independent result. The
 * parsers return 0 for text that holds no tone or code, and the lookups are tested with 0 as well,
 * since a parsed value may go straight into them.
 */
#include "workspace/tones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace qn {
namespace {

// The tone, in tenths of Hz, of the divider 38400 / k Hz nearest the one
// asked for, found by trying every divider.
int nearest_divider_tone(int tenths) {
    double wanted = tenths / 10.0;
    int best_k = 1;
    // The strict comparison keeps the smaller divider, and so the higher tone, on a tie. For 2336,
    // divider 164 gives 234.15 Hz and 165 gives 232.73 Hz; 164 is nearer, and the result is 2341.
    for (int k = 1; k <= 38400; ++k)
        if (std::abs(38400.0 / k - wanted) < std::abs(38400.0 / best_k - wanted)) best_k = k;
    return static_cast<int>(std::lround(384000.0 / best_k));
}

TEST(CgToneTable, AlternativesAreTheNearestPossibleToneExceptM5) {
    for (int i = 0; i < CG_TONE_COUNT; ++i) {
        const CgToneRow& row = CG_TONE_TABLE[i];
        SCOPED_TRACE(row.code);
        // For M5 the table holds 2342, although 384000 / 164 = 2341.46 rounds to 2341. The general
        // check below would fail for this row, so its values are pinned here and the row is
        // skipped.
        if (std::string(row.code) == "M5") {
            EXPECT_EQ(row.tone, 2336);
            EXPECT_EQ(nearest_divider_tone(row.tone), 2341);
            EXPECT_EQ(nearest_possible_tone(row.tone), 2341);
            EXPECT_EQ(row.alternative, 2342);
            continue;
        }
        EXPECT_EQ(row.alternative, nearest_divider_tone(row.tone));
        EXPECT_EQ(nearest_possible_tone(row.tone), row.alternative);
    }
}

TEST(CgToneTable, StrictlyAscendingWithTwoCharacterCodes) {
    for (int i = 0; i < CG_TONE_COUNT; ++i) {
        EXPECT_EQ(std::string(CG_TONE_TABLE[i].code).size(), 2u);
        if (i > 0) {
            EXPECT_LT(CG_TONE_TABLE[i - 1].tone, CG_TONE_TABLE[i].tone);
        }
    }
    EXPECT_EQ(CG_TONE_TABLE[0].tone, 670);
    EXPECT_EQ(std::string(CG_TONE_TABLE[41].code), "OZ");
    EXPECT_EQ(CG_TONE_TABLE[41].tone, 2541);
}

TEST(NearestPossibleTone, MatchesTheDividerSearchAcrossTheTcgRange) {
    for (int v = TCG_TONE_MIN; v <= TCG_TONE_MAX; ++v)
        ASSERT_EQ(nearest_possible_tone(v), nearest_divider_tone(v)) << v;
    // A possible tone need not be a standard one: 150.0 Hz is hit exactly by a divider, yet no row
    // has it as tone or alternative. 0 means no tone and has to stay 0.
    EXPECT_EQ(nearest_possible_tone(1500), 1500);  // 38400 / 256
    EXPECT_EQ(cg_tone_row(nearest_possible_tone(1500)), NO_CG_TONE_ROW);
    EXPECT_EQ(nearest_possible_tone(0), 0);
}

TEST(DcgCodeList, EightyFourAscendingOctalCodes) {
    EXPECT_EQ(DCG_CODE_LIST[0], 23);
    EXPECT_EQ(DCG_CODE_LIST[DCG_CODE_COUNT - 1], 754);
    // Codes are octal digits kept in a decimal int, so 23 is the code "023". Only the last two
    // digits are checked; the hundreds digit cannot exceed 7 because the list ascends to 754.
    for (int i = 0; i < DCG_CODE_COUNT; ++i) {
        int code = DCG_CODE_LIST[i];
        EXPECT_LE(code % 10, 7) << code;
        EXPECT_LE(code / 10 % 10, 7) << code;
        if (i > 0) {
            EXPECT_LT(DCG_CODE_LIST[i - 1], code);
        }
    }
}

TEST(SxToneCodeTable, EightyAscendingTonesWithUniqueCodes) {
    EXPECT_EQ(SX_TONE_CODE_TABLE[0].tone, 2885);
    EXPECT_EQ(SX_TONE_CODE_TABLE[SX_TONE_COUNT - 1].tone, 24682);
    for (int i = 0; i < SX_TONE_COUNT; ++i) {
        const SxToneRow& row = SX_TONE_CODE_TABLE[i];
        EXPECT_GE(row.tone, SX_TONE_MIN);
        EXPECT_LE(row.tone, SX_TONE_MAX);
        if (i > 0) {
            EXPECT_LT(SX_TONE_CODE_TABLE[i - 1].tone, row.tone);
        }
        // Each code is compared with all those before it, which covers every pair; the codes need
        // not ascend as the tones do.
        for (int j = 0; j < i; ++j) EXPECT_NE(SX_TONE_CODE_TABLE[j].code, row.code);
        EXPECT_EQ(sx_tone_code(row.tone), row.code);
    }
}

TEST(ParseCgTone, TonesInRangeOnly) {
    struct Case {
        const char* text;
        int tone;
    };
    // The text must be exactly four digits. A number outside 300 to 2600 gives 0, just like text,
    // so callers cannot tell the two apart.
    const Case cases[] = {
        {"0670", 670}, {"1930", 1930}, {"0300", 300}, {"2600", 2600}, {"0299", 0},  {"2601", 0},
        {"NONE", 0},   {"D023", 0},    {"12 4", 0},   {"123", 0},     {"01230", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_cg_tone(c.text), c.tone) << c.text;
}

TEST(CgToneRow, FindsStandardTonesAndAlternatives) {
    struct Case {
        int tone;
        const char* code;
    };
    const Case cases[] = {
        {670, "XZ"},  {1928, "7A"}, {1930, "7A"}, {2336, "M5"}, {2342, "M5"},
        {2541, "OZ"}, {2543, "OZ"}, {2035, "M1"}, {2032, "M1"},
    };
    for (const Case& c : cases) {
        int row = cg_tone_row(c.tone);
        // This has to be an ASSERT, because the next line uses the row as an index.
        ASSERT_NE(row, NO_CG_TONE_ROW) << c.tone;
        EXPECT_EQ(std::string(CG_TONE_TABLE[row].code), c.code) << c.tone;
    }
    // An alternative leads to the row of its standard tone: 1930 finds the row whose tone is 1928.
    EXPECT_EQ(CG_TONE_TABLE[cg_tone_row(1930)].tone, 1928);
    // 2341 is the possible tone nearest M5, but the row stores 2342, and the lookup matches exact
    // values only.
    for (int tone : {0, 2341, 1500, 669, 2544})
        EXPECT_EQ(cg_tone_row(tone), NO_CG_TONE_ROW) << tone;
}

TEST(ParseDcgCode, OnlyCodesOfTheList) {
    struct Case {
        const char* text;
        int code;
    };
    // "036" has valid octal digits but is not in the list, so it gives 0 just as "089" does.
    const Case cases[] = {
        {"023", 23}, {"754", 754}, {"411", 411}, {"036", 0}, {"089", 0},
        {"000", 0},  {"D02", 0},   {"NON", 0},   {"02", 0},  {"0230", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_dcg_code(c.text), c.code) << c.text;
}

TEST(ParseSxTone, ValidRangeNegativeOutsideZeroForText) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // A five-digit number out of range comes back negated, so "02799" gives -2799 and stays
    // distinct from 0, which stands for no tone.
    const Case cases[] = {
        {"02885", 2885},   {"02800", 2800}, {"31000", 31000}, {"02799", -2799}, {"31001", -31001},
        {"99999", -99999}, {"00000", 0},    {"NONE ", 0},     {"0288 ", 0},     {"2885", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_sx_tone(c.text), c.value) << c.text;
}

TEST(SxToneCode, BlankForTonesWithoutARow) {
    EXPECT_EQ(sx_tone_code(parse_sx_tone("02885")), 138);
    EXPECT_EQ(sx_tone_code(parse_sx_tone("19302")), 200);
    // One above the first row's 2885: the lookup does not round to a neighbour, and 0 says there
    // is no row.
    EXPECT_EQ(sx_tone_code(2886), 0);
    EXPECT_EQ(sx_tone_code(0), 0);
}

}  // namespace
}  // namespace qn
