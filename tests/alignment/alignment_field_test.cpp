/*
 * Checks the value slider, the numeric field that draws it, and the poll that shares the wait for
 * a key with a deadline. The slider tests call the drawing code directly and read cells back from
 * a headless screen. The field tests script keys first and then run the editor, which takes the
 * value through a pointer and returns an action telling the caller what to do next. An accepted
 * entry reaches both the value and the workspace text; a refused one changes neither. Time is
 * virtual, so the poll test can compare exact microseconds.
 */
#include "alignment/alignment_field.h"

#include "alignment_support.h"
#include "ui/editors.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn::test {
namespace {

using AlignmentField = AlignmentTest;

TEST(Slider, MarkerCellsOfTheThreeForms) {
    struct Case {
        int value, minimum, maximum, cell;
    };
    // Range 0-15 has four cells to a unit (7 gives 28, 15 gives 60) and 0-31 has two (12 gives 24,
    // 31 gives 62). The two wider ranges end at cell 64. A value above the maximum is held at the
    // last cell, as 40 is at 62, and -1 means no marker.
    const Case cases[] = {
        {15, 0, 15, 60},     {0, 0, 15, 0},     {7, 0, 15, 28},  {0, 0, 31, 0},
        {31, 0, 31, 62},     {12, 0, 31, 24},   {40, 0, 31, 62}, {160, 160, 225, 0},
        {225, 160, 225, 64}, {255, 0, 255, 64}, {-1, 0, 31, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slider_marker_cell(c.value, c.minimum, c.maximum), c.cell)
            << c.value << " of " << c.minimum << "-" << c.maximum;
}

TEST(Slider, DrawsBarTicksMarkerAndLimits) {
    start_headless();
    show_value_slider(15, 0, 15);
    // Range 0-15 needs 61 cells, 0 to 60, from column 9. A tick stands at each unit tested, cells
    // 4 and 56, with plain line at cell 5 between ticks.
    const std::string bar = text_at(SLIDER_BAR_ROW, 9, 61);
    EXPECT_EQ(bar.front(), '\xC3');
    EXPECT_EQ(bar.back(), '\xDB');  // the marker sits on the last cell
    EXPECT_EQ(bar[4], '\xC1');
    EXPECT_EQ(bar[5], '\xC4');
    EXPECT_EQ(bar[56], '\xC1');
    EXPECT_EQ(trimmed(text_at(SLIDER_NUMBER_ROW, 9, 61)),
              "0                                                          15");
    EXPECT_EQ(text_at(SLIDER_LABEL_ROW, 9, 3), "MIN");
    // MAX ends under the last cell of the bar: 9 + 60 = 69, so its three letters start at 67.
    EXPECT_EQ(text_at(SLIDER_LABEL_ROW, 67, 3), "MAX");

    // Without a marker the bar's own right end shows at cell 62, where the value 31 would have
    // covered it.
    show_value_slider(-1, 0, 31);
    const std::string empty = text_at(SLIDER_BAR_ROW, 9, 63);
    EXPECT_EQ(empty.find('\xDB'), std::string::npos);
    EXPECT_EQ(empty.back(), '\xB4');
    EXPECT_EQ(empty[2], '\xC1');

    // The widest bar starts two columns further left, at column 7, and the value 0 puts the marker
    // on its first cell.
    show_value_slider(0, 0, 255);
    EXPECT_EQ(text_at(SLIDER_BAR_ROW, 7, 1), "\xDB");
}

TEST_F(AlignmentField, TypedValuesOutOfRangeAreRefusedWithABeep) {
    const KeyActionTables tables = screen_key_tables({{key::PAGE_UP, Action::page_up}});
    struct Case {
        int minimum, maximum, start;
        std::string typed;
        Action action;
        int value;
        Field field;
    };
    // The typed numbers lie on the limits or one step beyond them, 159 and 226 around 160-225, so
    // a limit that is off by one fails here.
    const Case cases[] = {
        {0, 15, 7, "16", Action::out_of_range, 7, wsf::carrier_squelch_setting},
        {0, 15, 7, "15", Action::next_field, 15, wsf::carrier_squelch_setting},
        {160, 225, 200, "159", Action::out_of_range, 200, wsf::cra_volume_setting},
        {160, 225, 200, "226", Action::out_of_range, 200, wsf::cra_volume_setting},
        {160, 225, 200, "160", Action::next_field, 160, wsf::cra_volume_setting},
    };
    for (const Case& c : cases) {
        const int width = c.maximum > 99 ? 3 : 2;
        script_text(c.typed);
        script_keys({key::ENTER});
        int value = c.start;
        // Taken before the run, so that the refusal shows as growth of the count.
        const long bells = platform::bell_count();
        Action action = Action::none;
        run([&] {
            return action = edit_alignment_value(texts,
                                                 {.row = 7,
                                                  .column = 30,
                                                  .width = width,
                                                  .minimum = c.minimum,
                                                  .maximum = c.maximum,
                                                  .text = &c.field},
                                                 &value, tables);
        });
        EXPECT_EQ(action, c.action) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        // After a refusal the field shows the starting value again, not the digits typed.
        EXPECT_EQ(text_at(7, 30, width), format_number(unsigned(c.value), 10, width));
        if (c.action == Action::out_of_range) {
            EXPECT_GT(platform::bell_count(), bells);
            EXPECT_EQ(status_line(), "Value Out of Range.");
        } else {
            EXPECT_EQ(status_line(), "");
            EXPECT_EQ(std::string(field_text(ws(), c.field)),
                      format_number(unsigned(c.value), 10, width));
        }
    }
}

TEST_F(AlignmentField, AStoredValueOutOfRangeIsLeftByAnyKeyAndF10AndEscAlwaysLeave) {
    const KeyActionTables tables = screen_key_tables({});
    struct Case {
        int start;
        std::string typed;
        int key;
        Action action;
        int value;
    };
    // 0-15; 20 came from the radio, 16 is typed.
    const Case cases[] = {
        {20, "", key::TAB, Action::next_field, 20},
        {20, "", key::ENTER, Action::next_field, 20},
        {20, "", key::F10, Action::exit, 20},
        {20, "", key::ESC, Action::escape, 20},
        {7, "16", key::ENTER, Action::out_of_range, 7},
        {7, "16", key::TAB, Action::out_of_range, 7},
        {7, "16", key::F10, Action::exit, 7},
        {7, "16", key::ESC, Action::escape, 7},
    };
    for (const Case& c : cases) {
        // 99 matches none of the values started with or typed, so a store of any of them would
        // show. Leaving with an untouched 20 must not write it to the workspace either.
        set_field(ws(), wsf::carrier_squelch_setting, "99");
        script_text(c.typed);
        script_keys({c.key});
        int value = c.start;
        Action action = Action::none;
        run([&] {
            return action = edit_alignment_value(texts,
                                                 {.row = 7,
                                                  .column = 30,
                                                  .width = 2,
                                                  .minimum = 0,
                                                  .maximum = 15,
                                                  .text = &wsf::carrier_squelch_setting},
                                                 &value, tables);
        });
        const std::string what = std::to_string(c.start) + " typed " + c.typed;
        // The same key gives different actions: Enter on an untouched 20 moves on, since nothing
        // was typed, while Enter after typing 16 is refused. F10 and Esc leave in both states and
        // drop the typed digits.
        EXPECT_EQ(action, c.action) << what;
        EXPECT_EQ(value, c.value) << what;
        EXPECT_EQ(text_at(7, 30, 2), format_number(unsigned(c.value), 10, 2)) << what;
        EXPECT_EQ(status_line(), c.action == Action::out_of_range ? "Value Out of Range." : "")
            << what;
        EXPECT_EQ(std::string(field_text(ws(), wsf::carrier_squelch_setting)), "99")
            << what << ": nothing stored";
    }
}

TEST_F(AlignmentField, ArrowsStepAndStopAtTheLimits) {
    const KeyActionTables tables =
        screen_key_tables({{key::PAGE_UP, Action::page_up}, {key::PAGE_DOWN, Action::page_down}});
    struct Case {
        int key, start, expected;
    };
    const Case cases[] = {{key::UP, 14, 15},      {key::UP, 15, 15},      {key::DOWN, 0, 0},
                          {key::PAGE_UP, 10, 11}, {key::PAGE_DOWN, 0, 0}, {key::DOWN, 9, 8}};
    for (const Case& c : cases) {
        // One key is enough to end the call: the editor returns after a single step, and its
        // caller has to call again for the next one. The page keys step by one here, 10 to 11,
        // like the arrows.
        script_keys({c.key});
        int value = c.start;
        run([&] {
            return edit_alignment_value(
                texts, {.row = 9, .column = 30, .width = 2, .minimum = 0, .maximum = 15}, &value,
                tables);
        });
        EXPECT_EQ(value, c.expected);
        // The editor has redrawn the slider before it returns, so the marker found on screen must
        // agree with the new value: 8 stands at cell 32.
        EXPECT_EQ(slider_marker_cell(value, 0, 15),
                  int(text_at(SLIDER_BAR_ROW, 9, 61).find('\xDB')));
    }
}

TEST_F(AlignmentField, ThePollWaitsOnTheKeyboardUntilItsDeadline) {
    AlignmentPoll poll;
    // SetUp puts the clock at 1 s and the poll runs for 5 s, so this one is due at 6 s.
    poll.restart();
    script_idle(2'000'000);
    script_keys({'x'});
    bool key = true;
    run([&] {
        // The wait reports the key without taking it, so get_key has to follow. It does not move
        // the deadline either: without a restart the poll is still due at 6 s in the next run.
        key = poll.wait_for_key();  // two idle seconds, then the key
        EXPECT_TRUE(key);
        EXPECT_EQ(platform::now_us(), 3'000'000);
        get_key();
        return ScreenResult::ok;
    });
    // Starts at 3 s, where the first run ended, so the key 'y' arrives at 13 s.
    script_idle(10'000'000);
    script_keys({'y'});
    run([&] {
        EXPECT_FALSE(poll.wait_for_key());  // due at 6 s: the idle runs to it
        EXPECT_EQ(platform::now_us(), 6'000'000);
        // A restart counts from the present time: 6 s gives a deadline of 11 s, and the one after
        // it 16 s.
        poll.restart();
        EXPECT_FALSE(poll.wait_for_key());
        EXPECT_EQ(platform::now_us(), 11'000'000);
        poll.restart();
        EXPECT_TRUE(poll.wait_for_key());  // the idle ends at 13 s, before the poll at 16 s
        EXPECT_EQ(platform::now_us(), 13'000'000);
        EXPECT_EQ(get_key(), 'y');
        return ScreenResult::ok;
    });
}

}  // namespace
}  // namespace qn::test
