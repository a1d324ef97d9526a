// The radio's standard signalling tones and codes, and the rules that turn
// their stored text into numbers.
//
// Stored forms: a CG half is four characters (a TCG tone in tenths of Hz, or
// "D" and three octal digits, or "NONE"); a two-tone paging tone is five
// characters (tenths of Hz, or "NONE ").
#pragma once
#include <cstdint>
#include <string_view>

namespace qn {

struct CgToneRow {
    int tone;         // standard tone, tenths of Hz
    char code[3];     // two-character tone code
    int alternative;  // what the radio's tone generator really makes of it
};

inline constexpr int CG_TONE_COUNT = 42;
inline constexpr int DCG_CODE_COUNT = 84;
inline constexpr int SX_TONE_COUNT = 80;

// Ascending by standard tone; a stored tone equal to a row's alternative
// counts as that row's standard tone.
extern const CgToneRow CG_TONE_TABLE[CG_TONE_COUNT];

// The digital codes, each written as the decimal number of its octal digits
// (code 023 is 23), ascending; this is also the stepping order.
extern const int DCG_CODE_LIST[DCG_CODE_COUNT];

struct SxToneRow {
    int code;  // three-digit tone code
    int tone;  // tenths of Hz
};

// Ascending by tone; the stepping order of the two-tone paging screen.
extern const SxToneRow SX_TONE_CODE_TABLE[SX_TONE_COUNT];

inline constexpr int TCG_TONE_MIN = 300;
inline constexpr int TCG_TONE_MAX = 2600;
inline constexpr std::int32_t SX_TONE_MIN = 2800;
inline constexpr std::int32_t SX_TONE_MAX = 31000;

// Returned by cg_tone_row when no row matches.
inline constexpr int NO_CG_TONE_ROW = -1;

// Tone in tenths of Hz; 0 unless the text is four decimal digits worth
// 300..2600.
int parse_cg_tone(std::string_view four);

// The tone, in tenths of Hz, that the radio can really make nearest the one
// asked for: the possible tones are 38400 / k Hz for whole k. Tones of 0 or
// less have no such neighbour and give 0.
int nearest_possible_tone(int tone);

// Index into CG_TONE_TABLE of the row whose standard tone or alternative
// equals the tone, or NO_CG_TONE_ROW.
int cg_tone_row(int tone);

// The code as a number (023 gives 23) when the text is three decimal digits
// naming a code of DCG_CODE_LIST, else 0.
int parse_dcg_code(std::string_view three);

// The tone in tenths of Hz when the text is five decimal digits worth
// 2800..31000; 0 when a character is not a digit; minus the value when the
// digits lie outside that range.
std::int32_t parse_sx_tone(std::string_view five);

// The code of the SX_TONE_CODE_TABLE row with this tone, or 0 when none.
int sx_tone_code(std::int32_t tone);

}  // namespace qn
