// The controller codeplug image: 1536 bytes, twelve blocks of 128, of which a
// 16-slot radio has only the first four. Multi-byte numbers are big-endian;
// bits are numbered from 0, the least significant.
//
//   0x000  CG entries 1-16, 6 bytes each     0x0AB  CG entries 17-30
//   0x060  squelch constant pair              0x100  channel blocks, slots 1-16
//   0x062  bandsplit number 1..12             0x1A0  check over 0x000..0x19F
//   0x063  two-tone code 1: value, tone A     0x1A1  deviation pairs, slots 1-16
//          word block, tone B word block      0x1C1  carrier / tone squelch
//   0x074  radio flags (99 slots, scan...)    0x1C3  check over 0x1A1..0x1C2
//   0x075  param_74 param_77 param_7a         0x1C4  customer ID, 0x1D3 its check
//   0x078  more radio flags                   0x1D4  serial, model, wide
//   0x079  channel count - 1                          deviations (the radio's own)
//   0x07A  time-out timer                     0x1F4  check over 0x1D4..0x1F3
//   0x07B  band bytes (0x07D: band code)      0x200  channel blocks, slots 17-99
//   0x07F  CG deviation, param_83             0x53E  check over 0x200..0x53D
//   0x080  narrow deviation, mic gain high    0x53F  deviation pairs, slots 17-99
//   0x084  volume, param_6e, CRA volume       0x5E5  check over 0x53F..0x5E4
//   0x089  priority slot, scan settings       0x5E6  trailer: 2, then 1s
//   0x090  scan list slots, 0x098 its XOR
//   0x099  param_50
//   0x09A  two-tone code 2: value, tone blocks
//
// Channel block (10 bytes):
//   0  range(7-6) tx_flag_37(5) 6250 Hz step(4) fixed(3) B counter high(2-0)
//   1  B counter low          2  A counter              (transmit)
//   3  as byte 0, no fixed bit   4  B low   5  A        (receive)
//   6  injection switch, receive only, two-tone squelch, tx CG, coded
//      squelch, time-out timer, second injection high, prescaler high (7..0)
//   7  PAC-RT, tx inhibit, two-tone alert, clock harmonic, signalling,
//      two-tone code 2, scanned (7..1)
//   8  image offset of the channel's CG entry   9  label in BCD
// Deviation pair (2 bytes): byte 0 mic gain low (6, slot 1 only read),
// fixed (5), tx deviation (4-0); byte 1 CG deviation (7-4).
//
// Check bytes are named below with their ranges; codeplug/block_checks.h
// computes them.
#pragma once
#include <cstdint>
#include <span>

#include "codeplug/image_bytes.h"
#include "workspace/buffers.h"

namespace qn {

inline constexpr int CONTROLLER_BLOCK_SIZE = 128;
inline constexpr int CONTROLLER_BLOCKS = 12;
inline constexpr int SMALL_CONTROLLER_BLOCKS = 4;  // what a 16-slot radio has
static_assert(CONTROLLER_BLOCKS * CONTROLLER_BLOCK_SIZE == CONTROLLER_IMAGE_SIZE);

using ControllerImage = std::span<std::uint8_t, CONTROLLER_IMAGE_SIZE>;
using ConstControllerImage = std::span<const std::uint8_t, CONTROLLER_IMAGE_SIZE>;

namespace ctl {

inline constexpr int SMALL_IMAGE_SIZE = SMALL_CONTROLLER_BLOCKS * CONTROLLER_BLOCK_SIZE;

// CG table.
inline constexpr int CG_ENTRY_SIZE = 6;
inline constexpr int CG_LOW_TABLE = 0x000;   // entries 1-16
inline constexpr int CG_HIGH_TABLE = 0x0AB;  // entries 17-30
inline constexpr int CG_LOW_ENTRIES = 16;
inline constexpr int FIRST_HIGH_CG_ENTRY = 17;

constexpr int cg_entry_offset(int k) {  // k = 1..30
    return k <= CG_LOW_ENTRIES ? CG_LOW_TABLE + CG_ENTRY_SIZE * (k - 1)
                               : CG_HIGH_TABLE + CG_ENTRY_SIZE * (k - FIRST_HIGH_CG_ENTRY);
}

// Within a CG entry.
inline constexpr int CG_HEAD = 0;              // the byte holding the two bits below
inline constexpr Bit CG_IS_TONE{0, 0};         // clear: digital code
inline constexpr Bit CG_DCG_CODE_BIT_8{0, 7};  // digital: bit 8 of the code
inline constexpr int CG_DCG_CODE_LOW = 1;
inline constexpr int CG_DCG_FILL = 2;      // digital: 0x10 0x18
inline constexpr int CG_TONE_PERIOD = 0;   // tone: period word, bits 14-8 in 7-1 of byte 0
inline constexpr int CG_TONE_SECOND = 2;   // tone: second encoder word
inline constexpr int CG_TONE_DECODER = 4;  // tone: decoder word

// Radio-wide bytes.
inline constexpr int SQUELCH_PAIR = 0x060;
inline constexpr int BANDSPLIT = 0x062;
inline constexpr int SX_CODE1_VALUE = 0x063;
inline constexpr int SX_CODE1_TONE_A = 0x064;
inline constexpr int SX_CODE1_TONE_B = 0x06C;
inline constexpr int SX_CODE2_VALUE = 0x09A;
inline constexpr int SX_CODE2_TONE_A = 0x09B;
inline constexpr int SX_CODE2_TONE_B = 0x0A3;
inline constexpr int SX_TONE_BLOCK_SIZE = 8;
// Within a two-tone tone block.
inline constexpr int SX_TONE_WORD = 0;
inline constexpr int SX_TONE_WORD_X8 = 2;  // the word times 8
inline constexpr int SX_TONE_BAND = 4;     // four band bytes
inline constexpr int SX_TONE_BAND_LENGTH = 4;
inline constexpr int SX_GROUP_CALL = 42;  // code value of a group call

inline constexpr Bit DISPLAY_FLIP_OFF{0x074, 7};
inline constexpr Bit NINETY_NINE_SLOTS{0x074, 6};  // and twelve blocks
inline constexpr Bit BATTERY_SAVER{0x074, 5};
inline constexpr Bit SCAN_FITTED{0x074, 4};
inline constexpr Bit ALL_ALERT_TONES{0x074, 3};
inline constexpr Bit TRANSMIT_LIGHT{0x074, 2};
inline constexpr Bit CLONING{0x074, 1};
inline constexpr Bit DUAL_CALL{0x074, 0};

inline constexpr int PARAM_74 = 0x075;
inline constexpr int PARAM_77 = 0x076;
inline constexpr int PARAM_7A = 0x077;

inline constexpr Bit UHF_RADIO{0x078, 7};
inline constexpr Bit USER_SCAN_PROGRAM{0x078, 6};
inline constexpr Bit FIXED_PRIORITY{0x078, 5};
inline constexpr Bit CHANNEL_BUSY_LIGHT{0x078, 4};
inline constexpr Bit SCAN_OPTION_3B{0x078, 3};
inline constexpr Bit POWER_UP_ALERT_TONE{0x078, 2};
inline constexpr Bit CRA_DISPLAY_FLIP{0x078, 1};
inline constexpr Bit SX_AUTO_RESET_OFF{0x078, 0};

inline constexpr int CHANNEL_COUNT_LESS_ONE = 0x079;
inline constexpr int TIME_OUT_TIMER = 0x07A;
// Four bytes, by band kind (BandRow::band_bytes in workspace/bandsplit.h).
inline constexpr int BAND_BYTES = 0x07B;
inline constexpr int BAND_BYTE_COUNT = 4;
inline constexpr int BAND_CODE = 0x07D;  // the third of them

inline constexpr BitField CG_DEVIATION{0x07F, 5, 3};
inline constexpr BitField PARAM_83{0x07F, 2, 3};
inline constexpr int DEVIATION_BYTE = 0x07F;
inline constexpr int DEVIATION_BYTE_FIXED = 0x03;

inline constexpr Bit NARROW_DEVIATION{0x080, 2};
inline constexpr Bit NARROW_DEVIATION_TOO{0x081, 2};
inline constexpr Bit MIC_GAIN_HIGH{0x081, 7};
inline constexpr Bit MIC_GAIN_LOW{0x1A1, 6};  // in slot 1's deviation pair
inline constexpr int AUDIO_BYTE_80 = 0x080;
inline constexpr int AUDIO_BYTE_80_FIXED = 0x80;
inline constexpr int AUDIO_BYTE_81 = 0x081;
inline constexpr int AUDIO_BYTE_81_FIXED = 0x22;
inline constexpr int AUDIO_BYTE_82 = 0x082;
inline constexpr int AUDIO_BYTE_82_VALUE = 0x18;
inline constexpr int AUDIO_BYTE_83 = 0x083;
inline constexpr int AUDIO_BYTE_83_VALUE = 0x59;

inline constexpr int VOLUME = 0x084;
inline constexpr int PARAM_6E = 0x085;
inline constexpr int CRA_VOLUME = 0x086;
inline constexpr int RESERVED_087 = 0x087;  // two zero bytes
inline constexpr int PRIORITY_SLOT = 0x089;
inline constexpr BitField SCAN_TYPE{0x08A, 6, 3};
inline constexpr BitField PARAM_46{0x08B, 3, 0x1F};
inline constexpr BitField PARAM_48{0x08B, 0, 7};
inline constexpr BitField PARAM_44{0x08C, 4, 0x0F};
inline constexpr Bit TALKBACK_SCAN_OFF{0x08D, 7};
inline constexpr BitField PARAM_49{0x08D, 4, 0x0F};  // shares bit 7 with the above
inline constexpr BitField SCAN_HANG_TIME{0x08D, 0, 0x0F};
inline constexpr int PARAM_4D = 0x08E;
inline constexpr int SCAN_SQUELCH = 0x08F;
inline constexpr int SCAN_LIST = 0x090;  // eight slot numbers
inline constexpr int SCAN_LIST_MEMBERS = 8;
inline constexpr int PARAM_50 = 0x099;

// Channels and their deviation pairs.
inline constexpr int CHANNEL_BLOCK_SIZE = 10;
inline constexpr int PAIR_SIZE = 2;
inline constexpr int LOW_CHANNELS = 0x100;  // slots 1-16
inline constexpr int LOW_PAIRS = 0x1A1;
inline constexpr int HIGH_CHANNELS = 0x200;  // slots 17-99
inline constexpr int HIGH_PAIRS = 0x53F;
inline constexpr int FIRST_HIGH_SLOT = 17;

constexpr int channel_block_offset(int slot) {  // slot = 1..99
    return slot < FIRST_HIGH_SLOT ? LOW_CHANNELS + CHANNEL_BLOCK_SIZE * (slot - 1)
                                  : HIGH_CHANNELS + CHANNEL_BLOCK_SIZE * (slot - FIRST_HIGH_SLOT);
}
constexpr int deviation_pair_offset(int slot) {  // slot = 1..99
    return slot < FIRST_HIGH_SLOT ? LOW_PAIRS + PAIR_SIZE * (slot - 1)
                                  : HIGH_PAIRS + PAIR_SIZE * (slot - FIRST_HIGH_SLOT);
}

inline constexpr BitField CARRIER_SQUELCH{0x1C1, 0, 0x0F};
inline constexpr BitField TONE_SQUELCH{0x1C1, 4, 0x0F};
inline constexpr int RESERVED_1C2 = 0x1C2;
inline constexpr int CUSTOMER_ID = 0x1C4;
inline constexpr int CUSTOMER_ID_LENGTH = 15;
// 0x1D4..0x1F3 belong to the radio: the program flow puts back what it read.
inline constexpr int SERIAL_NUMBER = 0x1D4;
inline constexpr int SERIAL_NUMBER_LENGTH = 10;
inline constexpr int MODEL_NUMBER = 0x1DE;
inline constexpr int MODEL_NUMBER_LENGTH = 15;
inline constexpr int WIDE_DEVIATIONS = 0x1ED;  // seven values
inline constexpr int RADIO_KEPT_FIRST = 0x1D4;
inline constexpr int RADIO_KEPT_LAST = 0x1F3;

inline constexpr int TRAILER = 0x5E6;  // 2, then 1 up to the end
inline constexpr int TRAILER_MARK = 2;
inline constexpr int TRAILER_FILL = 1;

// Check bytes. The radio verifies the last four (the alignment writers
// recompute them); the encoder writes all of them.
inline constexpr CheckByte SCAN_LIST_CHECK{0x098, SCAN_LIST, SCAN_LIST + SCAN_LIST_MEMBERS - 1,
                                           0x00};
inline constexpr CheckByte LOW_CHANNEL_CHECK{0x1A0, 0x000, 0x19F, 0xA0};
inline constexpr CheckByte HIGH_CHANNEL_CHECK{0x53E, HIGH_CHANNELS, 0x53D, 0xA0};
inline constexpr CheckByte CUSTOMER_ID_CHECK{0x1D3, CUSTOMER_ID,
                                             CUSTOMER_ID + CUSTOMER_ID_LENGTH - 1, 0x00};
inline constexpr CheckByte IDENTITY_CHECK{0x1F4, RADIO_KEPT_FIRST, RADIO_KEPT_LAST, 0x00};
inline constexpr CheckByte LOW_DEVIATION_CHECK{0x1C3, LOW_PAIRS, 0x1C2, 0x05};
inline constexpr CheckByte HIGH_DEVIATION_CHECK{0x5E5, HIGH_PAIRS, 0x5E4, 0x05};

// Within a channel block.
inline constexpr int TX_CONTROL = 0;  // range, flag, step, B counter high
inline constexpr int RX_CONTROL = 3;
inline constexpr int SQUELCH_FLAGS = 6;  // byte 6
inline constexpr int FEATURE_FLAGS = 7;  // byte 7
inline constexpr BitField TX_RANGE{0, 6, 3};
inline constexpr Bit TX_FLAG_37{0, 5};
inline constexpr Bit TX_STEP_6250{0, 4};
inline constexpr Bit TX_FIXED{0, 3};
inline constexpr BitField TX_B_HIGH{0, 0, 7};
inline constexpr int TX_B_LOW = 1;
inline constexpr int TX_A = 2;
inline constexpr BitField RX_RANGE{3, 6, 3};
inline constexpr Bit RX_FLAG_38{3, 5};
inline constexpr Bit RX_STEP_6250{3, 4};
inline constexpr BitField RX_B_HIGH{3, 0, 7};
inline constexpr int RX_B_LOW = 4;
inline constexpr int RX_A = 5;
inline constexpr Bit INJECTION_SWITCH{6, 7};
inline constexpr Bit RECEIVE_ONLY{6, 6};
inline constexpr Bit TWO_TONE_SQUELCH{6, 5};
inline constexpr Bit TX_CG{6, 4};
inline constexpr Bit CODED_SQUELCH{6, 3};
inline constexpr Bit TIME_OUT_TIMER_ON{6, 2};
inline constexpr Bit SECOND_INJECTION_HIGH{6, 1};
inline constexpr Bit PRESCALER_HIGH{6, 0};
inline constexpr Bit PAC_RT{7, 7};
inline constexpr Bit TX_INHIBIT_ON_BUSY{7, 6};
inline constexpr Bit SX_ALERT_TONE{7, 5};
inline constexpr Bit CLOCK_HARMONIC{7, 4};
inline constexpr Bit SIGNALLING{7, 3};
inline constexpr Bit SX_CODE_2{7, 2};
inline constexpr Bit SCANNED{7, 1};
inline constexpr int CG_OFFSET = 8;
inline constexpr int LABEL = 9;
inline constexpr int LABEL_B = 0xB;  // the nibble of a "B" in a label

// Within a deviation pair.
inline constexpr int PAIR_DEVIATION = 0;
inline constexpr int PAIR_CG = 1;
inline constexpr BitField PAIR_TX_DEVIATION{0, 0, 0x1F};
inline constexpr Bit PAIR_FIXED{0, 5};
inline constexpr Bit PAIR_MIC_GAIN_LOW{0, 6};
inline constexpr BitField PAIR_CG_DEVIATION{1, 4, 0x0F};

// What the counters mean. A synthesizer frequency is
// step x ((P + 1) x A + P x B), with the step of the block's step bit and the
// prescaler modulus P of its band kind (workspace/bandsplit.h) and prescaler
// bit.
inline constexpr int STEP_LOW_HZ = 5000;   // "L"
inline constexpr int STEP_HIGH_HZ = 6250;  // "H"

// Whether the image whose block 0 is read has twelve blocks.
inline bool has_twelve_blocks(const std::uint8_t* image) {
    return (image[NINETY_NINE_SLOTS.at] >> NINETY_NINE_SLOTS.bit) & 1;
}

}  // namespace ctl
}  // namespace qn
