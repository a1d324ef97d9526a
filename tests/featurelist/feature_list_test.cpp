// The feature list on the screen: page counts, which channels each page
// shows, the keys of both views, the title, the empty workspace and the
// texts that would not fit their place.
#include <gtest/gtest.h>

#include <filesystem>

#include "featurelist/feature_list_support.h"
#include "ui/displays.h"

namespace qn::test {
namespace {

// A work-area row as work_rows reads it, from texts at their columns.
std::string row_with(std::initializer_list<std::pair<int, std::string_view>> texts) {
    // The width is that of columns 1 to 78, the stretch work_rows reads, so an expected row and a
    // row read from the screen can be compared as whole strings.
    std::string row(78, ' ');
    // Screen columns start at 1 inside the frame and string positions at 0, hence the minus one:
    // "154.43000" at column 5 fills positions 4 to 12. Texts are laid in the order given, so a
    // later one overwrites an earlier one where they overlap.
    for (const auto& [column, text] : texts)
        row.replace(std::size_t(column - 1), text.size(), text);
    // The same cut as in work_rows. On an all-blank row the search gives npos, and npos + 1 wraps
    // to 0, so the whole row goes and "" is left.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// Both numbers are left-aligned in two places, so page 2 of 11 gives "PAGE 2  OF 11" with two
// blanks after the 2. The blank behind a one-digit total is trimmed, as page_indicator does with
// the text it reads.
std::string page_of(int page, int total) {
    char text[32];
    std::snprintf(text, sizeof text, "PAGE %-2d OF %-2d", page, total);
    return trimmed(text);
}

TEST_F(FeatureListTest, PageCountsFollowTheChannelsInUse) {
    struct Case {
        int channels, abbreviated, full;
    };
    // Five channels on the first abbreviated page, twelve on each later;
    // eight fixed full pages and one for every two channels.
    const Case cases[] = {
        {0, 1, 8},  {1, 1, 9},  {2, 1, 9},   {3, 1, 10},  {4, 1, 10},
        {5, 1, 11}, {6, 2, 11}, {17, 2, 17}, {18, 3, 17}, {99, 9, 58},
    };
    // The last case by hand: 99 channels less the 5 on page 1 leave 94, which take 8 more pages of
    // twelve, so 9 abbreviated pages. In the full list they take 50 channel pages after the 8
    // fixed ones, so 58.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        // The framework calls SetUp once per test, not once per case. Calling it again after the
        // reset puts the defaults back into ws and makes it the global workspace again before this
        // case adds its channels.
        reset_program_state();
        SetUp();
        channels(c.channels);
        std::string abbreviated, full;
        script_keys({key::END});
        // The check runs before its key is handed to the list, so it sees the page that the
        // previous key, END, brought up. The key itself then moves on, here to the full view.
        then(key::F3, [&] { abbreviated = page_indicator(); });
        script_keys({key::END});
        then(key::ESC, [&] { full = page_indicator(); });
        EXPECT_EQ(run(), ScreenResult::escape);
        // After END the page number equals the total, so one number serves for both. The screen
        // and the two count functions are held to the same figures, which catches one drifting
        // from the other.
        EXPECT_EQ(abbreviated, page_of(c.abbreviated, c.abbreviated));
        EXPECT_EQ(full, page_of(c.full, c.full));
        EXPECT_EQ(feature_list::abbreviated_page_count(c.channels), c.abbreviated);
        EXPECT_EQ(feature_list::full_page_count(c.channels), c.full);
    }
}

// The channel labels down the abbreviated page's rows (column 1).
std::vector<std::string> labels_on_rows(int first, int last) {
    // One entry per row, with "" for a row without a channel, so the result also tells where the
    // list stops.
    std::vector<std::string> labels;
    for (int row = first; row <= last; ++row) labels.push_back(trimmed(text_at(row, 1, 2)));
    return labels;
}

std::vector<std::string> label_range(int from, int to, std::size_t pad_to) {
    std::vector<std::string> labels;
    for (int k = from; k <= to; ++k) {
        char text[3];
        std::snprintf(text, sizeof text, "%02d", k);
        labels.push_back(text);
    }
    // Rows after the last channel are expected blank: label_range(18, 18, 12) is "18" followed by
    // eleven empty strings. A pad_to smaller than the range would cut labels off instead.
    labels.resize(pad_to);
    return labels;
}

TEST_F(FeatureListTest, AbbreviatedPagesTakeTheChannelsInOrderAndNeverWrap) {
    // Eighteen is the smallest count that needs a third page: 5 on the first, 12 on the second and
    // one left over. The eleven blank rows under channel 18 show that the list does not start
    // again at channel 01.
    channels(18);
    std::vector<std::string> page1, page2, page3, page3_headings;
    then(key::PAGE_DOWN, [&] { page1 = labels_on_rows(16, 20); });
    then(key::PAGE_DOWN, [&] { page2 = labels_on_rows(9, 20); });
    then(key::F10, [&] {
        page3 = labels_on_rows(9, 20);
        page3_headings = work_rows(6, 7);
    });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(page1, label_range(1, 5, 5));
    EXPECT_EQ(page2, label_range(6, 17, 12));
    EXPECT_EQ(page3, label_range(18, 18, 12));
    EXPECT_EQ(page3_headings, (std::vector<std::string>{
                                  "CH  Tx FREQ.   Rx FREQ.   Tx CG                  Rx SQUELCH",
                                  " #    MHz        MHz"}));
}

TEST_F(FeatureListTest, OneChannelRowOfTheAbbreviatedList) {
    channels(1);
    // The eight digits are shown with a point after the third, so "15180500" reads 151.80500.
    // Receive and transmit differ here because channels() gives both the same value, which would
    // hide swapped columns.
    set_field(ws, channel_field(1, chf::rx_frequency), "15180500");
    set_field(ws, channel_field(1, chf::tx_frequency), "15443000");
    // The first four characters serve transmit and the last four receive: 023 appears in the Tx CG
    // column and 754 under Rx SQUELCH. Both columns show (02), since the channel's single cg_index
    // picks the entry for both.
    set_field(ws, wsf::cg_entry(2), "D023D754");
    set_channel_char(1, chf::tx_cg, 'E');
    set_channel_char(1, chf::rx_squelch, 'P');
    set_field(ws, channel_field(1, chf::cg_index), "02");
    std::string row;
    then(key::ESC, [&] { row = work_rows(16, 16)[0]; });
    run();
    EXPECT_EQ(row, row_with({{1, "01"},
                             {5, "154.43000"},
                             {16, "151.80500"},
                             {27, "DCG (02) 023"},
                             {50, "CG"},
                             {54, "DCG (02) 754"}}));
}

// The left and right channel columns of a full list channel page.
std::pair<std::string, std::string> channel_columns() {
    // The two columns meet without a gap, 30 to 55 and 56 to 78, so a left text that ran on would
    // turn up in the right one.
    return {trimmed(text_at(6, 30, 26)), trimmed(text_at(6, 56, 23))};
}

TEST_F(FeatureListTest, FullChannelPagesHoldTwoChannelsAndAnOddOneAlone) {
    struct Case {
        int channels, page;
        std::pair<std::string, std::string> shown;
    };
    // Channel pages start at page 9, so page 57 is the 49th of them and begins with channel 2 * 48
    // + 1 = 97. With 99 channels, page 58 has only channel 99, and its right column must be empty.
    const Case cases[] = {
        {1, 9, {"01", ""}},  {2, 9, {"01", "02"}}, {3, 9, {"01", "02"}},
        {3, 10, {"03", ""}}, {99, 58, {"99", ""}}, {99, 57, {"97", "98"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, page " << c.page);
        reset_program_state();
        SetUp();
        channels(c.channels);
        std::pair<std::string, std::string> shown;
        std::string indicator;
        script_keys({key::F3});
        // F3 already shows page 1 of the full view, so page 9 takes eight PAGE_DOWN keys.
        for (int p = 1; p < c.page; ++p) script_keys({key::PAGE_DOWN});
        then(key::ESC, [&] {
            shown = channel_columns();
            indicator = page_indicator();
        });
        run();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(indicator, page_of(c.page, feature_list::full_page_count(c.channels)));
    }
}

TEST_F(FeatureListTest, KeysOfBothViews) {
    channels(6);
    struct Seen {
        std::string title, page, status, labels;
    };
    // Records what the user sees at one moment. The slashes separate the labels of F3, F5 and F10,
    // while a bar belongs to a label of two lines. In the full view F3 has no label, so the joined
    // text starts with a slash.
    auto seen = [](std::vector<Seen>& into) {
        into.push_back({title_text(), page_indicator(), status_line(),
                        key_label(3) + "/" + key_label(5) + "/" + key_label(10)});
    };
    std::vector<Seen> steps;
    // Each recorded step shows the effect of the key before it: steps[3] holds the answer to F3
    // and steps[4] the answer to F2. The first F10 goes from the full view back to the abbreviated
    // one, and the second leaves the list with ok.
    then(key::F3, [&] { seen(steps); });         // abbreviated page 1
    then(key::PAGE_DOWN, [&] { seen(steps); });  // full page 1
    then(key::F3, [&] { seen(steps); });         // full page 2
    then(key::F2, [&] { seen(steps); });         // F3 here is not valid
    then(key::F10, [&] { seen(steps); });        // any other key is not valid either
    then(key::F10, [&] { seen(steps); });        // back to abbreviated page 1
    EXPECT_EQ(run("PFX/"), ScreenResult::ok);
    // Stops the test here if a step is missing, because the lines below index up to steps[5].
    ASSERT_EQ(steps.size(), 6u);
    const std::string abbreviated_labels = "FULL|LIST/PRINT|FEATURE/EXIT";
    const std::string full_labels = "/PRINT|FEATURE/EXIT";
    EXPECT_EQ(steps[0].title, "PFX/FEATURE-LIST ABBRV");
    EXPECT_EQ(steps[0].labels, abbreviated_labels);
    EXPECT_EQ(steps[1].title, "PFX/FEATURE-LIST ABBRV/FULL");
    EXPECT_EQ(steps[1].page, "PAGE 1  OF 11");
    EXPECT_EQ(steps[1].labels, full_labels);
    EXPECT_EQ(steps[2].page, "PAGE 2  OF 11");
    EXPECT_EQ(steps[3].status, NOT_VALID_ENTRY);
    EXPECT_EQ(steps[3].page, "PAGE 2  OF 11");
    EXPECT_EQ(steps[4].status, NOT_VALID_ENTRY);
    // The key after a refused one clears the status line.
    EXPECT_EQ(steps[5].status, "");
    EXPECT_EQ(steps[5].title, "PFX/FEATURE-LIST ABBRV");
    EXPECT_EQ(steps[5].page, "PAGE 1  OF 2");
    EXPECT_EQ(steps[5].labels, abbreviated_labels);
    EXPECT_EQ(message_line(), "");  // the list leaves no message behind
}

TEST_F(FeatureListTest, EscLeavesEitherViewWith46) {
    // The comma operator scripts the keys before run() starts. run() also expects every key to be
    // used up, so a key left over because the list ended too early fails the test.
    EXPECT_EQ((script_keys({key::ESC}), run()), ScreenResult::escape);
    // ESC in the full view ends the whole list at once, whereas F10 there only steps back to the
    // abbreviated view.
    EXPECT_EQ((script_keys({key::F3, key::PAGE_DOWN, key::ESC}), run()), ScreenResult::escape);
    EXPECT_EQ((script_keys({key::F10}), run()), ScreenResult::ok);
}

TEST_F(FeatureListTest, KeysThatWouldLeaveThePageDoNothing) {
    channels(6);
    // A mark in the work area survives a key only when the page is not drawn again.
    auto mark = [] { put_text_raw(20, 70, "MARK"); };
    auto marked = [] { return text_at(20, 70, 4) == "MARK"; };
    struct Case {
        std::vector<int> to_page;  // keys that bring the list to the page
        int key_code;
    };
    // With six channels END leads to page 2 of 2, or to page 11 of 11 after F3, so each key tried
    // here points beyond the first or last page, or at the page already shown.
    const Case cases[] = {
        {{}, key::PAGE_UP},     {{}, key::HOME},           {{key::END}, key::PAGE_DOWN},
        {{key::END}, key::END}, {{key::F3}, key::PAGE_UP}, {{key::F3, key::END}, key::END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key_code);
        reset_program_state();
        SetUp();
        channels(6);
        for (int k : c.to_page) script_keys({k});
        std::string page_before;
        // The mark is written after the page is drawn and just before the key is handled. Written
        // any earlier, it would be wiped by the keys that lead to the page.
        then(c.key_code, [&] {
            page_before = page_indicator();
            mark();
        });
        bool still_marked = false;
        std::string status, page_after;
        then(key::ESC, [&] {
            still_marked = marked();
            status = status_line();
            page_after = page_indicator();
        });
        run();
        // All three must hold: the page was not drawn again, the status line stayed empty, unlike
        // after a refused key, and the page number did not change.
        EXPECT_TRUE(still_marked);
        EXPECT_EQ(status, "");
        EXPECT_EQ(page_after, page_before);
    }
}

TEST_F(FeatureListTest, AnEmptyWorkspaceSaysSoOnEveryPage) {
    std::vector<std::string> messages, pages;
    std::vector<std::string> first_page_channel_rows;
    auto look = [&] {
        messages.push_back(message_line());
        pages.push_back(page_indicator());
    };
    // The looks fall on the opening page, the same page after F2, full page 1, full page 8 after
    // help was closed, and the abbreviated page after its own help was closed.
    then(key::F2, [&] {
        look();
        first_page_channel_rows = work_rows(15, 20);
    });
    then(key::F3, look);
    then(key::END, look);
    // Help, in either view, leaves the message as it was.
    script_keys({key::F1});
    // This F10 only closes the help screen, so nothing is read here. The next F10 is the one that
    // leaves the full view.
    then(key::F10, [] {});
    then(key::F10, look);
    script_keys({key::F1});
    then(key::F10, [] {});
    then(key::ESC, look);
    run();
    const std::string none = "No Valid Channel Data in Workspace.";
    EXPECT_EQ(messages, (std::vector<std::string>(5, none)));
    // The braced list needs the extra parentheses, since the macro would otherwise take its commas
    // as separating arguments. Without channels the full list still has its 8 fixed pages.
    EXPECT_EQ(pages, (std::vector<std::string>{"PAGE 1  OF 1", "PAGE 1  OF 1", "PAGE 1  OF 8",
                                               "PAGE 8  OF 8", "PAGE 1  OF 1"}));
    EXPECT_EQ(first_page_channel_rows, std::vector<std::string>(6, ""));
    // The notice is only drawn on the screen; it is not handed back to the caller through the
    // shared texts.
    EXPECT_EQ(texts.message, "");
}

TEST_F(FeatureListTest, HelpOfEachViewAndEscFromIt) {
    channels(2);
    std::string abbreviated_help, abbreviated_title, full_help, full_title, after_help;
    script_keys({key::F1});
    then(key::F10, [&] {
        abbreviated_help = work_rows(6, 6)[0];
        abbreviated_title = title_text();
    });
    then(key::F3, [&] { after_help = title_text() + " " + page_indicator(); });
    script_keys({key::F1});
    // ESC from the help of the full view closes help and list together: it is the last scripted
    // key, and run() still returns escape.
    then(key::ESC, [&] {
        full_help = work_rows(6, 6)[0];
        full_title = title_text();
    });
    EXPECT_EQ(run(), ScreenResult::escape);
    EXPECT_EQ(abbreviated_title, "FEATURE-LIST ABBRV/HELP");
    EXPECT_EQ(abbreviated_help, "ABBREVIATED FEATURE LIST");
    EXPECT_EQ(after_help, "FEATURE-LIST ABBRV PAGE 1  OF 1");
    EXPECT_EQ(full_title, "FEATURE-LIST ABBRV/FULL/HELP");
    EXPECT_EQ(full_help, "FULL FEATURE LIST");
}

TEST(FeatureListHelpFiles, EveryFileTheListOpensIsShipped) {
    namespace fs = std::filesystem;
    // A missing file makes is_regular_file return false, and EXPECT lets the loop go on, so one
    // run names every file that is absent.
    for (std::string_view name :
         {"ABFEATM.HLP", "ABFEATK.HLP", "FLFEATM.HLP", "FLFEATK.HLP", "NOMORE.HLP", "OTHER.HLP"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(QN_HELP_DIR) / name)) << name;
}

// Texts that would run over the frame or into a neighbouring field.
TEST_F(FeatureListTest, LongTextsKeepTheFrameAndTheirNeighbours) {
    channels(2);
    // 'X' is no squelch code the list knows, so it shows the byte in hex, 0x58. That text is 25
    // characters long: it fits the 26 columns on the left but not the 23 on the right.
    set_channel_char(1, chf::rx_squelch, 'X');
    set_channel_char(2, chf::rx_squelch, 'X');
    set_channel_char(1, chf::tx_cg, 'D');
    set_channel_char(2, chf::tx_cg, 'Y');
    set_channel_char(1, chf::sx_code, '1');
    set_field(ws, wsf::sx_code1_tone_a, "02885");
    set_field(ws, wsf::sx_code1_tone_b, "02965");
    set_field_char(ws, wsf::group_call_1, 'E');
    set_field_char(ws, wsf::group_call_2, 'D');
    std::vector<std::string> channel_page, alignment_page;
    std::string abbreviated_row;
    // The workspace is changed while the list is open, and a page shows the change only when it is
    // drawn again. That is why the keys go to the full view and back before row 16 is read.
    then(key::F3, [&] {
        // The two-tone text of the abbreviated list ends inside the frame.
        set_channel_char(1, chf::rx_squelch, 'Q');
    });
    script_keys({key::F10});  // back: page 1 drawn again with channel 1 on SX
    then(key::F3, [&] {
        abbreviated_row = row_text(16);
        set_channel_char(1, chf::rx_squelch, 'X');
    });
    script_keys({key::PAGE_DOWN, key::PAGE_DOWN});
    // This check still sees full page 3, reached by the two PAGE_DOWN keys. END then leads to page
    // 9, where both channels stand side by side for the last check.
    then(key::END, [&] { alignment_page = work_rows(19, 19); });
    then(key::ESC, [&] { channel_page = work_rows(18, 20); });
    run();
    // row_text includes the frame at column 0, so position and column agree. The squelch text
    // starts at column 50 and its last digit is at 76; two blanks follow, and the frame's bar
    // stands untouched at 79.
    EXPECT_EQ(abbreviated_row.substr(50), "SX  (1) (A)0288.5 (B)0296.5  \xBA");
    // The values stand after their labels' dots, not over the last two.
    EXPECT_EQ(alignment_page[0], row_with({{8, "GROUP CALL 1......."},
                                           {28, "Enabled"},
                                           {48, "GROUP CALL 2......."},
                                           {68, "Disabled"}}));
    // The left column has room for the whole text; the right one breaks it
    // before the byte and puts that under it, where tone B would go.
    EXPECT_EQ(channel_page,
              (std::vector<std::string>{
                  row_with({{2, "Receive Squelch (CS/CG/SX)"},
                            {30, "Invalid RX_CG_SX_CS: 0x58"},
                            {56, "Invalid RX_CG_SX_CS:"}}),
                  row_with({{63, "0x58"}}),
                  row_with({{2, "Transmit CG"}, {30, "Disabled"}, {56, "Invalid TX_CG: 0x59"}}),
              }));
    EXPECT_EQ(row_text(18)[79], '\xBA');
}

TEST_F(FeatureListTest, SquelchTextsOfAChannelColumn) {
    struct Case {
        char squelch, sx_code, dual_call, tx_cg;
        std::string_view cg_index;
        std::vector<std::string> rows;  // 18-20 of the left column
    };
    // Rows 18 and 19 belong to receive, row 20 to transmit. With 'Q' the dual call setting decides
    // first, and the tones appear only when it is 'D'. Entry 4, "10001035", gives 103.5 on receive
    // and 100.0 on transmit, and an index of 31 is reported as invalid in both places.
    const Case cases[] = {
        {'C', '1', 'D', 'D', "04", {"CS", "", "Disabled"}},
        {'Q', '1', 'E', 'D', "04", {"Dual Call", "", "Disabled"}},
        {'Q',
         '1',
         'D',
         'D',
         "04",
         {"SX (1) A) 0288.5 Hz 138", "       B) 0296.5 Hz 108", "Disabled"}},
        {'Q', '2', 'D', 'D', "04", {"SX (2) A) None   Hz", "       B) ????.? Hz", "Disabled"}},
        {'Q', '7', 'D', 'D', "04", {"SX (?) Invalid SX ptr", "", "Disabled"}},
        {'P', '1', 'D', 'E', "04", {"TCG (04) 103.5 Hz 1A", "", "TCG (04) 100.0 Hz 1Z"}},
        {'P', '1', 'D', 'E', "31", {"Invalid CG_PTR: 31", "", "Invalid CG_PTR: 31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.squelch << c.sx_code << c.dual_call << c.tx_cg);
        reset_program_state();
        SetUp();
        // These values must be set after SetUp, which fills the workspace with defaults again.
        // "NONE " is shown as None, while "99999" is not accepted as a tone and comes out as
        // question marks.
        set_field(ws, wsf::sx_code1_tone_a, "02885");
        set_field(ws, wsf::sx_code1_tone_b, "02965");
        set_field(ws, wsf::sx_code2_tone_a, "NONE ");
        set_field(ws, wsf::sx_code2_tone_b, "99999");
        set_field(ws, wsf::cg_entry(4), "10001035");
        channels(1);
        set_channel_char(1, chf::rx_squelch, c.squelch);
        set_channel_char(1, chf::sx_code, c.sx_code);
        set_channel_char(1, chf::tx_cg, c.tx_cg);
        set_field_char(ws, wsf::sx_dual_call, c.dual_call);
        set_field(ws, channel_field(1, chf::cg_index), c.cg_index);
        std::vector<std::string> rows;
        // One channel makes page 9 the last page, so END lands on it, with the channel in the left
        // column.
        script_keys({key::F3, key::END});
        then(key::ESC, [&] {
            for (int row = 18; row <= 20; ++row) {
                // Only trailing blanks are cut here, not leading ones as trimmed() would do,
                // because the indent before "B)" is part of what is checked.
                std::string text = text_at(row, 30, 26);
                rows.push_back(text.erase(text.find_last_not_of(' ') + 1));
            }
        });
        run();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(FeatureListTest, ValuesOutsideTheirCodesAreShownNotCorrected) {
    channels(1);
    set_field_char(ws, wsf::tx_unit_id, 'M');
    set_field_char(ws, wsf::emergency_priority, 'Q');
    set_field_char(ws, wsf::scan_type, 'Z');
    set_field_char(ws, wsf::battery_saver, 'x');
    std::string unit_id, priority, scan, battery;
    script_keys({key::F3});
    // The fields lie on different pages, so each is read as the keys pass by: battery on page 1,
    // scan on page 2, and the last two on page 5, four pages down from HOME.
    then(key::PAGE_DOWN, [&] { battery = text_at(16, 66, 8); });
    then(key::END, [&] { scan = text_at(8, 47, 15); });  // page 2
    script_keys({key::HOME, key::PAGE_DOWN, key::PAGE_DOWN, key::PAGE_DOWN, key::PAGE_DOWN});
    then(key::ESC, [&] {
        unit_id = text_at(11, 29, 5);
        priority = text_at(11, 68, 8);
    });
    run();
    // An unknown code fills its field with question marks over the full width, 8 or 15 columns
    // here. 'M' is a known code and shows as RAT, padded to five columns.
    EXPECT_EQ(battery, "????????");
    EXPECT_EQ(scan, "???????????????");
    EXPECT_EQ(unit_id, "RAT  ");
    EXPECT_EQ(priority, "????????");
}

}  // namespace
}  // namespace qn::test
