// The rules that check an entered channel frequency and derive from it the
// synthesizer fields of the channel record: step, range code, second
// injection side, prescaler, clock-harmonic flag and injection switch.
//
// A frequency arrives both as MHz (double) and as the eight digits the record
// will hold (units of 10 Hz, three integer digits, so low band begins "0").
// The step test reads the digits; the other rules take the MHz value but
// compare it in whole tenths of a hertz, so the result never hangs on how the
// caller's double was rounded.
#pragma once
#include <cstdint>
#include <string_view>

namespace qn {

inline constexpr int FREQUENCY_ACCEPTED = 0;
// Not a whole multiple of 5000 Hz or of 6250 Hz. The per-channel screen
// beeps and shows "Freq Must be Divisible by 5000 or 6250".
inline constexpr int FREQUENCY_NOT_ON_STEP = 33;

// Checks a new frequency for a channel record and, when accepted, writes the
// derived fields (for a transmit frequency only `tx_step`, `tx_range` and
// `injection_switch`). Digits beginning with "N" are accepted unchanged. The
// frequency text itself is the caller's to store; on a refusal nothing in
// the record changes. `bandsplit` is the workspace's `bandsplit` character.
int check_frequency_rules(double mhz, std::string_view digits, bool transmit,
                          std::uint8_t* record, char bandsplit);

// The steps of check_frequency_rules, each usable on its own.
int derive_step(std::string_view digits, bool transmit, std::uint8_t* record);
void derive_second_injection(double mhz, std::uint8_t* record, char bandsplit);
void derive_prescaler(double mhz, std::uint8_t* record);
void derive_clock_harmonic(double mhz, std::uint8_t* record);
void derive_range_code(double mhz, bool transmit, std::uint8_t* record, char bandsplit);
void derive_injection_switch(double mhz, std::uint8_t* record);

}  // namespace qn
