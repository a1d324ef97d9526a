// The SEQUITONE-XT screen on a workspace read from the simulated radio: its
// layout, and tones changed on it that reach the radio and come back.
#include <gtest/gtest.h>

#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

class SxTableRadioTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        put_in_radio("default.img");
    }
    std::string text(Field f) { return std::string(field_text(ws(), f)); }
};

TEST_F(SxTableRadioTest, TonesSetOnTheScreenAreProgrammedAndReadBack) {
    ASSERT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    ASSERT_EQ(text(wsf::sx_code1_tone_a), "NONE ");  // the radio has no paging codes

    // Code 1: 1000.0 Hz typed (in no row) and the lowest tone; its group
    // call off. Code 2: 1472.9 Hz typed and the highest tone.
    script_text("10000");
    script_keys({key::ENTER, key::UP, key::ENTER, key::DOWN, key::ENTER});
    script_text("14729");
    script_keys({key::ENTER, key::DOWN});
    then(key::F10, [] { expect_golden_screen("sx_table_screen"); });
    EXPECT_EQ(run([this] { return open_screen(run_sx_table_screen, "CHANGE", texts); }),
              ScreenResult::ok);
    const Workspace edited = ws();
    EXPECT_EQ(text(wsf::sx_code1_tone_a), "10000");
    EXPECT_EQ(text(wsf::sx_code1_tone_b), "02885");
    EXPECT_EQ(text(wsf::sx_code2_tone_a), "14729");
    EXPECT_EQ(text(wsf::sx_code2_tone_b), "24682");
    EXPECT_EQ(field_char(ws(), wsf::group_call_1), 'D');

    answer_box(key::F8);     // program
    answer_box(key::ENTER);  // the power-cycle box
    ASSERT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));

    init_workspace_defaults(ws());
    save_workspace_snapshot(workspace_snapshot, ws());
    ASSERT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    for (Field f : {wsf::sx_code1_tone_a, wsf::sx_code1_tone_b, wsf::sx_code2_tone_a,
                    wsf::sx_code2_tone_b, wsf::group_call_1, wsf::group_call_2})
        EXPECT_EQ(text(f), field_text(edited, f)) << f.offset;
    EXPECT_EQ(field_char(ws(), wsf::group_call_1), 'D');
}

}  // namespace
}  // namespace qn::test
