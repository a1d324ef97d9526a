// The controller codeplug encoder: workspace to image.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "codeplug/alignment_bytes.h"
#include "codeplug/block_checks.h"
#include "codeplug/controller_codec.h"
#include "codeplug/controller_fields.h"
#include "codeplug/workspace_numbers.h"
#include "workspace/channels.h"

namespace qn {
namespace {

// The four band bytes of a two-tone tone block, by tone and code.
constexpr std::uint8_t SX_BAND_LOW[4] = {0x00, 0xE5, 0x79, 0x0E};    // below 450 Hz
constexpr std::uint8_t SX_BAND_MID_1[4] = {0x00, 0xFF, 0x22, 0x0A};  // 450 to 1400 Hz, code 1
constexpr std::uint8_t SX_BAND_MID_2[4] = {0x00, 0xFF, 0x56, 0x0A};  // 450 to 1400 Hz, code 2
constexpr std::uint8_t SX_BAND_HIGH[4] = {0x00, 0x52, 0x2B, 0x05};   // 1400 Hz and above
// Both limits are tenths of Hz, like the tone values they are compared with, and each belongs to
// the band above it: 450.0 Hz is 4500 and already takes a middle row.
constexpr std::int64_t SX_MID_TENTHS = 4500;
constexpr std::int64_t SX_HIGH_TENTHS = 14000;

constexpr std::uint8_t SX_NOT_GROUP_CALL = 0xFF;
constexpr int DCG_HEAD = 0x10;  // byte 0 of a digital entry, bit 8 of the code aside
constexpr std::uint8_t DCG_FILL[2] = {0x10, 0x18};
constexpr int CRA_VOLUME_MIN = 160;  // below it the radio gets the default
constexpr int CRA_VOLUME_DEFAULT = 188;

// floor(n / d) for d > 0, also for negative n.
std::int64_t floor_div(std::int64_t n, std::int64_t d) {
    // Integer division truncates toward zero, so -7 / 2 gives -3 with remainder -1, and the
    // correction makes it -4. Callers add half the divisor first, which turns the floor into
    // rounding to nearest.
    std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// Any character other than 'E' counts as off, including one that is neither a yes nor a no.
bool is_enabled(const Workspace& ws, Field f) {
    return field_char(ws, f) == 'E';
}

// The first character of the transmit text selects the form of entry k: 'N' for none, 'D' for a
// digital code, anything else for a tone in tenths of Hz. The receive text is read only in the
// tone case.
void encode_cg_entry(const Workspace& ws, int k, ControllerImage image) {
    const ImageSpan entry = ImageSpan(image).subspan(ctl::cg_entry_offset(k), ctl::CG_ENTRY_SIZE);
    const Field tx = wsf::cg_entry_tx(k);
    const char kind = field_char(ws, tx);
    // Every byte of the entry is written: none is six zeros, a digital code
    // ends in two.
    for (int i = 0; i < ctl::CG_ENTRY_SIZE; ++i) put_image_byte(entry, i, 0);
    if (kind == 'N') return;
    if (kind == 'D') {
        const std::string_view t = field_text(ws, tx);
        // The three characters after 'D' are octal digits, so the text must hold at least four
        // characters. D754 gives 7 * 64 + 5 * 8 + 4 = 492, or 0x1EC: bit 8 is 1 and the low byte
        // is 0xEC.
        const int code = (t[1] - '0') * 64 + (t[2] - '0') * 8 + (t[3] - '0');
        // The head goes in before bit 8 of the code, because storing the whole byte afterwards
        // would wipe that bit.
        put_image_byte(entry, ctl::CG_HEAD, DCG_HEAD);
        put_image_bit(entry, ctl::CG_DCG_CODE_BIT_8, (code >> 8) & 1);
        put_image_byte(entry, ctl::CG_DCG_CODE_LOW, code);
        put_image_byte(entry, ctl::CG_DCG_FILL, DCG_FILL[0]);
        put_image_byte(entry, ctl::CG_DCG_FILL + 1, DCG_FILL[1]);
        return;
    }
    // Tenths of Hz. w1 = nearest(460800 / (12 f1)), v = nearest(1.68 f1),
    // w2 = nearest(61.341696 f2), in exact integer form.
    const std::int64_t t1 = text_value(ws, tx);
    const std::int64_t t2 = text_value(ws, wsf::cg_entry_rx(k));
    // A tone of zero has no period; a zero word is what the decoder reads as none.
    const std::int64_t w1 = cg_tone_period_word(t1);
    // With tenths of Hz, 1.68 f1 becomes 168 * t1 / 1000, and the 500 rounds it. For 100.0 Hz, t1
    // is 1000 and v is 168500 / 1000 = 168.
    const std::int64_t v = floor_div(168 * t1 + 500, 1000);
    // The product needs 64 bits: at 100.0 Hz it is already 61,341,696,000. Adding half the divisor
    // and dividing gives 6134. A t2 of zero gives zero.
    const std::int64_t w2 = floor_div(t2 * 61'341'696 + 5'000'000, 10'000'000);
    // The bits of w1 from 8 up move one place left to make room for a constant 1 in bit 0. For
    // 100.0 Hz, w1 is 384, or 0x180, so this byte is 3 and the next is 0x80. Bit 7 of w1 is masked
    // out here because the low byte carries it.
    put_image_byte(entry, ctl::CG_TONE_PERIOD, ((w1 >> 7) & 0xFE) | 1);
    put_image_byte(entry, ctl::CG_TONE_PERIOD + 1, static_cast<int>(w1));
    put_image_word(entry, ctl::CG_TONE_SECOND, static_cast<int>(v));
    put_image_word(entry, ctl::CG_TONE_DECODER, static_cast<int>(w2));
}

// Writes one tone block starting at `at`. `code` is 1 or 2 and matters only for the band bytes of
// a middle tone.
void encode_sx_tone(const Workspace& ws, Field f, int code, ControllerImage image, int at) {
    const ImageSpan tone = ImageSpan(image).subspan(at, ctl::SX_TONE_BLOCK_SIZE);
    if (field_char(ws, f) == 'N') {
        // No tone is marked by a zero in this one byte; the rest of the block keeps what the image
        // held.
        put_image_byte(tone, ctl::SX_TONE_WORD, 0);
        return;
    }
    // w = nearest(f x 65536 / 7314) with f in tenths of Hz.
    const std::int64_t tenths = text_value(ws, f);
    // Numerator and divisor are both doubled, so 73140 is the half that rounds to nearest. For
    // 1000.0 Hz, tenths is 10000 and w is 1310793140 / 146280 = 8960.
    const std::int64_t w = floor_div(2 * tenths * 65536 + 73140, 146280);
    put_image_word(tone, ctl::SX_TONE_WORD, static_cast<int>(w));
    // From w = 8192 up, the product no longer fits in sixteen bits: 8960 * 8 is 71680. It is
    // formed in 64 bits, so the multiplication itself does not overflow.
    put_image_word(tone, ctl::SX_TONE_WORD_X8, static_cast<int>(w * 8));
    const std::uint8_t* band = tenths < SX_MID_TENTHS ? SX_BAND_LOW
                               : tenths < SX_HIGH_TENTHS
                                   ? (code == 1 ? SX_BAND_MID_1 : SX_BAND_MID_2)
                                   : SX_BAND_HIGH;
    for (int i = 0; i < ctl::SX_TONE_BAND_LENGTH; ++i) {
        put_image_byte(tone, ctl::SX_TONE_BAND + i, band[i]);
    }
}

int range_bits(char code) {
    // letter_code is negative for a letter it does not find. The result is ORed into the image,
    // where a negative number would set unrelated bits, so it becomes 0.
    return std::max(letter_code(ctl::RANGE_CODES, code), 0);
}

// The label in BCD: "B" is the nibble 0xB on either side.
int label_byte(std::string_view label) {
    // The label must have two characters. "12" becomes 0x12 and "B7" becomes 0xB7; the mask keeps
    // any other character from spilling into the neighbouring nibble.
    auto nibble = [](char c) { return c == 'B' ? ctl::LABEL_B : (c - '0') & 0x0F; };
    return (nibble(label[0]) << 4) | nibble(label[1]);
}

// ORs the code of `letter` into the field; a letter without a code leaves it.
template <std::size_t N>
void put_code(ControllerImage image, BitField f, const char (&letters)[N], char letter) {
    // Since bits are only added, the caller must have cleared or preset the byte first, or an old
    // code would mix with the new one.
    if (const int code = letter_code(letters, letter); code >= 0) or_image_bits(image, f, code);
}

// Slot of a header reference: a label no slot in use carries gives 0, one
// that several carry the lowest of them.
int referenced_slot(const Workspace& ws, Field reference) {
    // The sign only tells a repeated label from a unique one, so dropping it leaves a plain slot
    // number.
    return std::abs(find_channel_by_label(ws, field_text(ws, reference)));
}

// The deviation pairs of slots past the channel count repeat the first pair
// with the smallest deviation among the counted slots.
void fill_spare_deviation_pairs(ControllerImage image) {
    // The count is read back from the image, so the count byte must be stored before this runs. It
    // holds the count less one, hence the added 1.
    const int counted =
        std::min(image_byte(image, ctl::CHANNEL_COUNT_LESS_ONE) + 1, MAX_CHANNEL_SLOTS);
    int best = 1;
    for (int slot = 2; slot <= counted; ++slot) {
        // The strict comparison keeps the earlier slot on a tie. The first byte of a pair also
        // holds a microphone gain bit, which the encoder sets alike for the slots in use.
        if (image_byte(image, ctl::deviation_pair_offset(slot)) <
            image_byte(image, ctl::deviation_pair_offset(best))) {
            best = slot;
        }
    }
    const int from = ctl::deviation_pair_offset(best);
    for (int slot = counted + 1; slot <= MAX_CHANNEL_SLOTS; ++slot) {
        const int to = ctl::deviation_pair_offset(slot);
        // Both bytes are copied whole, so the gain bit goes along with the deviation values.
        put_image_byte(image, to, image_byte(image, from));
        put_image_byte(image, to + 1, image_byte(image, from + 1));
    }
}

}  // namespace

// Splits the divider q so that q = (prescaler + 1) * a + prescaler * b. With q = 30000 and a
// prescaler of 64, a is 48 and b is 468 - 48 = 420, and 65 * 48 + 64 * 420 is 30000 again. A
// frequency that is not a multiple of the step is rounded down. Step and prescaler must not be
// zero.
SynthesizerCounters synthesizer_counters(std::int32_t hz, int step_hz, int prescaler) {
    const int q = hz / step_hz;
    SynthesizerCounters c{q % prescaler, 0};
    c.b = q / prescaler - c.a;
    // Keeps a in the range 1 to prescaler without changing the total divider. For q = 29952 and
    // 64, a = 0, b = 468 becomes a = 64, b = 403, and 65 * 64 + 64 * 403 is still 29952.
    if (c.a == 0) {
        c.a = prescaler;
        c.b -= prescaler + 1;
    }
    return c;
}

std::int64_t cg_tone_period_word(std::int64_t tenths) {
    // 460800 / (12 f) is 384000 / tenths; doubling both sides lets the half be added exactly. For
    // 67.0 Hz this is 768670 / 1340 = 573. The test also prevents a division by zero.
    return tenths > 0 ? (768'000 + tenths) / (2 * tenths) : 0;
}

// A count out of range gives 0 here, whereas the encoder clamps it instead.
int workspace_channel_count(const Workspace& ws) {
    const int n = field_number(ws, wsf::channel_count);
    return n >= 1 && n <= MAX_CHANNEL_SLOTS ? n : 0;
}

// Encodes slots first to last, cut to the valid range, so an empty range does nothing. The
// workspace is not const because some fields are forced to the values the image receives.
void encode_channels(Workspace& ws, ControllerImage image, int first, int last,
                     const BandRow& band) {
    const bool dual_call = is_enabled(ws, wsf::sx_dual_call);
    for (int ch = std::max(first, 1); ch <= last && ch <= MAX_CHANNEL_SLOTS; ++ch) {
        const ImageSpan block =
            ImageSpan(image).subspan(ctl::channel_block_offset(ch), ctl::CHANNEL_BLOCK_SIZE);
        auto field = [&](Field f) { return channel_field(ch, f); };
        auto letter = [&](Field f) { return field_char(ws, field(f)); };

        // Transmit.
        put_image_byte(block, ctl::TX_CONTROL, 0);
        const bool has_tx = letter(chf::tx_frequency) != 'N';
        if (has_tx) or_image_bits(block, ctl::TX_RANGE, range_bits(letter(chf::tx_range)));
        // The image bit is constant, so the workspace field is brought into line with it.
        set_field_char(ws, field(chf::tx_flag_37), 'E');
        put_image_bit(block, ctl::TX_FLAG_37, true);
        put_image_bit(block, ctl::TX_FIXED, true);
        // One prescaler modulus serves both the transmit and the receive counters of the channel.
        const int p = prescaler_modulus(band, letter(chf::prescaler));
        const bool tx_fine = letter(chf::tx_step) == 'H';
        put_image_bit(block, ctl::TX_STEP_6250, tx_fine);
        const std::int64_t tx_hz = frequency_of_text(field_text(ws, field(chf::tx_frequency))).hz();
        SynthesizerCounters tx{0, 0};
        // At or beyond either limit the counters stay zero, so the division is never attempted on
        // such a frequency.
        if (tx_hz > SYNTHESIZER_MIN_HZ && tx_hz < SYNTHESIZER_MAX_HZ) {
            tx = synthesizer_counters(static_cast<std::int32_t>(tx_hz),
                                      tx_fine ? ctl::STEP_HIGH_HZ : ctl::STEP_LOW_HZ, p);
        }
        if (!has_tx) {
            put_image_byte(block, ctl::TX_B_LOW, 0);
            put_image_byte(block, ctl::TX_A, 0);
            // A channel without a transmit frequency becomes receive-only in the workspace too,
            // before the flag rows below are read. A channel that has one keeps its setting.
            set_field_char(ws, field(chf::receive_only), 'E');
        } else {
            // Counter b is wider than a byte: 420 splits into 1 here and 164 in the low byte.
            or_image_bits(block, ctl::TX_B_HIGH, tx.b >> 8);
            put_image_byte(block, ctl::TX_B_LOW, tx.b);
            put_image_byte(block, ctl::TX_A, tx.a);
        }

        // Receive.
        put_image_byte(block, ctl::RX_CONTROL, 0);
        const bool has_rx = letter(chf::rx_frequency) != 'N';
        if (has_rx) or_image_bits(block, ctl::RX_RANGE, range_bits(letter(chf::rx_range)));
        set_field_char(ws, field(chf::rx_flag_38), 'E');
        put_image_bit(block, ctl::RX_FLAG_38, true);
        const bool rx_fine = letter(chf::rx_step) == 'H';
        put_image_bit(block, ctl::RX_STEP_6250, rx_fine);
        // The receive counters are set for the channel frequency plus the band's
        // intermediate-frequency offset, so the limits below apply to that sum.
        const std::int64_t rx_hz =
            (frequency_of_text(field_text(ws, field(chf::rx_frequency))) + band.if_offset).hz();
        SynthesizerCounters rx{0, 0};
        if (rx_hz > SYNTHESIZER_MIN_HZ && rx_hz < SYNTHESIZER_MAX_HZ) {
            rx = synthesizer_counters(static_cast<std::int32_t>(rx_hz),
                                      rx_fine ? ctl::STEP_HIGH_HZ : ctl::STEP_LOW_HZ, p);
        }
        if (!has_rx) {
            put_image_byte(block, ctl::RX_B_LOW, 0);
            put_image_byte(block, ctl::RX_A, 0);
        } else {
            or_image_bits(block, ctl::RX_B_HIGH, rx.b >> 8);
            put_image_byte(block, ctl::RX_B_LOW, rx.b);
            put_image_byte(block, ctl::RX_A, rx.a);
        }

        put_image_byte(block, ctl::SQUELCH_FLAGS, 0);
        put_image_byte(block, ctl::FEATURE_FLAGS, 0);
        // Both flag bytes are cleared just before, so no bit of an earlier image survives in them.
        for (const FlagBit& row : ctl::CHANNEL_FLAGS) {
            encode_flag_bit(ws, field(row.field), row, block);
        }
        // Each kind has its own bit, which is cleared when the letter differs, so an unknown
        // letter leaves them all off.
        for (const LetterBit& kind : ctl::RX_SQUELCH_KINDS) {
            put_image_bit(block, kind.bit, letter(chf::rx_squelch) == kind.letter);
        }
        // Dual call turns this bit on for every encoded channel, whatever code the channel itself
        // selects.
        put_image_bit(block, ctl::SX_CODE_2, letter(chf::sx_code) == '2' || dual_call);

        // The channel stores the image offset of its tone entry, not the table index, so moving
        // the table changes these bytes as well.
        put_image_byte(
            block, ctl::CG_OFFSET,
            ctl::cg_entry_offset(static_cast<int>(text_value(ws, field(chf::cg_index)))));
        put_image_byte(block, ctl::LABEL, label_byte(field_text(ws, field(chf::label))));

        // Bit 6 of the first byte, the microphone gain, is already in place.
        put_deviation_pair(image, ch,
                           static_cast<int>(text_value(ws, field(chf::tx_deviation_level))),
                           static_cast<int>(text_value(ws, field(chf::cg_deviation_level))));
    }
}

// The order matters: count and gain bits come before the deviation pairs that depend on them, and
// check bytes follow the data written for their areas. The workspace is altered through
// encode_channels.
void encode_controller_codeplug(Workspace& ws, ControllerImage image) {
    auto on = [&](Field f) { return is_enabled(ws, f); };
    auto number = [&](Field f) { return static_cast<int>(text_value(ws, f)); };
    const bool ninety_nine = field_char(ws, wsf::channel_capacity) == 'N';
    const int count = std::clamp(number(wsf::channel_count), -1, MAX_CHANNEL_SLOTS);

    // Entries past the table size in use are not touched and keep their bytes in the image.
    const int cg_entries = std::min(number(wsf::cg_table_size), wsf::CG_TABLE_ENTRIES);
    for (int k = 1; k <= cg_entries; ++k) encode_cg_entry(ws, k, image);

    const int cra_volume = number(wsf::cra_volume_setting);
    put_squelch_volume(
        image, {.carrier = number(wsf::carrier_squelch_setting),
                .tone = number(wsf::tone_squelch_setting),
                .tone_text = field_text(ws, wsf::tone_squelch_setting),
                .scan = number(wsf::scan_squelch_setting),
                .volume = number(wsf::volume_setting),
                .cra_volume = cra_volume < CRA_VOLUME_MIN ? CRA_VOLUME_DEFAULT : cra_volume});

    // Only the group-call mark is written: a code value the decoder carried
    // (one other than 42 or 255) reads back as 255 after programming, by design.
    put_image_byte(image, ctl::SX_CODE1_VALUE,
                   on(wsf::group_call_1) ? ctl::SX_GROUP_CALL : SX_NOT_GROUP_CALL);
    put_image_byte(image, ctl::SX_CODE2_VALUE,
                   on(wsf::group_call_2) ? ctl::SX_GROUP_CALL : SX_NOT_GROUP_CALL);
    encode_sx_tone(ws, wsf::sx_code1_tone_a, 1, image, ctl::SX_CODE1_TONE_A);
    encode_sx_tone(ws, wsf::sx_code1_tone_b, 1, image, ctl::SX_CODE1_TONE_B);
    encode_sx_tone(ws, wsf::sx_code2_tone_a, 2, image, ctl::SX_CODE2_TONE_A);
    encode_sx_tone(ws, wsf::sx_code2_tone_b, 2, image, ctl::SX_CODE2_TONE_B);

    put_image_bit(image, ctl::SCAN_FITTED, field_char(ws, wsf::scan_type) != 'N');
    // Needs the flag and the same first tone in both codes. The tones are compared as text, so
    // equal values written differently do not match. The channel bit for code 2 follows the flag
    // alone.
    put_image_bit(image, ctl::DUAL_CALL,
                  on(wsf::sx_dual_call) &&
                      field_text(ws, wsf::sx_code1_tone_a) == field_text(ws, wsf::sx_code2_tone_a));

    put_image_byte(image, ctl::PARAM_74, number(wsf::param_74));
    put_image_byte(image, ctl::PARAM_77, number(wsf::param_77));
    put_image_byte(image, ctl::PARAM_7A, number(wsf::param_7a));

    put_image_bit(image, ctl::UHF_RADIO, field_char(ws, wsf::band) == 'U');

    const int last_slot_index = count - 1;
    // A radio without the larger capacity never reports more than the small slot count. Within the
    // limits, 10 channels are stored as 9.
    put_image_byte(image, ctl::CHANNEL_COUNT_LESS_ONE,
                   !ninety_nine && last_slot_index > SMALL_RADIO_SLOTS - 1 ? SMALL_RADIO_SLOTS - 1
                                                                           : last_slot_index);
    put_image_byte(image, ctl::TIME_OUT_TIMER, number(wsf::time_out_timer));

    const BandRow* bandsplit = bandsplit_band(field_char(ws, wsf::bandsplit));
    // Without a known bandsplit the band bytes are left as the image had them.
    if (bandsplit) {
        for (int i = 0; i < ctl::BAND_BYTE_COUNT; ++i)
            put_image_byte(image, ctl::BAND_BYTES + i, bandsplit->band_bytes[i]);
    }

    // The fixed value must come first: put_code only adds bits, and storing the whole byte later
    // would wipe those placed in it.
    put_image_byte(image, ctl::DEVIATION_BYTE, ctl::DEVIATION_BYTE_FIXED);
    put_code(image, ctl::CG_DEVIATION, ctl::CG_DEVIATIONS, field_char(ws, wsf::cg_deviation));
    put_code(image, ctl::PARAM_83, ctl::PARAM_83_VALUES, field_char(ws, wsf::param_83));

    // The gain code is split: one bit is stored once for the radio, the other is repeated in the
    // deviation pair of each slot. An unknown letter gives code 0, with both bits off.
    const int gain = std::max(letter_code(ctl::MIC_GAINS, field_char(ws, wsf::mic_gain)), 0);
    put_image_byte(image, ctl::AUDIO_BYTE_80, ctl::AUDIO_BYTE_80_FIXED);
    put_image_byte(image, ctl::AUDIO_BYTE_81, ctl::AUDIO_BYTE_81_FIXED);
    put_image_bit(image, ctl::NARROW_DEVIATION_TOO, on(wsf::narrow_deviation));
    put_image_bit(image, ctl::MIC_GAIN_HIGH, gain & ctl::MIC_GAIN_HIGH_CODE);
    put_image_byte(image, ctl::AUDIO_BYTE_82, ctl::AUDIO_BYTE_82_VALUE);
    put_image_byte(image, ctl::AUDIO_BYTE_83, ctl::AUDIO_BYTE_83_VALUE);

    const bool gain_low = gain & ctl::MIC_GAIN_LOW_CODE;
    const int last_gain_slot = ninety_nine && count > SMALL_RADIO_SLOTS ? count : SMALL_RADIO_SLOTS;
    // Runs before encode_channels, which expects the gain bit to be in the pair already. The small
    // slot count is the least that is covered, even with fewer channels in use.
    for (int slot = 1; slot <= last_gain_slot; ++slot) {
        const ImageSpan pair =
            ImageSpan(image).subspan(ctl::deviation_pair_offset(slot), ctl::PAIR_SIZE);
        put_image_bit(pair, ctl::PAIR_MIC_GAIN_LOW, gain_low);
    }

    put_image_byte(image, ctl::PARAM_6E, number(wsf::param_6e));
    put_image_byte(image, ctl::RESERVED_087, 0);
    put_image_byte(image, ctl::RESERVED_087 + 1, 0);

    // find_channel_by_label gives 0 for none, which becomes slot 1, and a
    // negative slot for a label used twice: the lowest of them, as in the
    // scan list, so the priority keeps its label.
    const int priority = referenced_slot(ws, wsf::priority_channel);
    put_image_byte(image, ctl::PRIORITY_SLOT,
                   priority >= 1 && priority <= MAX_CHANNEL_SLOTS ? priority : 1);

    // The whole byte: "R" and "N" are 0x00.
    put_image_byte(image, ctl::SCAN_TYPE.at, 0);
    put_code(image, ctl::SCAN_TYPE, ctl::SCAN_TYPES, field_char(ws, wsf::scan_type));

    // Two settings share the byte: param_46 from bit 3 up and param_48 in the low three bits.
    // Values 2 and 5 give 16 + 5 = 21.
    put_image_byte(image, ctl::PARAM_46.at,
                   (number(wsf::param_46) << 3) | (number(wsf::param_48) & 7));
    put_image_byte(image, ctl::PARAM_44.at, number(wsf::param_44) << 4);
    // param_49 is carried, never written: its bits 6-4 read back as 0.
    put_image_byte(image, ctl::SCAN_HANG_TIME.at, number(wsf::scan_hang_time) & 0x0F);
    put_image_byte(image, ctl::PARAM_4D, number(wsf::param_4d));

    for (const FlagBit& row : ctl::RADIO_FLAGS) encode_flag_bit(ws, row.field, row, image);

    for (int m = 1; m <= ctl::SCAN_LIST_MEMBERS; ++m) {
        // Members count from 1 but the list starts at its base offset. A label that is not found
        // leaves 0 in its place.
        put_image_byte(image, ctl::SCAN_LIST + m - 1, referenced_slot(ws, wsf::scan_list_entry(m)));
    }
    put_check_byte(image, ctl::SCAN_LIST_CHECK);
    put_image_byte(image, ctl::PARAM_50, number(wsf::param_50));

    put_image_byte(image, ctl::BANDSPLIT,
                   std::max(bandsplit_number(field_char(ws, wsf::bandsplit)), 0));

    // The flows never let an unknown bandsplit through; its channels get the
    // VHF constants and no band bytes.
    const BandRow& band = bandsplit_band_or_vhf(field_char(ws, wsf::bandsplit));
    // With the larger capacity, only the slots in use are encoded; otherwise all the small radio's
    // slots are, whatever the count.
    encode_channels(ws, image, 1,
                    ninety_nine ? std::min(count, SMALL_RADIO_SLOTS) : SMALL_RADIO_SLOTS, band);
    // Slots past the small count form a second run, encoded only when the larger capacity is set
    // and the count reaches them.
    if (ninety_nine && count > SMALL_RADIO_SLOTS)
        encode_channels(ws, image, ctl::FIRST_HIGH_SLOT, count, band);

    put_check_byte(image, ctl::LOW_CHANNEL_CHECK);

    put_image_byte(image, ctl::RESERVED_1C2, 0);

    // The text is indexed without a length test, so it must hold at least CUSTOMER_ID_LENGTH
    // characters.
    for (int i = 0; i < ctl::CUSTOMER_ID_LENGTH; ++i) {
        put_image_byte(image, ctl::CUSTOMER_ID + i,
                       field_text(ws, wsf::customer_id)[static_cast<std::size_t>(i)]);
    }
    put_check_byte(image, ctl::CUSTOMER_ID_CHECK);
    put_check_byte(image, ctl::IDENTITY_CHECK);

    // Needs the finished pairs of the channels in use, and changes the spare ones, so it stands
    // between encode_channels and the deviation check bytes.
    fill_spare_deviation_pairs(image);

    put_check_byte(image, ctl::HIGH_CHANNEL_CHECK);
    put_check_byte(image, ctl::LOW_DEVIATION_CHECK);
    put_check_byte(image, ctl::HIGH_DEVIATION_CHECK);

    put_image_byte(image, ctl::TRAILER, ctl::TRAILER_MARK);
    // Everything after the mark is overwritten up to the end of the image, so nothing may be
    // stored there earlier.
    for (int at = ctl::TRAILER + 1; at < static_cast<int>(CONTROLLER_IMAGE_SIZE); ++at) {
        put_image_byte(image, at, ctl::TRAILER_FILL);
    }
}

// Works on the global workspace and image, so both may be changed by the call.
void encode_controller_codeplug() {
    encode_controller_codeplug(*workspace,
                               ControllerImage(controller_image, CONTROLLER_IMAGE_SIZE));
}

}  // namespace qn
