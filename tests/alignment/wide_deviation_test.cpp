#include "alignment/alignment_field.h"
#include "alignment/alignment_points.h"
#include "alignment/screens.h"
#include "alignment_support.h"
#include "codeplug/block_checks.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn::test {
namespace {

using Values = std::array<int, WIDE_DEVIATION_COUNT>;

// The field being edited is drawn highlighted, so testing one of its cells tells where the entry
// position is.
bool is_lit(int row, int column) {
    return screen_cell(row, column).attr == ATTR_HIGHLIGHT;
}

// Frequencies count tens of hertz. T is interpolated between the two nearest points, R over the
// whole span from P1 to P5. For 142.000 MHz, 3.025 of the 6.000 MHz from P2 to P3 gives 14 + 6 *
// 3.025 / 6 = 17.025, cut to 17; R is 4 + 8 * 5.975 / 14.95 = 7.197, cut to 7.
TEST(WideDeviationPoints, InterpolationByBandAndFrequency) {
    // T1..T5, R1, R2
    const Values v = {10, 14, 20, 26, 30, 4, 12};
    struct Case {
        char bandsplit, band;
        const char* tx;
        int t, r;
    };
    const Case cases[] = {
        {'1', 'V', "13500000", 10, 4},   // below P1: (T1, R1)
        {'1', 'V', "13602500", 10, 4},   // on P1
        {'1', 'V', "13897500", 14, 5},   // on P2 exactly: T2, not one low
        {'1', 'V', "14497500", 20, 8},   // on P3
        {'1', 'V', "15097500", 30, 12},  // on P5: (T5, R2)
        {'1', 'V', "17000000", 30, 12},  // above P5
        {'1', 'V', "14200000", 17, 7},   // between P2 and P3
        {'1', 'V', "NONE    ", 10, 4},   // receive only: (Tmin, Rmin)
        {'A', 'L', "03447500", 20, 12},  // on P3, low band: (T3, R2)
        {'A', 'L', "03522500", 23, 12},  // between P3 and P4: T4 is used
        {'A', 'L', "03597500", 26, 12},  // on P4, the last low-band point: T4
        {'A', 'L', "04000000", 26, 12},  // above it
        {'A', 'L', "03000000", 10, 4},   // below P1
    };
    for (const Case& c : cases) {
        const DeviationLevels d = channel_deviation_levels(v, c.bandsplit, c.band, c.tx);
        EXPECT_EQ(d.tx, c.t) << c.bandsplit << " " << c.tx;
        EXPECT_EQ(d.cg, c.r) << c.bandsplit << " " << c.tx;
    }
    // Falling values round down between the points, and land on them.
    const Values falling = {30, 20, 10, 5, 1, 15, 0};
    EXPECT_EQ(channel_deviation_levels(falling, '1', 'V', "13897500").tx, 20);
    // 137.000 MHz is 0.975 of the 2.950 MHz from P1 to P2: 30 - 10 * 0.3305 = 26.695, so 26.
    EXPECT_EQ(channel_deviation_levels(falling, '1', 'V', "13700000").tx, 26);
    EXPECT_EQ(channel_deviation_levels(falling, '1', 'V', "13700000").cg, 14);
    // The lowest T is in second place and the lowest R in last, so taking the P1 values for a
    // receive-only channel would fail here.
    const Values minimum = {12, 9, 12, 12, 40, 11, 3};
    EXPECT_EQ(channel_deviation_levels(minimum, '1', 'V', "NONE    ").tx, 9);
    EXPECT_EQ(channel_deviation_levels(minimum, '1', 'V', "NONE    ").cg, 3);
}

TEST(WideDeviationPoints, PointTableAndSynthesizerParameters) {
    EXPECT_EQ(alignment_point('1', 1).frequency, 13602500);
    EXPECT_EQ(alignment_point('0', 1).frequency, 13602500);  // below 1 counts as 1
    EXPECT_EQ(alignment_point('5', 3).prescaler, 127);
    EXPECT_EQ(alignment_point('8', 3).prescaler, 63);
    EXPECT_EQ(alignment_point('4', 1).prescaler, 127);
    EXPECT_EQ(alignment_point('A', 1).prescaler, 63);
    EXPECT_EQ(alignment_point('f', 1).prescaler, 63);  // above C counts as C
    EXPECT_EQ(alignment_point('2', 5).range_code, 8);
    EXPECT_EQ(alignment_point('B', 2).range_code, 4);
    EXPECT_EQ(alignment_points_used('C'), 4);
    EXPECT_EQ(alignment_points_used('9'), 5);
}

class WideDeviation : public AlignmentTest {
protected:
    ScreenResult open() {
        return run([this] { return open_screen(run_wide_deviation_screen, "SERVICE", texts); });
    }
    static std::vector<std::string> deviation_messages() { return acted_on(0x32); }
};

TEST_F(WideDeviation, ScreenOnTheSimulatedRadio) {
    then(key::F10, [] { expect_golden_screen("wide_deviation_screen"); });
    EXPECT_EQ(open(), ScreenResult::ok);
}

TEST_F(WideDeviation, KeyingTheRadioTunesItToThePoint) {
    sim::set_transmit_keyed(true);
    script_keys({key::UP});
    then(key::F10, [] {
        EXPECT_NEAR(sim::tuned_frequency_mhz(), 146.025, 1e-6);  // bandsplit 2, point 1
        EXPECT_EQ(sim::deviation_selector(), 10 * 16 + 2);
        EXPECT_EQ(sim::deviation_value(), 13);
        EXPECT_EQ(controller_image[0x1ED], 13);
    });
    script_keys({key::F10});  // from the leave warning
    EXPECT_EQ(open(), ScreenResult::ok);
}

// A value typed and taken with Enter goes to the radio in the message the
// arrow would have sent, before the next point sends its own.
TEST_F(WideDeviation, ATypedValueIsSentAsTheArrowSendsIt) {
    const int first = wide_deviation_values[0];
    ASSERT_LT(first, 31);
    std::string stepped;
    script_keys({key::UP});
    then(key::F10, [&] { stepped = deviation_messages().back(); });
    script_keys({key::F10});  // from the leave warning
    open();

    reset_program_state();
    SetUp();
    std::size_t before = 0;
    then('0' + (first + 1) / 10, [&] { before = deviation_messages().size(); });
    script_keys({'0' + (first + 1) % 10, key::ENTER});
    then(key::F10, [&] {
        const std::vector<std::string> after = deviation_messages();
        ASSERT_GT(after.size(), before);
        EXPECT_EQ(after[before], stepped);
        EXPECT_EQ(controller_image[0x1ED], first + 1);
    });
    script_keys({key::F10});
    open();
}

// Three ENTERs go from point 1 to point 4. The next one must pass over point 5 to R1, and
// SHIFT_TAB must pass over it again on the way back.
TEST_F(WideDeviation, LowBandShowsFourPointsAndSkipsTheFifth) {
    set_field_char(ws(), wsf::bandsplit, 'A');
    script_keys({key::ENTER, key::ENTER, key::ENTER});
    then(key::ENTER, [] { EXPECT_TRUE(is_lit(12, 29)); });     // point 4
    then(key::SHIFT_TAB, [] { EXPECT_TRUE(is_lit(9, 69)); });  // R1
    then(key::F10, [] { EXPECT_TRUE(is_lit(12, 29)); });
    open();
    EXPECT_EQ(text_at(13, 8, 20), std::string(20, ' '));
}

// The limits differ by field: T accepts 31 but turns 40 into 0, while R accepts 15 and turns 16
// into 0.
TEST_F(WideDeviation, ReadValuesShowsOutOfRangeValuesAsZero) {
    std::uint8_t* m = sim::controller_memory();
    const std::uint8_t stored[7] = {40, 11, 12, 13, 31, 16, 15};
    std::memcpy(m + 0x1ED, stored, 7);
    script_keys({key::F6});
    then(key::F10, [] {
        EXPECT_EQ(status_line(), "Alignment Deviation Values Read OK.");
        EXPECT_EQ(text_at(9, 30, 2), "00");
        EXPECT_EQ(text_at(13, 30, 2), "31");
        EXPECT_EQ(text_at(9, 70, 2), "00");
        EXPECT_EQ(text_at(10, 70, 2), "15");
    });
    script_keys({key::F10});  // the leave warning: values differ from the opening ones
    open();
    EXPECT_EQ(wide_deviation_values, (Values{0, 11, 12, 13, 31, 0, 15}));
    EXPECT_EQ(acted_on().back(), "44:00 00 00");
}

TEST_F(WideDeviation, F8ProgramsThePointsAndEveryChannelsLevels) {
    script_keys({key::UP, key::UP, key::F8, key::F8});
    then(key::F10, [] { EXPECT_EQ(status_line(), "Deviation Values Programmed OK."); });
    EXPECT_EQ(open(), ScreenResult::ok);  // programmed: no warning
    const std::uint8_t* m = sim::controller_memory();
    EXPECT_EQ(m[0x1ED], 14);
    for (int slot : {1, 2, 6, 17, 99}) {
        const DeviationLevels d = channel_deviation_levels(
            wide_deviation_values, field_char(ws(), wsf::bandsplit), field_char(ws(), wsf::band),
            field_text(ws(), channel_field(slot, chf::tx_frequency)));
        const int at = ctl::deviation_pair_offset(slot);
        EXPECT_EQ(m[at] & 0x3F, 0x20 | d.tx) << slot;
        EXPECT_EQ(m[at + 1], (d.cg * 16) & 0xFF) << slot;
        EXPECT_EQ(field_number(ws(), channel_field(slot, chf::tx_deviation_level)), d.tx);
    }
    EXPECT_EQ(m[0x1C3], low_deviation_check(m));
    EXPECT_EQ(m[0x5E5], high_deviation_check(m));
    EXPECT_EQ(m[0x1F4], identity_check(m));
    EXPECT_EQ(acted_on(0x43),
              (std::vector<std::string>{"43:01 80 80", "43:05 00 80", "43:05 80 80"}));
}

TEST_F(WideDeviation, AFailedReadBeforeProgrammingWritesNothing) {
    // Block 3 starts at 3 * 128 = 0x180 and so holds the points at 0x1ED. Its read fails before
    // the confirmation is even shown.
    sim::faults().failing_blocks[3] = 3;
    std::uint8_t before[CONTROLLER_IMAGE_SIZE];
    std::memcpy(before, sim::controller_memory(), CONTROLLER_IMAGE_SIZE);
    script_keys({key::UP, key::F8});
    then(key::F10, [] {
        EXPECT_NE(status_line().find("SERIAL BUS ACCESS ERROR"), std::string::npos);
        EXPECT_FALSE(screen_shows("PROGRAM VALUES Will Replace"));
    });
    script_keys({key::F10});  // still unprogrammed: the warning comes
    open();
    EXPECT_EQ(count_of(0x43), 0);
    EXPECT_EQ(std::memcmp(before, sim::controller_memory(), CONTROLLER_IMAGE_SIZE), 0);
}

TEST_F(WideDeviation, LeavingUnprogrammedWarnsAndEnterProgramsAndStays) {
    script_keys({key::DOWN, key::F10});
    script_action([] {
        EXPECT_TRUE(screen_shows("have NOT ben programmed"));
        return int(key::ENTER);
    });
    script_action([] {
        EXPECT_TRUE(screen_shows("PROGRAM VALUES Will Replace"));
        return int(key::F8);
    });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "SERVICE/RADIO WIDE DEV ALIGNMENT");
        EXPECT_EQ(status_line(), "Deviation Values Programmed OK.");
    });
    EXPECT_EQ(open(), ScreenResult::ok);
    EXPECT_EQ(sim::controller_memory()[0x1ED], 11);
}

TEST_F(WideDeviation, PointFiveAndTheReferenceFieldsSendTheirPairs) {
    script_keys({key::END});  // R2
    then(key::SHIFT_TAB, [] {
        EXPECT_EQ(deviation_messages().back(), "32:00 A1 0C");  // (R2 10, T5 12, reference)
    });
    then(key::SHIFT_TAB, [] { EXPECT_EQ(deviation_messages().back(), "32:00 A1 0C"); });  // R1
    then(key::F10, [] { EXPECT_EQ(deviation_messages().back(), "32:00 A2 0C"); });        // T5
    open();
    // On the low band R2 goes with T4, the last point shown.
    reset_program_state();
    // GoogleTest calls SetUp once per test, so a second opening within the same test has to reset
    // and prepare the state itself.
    SetUp();
    set_field_char(ws(), wsf::bandsplit, 'B');
    wide_deviation_values = {12, 12, 12, 20, 5, 10, 9};
    script_keys({key::END});
    // R2 is 9 and T4 is 20 (0x14), giving 91 14; T5 is 5 and would show as 05 if it were still
    // paired with R2.
    then(key::F10, [] { EXPECT_EQ(deviation_messages().back(), "32:00 91 14"); });
    open();
}

}  // namespace
}  // namespace qn::test

namespace qn::test {
namespace {

TEST_F(WideDeviation, ThePollNoticesKeyingAndTunesEachPoint) {
    script_idle(6'000'000);  // the poll at 5 s finds the radio unkeyed
    script_idle(1'000'000, [] {
        EXPECT_EQ(sim::registers()[0x8D], 0);
        sim::set_transmit_keyed(true);
    });
    script_action([] {
        // Within a second of keying: the unkeyed radio is asked every 0.3 s.
        EXPECT_NEAR(sim::tuned_frequency_mhz(), 146.025, 1e-6);
        EXPECT_EQ(sim::registers()[0x8C] & 0x40, 0x40);
        return int(key::ENTER);
    });
    script_keys({key::ENTER});
    then(key::F10, [] { EXPECT_NEAR(sim::tuned_frequency_mhz(), 155.175, 1e-6); });  // point 3
    EXPECT_EQ(run([this] { return open_screen(run_wide_deviation_screen, "SERVICE", texts); }),
              ScreenResult::ok);
    // Unkeyed, the radio is not tuned when a field is entered.
    reset_program_state();
    SetUp();
    script_keys({key::ENTER});
    then(key::F10, [] { EXPECT_EQ(sim::registers()[0x8D], 0); });
    EXPECT_EQ(run([this] { return open_screen(run_wide_deviation_screen, "SERVICE", texts); }),
              ScreenResult::ok);
}

}  // namespace
}  // namespace qn::test
