/*
 * Drives the help viewer and its printing with scripted keys and reads the outcome back from the
 * screen text, the bell count and the captured print jobs. The fixture gives a test a temporary
 * directory for its help files; the test queues actions and then starts the viewer inside
 * run_scripted. An action runs when a key is asked for, so its checks see what the previous key
 * left, and the key it returns is the next one pressed. Scripts must therefore be queued in the
 * order in which viewers and boxes read keys. The last test checks the shipped help files against
 * the same page limits.
 */
#include "ui/help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "core/configuration.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/help_print.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

namespace fs = std::filesystem;
using platform::PRINTER_OUT_OF_PAPER;
using platform::PRINTER_SELECTED;
using platform::PRINTER_STATUS_READY;

std::string numbered_lines(int count, std::string_view prefix = "line ") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::string(prefix) + std::to_string(i) + "\n";
    return text;
}

// Owns one directory per test and points the global configuration at it. The test's name and a
// random number in the directory name keep runs going on at the same time apart.
class HelpTest : public ::testing::Test {
protected:
    ScreenTexts texts;  // the texts the test runs the screen parts with
    void SetUp() override {
        directory = fs::temp_directory_path() /
                    ("qn_help_" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "_" + std::to_string(std::random_device{}()));
        fs::remove_all(directory);
        fs::create_directories(directory);
        // Set again before each test of this fixture, so a test that moves help_path does not
        // disturb the next one. The path carries its closing slash, as it does wherever these
        // tests set it.
        configuration.help_path = directory.string() + "/";
    }
    void TearDown() override { fs::remove_all(directory); }
    void help_file(const std::string& name, std::string_view content) {
        // The temporary stream is closed at the end of the statement, so the content is written
        // out before a viewer opens the file. Binary mode keeps line ends as given, and a second
        // call with the same name replaces the file.
        std::ofstream(directory / name, std::ios::binary) << content;
    }
    // The request the main menu makes.
    ScreenResult open_main_help() {
        // After the main file come the files that F1, F2 and F9 open from the viewer.
        // NestedViewers follows them: they get the titles MAIN/HELP/MORE, MAIN/HELP/KEYBOARD and
        // MAIN/HELP/OTHER.
        return show_help(texts, "MAINM.HLP", "NOMORE.HLP", "MAINK.HLP", "OTHER.HLP", "MAIN/HELP",
                         "");
    }

    fs::path directory;
};

// Both numbers are padded to two columns, which makes the text 13 characters wide: "PAGE 1  OF 1 "
// and "PAGE 99 OF 99". Expected strings must keep those blanks.
std::string page_indicator() {
    return test::text_at(3, 1, 13);
}

// Splitting on white space lets a test compare the key label rows without depending on how the
// labels are spaced across the 80 columns.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST_F(HelpTest, FileWithoutPageMarksIsOnePageOfFifteenLines) {
    help_file("MAINM.HLP", numbered_lines(20));
    long bells = 0;
    test::script_action([&] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 1 ");
        EXPECT_EQ(test::title_text(), "MAIN/HELP");
        EXPECT_EQ(test::text_at(6, 1, 7), "line 1 ");
        EXPECT_EQ(test::text_at(20, 1, 8), "line 15 ");
        EXPECT_EQ(test::screen_text().find("line 16"), std::string::npos);
        EXPECT_EQ(test::prompt_line(0), "Use Pg Up / Pg Down Keys to View Help.");
        EXPECT_EQ(test::text_at(2, 41, 34), "Press F10 to Return to Last Screen");
        EXPECT_EQ(words(test::text_at(23, 0, 80)),
                  (std::vector<std::string>{"MORE", "KEYBOARD", "PRINT", "OTHER", "EXIT"}));
        EXPECT_EQ(words(test::text_at(24, 0, 80)), std::vector<std::string>(5, "HELP"));
        EXPECT_EQ(test::key_label(5), "PRINT|HELP");
        EXPECT_EQ(test::key_label(10), "EXIT|HELP");
        // Taken before PgUp is returned, so the comparison two actions later covers both PgUp and
        // PgDn.
        bells = platform::bell_count();
        return int(key::PAGE_UP);
    });
    // PgUp on the first page and PgDn on the last change nothing, silently.
    test::script_action([&] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 1 ");
        return int(key::PAGE_DOWN);
    });
    test::script_action([&] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 1 ");
        EXPECT_EQ(test::text_at(6, 1, 7), "line 1 ");
        EXPECT_EQ(test::message_line(), "");
        EXPECT_EQ(platform::bell_count(), bells);
        return int(key::F10);
    });
    ScreenResult result{-1};
    ASSERT_TRUE(test::run_scripted([&] { result = open_main_help(); }));
    EXPECT_EQ(result, ScreenResult::ok);
}

// Checks how page marks divide a file, how the page keys move at both ends of the index, and how
// overlong lines are cut and carried on.
TEST_F(HelpTest, PagesAndTheirMarks) {
    // 120 page marks: the index stops at 99 pages.
    std::string text;
    for (int page = 1; page <= 121; ++page) {
        text += "page " + std::to_string(page) + "\n";
        // Odd pages end with ".P" and even ones with a lower case mark followed by more text, so
        // both spellings have to be recognised to reach the full page count. Page 121 gets no
        // mark, which makes 120 marks in all.
        if (page <= 120) text += page % 2 ? ".P\n" : ".p lower case counts too\n";
    }
    help_file("MAINM.HLP", text);
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 99");
        EXPECT_EQ(test::text_at(6, 1, 7), "page 1 ");
        EXPECT_EQ(test::text_at(7, 1, 10), std::string(10, ' '));  // the mark is not shown
        return int(key::PAGE_DOWN);
    });
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 2  OF 99");
        EXPECT_EQ(test::text_at(6, 1, 7), "page 2 ");
        return int(key::END);
    });
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 99 OF 99");
        EXPECT_EQ(test::text_at(6, 1, 8), "page 99 ");
        // PgDn on page 99 has to stay there, although the file has text for 22 more pages.
        return int(key::PAGE_DOWN);
    });
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 99 OF 99");
        return int(key::HOME);
    });
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 99");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { EXPECT_EQ(open_main_help(), ScreenResult::ok); }));

    // A mark on the last line gives an empty last page; long lines stay
    // inside the frame and go on as the next line past 131 characters.
    help_file("MAINM.HLP", std::string(140, 'w') + "\n.P\n");
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 2 ");
        EXPECT_EQ(test::text_at(6, 1, 78), std::string(78, 'w'));
        EXPECT_EQ(test::text_at(6, 79, 1), "\xBA");
        EXPECT_EQ(test::text_at(7, 1, 10), "wwwwwwwww ");
        return int(key::END);
    });
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 2  OF 2 ");
        EXPECT_EQ(test::text_at(6, 1, 78), std::string(78, ' '));
        // Esc and F10 both leave the viewer but give different results: escape here, ok after the
        // F10 above.
        return int(key::ESC);
    });
    ASSERT_TRUE(test::run_scripted([&] { EXPECT_EQ(open_main_help(), ScreenResult::escape); }));
}

// The count is read before 'x' is returned and compared when the next key is asked for, so it
// covers just that one refusal. PgDn has no page to go to in this file, yet it clears the message.
TEST_F(HelpTest, InvalidKeyStaysInTheMessageRowsWithOneBeep) {
    help_file("MAINM.HLP", "text\n");
    long bells = 0;
    test::script_action([&] {
        bells = platform::bell_count();
        return int('x');
    });
    test::script_action([&] {
        EXPECT_EQ(test::message_line(), "Not a Valid Entry.");
        EXPECT_EQ(platform::bell_count(), bells + 1);
        return int(key::PAGE_DOWN);
    });
    test::script_action([&] {
        EXPECT_EQ(test::message_line(), "");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
}

TEST_F(HelpTest, MissingFileShowsABoxAndLeavesTheScreen) {
    draw_screen_frame();
    show_screen_title("CALLER");
    // The caller's screen as text, taken before the viewer starts. Comparing it after the box is
    // closed shows that the failed request put back what the box covered.
    const std::string before = test::screen_text();
    test::script_action([] {
        EXPECT_NE(test::screen_text().find("ERROR Opening Help File."), std::string::npos);
        return int('x');
    });
    ScreenResult result{-1};
    ASSERT_TRUE(test::run_scripted([&] { result = open_main_help(); }));
    EXPECT_EQ(result, ScreenResult::file_error);
    EXPECT_EQ(test::screen_text(), before);

    // A FIFO by that name would never end: it is no help file either.
    ASSERT_EQ(::mkfifo((directory / "MAINM.HLP").c_str(), 0600), 0);
    test::script_keys({'x'});
    ASSERT_TRUE(test::run_scripted([&] { result = open_main_help(); }));
    EXPECT_EQ(result, ScreenResult::file_error);
    // The FIFO has to go before help_file uses the name again: opening a FIFO for writing blocks
    // until something reads from it.
    fs::remove(directory / "MAINM.HLP");

    // The depth is given back: the next request is not refused.
    help_file("MAINM.HLP", "x\n");
    test::script_keys({key::F10});
    test::script_keys({key::F10});
    ASSERT_TRUE(test::run_scripted([&] {
        EXPECT_EQ(open_main_help(), ScreenResult::ok);
        EXPECT_EQ(open_main_help(), ScreenResult::ok);
    }));
}

// Walks from the main viewer into each of its three nested viewers and back, tries a third level,
// and then repeats F1 with its file gone.
TEST_F(HelpTest, NestedViewers) {
    help_file("MAINM.HLP", "main page 1\n.P\nmain page 2\n");
    help_file("NOMORE.HLP", "no more\n");
    help_file("MAINK.HLP", "keys\n");
    help_file("OTHER.HLP", "other\n");
    long bells = 0;
    test::script_keys({key::PAGE_DOWN, key::F1});
    test::script_action([&] {
        EXPECT_EQ(test::title_text(), "MAIN/HELP/MORE");
        EXPECT_EQ(test::text_at(6, 1, 8), "no more ");
        // Only PRINT and EXIT are labelled in a nested viewer.
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(test::key_label(n), n == 5    ? "PRINT|HELP"
                                          : n == 10 ? "EXIT|HELP"
                                                    : "")
                << "F" << n;
        // Read before the refused call as well, so the later count of three stands for F1, F2 and
        // F9 alone. A beep from the refused third level would make it four.
        bells = platform::bell_count();
        // A third level is refused and shows nothing.
        const std::string before = test::screen_text();
        // Called from inside an action, that is, while two viewers are already open and the nested
        // one is waiting for a key.
        EXPECT_EQ(show_help(texts, "OTHER.HLP", "", "", "", "/X", "T"), ScreenResult::refused);
        EXPECT_EQ(test::screen_text(), before);
        return int(key::F1);
    });
    for (int k : {key::F2, key::F9}) {
        // k is captured by value because the action runs long after the loop has ended. Each
        // action checks the message left by the key before it: F1 for the first, F2 for the
        // second.
        test::script_action([&, k] {
            EXPECT_EQ(test::message_line(), "Not a Valid Entry.");
            return k;
        });
    }
    test::script_action([&] {
        EXPECT_EQ(platform::bell_count(), bells + 3);
        return int(key::F10);
    });
    test::script_action([] {
        // Back in the main viewer, on the page it was on.
        EXPECT_EQ(test::title_text(), "MAIN/HELP");
        EXPECT_EQ(page_indicator(), "PAGE 2  OF 2 ");
        EXPECT_EQ(test::text_at(6, 1, 11), "main page 2");
        return int(key::F2);
    });
    test::script_action([] {
        EXPECT_EQ(test::title_text(), "MAIN/HELP/KEYBOARD");
        return int(key::F10);
    });
    test::script_keys({key::F9});
    test::script_action([] {
        EXPECT_EQ(test::title_text(), "MAIN/HELP/OTHER");
        // Esc is passed on by the nested viewer, so one key ends both and the outer call returns
        // escape. F10 above went back just one level.
        return int(key::ESC);  // leaves both viewers
    });
    ScreenResult result{-1};
    ASSERT_TRUE(test::run_scripted([&] { result = open_main_help(); }));
    EXPECT_EQ(result, ScreenResult::escape);
    // No key may be left over; one would mean that a viewer closed earlier than the script
    // expects.
    EXPECT_EQ(test::keys_left(), 0u);

    // A missing nested file: the box, then the viewer goes on.
    fs::remove(directory / "NOMORE.HLP");
    // F1 asks for the removed file, and 'x' closes the error box that appears instead of the
    // nested viewer.
    test::script_keys({key::F1, 'x'});
    test::script_action([] {
        EXPECT_EQ(test::title_text(), "MAIN/HELP");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { result = open_main_help(); }));
    EXPECT_EQ(result, ScreenResult::ok);
}

// --- Printing ---

std::string printed_form_of(int lines, int marks_every) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text +=
            (marks_every && i % marks_every == 0) ? ".P\r\n" : "line " + std::to_string(i) + "\r\n";
        if (i % 55 == 0) text += "\f";
    }
    return text;
}

std::string file_form_of(int lines, int marks_every) {
    std::string text;
    for (int i = 1; i <= lines; ++i)
        text += (marks_every && i % marks_every == 0) ? ".P\n" : "line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(HelpTest, PrintsTheWholeFileAsOneJobWithFormFeeds) {
    help_file("MAINM.HLP", file_form_of(120, 10));
    test::script_action([] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 13");
        return int(key::PAGE_DOWN);
    });
    test::script_keys({key::F5});
    test::script_action([] {
        // Afterwards the viewer is back on its page, the printing messages gone.
        EXPECT_EQ(page_indicator(), "PAGE 2  OF 13");
        EXPECT_EQ(test::text_at(6, 1, 8), "line 11 ");
        EXPECT_EQ(test::message_line(), "");
        EXPECT_EQ(test::key_label(10), "EXIT|HELP");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
    ASSERT_EQ(platform::captured_print_jobs().size(), 1u);
    EXPECT_FALSE(platform::capture_job_open());
    // Form feeds after lines 55 and 110, none at the end; marks printed as lines.
    EXPECT_EQ(platform::captured_print_jobs()[0], printed_form_of(120, 10));
}

TEST_F(HelpTest, PrintingWhileTheScreenSaysSo) {
    help_file("MAINM.HLP", "one\ntwo\n");
    bool checked = false;
    // Called for bytes as they reach the capture printer, which lets the test look at the screen
    // in the middle of a job. The flag limits the checks to the first byte, and the final
    // expectation proves that they ran at all.
    platform::on_captured_byte([&](std::uint8_t) {
        if (checked) return;
        checked = true;
        EXPECT_EQ(test::text_at(1, 41, 35), "Select F10 or ESC to Stop Printing.");
        EXPECT_EQ(test::message_line(), "Printing. Please wait.");
        EXPECT_EQ(test::key_label(10), "STOP|PRINTER");
    });
    test::script_keys({key::F5, key::F10});
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
    EXPECT_TRUE(checked);
}

TEST_F(HelpTest, PrinterNotReadyThenContinueOrCancel) {
    help_file("MAINM.HLP", "one\n");
    // The steady status answers each readiness test the same way until it is changed, so F2 in the
    // box keeps failing until the action below makes the printer ready.
    platform::set_steady_printer_status(PRINTER_STATUS_READY | PRINTER_OUT_OF_PAPER);
    long bells = 0;
    test::script_keys({key::F5});
    test::script_action([&] {
        EXPECT_NE(test::screen_text().find("PRINTER NOT READY."), std::string::npos);
        EXPECT_EQ(test::key_label(2), "CONTINUE");
        EXPECT_EQ(test::key_label(10), "EXIT");
        bells = platform::bell_count();
        return int('x');  // not one of the box's keys
    });
    test::script_action([&] {
        EXPECT_EQ(platform::bell_count(), bells + 1);
        return int(key::F2);  // tests again: still out of paper
    });
    test::script_action([] {
        EXPECT_NE(test::screen_text().find("PRINTER NOT READY."), std::string::npos);
        // Changed before F2 is returned, because that key makes the viewer test the printer again.
        platform::set_steady_printer_status(PRINTER_STATUS_READY);
        return int(key::F2);
    });
    test::script_action([] {
        EXPECT_EQ(test::screen_text().find("PRINTER NOT READY."), std::string::npos);
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
    ASSERT_EQ(platform::captured_print_jobs().size(), 1u);
    EXPECT_EQ(platform::captured_print_jobs()[0], "one\r\n");

    // F10 in the box cancels: no job at all.
    platform::use_capture_printer();
    platform::set_steady_printer_status(PRINTER_STATUS_READY | PRINTER_OUT_OF_PAPER);
    // The first F10 answers the box and the second leaves the viewer.
    test::script_keys({key::F5, key::F10, key::F10});
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
    EXPECT_TRUE(platform::captured_print_jobs().empty());
}

// The printer fails after the first line. The statuses are used up one by one: one for the
// readiness test, five for "one" CR LF, and the busy one when the "t" of "two" is due. The next
// one reports no paper and ends the wait with an error.
TEST_F(HelpTest, PrinterBusyThenOutOfPaper) {
    help_file("MAINM.HLP", "one\ntwo\n");
    // Ready for the readiness test and the five characters of "one", CR, LF;
    // then busy, then busy without paper.
    std::vector<int> statuses(6, PRINTER_STATUS_READY);
    statuses.push_back(PRINTER_SELECTED);
    statuses.push_back(PRINTER_SELECTED | PRINTER_OUT_OF_PAPER);
    platform::script_printer_status(statuses);
    test::script_keys({key::PAGE_DOWN, key::F5});
    test::script_action([] {
        EXPECT_NE(test::screen_text().find("PRINTER ERROR."), std::string::npos);
        EXPECT_EQ(test::key_label(10), "EXIT");
        return int('x');  // any key
    });
    test::script_action([] {
        EXPECT_EQ(test::screen_text().find("PRINTER ERROR."), std::string::npos);
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 1 ");
        EXPECT_EQ(test::text_at(6, 1, 3), "one");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
    ASSERT_EQ(platform::captured_print_jobs().size(), 1u);
    EXPECT_EQ(platform::captured_print_jobs()[0], "one\r\n");
    // The job must be closed after the error too, holding just the line that got through.
    EXPECT_FALSE(platform::capture_job_open());
}

// Here the printer takes the text and the failure comes from the job itself, so the spooler's own
// words are expected in the message rows next to the usual error box.
TEST_F(HelpTest, AJobTheSpoolerRefusesIsReported) {
    help_file("MAINM.HLP", "one\n");
    platform::fail_next_print_job("lp: Error - No default destination.");
    test::script_keys({key::F5});
    test::script_action([] {
        EXPECT_NE(test::screen_text().find("PRINTER ERROR."), std::string::npos);
        EXPECT_EQ(test::message_line(), "lp: Error - No default destination.");
        return int('x');
    });
    test::script_action([] {
        // The reason stays in the message rows after the box.
        EXPECT_EQ(test::message_line(), "lp: Error - No default destination.");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
}

// Stopping needs a key that is waiting while a line goes out: a keyboard of
// its own whose hook makes one wait.
std::deque<std::function<int()>>& steps = test::hooked_keys().steps;
// Holds keys already pressed, which printing can notice without stopping to ask.
std::deque<int>& waiting = test::hooked_keys().waiting;

TEST_F(HelpTest, StopThenContinueResendsTheLineAndStopThenCancelEndsTheJob) {
    help_file("MAINM.HLP", "one\ntwo\nthree\n");
    platform::use_keyboard(test::hooked_keyboard());
    steps.clear();
    waiting.clear();
    // F10 pressed while the first line goes out.
    int line_ends = 0;
    platform::on_captured_byte([&](std::uint8_t c) {
        // Counts line feeds and presses F10 at the first, when "one" has gone out. Later line ends
        // bring the count to 2 and 3, so the job is stopped once.
        if (c == '\n' && ++line_ends == 1) waiting.push_back(key::F10);
    });
    steps.push_back([] { return int(key::F5); });
    steps.push_back([] {
        EXPECT_NE(test::screen_text().find("PRINTER STOPPED."), std::string::npos);
        // The job is still open at this point but already in the list, with the bytes sent so far.
        EXPECT_EQ(platform::captured_print_jobs()[0], "one\r\n");
        EXPECT_EQ(test::key_label(2), "CONTINUE");
        return int(key::F2);
    });
    steps.push_back([] { return int(key::F10); });  // leaves the viewer
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
    ASSERT_EQ(platform::captured_print_jobs().size(), 1u);
    // Each line appears once and all in a single job: F2 carries on with "two" instead of starting
    // over.
    EXPECT_EQ(platform::captured_print_jobs()[0], "one\r\ntwo\r\nthree\r\n");

    // Cancelled in the box: the rest is not printed; the job is ended.
    platform::use_capture_printer();
    // Back to zero, so that the first line end of the second job presses a key again. This time it
    // is Esc, which stops the printer as F10 does.
    line_ends = 0;
    platform::on_captured_byte([&](std::uint8_t c) {
        if (c == '\n' && ++line_ends == 1) waiting.push_back(key::ESC);
    });
    steps.push_back([] { return int(key::F5); });
    steps.push_back([] { return int(key::F10); });  // cancels the print
    steps.push_back([] {
        EXPECT_EQ(test::screen_text().find("PRINTER STOPPED."), std::string::npos);
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] { open_main_help(); }));
    ASSERT_EQ(platform::captured_print_jobs().size(), 1u);
    EXPECT_EQ(platform::captured_print_jobs()[0], "one\r\n");
    EXPECT_FALSE(platform::capture_job_open());
}

TEST_F(HelpTest, AHelpPathWithoutTheFilesFallsBackToTheShippedHelpAndNamesIt) {
    help_file("MAINM.HLP", "shipped help\n");
    // Must come before help_path is changed: at this point it still names the directory that holds
    // the file. The "moved" directory is never created.
    set_shipped_help_directory(configuration.help_path);
    configuration.help_path = (directory / "moved").string() + "/";
    test::script_action([] {
        EXPECT_TRUE(test::screen_shows("Help File Not Found:"));
        EXPECT_TRUE(test::screen_shows("/moved/MAINM.HLP"));
        return int(' ');
    });
    test::script_action([&] {
        EXPECT_TRUE(test::screen_shows("shipped help"));
        return int(key::F10);
    });
    // Told once for the path: the second time the help opens at once.
    test::script_action([&] {
        EXPECT_FALSE(test::screen_shows("Help File Not Found:"));
        EXPECT_TRUE(test::screen_shows("shipped help"));
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] {
        EXPECT_EQ(open_main_help(), ScreenResult::ok);
        EXPECT_EQ(open_main_help(), ScreenResult::ok);
    }));
    EXPECT_EQ(test::keys_left(), 0u);

    // In neither: the error names the path that failed.
    test::script_action([&] {
        EXPECT_TRUE(test::screen_shows("ERROR Opening Help File."));
        // The name is looked up in both directories, but the box shows the configured path, not
        // the shipped one. The notice about that path was given above, so a single key is
        // scripted.
        EXPECT_TRUE(test::screen_shows("/moved/GONE.HLP"));
        return int('x');
    });
    ASSERT_TRUE(test::run_scripted(
        [this] { EXPECT_EQ(print_help_file(texts, "GONE.HLP"), ScreenResult::file_error); }));
}

TEST_F(HelpTest, PrintingAMissingFile) {
    test::script_action([&] {
        EXPECT_NE(test::screen_text().find("ERROR Opening Help File."), std::string::npos);
        return int('x');
    });
    // Calls the printing function directly, with no viewer open, so the one scripted key is for
    // the error box.
    ASSERT_TRUE(test::run_scripted(
        [this] { EXPECT_EQ(print_help_file(texts, "GONE.HLP"), ScreenResult::file_error); }));
    EXPECT_TRUE(platform::captured_print_jobs().empty());
}

// The help files that come with the program keep to the format.
TEST(ShippedHelpFiles, KeepToTheFormat) {
    for (const char* name : {"MAINM.HLP", "MAINK.HLP", "NOMORE.HLP", "OTHER.HLP"})
        EXPECT_TRUE(fs::exists(fs::path(QN_HELP_DIR) / name)) << name;
    for (const auto& entry : fs::directory_iterator(QN_HELP_DIR)) {
        if (entry.path().extension() != ".HLP") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode keeps a CR in the line, where the check below can find it.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        // Text before the first mark is page 1, so a file with three marks has four pages.
        int pages = 1, lines_on_page = 0, number = 0;
        while (std::getline(in, line)) {
            ++number;
            EXPECT_LE(line.size(), 78u) << "line " << number;
            EXPECT_EQ(line.find_first_of("\t\r"), std::string::npos) << "line " << number;
            if (is_page_mark(line)) {
                ++pages;
                lines_on_page = 0;
            } else {
                // The counter is raised inside the check, which evaluates its arguments once. Mark
                // lines do not count, so a page may have 15 lines and a mark after them.
                EXPECT_LE(++lines_on_page, 15) << "line " << number;
            }
        }
        EXPECT_LE(pages, 99);
        // Catches an empty file, which would pass every other check.
        EXPECT_GT(number, 0);
    }
}

}  // namespace
}  // namespace qn
