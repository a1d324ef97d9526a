/*
 * Checks how a channel frequency is turned into the derived fields of its channel record, and the
 * bandsplit tables, range checks and conversions around that. A test seeds a Record with '?' in
 * the derived fields, calls check_frequency_rules and reads the fields back through derived(), so
 * a '?' still in place was not written. Hand-picked edge cases come first; a sweep then compares a
 * grid of frequencies with reference(), a second computation in whole hertz. Receive derives the
 * second injection, while transmit reads the one already in the record, so transmit cases must
 * seed it.
 */
#include "workspace/frequency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "workspace/bandsplit.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {
namespace {

// The derived fields in a fixed order, as one string: rx_step tx_step
// rx_range tx_range second_injection prescaler clock_harmonic
// injection_switch.
constexpr Field DERIVED[] = {chf::rx_step,        chf::tx_step,          chf::rx_range,
                             chf::tx_range,       chf::second_injection, chf::prescaler,
                             chf::clock_harmonic, chf::injection_switch};

// Index i of the string belongs to DERIVED[i], so reordering DERIVED would break the expected
// strings and the indices in expected_fields(). In "L?6?LHDD" the receive step is L, the receive
// range 6 and the second injection L.
std::string derived(const std::uint8_t* record) {
    std::string s;
    for (Field f : DERIVED) s += static_cast<char>(record[f.offset]);
    return s;
}

// A channel record whose derived fields are all '?' but the second
// injection, which the injection switch reads.
struct Record {
    std::uint8_t bytes[CHANNEL_RECORD_SIZE];
    explicit Record(char second_injection = '?') {
        // The defaults go in first and the '?' marks over them, because a default such as
        // prescaler 'H' could otherwise pass for a derived value. The second injection is set
        // last, since the loop marks it too.
        reset_channel_record(1, bytes);
        for (Field f : DERIVED) bytes[f.offset] = '?';
        bytes[chf::second_injection.offset] = static_cast<std::uint8_t>(second_injection);
    }
};

// Gives eight zero-padded digits in units of 10 Hz, so 29.5 MHz becomes 02950000. The division
// drops anything below 10 Hz; the frequencies used here have no such remainder.
std::string digits_of(std::int64_t hz) {
    char text[24];
    std::snprintf(text, sizeof text, "%08lld", static_cast<long long>(hz / 10));
    return text;
}

int check(std::int64_t hz, bool transmit, char bandsplit, Record& r) {
    std::string digits = digits_of(hz);
    return check_frequency_rules(std::stoll(digits) / 100000.0, digits, transmit, r.bytes,
                                 bandsplit);
}

struct EdgeCase {
    double mhz;
    bool transmit;
    char bandsplit;
    char second_injection_before;  // what a transmit frequency finds there
    int result;
    const char* fields;  // as derived(); '?' = not written
};

constexpr bool RX = false;
constexpr bool TX = true;

TEST(CheckFrequencyRules, EdgeCases) {
    const EdgeCase cases[] = {
        // 148 MHz on bandsplit 1: synthesizer 201.55 MHz.
        {148.0, RX, '1', '?', 0, "L?6?LHDD"},
        {148.0, TX, '1', 'L', 0, "?L?6L??D"},
        {148.0, TX, '1', 'H', 0, "?L?6H??E"},
        // 427 MHz on bandsplit 4: synthesizer 373.45 MHz.
        {427.0, RX, '4', '?', 0, "L?6?HHDD"},
        {427.0, TX, '4', 'H', 0, "?L?8H??D"},
        {427.0, TX, '4', 'L', 0, "?L?8L??E"},
        // 159 MHz: synthesizer 212.55 MHz, below 214.7 on 3, above 212.0 on 8.
        {159.0, RX, '3', '?', 0, "L?2?LHDD"},
        {159.0, RX, '8', '?', 0, "L?4?LHDD"},
        {159.0, TX, '3', 'L', 0, "?L?4L??D"},
        {159.0, TX, '8', 'L', 0, "?L?4L??D"},
        // Steps: 6250 Hz only, neither, a multiple of 25 kHz.
        {150.00625, RX, '2', '?', 0, "H?2?LHDD"},
        {150.00625, TX, '2', 'L', 0, "?H?2L??D"},
        {150.0025, RX, '2', '?', 33, "????????"},
        {150.0025, TX, '2', 'L', 33, "????L???"},
        {150.025, RX, '2', '?', 0, "L?2?LHDD"},
        // Second-injection windows at their ends.
        {158.395, RX, '2', '?', 0, "L?6?LHDD"},
        {158.40, RX, '2', '?', 0, "L?6?HHDE"},
        {158.405, RX, '2', '?', 0, "L?6?HHDE"},
        {158.41, RX, '2', '?', 0, "L?6?LHDD"},
        {159.295, RX, '2', '?', 0, "L?6?LHDD"},
        {159.30, RX, '2', '?', 0, "L?6?HHDE"},
        {402.995, RX, '4', '?', 0, "L?2?LHDE"},
        {403.0, RX, '4', '?', 0, "L?2?HHDD"},
        {404.1, RX, '4', '?', 0, "L?2?HHDD"},
        {404.105, RX, '4', '?', 0, "L?2?LHDE"},
        {405.0, RX, '4', '?', 0, "L?2?LHDE"},
        {405.005, RX, '4', '?', 0, "L?2?HHDD"},
        {431.0, RX, '4', '?', 0, "L?8?HHDD"},
        {431.005, RX, '4', '?', 0, "L?8?LHDE"},
        // 470 MHz also lies near the 255th harmonic (469.982 .. 470.076 MHz).
        {470.0, RX, '5', '?', 0, "L?8?HHED"},
        // Prescaler window 157.2 < f <= 157.5.
        {157.2, RX, '3', '?', 0, "L?2?LHDD"},
        {157.20625, RX, '3', '?', 0, "H?2?LLDD"},
        {157.35, RX, '3', '?', 0, "L?2?LLDD"},
        {157.5, RX, '3', '?', 0, "L?2?LLDD"},
        {157.50625, RX, '3', '?', 0, "H?2?LHDD"},
        // The 86th harmonic of 1.8432 MHz, 158.5152 MHz, and its window
        // 158.498756 .. 158.540459 MHz.
        {158.52, RX, '2', '?', 0, "L?6?LHED"},
        {158.495, RX, '2', '?', 0, "L?6?LHDD"},
        {158.50, RX, '2', '?', 0, "L?6?LHED"},
        {158.54, RX, '2', '?', 0, "L?6?LHED"},
        {158.545, RX, '2', '?', 0, "L?6?LHDD"},
        // Low band transmit ranges and their gaps.
        {32.295, TX, 'A', 'L', 0, "?L?2L??D"},
        {32.30, TX, 'A', 'L', 0, "?L?4L??D"},
        {34.495, TX, 'A', 'L', 0, "?L?4L??D"},
        {34.5, TX, 'A', 'L', 0, "?L?6L??D"},
        {38.295, TX, 'B', 'H', 0, "?L?2H??E"},
        {38.30, TX, 'B', 'H', 0, "?L?4H??E"},
        {40.6, TX, 'B', 'H', 0, "?L?6H??E"},
        {44.695, TX, 'C', 'L', 0, "?L?2L??D"},
        {47.70, TX, 'C', 'H', 0, "?L?6H??E"},
        // Low band receive: synthesizer +19.95 (A) or +16.65 MHz (B, C).
        {33.645, RX, 'A', '?', 0, "L?2?LHDD"},
        {33.65, RX, 'A', '?', 0, "L?4?LHDD"},
        {39.645, RX, 'B', '?', 0, "L?2?HHDE"},
        {39.65, RX, 'B', '?', 0, "L?4?HHDE"},
        {45.995, RX, 'C', '?', 0, "L?2?LHDD"},
        {46.0, RX, 'C', '?', 0, "L?2?HHDE"},
        {46.65, RX, 'C', '?', 0, "L?4?HHDE"},
        // No valid bandsplit: range "4", second injection by the windows.
        {158.40, RX, '0', '?', 0, "L?4?HHDE"},
        {148.0, TX, '0', 'L', 0, "?L?4L??D"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.mhz << (c.transmit ? " tx" : " rx") << " bandsplit " << c.bandsplit);
        Record r(c.second_injection_before);
        // Rounding matters: a product such as 150.00625 * 1e6 may land just under the whole
        // number, and truncation would then move the frequency off its step.
        std::int64_t hz = std::llround(c.mhz * 1e6);
        // Result and fields are both expected, so a refusal must also leave the record alone:
        // 150.0025 MHz is a multiple of neither step, returns 33 and keeps the seeded letter.
        EXPECT_EQ(check(hz, c.transmit, c.bandsplit, r), c.result);
        EXPECT_EQ(derived(r.bytes), c.fields);
    }
}

TEST(CheckFrequencyRules, LeavesEverythingButTheDerivedFieldsAlone) {
    Record r;
    std::uint8_t before[CHANNEL_RECORD_SIZE];
    std::memcpy(before, r.bytes, sizeof before);
    ASSERT_EQ(check_frequency_rules(148.0, "14800000", RX, r.bytes, '1'), 0);
    // Copying the derived bytes into the old image excuses just those from the comparison; a
    // change to any other byte still fails.
    for (Field f : DERIVED) before[f.offset] = r.bytes[f.offset];
    EXPECT_EQ(std::memcmp(before, r.bytes, sizeof before), 0);
    // Including the frequency, which the caller stores.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes + chf::rx_frequency.offset), 8),
              "NONE    ");
}

// The text "NONE    " gives result 0 and no written field, although 0.0 MHz lies in no band. The
// seeded 'L' must survive on receive too.
TEST(CheckFrequencyRules, NoneIsAcceptedWithoutDerivation) {
    for (bool transmit : {RX, TX}) {
        Record r('L');
        EXPECT_EQ(check_frequency_rules(0.0, "NONE    ", transmit, r.bytes, '1'), 0);
        EXPECT_EQ(derived(r.bytes), "????L???");
    }
}

// The megahertz argument is a valid 148.0 each time, so the refusal must come from the text: seven
// digits, nine digits, an inner space, and a letter O in place of a zero.
TEST(CheckFrequencyRules, DigitsThatAreNotEightDigitsAreRefused) {
    for (const char* digits : {"1480000", "148000000", "1480 000", "14800O00"}) {
        Record r;
        EXPECT_EQ(check_frequency_rules(148.0, digits, RX, r.bytes, '1'), FREQUENCY_NOT_ON_STEP)
            << digits;
        EXPECT_EQ(derived(r.bytes), "????????") << digits;
    }
}

// ---- The sweep: every multiple of 5 kHz and 6.25 kHz the per-channel screen
// lets through, against a reference in whole hertz written from the limits
// (a frequency equal to a limit takes the lower code).

struct Limits {
    char bandsplit;
    // Ascending upper limits of range codes 2, 4 and 6; above the last one the code is 8. Compared
    // with the transmit frequency itself.
    double transmit[3];
    // The same for receive, compared with the synthesizer frequency, which is the channel
    // frequency plus the bandsplit's offset.
    double receive[3];
};

constexpr Limits RANGE_LIMITS[] = {
    {'1', {139.0, 145.0, 149.0}, {193.0, 198.0, 202.0}},
    {'2', {150.2, 155.2, 160.7}, {204.5, 208.9, 213.4}},
    {'3', {158.7, 165.2, 171.7}, {214.7, 219.5, 225.0}},
    {'8', {158.7, 165.2, 171.7}, {212.0, 217.5, 223.0}},
    {'9', {153.0, 161.0, 169.0}, {206.55, 214.55, 222.55}},
    {'4', {409.6, 417.2, 426.0}, {357.2, 365.2, 373.8}},
    {'5', {446.0, 456.0, 465.0}, {391.0, 401.0, 409.0}},
    {'6', {477.0, 485.2, 494.5}, {424.0, 432.5, 440.5}},
    {'7', {496.5, 504.8, 514.4}, {442.0, 450.7, 459.7}},
};

// Rounds to the nearest hertz, so a limit such as 150.2, which has no exact double, becomes
// 150200000 and a tie can be tested exactly.
std::int64_t hz(double mhz) {
    return std::llround(mhz * 1e6);
}

struct Reference {
    char step, range, second_injection, prescaler, clock_harmonic, injection_switch;
};

// The range is taken from the synthesizer frequency x, the remaining fields from the channel
// frequency f. The switch comes last because it needs the second injection. The caller must pass a
// multiple of 5 or 6.25 kHz: a frequency on neither is not refused here but gets step 'H'.
Reference reference(std::int64_t f, bool transmit, char bandsplit, char second_injection) {
    Reference r{};
    // A multiple of 25 kHz is on both steps and takes 'L'; 150.00625 MHz leaves 1250 and takes
    // 'H'.
    r.step = f % 5000 == 0 ? 'L' : 'H';

    std::int64_t offset = 0;
    if (std::strchr("12389", bandsplit))
        offset = 53'550'000;
    else if (std::strchr("4567", bandsplit))
        offset = -53'550'000;
    else if (bandsplit == 'A')
        offset = 19'950'000;
    else
        offset = 16'650'000;
    std::int64_t x = transmit ? f : f + offset;

    r.range = '4';
    for (const Limits& l : RANGE_LIMITS) {
        if (l.bandsplit != bandsplit) continue;
        const double* b = transmit ? l.transmit : l.receive;
        // The limits ascend, so the first one not exceeded decides. Receiving 148 MHz on bandsplit
        // 1 gives x = 201.55 MHz, above 198 and not above 202, so '6'.
        r.range = x <= hz(b[0]) ? '2' : x <= hz(b[1]) ? '4' : x <= hz(b[2]) ? '6' : '8';
    }
    struct LowBand {
        char bandsplit;
        // In MHz: transmit takes '2' up to and including two, '6' from six upwards and '4'
        // between. Receive has a single limit, receive_two, and no '6'.
        double two, six, receive_two;
    };
    const LowBand low_band[] = {
        {'A', 32.299, 34.5, 53.599}, {'B', 38.299, 40.6, 56.299}, {'C', 44.699, 47.7, 63.299}};
    for (const LowBand& l : low_band) {
        if (l.bandsplit != bandsplit) continue;
        // A tie at the upper limit takes the higher code here, unlike in RANGE_LIMITS: on A, 34.5
        // MHz gives '6' and 34.495 gives '4'.
        if (transmit)
            r.range = x <= hz(l.two) ? '2' : x >= hz(l.six) ? '6' : '4';
        else
            r.range = x <= hz(l.receive_two) ? '2' : '4';
    }

    if (transmit) {
        r.second_injection = second_injection;
        r.prescaler = r.clock_harmonic = '?';
    } else {
        if (bandsplit == 'A')
            r.second_injection = 'L';
        else if (bandsplit == 'B')
            r.second_injection = 'H';
        else if (bandsplit == 'C')
            r.second_injection = f < 46'000'000 ? 'L' : 'H';
        else {
            struct Window {
                std::int64_t low;
                bool low_in;
                std::int64_t high;
            };
            const Window windows[] = {
                {158'395'000, false, 158'405'000}, {159'295'000, false, 159'305'000},
                {403'000'000, true, 404'100'000},  {405'000'000, false, 431'000'000},
                {438'000'000, false, 470'000'000}, {477'000'000, false, 485'000'000},
                {491'000'000, false, 498'000'000}, {504'000'000, false, 512'000'000},
            };
            // The answer is 'L' unless a window holds f. The windows do not overlap, so their
            // order is free. 158.395 MHz sits on an excluded low end and stays 'L'; 158.405 sits
            // on an included high end and becomes 'H'.
            r.second_injection = 'L';
            for (const Window& w : windows)
                if ((w.low_in ? f >= w.low : f > w.low) && f <= w.high) r.second_injection = 'H';
        }
        r.prescaler = f > 157'200'000 && f <= 157'500'000 ? 'L' : 'H';
        // Twice the frequency keeps the half-hertz harmonic bounds whole.
        std::int64_t n = (f + 921'600) / 1'843'200;
        // n is the nearest harmonic, found by adding half of 1843200 before dividing. For 158.52
        // MHz n is 86 and the doubled bounds are 316997512 and 317080918; 2 * f = 317040000 lies
        // between them, so the result is 'E'. The window widens as n grows.
        bool near = 2 * f >= n * 3'686'192 - 15'000 && 2 * f <= n * 3'686'813 + 15'000;
        r.clock_harmonic = near ? 'E' : 'D';
    }
    // The letter that yields 'D' changes at 300 MHz: 'L' does so at 148 MHz, 'H' at 427 MHz.
    char off_side = f < 300'000'000 ? 'L' : 'H';
    r.injection_switch = r.second_injection == off_side ? 'D' : 'E';
    return r;
}

// Fills the positions of DERIVED. The step and range of the other direction keep their '?', so a
// write to the wrong direction fails the comparison.
std::string expected_fields(const Reference& r, bool transmit) {
    std::string s = "????????";
    s[transmit ? 1 : 0] = r.step;
    s[transmit ? 3 : 2] = r.range;
    s[4] = r.second_injection;
    s[5] = r.prescaler;
    s[6] = r.clock_harmonic;
    s[7] = r.injection_switch;
    return s;
}

TEST(CheckFrequencyRules, SweepOfEveryBandsplitMatchesTheIntegerReference) {
    long checked = 0;
    for (const BandsplitRow& row : BANDSPLIT_TABLE) {
        // What the per-channel screen lets through: 2 MHz either side, and
        // nothing below 29.5 MHz on A.
        std::int64_t low = hz(row.low_mhz) - 2'000'000;
        std::int64_t high = hz(row.high_mhz) + 2'000'000;
        if (row.code == 'A') low = 29'500'000;
        for (std::int64_t step : {5000, 6250}) {
            // Starts at the first multiple of the step not below low. Multiples of 25 kHz come up
            // in both passes and are checked twice.
            for (std::int64_t f = (low + step - 1) / step * step; f <= high; f += step) {
                std::string digits = digits_of(f);
                // The screen's own double, the same value reached another way,
                // and their neighbours one unit in the last place away.
                const double from_digits = std::stoll(digits) / 100000.0;
                // 1e-6 has no exact double, so this product can differ from from_digits in its
                // last bit. The derived fields must not change with such a difference, even on a
                // limit.
                const double from_hz = static_cast<double>(f) * 1e-6;
                const double paths[] = {from_digits,
                                        from_hz,
                                        std::nextafter(from_digits, 0.0),
                                        std::nextafter(from_digits, 1e9),
                                        std::nextafter(from_hz, 0.0),
                                        std::nextafter(from_hz, 1e9)};
                for (bool transmit : {RX, TX}) {
                    // Seeding transmit with 'H' makes the expected switch 'E' below 300 MHz and
                    // 'D' above. Receive starts from '?' because it has to write the letter
                    // itself.
                    const char before = transmit ? 'H' : '?';
                    const std::string want =
                        expected_fields(reference(f, transmit, row.code, before), transmit);
                    for (double mhz : paths) {
                        Record r(before);
                        // ASSERT ends the sweep at the first mismatch, where one wrong limit could
                        // otherwise report a long run of frequencies.
                        ASSERT_EQ(check_frequency_rules(mhz, digits, transmit, r.bytes, row.code),
                                  FREQUENCY_ACCEPTED);
                        ASSERT_EQ(derived(r.bytes), want)
                            << digits << (transmit ? " tx" : " rx") << " bandsplit " << row.code
                            << " via " << mhz;
                        ++checked;
                    }
                }
            }
        }
    }
    // Keeps the sweep from passing because its loops barely ran. Bandsplit 1 alone spans 134 to
    // 153 MHz: 3801 frequencies at 5 kHz, each checked 12 times.
    EXPECT_GT(checked, 100000);
}

TEST(Bandsplit, TableNamesLimitsAndUnknownCodes) {
    EXPECT_EQ(bandsplit_name('1'), "136.0 - 151.0  MHz");
    EXPECT_EQ(bandsplit_name('9'), "146.0 - 174.0  MHz");
    EXPECT_EQ(bandsplit_name('A'), "30.0 - 36.0  MHz");
    EXPECT_EQ(bandsplit_name('C'), "42.0 - 50.0  MHz");
    // Code 5's name and limit disagree on purpose.
    EXPECT_EQ(bandsplit_name('5'), "438.0 - 470.0  MHz");
    ASSERT_TRUE(bandsplit_limits('5'));
    EXPECT_EQ(bandsplit_limits('5')->high_mhz, 475.0);
    EXPECT_EQ(bandsplit_limits('8')->low_mhz, 152.9);
    for (char code : {'0', 'D', 'a', ' ', '\0'}) {
        EXPECT_EQ(bandsplit_index(code), -1) << code;
        EXPECT_TRUE(bandsplit_name(code).empty()) << code;
        EXPECT_FALSE(bandsplit_limits(code)) << code;
    }
    // Position i in both strings stands for row i, which pins the order of the table too: code '8'
    // must have index 7 and band 'V'.
    const char codes[] = "123456789ABC";
    const char bands[] = "VVVUUUUVVLLL";
    for (int i = 0; i < BANDSPLIT_COUNT; ++i) {
        EXPECT_EQ(BANDSPLIT_TABLE[i].code, codes[i]);
        EXPECT_EQ(BANDSPLIT_TABLE[i].band, bands[i]);
        EXPECT_EQ(bandsplit_index(codes[i]), i);
    }
}

// Limits and margins both include their ends. Bandsplit 1 runs from 136 to 151 MHz with a margin
// of 2 MHz, so 13400000 is still outside_bandsplit and 13399999, 10 Hz lower, is out_of_range.
TEST(FrequencyRange, MarginFloorOfAAndTheWarningWindowOfFive) {
    using R = FrequencyRange;
    struct Case {
        char bandsplit;
        const char* digits;
        R want;
    } const cases[] = {
        {'1', "13600000", R::inside},
        {'1', "15100000", R::inside},
        {'1', "13599999", R::outside_bandsplit},
        {'1', "13400000", R::outside_bandsplit},
        {'1', "13399999", R::out_of_range},
        {'1', "15300000", R::outside_bandsplit},
        {'1', "15300001", R::out_of_range},
        {'1', "00000000", R::out_of_range},
        // 152.9 MHz is not a whole number of MHz: the limit still holds to the digit.
        {'8', "15290000", R::inside},
        {'8', "15289999", R::outside_bandsplit},
        {'8', "15090000", R::outside_bandsplit},
        {'8', "15089999", R::out_of_range},
        // Code 5 tunes to 475.0 MHz but warns above its name's 470.0.
        {'5', "47000000", R::inside},
        {'5', "47000001", R::outside_bandsplit},
        {'5', "47200000", R::outside_bandsplit},
        {'5', "47700000", R::outside_bandsplit},
        {'5', "47750000", R::out_of_range},
        {'5', "43600000", R::outside_bandsplit},
        {'5', "43599999", R::out_of_range},
        // Code A refuses below 29.5 MHz though the margin reaches 28.0.
        {'A', "02940000", R::out_of_range},
        {'A', "02949999", R::out_of_range},
        {'A', "02950000", R::outside_bandsplit},
        {'A', "02960000", R::outside_bandsplit},
        {'A', "03000000", R::inside},
        {'A', "03800000", R::outside_bandsplit},
        {'A', "03800001", R::out_of_range},
        {'B', "03400000", R::outside_bandsplit},
        {'B', "03399999", R::out_of_range},
        {'C', "05000000", R::inside},
        {'C', "05200001", R::out_of_range},
        // No bandsplit, no frequency.
        {'0', "15000000", R::out_of_range},
        {'D', "15000000", R::out_of_range},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frequency_range(frequency_of_text(c.digits), c.bandsplit), c.want)
            << c.bandsplit << " " << c.digits;
    }
}

// A Frequency counts units of 10 Hz, the scale of the eight digits. from_hz rounds to the nearest
// unit with a half going up, so 148000004 Hz gives 14800000 units and 148000005 gives 14800001.
TEST(Frequency, ConversionsBetweenTextHzAndMegahertz) {
    EXPECT_EQ(frequency_of_text("14800000").units, 14'800'000);
    EXPECT_EQ(frequency_of_text("14800000").hz(), 148'000'000);
    EXPECT_EQ(frequency_of_text("03200000").mhz(), 32.0);
    EXPECT_EQ(Frequency::from_mhz(152.9).units, 15'290'000);
    EXPECT_EQ(Frequency::from_hz(148'000'004).units, 14'800'000);
    EXPECT_EQ(Frequency::from_hz(148'000'005).units, 14'800'001);
    EXPECT_EQ(frequency_digits(Frequency::from_units(3'200'000)), "03200000");
    // 100000000 needs nine digits, so the text stops at the largest value eight digits can show.
    EXPECT_EQ(frequency_digits(Frequency::from_units(100'000'000)), "99999999");
    EXPECT_EQ(parse_frequency_digits("15000625")->hz(), 150'006'250);
    for (const char* bad : {"NONE    ", "1500062", "150006250", "15 00625", ""})
        EXPECT_FALSE(parse_frequency_digits(bad)) << bad;
}

TEST(Bandsplit, BandKindsOfCodesAndImages) {
    EXPECT_EQ(receive_synthesizer_offset('4').hz(), -53'550'000);
    EXPECT_EQ(receive_synthesizer_offset('A').hz(), 19'950'000);
    EXPECT_EQ(receive_synthesizer_offset('C').hz(), 16'650'000);
    EXPECT_EQ(receive_synthesizer_offset('0').hz(), 0);
    // Each kind is found again by the band code its band bytes write.
    for (const BandRow& b : BAND_TABLE) EXPECT_EQ(band_of_code(b.band_bytes[2]).kind, b.kind);
    EXPECT_EQ(band_of_code(0x77).kind, BandKind::low_second_if);
    for (char code : {'A', 'B', 'C'}) EXPECT_TRUE(bandsplit_is_low_band(code)) << code;
    for (char code : {'1', '9', '0', 'D', 'a'}) EXPECT_FALSE(bandsplit_is_low_band(code)) << code;
    // Numbering continues past 9 with the letters, so 'C' is 12. '0' has the number 0 although
    // bandsplit_index() does not find it, and lower-case 'a' gives -1.
    EXPECT_EQ(bandsplit_number('C'), 12);
    EXPECT_EQ(bandsplit_number('0'), 0);
    EXPECT_EQ(bandsplit_number('a'), -1);
    EXPECT_EQ(band_serial_prefix('U'), "749");
    // An unknown band letter gets a fallback prefix rather than an empty text.
    EXPECT_EQ(band_serial_prefix('?'), "751");
}

}  // namespace
}  // namespace qn
