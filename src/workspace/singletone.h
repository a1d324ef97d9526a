// The singletone key tones and duration. The radio makes a key tone by
// dividing a clock: the tone of divider n is the integer part of
// 1 / (n x 0.00000434) Hz, and the front cover stores n - 70 in a byte.
#pragma once
#include <string>
#include <string_view>

namespace qn {

inline constexpr int SINGLETONE_DIVIDER_OFFSET = 70;
// The key tone field's limits, the tones of dividers 74 and 256.
inline constexpr int SINGLETONE_HIGHEST_DIVIDER = 256;  // the lowest tone
inline constexpr int SINGLETONE_LOWEST_DIVIDER = 74;    // the highest tone
inline constexpr int SINGLETONE_TONE_MIN = 900;
inline constexpr int SINGLETONE_TONE_MAX = 3113;

// The duration is sent as a count of 142 ms.
inline constexpr int SINGLETONE_DURATION_STEP = 142;
inline constexpr int SINGLETONE_DURATION_MIN = 142;
inline constexpr int SINGLETONE_DURATION_MAX = 9940;

// The tone of divider n (n >= 1), in Hz.
int singletone_divider_tone(int divider);
// The divider whose tone is nearest to hz (hz >= 1): the integer part of
// 1 / (hz x 0.00000434) + 0.5, worked out exactly.
int nearest_singletone_divider(int hz);

// The nearest divider of the four-digit tone, less 70 (the front cover's
// tone byte); -1 when the text holds no tone above 0 Hz.
int nearest_singletone_index(std::string_view four);
// The tone of divider index + 70 as "%04d": four digits for every tone
// byte (0..255).
std::string singletone_text(int index);

// The possible tone next above (up) or below hz, kept within the field's
// limits: hz itself at the limit it moves towards.
int next_singletone_tone(int hz, bool up);

}  // namespace qn
