// The front-cover codeplug image: 128 bytes, moved as 64 big-endian words.
// Bits are numbered from 0, the least significant.
//
//   0x00  ten phone numbers, 8 bytes (16 nibbles) each
//   0x50  signalling deviations A B C         0x53  front_cover_flags_a
//   0x54  own unit ID word                     0x56  DTMF options
//   0x57  DTMF tone on / off time codes        0x58  pretime / 10 ms
//   0x59  emergency, sidetones, unit ID transmission
//   0x5A  emergency, singletone, DTMF, signalling kind
//   0x5B  signalling flags, NOVA variant, signalling present
//   0x5C  impolite count, live mic             0x5D  polite count, RAT mode
//   0x5E  without singletone: signalling params (6), emergency revert slot,
//         unused, signalling words A and B
//         with singletone: tone and level pairs of keys 1-6
//   0x6A  check 0xA5 ^ 0x58..0x69              0x6B  check ^ 0x72..0x7E
//   0x6C  copies of 0x56 0x57                  0x6E  check 0xA5 ^ 0x50..0x53
//   0x70  copies of 0x54 0x55
//   0x72  with singletone: tone and level pairs of keys 7-12
//   0x74  live mic time / 10 ms (when live mic is on, without singletone)
//   0x7E  singletone duration code and tone type, or the man-down delay code
//   0x7F  man down, its warning tone, man-down parameter x 5
#pragma once
#include <cstdint>
#include <span>

#include "codeplug/image_bytes.h"
#include "workspace/buffers.h"

namespace qn {

inline constexpr int FRONT_COVER_WORDS = 64;
static_assert(2 * FRONT_COVER_WORDS == FRONT_COVER_IMAGE_SIZE);

using FrontCoverImage = std::span<std::uint8_t, FRONT_COVER_IMAGE_SIZE>;
using ConstFrontCoverImage = std::span<const std::uint8_t, FRONT_COVER_IMAGE_SIZE>;

namespace fcl {

inline constexpr int PHONE_NUMBERS = 0x00;
inline constexpr int PHONE_NUMBER_SIZE = 8;
constexpr int phone_number_offset(int k) {
    return PHONE_NUMBERS + PHONE_NUMBER_SIZE * k;
}  // k = 0..9
// Nibbles: 0-9 the digits, then "*", "#", "P"; 0xD-0xF are blank.
inline constexpr int NIBBLE_STAR = 0xA;
inline constexpr int NIBBLE_HASH = 0xB;
inline constexpr int NIBBLE_PAUSE = 0xC;
inline constexpr int NIBBLE_EMPTY = 0xF;

inline constexpr int SIGNALLING_DEVIATION_A = 0x50;
inline constexpr int SIGNALLING_DEVIATION_B = 0x51;
inline constexpr int SIGNALLING_DEVIATION_C = 0x52;
inline constexpr int FLAGS_A = 0x53;  // bits 7..0: the eight flags in order
inline constexpr int UNIT_ID = 0x54;  // word

inline constexpr int DTMF_OPTIONS = 0x56;
inline constexpr Bit DTMF_OPTION_277{0x56, 7};
inline constexpr Bit DTMF_OPTION_278{0x56, 6};
inline constexpr Bit DTMF_OPTION_279{0x56, 5};
inline constexpr Bit DTMF_PRE_EMPHASIS{0x56, 4};
inline constexpr Bit DTMF_AUTO_PTT{0x56, 3};
inline constexpr Bit DTMF_TONE_TYPE{0x56, 2};
inline constexpr Bit DTMF_AUTODIAL_OFF{0x56, 1};
inline constexpr Bit DTMF_ANI{0x56, 0};
inline constexpr BitField DTMF_ON_TIME{0x57, 4, 0x0F};
inline constexpr BitField DTMF_OFF_TIME{0x57, 0, 0x0F};
inline constexpr int PRETIME = 0x58;

inline constexpr Bit EMERGENCY_SIDETONES{0x59, 7};
inline constexpr Bit TRANSMIT_LIGHT_EMERGENCY{0x59, 6};
inline constexpr Bit EMERGENCY_REVERT{0x59, 5};
inline constexpr Bit EMERGENCY{0x59, 4};
inline constexpr Bit HIGH_RATE{0x59, 3};  // ZKB1200 or NOVA800
inline constexpr Bit SIDETONES_OFF{0x59, 2};
inline constexpr Bit UNIT_ID_AT_DEKEY{0x59, 1};
inline constexpr Bit UNIT_ID_AT_KEYUP{0x59, 0};

inline constexpr Bit REENABLE_ON_REVERT{0x5A, 7};
inline constexpr Bit IMPOLITE{0x5A, 6};
inline constexpr Bit SINGLETONE{0x5A, 5};
inline constexpr Bit REVERT_WARNING_TONE{0x5A, 4};
inline constexpr Bit DTMF{0x5A, 3};
inline constexpr Bit ZKB1200{0x5A, 2};
inline constexpr Bit ZKB600{0x5A, 1};
inline constexpr Bit NOVA{0x5A, 0};

inline constexpr BitField SIGNALLING_FLAGS_298{0x5B, 4, 0x0F};
inline constexpr Bit NOVA_VARIANT_E{0x5B, 3};
inline constexpr Bit SIGNALLING_PRESENT{0x5B, 2};
inline constexpr Bit SILENT_EMERGENCY{0x5B, 1};
inline constexpr Bit DATA_OPERATED_SQUELCH{0x5B, 0};

inline constexpr int IMPOLITE_COUNT = 0x5C;  // bits 6-0
inline constexpr Bit LIVE_MIC{0x5C, 7};
inline constexpr int POLITE_COUNT = 0x5D;  // bits 6-0
inline constexpr Bit RAT_MODE{0x5D, 7};
inline constexpr int COUNT_MASK = 0x7F;

// Without singletone.
inline constexpr int SIGNALLING_PARAMS = 0x5E;  // six bytes
inline constexpr int EMERGENCY_REVERT_SLOT = 0x64;
inline constexpr int SIGNALLING_WORD_A = 0x66;  // its high byte also picks the NOVA unit ID bank
inline constexpr int SIGNALLING_WORD_B = 0x68;
inline constexpr int MAN_DOWN_DELAY = 0x7E;

// With singletone: key k (0..11) has its tone byte at singletone_pair(k) and
// its level byte after it.
inline constexpr int SINGLETONE_LOW_KEYS = 0x5E;   // keys 1-6
inline constexpr int SINGLETONE_HIGH_KEYS = 0x72;  // keys 7-12
constexpr int singletone_pair(int k) {
    return k < 6 ? SINGLETONE_LOW_KEYS + 2 * k : SINGLETONE_HIGH_KEYS + 2 * (k - 6);
}
inline constexpr int SINGLETONE_DURATION = 0x7E;  // bits 6-0, ms / 142
inline constexpr Bit SINGLETONE_TIMED{0x7E, 7};
inline constexpr int DURATION_MASK = 0x7F;

inline constexpr int DTMF_COPY = 0x6C;     // 0x56 0x57 again
inline constexpr int UNIT_ID_COPY = 0x70;  // 0x54 0x55 again
inline constexpr int CHECK_SEED = 0xA5;
inline constexpr CheckByte SIGNALLING_CHECK{0x6A, PRETIME, 0x69, CHECK_SEED};
inline constexpr CheckByte SINGLETONE_CHECK{0x6B, SINGLETONE_HIGH_KEYS, SINGLETONE_DURATION, 0x00};
inline constexpr CheckByte DEVIATION_CHECK{0x6E, SIGNALLING_DEVIATION_A, FLAGS_A, CHECK_SEED};
inline constexpr int LIVE_MIC_TIME = 0x74;  // word, tens of ms

inline constexpr Bit MAN_DOWN{0x7F, 7};
inline constexpr Bit MAN_DOWN_WARNING_TONE{0x7F, 6};
inline constexpr BitField MAN_DOWN_PARAM{0x7F, 0, 0x3F};  // parameter x 5

}  // namespace fcl
}  // namespace qn
