// The printed archive list of the Get File screen: its lines, the page
// feeds, and the not-ready, stop and error boxes.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "archive/screen_support.h"
#include "archive/screens.h"
#include "platform/keyboard.h"
#include "ui/keys.h"

namespace qn {
namespace {

using namespace qn::test;
using platform::PRINTER_OUT_OF_PAPER;
using platform::PRINTER_STATUS_READY;

class ArchiveListPrintTest : public ArchiveScreenTest {
protected:
    // The script has to bring the screen to a normal end: a result other than ok, or a scripted
    // key left unused, fails the test.
    void run() {
        EXPECT_TRUE(run_scripted([this] {
            EXPECT_EQ(open_screen(run_get_file_screen, "GET-SAVE", texts), ScreenResult::ok);
        }));
        EXPECT_EQ(keys_left(), 0u);
    }
    // Expects exactly one job, already ended. The checks are EXPECT because an ASSERT cannot leave
    // a function that returns a value, so the empty case needs its own guard before jobs[0].
    static std::string job() {
        const auto& jobs = platform::captured_print_jobs();
        EXPECT_EQ(jobs.size(), 1u);
        EXPECT_FALSE(platform::capture_job_open());
        return jobs.empty() ? "" : jobs[0];
    }
};

// Splits at CR LF only, so a form feed stays in its line. Text after the last pair counts when it
// is not empty: "a\r\nb" and "a\r\nb\r\n" both give two lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Overwrites parts of 78 blanks at columns 2, 20, 40 and 60. Each replace takes out as many
// characters as it puts in, so the line stays 78 long and an empty field leaves its blanks.
std::string list_line(std::string_view serial, std::string_view model, std::string_view customer,
                      std::string_view date) {
    std::string line(78, ' ');
    line.replace(2, serial.size(), serial);
    line.replace(20, model.size(), model);
    line.replace(40, customer.size(), customer);
    line.replace(60, date.size(), date);
    return line;
}

TEST_F(ArchiveListPrintTest, HeaderThenOneLinePerFileInListOrder) {
    set_file_date(add_archive("7510000001", "ACME RADIO", "H33ABC1234"), 2026, 3, 5);
    set_file_date(add_archive("7490000002", "CITY WORKS", "H33UHF"), 2025, 12, 31);
    // Only the first 51 bytes: its model and customer print as blanks.
    const std::string short_file = platform::join_path(archive, "A5460000.003");
    write_whole_file(short_file, std::string(51, 'x'));
    set_file_date(short_file, 2024, 7, 4);
    const std::map<std::string, std::string> expected_lines = {
        {"7510000001", list_line("7510000001", "H33ABC1234     ", "ACME RADIO     ", "03-05-26")},
        {"7490000002", list_line("7490000002", "H33UHF         ", "CITY WORKS     ", "12-31-25")},
        {"5460000003", list_line("5460000003", "", "", "07-04-24")},
    };

    script_keys({key::F5, key::F10});
    run();
    const std::vector<std::string> lines = lines_of(job());
    std::vector<std::string> expected = {
        "  ARCHIVE FILE LIST",
        "  -----------------",
        "  Archive Path: " + archive,
        "",
        "  SERIAL #          MODEL #             CUSTOMER            DATE",
        "  --------          -------             --------            ----",
    };
    // at throws for a serial that is not in the map, so an unexpected entry fails the test.
    for (const std::string& serial : listing()) expected.push_back(expected_lines.at(serial));
    EXPECT_EQ(lines, expected);
    // lines_of gives the same result with or without a final line end, so the line end is checked
    // here.
    EXPECT_EQ(job().substr(job().size() - 2), "\r\n");
}

TEST_F(ArchiveListPrintTest, AFormFeedAfterEvery55Lines) {
    add_archives(110);  // six header lines and 110 entries: 116 lines
    script_keys({key::F5, key::F10});
    run();
    const std::string printed = job();
    std::vector<std::size_t> feeds;
    for (std::size_t at = printed.find('\f'); at != std::string::npos;
         at = printed.find('\f', at + 1))
        feeds.push_back(at);
    ASSERT_EQ(feeds.size(), 2u);
    EXPECT_EQ(lines_of(printed.substr(0, feeds[0])).size(), 55u);
    // The + 1 steps over the first feed byte and the - 1 leaves out the second. The 116 lines
    // split as 55 + 55 + 6.
    EXPECT_EQ(lines_of(printed.substr(feeds[0] + 1, feeds[1] - feeds[0] - 1)).size(), 55u);
    EXPECT_EQ(lines_of(printed.substr(feeds[1] + 1)).size(), 6u);
    // The header comes once.
    EXPECT_EQ(printed.rfind("ARCHIVE FILE LIST"), printed.find("ARCHIVE FILE LIST"));
}

TEST_F(ArchiveListPrintTest, TheScreenPagesAlongWithThePrint) {
    add_archives(45);
    const std::vector<std::string> order = listing();
    std::vector<std::pair<std::string, std::string>> seen;  // page, highlighted serial
    // Each printed line ends in one newline, so this takes one sample of the screen per line while
    // the print is still running.
    platform::on_captured_byte([&](std::uint8_t byte) {
        if (byte != '\n') return;
        const int k = selected_entry();
        seen.emplace_back(page_indicator(),
                          k >= 0 ? trimmed(text_at(list_row(k), list_column(k), 10)) : "");
    });
    script_keys({key::F5, key::F10});
    run();
    // The hook holds a reference to seen, so it must be gone before seen is.
    platform::on_captured_byte(nullptr);
    ASSERT_EQ(seen.size(), 6u + 45u);
    // The first six samples belong to the header, so sample 6 + i is entry i. Entries 0 to 39 fill
    // page 1 and entry 40 opens page 2.
    EXPECT_EQ(seen[6], (std::pair<std::string, std::string>{"PAGE 1  OF 2 ", order[0]}));
    EXPECT_EQ(seen[6 + 39].second, order[39]);
    EXPECT_EQ(seen[6 + 40], (std::pair<std::string, std::string>{"PAGE 2  OF 2 ", order[40]}));
}

// Stopping needs a key that waits while a line goes out: a keyboard whose
// waiting key a printer hook supplies.
std::deque<std::function<int()>>& steps = test::hooked_keys().steps;
std::deque<int>& waiting = test::hooked_keys().waiting;

TEST_F(ArchiveListPrintTest, StopThenContinueReprintsTheInterruptedLine) {
    add_archives(3);
    platform::use_keyboard(test::hooked_keyboard());
    steps.clear();
    waiting.clear();
    // The stop key is pressed while the first entry's line goes out.
    auto stop_after_line = [](int n, int key_code) {
        // ends is a counter kept inside the hook, hence mutable. With n = 7 the key arrives on the
        // seventh newline, after six header lines and the first entry. It is pressed once, as ends
        // only grows.
        platform::on_captured_byte([n, key_code, ends = 0](std::uint8_t c) mutable {
            if (c == '\n' && ++ends == n) waiting.push_back(key_code);
        });
    };
    stop_after_line(7, key::F10);
    steps.push_back([] { return int(key::F5); });
    steps.push_back([] {
        EXPECT_TRUE(screen_shows("PRINTER STOPPED."));
        EXPECT_EQ(text_at(23, 7, 8), "CONTINUE");
        EXPECT_EQ(lines_of(platform::captured_print_jobs()[0]).size(), 7u);
        return int(key::F2);
    });
    steps.push_back([] { return int(key::F10); });
    run();
    const std::vector<std::string> lines = lines_of(job());
    // Six header lines and three entries: continuing leaves no second copy of a line.
    ASSERT_EQ(lines.size(), 9u);
    std::vector<std::string> serials;
    for (std::size_t i = 6; i < lines.size(); ++i)
        serials.push_back(trimmed(lines[i].substr(0, 12)));
    EXPECT_EQ(serials, listing());  // each entry once, the interrupted one included

    // F10 in the box cancels the rest; the job still ends.
    platform::use_capture_printer();
    // Stops at the same place, this time with ESC. The steps then start the print, cancel it in
    // the box and leave the screen.
    stop_after_line(7, key::ESC);
    steps.push_back([] { return int(key::F5); });
    steps.push_back([] { return int(key::F10); });
    steps.push_back([] {
        EXPECT_FALSE(screen_shows("PRINTER STOPPED."));
        return int(key::F10);
    });
    run();
    EXPECT_EQ(lines_of(job()).size(), 7u);
    platform::on_captured_byte(nullptr);
}

TEST_F(ArchiveListPrintTest, NotReadyAsksAgainOrCancels) {
    add_archives(1);
    // Only one not-ready status is queued, so asking again with F2 lets the print go ahead.
    platform::script_printer_status({PRINTER_OUT_OF_PAPER});
    script_keys({key::F5});
    script_action([] {
        EXPECT_TRUE(screen_shows("PRINTER NOT READY."));
        return int(key::F2);
    });
    script_keys({key::F10});
    run();
    EXPECT_EQ(lines_of(job()).size(), 7u);

    platform::use_capture_printer();
    // This status stays however often the printer is asked, so the box has to be left with F10.
    platform::set_steady_printer_status(PRINTER_OUT_OF_PAPER);
    script_keys({key::F5});
    script_action([] {
        EXPECT_TRUE(screen_shows("PRINTER NOT READY."));
        return int(key::ENTER);  // not one of the box's keys
    });
    script_action([] {
        EXPECT_EQ(text_at(4, 41, 18), "Not a Valid Entry.");
        return int(key::F10);
    });
    script_keys({key::F10});
    run();
    // Cancelled before the start, so there is no job at all; the printer error in the next test
    // leaves one empty job.
    EXPECT_TRUE(platform::captured_print_jobs().empty());
}

TEST_F(ArchiveListPrintTest, APrinterErrorEndsThePrint) {
    add_archives(3);
    platform::script_printer_status({PRINTER_STATUS_READY});    // ready when asked first
    platform::set_steady_printer_status(PRINTER_OUT_OF_PAPER);  // then busy, out of paper
    script_keys({key::F5});
    script_action([] {
        EXPECT_TRUE(screen_shows("PRINTER ERROR."));
        return int(' ');
    });
    script_action([] {
        EXPECT_EQ(title_text(), "GET-SAVE/GET FILE");
        EXPECT_EQ(trimmed(text_at(23, 0, 16)), "HELP   CHANGE");  // the screen's labels again
        return int(key::F10);
    });
    run();
    // job also expects one closed job, so the print was begun and ended without a byte.
    EXPECT_EQ(job(), "");
}

// Bytes of a file that a printer would take as control codes print as
// blanks, so a damaged file cannot cut its line short or feed a page.
TEST_F(ArchiveListPrintTest, ControlBytesInAFilePrintAsBlanks) {
    // The length 8 is needed because the text holds a NUL, where a plain literal would end.
    set_file_date(add_archive("7510000001", std::string("AC\rME\f\0X", 8), "H33\nABC"), 2026, 3, 5);
    script_keys({key::F5, key::F10});
    run();
    const std::vector<std::string> lines = lines_of(job());
    ASSERT_EQ(lines.size(), 7u);
    // Each control byte becomes one blank, so the eight bytes of the customer print as "AC ME  X"
    // and the later columns stay in place.
    EXPECT_EQ(lines[6], list_line("7510000001", "H33 ABC        ", "AC ME  X       ", "03-05-26"));
    EXPECT_EQ(job().find('\f'), std::string::npos);
}

}  // namespace
}  // namespace qn
