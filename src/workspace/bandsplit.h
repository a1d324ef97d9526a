// The twelve bandsplits a QN3300 is built for: codes "1"-"9" and "A"-"C",
// their band letter, name and frequency limits.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace qn {

struct BandsplitRow {
    char code;         // the workspace's `bandsplit` character
    char band;         // what goes into `band`: V, U or L
    const char* name;  // shown on screens and in the feature list
    double low_mhz;    // bounds of the frequencies the per-channel screen takes
    double high_mhz;
};

inline constexpr int BANDSPLIT_COUNT = 12;

// In code order: the row of a code is the code read as a hex digit, minus 1.
extern const BandsplitRow BANDSPLIT_TABLE[BANDSPLIT_COUNT];

// Row index 0..11 of a code, or -1 for anything outside the twelve
// (including "0", the code of a radio whose bandsplit was not recognised).
int bandsplit_index(char code);

// The row's name, or an empty text for a code outside the twelve.
std::string_view bandsplit_name(char code);

struct BandsplitLimits {
    double low_mhz;
    double high_mhz;
};

// No limits for a code outside the twelve.
std::optional<BandsplitLimits> bandsplit_limits(char code);

// What the receiver's first IF adds to the receive frequency to give the
// synthesizer frequency, in Hz; 0 for a code outside the twelve.
std::int32_t receive_synthesizer_offset_hz(char code);

}  // namespace qn
