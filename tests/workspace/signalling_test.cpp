/*
 * Checks which unit IDs are valid, how hexadecimal ones step, and which workspace fields are
 * derived from the signalling settings. The HexUnitId tests work on strings alone. The Signalling
 * tests store type, variant and unit ID in a workspace first and call an update function
 * afterwards, because the updates read the stored fields. update_signalling_words sets the two
 * words; update_signalling_derived sets the parameters and the rate and brings the words along.
 */
#include "workspace/signalling.h"

#include <gtest/gtest.h>

#include <string>

#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {
namespace {

class Signalling : public testing::Test {
protected:
    Workspace ws{};
    void SetUp() override { init_workspace_defaults(ws); }

    // Only stores the two characters; the derived fields keep their old values until a test calls
    // an update function.
    void type(char t, char variant = 'P') {
        set_field_char(ws, wsf::signalling_type, t);
        set_field_char(ws, wsf::nova_variant, variant);
    }
    std::string text(Field f) const { return std::string(field_text(ws, f)); }
};

TEST(HexUnitIdStepping, SkipsEveryValueWithAnFAndWrapsAtTheEnds) {
    struct Case {
        const char* from;
        bool up;
        const char* to;
    };
    // Digits run from 0 to E, so E carries: "000E" is followed by "0010". "00F0" goes up to
    // "0101", not "0100", which fits reading it in base 15: an F in the third place weighs 15 *
    // 15, the same as "0100". Values above DEEE and text without a value step to an end of the
    // range.
    const Case cases[] = {
        {"000E", true, "0010"},  {"00EE", true, "0100"},  {"0EEE", true, "1000"},
        {"DEEE", true, "0001"},  {"0001", true, "0002"},  {"0009", true, "000A"},
        {"0010", false, "000E"}, {"0100", false, "00EE"}, {"1000", false, "0EEE"},
        {"0001", false, "DEEE"}, {"DEEE", false, "DEED"}, {"E000", false, "DEEE"},
        {"00F0", true, "0101"},  {"FFFF", true, "0001"},  {"FFFF", false, "DEEE"},
        {"????", true, "0001"},  {"????", false, "DEEE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(step_hex_unit_id(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
}

TEST(HexUnitIdStepping, AWholeLapUpVisitsOnlyValuesWithoutF) {
    std::string id = "0001";
    int steps = 0;
    // The start is also the finish, so the body has to run once before the comparison. Stepping
    // down must undo each step up, including the wrap from DEEE to 0001. A full lap is 47249
    // steps.
    do {
        ASSERT_TRUE(hex_unit_id_valid(id)) << id;
        const std::string next = step_hex_unit_id(id, true);
        EXPECT_EQ(step_hex_unit_id(next, false), id);
        id = next;
        ++steps;
    } while (id != "0001");
    // D is the thirteenth of the fifteen digits 0-E: 13 * 15^3 + 14 * 15^2 +
    // 14 * 15 + 14 values, less 0000.
    EXPECT_EQ(steps, 13 * 3375 + 14 * 225 + 14 * 15 + 14);
}

TEST(HexUnitId, IsFourDigitsWithoutFFrom0001ToDEEE) {
    for (const char* id : {"0001", "DEEE", "1A2B", "d0e1"})
        EXPECT_TRUE(hex_unit_id_valid(id)) << id;
    // Having no F is not enough: "E000" has none but lies above DEEE. The length must be exactly
    // four, and blanks are not skipped.
    for (const char* id : {"0000", "00F0", "F000", "DEEF", "E000", "001", "00001", "00 1", ""})
        EXPECT_FALSE(hex_unit_id_valid(id)) << id;
}

TEST_F(Signalling, UnitIdValidityFollowsTypeAndVariant) {
    struct Case {
        char type, variant;
        const char* id;
        bool valid;
    };
    // S takes hexadecimal IDs up to DEEE. G with variant P ends at 8191, that is 4 * 2048 - 1,
    // while variant E goes on beyond it. H takes decimal digits only, so "00A1" fails, and the
    // unknown type X accepts nothing.
    const Case cases[] = {
        {'S', 'P', "0001", true},  {'S', 'P', "DEEE", true},  {'S', 'P', "DEEF", false},
        {'S', 'P', "E000", false}, {'S', 'P', "0000", false}, {'T', 'P', "9999", true},
        {'N', 'P', "00F0", false},  // F is no digit of these IDs
        {'S', 'P', "00f0", false}, {'S', 'P', "00a0", true},  {'G', 'P', "8191", true},
        {'G', 'P', "8192", false}, {'G', 'P', "9000", false}, {'G', 'E', "9000", true},
        {'H', 'E', "9999", true},  {'H', 'E', "0000", false}, {'H', 'E', "00A1", false},
        {'H', 'P', "0001", true},  {'X', 'P', "0001", false},
    };
    for (const Case& c : cases) {
        type(c.type, c.variant);
        EXPECT_EQ(unit_id_valid_for_type(ws, c.id), c.valid)
            << c.type << "(" << c.variant << ") " << c.id;
    }
}

TEST_F(Signalling, TheWordsFollowTheTypeTheVariantAndTheUnitId) {
    struct Case {
        char type, variant;
        const char* id;
        char tx_unit_id;
        const char* a;
        const char* b;
    };
    // For G and H, word A depends on the ID's block of 2048. 5000 / 2048 is block 2, giving 4040
    // for variant E and C040 for P; P stays at its block 3 value, E040, even for 9999. Word B is
    // word A plus hexadecimal 0180. For S, T and N the ID plays no part: word A is 0100 when
    // tx_unit_id is 'R' and 0180 for 'K' or 'M', and word B is 0080.
    const Case cases[] = {
        {'H', 'E', "5000", 'K', "4040", "41C0"}, {'H', 'P', "5000", 'K', "C040", "C1C0"},
        {'H', 'E', "9000", 'K', "8040", "81C0"}, {'G', 'E', "2047", 'K', "0040", "01C0"},
        {'G', 'E', "2048", 'K', "2040", "21C0"}, {'G', 'E', "6144", 'K', "6040", "61C0"},
        {'G', 'E', "8192", 'K', "8040", "81C0"}, {'G', 'P', "0001", 'K', "4040", "41C0"},
        {'G', 'P', "2048", 'K', "6040", "61C0"}, {'G', 'P', "6144", 'K', "E040", "E1C0"},
        {'G', 'P', "9999", 'K', "E040", "E1C0"},  // no fifth block for (P)
        {'G', 'X', "9000", 'K', "8040", "81C0"},  // an unknown variant counts as (E)
        {'S', 'P', "DEEE", 'K', "0180", "0080"}, {'T', 'E', "0001", 'R', "0100", "0080"},
        {'N', 'P', "0001", 'R', "0100", "0080"}, {'N', 'P', "0001", 'M', "0180", "0080"},
    };
    for (const Case& c : cases) {
        type(c.type, c.variant);
        set_field(ws, wsf::unit_id, c.id);
        set_field_char(ws, wsf::tx_unit_id, c.tx_unit_id);
        update_signalling_words(ws);
        EXPECT_EQ(text(wsf::signalling_word_a) + " " + text(wsf::signalling_word_b),
                  std::string(c.a) + " " + c.b)
            << c.type << "(" << c.variant << ") " << c.id;
    }
}

TEST_F(Signalling, TheParametersAndTheRateBelongToTheStoredType) {
    struct Case {
        char type;
        const char* params;
        char high_rate;
    };
    const Case cases[] = {
        {'S', "025000077000075079", 'D'}, {'T', "006004015015005005", 'E'},
        {'G', "025000072000070074", 'D'}, {'H', "025000072000070074", 'E'},
        {'N', "025000072000070074", 'D'},
    };
    // One workspace serves all rows, so each type has to overwrite what the one before left, such
    // as the rate 'E' of H before N expects 'D'. The ID "5000" is valid both as hexadecimal and as
    // decimal.
    for (const Case& c : cases) {
        type(c.type, 'E');
        set_field(ws, wsf::unit_id, "5000");
        update_signalling_derived(ws);
        EXPECT_EQ(text(wsf::signalling_params), c.params) << c.type;
        EXPECT_EQ(field_char(ws, wsf::high_rate_signalling), c.high_rate) << c.type;
    }
    // The words come along: NOVA800(E) 5000.
    EXPECT_EQ(text(wsf::signalling_word_a), "0180");
    // The loop ended with type N stored. Under H the same ID now counts by its block, so word A
    // has to change from 0180 to 4040.
    type('H', 'E');
    update_signalling_derived(ws);
    EXPECT_EQ(text(wsf::signalling_word_a), "4040");
    // The neighbouring fields stay as they were.
    EXPECT_EQ(text(wsf::emergency_revert_channel), "01");
    EXPECT_EQ(text(wsf::polite_count), "005");
}

}  // namespace
}  // namespace qn
