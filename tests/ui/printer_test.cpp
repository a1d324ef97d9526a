/*
 * Checks how a line of text reaches the printer: which characters go out, when the printer's
 * status delays or ends the line, when a stop key cancels it and how a failed job is reported.
 * Many tests run on a capture printer, whose bytes, status queries and jobs are read back after
 * the call. Others install a PrinterBackend made of small functions, to have sends fail or be
 * refused. Printer, renderer and key queue outlive a single call, so a test scripts statuses or
 * keys first, prints next and compares last.
 */
#include "ui/printer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/keys.h"

namespace qn {
namespace {

using namespace platform;

constexpr int READY = PRINTER_STATUS_READY;
constexpr int BUSY = PRINTER_SELECTED;  // bit 7 clear

using PrinterTest = ::testing::Test;

TEST_F(PrinterTest, CharacterRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string sent;
    };
    // The NUL case passes its length of 6, because a string built from the bare literal would end
    // at the NUL and the rest would never reach print_text_line. In the arrow case two blanks and
    // two arrows become four blanks.
    const Case cases[] = {
        {"a line feed ends the line with CR LF", "AB\n", "AB\r\n"},
        {"no line end, none sent", "AB", "AB"},
        {"the rest after a line feed is dropped", "AB\nCD\n", "AB\r\n"},
        {"a CR ends the line too", "A\rB", "A\r\n"},
        {"arrows go as blanks", "Use \x18\x19 Keys\n", "Use    Keys\r\n"},
        {"the text ends at a NUL", std::string("AB\0CD\n", 6), "AB"},
        {"form feed passes", "\f", "\f"},
        {"an empty text sends nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty capture, as the check compares everything sent so far.
        use_capture_printer();
        EXPECT_EQ(print_text_line(c.text), ScreenResult::ok);
        EXPECT_EQ(captured_printer_bytes(), c.sent);
    }
}

TEST_F(PrinterTest, ReadinessLooksAtPaperAndErrorOnly) {
    struct Case {
        int status;
        ScreenResult ready;
    };
    // Even a status of 0, neither ready nor selected, passes, since it has no paper or error bit.
    const Case cases[] = {
        {READY, ScreenResult::ok},
        {BUSY, ScreenResult::ok},
        {0, ScreenResult::ok},
        {READY | PRINTER_OUT_OF_PAPER, ScreenResult::printer_error},
        {READY | PRINTER_IO_ERROR, ScreenResult::printer_error},
        {BUSY | PRINTER_OUT_OF_PAPER, ScreenResult::printer_error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        set_steady_printer_status(c.status);
        // The difference is checked, not the total: readiness takes exactly one query and does not
        // wait for a busy printer.
        const int queries = printer_status_queries();
        EXPECT_EQ(printer_ready(), c.ready);
        EXPECT_EQ(printer_status_queries(), queries + 1);
    }
}

TEST_F(PrinterTest, BusyIsWaitedForAndBusyWithAnErrorFails) {
    // One status is used per query: A waits through three busy answers and goes out on the fourth,
    // B takes the last two, which makes six.
    script_printer_status({BUSY, BUSY, BUSY, READY, BUSY, READY});
    EXPECT_EQ(print_text_line("AB"), ScreenResult::ok);
    EXPECT_EQ(captured_printer_bytes(), "AB");
    EXPECT_EQ(printer_status_queries(), 6);

    // Busy, then out of paper in the middle of the line.
    use_capture_printer();
    // READY lets A out. B meets a plain busy, then busy without paper, which ends the wait. C and
    // the line end are not sent, but A cannot be taken back.
    script_printer_status({READY, BUSY, BUSY | PRINTER_OUT_OF_PAPER});
    EXPECT_EQ(print_text_line("ABC\n"), ScreenResult::printer_error);
    EXPECT_EQ(captured_printer_bytes(), "A");

    use_capture_printer();
    // This status never changes, so a wait that ignored the error bit would not end.
    set_steady_printer_status(BUSY | PRINTER_IO_ERROR);
    EXPECT_EQ(print_text_line("A"), ScreenResult::printer_error);
    EXPECT_EQ(captured_printer_bytes(), "");

    // Not busy: an error bit alone does not stop the character.
    use_capture_printer();
    set_steady_printer_status(READY | PRINTER_OUT_OF_PAPER);
    EXPECT_EQ(print_text_line("A"), ScreenResult::ok);
    EXPECT_EQ(captured_printer_bytes(), "A");
}

// What the terminal showed when each line went to the printer.
std::vector<std::string> shown_rows;
// Runs as the renderer's draw function and keeps row 3 as text, so the test can see what was on
// the screen at each drawing.
void record_row_three(const ScreenState& screen) {
    std::string row;
    for (const auto& cell : screen.cells[3]) row.push_back(char(cell.ch));
    shown_rows.push_back(row);
}
// Accepts the byte and drops it, as only the screen matters here.
int record_send(std::uint8_t) {
    return PRINTER_SENT;
}

TEST_F(PrinterTest, TheScreenIsShownBeforeEachLineGoesOut) {
    static const Renderer recorder{record_row_three, [] {}};
    static const PrinterBackend slow{[] { return READY; }, record_send, [] {},
                                     [](bool (*)()) { return true; }, [] { return std::string(); }};
    shown_rows.clear();
    use_renderer(&recorder);
    use_printer_backend(slow);
    for (const char* message : {"Printing. Please wait.", "Entry 100"}) {
        auto& row = screen_state().cells[3];
        // The second message is shorter than the first, so without blanking the end of the first
        // would stay in the row.
        for (auto& cell : row) cell.ch = ' ';
        for (int c = 0, n = int(std::strlen(message)); c < n; ++c)
            row[c].ch = std::uint8_t(message[c]);
        ASSERT_EQ(print_text_line("LINE\n"), ScreenResult::ok);
        // Calling back() on an empty vector is undefined, so the test has to stop here if nothing
        // was drawn.
        ASSERT_FALSE(shown_rows.empty());
        EXPECT_EQ(shown_rows.back().substr(0, std::strlen(message)), message);
    }
    use_renderer(nullptr);
    use_capture_printer();
}

TEST_F(PrinterTest, StopKeysAreLookedAtBeforeTheLine) {
    // F10 typed while the previous line went out: nothing of this one is sent.
    test::script_burst({'x', key::F10});
    // Taking the x leaves the rest of the burst waiting when the line starts.
    EXPECT_EQ(read_key(), 'x');
    EXPECT_EQ(print_text_line("AB\n"), PRINT_STOP_REQUESTED);
    EXPECT_EQ(captured_printer_bytes(), "");

    test::script_burst({'x', key::ESC});
    EXPECT_EQ(read_key(), 'x');
    EXPECT_EQ(print_text_line("AB\n"), PRINT_STOP_REQUESTED);

    // Any other key is thrown away, with whatever was typed after it.
    test::script_burst({'x', 'q', key::F10});
    EXPECT_EQ(read_key(), 'x');
    EXPECT_EQ(print_text_line("AB\n"), ScreenResult::ok);
    EXPECT_EQ(captured_printer_bytes(), "AB\r\n");
    // The F10 behind the q is gone too, so it cannot stop a later line.
    EXPECT_EQ(test::keys_left(), 0u);
}

// A backend whose sends fail, and one that is busy once per character.
int failing_send(std::uint8_t) {
    return PRINTER_FAILED;
}
int ready_status() {
    return READY;
}
void no_job() {}
bool job_ok(bool (*)()) {
    return true;
}
std::string failing_problem() {
    return "printer device gone";
}
const PrinterBackend failing{ready_status, failing_send, no_job, job_ok, failing_problem};

std::string taken;
bool refuse_next = true;
int slow_send(std::uint8_t c) {
    // The flag starts true, so the first call turns it false and refuses, and the second turns it
    // back and takes the character. AB with CR LF needs eight calls and leaves the flag as it
    // began.
    refuse_next = !refuse_next;
    if (!refuse_next) return PRINTER_BUSY;
    taken.push_back(char(c));
    return PRINTER_SENT;
}
const PrinterBackend slow{ready_status, slow_send, no_job, job_ok, failing_problem};

TEST_F(PrinterTest, SendFailuresAndRefusals) {
    use_printer_backend(failing);
    EXPECT_EQ(print_text_line("AB\n"), ScreenResult::printer_error);
    EXPECT_EQ(printer_problem_text(), "printer device gone");

    use_printer_backend(slow);
    taken.clear();
    EXPECT_EQ(print_text_line("AB\n"), ScreenResult::ok);
    // Each refused character was offered again, with none lost or doubled.
    EXPECT_EQ(taken, "AB\r\n");
}

TEST_F(PrinterTest, JobsAndTheirFailure) {
    begin_print_job();
    print_text_line("one\n");
    print_text_line("two\n");
    EXPECT_EQ(end_print_job(), ScreenResult::ok);
    begin_print_job();
    print_text_line("three\n");
    // Set while the job is open, so it strikes the end_print_job that follows.
    fail_next_print_job("lp: Error - No default destination.");
    EXPECT_EQ(end_print_job(), ScreenResult::printer_error);
    // The failed job is captured as well. The size is asserted first because the lines below index
    // the list.
    ASSERT_EQ(captured_print_jobs().size(), 2u);
    EXPECT_EQ(captured_print_jobs()[0], "one\r\ntwo\r\n");
    EXPECT_EQ(captured_print_jobs()[1], "three\r\n");
    // Word-wrapped into the two message rows of 38 characters.
    EXPECT_EQ(printer_problem_text(), "lp: Error - No default destination.");
    fail_next_print_job(
        "Print command \"lp\" not found (is cups-client installed?) and more words than fit");
    // The bar marks the row break. The first row stops at 32 characters, as cups-client would
    // bring it to 44; the second is exactly 38, so the remaining words are dropped.
    EXPECT_EQ(printer_problem_text(),
              "Print command \"lp\" not found (is|cups-client installed?) and more words");
}

// A print command that never takes the job must not freeze the screen:
// F10 stops it, and keys typed meanwhile are dropped, not acted on later.
TEST_F(PrinterTest, APrintCommandThatDoesNotFinishIsStoppedWithF10) {
    std::string error;
    ASSERT_TRUE(select_printer("|sleep 30", &error)) << error;
    begin_print_job();
    ASSERT_EQ(print_text_line("LINE\n"), ScreenResult::ok);
    // Typed while the command runs: a stray key, then F10.
    test::script_burst({'x', 'q', key::F10});
    ASSERT_EQ(read_key(), 'x');
    ScreenResult result{-1};
    ASSERT_TRUE(test::run_scripted([&] { result = end_print_job(); }));
    EXPECT_EQ(result, ScreenResult::printer_error);
    EXPECT_EQ(printer_problem(), "Printing stopped: sleep was ended");
    // Both the q and the F10 were used up while waiting for the command.
    EXPECT_FALSE(key_is_waiting());
    // Replaces the sleep command, so that later printing does not start it.
    use_capture_printer();
}

}  // namespace
}  // namespace qn
