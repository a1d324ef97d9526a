#include "workspace/singletone.h"

#include <cstdint>
#include <cstdio>

namespace qn {
namespace {

// 1 / 0.00000434 = 100'000'000 / 434: integer arithmetic gives the same
// truncation as the real quotient, which is never a whole number here.
constexpr std::int64_t CLOCK_NUMERATOR = 100'000'000;
constexpr std::int64_t CLOCK_DENOMINATOR = 434;

}  // namespace

int singletone_divider_tone(int divider) {
    if (divider < 1) return 0;
    return int(CLOCK_NUMERATOR / (CLOCK_DENOMINATOR * divider));
}

int nearest_singletone_divider(int hz) {
    if (hz < 1) return 0;
    // trunc(N / (D hz) + 1/2) = trunc((2N + D hz) / (2 D hz))
    const std::int64_t f = hz;
    return int((2 * CLOCK_NUMERATOR + CLOCK_DENOMINATOR * f) / (2 * CLOCK_DENOMINATOR * f));
}

int nearest_singletone_index(std::string_view four) {
    // "%4d": at most four characters, leading blanks, a sign.
    const std::string text(four.substr(0, 4));
    int hz = 0;
    if (std::sscanf(text.c_str(), "%4d", &hz) != 1 || hz < 1) return -1;
    return nearest_singletone_divider(hz) - SINGLETONE_DIVIDER_OFFSET;
}

std::string singletone_text(int index) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d",
                  singletone_divider_tone(index + SINGLETONE_DIVIDER_OFFSET));
    return text;
}

// A higher tone is a smaller divider. Stepping by the tone rather than by
// the nearest divider also lands on the next possible tone when hz is not
// one (a tone typed into a file, or beyond the limits).
int next_singletone_tone(int hz, bool up) {
    if (up) {
        for (int n = SINGLETONE_HIGHEST_DIVIDER; n >= SINGLETONE_LOWEST_DIVIDER; --n)
            if (singletone_divider_tone(n) > hz) return singletone_divider_tone(n);
        return hz;
    }
    for (int n = SINGLETONE_LOWEST_DIVIDER; n <= SINGLETONE_HIGHEST_DIVIDER; ++n)
        if (singletone_divider_tone(n) < hz) return singletone_divider_tone(n);
    return hz;
}

}  // namespace qn
