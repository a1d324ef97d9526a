// The per-channel screen as a whole: where it starts, moving between fields
// and channels, adding, duplicating and deleting channels, help, and the
// exit check that removes channels without a receive frequency.
#include <gtest/gtest.h>

#include "editing/per_channel_support.h"

namespace qn {
namespace {

using namespace qn::test;

// Plays queued keys into the per-channel screen and looks at it between them. A then() call pairs
// a key with a check that runs while the screen waits for that key, so the check sees the effect
// of the keys before it. The whole script must be queued before run_screen() plays it; the
// workspace is compared afterwards. In a record, eight zeros mark a used channel without a receive
// frequency, NONE a free slot. The last two tests call the functions that find and delete such
// channels directly, with no screen.
constexpr char EXIT_BOX_TEXT[] = "One or More Channels Do Not Have a Rx Frequency.";

// The screen shows a channel even when none is programmed: slot 1 is opened as channel 01 with
// eight zeros for its receive frequency, displayed as NONE. The second F10 answers the exit box by
// agreeing to the removal, which leaves the slot free.
TEST_F(PerChannelTest, EmptyWorkspaceOpensOnSlotOneAndTheExitBoxRemovesIt) {
    then(key::F10, [this] {
        EXPECT_EQ(title_text(), "CHANGE/PER-CHANNEL");
        EXPECT_EQ(shown_channel(), "01");
        EXPECT_EQ(value_text(1, 9), "NONE     ");
        EXPECT_EQ(channel_text(1, chf::rx_frequency), "00000000");
        EXPECT_EQ(lit_field(), 0);
        EXPECT_EQ(prompt_line(0), "Enter or Scroll Channel Number.");
        EXPECT_EQ(prompt_line(1), "Press <ENTER> to Go to Next Feature.");
    });
    then(key::F10, [] { EXPECT_TRUE(screen_shows(EXIT_BOX_TEXT)); });
    const long bells = platform::bell_count();
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(platform::bell_count(), bells + 1);
    EXPECT_EQ(count_programmed_channels(ws), 0);
    EXPECT_EQ(channel_text(1, chf::rx_frequency), "NONE    ");
    EXPECT_EQ(field_text(ws, wsf::channel_count), "00");
}

// Runs once for each key that leaves the screen, because the choice between F10 and Esc must still
// decide the result when the first attempt is broken off at the exit box.
TEST_F(PerChannelTest, StayingFromTheExitBoxGoesToTheChannelWithoutFrequency) {
    struct Case {
        int leave_key;
        ScreenResult result;
    };
    for (const Case c : {Case{key::F10, ScreenResult::ok}, Case{key::ESC, ScreenResult::escape}}) {
        SCOPED_TRACE(c.leave_key);
        start_headless();
        init_workspace_defaults(ws);
        channel(1, "01", "15000000");
        channel(2, "03", "00000000");
        then(c.leave_key, [] { EXPECT_EQ(shown_channel(), "01"); });
        // X declines the removal, where F10 would agree; the screen then jumps from channel 01 to
        // 03 with the cursor on the channel field.
        then('X', [] { EXPECT_TRUE(screen_shows(EXIT_BOX_TEXT)); });
        then(key::ENTER, [] {
            EXPECT_EQ(shown_channel(), "03");
            EXPECT_EQ(lit_field(), 0);
        });
        // Digits are typed without the decimal point and fill the value from the left: 1525
        // becomes 152.50000 on the screen and 15250000 in the record.
        script_text("1525");
        script_keys({key::ENTER});
        then(c.leave_key, [] { EXPECT_EQ(value_text(1, 9), "152.50000"); });
        EXPECT_EQ(run_screen(), c.result);
        EXPECT_EQ(count_programmed_channels(ws), 2);
        EXPECT_EQ(channel_text(2, chf::rx_frequency), "15250000");
        EXPECT_EQ(channel_text(2, chf::label), "03");
    }
}

TEST_F(PerChannelTest, FieldsInTurnAndTheirPrompts) {
    channel(1, "01", "15000000");
    struct Step {
        int key;
        int field_after;
        const char* prompt;
    };
    // Each row gives a key and the field it should lead to. Shift-Tab on field 0 wraps to 11, and
    // Enter on 11 wraps to 0.
    const Step steps[] = {
        {key::ENTER, 1, "Enter FREQ in MHz.  Ex:  159.00000"},
        {key::ENTER, 2, "Enter FREQ in MHz.  Ex:  159.00000"},
        {key::ENTER, 3, "Use \x18\x19 Keys to Enable/Disable Feature."},
        {key::SHIFT_TAB, 2, "Enter FREQ in MHz.  Ex:  159.00000"},
        {key::HOME, 0, "Enter or Scroll Channel Number."},
        {key::SHIFT_TAB, 11, "Use \x18\x19 Keys to Enable/Disable Feature."},
        {key::ENTER, 0, "Enter or Scroll Channel Number."},
        {key::END, 11, "Use \x18\x19 Keys to Enable/Disable Feature."},
        {key::SHIFT_TAB, 10, "Use \x18\x19 Keys to Enable/Disable Feature."},
        {key::SHIFT_TAB, 9, "Use \x18\x19 Keys to Enable/Disable Feature."},
        {key::SHIFT_TAB, 8, "Use \x18\x19 Keys to Enable/Disable Feature."},
        {key::SHIFT_TAB, 7, "Enter or Use \x18\x19 Keys to Scroll Value."},
    };
    // Each check runs when the screen waits for the key after.
    int field = 0;
    const char* prompt = "Enter or Scroll Channel Number.";
    // A check runs later, inside run_screen(), so it takes copies of field and prompt as they
    // stand before the step's key; only then are the two moved on to what that key should give.
    for (const Step& s : steps) {
        then(s.key, [field, prompt] {
            EXPECT_EQ(lit_field(), field);
            EXPECT_EQ(prompt_line(0), prompt);
        });
        field = s.field_after;
        prompt = s.prompt;
    }
    then(key::F10, [field, prompt] {
        EXPECT_EQ(lit_field(), field);
        EXPECT_EQ(prompt_line(0), prompt);
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(PerChannelTest, KeysWithoutMeaningOnThisScreen) {
    channel(1, "01", "15000000");
    // F2, F8, PgUp and PgDn on a switch, on a frequency and on the channel.
    script_keys({key::ENTER, key::ENTER, key::ENTER});
    // F3 to F7 are left out because they step through, duplicate, add and delete channels here.
    for (int k : {key::F2, key::F8, key::PAGE_UP, key::PAGE_DOWN}) then(k, [] {});
    then(key::HOME, [] {
        EXPECT_EQ(status_line(), "Not a Valid Entry.");
        EXPECT_EQ(lit_field(), 3);
    });
    script_keys({key::ENTER});
    for (int k : {key::F2, key::F8, key::PAGE_UP}) then(k, [] {});
    then(key::HOME, [] { EXPECT_EQ(lit_field(), 1); });
    for (int k : {key::F2, key::PAGE_DOWN}) then(k, [] {});
    then(key::F10, [] {
        EXPECT_EQ(status_line(), "Not a Valid Entry.");
        EXPECT_EQ(lit_field(), 0);
    });
    const long bells = platform::bell_count();
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // Four refused keys on the switch, three on the frequency and two on the channel make nine;
    // channel 01 has a frequency, so no exit box adds a beep.
    EXPECT_EQ(platform::bell_count(), bells + 9);  // one beep a key
}

TEST_F(PerChannelTest, F3AndF4StepThroughTheChannelsAndWrap) {
    channel(1, "01", "15000000");
    channel(2, "05", "15100000");
    channel(3, "09", "15200000");
    enter_times(3);  // the cursor stays on field 3 throughout
    std::string seen;
    // The channel is read before each key, so five steps give six readings: F4 goes 01, 05, 09 and
    // wraps to 01, F3 wraps back to 09 and goes on to 05, where F10 ends the run.
    for (int k : {key::F4, key::F4, key::F4, key::F3, key::F3, key::F10})
        then(k, [&seen] {
            seen += shown_channel() + " ";
            EXPECT_EQ(lit_field(), 3);
        });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(seen, "01 05 09 01 09 05 ");
}

TEST_F(PerChannelTest, ChannelFieldTakesATypedOrScrolledNumber) {
    channel(1, "01", "15000000");
    channel(2, "05", "15100000");
    script_text("05");
    then(key::ENTER, [] {});
    then(key::HOME, [] {
        EXPECT_EQ(lit_field(), 1);
        EXPECT_EQ(value_text(1, 9), "151.00000");
    });
    // No channel is numbered 07: the typed number is dropped, 05 is shown again and the cursor
    // stays, so the Up that follows starts from an existing channel.
    script_text("07");
    then(key::ENTER, [] {});
    then(key::UP, [] {
        EXPECT_EQ(status_line(), "Channel Number Not Used.");
        EXPECT_EQ(lit_field(), 0);
        EXPECT_EQ(shown_channel(), "05");
    });
    then(key::F10, [] { EXPECT_EQ(shown_channel(), "01"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(PerChannelTest, AddDuplicateDeleteKeepTheTableSortedAndTheChannelCurrent) {
    // Channel 01 gets a transmit frequency and a switched-on timer, so the copy made later has
    // more to carry over than the receive frequency.
    channel(1, "01", "15000000", "15000000");
    channel(2, "05", "15100000");
    channel(3, "09", "15200000");
    set_channel_char(1, chf::time_out_timer_on, 'E');
    // Starting away from field 0 lets the checks show that adding a channel puts the cursor back
    // there.
    enter_times(3);
    // F6: the box proposes 02, the first free number.
    then(key::F6, [] {});
    then(key::ENTER, [] { EXPECT_TRUE(screen_shows("NEW CHANNEL NUMBER")); });
    then(key::F5, [this] {
        EXPECT_EQ(shown_channel(), "02");
        EXPECT_EQ(lit_field(), 0);
        EXPECT_EQ(value_text(1, 9), "NONE     ");
        // The new channel takes slot 2, between 01 and 05, which moves 05 and 09 up one slot each.
        EXPECT_EQ(channel_text(2, chf::label), "02");
        EXPECT_EQ(channel_text(2, chf::rx_frequency), "00000000");
        EXPECT_EQ(channel_text(2, chf::tx_frequency), "NONE    ");
    });
    // 02 has no receive frequency yet: no copy.
    then('X', [] { EXPECT_TRUE(screen_shows("CANNOT DUPLICATE CHANNEL.")); });
    // Back to 01 and copy it as 07.
    script_keys({key::F3, key::F5});
    script_text("07");
    then(key::ENTER, [] {});
    then(key::F7, [this] {
        EXPECT_EQ(shown_channel(), "07");
        EXPECT_EQ(lit_field(), 0);
        // The table now reads 01, 02, 05, 07, 09, so the copy is in slot 4. A record starts with
        // two digits of slot and two of label, here 0407; from the fifth character on it must
        // equal the original.
        const std::string copy = record(4), original = record(1);
        EXPECT_EQ(copy.substr(0, 4), "0407");
        EXPECT_EQ(copy.substr(4), original.substr(4));
    });
    // Delete 07: the channel after it, 09, is current.
    then(key::F7, [] { EXPECT_TRUE(screen_shows("DELETE Will Erase Channel from Workspace.")); });
    then(key::F10, [] {
        EXPECT_EQ(shown_channel(), "09");
        EXPECT_EQ(lit_field(), 0);
    });
    // Channel 02 still lacks a receive frequency, so leaving raises the box, and F10 removes it;
    // 01, 05 and 09 remain and are numbered 1 to 3 again.
    then(key::F10, [] { EXPECT_TRUE(screen_shows(EXIT_BOX_TEXT)); });
    const long bells = platform::bell_count();
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(platform::bell_count(), bells + 2);  // the refused copy, the exit box
    EXPECT_EQ(count_programmed_channels(ws), 3);
    EXPECT_EQ(field_text(ws, wsf::channel_count), "03");
    const char* labels[] = {"01", "05", "09"};
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(channel_text(slot, chf::label), labels[slot - 1]);
        EXPECT_EQ(channel_text(slot, chf::slot), std::string("0") + char('0' + slot));
    }
}

TEST_F(PerChannelTest, FullTableRefusesAddAndDuplicate) {
    // S limits the radio to 16 slots, which the loop then fills completely.
    set_field_char(ws, wsf::channel_capacity, 'S');
    for (int slot = 1; slot <= 16; ++slot) {
        char label[3];
        std::snprintf(label, sizeof label, "%02d", slot);
        channel(slot, label, "15000000");
    }
    then(key::F6, [] {});
    then('X', [] { EXPECT_TRUE(screen_shows("Channel Space Full")); });
    then(key::F5, [] { EXPECT_FALSE(screen_shows("Channel Space Full")); });
    then('X', [] { EXPECT_TRUE(screen_shows("Channel Space Full")); });
    then(key::F10, [] { EXPECT_FALSE(screen_shows("Channel Space Full")); });
    const long bells = platform::bell_count();
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(platform::bell_count(), bells + 1);  // duplicate beeps, add does not
    EXPECT_EQ(count_programmed_channels(ws), 16);
}

TEST_F(PerChannelTest, AddCancelledChangesNothing) {
    channel(1, "01", "15000000");
    sort_channel_table(ws);  // as the exit leaves it
    const Workspace before = ws;
    script_keys({key::F6});
    then(key::F10, [] { EXPECT_TRUE(screen_shows("NEW CHANNEL NUMBER")); });
    then(key::F10, [] { EXPECT_EQ(shown_channel(), "01"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // Compares the whole workspace, so a slot taken for the proposed channel and not given back
    // would be noticed as well.
    EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0);
}

TEST_F(PerChannelTest, HelpOfEachFieldAndTheWayBack) {
    struct Case {
        int field;
        const char* title;
        const char* heading;
    };
    const Case cases[] = {
        {0, "CHANGE/PER-CHANNEL/HELP CHAN", "CHANNEL"},
        {1, "CHANGE/PER-CHANNEL/HELP RX FREQ", "RECEIVE FREQUENCY"},
        {7, "CHANGE/PER-CHANNEL/HELP RX SQ", "Rx SQUELCH (CS/CG/SX)"},
        {10, "CHANGE/PER-CHANNEL/HELP SCAN L/O", "SCAN CHANNEL LOCK-OUT"},
        {11, "CHANGE/PER-CHANNEL/HELP UNIT ID", "SIGNALLING (UNIT ID)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        start_headless();
        init_workspace_defaults(ws);
        channel(1, "01", "15000000");
        if (c.field == 1) enter_times(1);
        if (c.field >= 3) from_first_to_field(c.field);
        then(key::F1, [] {});
        then(key::F2, [c] {
            EXPECT_EQ(title_text(), c.title);
            EXPECT_EQ(trimmed(text_at(6, 1, 78)), c.heading);
        });
        // F2 inside help opens the page on keys; the first F10 goes back to the field's help, the
        // second to the screen, and the third leaves it.
        then(key::F10, [] { EXPECT_TRUE(screen_shows("KEYS ON THE PER-CHANNEL SCREEN")); });
        then(key::F10, [] {});
        then(key::F10, [c] {
            EXPECT_EQ(title_text(), "CHANGE/PER-CHANNEL");
            EXPECT_EQ(lit_field(), c.field);
            EXPECT_EQ(value_text(1, 9), "150.00000");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
}

TEST_F(PerChannelTest, EscInHelpLeavesThroughTheExitCheck) {
    channel(1, "01", "15000000");
    script_keys({key::F6, key::ENTER});  // a new channel, 02, without frequency
    script_keys({key::F1, key::ESC});
    // One Esc closes both help and screen, yet the exit check is still made. F10 agrees to delete
    // channel 02, and the result remains escape.
    then(key::F10, [] { EXPECT_TRUE(screen_shows(EXIT_BOX_TEXT)); });
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    EXPECT_EQ(count_programmed_channels(ws), 1);
}

// Gives these tests a suite of their own on the plain editing fixture, since they work on the
// workspace alone and queue no keys.
class ChannelsWithoutRxFrequency : public EditingTest {};

TEST_F(ChannelsWithoutRxFrequency, FoundAndRemovedInChannelOrder) {
    channel(1, "01", "15000000");
    channel(2, "04", "00000000");
    channel(5, "02", "00000000");
    channel(6, "09", "NONE");  // free
    EXPECT_EQ(first_channel_without_rx_frequency(), 2);
    EXPECT_EQ(delete_channels_without_rx_frequency(), 2);
    EXPECT_EQ(first_channel_without_rx_frequency(), 0);
    EXPECT_EQ(count_programmed_channels(ws), 1);
    EXPECT_EQ(channel_text(1, chf::label), "01");
    EXPECT_EQ(field_text(ws, wsf::channel_count), "01");
    EXPECT_EQ(delete_channels_without_rx_frequency(), 0);
}

TEST_F(ChannelsWithoutRxFrequency, SlotsBeyondASixteenSlotRadioDoNotCount) {
    set_field_char(ws, wsf::channel_capacity, 'S');
    channel(1, "01", "15000000");
    // Slot 17 lies past the 16 that capacity S allows. Its zeros would count as a missing
    // frequency if the functions looked there, and the deletion must leave it as it is.
    channel(17, "17", "00000000");
    EXPECT_EQ(first_channel_without_rx_frequency(), 0);
    EXPECT_EQ(delete_channels_without_rx_frequency(), 0);
    EXPECT_EQ(channel_text(17, chf::rx_frequency), "00000000");
}

}  // namespace
}  // namespace qn
