/*
 * Checks the channel table inside a Workspace: which slots count as channels, how labels are
 * looked up and offered, how stepping wraps, and how sorting and deleting keep slot numbers,
 * references and the channel count in agreement. A test starts from the default workspace, fills
 * slots with add, calls the functions and reads the fields back. A small radio has 16 slots
 * instead of 99, and channels placed above 16 show that the limit is kept. Functions that answer
 * with a slot use 0 for none, and a label lookup gives a negative slot when several channels
 * match.
 */
#include "workspace/channels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {
namespace {

class ChannelTable : public testing::Test {
protected:
    Workspace ws{};

    // The defaults leave the slots free but labelled, for example 07 in slot 7, so a label alone
    // does not make a channel.
    void SetUp() override { init_workspace_defaults(ws); }

    // Capacity letter and slot count both describe the size, so they are changed together.
    void small_radio() {
        set_field_char(ws, wsf::channel_capacity, 'S');
        set_field(ws, wsf::channel_slots, "16");
    }

    // A channel in use; tx "" leaves it receive only.
    void add(int slot, const char* label, const char* rx = "14800000", const char* tx = "") {
        set_field(ws, channel_field(slot, chf::label), label);
        set_field(ws, channel_field(slot, chf::rx_frequency), rx);
        // The field is eight characters wide and NONE is padded with blanks, which is why later
        // checks expect four blanks after it.
        set_field(ws, channel_field(slot, chf::tx_frequency), *tx ? tx : "NONE");
    }

    std::string label_of(int slot) {
        return std::string(field_text(ws, channel_field(slot, chf::label)));
    }
    std::string text(Field f) { return std::string(field_text(ws, f)); }
};

TEST_F(ChannelTable, InUseMeansTheReceiveFrequencyStartsWithADigit) {
    add(1, "01");
    add(2, "02", "00000000");              // added, frequency still to come
    add(3, "03", "NONE    ", "15000000");  // free despite a transmit frequency
    add(4, "04", "14800000", "14900000");
    add(5, "05", " 4800000");
    EXPECT_TRUE(channel_has_rx_frequency(ws, 1));
    EXPECT_TRUE(channel_has_rx_frequency(ws, 2));
    EXPECT_TRUE(channel_is_free(ws, 3));
    EXPECT_TRUE(channel_has_tx_frequency(ws, 3));
    EXPECT_TRUE(channel_is_free(ws, 5));
    // Slots 1, 2 and 4 start with a digit. Slot 3 starts with N and slot 5 with a blank, so both
    // are free.
    EXPECT_EQ(count_programmed_channels(ws), 3);
    // Slot 4 alone counts, because a transmit frequency without a receive frequency, as in slot 3,
    // does not make a transmit channel.
    EXPECT_EQ(count_transmit_channels(ws), 1);
    for (int slot : {-1, 0, 100, 1000}) {
        EXPECT_FALSE(channel_has_rx_frequency(ws, slot)) << slot;
        EXPECT_FALSE(channel_has_tx_frequency(ws, slot)) << slot;
        // A slot number outside the table reads as free, so channel_is_free alone does not prove
        // that a slot can be filled.
        EXPECT_TRUE(channel_is_free(ws, slot)) << slot;
    }
}

TEST_F(ChannelTable, SlotsAboveSixteenDoNotExistOnASmallRadio) {
    add(16, "16", "14800000", "14800000");
    add(17, "17", "14800000", "14800000");
    add(99, "99", "14800000", "14800000");
    EXPECT_EQ(count_programmed_channels(ws), 3);
    // The records stay as they are and only the size changes, which takes the count from three to
    // one.
    small_radio();
    EXPECT_TRUE(channel_has_rx_frequency(ws, 16));
    EXPECT_FALSE(channel_has_rx_frequency(ws, 17));
    EXPECT_FALSE(channel_has_tx_frequency(ws, 17));
    EXPECT_EQ(count_programmed_channels(ws), 1);
    EXPECT_EQ(count_transmit_channels(ws), 1);
    EXPECT_EQ(find_channel_by_label(ws, "17"), 0);
}

TEST_F(ChannelTable, FindByLabel) {
    add(3, "05");
    add(7, "05", "14800000", "14800000");
    add(9, "07");
    set_field(ws, channel_field(11, chf::label), "08");  // label on a free slot
    // Slots 3 and 7 both have the label, so the answer is the first of them, negated. Callers have
    // to test the sign before using it as a slot.
    EXPECT_EQ(find_channel_by_label(ws, "05"), -3);
    EXPECT_EQ(find_channel_by_label(ws, "07"), 9);
    EXPECT_EQ(find_channel_by_label(ws, "08"), 0);
    EXPECT_EQ(find_channel_by_label(ws, "06"), 0);
    // Half a label matches nothing, although 05 and 07 begin with it.
    EXPECT_EQ(find_channel_by_label(ws, "0"), 0);
    // Only slot 7 transmits, so the label is not ambiguous here. Adding slot 12 below makes it so,
    // and the answer becomes -7.
    EXPECT_EQ(find_transmit_channel_by_label(ws, "05"), 7);
    EXPECT_EQ(find_transmit_channel_by_label(ws, "07"), 0);
    add(12, "05", "14800000", "14800000");
    EXPECT_EQ(find_transmit_channel_by_label(ws, "05"), -7);
    EXPECT_FALSE(label_is_free(ws, "05"));
    // The label stands on slot 11, which is free, so it can still be given to a channel.
    EXPECT_TRUE(label_is_free(ws, "08"));
}

TEST_F(ChannelTable, LabelList) {
    struct Case {
        int index;
        const char* label;
    };
    // The list runs in three blocks: index 0 to 98 gives 01 to 99, 99 to 108 gives B0 to B9, and
    // 109 to 117 gives 1B to 9B. So 108 is 99 + 9, hence B9, and 117 is 109 + 8, hence 9B.
    for (Case c : {Case{0, "01"}, Case{8, "09"}, Case{9, "10"}, Case{98, "99"}, Case{99, "B0"},
                   Case{108, "B9"}, Case{109, "1B"}, Case{117, "9B"}})
        EXPECT_EQ(channel_label(c.index), c.label) << c.index;

    for (const char* label : {"01", "16", "17", "99", "B0", "B9", "1B", "9B"})
        EXPECT_TRUE(label_is_valid(ws, label)) << label;
    // Numbers start at 01 and the last block at 1B, so 00 and 0B are not labels. A text of one or
    // three characters is refused, as is one with a blank.
    for (const char* label : {"00", "B ", " B", "0B", "BB", "A1", "1", "010", ""})
        EXPECT_FALSE(label_is_valid(ws, label)) << label;
    small_radio();
    EXPECT_TRUE(label_is_valid(ws, "01"));
    EXPECT_TRUE(label_is_valid(ws, "16"));
    // With 16 slots only the numbers up to 16 remain, and both blocks with a B go.
    for (const char* label : {"17", "99", "B0", "1B"})
        EXPECT_FALSE(label_is_valid(ws, label)) << label;
}

TEST_F(ChannelTable, FreeLabelWalkSkipsUsedLabels) {
    // Slot n gets the label at index n - 1, so 01 to 98 are taken and 99 is left.
    for (int slot = 1; slot <= 98; ++slot) add(slot, std::string(channel_label(slot - 1)).c_str());
    int index = 97;  // "98"
    std::string_view label;
    ASSERT_TRUE(next_free_label(ws, index, label));
    EXPECT_EQ(label, "99");
    // The index moves along with the label, so the next call carries on from there.
    EXPECT_EQ(index, 98);
    index = 0;
    ASSERT_TRUE(previous_free_label(ws, index, label));  // wraps from "01"
    EXPECT_EQ(label, "99");

    add(99, "99");  // every numeric label used; "B0".. are never offered
    index = 40;
    EXPECT_FALSE(next_free_label(ws, index, label));
    EXPECT_FALSE(previous_free_label(ws, index, label));
    // A failed walk in either direction leaves the index where it was.
    EXPECT_EQ(index, 40);
}

TEST_F(ChannelTable, FreeLabelWalkOnASmallRadioWraps) {
    small_radio();
    for (int slot = 1; slot <= 16; ++slot)
        if (slot != 2 && slot != 9) add(slot, std::string(channel_label(slot - 1)).c_str());
    int index = 15;  // "16"
    std::string_view label;
    // The labels 02 and 09 are free. The walk starts at the last index, 15, wraps to 02, goes on
    // to 09 and wraps to 02 again, each call starting from the index the last one left.
    ASSERT_TRUE(next_free_label(ws, index, label));
    EXPECT_EQ(label, "02");
    ASSERT_TRUE(next_free_label(ws, index, label));
    EXPECT_EQ(label, "09");
    ASSERT_TRUE(next_free_label(ws, index, label));
    EXPECT_EQ(label, "02");
    ASSERT_TRUE(previous_free_label(ws, index, label));
    EXPECT_EQ(label, "09");
}

TEST_F(ChannelTable, SteppingWrapsAtTheCapacity) {
    small_radio();
    add(3, "03");
    add(10, "10", "14800000", "14800000");
    add(16, "16");
    add(17, "17", "14800000", "14800000");  // beyond the capacity
    struct Case {
        int got;
        int want;
        const char* what;
    };
    // The calls run while this array is built, so the channels must be added before it. Slots 3,
    // 10 and 16 are in use. A free slot after 15 is 1, because 16 is taken and 17 is past the
    // capacity; before 1 it is 15. Asking for the 4th of three channels gives the last, slot 16,
    // and 0 counts as 1, giving slot 3.
    const Case cases[] = {
        {next_channel(ws, 3, CHANNELS_IN_USE), 10, "next 3"},
        {next_channel(ws, 16, CHANNELS_IN_USE), 3, "next 16 wraps"},
        {next_channel(ws, 0, CHANNELS_IN_USE), 3, "next from before 1"},
        {previous_channel(ws, 3, CHANNELS_IN_USE), 16, "previous 3 wraps"},
        {previous_channel(ws, 10, CHANNELS_IN_USE), 3, "previous 10"},
        {next_channel(ws, 10, TRANSMIT_CHANNELS), 10, "only transmit channel is itself"},
        {previous_channel(ws, 16, TRANSMIT_CHANNELS), 10, "previous transmit"},
        {next_programmed_channel(ws, 16), 3, "next programmed wraps"},
        {previous_programmed_channel(ws, 3), 16, "previous programmed wraps"},
        {next_free_slot(ws, 2), 4, "next free"},
        {next_free_slot(ws, 15), 1, "next free wraps past 16"},
        {previous_free_slot(ws, 1), 15, "previous free wraps"},
        {previous_free_slot(ws, 4), 2, "previous free skips 3"},
        {nth_programmed_channel(ws, 1), 3, "1st"},
        {nth_programmed_channel(ws, 2), 10, "2nd"},
        {nth_programmed_channel(ws, 3), 16, "3rd"},
        {nth_programmed_channel(ws, 4), 16, "4th is the last"},
        {nth_programmed_channel(ws, 0), 3, "0 clamps to 1"},
        {nth_programmed_channel(ws, 99), 16, "99 clamps to 16"},
        {nth_channel(ws, 1, TRANSMIT_CHANNELS), 10, "1st transmit"},
        {nth_channel(ws, 2, TRANSMIT_CHANNELS), 10, "only one transmit"},
        {nth_channel(ws, 3, CHANNELS_IN_USE), 16, "3rd in use"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(ChannelTable, SteppingWithOneOrNoQualifyingChannel) {
    add(5, "05");
    // next_channel comes back round to its starting slot, while next_programmed_channel below
    // gives 0 when there is no other channel.
    EXPECT_EQ(next_channel(ws, 5, CHANNELS_IN_USE), 5);
    EXPECT_EQ(next_programmed_channel(ws, 5), 0);
    EXPECT_EQ(previous_programmed_channel(ws, 5), 0);
    EXPECT_EQ(next_programmed_channel(ws, 1), 5);
    EXPECT_EQ(nth_programmed_channel(ws, 3), 5);
    EXPECT_EQ(next_channel(ws, 5, TRANSMIT_CHANNELS), 0);
    EXPECT_EQ(nth_channel(ws, 1, TRANSMIT_CHANNELS), 0);
    set_field(ws, channel_field(5, chf::rx_frequency), "NONE");
    EXPECT_EQ(nth_programmed_channel(ws, 1), 0);
    // The search begins after the given slot, so it gives 6 although 5 has just become free.
    EXPECT_EQ(next_free_slot(ws, 5), 6);
    // The repeated label does no harm, since only the receive frequency decides whether a slot is
    // free.
    for (int slot = 1; slot <= 99; ++slot) add(slot, "01");
    EXPECT_EQ(next_free_slot(ws, 5), 0);
}

TEST_F(ChannelTable, SortIsStableByLabelWithFreeSlotsLast) {
    add(1, "05", "14800000", "15100000");
    set_field(ws, channel_field(2, chf::label), "01");  // free slot with settings
    set_field(ws, channel_field(2, chf::tx_frequency), "14000000");
    add(3, "02");
    add(4, "05", "14800000", "15200000");
    add(5, "B1");
    add(6, "1B");
    add(8, "99");
    add(9, "03", "00000000");
    sort_channel_table(ws);

    struct Want {
        const char* label;
        const char* tx;
    };
    // Labels sort as text, with digits before B: 1B falls between 05 and 99, and B1 comes after
    // 99. The two 05 channels keep their order, told apart by transmit frequency. Slots 2 and 7
    // are free and go last in their old order, although 01 would be the lowest label.
    const Want want[] = {{"02", "NONE    "}, {"03", "NONE    "}, {"05", "15100000"},
                         {"05", "15200000"}, {"1B", "NONE    "}, {"99", "NONE    "},
                         {"B1", "NONE    "}, {"01", "14000000"}, {"07", "NONE    "}};
    for (int slot = 1; slot <= 9; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(label_of(slot), want[slot - 1].label);
        EXPECT_EQ(text(channel_field(slot, chf::tx_frequency)), want[slot - 1].tx);
        // The records move whole, so the slot number inside each has to be rewritten to match its
        // new place.
        EXPECT_EQ(field_number(ws, channel_field(slot, chf::slot)), slot);
    }
    EXPECT_EQ(label_of(99), "99");
    // The sort also stores the count: seven channels in use, without the free slots.
    EXPECT_EQ(text(wsf::channel_count), "07");
    for (int slot = 1; slot <= 99; ++slot)
        ASSERT_EQ(text(channel_field(slot, chf::line_end)), "\r\n") << slot;

    // Sorting a sorted table must not change a byte, neither order nor numbers nor count.
    Workspace sorted = ws;
    sort_channel_table(ws);
    EXPECT_EQ(std::memcmp(sorted.bytes, ws.bytes, WORKSPACE_SIZE), 0);
}

TEST_F(ChannelTable, SortOnASmallRadioLeavesTheUpperSlotsAlone) {
    small_radio();
    add(16, "02");
    add(17, "01");
    // A deliberately wrong slot number: a sort that renumbered past slot 16 would overwrite it and
    // fail the comparison below.
    set_field(ws, channel_field(18, chf::slot), "77");
    Workspace before = ws;
    sort_channel_table(ws);
    EXPECT_EQ(label_of(1), "02");
    EXPECT_EQ(text(channel_field(1, chf::rx_frequency)), "14800000");
    EXPECT_EQ(text(wsf::channel_count), "01");
    // Compares everything from the record of slot 17 to the end of the workspace.
    EXPECT_EQ(std::memcmp(before.bytes + channel_offset(17), ws.bytes + channel_offset(17),
                          WORKSPACE_SIZE - channel_offset(17)),
              0);
}

TEST_F(ChannelTable, RepairChannelReference) {
    add(4, "07");
    add(6, "03", "14800000", "14800000");
    add(8, "05");
    add(9, "05");
    struct Case {
        const char* before;
        int mode;
        const char* after;
        bool changed;
    };
    // The replacement is the first channel by slot, not by label: the table is not sorted here, so
    // slot 4 with 07 is chosen before slot 6 with 03. For transmit channels slot 4 is passed over,
    // as it only receives.
    const Case cases[] = {
        {"07", CHANNELS_IN_USE, "07", false},  // names a channel in use
        {"05", CHANNELS_IN_USE, "05", false},  // used twice still counts
        {"06", CHANNELS_IN_USE, "07", true},   // names no channel: the first
        {"B ", CHANNELS_IN_USE, "07", true},   // not a label at all
        {"00", CHANNELS_IN_USE, "07", true},   {"03", TRANSMIT_CHANNELS, "03", false},
        {"07", TRANSMIT_CHANNELS, "03", true},  // does not transmit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        set_field(ws, wsf::priority_channel, c.before);
        EXPECT_EQ(repair_channel_reference(ws, wsf::priority_channel, c.mode), c.changed);
        EXPECT_EQ(text(wsf::priority_channel), c.after);
    }
    set_field(ws, channel_field(6, chf::tx_frequency), "NONE");
    set_field(ws, wsf::emergency_revert_channel, "03");
    // No channel transmits any more, so the reference becomes 00, which names no channel, and this
    // still counts as a change.
    EXPECT_TRUE(repair_channel_reference(ws, wsf::emergency_revert_channel, TRANSMIT_CHANNELS));
    EXPECT_EQ(text(wsf::emergency_revert_channel), "00");
}

TEST_F(ChannelTable, CheckChannelReference) {
    add(2, "02");
    set_field(ws, wsf::priority_channel, "09");
    // Starts as true to show that the call clears it even when it has nothing to do.
    bool disabled = true;
    set_field_char(ws, wsf::fixed_priority, 'D');
    // While the feature is off its reference is left alone, even though no channel is labelled 09.
    EXPECT_FALSE(check_channel_reference(ws, wsf::fixed_priority, wsf::priority_channel, disabled,
                                         CHANNELS_IN_USE));
    EXPECT_FALSE(disabled);
    EXPECT_EQ(text(wsf::priority_channel), "09");

    set_field_char(ws, wsf::fixed_priority, 'E');
    EXPECT_TRUE(check_channel_reference(ws, wsf::fixed_priority, wsf::priority_channel, disabled,
                                        CHANNELS_IN_USE));
    EXPECT_FALSE(disabled);
    EXPECT_EQ(text(wsf::priority_channel), "02");
    EXPECT_EQ(field_char(ws, wsf::fixed_priority), 'E');

    // No channel transmits: the feature is switched off instead.
    set_field_char(ws, wsf::emergency_revert, 'E');
    set_field(ws, wsf::emergency_revert_channel, "02");
    // The result tells whether the reference was changed, and it was not: the label stays 02. That
    // the feature was switched off is reported through disabled alone.
    EXPECT_FALSE(check_channel_reference(ws, wsf::emergency_revert, wsf::emergency_revert_channel,
                                         disabled, TRANSMIT_CHANNELS));
    EXPECT_TRUE(disabled);
    EXPECT_EQ(field_char(ws, wsf::emergency_revert), 'D');
    EXPECT_EQ(text(wsf::emergency_revert_channel), "02");
}

TEST_F(ChannelTable, DeletingTheLastChannelIsRefused) {
    add(5, "05");
    Workspace before = ws;
    int slot = 5;
    EXPECT_FALSE(remove_channel(ws, slot));
    EXPECT_EQ(slot, 5);
    EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0);
    // With a second channel in use, the refusals below come from the slot numbers 0 and 100, not
    // from the rule about the last channel.
    add(6, "06");
    slot = 0;
    EXPECT_FALSE(remove_channel(ws, slot));
    slot = 100;
    EXPECT_FALSE(remove_channel(ws, slot));
}

TEST_F(ChannelTable, DeletingMovesReferencesOffAndClearsTheScanList) {
    add(1, "01");
    add(2, "02", "14800000", "14800000");
    add(3, "03", "14800000", "14800000");
    add(4, "04", "14800000", "14800000");
    set_field(ws, wsf::priority_channel, "03");
    set_field_char(ws, wsf::fixed_priority, 'D');  // moved even when off
    set_field(ws, wsf::emergency_revert_channel, "03");
    set_field_char(ws, wsf::emergency_revert, 'E');
    // Eight labels of two characters: 03 01 03 04 00 00 00 03. Each 03 becomes 00 in its own place
    // and the others do not move up, giving 00 01 00 04 and four times 00.
    set_field(ws, wsf::scan_list, "0301030400000003");
    // Has to be asked before the deletion, while slot 3 still holds the channel that the revert
    // names.
    EXPECT_TRUE(deleting_disables_features(ws, 3));

    int slot = 3;
    ASSERT_TRUE(remove_channel(ws, slot));
    EXPECT_EQ(text(wsf::priority_channel), "01");
    EXPECT_EQ(field_char(ws, wsf::fixed_priority), 'D');
    EXPECT_EQ(text(wsf::emergency_revert_channel), "02");  // first that transmits
    // The revert is switched off even though another transmit channel was found for it.
    EXPECT_EQ(field_char(ws, wsf::emergency_revert), 'D');
    EXPECT_EQ(text(wsf::scan_list), "0001000400000000");
    EXPECT_EQ(count_programmed_channels(ws), 3);
    EXPECT_EQ(label_of(3), "04");  // sorted up
    EXPECT_EQ(slot, 3);            // still on the channel that followed
    EXPECT_EQ(text(wsf::channel_count), "03");
    // The freed record is the default line of its old slot, renumbered.
    std::uint8_t fresh[CHANNEL_RECORD_SIZE];
    reset_channel_record(3, fresh);
    // The emptied record of slot 3 sorts behind the last channel into slot 4, so it differs from
    // the default line of slot 3 in its two slot digits. They fill a fixed width, without a
    // closing NUL.
    std::memcpy(fresh, "04", 2);  // NOLINT(bugprone-not-null-terminated-result): record bytes
    EXPECT_EQ(std::memcmp(channel_record(ws, 4), fresh, CHANNEL_RECORD_SIZE), 0);
}

TEST_F(ChannelTable, DeletingLeavesAnEmergencyRevertThatIsOff) {
    add(1, "01", "14800000", "14800000");
    add(2, "02", "14800000", "14800000");
    set_field(ws, wsf::priority_channel, "01");
    set_field(ws, wsf::emergency_revert_channel, "02");
    set_field_char(ws, wsf::emergency_revert, 'D');
    set_field_char(ws, wsf::fixed_priority, 'E');
    EXPECT_FALSE(deleting_disables_features(ws, 2));
    int slot = 2;
    ASSERT_TRUE(remove_channel(ws, slot));
    // The label now names no channel, but stays because the feature is off. A priority channel
    // would be moved even then.
    EXPECT_EQ(text(wsf::emergency_revert_channel), "02");
    EXPECT_EQ(text(wsf::priority_channel), "01");
    EXPECT_EQ(field_char(ws, wsf::fixed_priority), 'E');
    // The deleted channel was the last one, so there was none after it to follow.
    EXPECT_EQ(slot, 1);  // wrapped to the first channel
}

TEST_F(ChannelTable, DeletingFollowsTheNextChannelAmongEqualLabels) {
    add(1, "01");
    add(2, "05", "14800000", "15100000");
    add(3, "05", "14800000", "15200000");
    add(5, "02");
    int slot = 2;
    ASSERT_TRUE(remove_channel(ws, slot));
    // The next channel was the second "05"; after the sort it sits in slot 3.
    EXPECT_EQ(slot, 3);
    // Both channels had the label 05, so the transmit frequency is what shows that the right one
    // was followed.
    EXPECT_EQ(text(channel_field(slot, chf::tx_frequency)), "15200000");
    EXPECT_EQ(label_of(2), "02");
}

TEST_F(ChannelTable, DeletingDisablesFeaturesOnlyWhenTheyAreOnAndNamed) {
    add(1, "01");
    add(2, "02");
    struct Case {
        char revert;
        const char* revert_label;
        char priority;
        const char* priority_label;
        bool warn;
    };
    // One feature that is on and names the channel in slot 1 is enough for a warning. In the
    // fourth case both are on but name 02; in the last the revert alone decides.
    const Case cases[] = {
        {'E', "01", 'D', "01", true},  {'D', "01", 'E', "01", true}, {'D', "01", 'D', "01", false},
        {'E', "02", 'E', "02", false}, {'E', "01", 'E', "02", true},
    };
    for (const Case& c : cases) {
        set_field_char(ws, wsf::emergency_revert, c.revert);
        set_field(ws, wsf::emergency_revert_channel, c.revert_label);
        set_field_char(ws, wsf::fixed_priority, c.priority);
        set_field(ws, wsf::priority_channel, c.priority_label);
        EXPECT_EQ(deleting_disables_features(ws, 1), c.warn)
            << c.revert << c.revert_label << c.priority << c.priority_label;
    }
}

}  // namespace
}  // namespace qn
