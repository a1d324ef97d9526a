// The feature list of the simulated radio's workspace, read over the bus:
// its pages as golden screens, and the full list on the capture printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "featurelist/feature_list_support.h"
#include "flows/flow_support.h"
#include "flows/flows.h"

namespace qn::test {
namespace {

class SimulatedRadioList : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        configuration.help_path = QN_HELP_DIR;
        ASSERT_EQ(run([this] { return read_radio(texts, ""); }), result_code(ScreenResult::ok));
        ASSERT_EQ(count_programmed_channels(ws()), 6);
        // The screens from here on are the list's own.
        platform::use_renderer(nullptr);
    }
};

TEST_F(SimulatedRadioList, GoldenPages) {
    then(key::F3, [] { expect_golden_screen("feature_list_abbreviated"); });
    then(key::END, [] { expect_golden_screen("feature_list_full_radio_features"); });
    script_keys({key::HOME});
    for (int page = 1; page < 7; ++page) script_keys({key::PAGE_DOWN});
    then(key::PAGE_DOWN, [] { expect_golden_screen("feature_list_full_cg_table"); });
    script_keys({key::PAGE_DOWN});
    then(key::ESC, [] { expect_golden_screen("feature_list_full_channels"); });
    EXPECT_EQ(run([this] { return open_screen(run_feature_list, "", texts); }),
              ScreenResult::escape);
}

// What one line of the printout showed on the screen as it went out.
struct SentLine {
    std::string page, stop_label, screen_row;
};

TEST_F(SimulatedRadioList, FullListPrintoutIsTheScreenPageByPage) {
    const int pages = feature_list::full_page_count(6);
    ASSERT_EQ(pages, 11);
    // Every page as the user pages through it, then F5 on the last one.
    std::vector<std::vector<std::string>> screens;
    script_keys({key::F3});
    for (int page = 1; page <= pages; ++page)
        then(page < pages ? key::PAGE_DOWN : key::F5, [&] { screens.push_back(work_rows()); });
    std::string after_print;
    then(key::ESC,
         [&] { after_print = page_indicator() + "|" + key_label(5) + "|" + key_label(10); });

    // The highlighted row when each line end goes out.
    std::vector<SentLine> sent;
    platform::on_captured_byte([&](std::uint8_t c) {
        if (c != '\n') return;
        std::string lit;
        for (int row = frame::WORK_FIRST_ROW; row <= frame::WORK_LAST_ROW; ++row)
            if (screen_cell(row, 1).attr == ATTR_HIGHLIGHT &&
                screen_cell(row, 78).attr == ATTR_HIGHLIGHT)
                lit = work_rows(row, row)[0];
        sent.push_back({page_indicator(), key_label(10), lit});
    });
    EXPECT_EQ(run([this] { return open_screen(run_feature_list, "", texts); }),
              ScreenResult::escape);
    platform::on_captured_byte(nullptr);

    ASSERT_EQ(platform::captured_print_jobs().size(), 1u);
    EXPECT_FALSE(platform::capture_job_open());
    const std::string job = platform::captured_print_jobs()[0];

    // Fifteen rows a page, a form feed after pages 3, 6 and 9, four line
    // ends after every page, and a closing feed after page 11.
    std::string expected;
    for (int page = 1; page <= pages; ++page) {
        for (const std::string& row : screens[std::size_t(page - 1)]) expected += row + "\r\n";
        if (page % 3 == 0) expected += "\f";
        expected += "\r\n\r\n\r\n\r\n";
    }
    expected += "\f";
    EXPECT_EQ(job, expected);
    EXPECT_EQ(std::count(job.begin(), job.end(), '\f'), 4);

    // Each row went out lit on the screen, under its page's indicator, with
    // only F10 labelled, to stop.
    ASSERT_EQ(sent.size(), std::size_t(pages * (15 + 4)));
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const std::size_t first = std::size_t(page - 1) * 19;
        for (std::size_t k = 0; k < 15; ++k) {
            EXPECT_EQ(sent[first + k].screen_row, screens[std::size_t(page - 1)][k]);
            EXPECT_EQ(sent[first + k].page,
                      "PAGE " + std::to_string(page) + (page < 10 ? "  OF 11" : " OF 11"));
            EXPECT_EQ(sent[first + k].stop_label, "STOP|PRINTER");
        }
    }
    // Afterwards the list is back on the page it was on, with its labels.
    EXPECT_EQ(after_print, "PAGE 11 OF 11|PRINT|FEATURE|EXIT");
}

}  // namespace
}  // namespace qn::test
