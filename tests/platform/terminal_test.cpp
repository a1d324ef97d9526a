// The renderer and the keyboard on real curses, over a pipe (exact byte
// counts) or a pseudo-terminal (resizing).
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace qn::platform {
namespace {

// Resets the one screen state that the tests and the renderer share. Nothing reaches the terminal
// until present_screen compares this state with what was sent before, so a test can call this and
// put in any order before presenting. The cursor is hidden as well, so its movements add no bytes
// to the output being checked.
void fill_screen(std::uint8_t ch, std::uint8_t attr) {
    ScreenState& s = screen_state();
    for (auto& row : s.cells)
        for (auto& cell : row) cell = {ch, attr};
    s.cursor_row = s.cursor_col = 0;
    s.cursor_visible = false;
}

// Writes one cell for each byte of text, so box characters are given as single code page 437 bytes
// and not as UTF-8. The column is not checked against the row's width: the caller keeps col plus
// the length of text within the row.
void put(int row, int col, std::string_view text, std::uint8_t attr) {
    for (char ch : text) screen_state().cells[row][col++] = {static_cast<std::uint8_t>(ch), attr};
}

// Reads until read returns nothing or fails. The descriptor must be non-blocking: the writing end
// stays open, so with a blocking one the last read would wait for ever and not return once the
// data runs out.
std::string drain(int fd) {
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// Curses writing to a pipe: every byte it sends is there once present returns.
class PipeTerminal : public testing::Test {
protected:
    void SetUp() override { start(25, 80); }
    void TearDown() override { stop(); }

    // Starts the terminal on fresh pipes. A pipe has no window size, so rows and columns go to
    // curses through LINES and COLUMNS, which must be set before terminal_start_on. The previous
    // terminal has to be stopped first, since the descriptors in input and output are overwritten.
    void start(int rows, int cols, const char* term_name = "xterm-256color") {
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
        // Test and renderer run in one thread, so nobody reads while present_screen writes. With
        // room for 1 MiB a whole screen fits, and the write does not block.
        fcntl(output[1], F_SETPIPE_SZ, 1 << 20);
        fcntl(output[0], F_SETFL, O_NONBLOCK);
        setenv("LINES", std::to_string(rows).c_str(), 1);
        setenv("COLUMNS", std::to_string(cols).c_str(), 1);
        fill_screen(' ', 0x07);
        std::string error;
        ASSERT_TRUE(terminal_start_on(input[0], output[1], term_name, &error)) << error;
        // Throws away the start-up sequences, so that the first present of a test returns only
        // what that test caused. Tests that look at the start-up bytes open the pipes themselves.
        drain(output[0]);
    }
    // The terminal is stopped while the pipes are still open, because stopping writes the
    // sequences that restore the screen. Setting the descriptors to -1 lets TearDown call this
    // again after a test has already done so, without closing a number that may by then belong to
    // another file.
    void stop() {
        terminal_stop();
        for (int fd : {input[0], input[1], output[0], output[1]})
            if (fd >= 0) ::close(fd);
        input[0] = input[1] = output[0] = output[1] = -1;
        unsetenv("LINES");
        unsetenv("COLUMNS");
    }
    std::string present() {
        present_screen();
        return drain(output[0]);
    }
    void type(std::string_view keys) {
        ASSERT_EQ(::write(input[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
};

TEST_F(PipeTerminal, SendsOnlyWhatChanged) {
    fill_screen(' ', 0x07);
    put(0, 0, "\xC9\xCD\xBB", 0x07);
    put(10, 5, "HELLO", 0x0A);
    // The bytes are code page 437 in the cells but UTF-8 on the wire, so the expected text is
    // converted in the same way before it is looked for.
    const std::string first = present();
    EXPECT_NE(first.find(cp437_to_utf8("\xC9\xCD\xBB")), std::string::npos);
    EXPECT_NE(first.find("HELLO"), std::string::npos);

    EXPECT_EQ(present(), "") << "nothing changed, nothing sent";

    put(10, 5, "WORLD", 0x0A);
    const std::string field = present();
    EXPECT_NE(field.find("WORLD"), std::string::npos);
    // The five cells, their colours and curses' reset to normal attributes.
    EXPECT_LT(field.size(), 60u) << testing::PrintToString(field);
    EXPECT_EQ(present(), "");

    // Makes the next present send unchanged cells too. The box from the first present comes again,
    // although only the field was written since.
    terminal_repaint();
    const std::string whole = present();
    EXPECT_NE(whole.find("WORLD"), std::string::npos);
    EXPECT_NE(whole.find(cp437_to_utf8("\xC9\xCD\xBB")), std::string::npos);
}

// DOS and ANSI number the colours differently: blue is 1 in DOS and 4 in ANSI, red the other way
// round. Attribute 0x1F has background 1 and must give 44; a number passed on unchanged would give
// 41, which is why red is ruled out. The foreground 0x0B is bright plus 3, cyan, which is 6 in
// ANSI and so gives 96.
TEST_F(PipeTerminal, DosColoursBecomeTheirAnsiNumbers) {
    fill_screen(' ', 0x07);
    put(3, 3, "BLUE", 0x1F);  // bright white on blue
    put(4, 3, "CYAN", 0x0B);  // light cyan on black
    // The top bit of the attribute is blink and not a bright background: 0xF0 is 0x80 for blink
    // plus 0x70, black on light grey.
    put(5, 3, "BLINK", 0xF0);
    const std::string out = present();
    EXPECT_NE(out.find("\x1b[44m"), std::string::npos) << "blue background";
    EXPECT_EQ(out.find("\x1b[41m"), std::string::npos) << "no red background";
    EXPECT_NE(out.find("\x1b[97m"), std::string::npos) << "bright white";
    EXPECT_NE(out.find("\x1b[96m"), std::string::npos) << "bright cyan";
    // Curses may join a reset to the blink attribute, so both forms are accepted.
    EXPECT_TRUE(std::regex_search(out, std::regex("\x1b\\[(0;)?5m")))
        << "blink " << testing::PrintToString(out);
}

TEST_F(PipeTerminal, CursorFollowsTheScreenState) {
    ScreenState& s = screen_state();
    // Sends the blank screen first, so that the next present holds only the cursor's own changes.
    present();
    s.cursor_visible = true;
    s.cursor_row = 5;
    s.cursor_col = 10;
    const std::string shown = present();
    // The screen state counts from 0 and the terminal from 1, so row 5, column 10 becomes 6;11.
    EXPECT_NE(shown.find("\x1b[6;11H"), std::string::npos)
        << "moved to row 5 column 10 " << testing::PrintToString(shown);
    EXPECT_NE(shown.find("\x1b[?25h"), std::string::npos) << "made visible";
    EXPECT_EQ(present(), "");
    s.cursor_visible = false;
    EXPECT_NE(present().find("\x1b[?25l"), std::string::npos) << "hidden";
    s.cursor_col = 20;
    EXPECT_EQ(present(), "") << "a hidden cursor is not moved";
}

TEST_F(PipeTerminal, BellIsTheTerminalBell) {
    // The count is compared with its earlier value, so the test does not depend on beeps rung
    // before it.
    const long before = bell_count();
    ring_bell();
    const std::string out = drain(output[0]);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\a');
    EXPECT_EQ(bell_count(), before + 1);
}

TEST_F(PipeTerminal, KeysArriveAsSystemCodes) {
    struct Case {
        const char* typed;
        int code;
    };
    // The literals for Esc with a digit are split because a hex escape takes in every hex digit
    // that follows: written in one piece, the 1 would become part of the escape. Esc with a digit
    // stands for a function key, so Esc 1 gives the same code as the F1 sequence, and 0 counts as
    // ten.
    const Case cases[] = {
        {"a", 'a'},
        {"\r", 0x0D},
        {"\x7f", 0x08},
        {"\t", 0x09},
        {"\x1bOP", 0xBB},
        {"\x1b[21~", 0xC4},
        {"\x1bOA", 0xC8},
        {"\x1bOB", 0xD0},
        {"\x1b[5~", 0xC9},
        {"\x1b[6~", 0xD1},
        {"\x1b[3~", 0xD3},
        {"\x1b[Z", 0x8F},
        {"\x1bOH", 0xC7},
        {"\x1bOF", 0xCF},
        {"\x1b"
         "1",
         0xBB},
        {"\x1b"
         "0",
         0xC4},
        {"\xc3\xa9", 0x82},
        {"\x1b", 0x1B},
    };
    // Each key is read before the next is typed. The lone Esc at the end thus has nothing after it
    // to combine with and comes back as Esc itself.
    for (const auto& c : cases) {
        type(c.typed);
        EXPECT_EQ(read_key(), c.code) << "typed " << testing::PrintToString(std::string(c.typed));
    }
}

TEST_F(PipeTerminal, MeaninglessKeysAreDroppedAndCtrlCBeeps) {
    const long before = bell_count();
    // F11, an unknown sequence, Alt+x, Ctrl-C, a character outside the code page, then 'z'.
    type("\x1b[23~\x1b[99;9~\x1bx\x03\xe2\x82\xacz");
    // A single read_key passes over everything before the z. The count rises by one for the five
    // inputs dropped, so the others go without a sound.
    EXPECT_EQ(read_key(), 'z');
    EXPECT_EQ(bell_count(), before + 1);
}

TEST_F(PipeTerminal, WaitingKeyIsNotLostAndDiscardDrainsAll) {
    EXPECT_FALSE(key_is_waiting());
    type("x");
    EXPECT_TRUE(key_is_waiting());
    // Asking twice shows that looking does not use up the key: it is still there for read_key.
    EXPECT_TRUE(key_is_waiting());
    EXPECT_EQ(read_key(), 'x');
    EXPECT_FALSE(key_is_waiting());

    type(
        "\x1b"
        "5");
    EXPECT_TRUE(key_is_waiting());
    EXPECT_EQ(read_key(), 0xBF);

    // The arrow at the end is a sequence of three bytes. Discarding must take all of it, or its
    // tail would turn up later as typed characters.
    type("abc\x1bOA");
    discard_keys();
    EXPECT_FALSE(key_is_waiting());
    type("d");
    EXPECT_EQ(read_key(), 'd');
}

TEST_F(PipeTerminal, LostInputEndsTheProgramLikeAHangUp) {
    // The fast style forks this process as it stands, so the child has the running terminal and
    // the same pipes. What the child writes while restoring the screen can therefore be read by
    // the parent below.
    GTEST_FLAG_SET(death_test_style, "fast");
    ::close(input[1]);
    // The writing end is closed so that read_key meets the end of its input. The -1 keeps stop
    // from closing the same number a second time.
    input[1] = -1;
    EXPECT_EXIT(read_key(), testing::KilledBySignal(SIGHUP), "");
    EXPECT_NE(drain(output[0]).find("\x1b[?1049l"), std::string::npos) << "restored before ending";
}

TEST_F(PipeTerminal, ConsoleMessageWaitsForTheEnd) {
    queue_console_text("INSUFFICIENT MEMORY\nPROGRAM ABORTED\n");
    // Text queued while curses owns the screen is held back; terminal_stop writes it out after
    // leaving the alternate screen, where it stays visible.
    EXPECT_EQ(drain(output[0]).find("PROGRAM ABORTED"), std::string::npos);
    terminal_stop();
    const std::string after = drain(output[0]);
    const size_t at = after.find("INSUFFICIENT MEMORY\nPROGRAM ABORTED\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(after.find("\x1b[?1049l"), std::string::npos) << "alternate screen left";
    EXPECT_LT(after.find("\x1b[?1049l"), at) << "the message comes after the screen is restored";
    terminal_stop();  // a second stop changes nothing
    EXPECT_EQ(drain(output[0]), "");
}

TEST_F(PipeTerminal, WithoutAnAlternateScreenTheScreenIsClearedAtTheEnd) {
    stop();
    // The vt100 description has no alternate screen to leave, so the end of the program must home
    // the cursor and erase instead. Its strings also carry delays in terminfo's $<...> notation,
    // which have to be interpreted and not copied to the output.
    start(25, 80, "vt100");
    put(0, 0, "SCREEN", 0x70);
    EXPECT_NE(present().find("SCREEN"), std::string::npos);
    terminal_stop();
    const std::string after = drain(output[0]);
    EXPECT_NE(after.find("\x1b[H\x1b[J"), std::string::npos) << testing::PrintToString(after);
    EXPECT_EQ(after.find("$<"), std::string::npos) << "padding is not sent as text";
}

TEST_F(PipeTerminal, OtherTerminalsSequencesGiveTheirKeys) {
    // PuTTY's and rxvt's F1-F4 and the Linux console's F1-F5, which the
    // xterm description this terminal runs with does not list.
    type("\x1b[11~\x1b[14~\x1b[[A\x1b[[E");
    // Two different sequences for F1 give one code. The codes run on from there: F4 is 0xBB + 3 =
    // 0xBE and F5 is 0xBB + 4 = 0xBF.
    EXPECT_EQ(read_key(), 0xBB);
    EXPECT_EQ(read_key(), 0xBE);
    EXPECT_EQ(read_key(), 0xBB);
    EXPECT_EQ(read_key(), 0xBF);
}

TEST_F(PipeTerminal, InvalidByteIsRefusedAndTypingGoesOn) {
    // 0x81 is a character neither in UTF-8 nor in Latin-1.
    type("\x81te\r\x1b[A\x0c\x7f");
    // The bad byte is reported as a key of its own, not dropped in silence, and it does not take
    // the following t with it as part of a longer character.
    EXPECT_EQ(read_key(), key::INVALID);
    EXPECT_EQ(read_key(), 't');
    EXPECT_EQ(read_key(), 'e');
    EXPECT_EQ(read_key(), key::ENTER);
    EXPECT_EQ(read_key(), key::UP);
    EXPECT_EQ(read_key(), key::BACKSPACE) << "Ctrl-L is no key";
}

TEST_F(PipeTerminal, SequenceArrivingLateOverASlowLinkIsStillItsKey) {
    type("\x1b");
    usleep(100 * 1000);
    type("[A");
    EXPECT_EQ(read_key(), key::UP);
    type("\x1b");
    usleep(100 * 1000);
    // Esc O M is what the keypad's Enter sends in application mode; it gives the same key as a
    // carriage return.
    type("OM");
    EXPECT_EQ(read_key(), key::ENTER);
}

TEST_F(PipeTerminal, EscThenADigitAtHumanSpeed) {
    type("\x1b");
    // This call already meets the Esc but cannot yet say what it is, so it reports no key and
    // keeps the Esc. The 9 that comes 300 ms later is still joined to it.
    EXPECT_FALSE(key_is_waiting()) << "Esc waits for a digit";
    usleep(300 * 1000);
    type("9");
    // The digit n gives 0xBA + n, so 9 gives 0xC3.
    EXPECT_EQ(read_key(), 0xC3);
    // Esc Esc is Esc without waiting for the window.
    type("\x1b\x1b");
    EXPECT_TRUE(key_is_waiting());
    EXPECT_EQ(read_key(), 0x1B);
    // The second Esc is used up in settling the first; the pair gives one key and not two.
    EXPECT_FALSE(key_is_waiting());
}

TEST_F(PipeTerminal, BracketedPasteIsAskedForAndGivenBack) {
    // The terminal is started by hand here because start would drain the request for bracketed
    // paste before the test could see it.
    stop();
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    std::string error;
    ASSERT_TRUE(terminal_start_on(input[0], output[1], "xterm-256color", &error)) << error;
    EXPECT_NE(drain(output[0]).find("\x1b[?2004h"), std::string::npos);
    // Read key by key, a paste loses its markers and its line end: the carriage return between b
    // and c is not given as ENTER, as a typed one would be.
    type("\x1b[200~ab\rc\x1b[201~");
    EXPECT_EQ(read_key(), 'a');
    EXPECT_EQ(read_key(), 'b');
    EXPECT_EQ(read_key(), 'c');
    // Whole, for an editor that takes it so, with its line ends.
    type("\x1b[200~ab\r\nc\x1b[201~x");
    std::vector<int> paste;
    // The whole paste arrives as one key with its content in the vector. Carriage return and line
    // feed are each kept as an ENTER, which makes five entries for ab, the line end and c.
    EXPECT_EQ(read_key_or_paste(&paste), key::PASTE);
    EXPECT_EQ(paste, (std::vector<int>{'a', 'b', key::ENTER, key::ENTER, 'c'}));
    EXPECT_EQ(read_key_or_paste(&paste), 'x');
    terminal_stop();
    EXPECT_NE(drain(output[0]).find("\x1b[?2004l"), std::string::npos);
}

TEST_F(PipeTerminal, PlainAsciiForATerminalThatIsNotUtf8) {
    stop();
    // The preference takes effect when the terminal starts. It is set back at once, so that later
    // tests get UTF-8 again, while the terminal just started goes on in ASCII.
    terminal_prefer_ascii(true);
    start(25, 80);
    terminal_prefer_ascii(false);
    fill_screen(' ', 0x07);
    // Two corners with a line between them, an up arrow and an e with an acute accent in code page
    // 437; each must become one ASCII character, or the columns to its right would shift.
    const std::uint8_t box[] = {0xC9, 0xCD, 0xBB, 0x18, 0x82};
    for (int i = 0; i < 5; ++i) screen_state().cells[2][10 + i] = {box[i], 0x07};
    const std::string out = present();
    EXPECT_NE(out.find("+=+^e"), std::string::npos) << testing::PrintToString(out);
    // These are the first two of the three UTF-8 bytes that the double box lines used here have in
    // common.
    EXPECT_EQ(out.find("\xe2\x95"), std::string::npos) << "no UTF-8 box lines";
}

TEST_F(PipeTerminal, CtrlLSendsTheWholeScreenAgain) {
    fill_screen('.', 0x07);
    put(10, 5, "KEPT", 0x70);
    present();
    EXPECT_EQ(present(), "") << "nothing changed";
    // The test does not call present after this: read_key itself repaints when it meets Ctrl-L,
    // then goes on to return the q.
    type("\x0cq");
    EXPECT_EQ(read_key(), 'q') << "Ctrl-L is no key";
    const std::string out = drain(output[0]);
    EXPECT_NE(out.find("KEPT"), std::string::npos);
    EXPECT_NE(out.find("\x1b[H\x1b[2J"), std::string::npos) << testing::PrintToString(out);
}

TEST_F(PipeTerminal, TerminalThatCannotPlaceTheCursorIsRefused) {
    // SetUp has already started a terminal, so it is stopped first. The test uses pipes of its
    // own, and the fixture's descriptors stay at -1 for TearDown.
    stop();
    std::string error;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(terminal_start_on(fds[0], fds[1], "dumb", &error));
    EXPECT_NE(error.find("\"dumb\" cannot place the cursor"), std::string::npos) << error;
    EXPECT_FALSE(terminal_active());
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(PipeTerminal, UnknownTerminalTypeIsRefused) {
    stop();
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    std::string error;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(terminal_start_on(fds[0], fds[1], "no-such-terminal-type", &error));
    EXPECT_NE(error.find("no-such-terminal-type"), std::string::npos) << error;
    // A refused start must leave no half-started terminal behind, since TearDown still calls
    // terminal_stop.
    EXPECT_FALSE(terminal_active());
    ::close(fds[0]);
    ::close(fds[1]);
}

// Only a terminal of exactly 24 rows is asked to grow, and it keeps its width: 24 x 132 is asked
// for 25 rows of 132 columns and is given back 24 rows of 132. At 20 rows no request is sent.
// Where nothing was asked, nothing may be given back either.
TEST_F(PipeTerminal, TwentyFourRowsAreAskedToBecomeTwentyFiveAndGivenBack) {
    struct Case {
        const char* term_name;
        int rows, cols;
        bool asked;
    };
    const Case cases[] = {
        {"xterm-256color", 24, 80, true},  {"xterm-256color", 24, 132, true},
        {"xterm-256color", 25, 80, false}, {"xterm-256color", 20, 80, false},
        {"screen", 24, 80, false},  // tmux and screen cannot be resized from inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term_name) + " " + std::to_string(c.rows));
        stop();
        setenv("LINES", std::to_string(c.rows).c_str(), 1);
        setenv("COLUMNS", std::to_string(c.cols).c_str(), 1);
        ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
        fcntl(output[0], F_SETFL, O_NONBLOCK);
        std::string error;
        ASSERT_TRUE(terminal_start_on(input[0], output[1], c.term_name, &error)) << error;
        const std::string ask = "\x1b[8;25;" + std::to_string(c.cols) + "t";
        const std::string back =
            "\x1b[8;" + std::to_string(c.rows) + ";" + std::to_string(c.cols) + "t";
        EXPECT_EQ(drain(output[0]).find(ask) != std::string::npos, c.asked);
        // Stops only the terminal and leaves the pipe open, so that the bytes sent on ending can
        // still be read. The fixture's stop closes the pipes at the next round or in TearDown.
        terminal_stop();
        EXPECT_EQ(drain(output[0]).find(back) != std::string::npos, c.asked);
    }
}

TEST_F(PipeTerminal, SmallTerminalAsksToBeEnlarged) {
    stop();
    start(20, 60);
    fill_screen(' ', 0x07);
    put(0, 0, "SCREEN", 0x07);
    const std::string out = present();
    // Sizes are shown as columns by rows, the reverse of the order in which start takes them. The
    // notice replaces the program's screen entirely, so no part of SCREEN may appear.
    EXPECT_NE(out.find("60 x 20"), std::string::npos) << out;
    EXPECT_NE(out.find("80 x 25"), std::string::npos) << out;
    EXPECT_NE(out.find("-geometry 80x25"), std::string::npos) << "says how";
    EXPECT_EQ(out.find("SCREEN"), std::string::npos);
    EXPECT_EQ(present(), "");
    type("ab");
    EXPECT_FALSE(key_is_waiting()) << "keys typed while too small are dropped";
}

// A pseudo-terminal whose size the test changes, as a terminal window does.
class PtyTerminal : public testing::Test {
protected:
    // LINES and COLUMNS must be unset, because curses would prefer them to the size of the
    // pseudo-terminal and the resizes would go unnoticed. The window starts at 20 rows by 60
    // columns, too small for the program's screen. The program's side is the slave, for input and
    // output alike; the test plays the terminal window on the master.
    void SetUp() override {
        unsetenv("LINES");
        unsetenv("COLUMNS");
        struct winsize ws {
            20, 60, 0, 0
        };
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &ws), 0);
        fcntl(master, F_SETFL, O_NONBLOCK);
        fill_screen(' ', 0x07);
        put(1, 1, "HALVERIN", 0x0F);
        std::string error;
        ASSERT_TRUE(terminal_start_on(slave, slave, "xterm-256color", &error)) << error;
    }
    void TearDown() override {
        terminal_stop();
        ::close(slave);
        ::close(master);
    }
    void resize(unsigned short rows, unsigned short cols) {
        struct winsize ws {
            rows, cols, 0, 0
        };
        ioctl(master, TIOCSWINSZ, &ws);
        // The pseudo-terminal is not this process's controlling terminal, so the kernel does not
        // send it the signal when the size changes. Raising it here stands in for that, and the
        // handler has run by the time resize returns.
        raise(SIGWINCH);
    }
    // What the terminal has sent, read until it holds text or a second passes.
    std::string read_until(std::string_view text) {
        std::string out;
        // At most 100 rounds of 10 ms make up the second. The search runs over everything
        // collected so far, so text split between two reads is still found. Callers that expect
        // the text to be absent wait the full second.
        for (int i = 0; i < 100 && out.find(text) == std::string::npos; ++i) {
            struct pollfd p {
                master, POLLIN, 0
            };
            poll(&p, 1, 10);
            out += drain(master);
        }
        return out;
    }
    void type(std::string_view keys) { ASSERT_GT(::write(master, keys.data(), keys.size()), 0); }

    int master = -1;
    int slave = -1;
};

// A read or a program shows the screen between its steps and reads no key.
TEST_F(PtyTerminal, ResizeAndCtrlLAreTakenAtTheNextUpdateWithoutReadingKeys) {
    present_screen();
    EXPECT_NE(read_until("60 x 20").find("60 x 20"), std::string::npos);
    resize(25, 80);
    present_screen();
    EXPECT_NE(read_until("HALVERIN").find("HALVERIN"), std::string::npos);
    resize(20, 60);
    present_screen();
    EXPECT_NE(read_until("60 x 20").find("60 x 20"), std::string::npos);
    resize(25, 80);
    // One update has to bring both the return from the notice and this new text, so the old
    // HALVERIN must be sent again along with PROGRESS.
    put(2, 1, "PROGRESS", 0x07);
    present_screen();
    const std::string back = read_until("PROGRESS");
    EXPECT_NE(back.find("HALVERIN"), std::string::npos) << "the whole screen again";
    EXPECT_NE(back.find("PROGRESS"), std::string::npos);

    // A negative check that also empties the master, so that the HALVERIN found below can only
    // come from the repaint.
    EXPECT_EQ(read_until("HALVERIN").find("HALVERIN"), std::string::npos) << "nothing changed";
    type("\x0c");
    usleep(50 * 1000);
    present_screen();
    EXPECT_NE(read_until("HALVERIN").find("HALVERIN"), std::string::npos) << "Ctrl-L repaints";
}

TEST_F(PtyTerminal, SizeAskedForIsGivenBackOnlyIfTheWindowStillHasIt) {
    struct Case {
        unsigned short rows, cols;  // the window's size at the end
        bool given_back;
    };
    // The size is given back only when both dimensions are still those asked for. In the last case
    // the 25 rows match but the 100 columns do not, so the window is left alone.
    for (const Case c : {Case{25, 80, true}, Case{30, 100, false}, Case{25, 100, false}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        terminal_stop();
        // Clears what the previous round sent, or its sequences could satisfy the searches of this
        // one.
        drain(master);
        struct winsize ws {
            24, 80, 0, 0
        };
        ioctl(master, TIOCSWINSZ, &ws);
        std::string error;
        ASSERT_TRUE(terminal_start_on(slave, slave, "xterm-256color", &error)) << error;
        EXPECT_NE(read_until("\x1b[8;25;80t").find("\x1b[8;25;80t"), std::string::npos);
        resize(c.rows, c.cols);  // the terminal's answer, or the user's own size
        // Lets the terminal code take in the new size before it stops, as the decision to give the
        // size back depends on it.
        present_screen();
        terminal_stop();
        EXPECT_EQ(read_until("\x1b[8;24;80t").find("\x1b[8;24;80t") != std::string::npos,
                  c.given_back);
    }
}

TEST_F(PtyTerminal, ResizeRepaintsAndTheProgramGoesOn) {
    present_screen();
    EXPECT_NE(read_until("60 x 20").find("60 x 20"), std::string::npos);
    type("q");
    EXPECT_FALSE(key_is_waiting()) << "dropped while too small";

    resize(25, 80);
    EXPECT_FALSE(key_is_waiting()) << "the resize is not a key";
    EXPECT_NE(read_until("HALVERIN").find("HALVERIN"), std::string::npos);

    resize(24, 80);
    // Called for its effect and not its answer: looking for a key also takes in the resize and
    // redraws, here with the notice, since 24 rows are one too few.
    key_is_waiting();
    EXPECT_NE(read_until("80 x 24").find("80 x 24"), std::string::npos);

    // A window larger than 80 x 25 is no obstacle; the program's screen comes back and keys count
    // again.
    resize(30, 100);
    key_is_waiting();
    EXPECT_NE(read_until("HALVERIN").find("HALVERIN"), std::string::npos);
    type("k");
    EXPECT_EQ(read_key(), 'k');
}

}  // namespace
}  // namespace qn::platform
