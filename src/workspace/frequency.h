// Frequencies and the rules that check an entered channel frequency.
//
// `Frequency` is the workspace's own unit, 10 Hz: a channel record holds it
// as eight digits (three integer MHz digits, so low band begins "0"). Every
// change between it and MHz, Hz, tenths of a hertz and the eight-digit text
// is one of the conversions below.
//
// The rules derive from an entered frequency the synthesizer fields of the
// channel record: step, range code, second injection side, prescaler,
// clock-harmonic flag and injection switch. A frequency arrives both as MHz
// (double) and as the record's eight digits. The step test reads the digits;
// the other rules take the MHz value but compare it in whole tenths of a
// hertz, so the result never hangs on how the caller's double was rounded.
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qn {

// Tenths of a hertz: fine enough for every boundary the rules use, the
// radio's small tolerances included.
using Decihertz = std::int64_t;

// "146.0" or "158.7000001" as tenths of a hertz, at compile time.
consteval Decihertz decihertz_of_mhz(const char* text) {
    Decihertz whole = 0;
    Decihertz fraction = 0;
    int decimals = -1;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') {
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9') throw "not a frequency";
        if (decimals < 0) {
            whole = whole * 10 + (*p - '0');
        } else {
            fraction = fraction * 10 + (*p - '0');
            ++decimals;
        }
    }
    if (decimals > 7) throw "finer than 0.1 Hz";
    for (; decimals < 7; ++decimals) fraction *= 10;
    return whole * 10'000'000 + fraction;
}

// A caller's double lies within far less than 0.05 Hz of the 10 Hz grid, so
// rounding gives back the exact frequency.
inline Decihertz decihertz_of_mhz(double mhz) {
    return std::llround(mhz * 1e7);
}

inline constexpr std::int32_t UNITS_PER_MHZ = 100'000;
inline constexpr std::int32_t HZ_PER_UNIT = 10;

struct Frequency {
    std::int64_t units = 0;  // of 10 Hz; wide enough for any eight characters

    static constexpr Frequency from_units(std::int64_t units) { return Frequency{units}; }
    // To the nearest 10 Hz; for hz >= 0.
    static constexpr Frequency from_hz(std::int64_t hz) {
        return Frequency{(hz + HZ_PER_UNIT / 2) / HZ_PER_UNIT};
    }
    // To the nearest 10 Hz.
    static Frequency from_mhz(double mhz) {
        return Frequency{std::llround(mhz * double(UNITS_PER_MHZ))};
    }
    // "29.5" at compile time; the text must lie on the 10 Hz grid.
    static consteval Frequency mhz_text(const char* text) {
        const Decihertz d = decihertz_of_mhz(text);
        if (d % 100 != 0) throw "finer than 10 Hz";
        return Frequency{d / 100};
    }

    constexpr std::int64_t hz() const { return units * HZ_PER_UNIT; }
    constexpr Decihertz decihertz() const { return units * 100; }
    constexpr double mhz() const { return double(units) / double(UNITS_PER_MHZ); }

    constexpr Frequency operator-() const { return {-units}; }
    friend constexpr Frequency operator+(Frequency a, Frequency b) { return {a.units + b.units}; }
    friend constexpr Frequency operator-(Frequency a, Frequency b) { return {a.units - b.units}; }
    friend constexpr auto operator<=>(Frequency, Frequency) = default;
};

inline constexpr int FREQUENCY_DIGITS = 8;
inline constexpr int FREQUENCY_DECIMALS = 5;  // of a MHz
inline constexpr int FREQUENCY_INTEGER_DIGITS = FREQUENCY_DIGITS - FREQUENCY_DECIMALS;

// The record's text as the encoders read it: the first eight characters
// each minus "0", weighted by place. Nothing checks that they are digits; a
// stray character gives a stray value, never a fault.
constexpr Frequency frequency_of_text(std::string_view text) {
    std::int64_t units = 0;
    for (char c : text.substr(0, FREQUENCY_DIGITS)) units = units * 10 + (c - '0');
    return Frequency{units};
}

// Exactly eight decimal digits, or nothing.
std::optional<Frequency> parse_frequency_digits(std::string_view text);

// The eight digits; a frequency outside 0 .. 999.99999 MHz is clamped to it.
std::string frequency_digits(Frequency f);

inline constexpr int FREQUENCY_ACCEPTED = 0;
// Not a whole multiple of 5000 Hz or of 6250 Hz. The per-channel screen
// beeps and shows "Freq Must be Divisible by 5000 or 6250".
inline constexpr int FREQUENCY_NOT_ON_STEP = 33;

// Where an entered channel frequency stands against the workspace's
// bandsplit: taken when within RANGE_MARGIN of the limits (but never below
// the row's `lowest`), with the bandsplit warning when outside the limits
// themselves (above `warning_high` for a row that has one).
enum class FrequencyRange {
    inside,
    outside_bandsplit,  // taken, with the warning
    out_of_range,       // refused; so is every frequency of a code outside the twelve
};

inline constexpr Frequency RANGE_MARGIN = Frequency::mhz_text("2.0");

FrequencyRange frequency_range(Frequency f, char bandsplit);

// Checks a new frequency for a channel record and, when accepted, writes the
// derived fields (for a transmit frequency only `tx_step`, `tx_range` and
// `injection_switch`). Digits beginning with "N" are accepted unchanged. The
// frequency text itself is the caller's to store; on a refusal nothing in
// the record changes. `bandsplit` is the workspace's `bandsplit` character.
int check_frequency_rules(double mhz, std::string_view digits, bool transmit, std::uint8_t* record,
                          char bandsplit);

// The steps of check_frequency_rules, each usable on its own.
int derive_step(std::string_view digits, bool transmit, std::uint8_t* record);
void derive_second_injection(double mhz, std::uint8_t* record, char bandsplit);
void derive_prescaler(double mhz, std::uint8_t* record);
void derive_clock_harmonic(double mhz, std::uint8_t* record);
void derive_range_code(double mhz, bool transmit, std::uint8_t* record, char bandsplit);
void derive_injection_switch(double mhz, std::uint8_t* record);

}  // namespace qn
