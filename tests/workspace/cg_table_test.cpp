// The CG table's rules: kinds and their contents, and stepping tones and
// codes through the standard values.
#include "workspace/cg_table.h"

#include <gtest/gtest.h>

#include <string>

namespace qn {
namespace {

// A digit gives tcg, a capital "D" gives dcg, and the other first characters tried, a small "d"
// and an empty entry among them, give none. What follows does not matter: "9999NONE" is still tcg.
TEST(CgTableKinds, TheFirstCharacterGivesTheKindAndTheArrowsGoRound) {
    const struct {
        const char* entry;
        CgKind kind;
    } cases[] = {
        {"06700670", CgKind::tcg},  {"9999NONE", CgKind::tcg},  {"D023D023", CgKind::dcg},
        {"D999D999", CgKind::dcg},  {"NONENONE", CgKind::none}, {"X0000000", CgKind::none},
        {"d023d023", CgKind::none}, {"", CgKind::none},
    };
    for (const auto& c : cases) EXPECT_EQ(cg_entry_kind(c.entry), c.kind) << c.entry;

    EXPECT_EQ(next_cg_kind(CgKind::none), CgKind::tcg);
    EXPECT_EQ(next_cg_kind(CgKind::tcg), CgKind::dcg);
    EXPECT_EQ(next_cg_kind(CgKind::dcg), CgKind::none);
    // Stepping forward and then back must return to the start for each of the three kinds,
    // including across the wrap from dcg to none.
    for (CgKind k : {CgKind::none, CgKind::tcg, CgKind::dcg})
        EXPECT_EQ(previous_cg_kind(next_cg_kind(k)), k);
}

// Three copies are made from one entry. The one for its own kind holds the entry, the others hold
// "NONENONE", "06700670" or "D023D023", so switching kind while editing finds a valid value.
TEST(CgTableKinds, WorkingCopiesHoldTheEntryForItsKindAndDefaultsForTheOthers) {
    const struct {
        const char* entry;
        const char* none;
        const char* tcg;
        const char* dcg;
    } cases[] = {
        {"12311230", "NONENONE", "12311230", "D023D023"},
        {"D754D023", "NONENONE", "06700670", "D754D023"},
        {"NONENONE", "NONENONE", "06700670", "D023D023"},
        // An invalid entry is edited as none: going back to none gives "NONENONE".
        {"X1234567", "NONENONE", "06700670", "D023D023"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const CgWorkingCopies w = make_cg_working_copies(c.entry);
        EXPECT_EQ(w.of(CgKind::none), c.none);
        EXPECT_EQ(w.of(CgKind::tcg), c.tcg);
        EXPECT_EQ(w.of(CgKind::dcg), c.dcg);
    }
    // The first half wins: "D023" is copied over "D754".
    std::string entry = "D023D754";
    make_dcg_halves_equal(entry);
    EXPECT_EQ(entry, "D023D023");
}

// The step rewrites the four characters in place and returns the tone as a number, so 670 goes
// back as "0670" with its leading zero. Texts from 0300 to 2600 are accepted even when they are no
// standard tone and move to the nearest one in the given direction, while 0299 and 2601 return 0.
TEST(CgTableSteps, TonesStepThroughTheStandardTonesOnly) {
    const struct {
        const char* text;
        StepDirection direction;
        int result;
        const char* after;
    } cases[] = {
        {"2541", StepDirection::up, 670, "0670"},     // the last wraps to the first
        {"0670", StepDirection::down, 2541, "2541"},  // and back
        {"1000", StepDirection::up, 1035, "1035"},
        {"1000", StepDirection::down, 974, "0974"},
        // An alternative steps from where it lies, not from its row.
        {"1930", StepDirection::down, 1928, "1928"},
        {"1930", StepDirection::up, 2035, "2035"},
        {"2032", StepDirection::up, 2035, "2035"},  // M1's alternative lies below it
        {"1500", StepDirection::up, 1514, "1514"},
        {"1500", StepDirection::down, 1462, "1462"},
        {"2600", StepDirection::up, 670, "0670"},     // above every tone
        {"0300", StepDirection::down, 2541, "2541"},  // below every tone
        // Not a tone: 0, the text unchanged.
        {"0299", StepDirection::up, 0, "0299"},
        {"2601", StepDirection::down, 0, "2601"},
        {"NONE", StepDirection::up, 0, "NONE"},
        {"12-4", StepDirection::up, 0, "12-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.direction == StepDirection::up ? " up" : " down"));
        // The step writes through the pointer, so it needs a copy that may be changed, not the
        // literal in the table.
        std::string text = c.text;
        EXPECT_EQ(step_cg_tone(text.data(), c.direction), c.result);
        EXPECT_EQ(text, c.after);
    }
}

// The result is the three digits read as a decimal number, so "023" gives 23 and not its octal
// value. Unlike a tone, a code missing from the list does not move to a neighbour: "036" has valid
// octal digits but returns 0 and stays unchanged.
TEST(CgTableSteps, CodesStepThroughTheCodeList) {
    const struct {
        const char* text;
        StepDirection direction;
        int result;
        const char* after;
    } cases[] = {
        {"754", StepDirection::up, 23, "023"},
        {"023", StepDirection::down, 754, "754"},
        {"023", StepDirection::up, 25, "025"},
        {"116", StepDirection::up, 125, "125"},
        {"125", StepDirection::down, 116, "116"},
        {"036", StepDirection::up, 0, "036"},    // not in the list
        {"089", StepDirection::down, 0, "089"},  // not octal
        {"NON", StepDirection::up, 0, "NON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.direction == StepDirection::up ? " up" : " down"));
        // As with the tones, the code is overwritten where it stands, so each case works on its
        // own copy.
        std::string text = c.text;
        EXPECT_EQ(step_dcg_code(text.data(), c.direction), c.result);
        EXPECT_EQ(text, c.after);
    }
}

}  // namespace
}  // namespace qn
