/*
 * Exercises the text screen and keyboard layer by calling its functions and reading characters,
 * colours, cursor and keys back. The drawing tests first call paint_screen_colours or
 * clear_screen, because the screen is state outside the fixture, and the fixture is plain
 * testing::Test, which resets nothing. The keyboard test queues its keys first and then runs the
 * reading code inside run_scripted.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/keys.h"

namespace qn {
namespace {

using ScreenTest = ::testing::Test;

// Printed text takes over the attribute already in each cell, so the same word shows as ATTR_WORK
// in row 10 and as ATTR_BRIGHT in row 3.
TEST_F(ScreenTest, PrintingNeverChangesColours) {
    paint_screen_colours();
    print_at(10, 5, "CHANNEL");
    print_at(3, 41, "CHANNEL");
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(screen_cell(10, 5 + i).attr, ATTR_WORK);
        EXPECT_EQ(screen_cell(3, 41 + i).attr, ATTR_BRIGHT);
    }
    EXPECT_EQ(test::text_at(10, 5, 7), "CHANNEL");
    // The last print began at column 41 and wrote seven characters, so the cursor stands at 41 + 7
    // = 48.
    EXPECT_EQ(platform::screen_state().cursor_col, 48);  // behind the text
}

TEST_F(ScreenTest, ColourBandsOfTheStandardScreen) {
    paint_screen_colours();
    struct Case {
        int row, column;
        std::uint8_t attr;
    };
    // Many entries sit in pairs on both sides of a band edge. In row 2 the bright band still holds
    // at column 10 and has ended at 11, and it holds again at 34 and has ended at 35. Moving a
    // band by one column therefore fails here.
    const Case cases[] = {
        {0, 0, ATTR_NORMAL},  {1, 1, ATTR_WORK},     {2, 1, ATTR_BRIGHT},    {2, 10, ATTR_BRIGHT},
        {2, 11, ATTR_WORK},   {2, 20, ATTR_BRIGHT},  {2, 34, ATTR_BRIGHT},   {2, 35, ATTR_WORK},
        {3, 29, ATTR_BRIGHT}, {3, 30, ATTR_WORK},    {4, 39, ATTR_BRIGHT},   {1, 40, ATTR_NORMAL},
        {2, 78, ATTR_WORK},   {3, 41, ATTR_BRIGHT},  {4, 78, ATTR_BRIGHT},   {4, 79, ATTR_NORMAL},
        {5, 5, ATTR_NORMAL},  {6, 1, ATTR_WORK},     {20, 78, ATTR_WORK},    {20, 79, ATTR_NORMAL},
        {21, 5, ATTR_NORMAL}, {22, 0, ATTR_KEY_BAR}, {24, 79, ATTR_KEY_BAR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screen_cell(c.row, c.column).attr, c.attr) << c.row << "," << c.column;
}

// Unhighlighting does not bring back the colour a cell had before. It picks one attribute from the
// row alone, so highlighting and unhighlighting is no round trip where a row has several bands.
TEST_F(ScreenTest, UnhighlightTakesTheBandOfTheRowOnly) {
    paint_screen_colours();
    print_at(2, 20, "ABC");
    for (int row : {22, 10, 2}) highlight_field(row, 20, 3);
    EXPECT_EQ(screen_cell(10, 21).attr, ATTR_HIGHLIGHT);
    for (int row : {22, 10, 2}) unhighlight_field(row, 20, 3);
    EXPECT_EQ(screen_cell(22, 21).attr, ATTR_KEY_BAR);
    EXPECT_EQ(screen_cell(10, 21).attr, ATTR_WORK);
    EXPECT_EQ(screen_cell(2, 21).attr, ATTR_NORMAL);  // although painted bright white
    EXPECT_EQ(test::text_at(2, 20, 3), "ABC");
    // The field covers columns 4 and 5, and the check reads its last cell.
    highlight_field_blinking(12, 4, 2);
    EXPECT_EQ(screen_cell(12, 5).attr, ATTR_BLINKING);
}

// A box is drawn when row + height is at most 23 and column + width is below 79. One that breaks
// either limit is skipped whole, not clipped, so even its first corner stays blank.
TEST_F(ScreenTest, BoxesMustEndAboveTheKeyBarAndLeftOfTheBorder) {
    paint_screen_colours();
    draw_double_box(19, 10, 5, 20);  // row + height = 24
    EXPECT_EQ(screen_cell(19, 10).ch, ' ');
    draw_double_box(18, 10, 5, 20);  // row + height = 23
    // The far corner is at row 18 + 5 - 1 = 22 and column 10 + 20 - 1 = 29, so height and width
    // include the frame itself.
    EXPECT_EQ(screen_cell(18, 10).ch, 0xC9);
    EXPECT_EQ(screen_cell(18, 29).ch, 0xBB);
    EXPECT_EQ(screen_cell(22, 10).ch, 0xC8);
    EXPECT_EQ(screen_cell(22, 29).ch, 0xBC);
    EXPECT_EQ(screen_cell(18, 15).ch, 0xCD);
    EXPECT_EQ(screen_cell(20, 10).ch, 0xBA);
    // Here row + height is only 11, so nothing but the column limit can refuse the box.
    draw_double_box(8, 60, 3, 19);  // column + width = 79
    EXPECT_EQ(screen_cell(8, 60).ch, ' ');

    // Nothing is saved for a box that does not fit.
    print_at(20, 40, "X");
    // 19 + 5 = 24 breaks the row limit again. Had the area been saved and restored, the "X" would
    // have come back over the "Y".
    save_screen_area(19, 40, 5, 5);
    print_at(20, 40, "Y");
    restore_screen_area(19, 40, 5, 5);
    EXPECT_EQ(test::text_at(20, 40, 1), "Y");
}

TEST_F(ScreenTest, SavedAreaComesBackWithItsColours) {
    paint_screen_colours();
    print_at(8, 10, "KEEP ME");
    // The save must come before the window is cleared, and the restore names the same rectangle.
    save_screen_area(7, 5, 4, 20);
    clear_window(7, 5, 4, 20, ATTR_BOX);
    // The frame puts a corner into cell (7, 5), so the blank found there at the end shows that
    // characters outside the text come back too.
    draw_double_box(7, 5, 4, 20);
    EXPECT_EQ(screen_cell(8, 10).attr, ATTR_BOX);
    restore_screen_area(7, 5, 4, 20);
    EXPECT_EQ(test::text_at(8, 10, 7), "KEEP ME");
    EXPECT_EQ(screen_cell(8, 10).attr, ATTR_WORK);
    EXPECT_EQ(screen_cell(7, 5).ch, ' ');
}

// A refused read leaves the string as it was, while a read of blank cells empties it.
TEST_F(ScreenTest, ReadScreenTextCutsTrailingBlanksAndKeepsBounds) {
    paint_screen_colours();
    print_at(7, 3, "AB");
    std::string text = "old";
    read_screen_text(7, 3, text, 5);
    EXPECT_EQ(text, "AB");
    read_screen_text(8, 3, text, 5);
    EXPECT_EQ(text, "");
    // The read before this one emptied the string, so it is filled again to tell a refusal from a
    // blank result.
    text = "old";
    read_screen_text(0, 3, text, 5);  // row 0 is refused
    EXPECT_EQ(text, "old");
    // Five characters from column 75 would end at column 79.
    read_screen_text(7, 75, text, 5);  // ends past column 78
    EXPECT_EQ(text, "old");
}

TEST_F(ScreenTest, ConsoleOutputRules) {
    clear_screen();
    // A newline continues at column 0 of the next row, not below the column where the text began.
    print_at(5, 70, "AB\nCD");
    EXPECT_EQ(test::text_at(5, 70, 2), "AB");
    EXPECT_EQ(test::text_at(6, 0, 2), "CD");
    print_at(7, 78, "XYZ");  // wraps at the right edge
    EXPECT_EQ(test::text_at(7, 78, 2), "XY");
    EXPECT_EQ(test::text_at(8, 0, 1), "Z");
    // The cursor gets a known place first, because the print with row -1 writes wherever it
    // stands.
    move_cursor(3, 3);
    print_at(-1, 5, "Q");  // the move is ignored, the text goes to the cursor
    EXPECT_EQ(test::text_at(3, 3, 1), "Q");
    repeat_char(9, 2, 0xCD, 4);
    EXPECT_EQ(test::text_at(9, 2, 4), "\xCD\xCD\xCD\xCD");
}

// Clearing blanks the characters in columns 1 to 78 and touches neither the border columns 0 and
// 79 nor an attribute, so a highlight survives it.
TEST_F(ScreenTest, ClearingTheWorkAreaKeepsColoursAndBorders) {
    paint_screen_colours();
    highlight_field(10, 5, 4);
    print_at(10, 0,
             "\xBA"
             "TEXT");
    print_at(10, 79, "\xBA");
    clear_work_area();
    EXPECT_EQ(test::text_at(10, 0, 1), "\xBA");
    EXPECT_EQ(screen_cell(10, 79).ch, 0xBA);
    EXPECT_EQ(test::text_at(10, 1, 78), std::string(78, ' '));
    EXPECT_EQ(screen_cell(10, 5).attr, ATTR_HIGHLIGHT);
    print_at(12, 1, "A");
    print_at(13, 1, "B");
    clear_work_rows(13, 1);
    EXPECT_EQ(test::text_at(12, 1, 1), "A");
    EXPECT_EQ(test::text_at(13, 1, 1), " ");
}

TEST_F(ScreenTest, GetKeyKeepsTypeAheadInOrder) {
    // The burst keys are waiting together, so "B" is reported as soon as "A" is read. "C" comes
    // from script_keys and is not reported as waiting, yet get_key still receives it.
    test::script_burst({'A', 'B'});
    test::script_keys({'C'});
    ASSERT_TRUE(test::run_scripted([] {
        EXPECT_EQ(get_key(), 'A');
        EXPECT_TRUE(key_waiting());
        EXPECT_EQ(get_key(), 'B');
        EXPECT_FALSE(key_waiting());
        EXPECT_EQ(get_key(), 'C');
    }));
    test::script_burst({key::F1, key::F2});
    ASSERT_TRUE(test::run_scripted([] {
        // Reading F1 leaves F2 in the queue, which gives flush_keyboard something to discard.
        EXPECT_EQ(platform::read_key(), key::F1);  // nothing read yet
        EXPECT_TRUE(key_waiting());
        flush_keyboard();
        EXPECT_FALSE(key_waiting());
    }));
}

TEST_F(ScreenTest, BeepRingsTheBell) {
    // The bell count is not reset between tests, so only its increase is compared.
    const long before = platform::bell_count();
    beep();
    EXPECT_EQ(platform::bell_count(), before + 1);
}

}  // namespace
}  // namespace qn
