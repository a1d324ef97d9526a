/*
 * Checks the fixed parts of the screen: frame, titles, prompts, messages, key labels and message
 * boxes. Each test draws on the simulated screen and reads back cells, text or a whole golden
 * screen. Where a call waits for a key, the test queues keys or callbacks first and makes the call
 * inside run_scripted; a callback looks at the screen while the call is waiting and then returns
 * the key that ends the wait. Bell checks compare with a count taken beforehand.
 */
#include "ui/frame.h"

#include <gtest/gtest.h>

#include "platform/screen.h"
#include "support/harness.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

class FrameTest : public ::testing::Test {
protected:
    ScreenTexts texts;  // the texts the test runs the screen parts with
    void SetUp() override {
        init_workspace_defaults(ws);
        workspace = &ws;
    }
    // Google Test builds a new fixture object for each test, so changes made to this workspace do
    // not carry over to the next one.
    Workspace ws{};
};

// One entry per key, F1 to F10 in order. A bar splits a label over the two rows of the key bar,
// and an empty string leaves its key unlabelled.
const KeyTexts SAMPLE_LABELS = {"HELP", "READ| RADIO", "GET|FILE",      "",          "|LOW",
                                "",     "SAVE|FILE",   "PROGRAM|RADIO", "MODIFY|ID", "  EXIT"};

// A box answers only a key pressed after it was drawn: keys typed before it
// (behind the key that led to it) are dropped, whatever they are.
TEST_F(FrameTest, KeysTypedBeforeABoxDoNotAnswerIt) {
    struct Case {
        const char* name;
        std::string_view allowed;
        std::initializer_list<int> burst;  // the first leads to the box
        int answer;                        // pressed once the box shows
    };
    // Has to outlive cases, whose allowed member is only a view of these characters.
    const std::string f8_f10 = {char(key::F8), char(key::F10)};
    const Case cases[] = {
        {"exit confirmed ahead", "*", {'x', key::F2}, key::F10},
        {"save over a file confirmed ahead", f8_f10, {'x', key::F8, key::F8}, key::F10},
        {"program confirmed ahead", "*", {'x', key::F2, key::F2}, key::ESC},
    };
    for (const Case& c : cases) {
        test::start_headless();
        // The leading x is read by get_key; what follows is already waiting when the box opens. In
        // the second case both F8s would be accepted answers, yet the box has to return the F10
        // pressed later.
        test::script_burst(c.burst);
        test::then(c.answer, [] { EXPECT_TRUE(test::screen_shows("CONFIRM")); });
        int answered = 0;
        ASSERT_TRUE(test::run_scripted([&] {
            EXPECT_EQ(get_key(), 'x');
            EXPECT_EQ(show_message_box(texts, "CONFIRM", c.allowed, &answered), ScreenResult::ok);
        })) << c.name;
        EXPECT_EQ(answered, c.answer) << c.name;
        // Nothing left over shows that the early keys were thrown away and not just passed over.
        EXPECT_EQ(test::keys_left(), 0u) << c.name;
    }
}

// Keys typed while an operation that waits on no key runs are dropped at its end.
TEST_F(FrameTest, KeysTypedDuringALongOperationAreDroppedAtItsEnd) {
    test::script_burst({'x', key::F8, key::F8});
    // Unlike the burst, this key does not count as waiting until it is asked for, so it survives
    // the drop and is read afterwards.
    test::script_keys({'y'});
    ASSERT_TRUE(test::run_scripted([] {
        {
            // The drop happens when this object is destroyed at the closing brace. It needs a
            // name: an unnamed temporary would be gone before the first key was read.
            const KeysTypedMeanwhileDropped operation;
            EXPECT_EQ(get_key(), 'x');
            EXPECT_TRUE(key_waiting());
        }
        EXPECT_FALSE(key_waiting());
        EXPECT_EQ(get_key(), 'y');
    }));
}

TEST_F(FrameTest, TitleScreenWaitsForAKey) {
    // Compares the screen while the title is up, then supplies the key that lets show_title_screen
    // return.
    test::script_action([] {
        test::expect_golden_screen("title_screen");
        return int('x');
    });
    ASSERT_TRUE(test::run_scripted(show_title_screen));
    EXPECT_EQ(test::keys_left(), 0u);
}

TEST_F(FrameTest, BareFrameWithEveryText) {
    set_field(ws, wsf::model_number, "P52MQW3140");
    draw_screen_frame();
    show_screen_title("GET-SAVE/GET FILE");
    show_prompt("Select Function Key F1 - F10.|Second prompt line");
    show_message("Archive File Loaded OK.|Second message line");
    // The status shares row 4 with the second line of a message, so the order of these two calls
    // matters to the golden screen.
    show_status("Status text");
    show_key_labels(SAMPLE_LABELS);
    test::expect_golden_screen("frame");
}

TEST_F(FrameTest, MessageBoxesOfOneAndEightLines) {
    draw_screen_frame();
    show_key_labels(SAMPLE_LABELS);
    test::script_action([&] {
        test::expect_golden_screen("box_one_line");
        return int(key::F2);
    });
    test::script_action([&] {
        test::expect_golden_screen("box_eight_lines");
        return int(key::F10);
    });
    ASSERT_TRUE(test::run_scripted([&] {
        int k = 0;
        EXPECT_EQ(show_message_box(texts, "Press F2 to EXIT PROGRAM.", "*", &k), ScreenResult::ok);
        EXPECT_EQ(k, key::F2);
        // The literals join into one text. Each double bar makes an empty line, and those two
        // count towards the eight.
        EXPECT_EQ(show_message_box(
                      texts,
                      " WARNING:  Workspace has Not Been Saved !!!||READING the Radio Will "
                      "Replace the Workspace| with the Contents of the Radio's Codeplug.||   "
                      "Press F2 to Read the Radio's Codeplug.|   Press Any Other Key to Cancel "
                      "Request.|Eighth line",
                      "*", &k),
                  ScreenResult::ok);
        EXPECT_EQ(k, key::F10);
    }));
}

TEST_F(FrameTest, BoxGeometry) {
    draw_screen_frame();
    test::script_action([&] {
        // One line: 5 rows high from row 11; width = line + 4, centred.
        EXPECT_EQ(screen_cell(11, 36).ch, 0xC9);
        EXPECT_EQ(screen_cell(15, 36).ch, 0xC8);
        EXPECT_EQ(screen_cell(11, 43).ch, 0xBB);
        EXPECT_EQ(test::text_at(13, 38, 4), "ABCD");
        EXPECT_EQ(screen_cell(12, 38).attr, ATTR_BOX);
        return int('a');
    });
    // A null pointer is passed for the answer when the caller does not need to know which key was
    // pressed.
    ASSERT_TRUE(test::run_scripted([this] { show_message_box(texts, "ABCD", "*", nullptr); }));
}

// A box that holds a field is laid out and drawn as the message box of the
// same text, without waiting for a key; its field goes at the text cells.
TEST_F(FrameTest, FieldBoxIsTheMessageBoxOfItsText) {
    constexpr std::string_view TEXT = "Enter Number:   __|Press F10 to Cancel.";
    draw_screen_frame();
    // Lies within the area of the box, so the comparison after close_box fails if the covered
    // cells are not put back.
    print_at(12, 30, "UNDER THE BOX");
    // A copy, not a reference, because the boxes drawn later change the live screen.
    const auto before = platform::screen_state();
    platform::ScreenState message_box{};
    test::script_action([&] {
        // Taken while the message box is still up, as it is gone again once run_scripted returns.
        message_box = platform::screen_state();
        return int('a');
    });
    ASSERT_TRUE(test::run_scripted([&] { show_message_box(texts, TEXT, "*"); }));

    const BoxLayout box = box_layout(TEXT);
    // Two lines plus 4 give height 6. The longer line has 20 characters, so the width is 24 and
    // the left edge (80 - 24) / 2 = 28.
    EXPECT_EQ(box.height, 6);
    EXPECT_EQ(box.width, 24);
    EXPECT_EQ(box.row, 10);
    EXPECT_EQ(box.column, 28);
    EXPECT_EQ(box.text_row(0), 12);
    EXPECT_EQ(box.text_column(), 30);
    EXPECT_TRUE(box_fits(box));
    open_box(box);
    // The label and its spaces fill 16 cells, which puts the field at column 30 + 16 = 46.
    EXPECT_EQ(test::text_at(box.text_row(0), box.text_column() + 16, 2), "__");
    const auto& drawn = platform::screen_state();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(drawn.cells[r][c], message_box.cells[r][c]) << r << "," << c;
    close_box(box);
    const auto& after = platform::screen_state();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(after.cells[r][c], before.cells[r][c]) << r << "," << c;
    // Twelve lines are one more than a box can hold.
    EXPECT_FALSE(box_fits(box_layout("1|2|3|4|5|6|7|8|9|10|11|12")));
}

TEST_F(FrameTest, BoxAllowsOnlyItsKeysAndRestoresEverything) {
    draw_screen_frame();
    print_at(12, 30, "UNDER THE BOX");
    texts.status = "Previous status";
    show_status(texts.status);
    const auto before = platform::screen_state();
    const long bells = platform::bell_count();
    // ENTER and ESC are not among the allowed keys: each rings the bell and leaves the box
    // waiting. F8 then closes it, hence two bells.
    test::script_keys({key::ENTER, key::ESC, key::F8});
    ASSERT_TRUE(test::run_scripted([&] {
        int k = 0;
        EXPECT_EQ(show_message_box(texts, "Press F8 or F10.", "\xC2\xC4", &k), ScreenResult::ok);
        EXPECT_EQ(k, key::F8);
    }));
    EXPECT_EQ(platform::bell_count(), bells + 2);
    const auto& after = platform::screen_state();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            ASSERT_EQ(after.cells[r][c], before.cells[r][c]) << r << "," << c;
}

TEST_F(FrameTest, BoxKeysAreCompared_InUpperCase) {
    draw_screen_frame();
    // The n is turned down. The y is raised to Y before it is compared, and the caller gets the
    // raised form, so allowed keys have to be given in upper case.
    test::script_keys({'n', 'y'});
    ASSERT_TRUE(test::run_scripted([&] {
        int k = 0;
        show_message_box(texts, "Sure?", "Y", &k);
        EXPECT_EQ(k, 'Y');
    }));
}

TEST_F(FrameTest, BoxTooLargeIsRefusedAndDrawsNothing) {
    draw_screen_frame();
    const auto before = platform::screen_state();
    // A value no key would give, to show that a refused box leaves the caller's answer alone.
    int k = -5;
    EXPECT_EQ(show_message_box(texts, "1|2|3|4|5|6|7|8|9|10|11|12", "*", &k),
              ScreenResult::refused);
    // A box is 4 wider than its longest line: 75 characters would need 79 columns and are refused,
    // while the 73 below need 77 and fit.
    EXPECT_EQ(show_message_box(texts, std::string(75, 'W'), "*", &k), ScreenResult::refused);
    EXPECT_EQ(k, -5);
    const auto& after = platform::screen_state();
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_EQ(after.cells[r][c], before.cells[r][c]);
    test::script_keys({'a'});
    EXPECT_TRUE(test::run_scripted([&] {  // eleven lines, the longest of 73, still fit
        EXPECT_EQ(show_message_box(texts, "1|2|3|4|5|6|7|8|9|10|" + std::string(73, 'W'), "*"),
                  ScreenResult::ok);
    }));
}

TEST_F(FrameTest, KeyLabelsSitUnderTheirKeys) {
    paint_screen_colours();
    show_key_labels({"HELP", "|X", "", "", "", "", "", "", "", "EXIT|TWO"});
    EXPECT_EQ(test::text_at(23, 1, 4), "HELP");
    EXPECT_EQ(test::text_at(23, 0, 1), " ");
    EXPECT_EQ(test::text_at(23, 73, 4), "EXIT");
    EXPECT_EQ(test::text_at(24, 73, 3), "TWO");
    EXPECT_EQ(test::text_at(23, 10, 1), "X");  // an empty first piece is skipped
    EXPECT_EQ(test::text_at(24, 10, 1), " ");
    EXPECT_EQ(test::text_at(23, 79, 1), " ");
    // The bar's colour has to reach the last column, beyond the end of the F10 label.
    EXPECT_EQ(screen_cell(23, 79).attr, ATTR_KEY_BAR);
}

TEST_F(FrameTest, OnlyNotValidEntryBeeps) {
    paint_screen_colours();
    const long bells = platform::bell_count();
    show_status("Config File Saved OK.");
    show_message("Archive File Loaded OK.");
    EXPECT_EQ(platform::bell_count(), bells);
    // This text rings once as a status and once as a message, where the ordinary texts above ring
    // not at all.
    show_status(NOT_VALID_ENTRY);
    show_message(NOT_VALID_ENTRY);
    EXPECT_EQ(platform::bell_count(), bells + 2);
    EXPECT_EQ(test::text_at(3, 41, 18), "Not a Valid Entry.");
}

TEST_F(FrameTest, TextRowsClearAndCut) {
    paint_screen_colours();
    show_screen_title(std::string(45, 'T'));
    // Of 45 characters 38 are kept, in columns 1 to 38, and column 39 stays blank.
    EXPECT_EQ(test::text_at(4, 1, 39), std::string(38, 'T') + " ");
    show_page_indicator(3, 12);
    // The page number is padded to two places, which accounts for the second space after the 3.
    // Page 0 of 0 blanks the indicator.
    EXPECT_EQ(test::text_at(3, 1, 13), "PAGE 3  OF 12");
    show_page_indicator(0, 0);
    EXPECT_EQ(test::text_at(3, 1, 13), std::string(13, ' '));
    show_message("One|Two");
    show_message("Three");
    // Two stood here; a message of one line has to clear the second row as well.
    EXPECT_EQ(test::text_at(4, 41, 3), "   ");
    show_status(std::string(50, 'S'));
    EXPECT_EQ(test::text_at(4, 41, 38), std::string(38, 'S'));
    EXPECT_EQ(screen_cell(4, 79).ch, ' ');
    // The explicit length keeps the characters after the zero byte in the string, so it is the
    // display that stops at the zero and blanks the rest.
    show_model_and_serial(std::string("AB\0CD", 5), "12345678901234");
    EXPECT_EQ(test::text_at(2, 20, 15), "AB" + std::string(13, ' '));
    EXPECT_EQ(test::text_at(3, 20, 10), "1234567890");
    EXPECT_EQ(make_title("GET-SAVE", "/GET FILE"), "GET-SAVE/GET FILE");
    // 30 and 12 characters would make 42; the joined title is cut to 39.
    EXPECT_EQ(make_title(std::string(30, 'A'), "/ABCDEFGHIJK").size(), 39u);
}

TEST_F(FrameTest, SerialBusErrorShowsThreeDigits) {
    paint_screen_colours();
    for (auto [code, text] : {std::pair{5, "SERIAL BUS ACCESS ERROR 005!!!"},
                              std::pair{12, "SERIAL BUS ACCESS ERROR 012!!!"}}) {
        // Read afresh for each code, so every error has to ring exactly once. The code is filled
        // with zeros to three digits, 5 becoming 005, and the text is kept in texts.status as well
        // as shown.
        const long bells = platform::bell_count();
        show_serial_bus_error(texts, code);
        EXPECT_EQ(test::text_at(4, 41, 30), text);
        EXPECT_EQ(texts.status, text);
        EXPECT_EQ(platform::bell_count(), bells + 1);
    }
}

TEST_F(FrameTest, KeyListAndFieldLabels) {
    paint_screen_colours();
    KeyTexts texts{};
    texts[0] = "HELP";
    texts[9] = "EXIT";
    show_key_list(texts);
    // The list takes one row per key, F1 on row 9 down to F10 on row 18. F1 is padded so that the
    // dashes line up.
    EXPECT_EQ(test::text_at(9, 7, 10), "F1  - HELP");
    EXPECT_EQ(test::text_at(18, 7, 10), "F10 - EXIT");
    const std::string_view labels[] = {"Receive", "Transmit"};
    // Labels start at row 7, column 2, one to a row, so the second is on row 8; the colons stand
    // in column 20 whatever the length of the label.
    show_field_labels(7, 2, labels, 2, 20);
    EXPECT_EQ(test::text_at(8, 2, 8), "Transmit");
    EXPECT_EQ(test::text_at(8, 20, 1), ":");
}

}  // namespace
}  // namespace qn
