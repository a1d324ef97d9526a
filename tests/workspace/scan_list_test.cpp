// The scan list's rules: stepping a position through the channels in use,
// and what a typed label amounts to.
#include "workspace/scan_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {
namespace {

// Every test gets a fresh workspace holding the defaults that SetUp writes.
// NoChannelInUseLeavesOnlyEmpty relies on those defaults containing no channel in use.
class ScanList : public testing::Test {
protected:
    Workspace ws{};

    void SetUp() override { init_workspace_defaults(ws); }

    // The receive frequency decides whether the slot counts as in use: the default argument makes
    // it so, while "NONE    ", padded to the same eight characters, leaves a slot that has a label
    // but is free.
    void add(int slot, const char* label, const char* rx = "15000000") {
        set_field(ws, channel_field(slot, chf::label), label);
        set_field(ws, channel_field(slot, chf::rx_frequency), rx);
    }
    // The labels a position passes through from `start`, until it is back
    // at "00" or has taken `limit` steps.
    std::vector<std::string> walk(const char* start, bool forward, int limit = 10) {
        std::vector<std::string> seen;
        std::string label = start;
        // Each result is the next step's input, as with repeated key presses. The limit turns a
        // step that never gets back to "00" into a failed comparison instead of an endless loop.
        for (int i = 0; i < limit; ++i) {
            label = step_scan_list_entry(ws, label, forward);
            seen.push_back(label);
            if (label == EMPTY_SCAN_ENTRY) break;
        }
        return seen;
    }
};

using Labels = std::vector<std::string>;

// The channels form a ring with "00" between the last and the first. Down from "04" passes over
// the free "03" to "02", then "01", then "00".
TEST_F(ScanList, StepsThroughTheChannelsInUseAndBackToEmpty) {
    add(1, "01");
    add(2, "02");
    add(3, "03", "NONE    ");  // free: never offered
    add(4, "04");
    add(5, "05");
    struct Case {
        const char* from;
        bool forward;
        Labels expected;
    };
    const Case cases[] = {
        {"00", true, {"01", "02", "04", "05", "00"}},
        {"00", false, {"05", "04", "02", "01", "00"}},
        {"02", true, {"04", "05", "00"}},
        {"04", false, {"02", "01", "00"}},
        // A label naming no channel in use steps as an empty position does.
        {"07", true, {"01", "02", "04", "05", "00"}},
        {"03", false, {"05", "04", "02", "01", "00"}},
        {"B ", true, {"01", "02", "04", "05", "00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.forward ? " up" : " down"));
        EXPECT_EQ(walk(c.from, c.forward), c.expected);
    }
}

// Sorted by label the order would be 02, 09, B3; slots 1 to 3 give 09, B3, 02 instead.
TEST_F(ScanList, StepsInSlotOrderNotLabelOrder) {
    add(1, "09");
    add(2, "B3");
    add(3, "02");
    EXPECT_EQ(walk("00", true), (Labels{"09", "B3", "02", "00"}));
    EXPECT_EQ(walk("00", false), (Labels{"02", "B3", "09", "00"}));
}

TEST_F(ScanList, NoChannelInUseLeavesOnlyEmpty) {
    EXPECT_EQ(walk("00", true), (Labels{"00"}));
    EXPECT_EQ(walk("00", false), (Labels{"00"}));
    EXPECT_EQ(walk("05", true), (Labels{"00"}));
}

// Slots 2 and 3 share the label "05". A position is held as a label only, so a step from "05" to
// slot 3 would yield "05" again and look stuck; the step has to go on to "06".
TEST_F(ScanList, ADoubledLabelIsNotAStepThatGoesNowhere) {
    add(1, "01");
    add(2, "05");
    add(3, "05");
    add(4, "06");
    EXPECT_EQ(walk("00", true), (Labels{"01", "05", "06", "00"}));
}

TEST_F(ScanList, ASmallRadioStepsOnlyOverItsSixteenSlots) {
    set_field_char(ws, wsf::channel_capacity, 'S');
    add(16, "16");
    add(17, "17");  // holds a frequency, but the radio has no such slot
    EXPECT_EQ(walk("00", true), (Labels{"16", "00"}));
    // Going down, the first step from "00" has to begin at slot 16, not at the filled slot 17.
    EXPECT_EQ(walk("00", false), (Labels{"16", "00"}));
}

// A label can fail in two ways. "07" and "98" are well formed but name no channel in use, so they
// are not_used; "0B", "A1", "B " and the single character "1" are not labels at all, so they are
// illegal.
TEST_F(ScanList, ATypedLabelIsTakenOnlyWhenItNamesAChannelInUse) {
    add(1, "01");
    add(2, "B4");
    add(3, "07", "NONE    ");
    struct Case {
        const char* label;
        ScanEntryCheck expected;
    };
    const Case cases[] = {
        {"00", ScanEntryCheck::empty},    {"01", ScanEntryCheck::accepted},
        {"B4", ScanEntryCheck::accepted}, {"07", ScanEntryCheck::not_used},
        {"98", ScanEntryCheck::not_used}, {"B ", ScanEntryCheck::illegal},
        {"0B", ScanEntryCheck::illegal},  {"A1", ScanEntryCheck::illegal},
        {"1", ScanEntryCheck::illegal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check_scan_list_entry(ws, c.label), c.expected) << c.label;
}

TEST_F(ScanList, LabelsAboveSixteenAreIllegalOnASmallRadio) {
    set_field_char(ws, wsf::channel_capacity, 'S');
    // One channel has to be in use here, otherwise the answer would be no_channels. "16" is then a
    // legal label that nothing carries, while "17" and "B0" lie beyond this radio's labels.
    add(1, "01");
    EXPECT_EQ(check_scan_list_entry(ws, "16"), ScanEntryCheck::not_used);
    EXPECT_EQ(check_scan_list_entry(ws, "17"), ScanEntryCheck::illegal);
    EXPECT_EQ(check_scan_list_entry(ws, "B0"), ScanEntryCheck::illegal);
}

// Having no channels outranks a label's form: "A1" and "B " are illegal when a channel is in use,
// but no_channels here. Only "00" is recognised before that.
TEST_F(ScanList, WithoutChannelsOnlyEmptyIsTaken) {
    EXPECT_EQ(check_scan_list_entry(ws, "00"), ScanEntryCheck::empty);
    for (const char* label : {"01", "A1", "B "})
        EXPECT_EQ(check_scan_list_entry(ws, label), ScanEntryCheck::no_channels) << label;
}

}  // namespace
}  // namespace qn
