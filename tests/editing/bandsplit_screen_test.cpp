// The bandsplit screen: where the cursor goes, and what choosing a new
// bandsplit does to the workspace.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "workspace/channels.h"

namespace qn {
namespace {

using namespace qn::test;

struct Place {
    int row, column, width;
};

// Where each bandsplit stands, by code, and how wide its highlight is.
Place place_of(char code) {
    switch (code) {
        case '1':
            return {10, 31, 15};
        case '2':
            return {12, 31, 15};
        case '9':
            return {14, 31, 15};
        case '8':
            return {16, 31, 15};
        case '3':
            return {18, 31, 15};
        case '4':
            return {10, 55, 15};
        case '5':
            return {12, 55, 15};
        case '6':
            return {14, 55, 15};
        case '7':
            return {16, 55, 15};
        case 'A':
            return {10, 8, 13};
        case 'B':
            return {12, 8, 13};
        default:
            return {14, 8, 13};
    }
}

// The code whose name is highlighted, checking that the highlight starts a
// column left of the name and has its width; 0 when none or several are.
char highlighted_code() {
    char found = 0;
    for (char code : std::string_view("123456789ABC")) {
        const Place p = place_of(code);
        if (!is_highlighted(p.row, p.column)) continue;
        if (found) return 0;
        EXPECT_EQ(highlight_run(p.row, p.column - 1), p.width) << code;
        found = code;
    }
    return found;
}

class BandsplitScreenTest : public EditingTest {
protected:
    ScreenResult run_screen() {
        return run([this] { return open_screen(run_bandsplit_screen, "CHANGE", texts); });
    }
    // A UHF workspace with channels and a scan list.
    void uhf_workspace() {
        set_field_char(ws, wsf::bandsplit, '4');
        set_field_char(ws, wsf::band, 'U');
        set_field(ws, wsf::serial_number, "7490001234");
        channel(1, "01", "42700000", "42700000");
        channel(2, "07", "41000000");
        set_field(ws, wsf::scan_list, "0107000000000000");
        sort_channel_table(ws);
    }
};

TEST_F(BandsplitScreenTest, LayoutOfTheScreen) {
    set_field_char(ws, wsf::bandsplit, '2');
    then(key::F10, [] { expect_golden_screen("bandsplit_screen"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_TRUE(texts.message.empty());
}

TEST_F(BandsplitScreenTest, EnterWalksVhfThenUhfThenLowband) {
    set_field_char(ws, wsf::bandsplit, '1');
    std::vector<char> walked;
    for (int i = 0; i < 13; ++i)
        then(key::ENTER, [&walked] { walked.push_back(highlighted_code()); });
    then(key::F10, [&walked] { walked.push_back(highlighted_code()); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(std::string(walked.begin(), walked.end()), "129834567ABC12");
}

TEST_F(BandsplitScreenTest, TabShiftTabHomeEnd) {
    set_field_char(ws, wsf::bandsplit, 'C');
    std::string seen;
    auto look = [&seen] { seen.push_back(highlighted_code()); };
    // Seen before each key: C, then after Enter the first VHF, back to C,
    // on to B, forward to C, Home: the top of LOWBAND, End: the bottom of UHF.
    for (int k :
         {key::ENTER, key::SHIFT_TAB, key::SHIFT_TAB, key::TAB, key::HOME, key::END, key::F10})
        then(k, look);
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(seen, "C1CBCA7");
}

TEST_F(BandsplitScreenTest, KeysWithoutMeaningBeepAndKeepTheHighlight) {
    set_field_char(ws, wsf::bandsplit, '6');
    for (int k : {key::UP, key::DOWN, key::LEFT, key::F2, int('x')}) {
        then(k, [] { EXPECT_EQ(highlighted_code(), '6'); });
    }
    then(key::ENTER, [] {
        EXPECT_EQ(status_line(), "Not a Valid Entry.");
        EXPECT_EQ(highlighted_code(), '6');
    });
    then(key::F10, [] {
        EXPECT_EQ(status_line(), "");
        EXPECT_EQ(highlighted_code(), '7');
    });
    const long bells = platform::bell_count();
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(platform::bell_count(), bells + 5);
}

TEST_F(BandsplitScreenTest, F5OnTheCurrentBandsplitDoesNothing) {
    uhf_workspace();
    const Workspace before = ws;
    then(key::F5, [] { EXPECT_EQ(message_line(), "Current Bandsplit = 403.0 - 433.0  MHz"); });
    then(key::ESC, [] { EXPECT_FALSE(screen_shows("SELECTING a New BANDSPLIT")); });
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0);
}

TEST_F(BandsplitScreenTest, ConfirmedBandsplitStartsTheWorkspaceOver) {
    uhf_workspace();
    const Workspace before = ws;
    // From 403-433 (UHF top) back to 136-151 (VHF top): five Shift-Tabs.
    script_keys(
        {key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB, key::F5});
    then(key::F10, [] { EXPECT_TRUE(screen_shows("SELECTING a New BANDSPLIT will Erase")); });
    // Cancelled: nothing changed, and F5 asks again.
    then(key::F5, [&] {
        EXPECT_EQ(std::memcmp(before.bytes, ws.bytes, WORKSPACE_SIZE), 0);
        EXPECT_EQ(highlighted_code(), '1');
    });
    then(key::F5, [] { EXPECT_TRUE(screen_shows("Press F5 to SELECT New BANDSPLIT.")); });
    then(key::F5, [this] {
        EXPECT_EQ(field_char(ws, wsf::bandsplit), '1');
        EXPECT_EQ(field_char(ws, wsf::band), 'V');
        EXPECT_EQ(field_text(ws, wsf::serial_number), "7510000000");
        EXPECT_EQ(text_at(3, 20, 10), "7510000000");  // in the header at once
        EXPECT_EQ(field_text(ws, wsf::scan_list), "0000000000000000");
        EXPECT_EQ(field_text(ws, wsf::channel_count), "00");
        EXPECT_EQ(count_programmed_channels(ws), 0);
        Workspace fresh;
        init_workspace_defaults(fresh);
        for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot)
            EXPECT_EQ(std::memcmp(channel_record(ws, slot), channel_record(fresh, slot),
                                  CHANNEL_RECORD_SIZE),
                      0)
                << slot;
        EXPECT_EQ(message_line(), "Current Bandsplit = 136.0 - 151.0  MHz");
        EXPECT_FALSE(screen_shows("SELECTING"));
    });
    // It is the current one now: F5 asks nothing.
    then(key::F10, [] { EXPECT_FALSE(screen_shows("SELECTING")); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(BandsplitScreenTest, EachPositionGivesItsBandAndPlaceholder) {
    struct Case {
        int enters;  // from the first VHF position
        char code, band;
        const char* serial;
    };
    const Case cases[] = {
        {1, '2', 'V', "7510000000"}, {4, '3', 'V', "7510000000"}, {6, '5', 'U', "7490000000"},
        {8, '7', 'U', "7490000000"}, {9, 'A', 'L', "5460000000"}, {11, 'C', 'L', "5460000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        start_headless();
        init_workspace_defaults(ws);
        set_field_char(ws, wsf::bandsplit, '1');
        for (int i = 0; i < c.enters; ++i) script_keys({key::ENTER});
        script_keys({key::F5, key::F5, key::F10});
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(field_char(ws, wsf::bandsplit), c.code);
        EXPECT_EQ(field_char(ws, wsf::band), c.band);
        EXPECT_EQ(field_text(ws, wsf::serial_number), c.serial);
    }
}

TEST_F(BandsplitScreenTest, SixteenSlotRadioResetsOnlyItsSlots) {
    set_field_char(ws, wsf::channel_capacity, 'S');
    channel(1, "01", "15000000");
    channel(20, "20", "15000000");  // beyond a 16-slot radio: never touched
    const std::string slot_20(reinterpret_cast<const char*>(channel_record(ws, 20)),
                              CHANNEL_RECORD_SIZE);
    script_keys({key::ENTER, key::F5, key::F5, key::F10});
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(field_char(ws, wsf::bandsplit), '8');  // the one after the default 146-174
    EXPECT_EQ(channel_text(1, chf::rx_frequency), "NONE    ");
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(channel_record(ws, 20)), CHANNEL_RECORD_SIZE),
        slot_20);
}

TEST_F(BandsplitScreenTest, UnknownBandsplitOpensWithNoCurrentPosition) {
    set_field_char(ws, wsf::bandsplit, '0');
    channel(1, "01", "15000000");
    then(key::F5, [] {
        EXPECT_EQ(message_line(), "Current Bandsplit = Invalid Bandsplit");
        EXPECT_EQ(highlighted_code(), '1');
    });
    // No position is current, so even the first asks before it erases.
    then(key::F5, [] { EXPECT_TRUE(screen_shows("SELECTING a New BANDSPLIT")); });
    then(key::F10, [] { EXPECT_EQ(message_line(), "Current Bandsplit = 136.0 - 151.0  MHz"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(field_char(ws, wsf::bandsplit), '1');
    EXPECT_EQ(count_programmed_channels(ws), 0);
}

TEST_F(BandsplitScreenTest, HelpAndItsWayBack) {
    set_field_char(ws, wsf::bandsplit, '9');
    script_keys({key::ENTER, key::F1});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/BANDSPLIT/HELP");
        EXPECT_TRUE(screen_shows("BANDSPLIT SCREEN"));
    });
    then(key::F1, [] {
        EXPECT_EQ(title_text(), "CHANGE/BANDSPLIT");
        EXPECT_EQ(highlighted_code(), '8');  // the cursor kept its place
        EXPECT_EQ(message_line(), "Current Bandsplit = 146.0 - 174.0  MHz");
    });
    script_keys({key::ESC});  // Esc in help leaves the screen too
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    EXPECT_TRUE(texts.message.empty());
}

}  // namespace
}  // namespace qn
