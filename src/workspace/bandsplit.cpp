/*
 * Answers questions about a bandsplit or its band from two constant tables. A code character is
 * turned into a row index, the row's kind then selects the band row, and most lookups by code go
 * through that chain, so an unknown code is caught once as -1 and reaches callers as null, an
 * empty value or a VHF fallback. Voting works apart from this, on its own table of frequency
 * windows. Nothing here changes after compilation, so returned references, pointers and views stay
 * valid for the whole run. The header's extern declarations give the constexpr tables external
 * linkage, so it must be included before them.
 */
#include "workspace/bandsplit.h"

namespace qn {

namespace {

// Being consteval, it converts the text during compilation: a text that cannot be evaluated then
// stops the build instead of failing at run time.
consteval Frequency mhz(const char* text) {
    return Frequency::mhz_text(text);
}

constexpr Frequency NONE{};

}  // namespace

// IF offset, prescaler moduli, plausible decoded frequencies, band bytes,
// serial prefix.
// clang-format off
constexpr BandRow BAND_TABLE[BAND_KIND_COUNT] = {
    {BandKind::vhf, 'V', mhz("53.55"), 63, 61, mhz("130.0"), mhz("180.0"), {0x0A, 0x27, 0x0A, 0x87}, "751"},
    {BandKind::uhf, 'U', -mhz("53.55"), 127, 123, mhz("390.0"), mhz("530.0"), {0x4A, 0x27, 0x4A, 0x87}, "749"},
    {BandKind::low, 'L', mhz("19.95"), 63, 61, mhz("0.0"), mhz("100.0"), {0x00, 0x45, 0x01, 0x05}, "546"},
    {BandKind::low_second_if, 'L', mhz("16.65"), 63, 61, mhz("0.0"), mhz("100.0"), {0x1F, 0x03, 0x14, 0x83}, "546"},
};
// clang-format on

// Code 5's name ends at 470.0 MHz but its radios tune to 475.0; texts and the
// bandsplit warning use the name, the range check the limit.
constexpr BandsplitRow BANDSPLIT_TABLE[BANDSPLIT_COUNT] = {
    {'1', 'V', BandKind::vhf, "136.0 - 151.0  MHz", 136.0, 151.0, "148.00000", NONE, NONE},
    {'2', 'V', BandKind::vhf, "146.0 - 162.0  MHz", 146.0, 162.0, "155.00000", NONE, NONE},
    {'3', 'V', BandKind::vhf, "157.0 - 174.0  MHz", 157.0, 174.0, "159.00000", NONE, NONE},
    {'4', 'U', BandKind::uhf, "403.0 - 433.0  MHz", 403.0, 433.0, "427.00000", NONE, NONE},
    {'5', 'U', BandKind::uhf, "438.0 - 470.0  MHz", 438.0, 475.0, "451.00000", NONE, mhz("470.0")},
    {'6', 'U', BandKind::uhf, "470.0 - 500.0  MHz", 470.0, 500.0, "488.00000", NONE, NONE},
    {'7', 'U', BandKind::uhf, "488.0 - 520.0  MHz", 488.0, 520.0, "512.00000", NONE, NONE},
    {'8', 'V', BandKind::vhf, "152.9 - 174.0  MHz", 152.9, 174.0, "159.00000", NONE, NONE},
    {'9', 'V', BandKind::vhf, "146.0 - 174.0  MHz", 146.0, 174.0, "159.00000", NONE, NONE},
    {'A', 'L', BandKind::low, "30.0 - 36.0  MHz", 30.0, 36.0, "32.00000", mhz("29.5"), NONE},
    {'B', 'L', BandKind::low_second_if, "36.0 - 42.0  MHz", 36.0, 42.0, "38.00000", NONE, NONE},
    {'C', 'L', BandKind::low_second_if, "42.0 - 50.0  MHz", 42.0, 50.0, "44.00000", NONE, NONE},
};

// Uses the enum value as the index, so the rows of BAND_TABLE must stay in the order of BandKind.
const BandRow& band_row(BandKind kind) {
    return BAND_TABLE[static_cast<int>(kind)];
}

const BandRow& band_of_code(int band_code) {
    for (const BandRow& b : BAND_TABLE) {
        // Compares the third band byte only: 0x4A gives the UHF row, 0x01 the low row.
        if (b.band_bytes[2] == band_code) return b;
    }
    return band_row(BandKind::low_second_if);
}

std::string_view band_serial_prefix(char band) {
    for (const BandRow& b : BAND_TABLE) {
        // Both low-band rows have the letter L and the first one is returned; this is harmless
        // while they share the prefix "546".
        if (b.band == band) return b.serial_prefix;
    }
    return band_row(BandKind::vhf).serial_prefix;
}

bool is_band_serial_prefix(std::string_view prefix) {
    for (const BandRow& b : BAND_TABLE) {
        if (b.serial_prefix == prefix) return true;
    }
    return false;
}

// Digits fill rows 0 to 8 and letters follow: '9' gives 8, 'A' gives 9, 'C' gives 11. Lower-case
// letters give -1.
int bandsplit_index(char code) {
    if (code >= '1' && code <= '9') return code - '1';
    if (code >= 'A' && code <= 'C') return code - 'A' + 9;
    return -1;
}

const BandsplitRow* bandsplit_row(char code) {
    int i = bandsplit_index(code);
    return i < 0 ? nullptr : &BANDSPLIT_TABLE[i];
}

const BandRow* bandsplit_band(char code) {
    const BandsplitRow* row = bandsplit_row(code);
    return row ? &band_row(row->kind) : nullptr;
}

const BandRow& bandsplit_band_or_vhf(char code) {
    const BandRow* band = bandsplit_band(code);
    return band ? *band : band_row(BandKind::vhf);
}

int prescaler_modulus(const BandRow& band, char prescaler) {
    return prescaler == 'L' ? band.prescaler_low : band.prescaler_high;
}

// Unlike bandsplit_index this is the digit's own value, so 'A' gives 10, not 9, and it also
// accepts '0' and 'D' to 'F', which have no row. A result of 0 or more therefore does not prove
// that the code is a bandsplit.
int bandsplit_number(char code) {
    if (code >= '0' && code <= '9') return code - '0';
    if (code >= 'A' && code <= 'F') return code - 'A' + 10;
    return -1;
}

bool bandsplit_is_low_band(char code) {
    const BandsplitRow* row = bandsplit_row(code);
    return row && row->band == 'L';
}

int bandsplit_integer_digits(char code) {
    return bandsplit_is_low_band(code) ? FREQUENCY_INTEGER_DIGITS - 1 : FREQUENCY_INTEGER_DIGITS;
}

std::string_view bandsplit_name(char code) {
    const BandsplitRow* row = bandsplit_row(code);
    return row ? std::string_view{row->name} : std::string_view{};
}

// The upper bound is the tuning limit, not the one in the name: code '5' gives 438.0 to 475.0.
std::optional<BandsplitLimits> bandsplit_limits(char code) {
    const BandsplitRow* row = bandsplit_row(code);
    if (!row) return std::nullopt;
    return BandsplitLimits{row->low_mhz, row->high_mhz};
}

// The sign matters: VHF adds 53.55 MHz, so 155.0 is received with the synthesizer at 208.55, while
// UHF subtracts it, so 451.0 gives 397.45.
Frequency receive_synthesizer_offset(char code) {
    const BandsplitRow* row = bandsplit_row(code);
    return row ? band_row(row->kind).if_offset : Frequency{};
}

namespace {

// The receive frequencies (both ends included) that vote for a bandsplit,
// by range code. Tried in this order; the last window that holds the
// frequency gets the vote.
struct VoteWindows {
    char code;
    struct {
        Frequency low, high;
    } by_range[4];
};

// Stands for "no lower end" in bandsplit 1's first window. Dividing by 100 leaves headroom for a
// conversion that scales the units up by as much as 100.
constexpr Frequency NO_LOWER_END = Frequency::from_units(INT64_MIN / 100);

// Windows under the same range code do not overlap at present, so the row order does not affect a
// vote; widening one could make it matter.
constexpr VoteWindows VOTE_WINDOWS[INFERRED_BANDSPLITS] = {
    {'1',
     {{NO_LOWER_END, mhz("139.45")},
      {mhz("139.0"), mhz("144.45")},
      {mhz("144.45"), mhz("148.45")},
      {mhz("148.45"), mhz("153.0")}}},
    {'2',
     {{mhz("146.0"), mhz("150.95")},
      {mhz("150.95"), mhz("155.35")},
      {mhz("155.35"), mhz("159.85")},
      {mhz("159.85"), mhz("164.0")}}},
    {'3',
     {{mhz("154.0"), mhz("161.15")},
      {mhz("161.15"), mhz("165.95")},
      {mhz("165.95"), mhz("171.45")},
      {mhz("171.45"), mhz("176.0")}}},
    {'5',
     {{mhz("437.55"), mhz("444.55")},
      {mhz("444.55"), mhz("454.55")},
      {mhz("454.55"), mhz("462.55")},
      {mhz("462.55"), mhz("477.0")}}},
    {'4',
     {{mhz("400.0"), mhz("414.55")},
      {mhz("410.75"), mhz("418.75")},
      {mhz("418.55"), mhz("427.35")},
      {mhz("427.35"), mhz("435.55")}}},
    {'6',
     {{mhz("469.55"), mhz("477.55")},
      {mhz("477.55"), mhz("486.05")},
      {mhz("486.05"), mhz("494.5")},
      {mhz("494.05"), mhz("502.0")}}},
    {'7',
     {{mhz("487.55"), mhz("495.55")},
      {mhz("495.55"), mhz("504.25")},
      {mhz("504.25"), mhz("513.25")},
      {mhz("513.25"), mhz("522.0")}}},
};

// The band letter of each row is its kind's.
constexpr bool rows_agree_with_kinds(const BandsplitRow* rows, const BandRow* kinds) {
    for (int i = 0; i < BANDSPLIT_COUNT; ++i) {
        if (rows[i].band != kinds[static_cast<int>(rows[i].kind)].band) return false;
    }
    return true;
}
// Keeps bandsplit_is_low_band, which reads the row's letter, in step with lookups that go through
// the kind. Both low kinds have the letter L, so a mix-up between those two is not detected here.
static_assert(rows_agree_with_kinds(BANDSPLIT_TABLE, BAND_TABLE));

}  // namespace

// The range code decides between bandsplits that share a frequency: 155.0 MHz votes 3 at index 0,
// 2 at index 1 and 0 at index 2. The index is not checked and must be 0 to 3.
int inferred_bandsplit_vote(std::int64_t rx_hz, int range_index) {
    int vote = 0;
    for (const VoteWindows& w : VOTE_WINDOWS) {
        const auto& window = w.by_range[range_index];
        if (rx_hz >= window.low.hz() && rx_hz <= window.high.hz()) vote = bandsplit_number(w.code);
    }
    return vote;
}

}  // namespace qn
