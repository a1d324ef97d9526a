// The radio-wide alignment points of each bandsplit and the levels every
// channel takes from the values aligned at them.
#pragma once
#include <array>
#include <cstdint>

#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {

inline constexpr int ALIGNMENT_POINTS = 5;
inline constexpr int ALIGNMENT_STEP_HZ = 5000;

// Index of each value in wide_deviation_values.
inline constexpr int WIDE_T1 = 0, WIDE_R1 = 5, WIDE_R2 = 6;
inline constexpr int TRANSMIT_MAXIMUM = 31, REFERENCE_MAXIMUM = 15;

struct AlignmentPoint {
    std::int64_t frequency;  // in 10 Hz, as the workspace writes frequencies
    int range_code;          // K
    int prescaler;           // P
    double mhz() const { return double(frequency) / 100'000.0; }
};

// The bandsplit as the screen takes it: a digit below 1 counts as 1, and
// one above C (which the rest of the program never stores) as C.
int alignment_bandsplit(char bandsplit);
// Point 1..5 of the bandsplit.
AlignmentPoint alignment_point(char bandsplit, int point);
// 4 on the low-band bandsplits A to C (point 5 repeats point 4), else 5.
int alignment_points_used(char bandsplit);

struct DeviationLevels {
    int tx, cg;
};
// The levels of a channel transmitting on `tx_frequency` (eight digits, or
// text beginning "N" for none), by the workspace's bandsplit and band.
DeviationLevels channel_deviation_levels(const std::array<int, WIDE_DEVIATION_COUNT>& values,
                                         char bandsplit, char band, std::string_view tx_frequency);

}  // namespace qn
