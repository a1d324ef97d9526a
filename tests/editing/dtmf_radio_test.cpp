// Both DTMF screens on what the simulated radio holds: their layout, and a
// change made on them that goes into the radio's front cover and comes back
// when the radio is read again.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/configuration.h"
#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "ui/keys.h"
#include "workspace/dtmf.h"

namespace qn::test {
namespace {

class DtmfRadioTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        configuration.help_path = QN_HELP_DIR;
        put_in_radio("default.img");
        ASSERT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }),
                  result_code(ScreenResult::ok));
        ASSERT_EQ(field_char(ws(), wsf::dtmf), 'E');
    }
    std::string text(Field f) { return std::string(field_text(ws(), f)); }
    static void type(std::string_view text) {
        for (char c : text) script_keys({static_cast<unsigned char>(c)});
    }
};

TEST_F(DtmfRadioTest, DtmfOptionsScreenLayout) {
    then(key::F10, [] { expect_golden_screen("dtmf_options_screen"); });
    EXPECT_EQ(
        run([this] { return open_screen(run_dtmf_options_screen, "CHANGE/SIGNALLING", texts); }),
        ScreenResult::ok);
}

TEST_F(DtmfRadioTest, PhoneNumbersScreenLayout) {
    then(key::F10, [] { expect_golden_screen("phone_numbers_screen"); });
    EXPECT_EQ(
        run([this] { return open_screen(run_phone_numbers_screen, "CHANGE/SIGNALLING", texts); }),
        ScreenResult::ok);
}

TEST_F(DtmfRadioTest, ChangesOnTheScreensGoIntoTheFrontCoverAndReadBack) {
    const std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE> controller_before = [] {
        std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE> c{};
        std::memcpy(c.data(), sim::controller_memory(), c.size());
        return c;
    }();
    const char pre_emphasis = field_char(ws(), wsf::dtmf_pre_emphasis);
    const char tone_type = field_char(ws(), wsf::dtmf_tone_type);

    // Options: pre-emphasis and tone type switched, tone on time one step
    // up, tone off time typed.
    script_keys({key::SHIFT_TAB});
    type("400");
    script_keys(
        {key::SHIFT_TAB, key::UP, key::SHIFT_TAB, key::DOWN, key::SHIFT_TAB, key::UP, key::F10});
    const std::string on_time = text(wsf::dtmf_tone_on_time);
    EXPECT_EQ(
        run([this] { return open_screen(run_dtmf_options_screen, "CHANGE/SIGNALLING", texts); }),
        ScreenResult::ok);
    const std::string stepped_on_time = std::to_string(std::stoi(on_time) + 50);

    // Phone numbers: ANI1 replaced, number 3 given every dialling character.
    for (int i = 0; i < 16; ++i) script_keys({key::DEL});
    type("4321");
    script_keys({key::ENTER, key::ENTER});
    type("0123p45*#9");
    script_keys({key::F10});
    EXPECT_EQ(
        run([this] { return open_screen(run_phone_numbers_screen, "CHANGE/SIGNALLING", texts); }),
        ScreenResult::ok);

    const Workspace edited = ws();
    EXPECT_EQ(text(wsf::dtmf_tone_off_time), "400");
    EXPECT_EQ(text(wsf::dtmf_tone_on_time), stepped_on_time);
    EXPECT_NE(field_char(ws(), wsf::dtmf_pre_emphasis), pre_emphasis);
    EXPECT_NE(field_char(ws(), wsf::dtmf_tone_type), tone_type);
    EXPECT_EQ(text(wsf::phone_number(1)), "4321            ");
    EXPECT_EQ(text(wsf::phone_number(3)), "0123P45*#9      ");

    answer_box(key::F8);     // program
    answer_box(key::ENTER);  // power the radio off and on
    EXPECT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }),
              result_code(ScreenResult::ok));
    // All of it lives in the front cover.
    EXPECT_EQ(
        std::memcmp(controller_before.data(), sim::controller_memory(), controller_before.size()),
        0);

    init_workspace_defaults(ws());
    answer_box(key::F2);  // the workspace differs from the last read: read all the same
    EXPECT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), result_code(ScreenResult::ok));
    for (int k = 0; k < DTMF_OPTION_COUNT; ++k) {
        const Field f = dtmf_option_field(DtmfOption(k));
        EXPECT_EQ(text(f), field_text(edited, f)) << k;
    }
    for (int n = 0; n < wsf::PHONE_NUMBERS; ++n)
        EXPECT_EQ(text(wsf::phone_number(n)), field_text(edited, wsf::phone_number(n))) << n;
}

}  // namespace
}  // namespace qn::test
