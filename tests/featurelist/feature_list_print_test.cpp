// Printing the feature list: the sheets of each view, the not-ready, stopped
// and error boxes, and the stop keys while lines go out.
#include <gtest/gtest.h>

#include <algorithm>

#include "featurelist/feature_list_support.h"

namespace qn::test {
namespace {

using feature_list::View;
using platform::PRINTER_OUT_OF_PAPER;
using platform::PRINTER_STATUS_READY;

// The rows a page prints: all fifteen, except later abbreviated pages,
// which print their channel rows only.
std::vector<std::string> printed_rows(View view, int page) {
    return view == View::abbreviated && page > 1 ? work_rows(9, 20) : work_rows();
}

// The text of the message box on the screen: its lines between the borders,
// trimmed, joined by "|".
std::string box_text() {
    std::string out;
    bool inside = false;
    for (int row = frame::WORK_FIRST_ROW; row <= frame::WORK_LAST_ROW; ++row) {
        const std::string line = text_at(row, 1, 78);
        const std::size_t left = line.find('\xBA'), right = line.rfind('\xBA');
        if (left == std::string::npos || right == left) continue;
        const std::string text = trimmed(line.substr(left + 1, right - left - 1));
        if (!inside && text.empty()) {
            inside = true;
            continue;
        }
        out += (out.empty() ? "" : "|") + text;
    }
    while (out.size() && out.back() == '|') out.pop_back();
    return out;
}

std::string labels() {
    std::string out;
    for (int f = 1; f <= 10; ++f)
        if (!key_label(f).empty())
            out += (out.empty() ? "F" : " F") + std::to_string(f) + " " + key_label(f);
    return out;
}

class FeatureListPrintTest : public FeatureListTest {
protected:
    // Pages through the view, keeping each page's printed rows, then prints
    // from page 1 and leaves with Esc.
    std::vector<std::vector<std::string>> page_through_and_print(View view, int pages) {
        std::vector<std::vector<std::string>> screens;
        if (view == View::full) script_keys({key::F3});
        for (int page = 1; page <= pages; ++page)
            then(page < pages ? key::PAGE_DOWN : key::HOME,
                 [&screens, view, page] { screens.push_back(printed_rows(view, page)); });
        script_keys({key::F5, key::ESC});
        run();
        return screens;
    }
    static std::string job() {
        const auto& jobs = platform::captured_print_jobs();
        EXPECT_EQ(jobs.size(), 1u);
        EXPECT_FALSE(platform::capture_job_open());
        return jobs.empty() ? "" : jobs[0];
    }
};

// Where the form feeds fall: the number of lines printed before each.
std::vector<std::size_t> lines_before_feeds(const std::string& printed) {
    std::vector<std::size_t> counts;
    for (std::size_t at = printed.find('\f'); at != std::string::npos;
         at = printed.find('\f', at + 1)) {
        const std::string before = printed.substr(0, at);
        std::size_t lines = 0;
        for (std::size_t p = before.find("\r\n"); p != std::string::npos;
             p = before.find("\r\n", p + 2))
            ++lines;
        counts.push_back(lines);
    }
    return counts;
}

TEST_F(FeatureListPrintTest, SheetsOfEachView) {
    struct Case {
        View view;
        int channels, pages;
        // Lines printed before each form feed.
        std::vector<std::size_t> feeds;
    };
    // Abbreviated: 15 lines on page 1, 12 on later pages, a feed after every
    // fourth page and a closing one unless that was the last. Full: 15 lines
    // a page and four line ends after it, a feed after every third page
    // (before the line ends) and a closing one unless that was the last.
    const Case cases[] = {
        {View::abbreviated, 0, 1, {15}},    {View::abbreviated, 6, 2, {27}},
        {View::abbreviated, 41, 4, {51}},   {View::abbreviated, 42, 5, {51, 63}},
        {View::full, 2, 9, {53, 110, 167}}, {View::full, 3, 10, {53, 110, 167, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.view == View::full ? "full, " : "abbreviated, ")
                                        << c.channels << " channels");
        reset_program_state();
        SetUp();
        channels(c.channels);
        const auto screens = page_through_and_print(c.view, c.pages);
        const std::string printed = job();
        EXPECT_EQ(lines_before_feeds(printed), c.feeds);

        // Between the feeds, every row as the screen showed it.
        std::string expected;
        for (int page = 1; page <= c.pages; ++page) {
            for (const std::string& row : screens[std::size_t(page - 1)]) expected += row + "\r\n";
            if (c.view == View::abbreviated) {
                if (page % 4 == 0) expected += "\f";
            } else {
                if (page % 3 == 0) expected += "\f";
                expected += "\r\n\r\n\r\n\r\n";
            }
        }
        if (c.pages % (c.view == View::abbreviated ? 4 : 3) != 0) expected += "\f";
        EXPECT_EQ(printed, expected);
    }
}

TEST_F(FeatureListPrintTest, NotReadyBoxWaitsForF2OrGivesUp) {
    struct Case {
        int answer;  // to the second not-ready box
        bool printed;
    };
    for (const Case& c : {Case{key::F2, true}, Case{key::F10, false}, Case{key::ESC, false}}) {
        SCOPED_TRACE(c.answer);
        reset_program_state();
        SetUp();
        channels(2);
        platform::script_printer_status({PRINTER_OUT_OF_PAPER, PRINTER_OUT_OF_PAPER});
        std::vector<std::string> boxes;
        script_keys({key::F5});
        then(key::F2, [&] { boxes.push_back(box_text() + "/" + labels()); });
        then(c.answer, [&] { boxes.push_back(box_text() + "/" + labels()); });
        std::string after;
        then(key::F10, [&] { after = title_text() + "/" + page_indicator() + "/" + labels(); });
        EXPECT_EQ(run(), ScreenResult::ok);
        const std::string box =
            "PRINTER NOT READY.||Press F2 to Continue.|Press F10 to Cancel Request./F2 CONTINUE "
            "F10 EXIT";
        EXPECT_EQ(boxes, (std::vector<std::string>{box, box}));
        EXPECT_EQ(after,
                  "FEATURE-LIST ABBRV/PAGE 1  OF 1/F1 HELP F3 FULL|LIST F5 PRINT|FEATURE F10 EXIT");
        // Given up: nothing sent, no job begun.
        EXPECT_EQ(platform::captured_print_jobs().size(), c.printed ? 1u : 0u);
        EXPECT_EQ(platform::captured_printer_bytes().empty(), !c.printed);
    }
}

// The abbreviated list of two channels: fifteen lines and a closing feed.
class StoppedPrintTest : public FeatureListPrintTest {
protected:
    void SetUp() override {
        FeatureListPrintTest::SetUp();
        channels(2);
        WaitingKeyboard::install();
    }
    void TearDown() override { platform::on_captured_byte(nullptr); }
    ScreenResult run_list() {
        ScreenResult result{-1};
        EXPECT_TRUE(run_scripted([&] { result = open_screen(run_feature_list, "", texts); }));
        EXPECT_TRUE(WaitingKeyboard::steps().empty());
        return result;
    }
};

TEST_F(StoppedPrintTest, F10WhileALineGoesOutStopsBeforeTheNextAndF2GoesOn) {
    std::vector<std::string> rows;
    for (const int stop_key : {key::F10, key::ESC}) {
        SCOPED_TRACE(stop_key);
        reset_program_state();
        SetUp();
        WaitingKeyboard::press_during_line(3, stop_key);
        std::string box, lines_at_box;
        WaitingKeyboard::then(key::F5, [&] { rows = work_rows(); });
        WaitingKeyboard::then(key::F2, [&] {
            box = box_text() + "/" + labels();
            lines_at_box = std::to_string(printed_lines(platform::captured_printer_bytes()).size());
        });
        WaitingKeyboard::key(key::F10);
        EXPECT_EQ(run_list(), ScreenResult::ok);
        EXPECT_EQ(box,
                  "PRINTER STOPPED.||Press F2 to Continue.|Press F10 to Cancel Request./F2 "
                  "CONTINUE F10 EXIT");
        // Three lines had gone out, and nothing of the fourth.
        EXPECT_EQ(lines_at_box, "3");
        // Going on sends the row that was held back, and none twice.
        std::string expected;
        for (const std::string& row : rows) expected += row + "\r\n";
        EXPECT_EQ(job(), expected + "\f");
    }
}

TEST_F(StoppedPrintTest, F10InTheStoppedBoxEndsPrinting) {
    struct Case {
        View view;
        int answer;
        // The abbreviated list still feeds its sheet out; the full list does not.
        bool closing_feed;
    };
    const Case cases[] = {{View::abbreviated, key::F10, true},
                          {View::abbreviated, key::ESC, true},
                          {View::full, key::F10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.view == View::full ? "full " : "abbreviated ") << c.answer);
        reset_program_state();
        SetUp();
        std::vector<std::string> rows;
        std::string after;
        if (c.view == View::full) WaitingKeyboard::key(key::F3);
        WaitingKeyboard::then(key::F5, [&] { rows = work_rows(); });
        WaitingKeyboard::press_during_line(5, key::F10);
        WaitingKeyboard::key(c.answer);
        WaitingKeyboard::then(key::ESC, [&] { after = page_indicator() + "/" + key_label(10); });
        EXPECT_EQ(run_list(), ScreenResult::escape);
        std::string expected;
        for (std::size_t k = 0; k < 5; ++k) expected += rows[k] + "\r\n";
        EXPECT_EQ(job(), expected + (c.closing_feed ? "\f" : ""));
        EXPECT_EQ(after,
                  std::string(c.view == View::full ? "PAGE 1  OF 9" : "PAGE 1  OF 1") + "/EXIT");
    }
}

TEST_F(StoppedPrintTest, APrinterErrorEndsPrintingWithItsBox) {
    // The paper runs out while the fourth line goes out.
    platform::on_captured_byte([ends = 0](std::uint8_t c) mutable {
        if (c == '\n' && ++ends == 4) platform::set_steady_printer_status(PRINTER_OUT_OF_PAPER);
    });
    std::vector<std::string> rows;
    std::string box, after;
    WaitingKeyboard::then(key::F5, [&] { rows = work_rows(); });
    WaitingKeyboard::then('x', [&] { box = box_text() + "/" + labels(); });
    WaitingKeyboard::then(key::F10, [&] { after = page_indicator() + "/" + labels(); });
    EXPECT_EQ(run_list(), ScreenResult::ok);
    EXPECT_EQ(box, "PRINTER ERROR.||Press Any Key to Return to Feature List./F10 EXIT");
    EXPECT_EQ(after, "PAGE 1  OF 1/F1 HELP F3 FULL|LIST F5 PRINT|FEATURE F10 EXIT");
    std::string expected;
    for (std::size_t k = 0; k < 4; ++k) expected += rows[k] + "\r\n";
    // The closing feed is tried, and fails as the line did.
    EXPECT_EQ(job(), expected);
}

TEST_F(FeatureListPrintTest, AJobTheSpoolerRefusesIsReported) {
    const struct {
        std::string reason;
        std::string first, second;  // the two message rows after the box
    } cases[] = {
        {"lp: no such destination", "lp: no such destination", ""},
        // Both rows: the status line, which is the second, leaves it alone.
        {"Print command \"lp\" not found (is cups-client installed?)",
         "Print command \"lp\" not found (is", "cups-client installed?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        reset_program_state();
        SetUp();
        channels(1);
        platform::fail_next_print_job(c.reason);
        std::string box, in_box_second, first, second;
        script_keys({key::F5});
        then(key::ENTER, [&] {
            box = box_text();
            in_box_second = status_line();
        });
        then(key::F10, [&] {
            first = message_line();
            second = status_line();
        });
        EXPECT_EQ(run(), ScreenResult::ok);
        EXPECT_EQ(box, "PRINTER ERROR.||Press Any Key to Return to Feature List.");
        EXPECT_EQ(in_box_second, c.second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

}  // namespace
}  // namespace qn::test
