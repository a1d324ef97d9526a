// The two-tone paging codes: the arrows' cycle through the standard tones,
// complete codes and the controllers that have code 2.
#include "workspace/sx_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workspace/defaults.h"
#include "workspace/tones.h"

namespace qn {
namespace {

TEST(StepSxTone, NeighboursAndTheNonePlace) {
    struct Case {
        const char* from;
        SxStep direction;
        const char* to;
    };
    const Case cases[] = {
        {"NONE ", SxStep::up, "02885"},    // the lowest tone, code 138
        {"NONE ", SxStep::down, "24682"},  // the highest
        {"24682", SxStep::up, "NONE "},
        {"02885", SxStep::down, "NONE "},
        {"02885", SxStep::up, "02965"},
        {"24682", SxStep::down, "24010"},
        // A tone in no row goes to its neighbour on the side asked.
        {"10000", SxStep::up, "10069"},
        {"10000", SxStep::down, "09799"},
        {"02800", SxStep::down, "NONE "},  // below the table
        {"02800", SxStep::up, "02885"},
        {"31000", SxStep::up, "NONE "},  // above it
        {"31000", SxStep::down, "24682"},
        // No tone at all, or one out of range, counts as NONE.
        {"00000", SxStep::up, "02885"},
        {"02799", SxStep::up, "02885"},
        {"31001", SxStep::down, "24682"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.direction == SxStep::up ? " up" : " down"));
        EXPECT_EQ(step_sx_tone(c.from, c.direction), c.to);
    }
}

// Either way round, the cycle is NONE and all 80 tones, each once.
TEST(StepSxTone, EachDirectionCyclesThroughEveryToneAndNone) {
    for (SxStep direction : {SxStep::up, SxStep::down}) {
        std::vector<int> seen;
        std::string tone(SX_NO_TONE);
        for (int k = 0; k <= SX_TONE_COUNT; ++k) {
            tone = step_sx_tone(tone, direction);
            seen.push_back(parse_sx_tone(tone));
        }
        ASSERT_EQ(seen.size(), std::size_t(SX_TONE_COUNT + 1));
        EXPECT_EQ(seen.back(), 0);  // back at NONE
        for (int i = 0; i < SX_TONE_COUNT; ++i) {
            const int row = direction == SxStep::up ? i : SX_TONE_COUNT - 1 - i;
            EXPECT_EQ(seen[std::size_t(i)], SX_TONE_CODE_TABLE[row].tone) << i;
        }
    }
}

TEST(SxCodeComplete, BothTonesOrNeither) {
    struct Case {
        const char* tone_a;
        const char* tone_b;
        bool incomplete;
    };
    const Case cases[] = {
        {"NONE ", "NONE ", false},
        {"10000", "02885", false},
        {"10000", "NONE ", true},
        {"NONE ", "24682", true},
        // Five zeros hold no tone either; a tone out of range is there.
        {"00000", "02885", true},
        {"00000", "NONE ", false},
        {"02799", "NONE ", true},
        {"02799", "31001", false},
    };
    Workspace ws;
    for (int code : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(code) + ": " + c.tone_a + "/" + c.tone_b);
            init_workspace_defaults(ws);
            const SxCodeFields& f = SX_CODE_FIELDS[code - 1];
            set_field(ws, f.tone_a, c.tone_a);
            set_field(ws, f.tone_b, c.tone_b);
            EXPECT_EQ(sx_code_incomplete(ws, code), c.incomplete);
            EXPECT_FALSE(sx_code_incomplete(ws, 3 - code));  // the other code untouched
        }
    }
}

TEST(SxCodeComplete, ClearingEmptiesBothCodes) {
    Workspace ws;
    init_workspace_defaults(ws);
    set_field(ws, wsf::sx_code1_tone_a, "10000");
    set_field(ws, wsf::sx_code2_tone_b, "02885");
    const Workspace before = ws;
    clear_sx_tones(ws);
    const Field tones[] = {wsf::sx_code1_tone_a, wsf::sx_code1_tone_b, wsf::sx_code2_tone_a,
                           wsf::sx_code2_tone_b};
    for (Field f : tones) EXPECT_EQ(field_text(ws, f), "NONE ");
    // Nothing else moves: the group calls and the tones' neighbours.
    for (std::size_t i = 0; i < WORKSPACE_SIZE; ++i) {
        bool tone = false;
        for (Field f : tones) tone = tone || (i >= f.offset && i < std::size_t(f.offset + f.width));
        if (!tone) {
            EXPECT_EQ(ws.bytes[i], before.bytes[i]) << i;
        }
    }
}

TEST(SxCode2, OnlyFromControllerVersionF5) {
    const std::pair<const char*, bool> cases[] = {
        {"F5", true},  {"F9", true},  {"FA", true},  {"FF", true},
        {"F4", false}, {"F0", false}, {"E9", false}, {"5F", false},
    };
    Workspace ws;
    init_workspace_defaults(ws);
    for (const auto& [version, available] : cases) {
        set_field(ws, wsf::controller_version, version);
        EXPECT_EQ(sx_code2_available(ws), available) << version;
    }
}

}  // namespace
}  // namespace qn
