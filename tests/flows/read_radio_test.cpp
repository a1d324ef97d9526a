// READ RADIO against the simulated radio: what reaches the workspace, what
// the screen shows while blocks come in, and every way the read can go wrong.
#include <gtest/gtest.h>

#include "flow_support.h"
#include "flows/flows.h"
#include "radiolink/serial_bus.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

constexpr std::string_view RETRY_BOX =
    "SERIAL BUS COMMUNICATIONS ERROR.||Press F2 to Retry.|Press Any Other Key to Cancel Request.";
constexpr std::string_view FATAL_BOX =
    "FATAL SERIAL BUS COMMUNICATIONS ERROR.||Press Any Key to Return to the GET-SAVE Menu.";
constexpr std::string_view UNSAVED_BOX =
    "WARNING:  Workspace has Not Been Saved !!!||READING the Radio Will Replace the Workspace|"
    "with the Contents of the Radio's Codeplug.||Press F2 to Read the Radio's Codeplug.|"
    "Press Any Other Key to Cancel Request.";

// The workspace a radio's images decode to, read straight from the images
// (the simulated radio's ROM is 0xF5).
Workspace decoded(const RadioMemory& radio, bool with_front_cover = true) {
    Workspace ws{};
    decode_controller_image(radio.controller, 0xF5, ws);
    if (with_front_cover) decode_front_cover_codeplug(radio.front_cover, radio.controller, ws);
    return ws;
}

class ReadRadioTest : public FlowTest {
protected:
    int read() {
        return run([this] { return read_radio(texts, "GET-SAVE"); });
    }
    // Back to the state of SetUp, for the next case of a table.
    void fresh() {
        init_workspace_defaults(ws());
        save_workspace_snapshot(workspace_snapshot, ws());
        sim::reset();
        sim::clear_logs();
        texts.status.clear();
        ScreenRecorder::install();
    }
    // The texts of row 10 at column 31, in the order the screen showed them.
    static std::vector<std::string> detail_texts() {
        std::vector<std::string> seen;
        for (const auto& f : ScreenRecorder::frames()) {
            const std::string t = frame_text(f, 10, 31, 32);
            if (seen.empty() || seen.back() != t) seen.push_back(t);
        }
        return seen;
    }
};

TEST_F(ReadRadioTest, ATwelveBlockRadioWithItsFrontCover) {
    const RadioMemory radio = put_in_radio("default.img");
    EXPECT_EQ(read(), bus_code(BusResult::ok));

    EXPECT_TRUE(same_workspace(ws(), decoded(radio)));
    EXPECT_FALSE(workspace_changed(workspace_snapshot, ws()));  // counts as saved
    EXPECT_EQ(blocks_of(0xC3), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(acted_on(0xDA).size(), 64u);
    EXPECT_TRUE(ends_with_reset());

    EXPECT_EQ(text_at(4, 1, 20), "GET-SAVE/READ RADIO ");
    EXPECT_EQ(text_at(1, 41, 12), "Please Wait.");
    EXPECT_EQ(text_at(3, 41, 21), "Accessing Serial Bus.");
    EXPECT_EQ(text_at(9, 31, 32), "READING FRONT COVER             ");
    EXPECT_EQ(text_at(15, 10, 61), std::string(61, '\xDB'));  // the last word fills the bar
}

TEST_F(ReadRadioTest, AFourBlockRadioShowsEachBlockAndTheBarAfterTheThird) {
    const RadioMemory radio = put_in_radio("small16.img");
    EXPECT_EQ(read(), bus_code(BusResult::ok));
    EXPECT_TRUE(same_workspace(ws(), decoded(radio)));
    EXPECT_EQ(blocks_of(0xC3), (std::vector<int>{0, 1, 2, 3}));

    const std::vector<std::string> shown = detail_texts();
    const std::vector<std::string> expected = {
        "PAGE: 0   BLOCK: 0              ",
        "PAGE: 0   BLOCK: 1              ",
        "PAGE: 1   BLOCK: 0              ",
        "PAGE: 1   BLOCK: 1              ",
        std::string(32, ' '),  // reading the front cover
    };
    EXPECT_EQ(shown, expected);

    // While block 3 is read, three of four are in: cells 0 to 45 filled.
    for (const auto& f : ScreenRecorder::frames()) {
        if (frame_text(f, 10, 31, 18) != "PAGE: 1   BLOCK: 1") continue;
        std::string bar = std::string(46, '\xDB') + "\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC1" +
                          "\xC4\xC4\xC4\xC4\xB4";
        EXPECT_EQ(frame_text(f, 15, 10, 61), bar);
        platform::screen_state() = f;
        expect_golden_screen("read_radio_third_of_four_blocks");
        break;
    }
}

TEST_F(ReadRadioTest, ARadioWithoutAFrontCover) {
    const RadioMemory radio = put_in_radio("default.img");
    sim::faults().no_front_cover = true;
    EXPECT_EQ(read(), bus_code(BusResult::ok));
    // The front-cover fields stay as the controller decoder left them.
    EXPECT_TRUE(same_workspace(ws(), decoded(radio, false)));
    EXPECT_FALSE(workspace_changed(workspace_snapshot, ws()));
    EXPECT_TRUE(acted_on(0xDA).empty());
    EXPECT_TRUE(ends_with_reset());
}

TEST_F(ReadRadioTest, AFailingBlockIsOfferedSevenMoreAttempts) {
    struct Case {
        int failures;           // transfers of block 5 that go unanswered
        std::vector<int> keys;  // at the retry box, then the fatal box
        BusResult result;
        int failures_left;  // so the attempts made
        std::vector<std::string_view> boxes;
    };
    const Case cases[] = {
        {3, {key::F2}, BusResult::ok, 0, {RETRY_BOX}},
        {10, {key::F2, key::ENTER}, BusResult::rx_timeout, 0, {RETRY_BOX, FATAL_BOX}},
        {5, {key::F10}, BusResult::rx_timeout, 2, {RETRY_BOX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        fresh();
        const RadioMemory radio = put_in_radio("default.img");
        sim::faults().failing_blocks[5] = c.failures;
        std::vector<std::string> boxes, status;
        for (int k : c.keys) {
            script_action([&, k] {
                boxes.push_back(box_text());
                status.push_back(text_at(4, 41, 30));
                return k;
            });
        }
        const Workspace before = ws();
        EXPECT_EQ(read(), bus_code(c.result));
        ASSERT_EQ(boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i], normalised(c.boxes[i]));
        EXPECT_EQ(status[0], "SERIAL BUS ACCESS ERROR 001!!!");
        EXPECT_EQ(sim::faults().failing_blocks[5], c.failures_left);
        if (c.result == BusResult::ok) {
            EXPECT_TRUE(same_workspace(ws(), decoded(radio)));
            EXPECT_EQ(blocks_of(0xC3).size(), 12u);
        } else {
            // The workspace is untouched and still counts as saved.
            EXPECT_TRUE(same_workspace(ws(), before));
            EXPECT_FALSE(workspace_changed(workspace_snapshot, ws()));
            EXPECT_EQ(blocks_of(0xC3), (std::vector<int>{0, 1, 2, 3, 4}));
        }
        EXPECT_TRUE(ends_with_reset());
    }
}

TEST_F(ReadRadioTest, UnsavedWorkIsReadOnlyAfterF2) {
    const RadioMemory radio = put_in_radio("default.img");
    set_field(ws(), wsf::customer_id, "CHANGED");
    const Workspace changed = ws();
    std::vector<std::string> boxes;
    answer_box(key::F10, &boxes);
    EXPECT_EQ(read(), result_code(ScreenResult::ok));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], normalised(UNSAVED_BOX));
    EXPECT_EQ(pc_bytes(), 0);  // not even the reset
    EXPECT_TRUE(same_workspace(ws(), changed));

    answer_box(key::F2);
    EXPECT_EQ(read(), bus_code(BusResult::ok));
    EXPECT_TRUE(same_workspace(ws(), decoded(radio)));
    EXPECT_FALSE(workspace_changed(workspace_snapshot, ws()));
}

TEST_F(ReadRadioTest, AFrontCoverWordThatFailsLeavesTheControllerDataSaved) {
    const RadioMemory radio = put_in_radio("default.img");
    // The front cover answers the presence test, then falls silent.
    ScreenRecorder::hook() = [] {
        if (text_at(9, 31, 19) == "READING FRONT COVER") sim::faults().no_front_cover = true;
    };
    EXPECT_EQ(read(), bus_code(BusResult::rx_timeout));
    EXPECT_TRUE(same_workspace(ws(), decoded(radio, false)));
    EXPECT_FALSE(workspace_changed(workspace_snapshot, ws()));
    EXPECT_TRUE(ends_with_reset());
}

// The bar as it should look with cells 0 .. filled - 1 drawn solid.
std::string bar_with(int filled) {
    std::string bar;
    for (int i = 0; i < 61; ++i) {
        char c = '\xC4';
        if (i == 0)
            c = '\xC3';
        else if (i == 60)
            c = '\xB4';
        else if (i % 15 == 0)
            c = '\xC5';
        else if (i % 5 == 0)
            c = '\xC1';
        bar.push_back(i < filled ? '\xDB' : c);
    }
    return bar;
}

TEST_F(ReadRadioTest, TheProgressBar) {
    struct Case {
        int current, total;
        int solid;  // cells drawn solid
    };
    // The front cover's empty bars have totals of 63 and 126: -1 x 60 / total
    // rounds to 0 there, and the bar must still be empty.
    const Case cases[] = {
        {-1, 1, 0}, {-1, 4, 0}, {-1, 63, 0}, {-1, 126, 0}, {0, 4, 1},  {1, 4, 16},
        {3, 4, 46}, {4, 4, 61}, {9, 63, 9},  {7, 4, 61},   {1, 0, 61}, {2, -5, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        show_progress(c.current, c.total);
        const std::string scale = "0%            25%            50%            75%            100%";
        EXPECT_EQ(text_at(14, 10, int(scale.size()) + 1), scale + " ");
        EXPECT_EQ(text_at(15, 10, 61), bar_with(c.solid));
    }

    // Reading the front cover starts from an empty bar.
    put_in_radio("default.img");
    EXPECT_EQ(read(), bus_code(BusResult::ok));
    bool seen = false;
    for (const auto& f : ScreenRecorder::frames()) {
        if (frame_text(f, 9, 31, 19) != "READING FRONT COVER") continue;
        EXPECT_EQ(frame_text(f, 15, 10, 61), bar_with(0));
        seen = true;
        break;
    }
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace qn::test
