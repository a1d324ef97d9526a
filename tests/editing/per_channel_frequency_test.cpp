// The frequency fields of the per-channel screen: range, bandsplit warning,
// step rule, the derived fields, the 33.6 MHz kit warning and the warning
// that stays on the status line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "editing/per_channel_support.h"
#include "workspace/frequency.h"

namespace qn {
namespace {

using namespace qn::test;

constexpr char NO_BANDSPLIT[] = "Select a BANDSPLIT in the Change Menu.";
constexpr char KIT_TEXT[] = "ZQP3310";

// A receive frequency the bandsplit takes, for entering a transmit one.
const char* receive_frequency_of(char bandsplit) {
    switch (bandsplit) {
        case 'C':
            return "04400000";
        default:
            return "14800000";
    }
}

struct Entry {
    char bandsplit;
    bool transmit;
    const char* stored;  // the field's text before
    const char* typed;
    const char* kept;    // the field's text after ("" = unchanged)
    const char* status;  // after the entry
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << "bandsplit " << e.bandsplit << (e.transmit ? ", transmit " : ", receive ") << e.typed;
}

class FrequencyEntry : public PerChannelTest, public testing::WithParamInterface<Entry> {};

TEST_P(FrequencyEntry, TakesOrRefusesTheTypedValue) {
    const Entry e = GetParam();
    set_field_char(ws, wsf::bandsplit, e.bandsplit);
    if (e.transmit)
        channel(1, "01", receive_frequency_of(e.bandsplit), e.stored);
    else
        channel(1, "01", e.stored);
    const bool refused = *e.kept == 0;

    // What the screen must leave: the new text with the fields the rules
    // derive from it, or the record as it was.
    const std::string before = record(1);
    std::string expected = before;
    if (!refused) {
        Workspace w = ws;
        const std::string text = e.kept;
        if (text[0] != 'N') {
            const double mhz = std::stol(text) / 100000.0;
            ASSERT_EQ(
                check_frequency_rules(mhz, text, e.transmit, channel_record(w, 1), e.bandsplit),
                FREQUENCY_ACCEPTED);
        }
        set_field(w, channel_field(1, e.transmit ? chf::tx_frequency : chf::rx_frequency), text);
        expected =
            std::string(reinterpret_cast<const char*>(channel_record(w, 1)), CHANNEL_RECORD_SIZE);
    }

    const int field = e.transmit ? 2 : 1;
    enter_times(field);
    script_text(e.typed);
    then(key::ENTER, [] {});
    const long bells = platform::bell_count();
    then(key::F10, [&] {
        EXPECT_EQ(status_line(), e.status);
        EXPECT_EQ(lit_field(), refused ? field : field + 1);
        EXPECT_EQ(platform::bell_count(), bells + (refused ? 1 : 0));
        EXPECT_EQ(record(1), expected);
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(record(1), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrequencyEntry,
                         testing::Values(
                             // Bandsplit 5 is named 438-470 but takes up to 475 + 2 MHz.
                             Entry{'5', false, "45000000", "472", "47200000", RX_OUTSIDE},
                             Entry{'5', false, "45000000", "470", "47000000", ""},
                             Entry{'5', false, "45000000", "477", "47700000", RX_OUTSIDE},
                             Entry{'5', false, "45000000", "4775", "", OUT_OF_RANGE},
                             Entry{'5', false, "45000000", "436", "43600000", RX_OUTSIDE},
                             Entry{'5', false, "45000000", "4359", "", OUT_OF_RANGE},
                             // Low band: two integer digits, stored behind a leading 0; A
                             // refuses below 29.5 MHz although that is within 2 MHz of 30.
                             Entry{'A', false, "03200000", "294", "", OUT_OF_RANGE},
                             Entry{'A', false, "03200000", "296", "02960000", RX_OUTSIDE},
                             Entry{'A', false, "03200000", "3225", "03225000", ""},
                             Entry{'B', false, "03800000", "34", "03400000", RX_OUTSIDE},
                             Entry{'B', false, "03800000", "3399995", "", OUT_OF_RANGE},
                             Entry{'C', true, "NONE    ", "52", "05200000", TX_OUTSIDE},
                             // 0: no transmit frequency; as a receive frequency out of range.
                             Entry{'1', true, "14900000", "0", "NONE    ", ""},
                             Entry{'1', false, "14800000", "0", "", OUT_OF_RANGE},
                             // The step rule: 6.25 kHz steps are taken, 2.5 kHz ones are not.
                             Entry{'1', false, "14800000", "15000625", "15000625", ""},
                             Entry{'1', false, "14800000", "1500025", "", NOT_ON_STEP},
                             Entry{'1', true, "NONE    ", "152", "15200000", TX_OUTSIDE},
                             Entry{'1', true, "NONE    ", "1375", "13750000", ""},
                             // A workspace without a valid bandsplit takes no frequency.
                             Entry{'0', false, "15000000", "150", "", NO_BANDSPLIT},
                             Entry{'0', true, "15000000", "0", "", NO_BANDSPLIT}));

TEST_F(PerChannelTest, FrequencyFieldShowsTheRangeAndTheDigitsOfTheBand) {
    struct Case {
        char bandsplit;
        const char* rx;
        const char* message;
        const char* shown;
        const char* prompt;
    };
    const Case cases[] = {
        {'2', "15500000", "Freq Range: 146.0 - 162.0  MHz", "155.00000",
         "Enter FREQ in MHz.  Ex:  155.00000"},
        {'B', "03800000", "Freq Range: 36.0 - 42.0  MHz", "38.00000 ",
         "Enter FREQ in MHz.  Ex.  38.00000"},
        {'0', "15000000", "Freq Range: Invalid Bandsplit", "150.00000", "Enter FREQ in MHz."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bandsplit);
        start_headless();
        init_workspace_defaults(ws);
        set_field_char(ws, wsf::bandsplit, c.bandsplit);
        channel(1, "01", c.rx);
        script_keys({key::ENTER});
        then(key::F10, [c] {
            EXPECT_EQ(message_line(), c.message);
            EXPECT_EQ(value_text(1, 9), c.shown);
            EXPECT_EQ(prompt_line(0), c.prompt);
            EXPECT_EQ(prompt_line(1), "Use <ENTER> to Go to Next Feature.");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
}

TEST_F(PerChannelTest, KitWarningAt33Point6MegahertzAlsoWhenPassingThrough) {
    set_field_char(ws, wsf::bandsplit, 'A');
    channel(1, "01", "03200000");
    int boxes = 0;
    auto box_shown = [&boxes] {
        EXPECT_TRUE(screen_shows(KIT_TEXT));
        ++boxes;
    };
    script_keys({key::ENTER});
    script_text("336");
    then(key::ENTER, [] { EXPECT_FALSE(screen_shows(KIT_TEXT)); });
    then('X', box_shown);
    then(key::SHIFT_TAB, [] {
        EXPECT_FALSE(screen_shows(KIT_TEXT));
        EXPECT_EQ(lit_field(), 2);
    });
    then(key::ENTER, [] { EXPECT_EQ(lit_field(), 1); });  // nothing typed
    then(key::ENTER, box_shown);
    then(key::F10, [] { EXPECT_EQ(lit_field(), 2); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(channel_text(1, chf::rx_frequency), "03360000");
}

TEST_F(PerChannelTest, BandsplitWarningStaysOnTheStatusLineUntilEndOrAChannelKey) {
    set_field_char(ws, wsf::bandsplit, 'A');
    channel(1, "01", "03200000");
    auto warned = [] { EXPECT_EQ(status_line(), RX_OUTSIDE); };
    // End clears it.
    script_keys({key::ENTER});
    script_text("296");
    then(key::ENTER, [] {});
    then(key::ENTER, warned);  // on the transmit frequency
    then(key::UP, warned);     // on the time-out timer, switched
    then(key::ENTER, warned);
    then(key::END, warned);                                              // on receive only
    then(key::SHIFT_TAB, [] { EXPECT_NE(status_line(), RX_OUTSIDE); });  // gone: not kept any more
    then(key::F10, [] { EXPECT_EQ(status_line(), "NOT AVAILABLE IN \"A\" MODEL RADIOS."); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);

    // Mending the frequency clears it (passing through warns again first).
    start_headless();
    script_keys({key::ENTER, key::ENTER, key::ENTER});
    then(key::SHIFT_TAB, warned);
    then(key::SHIFT_TAB, [] {});
    script_text("32");
    then(key::ENTER, [] {});
    then(key::F10, [] { EXPECT_EQ(status_line(), ""); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(channel_text(1, chf::rx_frequency), "03200000");

    // So does a channel key.
    start_headless();
    script_keys({key::ENTER});
    script_text("296");
    then(key::ENTER, [] {});
    then(key::F4, warned);
    then(key::F10, [] { EXPECT_EQ(status_line(), ""); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

// Add and delete take the cursor from the frequency to another channel:
// the warning was about the channel left behind.
TEST_F(PerChannelTest, BandsplitWarningDoesNotFollowAddOrDelete) {
    set_field_char(ws, wsf::bandsplit, 'A');
    channel(1, "01", "02960000");
    channel(2, "02", "03200000");
    auto clear = [] {
        EXPECT_EQ(lit_field(), 0);
        EXPECT_EQ(status_line(), "");
    };
    // F6, then Enter takes the proposed number.
    script_keys({key::ENTER, key::F6, key::ENTER});
    then(key::F10, [&] {
        clear();
        EXPECT_EQ(shown_channel(), "03");
    });
    script_keys({key::F10});  // the exit box: the new channel goes
    EXPECT_EQ(run_screen(), ScreenResult::ok);

    // F7, then F7 confirms.
    start_headless();
    script_keys({key::ENTER, key::F7, key::F7});
    then(key::F10, [&] {
        clear();
        EXPECT_EQ(shown_channel(), "02");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(PerChannelTest, AStoredValueOutOfRangeNeverHoldsTheCursor) {
    set_field_char(ws, wsf::bandsplit, '5');
    channel(1, "01", "15000000");  // from another radio
    const std::string before = record(1);
    script_keys({key::ENTER});
    then(key::ENTER, [] {});
    then(key::SHIFT_TAB, [] { EXPECT_EQ(lit_field(), 2); });
    then(key::F1, [] { EXPECT_EQ(lit_field(), 1); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "CHANGE/PER-CHANNEL/HELP RX FREQ"); });
    then(key::F10, [] { EXPECT_EQ(lit_field(), 1); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(record(1), before);
}

TEST_F(PerChannelTest, TypedValueIsDroppedByKeysThatDoNotTakeIt) {
    channel(1, "01", "15000000");
    set_field_char(ws, wsf::bandsplit, '9');
    script_keys({key::ENTER});
    script_text("16");
    then(key::HOME, [] {});
    then(key::ENTER, [] { EXPECT_EQ(lit_field(), 0); });
    script_text("16");
    then(key::F4, [] {});  // F3 and F4 take it
    then(key::F10, [] { EXPECT_EQ(value_text(1, 9), "160.00000"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(channel_text(1, chf::rx_frequency), "16000000");
}

}  // namespace
}  // namespace qn
