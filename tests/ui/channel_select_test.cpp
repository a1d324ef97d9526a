// The channel selector, header references, the delete boxes and the
// new-channel-number box, driven by scripted keys.
#include "ui/channel_select.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/screen.h"
#include "support/harness.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

using test::message_line;
using test::status_line;

// The selector tests put the two-character label here. The highlight checks start at COL - 1 and
// run 4 cells, so columns 29 to 32 belong to the field, and the row has to stay clear of the
// frame's prompt, message and key-bar rows.
constexpr int ROW = 9;
constexpr int COL = 30;
// Where the new-channel-number box puts its field.
constexpr int BOX_FIELD_ROW = 10;
constexpr int BOX_FIELD_COL = 47;

// The calls under test take no workspace argument, so SetUp points the global workspace at this
// fixture's own ws, and the checks read the same memory. The fixture does not put the pointer
// back: the workspace layer's reset just drops it without freeing, which is what allows ws to be a
// plain member.
class ChannelSelect : public testing::Test {
protected:
    ScreenTexts texts;  // the texts the test runs the screen parts with
    // Some tests call this again midway to start over with default fields, default key tables and
    // a freshly drawn frame. It does not touch texts, so a status left there by an earlier call
    // survives.
    void SetUp() override {
        init_workspace_defaults(ws);
        workspace = &ws;
        init_function_key_actions(tables);
        init_special_key_actions(tables);
        draw_screen_frame();
    }

    void small_radio() {
        // Capacity letter and slot count are set together so that they agree. The defaults written
        // by SetUp undo both, so this has to come after SetUp.
        set_field_char(ws, wsf::channel_capacity, 'S');
        set_field(ws, wsf::channel_slots, "16");
    }
    // A channel in use, transmitting unless told otherwise.
    void add(int slot, std::string_view label, bool transmits = true) {
        // Writes straight into the slot with no check for duplicate labels or for gaps between
        // slots, and leaves channel_count alone. Tests use this to build layouts such as label
        // "B0" in slot 7. A transmit frequency of "NONE" is what makes a channel receive only.
        set_field(ws, channel_field(slot, chf::label), label);
        set_field(ws, channel_field(slot, chf::rx_frequency), "14800000");
        set_field(ws, channel_field(slot, chf::tx_frequency), transmits ? "14900000" : "NONE");
    }
    // 01 (transmits) in slot 1, 02 (receive only) in slot 2, 05 (transmits) in slot 3.
    void three_channels() {
        // Label 05 sits in slot 3 so that a result of 3 can only come from looking the label up,
        // not from reading its digits as a slot number.
        add(1, "01");
        add(2, "02", false);
        add(3, "05");
    }
    std::string label_of(int slot) {
        return std::string(field_text(ws, channel_field(slot, chf::label)));
    }
    std::string text(Field f) { return std::string(field_text(ws, f)); }

    // Unlike test::trimmed, this keeps leading blanks, so the box tests also check how far a line
    // is indented.
    static std::string trimmed(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    // True when the whole stretch is highlighted. This is not the opposite of unlit(): a stretch
    // highlighted in part fails both, so a half-erased highlight cannot pass either check.
    static bool lit(int row, int column, int width) {
        for (int c = column; c < column + width; ++c)
            if (screen_cell(row, c).attr != ATTR_HIGHLIGHT) return false;
        return true;
    }
    static bool unlit(int row, int column, int width) {
        for (int c = column; c < column + width; ++c)
            if (screen_cell(row, c).attr == ATTR_HIGHLIGHT) return false;
        return true;
    }
    // Text and attributes together, so comparing two of these also catches a colour that was not
    // restored.
    static std::string screen() { return test::screen_text() + test::screen_attributes(); }

    Workspace ws{};
    KeyActionTables tables{};
};

// --- select_channel_field ------------------------------------------------

TEST_F(ChannelSelect, ArrowsStepThroughTheChannelsThatQualify) {
    three_channels();
    struct Case {
        int mode, from, key, to;
    };
    // The from and to values are slots, not labels. Both directions wrap, as in 3 up to 1 and 1
    // down to 3. With TRANSMIT_CHANNELS slot 2 is passed over because 02 has no transmit
    // frequency, so up from 1 gives 3.
    const Case cases[] = {
        {CHANNELS_IN_USE, 1, key::UP, 2},     {CHANNELS_IN_USE, 2, key::UP, 3},
        {CHANNELS_IN_USE, 3, key::UP, 1},     {CHANNELS_IN_USE, 1, key::DOWN, 3},
        {TRANSMIT_CHANNELS, 1, key::UP, 3},   {TRANSMIT_CHANNELS, 3, key::UP, 1},
        {TRANSMIT_CHANNELS, 1, key::DOWN, 3},
    };
    for (const Case& c : cases) {
        int slot = c.from;
        test::script_keys({c.key});
        ASSERT_TRUE(test::run_scripted([&] {
            // One arrow ends the call: slot has already moved and the returned action says which
            // way. A caller that wants to go on scrolling has to call again, which is why the
            // highlight must still be there afterwards.
            EXPECT_EQ(select_channel_field(texts, ROW, COL, slot, c.mode, tables),
                      c.key == key::UP ? Action::up : Action::down);
        }));
        EXPECT_EQ(slot, c.to) << "mode " << c.mode << " from " << c.from;
        EXPECT_EQ(test::text_at(ROW, COL, 2), label_of(c.to));
        EXPECT_TRUE(lit(ROW, COL - 1, 4)) << "the field stays lit while scrolling";
    }
}

TEST_F(ChannelSelect, ATypedLabelIsTaken) {
    three_channels();
    add(7, "B0");
    int slot = 1;
    // One script serves both calls below: the first reads up to ENTER, the second takes the rest.
    // The lower-case b has to match the stored label "B0", and TAB leaves the field just as ENTER
    // does.
    test::script_keys({'0', '5', key::ENTER, 'b', '0', key::TAB});
    ASSERT_TRUE(test::run_scripted([&] {
        EXPECT_EQ(select_channel_field(texts, ROW, COL, slot, CHANNELS_IN_USE, tables),
                  Action::next_field);
        // Checked between the calls because the second one overwrites slot.
        EXPECT_EQ(slot, 3);
        EXPECT_TRUE(unlit(ROW, COL - 1, 4)) << "leaving the field removes the highlight";
        EXPECT_EQ(select_channel_field(texts, ROW, COL, slot, TRANSMIT_CHANNELS, tables),
                  Action::next_field);
        EXPECT_EQ(slot, 7);
    }));
    EXPECT_EQ(test::text_at(ROW, COL, 2), "B0");
    EXPECT_EQ(status_line(), "");
}

TEST_F(ChannelSelect, ALabelNamingNoUsableChannelIsRefused) {
    struct Case {
        bool small;
        int mode;
        std::string_view typed, status;
    };
    // The cases differ in how far the label gets. "00" and "BB" are no labels at all, "50" and
    // "1B" are labels without a channel, and "02" has a channel that fails only because the mode
    // asks for a transmitting one.
    const Case cases[] = {
        {false, CHANNELS_IN_USE, "00", ILLEGAL_CHANNEL_NUMBER},
        {false, CHANNELS_IN_USE, "BB", ILLEGAL_CHANNEL_NUMBER},
        // Slot 17 holds a channel "17", but a 16-slot radio has no such label.
        {true, CHANNELS_IN_USE, "17", ILLEGAL_CHANNEL_NUMBER},
        {false, CHANNELS_IN_USE, "50", CHANNEL_NUMBER_NOT_USED},
        {false, CHANNELS_IN_USE, "1B", CHANNEL_NUMBER_NOT_USED},
        {false, TRANSMIT_CHANNELS, "02", INVALID_TX_FREQUENCY},
    };
    for (const Case& c : cases) {
        // Each case needs the defaults back, since the 16-slot case would otherwise leave its
        // small radio to the cases after it.
        SetUp();
        three_channels();
        add(17, "17");
        if (c.small) small_radio();
        int slot = 1;
        const long bells = platform::bell_count();
        test::script_text(c.typed);
        test::script_keys({key::F10});
        ASSERT_TRUE(test::run_scripted([&] {
            // A refusal comes back as not_defined with slot untouched, so the caller can tell it
            // from a label that was taken. The checks after the call pin the rest: one bell, the
            // reason on the status line and the old label shown again.
            EXPECT_EQ(select_channel_field(texts, ROW, COL, slot, c.mode, tables),
                      Action::not_defined)
                << c.typed;
        }));
        EXPECT_EQ(slot, 1) << c.typed;
        EXPECT_EQ(status_line(), c.status) << c.typed;
        EXPECT_EQ(platform::bell_count(), bells + 1) << c.typed;
        EXPECT_EQ(test::text_at(ROW, COL, 2), "01") << "the field shows its channel again";
        EXPECT_TRUE(lit(ROW, COL - 1, 4)) << "the cursor stays in the field";
    }
}

TEST_F(ChannelSelect, FunctionKeysLeaveTheChannelAsItWas) {
    three_channels();
    // The action table is indexed by the position classify_key gives, not by the key code. These
    // entries replace the ones SetUp made, so that each key returns an action the test can
    // recognise.
    tables.function_key_actions[classify_key(key::F5).index] = Action::key_f5;
    tables.function_key_actions[classify_key(key::F6).index] = Action::key_f6;
    tables.function_key_actions[classify_key(key::F7).index] = Action::key_f7;
    tables.function_key_actions[classify_key(key::F8).index] = Action::commit;
    tables.function_key_actions[classify_key(key::F9).index] = Action::key_f9;
    struct Case {
        int key;
        Action action;
        bool stays_lit;
    };
    const Case cases[] = {
        {key::F5, Action::key_f5, false}, {key::F6, Action::key_f6, false},
        {key::F7, Action::key_f7, false}, {key::F8, Action::commit, true},
        {key::F9, Action::key_f9, true},
    };
    for (const Case& c : cases) {
        int slot = 1;
        // 05 is a usable channel in slot 3, so ENTER would have taken it. A function key drops the
        // typed label instead, and slot and field stay at 01. Whether the highlight stays depends
        // on the key: F5 to F7 remove it, F8 and F9 keep it.
        test::script_keys({'0', '5', c.key});
        ASSERT_TRUE(test::run_scripted([&] {
            EXPECT_EQ(select_channel_field(texts, ROW, COL, slot, CHANNELS_IN_USE, tables),
                      c.action);
        }));
        EXPECT_EQ(slot, 1) << action_code(c.action);
        EXPECT_EQ(test::text_at(ROW, COL, 2), "01") << action_code(c.action);
        EXPECT_EQ(lit(ROW, COL - 1, 4), c.stays_lit) << action_code(c.action);
    }
}

TEST_F(ChannelSelect, ALoneChannelSaysThereIsNoOther) {
    add(1, "01");
    int slot = 1;
    const long bells = platform::bell_count();
    test::script_keys({key::UP});
    test::script_text("50");
    test::script_keys({key::ENTER});
    ASSERT_TRUE(test::run_scripted([&] {
        // The arrow still returns Action::up although there is nowhere to go, so the action alone
        // does not prove that slot changed.
        EXPECT_EQ(select_channel_field(texts, ROW, COL, slot, CHANNELS_IN_USE, tables), Action::up);
        EXPECT_EQ(slot, 1);
        EXPECT_EQ(status_line(), NO_MORE_VALID_CHANNELS);
        EXPECT_EQ(select_channel_field(texts, ROW, COL, slot, CHANNELS_IN_USE, tables),
                  Action::not_defined);
    }));
    EXPECT_EQ(status_line(), NO_MORE_VALID_CHANNELS) << "instead of Channel Number Not Used.";
    // One bell is counted over both calls, the arrow and the refused label together.
    EXPECT_EQ(platform::bell_count(), bells + 1);
}

TEST_F(ChannelSelect, AReferenceFollowsTheSelector) {
    three_channels();
    set_field(ws, wsf::priority_channel, "01");
    // Unlike select_channel_field, the reference editor handles arrows itself and stays in the
    // field until ENTER. The field goes from 01 to 02 on the first UP and to 05 on the second, and
    // the action scripted between them sees the 02 already stored.
    test::script_keys({key::UP});
    test::script_action([&] {
        EXPECT_EQ(text(wsf::priority_channel), "02") << "written at every step";
        return int(key::UP);
    });
    test::script_keys({key::ENTER});
    test::script_text("50");
    test::script_keys({key::ENTER});
    ASSERT_TRUE(test::run_scripted([&] {
        EXPECT_EQ(
            edit_channel_reference(texts, ROW, COL, wsf::priority_channel, CHANNELS_IN_USE, tables),
            Action::next_field);
        EXPECT_EQ(text(wsf::priority_channel), "05");
        EXPECT_EQ(
            edit_channel_reference(texts, ROW, COL, wsf::priority_channel, CHANNELS_IN_USE, tables),
            Action::not_defined);
    }));
    EXPECT_EQ(text(wsf::priority_channel), "05") << "a refused label is not written";

    // Mode 2 passes over the receive-only channel.
    set_field(ws, wsf::emergency_revert_channel, "05");
    // Up from 05 in slot 3, the last channel, goes round to 01 in slot 1.
    test::script_keys({key::UP, key::ENTER});
    ASSERT_TRUE(test::run_scripted([&] {
        EXPECT_EQ(edit_channel_reference(texts, ROW, COL, wsf::emergency_revert_channel,
                                         TRANSMIT_CHANNELS, tables),
                  Action::next_field);
    }));
    EXPECT_EQ(text(wsf::emergency_revert_channel), "01");
}

TEST_F(ChannelSelect, TransmitChannelSelectorStaysUntilAChannelTransmits) {
    three_channels();
    int slot = 1;
    // A stale status that must be gone by the first wait for a key, where the action below finds
    // the line empty.
    texts.status = "left by the screen";
    test::script_action([] {
        EXPECT_EQ(test::text_at(1, 41, 31), "Enter or Scroll Channel Number.");
        EXPECT_EQ(test::text_at(2, 41, 36), "Press <ENTER> to Go to Next Feature.");
        EXPECT_EQ(status_line(), "");
        return int('0');
    });
    // Together with the '0' returned above this types "02", the receive-only channel. The refusal
    // does not end the call: the next action runs in the same call, sees the reason and starts
    // typing "05".
    test::script_keys({'2', key::ENTER});
    test::script_action([] {
        EXPECT_EQ(status_line(), INVALID_TX_FREQUENCY);
        return int('0');
    });
    test::script_keys({'5', key::ENTER});
    ASSERT_TRUE(test::run_scripted([&] {
        EXPECT_EQ(select_transmit_channel(texts, 7, 45, slot, tables), Action::next_field);
    }));
    EXPECT_EQ(slot, 3);
    // No key left over proves the selector read past the refusal rather than returning at it.
    EXPECT_EQ(test::keys_left(), 0u);
}

// --- delete_channel ------------------------------------------------------

TEST_F(ChannelSelect, TheLastChannelCannotBeDeleted) {
    // A single channel, placed away from slot 1, so the refusal has to come from counting channels
    // and not from the slot number.
    add(4, "04");
    const Workspace before = ws;
    int slot = 4;
    test::script_action([] {
        EXPECT_EQ(trimmed(test::text_at(12, 13, 53)),
                  "THE LAST CHANNEL IN THE WORKSPACE MAY NOT BE DELETED.");
        // The three leading blanks centre this 46-character line under the 53-character one above:
        // (53 - 46) / 2 is 3.
        EXPECT_EQ(trimmed(test::text_at(14, 13, 53)),
                  "   Press Any Key to Return to Per-Channel Screen.");
        return int('x');
    });
    ASSERT_TRUE(test::run_scripted([&] { EXPECT_FALSE(delete_channel(texts, slot)); }));
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0);
}

TEST_F(ChannelSelect, DeletingAsksFirstAndF10Cancels) {
    three_channels();
    const Workspace before = ws;
    const std::string screen_before = screen();
    const long bells = platform::bell_count();
    int slot = 2;
    test::script_action([] {
        EXPECT_EQ(trimmed(test::text_at(11, 19, 42)), "DELETE Will Erase Channel from Workspace.");
        EXPECT_EQ(trimmed(test::text_at(13, 19, 42)), "            Press F7 to DELETE.");
        return int(key::ENTER);  // only F7 and F10 close the box
    });
    test::script_keys({key::F8, key::F10});
    ASSERT_TRUE(test::run_scripted([&] { EXPECT_FALSE(delete_channel(texts, slot)); }));
    // ENTER and F8 ring once each, and F10 closes the box without a bell.
    EXPECT_EQ(platform::bell_count(), bells + 2);
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0);
    EXPECT_EQ(screen(), screen_before);
}

TEST_F(ChannelSelect, F7DeletesAndTheNextChannelBecomesCurrent) {
    three_channels();
    add(4, "09");
    // Two characters per entry: 01 02 05 02 00 00 00 02. Deleting 02 turns each of its three
    // entries into 00 in place, giving 01 00 05 00 00 00 00 00. The list is not closed up, so 05
    // keeps its position.
    set_field(ws, wsf::scan_list, "0102050200000002");
    int slot = 2;
    test::script_keys({key::F7});
    ASSERT_TRUE(test::run_scripted([&] { EXPECT_TRUE(delete_channel(texts, slot)); }));
    EXPECT_EQ(count_programmed_channels(ws), 3);
    // The channels themselves are closed up: 05 moves from slot 3 to 2 and 09 from 4 to 3.
    // Anything holding a slot number across a deletion must therefore be looked up again.
    EXPECT_EQ(label_of(1) + label_of(2) + label_of(3), "010509");
    EXPECT_EQ(slot, 2) << "channel 05 followed the deleted one and now sits in slot 2";
    EXPECT_EQ(text(wsf::scan_list), "0100050000000000");
    EXPECT_EQ(text(wsf::channel_count), "03");
}

TEST_F(ChannelSelect, DeletingAFeatureChannelWarnsAndDisablesTheFeatures) {
    three_channels();
    set_field_char(ws, wsf::fixed_priority, 'E');
    set_field(ws, wsf::priority_channel, "05");
    set_field_char(ws, wsf::emergency_revert, 'E');
    set_field(ws, wsf::emergency_revert_channel, "05");
    int slot = 3;
    test::script_action([] {
        // The comparison runs inside the action because the box is on the screen only while
        // delete_channel waits for its key.
        test::expect_golden_screen("delete_feature_channel_box");
        return int(key::F7);
    });
    ASSERT_TRUE(test::run_scripted([&] { EXPECT_TRUE(delete_channel(texts, slot)); }));
    EXPECT_EQ(field_char(ws, wsf::fixed_priority), 'D');
    // Both references named the deleted 05. They move to 01, a channel that still exists, in
    // addition to the features being switched off.
    EXPECT_EQ(text(wsf::priority_channel), "01");
    EXPECT_EQ(field_char(ws, wsf::emergency_revert), 'D');
    EXPECT_EQ(text(wsf::emergency_revert_channel), "01");
    EXPECT_EQ(slot, 1) << "after the last channel comes the first";

    // With the features off the plain box is shown, but the priority
    // reference still moves off the deleted channel.
    SetUp();
    three_channels();
    set_field(ws, wsf::priority_channel, "02");
    slot = 2;
    test::script_action([] {
        EXPECT_EQ(trimmed(test::text_at(11, 19, 42)), "DELETE Will Erase Channel from Workspace.");
        return int(key::F7);
    });
    ASSERT_TRUE(test::run_scripted([&] { EXPECT_TRUE(delete_channel(texts, slot)); }));
    EXPECT_EQ(text(wsf::priority_channel), "01");
}

// --- ask_new_channel_number ----------------------------------------------

class NewChannelBox : public ChannelSelect {
protected:
    // The base SetUp has to run first, as its defaults would wipe these channels. They leave label
    // 03 and slot 3 as the first free ones. Because this is an override, a test here that calls
    // SetUp() again gets the three channels back too.
    void SetUp() override {
        ChannelSelect::SetUp();
        add(1, "01");
        add(2, "02");
        add(4, "04");
    }
    static std::string field() { return test::text_at(BOX_FIELD_ROW, BOX_FIELD_COL, 2); }
    // Checks the field when the box next waits for a key, then gives the key.
    static void expect_field(std::string_view label, int then_key) {
        // The action runs later, when the box waits, so it keeps its own copy of the label instead
        // of a view. A row of expect_field calls reads as a dialogue: what the field shows, then
        // the key that answers it.
        test::script_action([label = std::string(label), then_key] {
            EXPECT_EQ(field(), label);
            return then_key;
        });
    }
};

TEST_F(NewChannelBox, EnterCreatesTheProposedChannelInTheFirstFreeSlot) {
    const std::string screen_before = screen();
    int slot = 0;
    test::script_action([] {
        test::expect_golden_screen("new_channel_box");
        return int(key::ENTER);
    });
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NEW_CHANNEL_CREATED); }));
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(label_of(3), "03");
    EXPECT_EQ(screen(), screen_before) << "the box leaves the screen as it found it";
    EXPECT_FALSE(platform::screen_state().cursor_visible);
}

TEST_F(NewChannelBox, ABlankIsTypedAsB) {
    int slot = 0;
    // Typing overwrites from the left: the blank turns the proposed 03 into B3, and 5 then
    // replaces the second character. The slot does not follow the label, so B5 still goes into
    // slot 3, the first free one.
    test::script_keys({' '});
    expect_field("B3", '5');
    expect_field("B5", key::ENTER);
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NEW_CHANNEL_CREATED); }));
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(label_of(3), "B5");
}

TEST_F(NewChannelBox, EscIsRefusedAndF10CancelsWithoutChange) {
    const Workspace before = ws;
    const std::string screen_before = screen();
    // Neither 0 nor the free slot 3, so a cancel that wrote to slot would show.
    int slot = 7;
    test::script_keys({key::ESC});
    test::script_action([] {
        EXPECT_EQ(status_line(), NOT_VALID_ENTRY);
        EXPECT_EQ(field(), "03");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NEW_CHANNEL_CANCELLED); }));
    EXPECT_EQ(slot, 7);
    EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0);
    EXPECT_EQ(screen(), screen_before) << "the message rows are cleared too";
    EXPECT_EQ(texts.status, "") << "no stale refusal for the next field to show";
}

TEST_F(NewChannelBox, ArrowsWalkTheFreeLabelsOfTheRadio) {
    // On a 99-slot radio the walk covers every label of the list, so the
    // labels with a "B" can be reached; after "9B" comes "01".
    int slot = 0;
    // Labels 01, 02 and 04 are taken, so up from 03 skips to 05, and down from 03 skips 02 and 01
    // and goes round to 9B.
    expect_field("03", key::UP);
    expect_field("05", key::DOWN);
    expect_field("03", key::DOWN);
    expect_field("9B", key::DOWN);
    expect_field("8B", key::UP);
    expect_field("9B", key::UP);
    // After an arrow, typing starts again at the first character: 5 makes 53 and 0 makes 50. The
    // next UP then gives 51, counted from the typed label and not from the 03 last reached by
    // arrow.
    expect_field("03", '5');
    expect_field("53", '0');
    expect_field("50", key::UP);  // from the label typed
    expect_field("51", key::F10);
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NEW_CHANNEL_CANCELLED); }));

    // A 16-slot radio knows only "01".."16".
    small_radio();
    // The cancelled box changed nothing, so 03 is proposed again. The walk now ends at 16, which
    // is where down from 03 arrives.
    expect_field("03", key::DOWN);
    expect_field("16", key::UP);
    expect_field("03", key::F10);
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NEW_CHANNEL_CANCELLED); }));
}

TEST_F(NewChannelBox, TheOnlyFreeLabelStaysProposed) {
    small_radio();
    // 09 is the only free label, slot 16 the only free slot.
    for (int s = 1; s <= 15; ++s) add(s, std::string(channel_label(s - 1)));
    // channel_label counts from 0, so the loop gave slots 1 to 15 the labels 01 to 15. Overwriting
    // slot 9 frees 09 and uses up 16, while slot 16 itself stays empty.
    add(9, "16");
    int slot = 0;
    // An arrow in either direction goes round the whole list and ends at 09 again, so the walk
    // must stop when it returns to its start.
    expect_field("09", key::UP);
    expect_field("09", key::DOWN);
    expect_field("09", key::ENTER);
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NEW_CHANNEL_CREATED); }));
    EXPECT_EQ(slot, 16);
    EXPECT_EQ(label_of(16), "09");
}

TEST_F(NewChannelBox, EnterRefusesLabelsThatCannotBeCreated) {
    struct Case {
        bool small;
        std::string_view typed, message;
    };
    const Case cases[] = {
        {false, "02", CHANNEL_NUMBER_IN_USE},
        {false, "00", ILLEGAL_CHANNEL_NUMBER},
        {false, "BB", ILLEGAL_CHANNEL_NUMBER},
        {true, "17", ILLEGAL_CHANNEL_NUMBER},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.small) small_radio();
        // Taken after small_radio(), so the comparison at the end covers only what the box did.
        const Workspace before = ws;
        int slot = 0;
        test::script_text(c.typed);
        test::script_keys({key::ENTER});
        test::script_action([&] {
            EXPECT_EQ(message_line(), c.message) << c.typed;
            // The box keeps a refused label on view and stays open, where the channel selector
            // puts its old label back and returns. The reason also appears on the message line
            // here, one row above the status line.
            EXPECT_EQ(field(), c.typed) << "the refused label stays to be corrected";
            return int(key::F10);
        });
        ASSERT_TRUE(test::run_scripted(
            [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NEW_CHANNEL_CANCELLED); }));
        EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0) << c.typed;
    }
}

TEST_F(NewChannelBox, NoFreeLabelOrNoFreeSlotGives54) {
    // Every label of a 16-slot radio in use: the box does not even open.
    small_radio();
    // Slots 1, 2 and 4 get the labels they already had, so no label is used twice.
    for (int s = 1; s <= 16; ++s) add(s, std::string(channel_label(s - 1)));
    const std::string screen_before = screen();
    int slot = 0;
    // No keys are scripted: a box that opened and waited would run the script out, and
    // run_scripted would return false.
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NO_FREE_CHANNEL); }));
    EXPECT_EQ(screen(), screen_before);

    // 99 channels "01".."99": "B0" is free but no slot is.
    SetUp();
    for (int s = 1; s <= 99; ++s) add(s, std::string(channel_label(s - 1)));
    // A free label is enough for the box to open, and the missing slot is found only on ENTER. The
    // result is the same as when no label is free, and slot keeps its 0.
    expect_field("B0", key::ENTER);
    ASSERT_TRUE(test::run_scripted(
        [&] { EXPECT_EQ(ask_new_channel_number(texts, slot), NO_FREE_CHANNEL); }));
    EXPECT_EQ(slot, 0);
    // Still comparable with the picture taken in the first half, because SetUp drew the same frame
    // again.
    EXPECT_EQ(screen(), screen_before);
}

}  // namespace
}  // namespace qn
