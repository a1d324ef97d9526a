// The controller codeplug decoder: image to workspace.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "codeplug/controller_codec.h"
#include "codeplug/controller_fields.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"
#include "workspace/tones.h"

namespace qn {
namespace {

// Radios whose model number limits the channels decoded, whatever the count
// byte says.
struct ModelLimit {
    std::string_view model;  // the first ten characters of `model_number`
    int channels;
};
constexpr ModelLimit MODEL_LIMITS[] = {
    {"P52MQW3140", 6}, {"P54MQW3160", 8}, {"P25MQW3160", 8}, {"P24MQW3160", 8}, {"P55MQW3160", 8},
};
constexpr std::size_t MODEL_PREFIX = 10;

// Two-tone tone words outside these are no tone.
constexpr int SX_WORD_MIN = 2508;
constexpr int SX_WORD_MAX = 28674;

using ctl::RANGE_CODES;

void set_flag(Workspace& ws, Field f, bool enabled) {
    set_field_char(ws, f, enabled ? 'E' : 'D');
}

// Written only when in range; otherwise the default stays.
void set_number_in_range(Workspace& ws, Field f, int value, int low, int high) {
    if (value >= low && value <= high) set_field_number(ws, f, value);
}

void copy_text(ConstControllerImage image, int at, Workspace& ws, Field f) {
    for (int i = 0; i < f.width; ++i)
        ws.bytes[f.offset + i] = static_cast<std::uint8_t>(image_byte(image, at + i));
}

void set_hex_digit_pair(Workspace& ws, Field f, int value) {
    constexpr char HEX[] = "0123456789ABCDEF";
    const char text[2] = {HEX[high_nibble(value)], HEX[low_nibble(value)]};
    set_field(ws, f, std::string_view(text, 2));
}

// Tenths of Hz of a two-tone tone word: nearest(w x 7314 / 65536 x 10).
void decode_sx_tone(ConstControllerImage image, int at, Workspace& ws, Field f) {
    const std::int64_t w = image_word(image, at);
    if (w < SX_WORD_MIN || w > SX_WORD_MAX) {
        set_field(ws, f, "NONE ");
        return;
    }
    set_field_number(ws, f, static_cast<int>((w * 73140 + 32768) / 65536));
}

void decode_cg_entry(ConstControllerImage image, int k, Workspace& ws) {
    const ImageView entry = ImageView(image).subspan(ctl::cg_entry_offset(k), ctl::CG_ENTRY_SIZE);
    const Field tx = wsf::cg_entry_tx(k);
    const Field rx = wsf::cg_entry_rx(k);
    if (!image_bit(entry, ctl::CG_IS_TONE)) {
        const int code = image_byte(entry, ctl::CG_DCG_CODE_LOW) +
                         (image_bit(entry, ctl::CG_DCG_CODE_BIT_8) ? 256 : 0);
        // The octal digits of the code, written as a decimal number (023 is 23).
        const int digits = (code / 64) * 100 + (code / 8 % 8) * 10 + code % 8;
        const char text[3] = {char('0' + digits / 100), char('0' + digits / 10 % 10),
                              char('0' + digits % 10)};
        if (parse_dcg_code(std::string_view(text, 3)) == 0) {
            set_field(ws, wsf::cg_entry(k), "NONENONE");
            return;
        }
        for (Field half : {tx, rx}) {
            set_field_char(ws, field_at(half.offset, 1), 'D');
            set_field_number(ws, field_at(half.offset + 1, 3), digits);
        }
        return;
    }
    // Tone: t1 = nearest(10 / (w1 x 0.00002604)), t2 = nearest(10 x w2 / 61.341696),
    // both in tenths of Hz, in exact integer form.
    const std::int64_t w1 = ((image_byte(entry, ctl::CG_TONE_PERIOD) << 7) & 0x7F00) |
                            image_byte(entry, ctl::CG_TONE_PERIOD + 1);
    const std::int64_t w2 = image_word(entry, ctl::CG_TONE_DECODER);
    auto tone_of_period = [](std::int64_t w) {
        return w == 0 ? 0 : (2'000'000'000 + 2604 * w) / (5208 * w);
    };
    std::int64_t t1 = tone_of_period(w1);
    // The encoder's period constant is not quite the decoder's: a word it
    // would not write for this tone reads as the tone its word gives, so the
    // entry survives programming unchanged.
    for (int step = 0; step < 4 && t1 > 0; ++step) {
        const std::int64_t again = tone_of_period(cg_tone_period_word(t1));
        if (again == t1) break;
        t1 = again;
    }
    const std::int64_t t2 = (20'000'000 * w2 + 61'341'696) / 122'683'392;
    if (t1 < TCG_TONE_MIN || t1 > TCG_TONE_MAX || t2 < TCG_TONE_MIN || t2 > TCG_TONE_MAX) {
        set_field(ws, wsf::cg_entry(k), "NONENONE");
        return;
    }
    set_field_number(ws, tx, static_cast<int>(t1));
    set_field_number(ws, rx, static_cast<int>(t2));
}

// The label byte: BCD, a high nibble 0xB for "B" and a digit. A low nibble
// 0xB is the "B" of the labels "1B".."9B". Anything else is no label the radio
// shows; slot and label then keep their defaults.
void decode_label(int byte, Workspace& ws, int slot) {
    const int high = high_nibble(byte);
    const int low = low_nibble(byte);
    const Field slot_field = channel_field(slot, chf::slot);
    const Field label_field = channel_field(slot, chf::label);
    auto digit = [](int n) { return static_cast<char>('0' + n); };
    if (byte == 0) {
        set_field(ws, slot_field, "00");
        set_field(ws, label_field, "00");
    } else if (high == ctl::LABEL_B && low <= 9) {
        const char label[2] = {'B', digit(low)};
        const char slot_text[2] = {'0', digit(low)};
        set_field(ws, label_field, std::string_view(label, 2));
        set_field(ws, slot_field, std::string_view(slot_text, 2));
    } else if (high >= 1 && high <= 9 && low == ctl::LABEL_B) {
        const char label[2] = {digit(high), 'B'};
        set_field(ws, label_field, std::string_view(label, 2));
    } else if (high <= 9 && low <= 9) {
        const char label[2] = {digit(high), digit(low)};
        set_field(ws, label_field, std::string_view(label, 2));
        set_field(ws, slot_field, std::string_view(label, 2));
    }
}

// The eight frequency digits (tens of Hz) when the counters are set, the
// slot lies within the channel count and the frequency is plausible for the
// band; else "NONE    ". A synthesizer frequency (`synthesizer_hz`) the
// encoder makes no counters for, or none that fit their bits, is not
// plausible either: programmed back, the slot would lose it.
void decode_frequency(Workspace& ws, Field f, std::int32_t hz, std::int32_t synthesizer_hz,
                      int step, int prescaler, int a, int b, bool within_count,
                      const BandRow& band) {
    bool plausible = hz > band.plausible_low.hz() && hz < band.plausible_high.hz() &&
                     synthesizer_hz > SYNTHESIZER_MIN_HZ && synthesizer_hz < SYNTHESIZER_MAX_HZ;
    if (plausible) {
        const SynthesizerCounters c = synthesizer_counters(synthesizer_hz, step, prescaler);
        plausible = c.a >= 1 && c.a <= 0xFF && c.b >= 0 && c.b <= ctl::RX_B_HIGH.mask * 256 + 0xFF;
    }
    if ((a > 0 || b > 0) && within_count && plausible && hz >= 0 && hz < 1'000'000'000) {
        set_field(ws, f, frequency_digits(Frequency::from_hz(hz)));
    } else {
        set_field(ws, f, "NONE    ");
    }
}

// The encoder gives the deviation pairs past the channel count those of the
// first counted slot with the smallest transmit deviation; a 16-slot radio's
// spare slots are decoded, so they read the levels they will be given.
void copy_spare_deviation_levels(Workspace& ws, int n) {
    int best = 1;
    for (int slot = 2; slot <= n; ++slot) {
        if (field_number(ws, channel_field(slot, chf::tx_deviation_level)) <
            field_number(ws, channel_field(best, chf::tx_deviation_level))) {
            best = slot;
        }
    }
    for (int slot = std::max(n, 0) + 1; slot <= SMALL_RADIO_SLOTS; ++slot) {
        for (Field f : {chf::tx_deviation_level, chf::cg_deviation_level}) {
            set_field(ws, channel_field(slot, f), field_text(ws, channel_field(best, f)));
        }
    }
}

// step x ((P + 1) x A + P x B): at most 6250 x 292609, inside 32 bits.
std::int32_t synthesizer_hz(int step, int prescaler, int a, int b) {
    return static_cast<std::int32_t>(step * ((prescaler + 1) * a + prescaler * b));
}

void decode_fields(ConstControllerImage image, std::uint8_t rom_version, Workspace& ws) {
    set_hex_digit_pair(ws, wsf::controller_version, rom_version);

    copy_text(image, ctl::CUSTOMER_ID, ws, wsf::customer_id);
    copy_text(image, ctl::SERIAL_NUMBER, ws, wsf::serial_number);
    copy_text(image, ctl::MODEL_NUMBER, ws, wsf::model_number);

    for (int i = 0; i < WIDE_DEVIATION_COUNT; ++i) {
        const int mask = i < 5 ? 0x1F : 0x0F;
        wide_deviation_values[static_cast<std::size_t>(i)] =
            image_byte(image, ctl::WIDE_DEVIATIONS + i) & mask;
    }

    const bool ninety_nine = image_bit(image, ctl::NINETY_NINE_SLOTS);
    set_field(ws, wsf::channel_slots, ninety_nine ? "99" : "16");

    int n = image_byte(image, ctl::CHANNEL_COUNT_LESS_ONE) + 1;
    int model_limit = 0;
    const std::string_view model = field_text(ws, wsf::model_number).substr(0, MODEL_PREFIX);
    for (const ModelLimit& m : MODEL_LIMITS) {
        if (model == m.model) model_limit = m.channels;
    }
    if (model_limit) n = model_limit;
    // A count beyond the slots the radio has cannot be programmed back (the
    // encoder writes at most the capacity), so it reads as the capacity:
    // every slot decoded is kept, and reading the radio again gives the same.
    n = std::min(n, ninety_nine ? MAX_CHANNEL_SLOTS : SMALL_RADIO_SLOTS);
    set_field_number(ws, wsf::channel_count, n);

    for (const FlagBit& row : ctl::RADIO_FLAGS) decode_flag_bit(image, row, ws, row.field);

    set_field_char(ws, wsf::scan_type, ctl::SCAN_TYPES[image_bits(image, ctl::SCAN_TYPE)]);
    if (!image_bit(image, ctl::SCAN_FITTED)) set_field_char(ws, wsf::scan_type, 'N');

    set_number_in_range(ws, wsf::param_44, image_bits(image, ctl::PARAM_44), 1, 7);
    set_number_in_range(ws, wsf::param_46, image_bits(image, ctl::PARAM_46), 1, 31);
    set_number_in_range(ws, wsf::param_48, image_bits(image, ctl::PARAM_48), 1, 7);
    set_number_in_range(ws, wsf::param_49, image_bits(image, ctl::PARAM_49), 0, 15);
    set_number_in_range(ws, wsf::scan_hang_time, image_bits(image, ctl::SCAN_HANG_TIME), 0, 15);
    set_number_in_range(ws, wsf::param_4d, image_byte(image, ctl::PARAM_4D), 0, 31);
    set_number_in_range(ws, wsf::param_50, image_byte(image, ctl::PARAM_50), 0, 255);
    set_number_in_range(ws, wsf::carrier_squelch_setting, image_bits(image, ctl::CARRIER_SQUELCH),
                        0, 15);
    set_number_in_range(ws, wsf::tone_squelch_setting, image_bits(image, ctl::TONE_SQUELCH), 0, 15);
    set_number_in_range(ws, wsf::scan_squelch_setting, image_byte(image, ctl::SCAN_SQUELCH), 0, 15);
    set_number_in_range(ws, wsf::volume_setting, image_byte(image, ctl::VOLUME), 0, 255);
    set_number_in_range(ws, wsf::param_6e, image_byte(image, ctl::PARAM_6E), 0, 255);
    set_number_in_range(ws, wsf::cra_volume_setting, image_byte(image, ctl::CRA_VOLUME), 160, 225);
    set_number_in_range(ws, wsf::param_74, image_byte(image, ctl::PARAM_74), 0, 255);
    set_number_in_range(ws, wsf::param_77, image_byte(image, ctl::PARAM_77), 0, 255);
    set_number_in_range(ws, wsf::param_7a, image_byte(image, ctl::PARAM_7A), 0, 255);
    set_number_in_range(ws, wsf::time_out_timer, image_byte(image, ctl::TIME_OUT_TIMER), 0, 255);

    if (const char c = ctl::CG_DEVIATIONS[image_bits(image, ctl::CG_DEVIATION)]) {
        set_field_char(ws, wsf::cg_deviation, c);
    }
    if (const char c = ctl::PARAM_83_VALUES[image_bits(image, ctl::PARAM_83)]) {
        set_field_char(ws, wsf::param_83, c);
    }

    const int bandsplit = image_byte(image, ctl::BANDSPLIT);
    set_field_char(
        ws, wsf::bandsplit,
        bandsplit >= 1 && bandsplit <= BANDSPLIT_COUNT ? BANDSPLIT_TABLE[bandsplit - 1].code : '0');

    set_field_char(
        ws, wsf::mic_gain,
        ctl::MIC_GAINS[(image_bit(image, ctl::MIC_GAIN_LOW) ? ctl::MIC_GAIN_LOW_CODE : 0) +
                       (image_bit(image, ctl::MIC_GAIN_HIGH) ? ctl::MIC_GAIN_HIGH_CODE : 0)]);

    set_field_char(ws, wsf::flag_85, 'E');
    set_field(ws, wsf::reserved_086, "000000000000000000000000");

    const int code1 = image_byte(image, ctl::SX_CODE1_VALUE);
    set_field_number(ws, wsf::sx_code1_value, code1);
    set_flag(ws, wsf::group_call_1, code1 == ctl::SX_GROUP_CALL);
    const int code2 = image_byte(image, ctl::SX_CODE2_VALUE);
    set_field_number(ws, wsf::sx_code2_value, code2);
    set_flag(ws, wsf::group_call_2, code2 == ctl::SX_GROUP_CALL);
    decode_sx_tone(image, ctl::SX_CODE1_TONE_A, ws, wsf::sx_code1_tone_a);
    decode_sx_tone(image, ctl::SX_CODE1_TONE_B, ws, wsf::sx_code1_tone_b);
    decode_sx_tone(image, ctl::SX_CODE2_TONE_A, ws, wsf::sx_code2_tone_a);
    decode_sx_tone(image, ctl::SX_CODE2_TONE_B, ws, wsf::sx_code2_tone_b);

    for (int k = 1; k <= wsf::CG_TABLE_ENTRIES; ++k) decode_cg_entry(image, k, ws);

    int low_slots = model_limit ? model_limit : SMALL_RADIO_SLOTS;
    if (ninety_nine && n < SMALL_RADIO_SLOTS) low_slots = n;
    decode_channels(image, ws, 1, low_slots, n);
    if (ninety_nine && n > SMALL_RADIO_SLOTS && n <= MAX_CHANNEL_SLOTS) {
        decode_channels(image, ws, ctl::FIRST_HIGH_SLOT, n, n);
    }

    if (!ninety_nine && n < SMALL_RADIO_SLOTS) copy_spare_deviation_levels(ws, n);
    // A 16-slot radio is programmed with all 16 slots; those past a model's
    // limit keep their defaults here and get the encoder's mark of a slot
    // without a transmit frequency, which reading the radio again gives.
    for (int slot = low_slots + 1; !ninety_nine && slot <= SMALL_RADIO_SLOTS; ++slot) {
        set_flag(ws, channel_field(slot, chf::receive_only), true);
    }

    // The encoder finds references among the slots in use, so only those are
    // taken: a member naming a free slot stays "00", as it would after
    // programming the radio.
    auto in_use = [&](int slot) {
        return slot >= 1 && slot <= n && slot <= usable_slot_count(ws) &&
               channel_has_rx_frequency(ws, slot);
    };
    for (int m = 1; m <= ctl::SCAN_LIST_MEMBERS; ++m) {
        const int s = image_byte(image, ctl::SCAN_LIST + m - 1);
        if (in_use(s))
            set_field(ws, wsf::scan_list_entry(m), field_text(ws, channel_field(s, chf::label)));
    }

    // The encoder points a priority it cannot find at slot 1.
    int s = image_byte(image, ctl::PRIORITY_SLOT);
    if (!in_use(s)) s = 1;
    if (in_use(s))
        set_field(ws, wsf::priority_channel, field_text(ws, channel_field(s, chf::label)));
}

}  // namespace

void decode_channels(ConstControllerImage image, Workspace& ws, int first, int last, int n) {
    // The encoder writes the band bytes of the bandsplit, so a bandsplit the
    // image names decides the band; only without one does the band code.
    const BandsplitRow* named = bandsplit_row(field_char(ws, wsf::bandsplit));
    const BandRow& band =
        named ? band_row(named->kind) : band_of_code(image_byte(image, ctl::BAND_CODE));
    const bool infer = first == 1 && field_char(ws, wsf::bandsplit) == '0';
    std::array<int, INFERRED_BANDSPLITS + 1> votes{};

    for (int ch = first; ch <= last && ch <= MAX_CHANNEL_SLOTS; ++ch) {
        const int k = ch - first;
        const ImageView block =
            ImageView(image).subspan(ctl::channel_block_offset(ch), ctl::CHANNEL_BLOCK_SIZE);
        const ImageView pair =
            ImageView(image).subspan(ctl::deviation_pair_offset(ch), ctl::PAIR_SIZE);
        auto flag = [&](Field f, bool on) { set_flag(ws, channel_field(ch, f), on); };
        auto letter = [&](Field f, char c) { set_field_char(ws, channel_field(ch, f), c); };
        // The count byte says how many slots hold channels; a slot past it may
        // still hold counters the radio does not use (on a 16-slot radio the
        // program flow fills every spare position with a copy of a channel),
        // so slot n + 1 is not read as a channel either.
        const bool within_count = k < n;

        const bool rx_fine = image_bit(block, ctl::RX_STEP_6250);
        letter(chf::rx_step, rx_fine ? 'H' : 'L');
        set_field_char(ws, wsf::band, band.band);
        decode_label(image_byte(block, ctl::LABEL), ws, ch);
        const bool prescaler_high = image_bit(block, ctl::PRESCALER_HIGH);
        const int p = prescaler_high ? band.prescaler_high : band.prescaler_low;

        const int rx_a = image_byte(block, ctl::RX_A);
        const int rx_b = image_bits(block, ctl::RX_B_HIGH) * 256 + image_byte(block, ctl::RX_B_LOW);
        const int rx_step = rx_fine ? ctl::STEP_HIGH_HZ : ctl::STEP_LOW_HZ;
        const std::int32_t rx_synthesizer_hz = synthesizer_hz(rx_step, p, rx_a, rx_b);
        const std::int32_t rx_hz =
            rx_synthesizer_hz - static_cast<std::int32_t>(band.if_offset.hz());
        decode_frequency(ws, channel_field(ch, chf::rx_frequency), rx_hz, rx_synthesizer_hz,
                         rx_step, p, rx_a, rx_b, within_count, band);

        char squelch = ctl::RX_SQUELCH_CARRIER;
        for (const LetterBit& kind : ctl::RX_SQUELCH_KINDS) {
            if (image_bit(block, kind.bit)) {
                squelch = kind.letter;
                break;
            }
        }
        letter(chf::rx_squelch, squelch);
        flag(chf::rx_flag_38, image_bit(block, ctl::RX_FLAG_38));
        const int rx_range = image_bits(block, ctl::RX_RANGE);
        // The encoder writes a range only with its frequency.
        const bool has_rx = field_char(ws, channel_field(ch, chf::rx_frequency)) != 'N';
        letter(chf::rx_range, RANGE_CODES[has_rx ? rx_range : 0]);

        const bool tx_fine = image_bit(block, ctl::TX_STEP_6250);
        letter(chf::tx_step, tx_fine ? 'H' : 'L');
        const int tx_a = image_byte(block, ctl::TX_A);
        const int tx_b = image_bits(block, ctl::TX_B_HIGH) * 256 + image_byte(block, ctl::TX_B_LOW);
        const int tx_step = tx_fine ? ctl::STEP_HIGH_HZ : ctl::STEP_LOW_HZ;
        const std::int32_t tx_hz = synthesizer_hz(tx_step, p, tx_a, tx_b);
        decode_frequency(ws, channel_field(ch, chf::tx_frequency), tx_hz, tx_hz, tx_step, p, tx_a,
                         tx_b, within_count, band);
        flag(chf::tx_flag_37, image_bit(block, ctl::TX_FLAG_37));
        const bool has_tx = field_char(ws, channel_field(ch, chf::tx_frequency)) != 'N';
        letter(chf::tx_range, RANGE_CODES[has_tx ? image_bits(block, ctl::TX_RANGE) : 0]);

        for (const FlagBit& row : ctl::CHANNEL_FLAGS) {
            decode_flag_bit(block, row, ws, channel_field(ch, row.field));
        }
        letter(chf::sx_code, image_bit(block, ctl::SX_CODE_2) ? '2' : '1');
        letter(chf::reserved_45, '0');

        set_field_number(ws, channel_field(ch, chf::tx_deviation_level),
                         image_bits(pair, ctl::PAIR_TX_DEVIATION));
        set_field_number(ws, channel_field(ch, chf::cg_deviation_level),
                         image_bits(pair, ctl::PAIR_CG_DEVIATION));

        const int b = image_byte(block, ctl::CG_OFFSET);
        int index = 0;
        if (b <= ctl::cg_entry_offset(ctl::CG_LOW_ENTRIES)) {
            index = b / ctl::CG_ENTRY_SIZE + 1;
        } else if (b >= ctl::CG_HIGH_TABLE) {
            index = (b - ctl::CG_HIGH_TABLE) / ctl::CG_ENTRY_SIZE + ctl::FIRST_HIGH_CG_ENTRY;
        }
        set_number_in_range(ws, channel_field(ch, chf::cg_index), index, 1, wsf::CG_TABLE_ENTRIES);

        if (infer && within_count)
            ++votes[static_cast<std::size_t>(inferred_bandsplit_vote(rx_hz, rx_range))];
    }

    if (infer) {
        // Programmed back, the channels get the band of the bandsplit, so
        // only a bandsplit of the band code's kind is taken: the first of
        // that kind when none of them has a vote (or can have one).
        int best = 0;
        for (int bs = 1; bs <= INFERRED_BANDSPLITS; ++bs) {
            if (BANDSPLIT_TABLE[bs - 1].kind != band.kind) continue;
            if (best == 0 ||
                votes[static_cast<std::size_t>(bs)] > votes[static_cast<std::size_t>(best)])
                best = bs;
        }
        for (int row = 0; best == 0 && row < BANDSPLIT_COUNT; ++row) {
            if (BANDSPLIT_TABLE[row].kind == band.kind) best = row + 1;
        }
        set_field_char(ws, wsf::bandsplit, BANDSPLIT_TABLE[best - 1].code);
    }
}

void decode_controller_image(ConstControllerImage image, std::uint8_t rom_version, Workspace& ws) {
    init_workspace_defaults(ws);
    decode_fields(image, rom_version, ws);
}

void decode_controller_codeplug(std::uint8_t rom_version) {
    decode_controller_image(ConstControllerImage(controller_image, CONTROLLER_IMAGE_SIZE),
                            rom_version, *workspace);
}

}  // namespace qn
