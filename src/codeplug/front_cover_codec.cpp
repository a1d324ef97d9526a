// The front-cover codeplug, both ways.
#include "codeplug/front_cover_codec.h"

#include <algorithm>
#include <string_view>

#include "codeplug/block_checks.h"
#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_fields.h"
#include "codeplug/workspace_numbers.h"
#include "workspace/channels.h"
#include "workspace/dtmf.h"
#include "workspace/singletone.h"

namespace qn {
namespace {

// Indexed by nibble value when decoding, so its order is the image's digit code. The three
// trailing blanks stand for nibbles 13 to 15, which lets a filled-up 0xFF byte read back as two
// blanks. The encoder searches only the part up to the pause character, so a blank in a number is
// never given a code.
constexpr char NIBBLE_CHARACTERS[17] = "0123456789*#P   ";

// NOVA unit IDs come in banks of 2048; the bank is told by the high byte of
// signalling word A, whose values depend on the NOVA variant.
struct NovaBank {
    int word_a_high;
    int base;
};
// The two variants use some of the same high bytes for different banks: 0x40 starts at 4096 here
// but at 0 in the table below. The variant bit must therefore choose the table before a byte is
// looked up.
constexpr NovaBank NOVA_BANKS_E[] = {
    {0x00, 0}, {0x20, 2048}, {0x40, 4096}, {0x60, 6144}, {0x80, 8192}};
constexpr NovaBank NOVA_BANKS_P[] = {{0x40, 0}, {0x60, 2048}, {0xC0, 4096}, {0xE0, 6144}};
constexpr int NOVA_BANK_SIZE = 2048;
constexpr int NOVA_ID_MASK = 0x7FF;
// The low 11 bits of this base are clear, so the position within a bank can be added to it and
// recovered with NOVA_ID_MASK. ID 5000 lies in the bank from 4096 at position 904 (0x388) and is
// stored as 0x7388.
constexpr int NOVA_WORD_BASE = 0x7000;
constexpr int NOVA_ID_MAX = 9999;
constexpr int ZKB_ID_MAX = 0xDEEE;

constexpr int PRETIME_MIN = 50;  // ms, in units of 10
// The upper limit divided by 10 is 255, the largest value the one pretime byte can hold.
constexpr int PRETIME_MAX = 2550;
constexpr int LIVE_MIC_TIME_MIN = 1;  // seconds
constexpr int LIVE_MIC_TIME_MAX = 300;
// The two directions fall back differently: an out-of-range time in the image is shown as 15
// seconds, while an out-of-range time in the workspace is written as 60.
constexpr int LIVE_MIC_TIME_DECODED_DEFAULT = 15;
constexpr int LIVE_MIC_TIME_ENCODED_DEFAULT = 60;
constexpr int SINGLETONE_DURATION_DEFAULT = 1562;
constexpr int SINGLETONE_DEFAULT_TONE = 1001;  // Hz
constexpr int MAN_DOWN_PARAM_STEP = 5;
constexpr int SIGNALLING_DEVIATION_A_DEFAULT = 20;

// Only the exact letter 'E' counts as on; a blank or any other character is off.
bool is_enabled(const Workspace& ws, Field f) {
    return field_char(ws, f) == 'E';
}
void set_flag(Workspace& ws, Field f, bool enabled) {
    set_field_char(ws, f, enabled ? 'E' : 'D');
}

void set_hex_word(Workspace& ws, Field f, int word) {
    constexpr char HEX[] = "0123456789ABCDEF";
    // The array has no terminating zero, so its length has to be passed along with it.
    const char text[4] = {HEX[(word >> 12) & 0xF], HEX[(word >> 8) & 0xF], HEX[(word >> 4) & 0xF],
                          HEX[word & 0xF]};
    set_field(ws, f, std::string_view(text, 4));
}

// The four characters as a hex number, or -1 when one is not a hex digit.
int hex_value(std::string_view text) {
    // Empty text leaves this at 0 and so returns 0, not -1. Callers that must refuse 0 need their
    // own check, as encode_unit_id has.
    int value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// A key tone as the encoders read it: four digits of Hz. A tone of 0 Hz (or
// text that is no tone) has no divider; it is sent as the default key tone.
int key_tone_hz(const Workspace& ws, int k) {
    const std::int64_t hz = text_value(ws, wsf::singletone_tone(k));
    return hz >= 1 && hz <= 9999 ? static_cast<int>(hz) : SINGLETONE_DEFAULT_TONE;
}

// A key tone's byte is its divider less the offset (workspace/singletone.h).
int singletone_tone_byte(int hz) {
    return nearest_singletone_divider(hz) - SINGLETONE_DIVIDER_OFFSET;
}

// This undoes singletone_tone_byte only to the nearest divider, so a decoded tone can differ
// slightly from the one that was typed.
int singletone_tone_hz(int tone_byte) {
    return singletone_divider_tone(tone_byte + SINGLETONE_DIVIDER_OFFSET);
}

// The Lagrange polynomial through (x0 + 200 i, y[i]), i = 0..m, at x, with
// every basis written over the common denominator 200^m x m!, so the value
// is exact and truncates the way the numbers say.
__int128 lagrange_truncated(int x, int x0, const int* y, int m) {
    __int128 numerator = 0;
    // With m = 8 this grows to about 10^23, beyond 64 bits, which is why the arithmetic is done in
    // 128.
    __int128 denominator = 1;
    for (int i = 1; i <= m; ++i) denominator *= 200 * i;
    __int128 binomial = 1;  // C(m, i)
    for (int i = 0; i <= m; ++i) {
        __int128 term = static_cast<__int128>(y[i]) * binomial;
        // The basis for point i divides by (i - j) for every other j. The m - i factors with j
        // above i are negative, so an odd number of them flips the sign.
        if ((m - i) % 2) term = -term;
        for (int j = 0; j <= m; ++j) {
            if (j != i) term *= x - (x0 + 200 * j);
        }
        numerator += term;
        // Steps from C(m, i) to C(m, i + 1). Multiplying before dividing keeps the division exact;
        // the other order would lose a remainder.
        binomial = binomial * (m - i) / (i + 1);
    }
    // The only division of the sum is this last one, so the fraction is dropped once, towards
    // zero. At a table point the other terms vanish and the table value comes back exactly.
    return numerator / denominator;
}

void decode_phone_numbers(ConstFrontCoverImage image, Workspace& ws) {
    for (int k = 0; k < wsf::PHONE_NUMBERS; ++k) {
        char text[16];
        for (int i = 0; i < fcl::PHONE_NUMBER_SIZE; ++i) {
            const int byte = image_byte(image, fcl::phone_number_offset(k) + i);
            text[2 * i] = NIBBLE_CHARACTERS[high_nibble(byte)];
            text[2 * i + 1] = NIBBLE_CHARACTERS[low_nibble(byte)];
        }
        set_field(ws, wsf::phone_number(k), std::string_view(text, 16));
    }
}

void encode_phone_numbers(const Workspace& ws, FrontCoverImage image) {
    for (int k = 0; k < wsf::PHONE_NUMBERS; ++k) {
        const int at = fcl::phone_number_offset(k);
        // Filling with 0xFF first makes the nibbles after the last digit read back as blanks, and
        // wipes out the zeros the encoder cleared the image with, which would read as digits 0.
        for (int i = 0; i < fcl::PHONE_NUMBER_SIZE; ++i) put_image_byte(image, at + i, 0xFF);
        int nibble = 0;
        for (char c : field_text(ws, wsf::phone_number(k))) {
            const std::string_view dialled(NIBBLE_CHARACTERS, fcl::NIBBLE_PAUSE + 1);
            const std::size_t code = dialled.find(c);
            // A character without a code is skipped and does not use up a nibble, so the digits
            // close up: "12-3" is stored as 0x12 0x3F followed by 0xFF bytes.
            if (code == std::string_view::npos) continue;
            const int byte_at = at + nibble / 2;
            // Two digits share a byte, so the old byte is read back to keep the half that is not
            // being written. Even positions go to the high nibble, matching the order in which
            // decode_phone_numbers reads them.
            const int old = image_byte(image, byte_at);
            put_image_byte(image, byte_at,
                           nibble % 2 == 0 ? (static_cast<int>(code) << 4) | (old & 0x0F)
                                           : (old & 0xF0) | static_cast<int>(code));
            ++nibble;
        }
    }
}

// Without the NOVA bit the word is the ID itself, shown as four hex digits. With it, the word
// gives only the position within a bank, and the high byte of signalling word A tells which bank
// to add.
void decode_unit_id(ConstFrontCoverImage image, Workspace& ws) {
    const int w = image_word(image, fcl::UNIT_ID);
    if (!image_bit(image, fcl::NOVA)) {
        set_hex_word(ws, wsf::unit_id, w);
        return;
    }
    const int bank_byte = image_byte(image, fcl::SIGNALLING_WORD_A);
    // Stays 1 when the bank byte is not in the chosen table.
    int id = 1;
    // A generic lambda, because the two tables differ in length and are therefore different array
    // types.
    auto pick = [&](const auto& banks) {
        for (const NovaBank& b : banks) {
            if (b.word_a_high == bank_byte) id = (w & NOVA_ID_MASK) + b.base;
        }
    };
    if (image_bit(image, fcl::NOVA_VARIANT_E)) {
        pick(NOVA_BANKS_E);
    } else {
        pick(NOVA_BANKS_P);
    }
    set_field_number(ws, wsf::unit_id, id);
}

// Types S and T take the field as hex and replace anything outside 1..0xDEEE by 1; G and H take it
// as decimal and replace anything outside 0..9999 by 0. Other types leave the word at the zero the
// image was cleared to. The bank is not written here: the decoder gets it from signalling word A,
// which is encoded from its own workspace field and has to agree with the ID.
void encode_unit_id(const Workspace& ws, char type, FrontCoverImage image) {
    if (type == 'S' || type == 'T') {
        int id = hex_value(field_text(ws, wsf::unit_id));
        if (id < 1 || id > ZKB_ID_MAX) id = 1;
        put_image_word(image, fcl::UNIT_ID, id);
    } else if (type == 'G' || type == 'H') {
        int id = field_number(ws, wsf::unit_id);
        if (id < 0 || id > NOVA_ID_MAX) id = 0;
        // For ID 9999 the bank is 4, the remainder 9999 - 8192 = 1807 (0x70F), and the stored word
        // 0x770F.
        const int bank = std::min(id / NOVA_BANK_SIZE, 4);
        put_image_word(image, fcl::UNIT_ID, NOVA_WORD_BASE + id - bank * NOVA_BANK_SIZE);
    }
}

// Three decimal digits per value.
int decimal_count(const Workspace& ws, Field f) {
    return static_cast<int>(text_value(ws, f));
}

}  // namespace

// Two fitted curves with points 200 Hz apart, from 720 to 2320 Hz and from 2520 to 2920 Hz; tones
// outside the points are extrapolated. At 3000 Hz the high curve gives 131, which is capped to
// 127.
int singletone_level(int hz) {
    constexpr int LOW_CURVE[] = {69, 65, 63, 63, 63, 64, 68, 80, 100};  // from 720 Hz
    constexpr int HIGH_CURVE[] = {56, 75, 112};                         // from 2520 Hz
    constexpr int CURVE_SPLIT_HZ = 2375;
    const __int128 level = hz <= CURVE_SPLIT_HZ ? lagrange_truncated(hz, 720, LOW_CURVE, 8)
                                                : lagrange_truncated(hz, 2520, HIGH_CURVE, 2);
    // The low byte is taken before the cap, so swapping the two steps would change the result: 256
    // becomes 0 here, not 127.
    return std::min(static_cast<int>(level & 0xFF), 127);
}

DeviationBounds channel_deviation_bounds(const Workspace& ws) {
    // The bounds start crossed over so that the first counted level replaces both. When no slot
    // has both frequencies they stay that way, with lowest_slot 0.
    DeviationBounds bounds{-99, 100, 0};
    const int n = workspace_channel_count(ws);
    for (int slot = 1; slot <= n; ++slot) {
        if (!channel_has_rx_frequency(ws, slot) || !channel_has_tx_frequency(ws, slot)) continue;
        const int level =
            static_cast<int>(text_value(ws, channel_field(slot, chf::tx_deviation_level)));
        bounds.highest = std::max(bounds.highest, level);
        // The strict comparison keeps the first slot when several share the lowest level.
        if (level < bounds.lowest) {
            bounds.lowest = level;
            bounds.lowest_slot = slot;
        }
    }
    return bounds;
}

// The controller codeplug must already be decoded into the workspace, because the emergency revert
// channel is copied from the channel labels there; the controller image itself supplies only the
// channel count.
void decode_front_cover_codeplug(ConstFrontCoverImage image, ConstControllerImage controller,
                                 Workspace& ws) {
    decode_phone_numbers(image, ws);

    set_field_number(ws, wsf::signalling_deviation_a,
                     image_byte(image, fcl::SIGNALLING_DEVIATION_A));
    set_field_number(ws, wsf::signalling_deviation_b,
                     image_byte(image, fcl::SIGNALLING_DEVIATION_B));
    set_field_number(ws, wsf::signalling_deviation_c,
                     image_byte(image, fcl::SIGNALLING_DEVIATION_C));

    decode_unit_id(image, ws);

    for (const FlagBit& row : fcl::FRONT_COVER_FLAGS) decode_flag_bit(image, row, ws, row.field);
    set_field_number(
        ws, wsf::dtmf_tone_on_time,
        DTMF_TONE_TIME_MIN + DTMF_TONE_TIME_STEP * image_bits(image, fcl::DTMF_ON_TIME));
    set_field_number(
        ws, wsf::dtmf_tone_off_time,
        DTMF_TONE_TIME_MIN + DTMF_TONE_TIME_STEP * image_bits(image, fcl::DTMF_OFF_TIME));
    set_field_number(ws, wsf::pretime, 10 * image_byte(image, fcl::PRETIME));

    set_flag(ws, wsf::high_rate_signalling, image_bit(image, fcl::HIGH_RATE));

    const bool singletone = image_bit(image, fcl::SINGLETONE);
    char unit_id_mode = 'K';
    // The same conditions under which the encoder sets this bit: neither singletone nor emergency
    // on. Where they fail, the two moment bits decide, and with both clear the mode stays 'K'.
    if (image_bit(image, fcl::RAT_MODE) && !singletone && !image_bit(image, fcl::EMERGENCY)) {
        unit_id_mode = 'M';
    } else if (image_bit(image, fcl::UNIT_ID_AT_DEKEY) && image_bit(image, fcl::UNIT_ID_AT_KEYUP)) {
        unit_id_mode = 'B';
    } else if (image_bit(image, fcl::UNIT_ID_AT_DEKEY)) {
        unit_id_mode = 'R';
    }
    set_field_char(ws, wsf::tx_unit_id, unit_id_mode);

    char type = 'N';
    if (!singletone) {
        const bool nova = image_bit(image, fcl::NOVA);
        // The rate is told by a different bit in each family: HIGH_RATE for NOVA, ZKB1200
        // otherwise. Together with the family it forms the index into SIGNALLING_TYPES, which the
        // encoder takes apart again.
        const bool high_rate = image_bit(image, nova ? fcl::HIGH_RATE : fcl::ZKB1200);
        type = fcl::SIGNALLING_TYPES[(nova ? fcl::SIGNALLING_NOVA_CODE : 0) +
                                     (high_rate ? fcl::SIGNALLING_HIGH_RATE_CODE : 0)];
    }
    // Overrides whatever the family and rate bits say, so it has to follow the lookup.
    if (!image_bit(image, fcl::SIGNALLING_PRESENT)) type = 'N';
    set_field_char(ws, wsf::signalling_type, type);

    auto count = [&](int at) {
        const int c = image_byte(image, at) & fcl::COUNT_MASK;
        // Brings a count down to two digits; 105 reads as 5.
        return c > 99 ? c - 100 : c;
    };
    set_field_number(ws, wsf::impolite_count, count(fcl::IMPOLITE_COUNT));
    set_field_number(ws, wsf::polite_count, count(fcl::POLITE_COUNT));

    for (int k = 1; k <= 6; ++k) {
        set_field_number(ws, wsf::signalling_param(k),
                         image_byte(image, fcl::SIGNALLING_PARAMS + k - 1));
    }

    // Slot 0, or one past the table, names no channel.
    const int revert_slot = image_byte(image, fcl::EMERGENCY_REVERT_SLOT);
    // The controller holds the channel count less one, hence the + 1. A slot that fails the test
    // leaves the workspace field as it was.
    if (revert_slot >= 1 && revert_slot <= MAX_CHANNEL_SLOTS &&
        revert_slot <= image_byte(controller, ctl::CHANNEL_COUNT_LESS_ONE) + 1) {
        set_field(ws, wsf::emergency_revert_channel,
                  field_text(ws, channel_field(revert_slot, chf::label)));
    }

    set_hex_word(ws, wsf::signalling_word_a, image_word(image, fcl::SIGNALLING_WORD_A));
    set_hex_word(ws, wsf::signalling_word_b, image_word(image, fcl::SIGNALLING_WORD_B));

    if (singletone) {
        set_field_number(ws, wsf::singletone_duration,
                         SINGLETONE_DURATION_STEP *
                             (image_byte(image, fcl::SINGLETONE_DURATION) & fcl::DURATION_MASK));
        // Only the tone byte of a pair is read. The level byte after it is computed from the tone
        // on encoding, so there is nothing to keep.
        for (int k = 0; k < 12; ++k) {
            set_field_number(ws, wsf::singletone_tone(k),
                             singletone_tone_hz(image_byte(image, fcl::singletone_pair(k))));
        }
    }
    // The image bit means sidetones off, so its sense is reversed here.
    set_flag(ws, wsf::singletone_sidetone, !image_bit(image, fcl::SIDETONES_OFF));
    set_flag(ws, wsf::singletone_tone_type, image_bit(image, fcl::SINGLETONE_TIMED));

    set_flag(ws, wsf::live_mic,
             image_bit(image, fcl::LIVE_MIC) && image_bit(image, fcl::SIGNALLING_PRESENT));
    // The word counts hundredths of a second: 1500 is 15 seconds.
    int live_mic_time = image_word(image, fcl::LIVE_MIC_TIME) / 100;
    if (live_mic_time < LIVE_MIC_TIME_MIN || live_mic_time > LIVE_MIC_TIME_MAX) {
        live_mic_time = LIVE_MIC_TIME_DECODED_DEFAULT;
    }
    set_field_number(ws, wsf::live_mic_time, live_mic_time);

    if (!singletone) {
        const bool man_down = image_bit(image, fcl::MAN_DOWN);
        set_flag(ws, wsf::man_down, man_down);
        set_flag(ws, wsf::man_down_warning_tone, image_bit(image, fcl::MAN_DOWN_WARNING_TONE));
        // With man-down off, the delay and parameter fields keep what the workspace already held.
        if (man_down) {
            // Without singletone the whole byte is the delay code; bit 7 is a
            // singletone tone type only when singletone is on.
            set_field_number(ws, wsf::man_down_delay,
                             std::min(image_byte(image, fcl::MAN_DOWN_DELAY) * 4 / 10, 99));
            set_field_number(
                ws, wsf::man_down_param,
                std::min(image_bits(image, fcl::MAN_DOWN_PARAM) / MAN_DOWN_PARAM_STEP, 9));
        }
    }
}

void decode_front_cover_codeplug() {
    decode_front_cover_codeplug(ConstFrontCoverImage(front_cover_image, FRONT_COVER_IMAGE_SIZE),
                                ConstControllerImage(controller_image, CONTROLLER_IMAGE_SIZE),
                                *workspace);
}

// Clears the image, then writes fields, and finishes with the copies and check bytes. The order
// matters: later steps read bits and words back from the image, and a bit put into a byte would be
// lost if the whole byte were written after it.
void encode_front_cover_codeplug(int front_cover_version, const Workspace& ws,
                                 FrontCoverImage image) {
    auto on = [&](Field f) { return is_enabled(ws, f); };
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = 0;

    encode_phone_numbers(ws, image);

    const int deviation_a = decimal_count(ws, wsf::signalling_deviation_a);
    put_image_byte(image, fcl::SIGNALLING_DEVIATION_A,
                   deviation_a > 255 ? SIGNALLING_DEVIATION_A_DEFAULT : deviation_a);
    const DeviationBounds bounds = channel_deviation_bounds(ws);
    // True when the value lies 1 to 31 below both the highest and the lowest channel level. With
    // levels from 60 to 70, 50 passes (20 and 10) but 35 fails (35 and 25). The mask turns a
    // negative difference into a large one, so 65 fails too, since 60 - 65 becomes 251. With no
    // usable channel the two differences are always 57 apart, so nothing passes and both bytes
    // become 0.
    auto below_both = [&](int value) {
        const int to_highest = (bounds.highest - value) & 0xFF;
        const int to_lowest = (bounds.lowest - value) & 0xFF;
        return to_highest >= 1 && to_highest <= 31 && to_lowest >= 1 && to_lowest <= 31;
    };
    const int deviation_b = decimal_count(ws, wsf::signalling_deviation_b);
    const int deviation_c = decimal_count(ws, wsf::signalling_deviation_c);
    put_image_byte(image, fcl::SIGNALLING_DEVIATION_B, below_both(deviation_b) ? deviation_b : 0);
    put_image_byte(image, fcl::SIGNALLING_DEVIATION_C, below_both(deviation_c) ? deviation_c : 0);

    const char type = field_char(ws, wsf::signalling_type);
    const int type_code = letter_code(fcl::SIGNALLING_TYPES, type);
    // A letter without a code gives -1, which has every bit set, so the family and rate tests
    // below must check this first.
    const bool digital = type_code >= 0;
    const bool nova = digital && (type_code & fcl::SIGNALLING_NOVA_CODE);
    const bool high_rate = digital && (type_code & fcl::SIGNALLING_HIGH_RATE_CODE);
    encode_unit_id(ws, type, image);

    for (const FlagBit& row : fcl::FRONT_COVER_FLAGS) encode_flag_bit(ws, row.field, row, image);
    auto dtmf_time_code = [&](Field f) {
        // The clamp keeps the code from going negative or past the longest time; a time between
        // two steps is rounded down.
        const int ms = std::clamp(decimal_count(ws, f), DTMF_TONE_TIME_MIN, DTMF_TONE_TIME_MAX);
        return (ms - DTMF_TONE_TIME_MIN) / DTMF_TONE_TIME_STEP;
    };
    or_image_bits(image, fcl::DTMF_ON_TIME, dtmf_time_code(wsf::dtmf_tone_on_time));
    or_image_bits(image, fcl::DTMF_OFF_TIME, dtmf_time_code(wsf::dtmf_tone_off_time));
    put_image_byte(image, fcl::PRETIME,
                   std::clamp(decimal_count(ws, wsf::pretime), PRETIME_MIN, PRETIME_MAX) / 10);

    const char unit_id_mode = field_char(ws, wsf::tx_unit_id);
    // Mode 'M' leaves both of these bits clear and is marked by RAT_MODE further down.
    put_image_bit(image, fcl::UNIT_ID_AT_DEKEY, unit_id_mode == 'R' || unit_id_mode == 'B');
    put_image_bit(image, fcl::UNIT_ID_AT_KEYUP, unit_id_mode == 'K' || unit_id_mode == 'B');

    const bool singletone = on(wsf::singletone);
    // At most one of the two ZKB bits is set, while HIGH_RATE below is set for the faster type of
    // either family.
    put_image_bit(image, fcl::ZKB1200, digital && !nova && high_rate);
    put_image_bit(image, fcl::ZKB600, digital && !nova && !high_rate);
    put_image_bit(image, fcl::NOVA, nova);
    put_image_bit(image, fcl::HIGH_RATE, high_rate);

    put_image_bit(image, fcl::SIGNALLING_PRESENT, digital);

    // A count of 0 would be no transmission at all in the kind of emergency
    // the radio uses.
    auto emergency_count = [&](Field f, bool in_use) {
        int c = decimal_count(ws, f);
        if (c > 127) c = 1;
        if (c == 0 && in_use) c = 1;
        return c;
    };
    // Read back from the image, so the flag table must have been encoded by now. It decides which
    // of the two counts is in use and may not be 0; the other may stay 0.
    const bool impolite = image_bit(image, fcl::IMPOLITE);
    put_image_byte(image, fcl::IMPOLITE_COUNT, emergency_count(wsf::impolite_count, impolite));
    // When this fails the time is not written either, and a zero word is decoded as the 15-second
    // default.
    if (on(wsf::live_mic) && type != 'N' && on(wsf::emergency)) {
        put_image_bit(image, fcl::LIVE_MIC, true);
        int seconds = decimal_count(ws, wsf::live_mic_time);
        if (seconds < LIVE_MIC_TIME_MIN || seconds > LIVE_MIC_TIME_MAX)
            seconds = LIVE_MIC_TIME_ENCODED_DEFAULT;
        put_image_word(image, fcl::LIVE_MIC_TIME, 100 * seconds);
    }
    put_image_byte(image, fcl::POLITE_COUNT, emergency_count(wsf::polite_count, !impolite));
    // On a front cover of version 1 or lower, mode 'M' leaves no mark in the image and is decoded
    // as 'K'.
    if (front_cover_version > 1 && unit_id_mode == 'M' && type != 'N' && !singletone &&
        !on(wsf::emergency)) {
        put_image_bit(image, fcl::RAT_MODE, true);
    }

    // The man-down delay and the singletone duration use the same byte, so only one branch may
    // run. The decoder picks its reading of that byte by the same singletone flag.
    if (!singletone) {
        for (int k = 1; k <= 6; ++k) {
            put_image_byte(image, fcl::SIGNALLING_PARAMS + k - 1,
                           decimal_count(ws, wsf::signalling_param(k)));
        }
        const int revert = find_channel_by_label(ws, field_text(ws, wsf::emergency_revert_channel));
        // A label that gives no valid slot falls back to slot 1.
        put_image_byte(image, fcl::EMERGENCY_REVERT_SLOT,
                       revert >= 1 && revert <= MAX_CHANNEL_SLOTS ? revert : 1);
        // Text that is not hex gives -1, which is raised to 0 before it is stored.
        put_image_word(image, fcl::SIGNALLING_WORD_A,
                       std::max(hex_value(field_text(ws, wsf::signalling_word_a)), 0));
        put_image_word(image, fcl::SIGNALLING_WORD_B,
                       std::max(hex_value(field_text(ws, wsf::signalling_word_b)), 0));
        const int delay = std::max(decimal_count(ws, wsf::man_down_delay), 2);
        // The byte counts units of 0.4, and the + 2 rounds to the nearest unit so that the
        // decoder's truncation gives the delay back. A delay of 7 becomes 72 / 4 = 18, read as 18
        // x 4 / 10 = 7; without the + 2 it would be 17 and read as 6.
        put_image_byte(image, fcl::MAN_DOWN_DELAY, (10 * delay + 2) / 4);
        put_image_byte(image, fcl::MAN_DOWN_PARAM.at,
                       MAN_DOWN_PARAM_STEP * decimal_count(ws, wsf::man_down_param));
        put_image_bit(image, fcl::MAN_DOWN, on(wsf::man_down));
        put_image_bit(image, fcl::MAN_DOWN_WARNING_TONE, on(wsf::man_down_warning_tone));
    } else {
        // Tests for 'D' itself, so a field holding neither letter leaves the sidetones on.
        put_image_bit(image, fcl::SIDETONES_OFF, field_char(ws, wsf::singletone_sidetone) == 'D');
        for (int k = 0; k < 12; ++k) {
            const int hz = key_tone_hz(ws, k);
            put_image_byte(image, fcl::singletone_pair(k), singletone_tone_byte(hz));
            // The level is worked out from the requested tone, not from the rounded one the
            // divider produces.
            put_image_byte(image, fcl::singletone_pair(k) + 1, singletone_level(hz));
        }
        int duration = decimal_count(ws, wsf::singletone_duration);
        if (duration < SINGLETONE_DURATION_STEP || duration > SINGLETONE_DURATION_MAX) {
            duration = SINGLETONE_DURATION_DEFAULT;
        }
        put_image_byte(image, fcl::SINGLETONE_DURATION, duration / SINGLETONE_DURATION_STEP);
        // Must follow the duration, whose byte holds this bit as bit 7; writing the byte
        // afterwards would clear it.
        put_image_bit(image, fcl::SINGLETONE_TIMED, on(wsf::singletone_tone_type));
    }

    // The copies are taken from the image, after encode_unit_id and the DTMF steps have written
    // the originals, so they match what was stored even when a workspace value was replaced.
    put_image_byte(image, fcl::UNIT_ID_COPY, image_byte(image, fcl::UNIT_ID));
    put_image_byte(image, fcl::UNIT_ID_COPY + 1, image_byte(image, fcl::UNIT_ID + 1));
    // A check byte is computed from bytes already in the image, so any new write to a checked
    // range belongs above its check.
    put_check_byte(image, fcl::SIGNALLING_CHECK);
    put_check_byte(image, fcl::SINGLETONE_CHECK);
    put_image_byte(image, fcl::DTMF_COPY, image_byte(image, fcl::DTMF_OPTIONS));
    put_image_byte(image, fcl::DTMF_COPY + 1, image_byte(image, fcl::DTMF_ON_TIME.at));
    put_check_byte(image, fcl::DEVIATION_CHECK);
}

}  // namespace qn
