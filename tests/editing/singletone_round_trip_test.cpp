// Singletone values changed on the screen reach the radio's front cover and
// come back from it: read the simulated radio, edit, program, read again.
#include <gtest/gtest.h>

#include <string>

#include "codeplug/front_cover_layout.h"
#include "core/configuration.h"
#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "ui/keys.h"
#include "workspace/record.h"

namespace qn::test {
namespace {

class SingletoneRoundTrip : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        configuration.help_path = QN_HELP_DIR;
        put_in_radio("default.img");
        sim::clear_logs();
    }
    std::string text(Field f) { return std::string(field_text(ws(), f)); }
};

TEST_F(SingletoneRoundTrip, ValuesChangedOnTheScreenComeBackFromTheRadio) {
    ASSERT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    ASSERT_EQ(text(wsf::singletone), "D");
    ASSERT_EQ(text(wsf::singletone_tone(0)), "1001");
    const char sidetone = field_char(ws(), wsf::singletone_sidetone) == 'E' ? 'D' : 'E';
    const char tone_type = field_char(ws(), wsf::singletone_tone_type) == 'E' ? 'D' : 'E';
    const std::string duration = text(wsf::singletone_duration);
    ASSERT_EQ(duration, "1562");

    // Singletone on, sidetone and tone type switched, duration one step up,
    // key 1 typed as 2000 (rounded to 2003), key # one tone down from 1001.
    script_keys({key::UP, key::ENTER, key::UP, key::ENTER, key::UP, key::ENTER, key::UP, key::ENTER,
                 '2', '0', '0', '0', key::ENTER});
    script_action([] {
        EXPECT_TRUE(screen_shows("rounded to nearest possible frequency."));
        return int(' ');
    });
    script_keys({key::END, key::DOWN, key::F10});
    ASSERT_EQ(
        run([this] { return open_screen(run_singletone_screen, "CHANGE/SIGNALLING", texts); }),
        ScreenResult::ok);
    EXPECT_EQ(text(wsf::singletone_tone(0)), "2003");
    EXPECT_EQ(text(wsf::singletone_tone(11)), "0997");

    answer_box(key::F8);     // program
    answer_box(key::ENTER);  // the power-cycle box
    ASSERT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));

    // The front cover holds the dividers less 70 and the duration in 142 ms.
    const std::uint8_t* front = sim::front_cover_memory();
    EXPECT_TRUE(front[fcl::SINGLETONE.at] & (1 << fcl::SINGLETONE.bit));
    EXPECT_EQ(front[fcl::singletone_pair(0)], 115 - 70);   // 2003 Hz
    EXPECT_EQ(front[fcl::singletone_pair(11)], 231 - 70);  // 997 Hz
    EXPECT_EQ(front[fcl::SINGLETONE_DURATION] & fcl::DURATION_MASK, 1704 / 142);

    init_workspace_defaults(ws());
    save_workspace_snapshot(workspace_snapshot, ws());
    ASSERT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    EXPECT_EQ(text(wsf::singletone), "E");
    EXPECT_EQ(field_char(ws(), wsf::singletone_sidetone), sidetone);
    EXPECT_EQ(field_char(ws(), wsf::singletone_tone_type), tone_type);
    EXPECT_EQ(text(wsf::singletone_duration), "1704");
    EXPECT_EQ(text(wsf::singletone_tone(0)), "2003");
    EXPECT_EQ(text(wsf::singletone_tone(11)), "0997");
    for (int k = 1; k < 11; ++k) EXPECT_EQ(text(wsf::singletone_tone(k)), "1001") << k;
    EXPECT_EQ(text(wsf::signalling_type), "N");
}

}  // namespace
}  // namespace qn::test
