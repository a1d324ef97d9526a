// The CG table through the simulated radio: read it, change entries on the
// screen, program the radio, read it back; the decoded workspace holds the
// changes.
#include <gtest/gtest.h>

#include <string>

#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "ui/keys.h"
#include "workspace/tones.h"

namespace qn::test {
namespace {

class CgTableRoundTrip : public FlowTest {
protected:
    std::string entry(int e) { return std::string(field_text(ws(), wsf::cg_entry(e))); }
    static void type(std::string_view digits) {
        for (char c : digits) script_keys({c});
    }
};

TEST_F(CgTableRoundTrip, EntriesChangedOnTheScreenComeBackFromTheRadio) {
    put_in_radio("default.img");
    ASSERT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    ASSERT_EQ(entry(2), "D023D023");
    ASSERT_EQ(entry(3), "12311230");
    ASSERT_EQ(entry(4), "NONENONE");

    script_keys({key::ENTER, key::ENTER, key::ENTER});  // entry 1's two tones, untouched
    script_keys({key::ENTER, key::DOWN, key::ENTER});   // entry 2: 023 down to 754
    script_keys({key::ENTER});                          // entry 3: 131.8 Hz, then 127.3 Hz
    type("1318");
    script_keys({key::ENTER, key::UP, key::ENTER});
    script_keys({key::UP, key::ENTER});  // entry 4 becomes DCG 251
    type("251");
    script_keys({key::ENTER, key::F10});
    ASSERT_EQ(run([this] { return open_screen(run_cg_table_screen, "CHANGE", texts); }),
              ScreenResult::ok);
    ASSERT_EQ(entry(2), "D754D754");
    ASSERT_EQ(entry(3), "13181273");
    ASSERT_EQ(entry(4), "D251D251");

    answer_box(key::F8);     // the confirmation
    answer_box(key::ENTER);  // the power-cycle box
    ASSERT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));

    init_workspace_defaults(ws());
    save_workspace_snapshot(workspace_snapshot, ws());
    ASSERT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    EXPECT_EQ(entry(1), "10001000");
    EXPECT_EQ(entry(2), "D754D754");
    EXPECT_EQ(entry(4), "D251D251");
    // A tone comes back as the radio's tone generator makes it, which counts
    // as the standard tone.
    const std::string tones = entry(3);
    EXPECT_EQ(cg_tone_row(parse_cg_tone(std::string_view(tones).substr(0, 4))), cg_tone_row(1318));
    EXPECT_EQ(cg_tone_row(parse_cg_tone(std::string_view(tones).substr(4, 4))), cg_tone_row(1273));
    for (int e = 5; e <= 30; ++e) EXPECT_EQ(entry(e), "NONENONE") << e;

    then(key::F10, [] {
        EXPECT_EQ(text_at(12, 2, 37), "02)   DCG           754           754");
        EXPECT_EQ(text_at(13, 2, 37), "03)   TCG   131.8    3B   127.3    3A");
        EXPECT_EQ(text_at(14, 2, 37), "04)   DCG           251           251");
    });
    EXPECT_EQ(run([this] { return open_screen(run_cg_table_screen, "CHANGE", texts); }),
              ScreenResult::ok);
}

}  // namespace
}  // namespace qn::test
