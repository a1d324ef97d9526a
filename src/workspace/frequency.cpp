/*
 * Derives the synthesizer characters of a channel record from an entered frequency, and converts
 * frequencies to and from eight-digit text. check_frequency_rules drives the derive functions: the
 * step test reads the digits and can refuse, while the others turn the MHz value into whole tenths
 * of a hertz, compare it with fixed limits and write one character each. The record is the only
 * state they share. The injection switch is worked out from the second injection side stored
 * there, so that side must be in place first. frequency_range stands apart and only classifies a
 * frequency against its bandsplit's limits.
 */
#include "workspace/frequency.h"

#include "workspace/bandsplit.h"
#include "workspace/record.h"

namespace qn {

namespace {

// Being consteval, a malformed or too finely divided constant stops the build instead of reaching
// a comparison.
consteval Decihertz mhz(const char* text) {
    return decihertz_of_mhz(text);
}

// The offset counts from the start of a channel line, so `record` must point at that line and not
// at the workspace.
void put(std::uint8_t* record, Field f, char c) {
    record[f.offset] = static_cast<std::uint8_t>(c);
}

// Each boundary is a limit plus a small tolerance, so a frequency equal to
// the limit takes the lower code. The odd tolerances (0.1, 0.9 and 99 Hz)
// are the radio's and are kept as they are.
struct RangeBoundaries {
    char bandsplit;
    Decihertz transmit[3];
    Decihertz receive[3];  // against the receive synthesizer frequency
};

constexpr RangeBoundaries RANGE_BOUNDARIES[] = {
    {'1',
     {mhz("139.000001"), mhz("145.000001"), mhz("149.000001")},
     {mhz("193.000001"), mhz("198.000001"), mhz("202.000001")}},
    {'2',
     {mhz("150.200001"), mhz("155.200001"), mhz("160.700001")},
     {mhz("204.500001"), mhz("208.900001"), mhz("213.400001")}},
    {'3',
     {mhz("158.7000001"), mhz("165.200001"), mhz("171.700001")},
     {mhz("214.700001"), mhz("219.500001"), mhz("225.000001")}},
    {'8',
     {mhz("158.7000001"), mhz("165.200001"), mhz("171.700001")},
     {mhz("212.000001"), mhz("217.500001"), mhz("223.000001")}},
    {'9',
     {mhz("153.0000001"), mhz("161.000001"), mhz("169.000001")},
     {mhz("206.550001"), mhz("214.550001"), mhz("222.550001")}},
    {'4',
     {mhz("409.600099"), mhz("417.200099"), mhz("426.000001")},
     {mhz("357.200001"), mhz("365.200001"), mhz("373.800099")}},
    {'5',
     {mhz("446.000001"), mhz("456.000001"), mhz("465.0000009")},
     {mhz("391.000001"), mhz("401.000001"), mhz("409.000001")}},
    {'6',
     {mhz("477.000001"), mhz("485.200001"), mhz("494.500001")},
     {mhz("424.000001"), mhz("432.500001"), mhz("440.500001")}},
    {'7',
     {mhz("496.500001"), mhz("504.800001"), mhz("514.400001")},
     {mhz("442.000001"), mhz("450.700001"), mhz("459.700001")}},
};

// Low band: transmit "2" up to two_max, "4" from four_min to four_max, "6"
// from six_min, and "4" in the small gaps between; receive "2" up to
// receive_two_max, else "4".
struct LowBandBoundaries {
    char bandsplit;
    Decihertz two_max, four_min, four_max, six_min;
    Decihertz receive_two_max;
};

constexpr LowBandBoundaries LOW_BAND_BOUNDARIES[] = {
    {'A', mhz("32.299"), mhz("32.3"), mhz("34.499"), mhz("34.5"), mhz("53.599")},
    {'B', mhz("38.299"), mhz("38.3"), mhz("40.599"), mhz("40.6"), mhz("56.299")},
    {'C', mhz("44.699"), mhz("44.7"), mhz("47.699"), mhz("47.7"), mhz("63.299")},
};

// Receive frequencies whose second injection goes on the high side.
struct Window {
    Decihertz low;
    // Only the 403.0 window takes in its low end: 403.0 goes on the high side, while 405.0 and
    // 477.0 do not.
    bool low_included;
    Decihertz high;  // included
};

constexpr Window HIGH_SIDE_WINDOWS[] = {
    {mhz("158.395"), false, mhz("158.405")}, {mhz("159.295"), false, mhz("159.305")},
    {mhz("403.0"), true, mhz("404.1")},      {mhz("405.0"), false, mhz("431.0")},
    {mhz("438.0"), false, mhz("470.0")},     {mhz("477.0"), false, mhz("485.0")},
    {mhz("491.0"), false, mhz("498.0")},     {mhz("504.0"), false, mhz("512.0")},
};

bool in_high_side_window(Decihertz f) {
    for (const Window& w : HIGH_SIDE_WINDOWS) {
        bool above_low = w.low_included ? f >= w.low : f > w.low;
        if (above_low && f <= w.high) return true;
    }
    return false;
}

char range_code(Decihertz x, bool transmit, char bandsplit) {
    for (const RangeBoundaries& r : RANGE_BOUNDARIES) {
        if (r.bandsplit != bandsplit) continue;
        const Decihertz* b = transmit ? r.transmit : r.receive;
        // The tests run upwards, so the first boundary above x decides. Transmitting in bandsplit
        // '1', 139.0 MHz is below 139.000001 and gives '2'; 10 Hz more, 139.00001, gives '4'.
        if (x < b[0]) return '2';
        if (x < b[1]) return '4';
        if (x < b[2]) return '6';
        return '8';
    }
    for (const LowBandBoundaries& l : LOW_BAND_BOUNDARIES) {
        if (l.bandsplit != bandsplit) continue;
        if (!transmit) return x <= l.receive_two_max ? '2' : '4';
        if (x <= l.two_max) return '2';
        if (x >= l.four_min && x <= l.four_max) return '4';
        if (x >= l.six_min) return '6';
        // Reached only from the gaps, for example 32.2995 MHz in bandsplit 'A', above two_max
        // (32.299) but below four_min (32.3).
        return '4';
    }
    // A bandsplit found in neither table gets '4' rather than an error.
    return '4';
}

}  // namespace

// The characters are checked here because frequency_of_text takes anything; "NONE    " has the
// right length but fails on its first letter.
std::optional<Frequency> parse_frequency_digits(std::string_view text) {
    if (text.size() != FREQUENCY_DIGITS) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return frequency_of_text(text);
}

std::string frequency_digits(Frequency f) {
    constexpr std::int64_t LARGEST = 99'999'999;
    std::string text(FREQUENCY_DIGITS, '0');
    // Clamping first keeps the number within eight places. The loop then fills from the right and
    // stops when nothing is left: 2950000 units (29.5 MHz) become "02950000", the first zero
    // coming from the prefilled text.
    std::int64_t units = f.units < 0 ? 0 : f.units > LARGEST ? LARGEST : f.units;
    for (int i = FREQUENCY_DIGITS - 1; i >= 0 && units > 0; --i, units /= 10)
        text[static_cast<std::size_t>(i)] = static_cast<char>('0' + units % 10);
    return text;
}

FrequencyRange frequency_range(Frequency f, char bandsplit) {
    const BandsplitRow* row = bandsplit_row(bandsplit);
    if (!row) return FrequencyRange::out_of_range;
    const Frequency low = Frequency::from_mhz(row->low_mhz);
    const Frequency high = Frequency::from_mhz(row->high_mhz);
    // With limits of, say, 100 and 110 MHz, 98.0 is still taken and 97.99999 is refused. The row's
    // `lowest` cuts the lower margin short where it lies higher.
    if (f < low - RANGE_MARGIN || f > high + RANGE_MARGIN || f < row->lowest)
        return FrequencyRange::out_of_range;
    // Zero units in warning_high mean the row has none, so the warning then starts at the upper
    // limit itself.
    const Frequency warning_high = row->warning_high.units != 0 ? row->warning_high : high;
    if (f < low || f > warning_high) return FrequencyRange::outside_bandsplit;
    return FrequencyRange::inside;
}

int derive_step(std::string_view digits, bool transmit, std::uint8_t* record) {
    const std::optional<Frequency> f = parse_frequency_digits(digits);
    if (!f) return FREQUENCY_NOT_ON_STEP;
    // Eight digits in units of 10 Hz fit 32 bits as hertz.
    const auto hz = static_cast<std::int32_t>(f->hz());
    // 146.0125 MHz is 146012500 Hz: dividing by 5000 leaves 2500, dividing by 6250 leaves nothing,
    // so 'H' is stored. Only the two accepting branches write, so a refusal leaves the record as
    // it was.
    Field step = transmit ? chf::tx_step : chf::rx_step;
    // A multiple of 25 kHz suits both steps and takes the 5 kHz one.
    if (hz % 5000 == 0)
        put(record, step, 'L');
    else if (hz % 6250 == 0)
        put(record, step, 'H');
    else
        return FREQUENCY_NOT_ON_STEP;
    return FREQUENCY_ACCEPTED;
}

void derive_second_injection(double megahertz, std::uint8_t* record, char bandsplit) {
    Decihertz f = decihertz_of_mhz(megahertz);
    char side;
    switch (bandsplit) {
        case 'A':
            side = 'L';
            break;
        case 'B':
            side = 'H';
            break;
        case 'C':
            side = f < mhz("46.0") ? 'L' : 'H';
            break;
        default:
            side = in_high_side_window(f) ? 'H' : 'L';
            break;
    }
    put(record, chf::second_injection, side);
}

void derive_prescaler(double megahertz, std::uint8_t* record) {
    Decihertz f = decihertz_of_mhz(megahertz);
    // The low end is excluded and the high end included: 157.2 MHz gives 'H', 157.5 gives 'L'.
    bool small_modulus = f > mhz("157.2") && f <= mhz("157.5");
    put(record, chf::prescaler, small_modulus ? 'L' : 'H');
}

void derive_clock_harmonic(double megahertz, std::uint8_t* record) {
    Decihertz f = decihertz_of_mhz(megahertz);
    // The nearest harmonic of the 1.8432 MHz clock, then a window from its
    // n-th harmonic at the crystal's low end (1.843096 MHz) less 7.5 kHz to
    // the one at its high end (1.8434065 MHz) plus 7.5 kHz.
    auto n = static_cast<std::int16_t>((f + mhz("0.9216")) / mhz("1.8432"));
    // Integer arithmetic keeps both ends exact. For 145.6 MHz n is 79 and the window runs from
    // 145.597084 to 145.6366135, so the flag is 'E'; 146.0 has the same n but lies outside and
    // gives 'D'.
    Decihertz lo = n * mhz("1.843096") - mhz("0.0075");
    Decihertz hi = n * mhz("1.8434065") + mhz("0.0075");
    put(record, chf::clock_harmonic, lo <= f && f <= hi ? 'E' : 'D');
}

void derive_range_code(double megahertz, bool transmit, std::uint8_t* record, char bandsplit) {
    Decihertz x = decihertz_of_mhz(megahertz);
    // The receive boundaries are stated for the synthesizer, not the channel, so the offset must
    // be added before the lookup.
    if (!transmit) x += receive_synthesizer_offset(bandsplit).decihertz();
    put(record, transmit ? chf::tx_range : chf::rx_range, range_code(x, transmit, bandsplit));
}

void derive_injection_switch(double megahertz, std::uint8_t* record) {
    Decihertz f = decihertz_of_mhz(megahertz);
    // Reads what derive_second_injection stored. The side that yields 'D' swaps at 300 MHz: 'L'
    // below it, 'H' from 300.0 up.
    char side = static_cast<char>(record[chf::second_injection.offset]);
    char off_side = f < mhz("300.0") ? 'L' : 'H';
    put(record, chf::injection_switch, side == off_side ? 'D' : 'E');
}

int check_frequency_rules(double megahertz, std::string_view digits, bool transmit,
                          std::uint8_t* record, char bandsplit) {
    if (!digits.empty() && digits[0] == 'N') return FREQUENCY_ACCEPTED;
    // The step test comes first because it alone can refuse; nothing else has been written by
    // then.
    int result = derive_step(digits, transmit, record);
    if (result != FREQUENCY_ACCEPTED) return result;
    if (!transmit) {
        // Must precede derive_injection_switch, which reads this side. A transmit frequency skips
        // this block, so its switch is set from the side already in the record.
        derive_second_injection(megahertz, record, bandsplit);
        derive_prescaler(megahertz, record);
        derive_clock_harmonic(megahertz, record);
    }
    derive_range_code(megahertz, transmit, record, bandsplit);
    derive_injection_switch(megahertz, record);
    return FREQUENCY_ACCEPTED;
}

}  // namespace qn
