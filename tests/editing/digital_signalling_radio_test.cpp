// The digital signalling screen on the simulated radio's own workspace: its
// layout, and a change made on the screen programmed into the radio and
// read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/configuration.h"
#include "editing/editing_support.h"
#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

class DigitalSignallingRadioTest : public RadioWorkspaceTest {
protected:
    ScreenResult screen() {
        return run([this] {
            return open_screen(run_digital_signalling_screen, "CHANGE/SIGNALLING", texts);
        });
    }
    std::string text(Field f) { return std::string(field_text(ws(), f)); }

    std::vector<std::string> boxes;
};

TEST_F(DigitalSignallingRadioTest, TheScreenOnTheRadiosWorkspace) {
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    then(key::F10, [] { expect_golden_screen("digital_signalling_screen"); });
    EXPECT_EQ(screen(), ScreenResult::ok);
}

TEST_F(DigitalSignallingRadioTest, ATypeAndUnitIdSetHereAreProgrammedAndReadBack) {
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    ASSERT_EQ(field_char(ws(), wsf::signalling_type), 'N');

    // ZKB1200; the radio keeps no unit ID without a type, and 0000 is out
    // of range: F2 resets it and goes on to it.
    script_keys({key::UP, key::UP, key::ENTER});
    answer_box(key::F2, &boxes);
    script_text("1a2b");
    script_keys({key::ENTER});
    script_text("1200");
    script_keys({key::ENTER, key::F10});
    EXPECT_EQ(screen(), ScreenResult::ok);

    answer_box(key::F8, &boxes);     // the confirmation
    answer_box(key::ENTER, &boxes);  // power-cycle the radio
    EXPECT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    EXPECT_EQ(boxes.size(), 3u);
    const Workspace programmed = ws();

    // The front cover holds the type and the ID.
    const std::uint8_t* cover = sim::front_cover_memory();
    EXPECT_EQ(cover[0x54] * 256 + cover[0x55], 0x1A2B);
    EXPECT_EQ(cover[0x58], 120);          // pretime in tens of ms
    EXPECT_EQ(cover[0x5A] & 0x07, 0x04);  // ZKB1200
    EXPECT_NE(cover[0x59] & 0x08, 0);     // high rate

    init_workspace_defaults(ws());
    save_workspace_snapshot(workspace_snapshot, ws());
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    EXPECT_EQ(field_char(ws(), wsf::signalling_type), 'T');
    EXPECT_EQ(text(wsf::unit_id), "1A2B");
    EXPECT_EQ(text(wsf::pretime), "1200");
    EXPECT_EQ(field_char(ws(), wsf::high_rate_signalling), 'E');
    EXPECT_EQ(text(wsf::signalling_params), "006004015015005005");
    EXPECT_EQ(text(wsf::signalling_word_a) + text(wsf::signalling_word_b), "01800080");
    // Everything else, controller and front cover, came back as programmed.
    EXPECT_TRUE(same_workspace(ws(), programmed));
}

}  // namespace
}  // namespace qn::test
