#include "alignment/alignment_points.h"

#include <algorithm>

#include "workspace/bandsplit.h"

namespace qn {
namespace {

// In 10 Hz, by bandsplit 1..C.
constexpr std::int64_t POINTS[12][ALIGNMENT_POINTS] = {
    {13602500, 13897500, 14497500, 14897500, 15097500},
    {14602500, 15017500, 15517500, 16067500, 16197500},
    {15702500, 15867500, 16517500, 17167500, 17397500},
    {40302500, 41397500, 42097500, 42797500, 43297500},
    {43802500, 44597500, 45597500, 46497500, 46997500},
    {47002500, 47797500, 48497500, 49397500, 49997500},
    {48802500, 49497500, 50397500, 51197500, 51997500},
    {15292500, 15867500, 16517500, 17167500, 17397500},
    {14602500, 15297500, 16097500, 16897500, 17397500},
    {3002500, 3227500, 3447500, 3597500, 3597500},
    {3602500, 3827500, 4057500, 4197500, 4197500},
    {4202500, 4467500, 4767500, 4997500, 4997500},
};
constexpr int RANGE_CODES[ALIGNMENT_POINTS] = {2, 2, 4, 6, 8};
constexpr int LOW_BAND_RANGE_CODES[ALIGNMENT_POINTS] = {2, 4, 6, 6, 6};

// floor(numerator / denominator) for a positive denominator.
std::int64_t floor_div(std::int64_t n, std::int64_t d) {
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// The value on the line from (x0, y0) to (x1, y1) at x, rounded down:
// exact, so a channel on a point gets the point's value.
int interpolate(std::int64_t x, std::int64_t x0, std::int64_t x1, int y0, int y1) {
    return int(y0 + floor_div((x - x0) * (y1 - y0), x1 - x0));
}

}  // namespace

int alignment_bandsplit(char bandsplit) {
    int v = 0;
    if (bandsplit >= '0' && bandsplit <= '9')
        v = bandsplit - '0';
    else if (bandsplit >= 'A' && bandsplit <= 'F')
        v = bandsplit - 'A' + 10;
    else if (bandsplit >= 'a' && bandsplit <= 'f')
        v = bandsplit - 'a' + 10;
    return std::clamp(v, 1, 12);
}

// The points are aligned with the high modulus of the bandsplit's band.
AlignmentPoint alignment_point(char bandsplit, int point) {
    const int b = alignment_bandsplit(bandsplit);
    const BandsplitRow& row = BANDSPLIT_TABLE[b - 1];
    const int i = std::clamp(point, 1, ALIGNMENT_POINTS) - 1;
    const bool low = bandsplit_is_low_band(row.code);
    return {POINTS[b - 1][i], low ? LOW_BAND_RANGE_CODES[i] : RANGE_CODES[i],
            band_row(row.kind).prescaler_high};
}

int alignment_points_used(char bandsplit) {
    return bandsplit_is_low_band(BANDSPLIT_TABLE[alignment_bandsplit(bandsplit) - 1].code) ? 4 : 5;
}

DeviationLevels channel_deviation_levels(const std::array<int, WIDE_DEVIATION_COUNT>& v,
                                         char bandsplit, char band, std::string_view tx_frequency) {
    const int r1 = v[WIDE_R1], r2 = v[WIDE_R2];
    if (tx_frequency.empty() || tx_frequency[0] == 'N') {
        const int tmin = std::min({TRANSMIT_MAXIMUM, v[0], v[1], v[2], v[3], v[4]});
        return {tmin, std::min({REFERENCE_MAXIMUM, r1, r2})};
    }
    std::int64_t f = 0;
    for (char c : tx_frequency.substr(0, 8)) f = f * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);

    std::int64_t p[ALIGNMENT_POINTS];
    for (int k = 0; k < ALIGNMENT_POINTS; ++k) p[k] = alignment_point(bandsplit, k + 1).frequency;
    // The last point the screen shows: on the low band point 4, whose value
    // the technician aligned (point 5 is hidden there).
    const int last = alignment_points_used(bandsplit) - 1;
    if (f < p[0]) return {v[0], r1};
    if (f >= p[last]) return {v[std::size_t(last)], r2};
    int segment = 0;
    while (f >= p[segment + 1]) ++segment;
    const int t = interpolate(f, p[segment], p[segment + 1], v[std::size_t(segment)],
                              v[std::size_t(segment) + 1]);
    // On the low band the reference stays at R2 from point 3 on.
    if (band == 'L' && f >= p[2]) return {t, r2};
    return {t, interpolate(f, p[0], p[4], r1, r2)};
}

}  // namespace qn
