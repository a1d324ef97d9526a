// The dependencies between channel features and the radio-wide emergency
// revert, each box with its ways out; the fields that can only be viewed;
// the CG and SX entry selections; the receive injection side.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/per_channel_support.h"

namespace qn {
namespace {

using namespace qn::test;

// Which value of a feature pair a box's answer leaves.
struct Outcome {
    int answer;   // the key pressed in the box
    char first;   // the feature the user changed
    char second;  // the feature the box protects
};

// One rule about a pair of features, as a table row: set_up makes an allowed pair, the triggers
// turn it into a refused one, and the box that follows has two answers. Each answer is tried on a
// workspace of its own.
struct Interlock {
    // Becomes part of the test's name, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    std::function<void(Workspace&)> set_up;
    // Numbered as lit_field counts them: 0 is the channel itself, 11 the last field, which End
    // reaches.
    int field;
    // The box must be up once the last of these is handled, since the next scripted key is its
    // answer. Most rules need one key; the squelch type needs a second one to leave the field.
    std::vector<int> triggers;  // the keys that make the combination
    // A piece of the box that appears nowhere else on the screen, because the test also expects it
    // to be gone after the answer.
    const char* box_text;
    Field first;   // a channel field
    Field second;  // a channel field, or the workspace's emergency revert
    // Tells value() where to read second: from the workspace itself, or from the record of channel
    // 1.
    bool second_is_radio_wide;
    Outcome outcomes[2];
};

class InterlockTest : public PerChannelTest, public testing::WithParamInterface<Interlock> {
protected:
    char value(Field f, bool radio_wide) const {
        return radio_wide ? field_char(ws, f) : channel_char(1, f);
    }
};

// From field 0 to the field, with keys that change nothing on the way.
void go_to(int field) {
    // Enter is used only up to field 5, because on field 5 it can open the CG entry selection
    // instead of moving on. Later fields are reached backwards from 11: field 7 takes End and four
    // Shift-Tabs.
    if (field <= 5) {
        for (int i = 0; i < field; ++i) script_keys({key::ENTER});
    } else {
        script_keys({key::END});
        for (int f = 11; f > field; --f) script_keys({key::SHIFT_TAB});
    }
}

TEST_P(InterlockTest, BoxOffersTwoWaysOutThatBothLeaveAnAllowedCombination) {
    const Interlock& c = GetParam();
    for (const Outcome& o : c.outcomes) {
        SCOPED_TRACE(o.answer);
        start_headless();
        // The answer before this one has changed the workspace, so defaults are restored for each
        // outcome. set_up has to follow, or its values would be overwritten.
        init_workspace_defaults(ws);
        channel(1, "01", "15000000", "15000000");
        c.set_up(ws);
        go_to(c.field);
        for (int k : c.triggers) script_keys({k});
        // A check runs when its key is asked for, before the key acts. This one therefore sees the
        // box that the triggers opened, and the next one sees the screen after the answer.
        then(o.answer, [&c] { EXPECT_TRUE(screen_shows(c.box_text)) << screen_text(); });
        then(key::F10, [&c] { EXPECT_FALSE(screen_shows(c.box_text)); });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        // For the first rule, Enter keeps receive only at 'E' and drops the revert to 'D', while
        // F10 puts receive only back to 'D' and leaves the revert at 'E'.
        EXPECT_EQ(channel_char(1, c.first), o.first);
        EXPECT_EQ(value(c.second, c.second_is_radio_wide), o.second);
    }
}

// The first outcome of each row is Enter, which keeps the user's change and switches the other
// feature off. The second is F10, which takes the change back.
INSTANTIATE_TEST_SUITE_P(
    Boxes, InterlockTest,
    testing::Values(Interlock{"ReceiveOnlyAndEmergencyRevert",
                              [](Workspace& w) { set_field_char(w, wsf::emergency_revert, 'E'); },
                              4,
                              {key::UP},
                              "RX ONLY may ENABLED.",
                              chf::receive_only,
                              wsf::emergency_revert,
                              true,
                              {{key::ENTER, 'E', 'D'}, {key::F10, 'D', 'E'}}},
                    Interlock{"TransmitCgAndPacRt",
                              [](Workspace& w) {
                                  // PAC-RT depends on transmit CG, so both start on. Up switches
                                  // transmit CG off, which would leave PAC-RT on without it.
                                  set_field_char(w, channel_field(1, chf::tx_cg), 'E');
                                  set_field_char(w, channel_field(1, chf::pac_rt), 'E');
                              },
                              5,
                              {key::UP},
                              "PAC RT will be DISABLED.",
                              chf::tx_cg,
                              chf::pac_rt,
                              false,
                              {{key::ENTER, 'D', 'D'}, {key::F10, 'E', 'E'}}},
                    Interlock{"SquelchTypeAndTxInhibit",
                              [](Workspace& w) {
                                  // Down steps from CG ('P') to carrier squelch ('C'), with which
                                  // Tx inhibit may not stay on. Only the Enter that leaves the
                                  // field brings the box.
                                  set_field_char(w, channel_field(1, chf::rx_squelch), 'P');
                                  set_field_char(w, channel_field(1, chf::tx_inhibit_on_busy), 'E');
                              },
                              7,
                              {key::DOWN, key::ENTER},
                              "CAN NOT BE ENABLED.",
                              chf::rx_squelch,
                              chf::tx_inhibit_on_busy,
                              false,
                              {{key::ENTER, 'C', 'D'}, {key::F10, 'P', 'E'}}},
                    Interlock{"TxInhibitAndEmergencyRevert",
                              [](Workspace& w) {
                                  set_field_char(w, wsf::emergency_revert, 'E');
                                  // Without CG squelch the Tx inhibit field can only be viewed,
                                  // and Up would not get as far as the emergency revert box.
                                  set_field_char(w, channel_field(1, chf::rx_squelch), 'P');
                              },
                              8,
                              {key::UP},
                              "TX INHIBIT may be ENABLED.",
                              chf::tx_inhibit_on_busy,
                              wsf::emergency_revert,
                              true,
                              {{key::ENTER, 'E', 'D'}, {key::F10, 'D', 'E'}}}),
    [](const testing::TestParamInfo<Interlock>& info) { return std::string(info.param.name); });

// The squelch type box comes when the field is left (here with Enter, which
// first passes through no entry selection for CS), not at each step.
TEST_F(PerChannelTest, SquelchBoxWaitsUntilTheFieldIsLeft) {
    channel(1, "01", "15000000");
    set_channel_char(1, chf::rx_squelch, 'P');
    set_channel_char(1, chf::tx_inhibit_on_busy, 'E');
    go_to(7);
    then(key::DOWN, [] {});
    then(key::ENTER, [] {
        EXPECT_EQ(value_text(7, 2), "CS");
        EXPECT_FALSE(screen_shows("WARNING"));
    });
    // This F10 answers the box and restores CG. The cursor then goes on to field 8, as the Enter
    // before the box asked, and the second F10 leaves the screen.
    then(key::F10, [] { EXPECT_TRUE(screen_shows("IF Rx SQUELCH IS NOT SET TO CG,")); });
    then(key::F10, [] { EXPECT_EQ(lit_field(), 8); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(channel_char(1, chf::rx_squelch), 'P');
}

// F2 is not one of the box's two answers, so the refused pair stays in the workspace for a while.
// The test shows that the field cannot be left in that state: Enter brings the same box until it
// is answered.
TEST_F(PerChannelTest, F2InAnEmergencyRevertBoxChangesNothingAndAsksAgain) {
    channel(1, "01", "15000000");
    set_field_char(ws, wsf::emergency_revert, 'E');
    go_to(4);
    then(key::UP, [] {});
    then(key::F2, [] { EXPECT_TRUE(screen_shows("RX ONLY may ENABLED.")); });
    // Back on the field with both on; leaving it brings the box again.
    then(key::ENTER, [this] {
        EXPECT_FALSE(screen_shows("RX ONLY may ENABLED."));
        EXPECT_EQ(channel_char(1, chf::receive_only), 'E');
        EXPECT_EQ(field_char(ws, wsf::emergency_revert), 'E');
    });
    then(key::ENTER, [] { EXPECT_TRUE(screen_shows("RX ONLY may ENABLED.")); });
    // Unlike the squelch type box, this one leaves the cursor on its own field after the answer,
    // so it takes another Enter to reach field 5.
    then(key::ENTER, [] { EXPECT_EQ(lit_field(), 4); });  // the toggle once more
    then(key::F10, [] { EXPECT_EQ(lit_field(), 5); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(channel_char(1, chf::receive_only), 'E');
    EXPECT_EQ(field_char(ws, wsf::emergency_revert), 'D');
}

// Records can arrive with a pair the screen itself would refuse. The correction is made channel by
// channel as each is shown, and the box only reports it, with no choice offered. Both other
// squelch types are covered: carrier on channel 01, SX on channel 02.
TEST_F(PerChannelTest, TxInhibitWithoutCgSquelchIsSwitchedOffWhenShown) {
    channel(1, "01", "15000000");
    channel(2, "02", "15100000");
    set_channel_char(1, chf::tx_inhibit_on_busy, 'E');  // carrier squelch by default
    set_channel_char(2, chf::tx_inhibit_on_busy, 'E');
    set_channel_char(2, chf::rx_squelch, 'Q');
    const char* box = "Tx INHIBIT ON BUSY CHANNEL HAS BEEN DISABLED.";
    // Channel 02 still has its 'E' here, which proves that opening the screen corrects only the
    // channel on display. The 'X' just dismisses the box; the Up after it changes the channel.
    then('X', [this, box] {
        EXPECT_TRUE(screen_shows(box));
        EXPECT_EQ(channel_char(1, chf::tx_inhibit_on_busy), 'D');
        EXPECT_EQ(channel_char(2, chf::tx_inhibit_on_busy), 'E');
    });
    then(key::UP, [box] { EXPECT_FALSE(screen_shows(box)); });  // to channel 02
    then('X', [this, box] {
        EXPECT_TRUE(screen_shows(box));
        EXPECT_EQ(channel_char(2, chf::tx_inhibit_on_busy), 'D');
    });
    then(key::F10, [] { EXPECT_EQ(shown_channel(), "02"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(PerChannelTest, FieldsThatCanOnlyBeViewedAndTheirReasons) {
    channel(1, "01", "15000000");
    // PAC-RT without transmit CG, Tx inhibit without CG squelch.
    go_to(6);
    then(key::UP, [] {});
    // The Up before this was refused: the field still reads Disabled, and the message line gives
    // the reason.
    then(key::DOWN, [this] {
        EXPECT_EQ(message_line(), "WARNING:  PAC-RT Cannot Be Enabled,");
        EXPECT_EQ(value_text(6, 8), "Disabled");
        EXPECT_EQ(channel_char(1, chf::pac_rt), 'D');
    });
    then(key::ENTER, [] {});
    then(key::ENTER, [] {});  // the squelch type, CS
    then(key::UP, [] { EXPECT_EQ(message_line(), "Tx INH ON BUSY CH Cannot Be Enabled,"); });
    // The Up on field 8 had no effect either, since the squelch type is still CS.
    then(key::ENTER, [this] { EXPECT_EQ(channel_char(1, chf::tx_inhibit_on_busy), 'D'); });
    // Scan lock-out's note, the signalling type's warning; both switch.
    then(key::ENTER, [] {});
    // The Enter before this passed field 9, so the cursor is on field 10. Its note is for
    // information and does not stop Up from switching.
    then(key::UP, [] { EXPECT_EQ(status_line(), "NOT AVAILABLE IN \"A\" MODEL RADIOS."); });
    then(key::ENTER, [] { EXPECT_EQ(status_line(), "NOT AVAILABLE IN \"A\" MODEL RADIOS."); });
    then(key::UP, [] {
        EXPECT_EQ(message_line(), "WARNING:  SIGNALLING TYPE Must Not Be");
        EXPECT_EQ(status_line(), "None for the Unit ID to be Valid.");
    });
    then(key::F10, [] { EXPECT_EQ(value_text(11, 8), "Disabled"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // A single Up on each of the two fields has left 'D', so they do switch in spite of the note
    // and the warning.
    EXPECT_EQ(channel_char(1, chf::scan_lockout), 'D');
    EXPECT_EQ(channel_char(1, chf::signalling), 'D');

    // With a signalling type the warning goes.
    start_headless();
    // The workspace is not reset, so channel 1 is still there from the first run and only the
    // signalling type differs. End goes straight to field 11, where the warning would stand.
    set_field_char(ws, wsf::signalling_type, 'S');
    script_keys({key::END});
    then(key::F10, [] { EXPECT_EQ(message_line(), ""); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

// Transmit and receive share one index into the CG table, so a step made on either side changes
// both lines. Up counts forward and Down back, wrapping at the ends: here 30, 01, 30, 29.
TEST_F(PerChannelTest, CgPointerWrapsAndServesTransmitAndReceive) {
    channel(1, "01", "15000000");
    set_channel_char(1, chf::tx_cg, 'E');
    set_channel_char(1, chf::rx_squelch, 'P');
    set_field(ws, channel_field(1, chf::cg_index), "30");
    // Four characters for transmit, then four for receive. Digits are a tone in tenths, 067.0 and
    // 100.0 Hz; a leading D marks a DCG code, as in 023 and 754 below.
    set_field(ws, wsf::cg_entry(1), "06701000");
    set_field(ws, wsf::cg_entry(30), "D023D754");
    go_to(5);
    then(key::ENTER, [] {
        EXPECT_EQ(trimmed(value_text(5, 36)), "Enabled  DCG (30) 023");
        EXPECT_EQ(trimmed(text_at(16, 42, 36)), "CG       DCG (30) 754");
    });
    then(key::UP, [] {
        // The bar covers columns 50 to 71: the entry's text begins at 51, with a blank on either
        // side at full length. It keeps this width for the shorter DCG text. Column 41, left of
        // "Enabled", is unlit because the switch no longer has the cursor.
        EXPECT_EQ(highlight_run(14, 50), 22);
        EXPECT_FALSE(is_highlighted(14, 41));
        EXPECT_EQ(prompt_line(0), "Use \x18\x19 Keys to Select.");
    });
    then(key::DOWN, [this] {
        EXPECT_EQ(channel_text(1, chf::cg_index), "01");
        EXPECT_EQ(trimmed(value_text(5, 36)), "Enabled  TCG (01) 067.0 Hz XZ");
        EXPECT_EQ(trimmed(text_at(16, 42, 36)), "CG       TCG (01) 100.0 Hz 1Z");
    });
    then(key::DOWN, [this] { EXPECT_EQ(channel_text(1, chf::cg_index), "30"); });
    // Shift-Tab: back on the switch, with its prompt.
    then(key::SHIFT_TAB, [this] { EXPECT_EQ(channel_text(1, chf::cg_index), "29"); });
    // Shift-Tab stays on field 5 and only goes from the entry back to the switch. Hence two more
    // Enters to reach field 6: one into the entry again, one out of it.
    then(key::ENTER, [] {
        EXPECT_EQ(lit_field(), 5);
        EXPECT_EQ(prompt_line(0), "Use \x18\x19 Keys to Enable/Disable Feature.");
    });
    then(key::ENTER, [] {});
    then(key::F10, [] { EXPECT_EQ(lit_field(), 6); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);

    // The same entry from the receive side.
    start_headless();
    // Starting at 01, one Down must wrap to 30, as it did from the transmit side.
    set_field(ws, channel_field(1, chf::cg_index), "01");
    go_to(7);
    then(key::ENTER, [] {});
    then(key::DOWN, [] {
        EXPECT_EQ(highlight_run(16, 50), 22);
        EXPECT_EQ(prompt_line(0), "Use \x18\x19 Keys to Select.");
    });
    then(key::SHIFT_TAB, [this] { EXPECT_EQ(channel_text(1, chf::cg_index), "30"); });
    then(key::F10, [] {
        EXPECT_EQ(lit_field(), 7);
        EXPECT_EQ(prompt_line(0), "Use \x18\x19 Keys to Select Type.");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(PerChannelTest, SwitchingAwayFromATcgEntryLeavesNothingOfItBehind) {
    channel(1, "01", "15000000");
    set_channel_char(1, chf::tx_cg, 'E');
    set_channel_char(1, chf::rx_squelch, 'P');
    set_field(ws, wsf::cg_entry(1), "06701000");
    go_to(5);
    // Up switches transmit CG off. The two letters at columns 69 and 70 are the end of the TCG
    // text, the part a shorter new text could leave standing.
    then(key::UP, [] { EXPECT_EQ(text_at(14, 69, 2), "XZ"); });
    script_keys({key::ENTER, key::ENTER});
    then(key::DOWN, [] {
        // The 36 cells read from column 42 take in columns 69 and 70, so a leftover of the old
        // entry would make this comparison fail.
        EXPECT_EQ(trimmed(text_at(14, 42, 36)), "Disabled");
        EXPECT_EQ(text_at(16, 69, 2), "1Z");
    });
    then(key::F10, [] { EXPECT_EQ(trimmed(text_at(16, 42, 36)), "CS"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

// While the CG entry has the cursor, the screen is reading keys for the selection rather than for
// the field. F5 and F7 must still reach the channel functions and put the cursor back on field 0.
TEST_F(PerChannelTest, ChannelKeysWorkFromInsideTheCgPointer) {
    channel(1, "01", "15000000");
    channel(2, "02", "15100000");
    set_channel_char(1, chf::tx_cg, 'E');
    go_to(5);
    script_keys({key::ENTER});
    // F5 duplicates 01 as 03, the first free number.
    then(key::F5, [] { EXPECT_EQ(highlight_run(14, 50), 22); });
    then(key::ENTER, [] { EXPECT_TRUE(screen_shows("NEW CHANNEL NUMBER")); });
    then(key::ENTER, [this] {
        EXPECT_EQ(shown_channel(), "03");
        EXPECT_EQ(lit_field(), 0);
        EXPECT_EQ(channel_char(3, chf::tx_cg), 'E');
    });
    // F7 deletes it from the same place (four Enters from field 1 to 5).
    script_keys({key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER});
    then(key::F7, [] { EXPECT_EQ(highlight_run(14, 50), 22); });
    then(key::F7, [] { EXPECT_TRUE(screen_shows("DELETE Will Erase Channel")); });
    then(key::F10, [] {
        EXPECT_EQ(shown_channel(), "01");
        EXPECT_EQ(lit_field(), 0);
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(count_programmed_channels(ws), 2);
}

TEST_F(PerChannelTest, SquelchTypeStepsAndTheSxCodeSwitches) {
    channel(1, "01", "15000000");
    // Tones are stored in tenths, so "05539" is shown as 0553.9, and "NONE " as None.
    set_field(ws, wsf::sx_code1_tone_a, "05539");
    set_field(ws, wsf::sx_code1_tone_b, "06174");
    set_field(ws, wsf::sx_code2_tone_a, "10347");
    set_field(ws, wsf::sx_code2_tone_b, "NONE ");
    go_to(7);
    std::string types;
    // Collects the type seen before each key acts, so the list starts with the CS the field opened
    // on and ends with the SX on which Enter is pressed.
    auto type = [&types] { types += trimmed(value_text(7, 2)) + " "; };
    // Down: CS, SX, CG, CS ...; Up the other way.
    for (int k : {key::DOWN, key::DOWN, key::DOWN, key::UP, key::UP}) then(k, type);
    then(key::ENTER, type);  // on SX
    then(key::UP, [] {
        EXPECT_EQ(highlight_run(16, 46), 29);
        EXPECT_EQ(trimmed(text_at(16, 42, 30)), "SX  (1) (A)0553.9 (B)0617.4");
    });
    then(key::UP, [] { EXPECT_EQ(trimmed(text_at(16, 42, 30)), "SX  (2) (A)1034.7 (B)None"); });
    // A key without meaning: "Not a Valid Entry." and back on the type.
    then('x', [this] { EXPECT_EQ(channel_char(1, chf::sx_code), '1'); });
    then(key::ENTER, [] {
        EXPECT_EQ(message_line(), "Not a Valid Entry.");
        EXPECT_EQ(lit_field(), 7);
    });
    // The refused key put the cursor back on the type, so this Enter goes into the code again and
    // the next one leaves for field 8.
    then(key::ENTER, [] {});
    then(key::F10, [] { EXPECT_EQ(lit_field(), 8); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(types, "CS SX CG CS CG SX ");
    EXPECT_EQ(channel_char(1, chf::rx_squelch), 'Q');

    // With Dual Call there is no code to choose.
    start_headless();
    // The channel still has SX squelch from the first run. Enter now goes from the type directly
    // to field 8, with no stop at a code.
    set_field_char(ws, wsf::sx_dual_call, 'E');
    go_to(7);
    then(key::ENTER, [] { EXPECT_EQ(trimmed(text_at(16, 42, 30)), "SX    DUAL CALL"); });
    then(key::F10, [] { EXPECT_EQ(lit_field(), 8); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(PerChannelTest, InjectionSideToggledByHand) {
    struct Case {
        char bandsplit;
        const char* rx;
        // The switch does not simply follow the side. In these cases 'D' goes with HIGH on
        // bandsplit 5 but with LOW on bandsplit 9, and the opposite side gives 'E'.
        char side_before, side_after, switch_after;
    };
    const Case cases[] = {
        {'5', "45000000", 'L', 'H', 'D'},
        {'9', "15000000", 'L', 'H', 'E'},
        {'5', "45000000", 'H', 'L', 'E'},
        {'9', "15000000", 'H', 'L', 'D'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rx);
        start_headless();
        init_workspace_defaults(ws);
        set_field_char(ws, wsf::bandsplit, c.bandsplit);
        channel(1, "01", c.rx);
        set_channel_char(1, chf::second_injection, c.side_before);
        const char* high = "Second Injection = HIGH Side.";
        const char* low = "Second Injection = LOW Side.";
        // F9 opens the box from field 0 and Up changes the side. A second F9 inside the box must
        // not change it again; the first F10 closes the box and the second the screen.
        script_keys({key::F9});
        then(key::UP, [&] { EXPECT_TRUE(screen_shows(c.side_before == 'H' ? high : low)); });
        then(key::F9, [&] { EXPECT_TRUE(screen_shows(c.side_after == 'H' ? high : low)); });
        then(key::F10, [&] { EXPECT_TRUE(screen_shows(c.side_after == 'H' ? high : low)); });
        then(key::F10, [&] { EXPECT_FALSE(screen_shows("Second Injection")); });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(channel_char(1, chf::second_injection), c.side_after);
        EXPECT_EQ(channel_char(1, chf::injection_switch), c.switch_after);
    }
}

}  // namespace
}  // namespace qn
