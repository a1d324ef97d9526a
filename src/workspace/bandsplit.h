// The twelve bandsplits a QN3300 is built for, codes "1"-"9" and "A"-"C",
// and the four band kinds they fall in. Every fact of a bandsplit or of its
// band kind lives here: the screens, the frequency rules and the codeplug
// codecs read it from these tables.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "workspace/frequency.h"

namespace qn {

// The low band has two receivers: bandsplit A's first IF and the second IF
// of B and C.
enum class BandKind { vhf, uhf, low, low_second_if };

struct BandRow {
    BandKind kind;
    char band;                // the workspace's `band`: V, U or L
    Frequency if_offset;      // receive synthesizer frequency minus receive frequency
    int prescaler_high;       // modulus P with a channel's prescaler bit set
    int prescaler_low;        // with it clear
    Frequency plausible_low;  // a decoded frequency lies strictly between
    Frequency plausible_high;
    std::uint8_t band_bytes[4];  // the controller image's band bytes; the third is the band code
    std::string_view serial_prefix;  // of the band's serial numbers and archive names
};

inline constexpr int BAND_KIND_COUNT = 4;
extern const BandRow BAND_TABLE[BAND_KIND_COUNT];

const BandRow& band_row(BandKind kind);

// The kind whose band code an image holds; a code of none of the others is
// the low band's second IF.
const BandRow& band_of_code(int band_code);

// The serial prefix of a workspace `band`; one that is none of V, U and L
// gets VHF's.
std::string_view band_serial_prefix(char band);
// One of the bands' serial prefixes.
bool is_band_serial_prefix(std::string_view prefix);

struct BandsplitRow {
    char code;  // the workspace's `bandsplit` character
    char band;  // what goes into `band`: V, U or L
    BandKind kind;
    const char* name;  // shown on screens and in the feature list
    double low_mhz;    // bounds of the frequencies the per-channel screen takes
    double high_mhz;
    const char* example;  // the frequency the per-channel prompt offers
    // Exceptions to the per-channel range rule (frequency.h); zero for none.
    Frequency lowest;        // nothing below is taken, even within the margin
    Frequency warning_high;  // above it the bandsplit warning shows, not above high_mhz
};

inline constexpr int BANDSPLIT_COUNT = 12;

// In code order: the row of a code is the code read as a hex digit, minus 1.
extern const BandsplitRow BANDSPLIT_TABLE[BANDSPLIT_COUNT];

// Row index 0..11 of a code, or -1 for anything outside the twelve
// (including "0", the code of a radio whose bandsplit was not recognised).
int bandsplit_index(char code);

// The row of a code, or null for one outside the twelve.
const BandsplitRow* bandsplit_row(char code);

// The band kind of a bandsplit, or null for a code outside the twelve.
const BandRow* bandsplit_band(char code);
// The same with VHF's row for a code outside the twelve, which the flows
// never let through: what channels are then tuned and encoded with.
const BandRow& bandsplit_band_or_vhf(char code);
// The modulus P of a channel of the band by its `prescaler` letter: "L" the
// low one, anything else the high one.
int prescaler_modulus(const BandRow& band, char prescaler);

// The code as the controller image's bandsplit byte holds it: the upper-case
// hex digit's value (1..12 for the twelve, 0 for "0"), or -1 for a character
// that is no such digit.
int bandsplit_number(char code);

bool bandsplit_is_low_band(char code);

// The integer MHz digits a frequency of the bandsplit is typed and shown
// with: the low band has no hundreds (its text still begins "0").
int bandsplit_integer_digits(char code);

// The row's name, or an empty text for a code outside the twelve.
std::string_view bandsplit_name(char code);

struct BandsplitLimits {
    double low_mhz;
    double high_mhz;
};

// No limits for a code outside the twelve.
std::optional<BandsplitLimits> bandsplit_limits(char code);

// What the receiver's first IF adds to the receive frequency to give the
// synthesizer frequency; 0 for a code outside the twelve.
Frequency receive_synthesizer_offset(char code);

// Inferring the bandsplit of an image that names none: each receive
// frequency votes for one of bandsplits 1..INFERRED_BANDSPLITS by its range
// code (index 0..3 for "2".."8"), or for none (0).
inline constexpr int INFERRED_BANDSPLITS = 7;
int inferred_bandsplit_vote(std::int64_t rx_hz, int range_index);

}  // namespace qn
