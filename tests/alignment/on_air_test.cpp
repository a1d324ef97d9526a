// The radio on the air during alignment: each screen on which it can be
// keyed says so while it is, and every way out, the signal handlers' one
// included, sends the dekey and the reset first.
#include "alignment/on_air.h"

#include <string>
#include <vector>

#include "alignment/screens.h"
#include "alignment_support.h"
#include "platform/ending_steps.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/channels.h"

namespace qn::test {
namespace {

using ScreenRun = ScreenOutcome (*)(std::string_view, ScreenTexts);

// How each keyed screen is reached, keyed and left.
struct KeyedScreen {
    const char* name;
    ScreenRun run;
    bool keyed_by_program;  // F3 keys it; otherwise the technician does
    std::vector<int> to_a_keyed_field;
    std::vector<int> to_the_way_out;
};

const KeyedScreen SCREENS[] = {
    {"radio-wide deviation", run_wide_deviation_screen, false, {}, {}},
    // The deviation fields refuse F10: the screen is left from the channel field.
    {"channel deviation", run_channel_deviation_screen, false, {key::ENTER}, {key::HOME}},
    {"signalling deviation", run_signalling_deviation_screen, true, {'x', key::F3}, {}},
};

class OnAir : public AlignmentTest {
protected:
    void SetUp() override {
        AlignmentTest::SetUp();
        for (int s = 1; s <= usable_slot_count(ws()); ++s)
            set_field_char(ws(), channel_field(s, chf::receive_only), 'D');
    }
    void open(const KeyedScreen& s) {
        run([&] { return open_screen(s.run, "SERVICE", texts); });
    }
    void key_radio(const KeyedScreen& s) {
        if (!s.keyed_by_program) sim::set_transmit_keyed(true);
        for (int k : s.to_a_keyed_field) script_keys({k});
    }
    // The messages acted on after the radio was last put on the air.
    static std::vector<std::string> since_on_air() {
        const std::vector<std::string> all = acted_on();
        std::size_t from = 0;
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].rfind("08:00 8D", 0) == 0 || all[i].rfind("52:", 0) == 0) from = i;
        return {all.begin() + std::ptrdiff_t(from), all.end()};
    }
    // The dekey, and after it the reset.
    static bool dekeyed_then_reset(const std::vector<std::string>& m) {
        std::size_t dekey = m.size();
        for (std::size_t i = 0; i < m.size(); ++i)
            if (m[i] == "42:00 00 00") dekey = i;
        for (std::size_t i = dekey; i < m.size(); ++i)
            if (m[i] == "44:00 00 00") return true;
        return false;
    }
    static bool transmitter_row_says_on() {
        return text_at(TRANSMITTER_ROW, TRANSMITTER_COLUMN, int(TRANSMITTER_ON.size())) ==
                   TRANSMITTER_ON &&
               screen_cell(TRANSMITTER_ROW, TRANSMITTER_COLUMN).attr == ATTR_BLINKING;
    }
};

TEST_F(OnAir, EachKeyedScreenSaysSoAndF10TakesTheRadioOffTheAir) {
    for (const KeyedScreen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        reset_program_state();
        SetUp();
        key_radio(s);
        for (int k : s.to_the_way_out) script_keys({k});
        then(key::F10, [] {
            EXPECT_TRUE(transmitter_row_says_on()) << screen_text();
            EXPECT_TRUE(platform::transmitter_guard_armed());
            EXPECT_FALSE(dekeyed_then_reset(since_on_air()));
        });
        open(s);
        EXPECT_TRUE(dekeyed_then_reset(since_on_air()));
        EXPECT_FALSE(platform::transmitter_guard_armed());
        EXPECT_FALSE(radio_on_air());
    }
}

// What a signal, a lost terminal or a crash runs before the process ends.
TEST_F(OnAir, TheGuardOfEveryOtherWayOutDekeysAndResetsOnce) {
    for (const KeyedScreen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        reset_program_state();
        SetUp();
        key_radio(s);
        for (int k : s.to_the_way_out) script_keys({k});
        then(key::F10, [] {
            ASSERT_TRUE(platform::transmitter_guard_armed());
            sim::clear_logs();
            platform::run_transmitter_guard();
            EXPECT_EQ(acted_on(), (std::vector<std::string>{"42:00 00 00", "44:00 00 00"}));
            EXPECT_FALSE(platform::transmitter_guard_armed());
            sim::clear_logs();
            platform::run_transmitter_guard();  // a second signal
            EXPECT_TRUE(acted_on().empty());
        });
        open(s);
    }
}

TEST_F(OnAir, ARadioNotKeyedIsNeitherShownOnTheAirNorResetOnLeaving) {
    // The radio-wide screen leaves a radio that is not transmitting in its
    // alignment state, as it always has.
    then(key::F10, [] {
        EXPECT_EQ(text_at(TRANSMITTER_ROW, TRANSMITTER_COLUMN, int(TRANSMITTER_ON.size())),
                  std::string(TRANSMITTER_ON.size(), ' '));
        EXPECT_FALSE(platform::transmitter_guard_armed());
    });
    open(SCREENS[0]);
    EXPECT_EQ(count_of(0x42), 0);
    EXPECT_EQ(count_of(0x44), 0);
}

TEST_F(OnAir, TheTechnicianLettingGoOfTheKeyTakesTheScreenOffTheAir) {
    sim::set_transmit_keyed(true);
    then(key::UP, [] { EXPECT_TRUE(transmitter_row_says_on()); });
    script_idle(6'000'000, [] { sim::set_transmit_keyed(false); });
    then(key::F10, [] {
        EXPECT_FALSE(transmitter_row_says_on());
        EXPECT_FALSE(platform::transmitter_guard_armed());
    });
    script_keys({key::F10});  // from the leave warning
    open(SCREENS[0]);
}

TEST_F(OnAir, AFailedDekeyIsFollowedByTheDekeyAndResetAndTheScreenStaysOn) {
    const KeyedScreen& s = SCREENS[2];
    key_radio(s);
    script_action([] {
        sim::clear_logs();
        sim::faults().refusals = 3 * 8;  // every try of the kept reply
        return key::F3;
    });
    then(key::F10, [] {
        EXPECT_TRUE(dekeyed_then_reset(acted_on()));
        EXPECT_TRUE(transmitter_row_says_on());
        EXPECT_TRUE(platform::transmitter_guard_armed());
    });
    open(s);
    EXPECT_FALSE(platform::transmitter_guard_armed());
}

}  // namespace
}  // namespace qn::test
