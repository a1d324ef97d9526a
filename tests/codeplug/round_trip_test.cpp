// Encoding then decoding generated workspaces, and decoding then encoding the
// radio images of tests/fixtures/codeplug (written by make_images.py there,
// from the radios' settings, not through this program's encoder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "codeplug_support.h"
#include "workspace/bandsplit.h"
#include "workspace/channels.h"
#include "workspace/frequency.h"
#include "workspace/tones.h"

namespace qn::test {
namespace {

// ------------------------------------------------------------ generation

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    bool chance(int percent) { return number(1, 100) <= percent; }
    char flag() { return chance(50) ? 'E' : 'D'; }
    char one_of(std::string_view choices) {
        return choices[static_cast<std::size_t>(number(0, int(choices.size()) - 1))];
    }

    void flags(Workspace& ws, std::initializer_list<Field> fields) {
        for (Field f : fields) set_field_char(ws, f, flag());
    }
    void flag_run(Workspace& ws, Field f) {
        for (int i = 0; i < f.width; ++i) set_field_char(ws, field_at(f.offset + i, 1), flag());
    }

    // A frequency on a 5000 or 6250 Hz step inside the bandsplit's limits.
    std::string frequency(const BandsplitRow& row) {
        const int step = chance(50) ? 5000 : 6250;
        const auto low = static_cast<std::int64_t>(row.low_mhz * 1e6) / step + 1;
        const auto high = static_cast<std::int64_t>(row.high_mhz * 1e6) / step - 1;
        const std::int64_t hz = std::uniform_int_distribution<std::int64_t>(low, high)(rng_) * step;
        char digits[32];
        std::snprintf(digits, sizeof digits, "%08lld", static_cast<long long>(hz / 10));
        return digits;
    }

    Workspace workspace(int bandsplit_index, bool ninety_nine);

private:
    void channel(Workspace& ws, int slot, const BandsplitRow& row, std::string_view label);
    void front_cover(Workspace& ws, const std::vector<std::string>& labels);
    std::mt19937 rng_;
};

void Generator::channel(Workspace& ws, int slot, const BandsplitRow& row, std::string_view label) {
    std::uint8_t* record = channel_record(ws, slot);
    auto put = [&](Field f, std::string_view v) { set_field(ws, channel_field(slot, f), v); };
    flags(ws,
          {channel_field(slot, chf::tx_cg), channel_field(slot, chf::time_out_timer_on),
           channel_field(slot, chf::receive_only), channel_field(slot, chf::pac_rt),
           channel_field(slot, chf::tx_inhibit_on_busy), channel_field(slot, chf::sx_alert_tone),
           channel_field(slot, chf::tx_flag_37), channel_field(slot, chf::rx_flag_38),
           channel_field(slot, chf::signalling), channel_field(slot, chf::scan_lockout)});
    const std::string rx = frequency(row);
    put(chf::rx_frequency, rx);
    EXPECT_EQ(check_frequency_rules(std::stod(rx) / 1e5, rx, false, record, row.code),
              FREQUENCY_ACCEPTED);
    if (chance(80)) {
        const std::string tx = frequency(row);
        put(chf::tx_frequency, tx);
        EXPECT_EQ(check_frequency_rules(std::stod(tx) / 1e5, tx, true, record, row.code),
                  FREQUENCY_ACCEPTED);
    }
    if (chance(20))
        put(chf::prescaler, field_char(ws, channel_field(slot, chf::prescaler)) == 'H' ? "L" : "H");
    const char squelch[2] = {one_of("CPQ"), 0};
    put(chf::rx_squelch, squelch);
    set_field_number(ws, channel_field(slot, chf::tx_deviation_level), number(0, 31));
    set_field_number(ws, channel_field(slot, chf::cg_deviation_level), number(0, 15));
    set_field_number(ws, channel_field(slot, chf::cg_index), number(1, 30));
    put(chf::sx_code, chance(50) ? "1" : "2");
    put(chf::label, label);
}

void Generator::front_cover(Workspace& ws, const std::vector<std::string>& labels) {
    for (int k = 0; k < wsf::PHONE_NUMBERS; ++k) {
        std::string number_text;
        const int length = number(0, 16);
        for (int i = 0; i < length; ++i) number_text += one_of("0123456789*#P");
        set_field(ws, wsf::phone_number(k), number_text);
    }
    flag_run(ws, wsf::front_cover_flags_a);
    flags(ws, {wsf::dtmf_option_277,
               wsf::dtmf_option_278,
               wsf::dtmf_option_279,
               wsf::dtmf_pre_emphasis,
               wsf::dtmf_auto_ptt,
               wsf::dtmf_tone_type,
               wsf::dtmf_autodial,
               wsf::dtmf_ani,
               wsf::emergency_sidetones,
               wsf::transmit_light_emergency,
               wsf::emergency_revert,
               wsf::emergency,
               wsf::unit_id_sidetones,
               wsf::reenable_on_revert,
               wsf::emergency_priority,
               wsf::revert_warning_tone,
               wsf::dtmf,
               wsf::silent_emergency,
               wsf::data_operated_squelch,
               wsf::man_down,
               wsf::man_down_warning_tone,
               wsf::live_mic});
    flag_run(ws, wsf::signalling_flags_298);
    set_field_number(ws, wsf::dtmf_tone_on_time, 100 + 50 * number(0, 15));
    set_field_number(ws, wsf::dtmf_tone_off_time, 100 + 50 * number(0, 15));
    set_field_number(ws, wsf::pretime, 10 * number(5, 255));
    set_field_number(ws, wsf::impolite_count, number(1, 99));
    set_field_number(ws, wsf::polite_count, number(1, 99));
    set_field_number(ws, wsf::signalling_deviation_a, number(0, 255));

    // b and c come back only when they lie 1..31 below every channel's
    // transmit deviation; pick one that does when there is one.
    const DeviationBounds bounds = channel_deviation_bounds(ws);
    std::vector<int> fitting;
    for (int v = 0; v <= 255; ++v) {
        const int h = (bounds.highest - v) & 0xFF;
        const int l = (bounds.lowest - v) & 0xFF;
        if (h >= 1 && h <= 31 && l >= 1 && l <= 31) fitting.push_back(v);
    }
    for (Field f : {wsf::signalling_deviation_b, wsf::signalling_deviation_c}) {
        set_field_number(
            ws, f,
            fitting.empty()
                ? 0
                : fitting[static_cast<std::size_t>(number(0, int(fitting.size()) - 1))]);
    }

    const bool singletone = chance(30);
    set_field(ws, wsf::singletone, singletone ? "E" : "D");
    const char type = singletone ? 'N' : one_of("STGHN");
    set_field_char(ws, wsf::signalling_type, type);
    set_field(ws, wsf::high_rate_signalling, type == 'T' || type == 'H' ? "E" : "D");
    set_field_char(ws, wsf::nova_variant, one_of("PE"));
    char hex[8];
    if (type == 'S' || type == 'T') {
        std::snprintf(hex, sizeof hex, "%04X", number(1, 0xDEEE));
        set_field(ws, wsf::unit_id, hex);
    } else if (type == 'G' || type == 'H') {
        // The signalling words tell the decoder which bank of 2048 the ID is in.
        const bool variant_e = field_char(ws, wsf::nova_variant) == 'E';
        const int id = number(0, variant_e ? 9999 : 8191);
        set_field_number(ws, wsf::unit_id, id);
        const int bank = std::min(id / 2048, variant_e ? 4 : 3);
        static const char* const WORDS_E[] = {"0040", "2040", "4040", "6040", "8040"};
        static const char* const WORDS_P[] = {"4040", "6040", "C040", "E040"};
        set_field(ws, wsf::signalling_word_a, variant_e ? WORDS_E[bank] : WORDS_P[bank]);
        set_field(ws, wsf::signalling_word_b, "01C0");
    } else {
        set_field(ws, wsf::unit_id, "0000");
    }
    if (type == 'S' || type == 'T' || type == 'N') {
        std::snprintf(hex, sizeof hex, "%04X", number(0, 0xFFFF));
        set_field(ws, wsf::signalling_word_a, hex);
        std::snprintf(hex, sizeof hex, "%04X", number(0, 0xFFFF));
        set_field(ws, wsf::signalling_word_b, hex);
    }
    // RAT mode ("M") exists only for a signalling radio without singletone and emergency.
    const bool rat_possible = type != 'N' && field_char(ws, wsf::emergency) == 'D';
    set_field_char(ws, wsf::tx_unit_id, rat_possible && chance(25) ? 'M' : one_of("KRB"));
    for (int k = 1; k <= 6; ++k) set_field_number(ws, wsf::signalling_param(k), number(0, 255));
    set_field(ws, wsf::emergency_revert_channel,
              labels[static_cast<std::size_t>(number(0, int(labels.size()) - 1))]);
    set_field_number(ws, wsf::man_down_delay, number(2, 99));
    set_field_number(ws, wsf::man_down_param, number(0, 9));
    set_field_number(ws, wsf::live_mic_time, number(1, 300));

    set_field_number(ws, wsf::singletone_duration, 142 * number(1, 70));
    set_field_char(ws, wsf::singletone_tone_type, flag());
    // One bit holds both sidetone switches while singletone is on.
    if (singletone)
        set_field_char(ws, wsf::singletone_sidetone, field_char(ws, wsf::unit_id_sidetones));
    for (int k = 0; k < 12; ++k) {
        set_field_number(ws, wsf::singletone_tone(k),
                         static_cast<int>(100'000'000 / (434LL * number(74, 256))));
    }
}

Workspace Generator::workspace(int bandsplit_index, bool ninety_nine) {
    Workspace ws{};
    init_workspace_defaults(ws);
    const BandsplitRow& row = BANDSPLIT_TABLE[bandsplit_index];
    set_field_char(ws, wsf::bandsplit, row.code);
    set_field_char(ws, wsf::band, row.band);
    set_field(ws, wsf::channel_capacity, ninety_nine ? "N" : "S");
    set_field(ws, wsf::channel_slots, ninety_nine ? "99" : "16");
    set_field(ws, wsf::customer_id, "GENERATED " + std::to_string(number(10000, 99999)));
    set_field(ws, wsf::serial_number, "75" + std::to_string(number(10000000, 99999999)));
    set_field(ws, wsf::model_number, "P70MQW3199 GEN ");

    // The program flow fills every slot of a 16-slot radio.
    const int count = ninety_nine ? (chance(30) ? number(1, 16) : number(17, 99)) : 16;
    set_field_number(ws, wsf::channel_count, count);
    std::vector<std::string> labels;
    std::set<std::string> used;
    const int label_choices = ninety_nine ? CHANNEL_LABEL_COUNT : SMALL_RADIO_SLOTS;
    while (static_cast<int>(labels.size()) < count) {
        const std::string label(channel_label(number(0, label_choices - 1)));
        if (used.insert(label).second) labels.push_back(label);
    }
    for (int slot = 1; slot <= count; ++slot)
        channel(ws, slot, row, labels[static_cast<std::size_t>(slot - 1)]);

    flags(ws,
          {wsf::display_flip, wsf::battery_saver, wsf::all_alert_tones, wsf::channel_busy_light,
           wsf::transmit_light, wsf::scan_option_3b, wsf::cloning, wsf::user_scan_program,
           wsf::power_up_alert_tone, wsf::cra_display_flip, wsf::fixed_priority, wsf::sx_auto_reset,
           wsf::narrow_deviation, wsf::talkback_scan, wsf::group_call_1, wsf::group_call_2});
    set_field_char(ws, wsf::scan_type, one_of("PRLMN"));
    set_field_char(ws, wsf::cg_deviation, one_of("LMH"));
    set_field_char(ws, wsf::param_83, one_of("JFE"));
    set_field_char(ws, wsf::mic_gain, one_of("ABCD"));
    set_field(ws, wsf::priority_channel, labels[static_cast<std::size_t>(number(0, count - 1))]);
    for (int m = 1; m <= 8; ++m) {
        set_field(ws, wsf::scan_list_entry(m),
                  chance(25) ? "00" : labels[static_cast<std::size_t>(number(0, count - 1))]);
    }
    set_field_number(ws, wsf::param_44, number(1, 7));
    set_field_number(ws, wsf::param_46, number(1, 31));
    set_field_number(ws, wsf::param_48, number(1, 7));
    set_field_number(ws, wsf::scan_hang_time, number(0, 15));
    set_field_number(ws, wsf::param_4d, number(0, 31));
    for (Field f : {wsf::param_50, wsf::volume_setting, wsf::param_6e, wsf::param_74, wsf::param_77,
                    wsf::param_7a, wsf::time_out_timer}) {
        set_field_number(ws, f, number(0, 255));
    }
    for (Field f :
         {wsf::carrier_squelch_setting, wsf::tone_squelch_setting, wsf::scan_squelch_setting}) {
        set_field_number(ws, f, number(0, 15));
    }
    set_field_number(ws, wsf::cra_volume_setting, number(160, 225));

    for (Field f :
         {wsf::sx_code1_tone_a, wsf::sx_code1_tone_b, wsf::sx_code2_tone_a, wsf::sx_code2_tone_b}) {
        if (chance(30)) continue;  // stays "NONE "
        set_field_number(ws, f, SX_TONE_CODE_TABLE[number(0, SX_TONE_COUNT - 1)].tone);
    }

    for (int k = 1; k <= wsf::CG_TABLE_ENTRIES; ++k) {
        const int kind = number(0, 2);
        if (kind == 1) {
            // Transmit tones as the radio's tone generator makes them.
            set_field_number(ws, wsf::cg_entry_tx(k),
                             CG_TONE_TABLE[number(0, CG_TONE_COUNT - 1)].alternative);
            set_field_number(ws, wsf::cg_entry_rx(k), number(TCG_TONE_MIN, TCG_TONE_MAX));
        } else if (kind == 2) {
            const int code = DCG_CODE_LIST[number(0, DCG_CODE_COUNT - 1)];
            char half[8];
            std::snprintf(half, sizeof half, "D%03d", code);
            set_field(ws, wsf::cg_entry(k), std::string(half) + half);
        }
    }
    front_cover(ws, labels);
    return ws;
}

// ------------------------------------------------------------ comparison

std::string where(std::size_t offset) {
    char text[64];
    if (offset >= CHANNEL_TABLE_OFFSET) {
        const std::size_t slot = (offset - CHANNEL_TABLE_OFFSET) / CHANNEL_RECORD_SIZE + 1;
        std::snprintf(text, sizeof text, "slot %zu, record byte %zu", slot,
                      (offset - CHANNEL_TABLE_OFFSET) % CHANNEL_RECORD_SIZE);
    } else {
        std::snprintf(text, sizeof text, "header byte 0x%03zX", offset);
    }
    return text;
}

void expect_same_workspace(const Workspace& expected, const Workspace& actual) {
    int differences = 0;
    for (std::size_t i = 0; i < WORKSPACE_SIZE && differences < 10; ++i) {
        if (expected.bytes[i] != actual.bytes[i]) {
            ADD_FAILURE() << where(i) << ": expected '" << char(expected.bytes[i]) << "', decoded '"
                          << char(actual.bytes[i]) << "'";
            ++differences;
        }
    }
}

void take(Workspace& expected, const Workspace& decoded, Field f) {
    std::copy(decoded.bytes + f.offset, decoded.bytes + f.offset + f.width,
              expected.bytes + f.offset);
}

// What a radio that was read and then programmed holds in its own bytes:
// the serial and model number and the wide deviations.
Controller radio_bytes_of(const Workspace& ws) {
    Controller radio{};
    for (int i = 0; i < 10; ++i) radio[0x1D4 + i] = ws.bytes[wsf::serial_number.offset + i];
    for (int i = 0; i < 15; ++i) radio[0x1DE + i] = ws.bytes[wsf::model_number.offset + i];
    for (int i = 0; i < 7; ++i)
        radio[0x1ED + i] = static_cast<std::uint8_t>(wide_deviation_values[i]);
    return radio;
}

// Encode then decode gives back every field the images carry. These they
// do not, or carry only in part:
// - controller_version comes from the radio's ROM, not from the image;
// - a channel's `slot` is derived from its label by the decoder;
// - the two-tone code values: the encoder writes only whether each code is
//   a group call (42) or not (255);
// - two-tone tones: a tone word steps by 0.11 Hz, so a tone comes back as the
//   nearest one its word makes, within a tenth of a hertz;
// - sx_dual_call is not decoded at all (the generator leaves it "D"); with
//   it "E" every channel would read back two-tone code 2;
// - param_49: never written, decoded from the talk-back bit and its neighbours;
// - the `tx_range` of a channel with no transmit frequency (range bits 0);
// - slots past the channel count: not encoded (99 slots) and decoded free;
// - the `unit_id` of a radio without digital signalling is written as 0;
// - with singletone on, its key tone pairs and duration take the place of
//   the signalling parameters, emergency revert slot, signalling words and
//   man-down bytes, and its sidetone bit is also the unit ID sidetone bit
//   (the generator keeps the two equal); with singletone off, the duration
//   and tones are not decoded and the tone type bit is the man-down delay's;
// - live_mic_time only while live mic is on (which needs signalling and
//   emergency), the man-down delay and parameter only while man down is on;
// - TCG transmit halves come back as the tone the radio makes (38400 / k Hz),
//   so the generator uses those; receive halves come back exactly.
Workspace expected_after_round_trip(const Workspace& encoded, const Workspace& decoded) {
    Workspace expected = encoded;
    take(expected, decoded, wsf::controller_version);
    take(expected, decoded, wsf::sx_code1_value);
    take(expected, decoded, wsf::sx_code2_value);
    take(expected, decoded, wsf::param_49);
    for (Field f :
         {wsf::sx_code1_tone_a, wsf::sx_code1_tone_b, wsf::sx_code2_tone_a, wsf::sx_code2_tone_b}) {
        if (field_char(encoded, f) == 'N') continue;
        EXPECT_NEAR(field_number(decoded, f), field_number(encoded, f), 1)
            << "two-tone tone at " << f.offset;
        take(expected, decoded, f);
    }
    const int count = workspace_channel_count(encoded);
    for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot) {
        if (slot > count) {
            for (std::size_t i = 0; i < CHANNEL_RECORD_SIZE; ++i) {
                expected.bytes[channel_offset(slot) + i] = decoded.bytes[channel_offset(slot) + i];
            }
            continue;
        }
        take(expected, decoded, channel_field(slot, chf::slot));
        if (!channel_has_tx_frequency(encoded, slot))
            take(expected, decoded, channel_field(slot, chf::tx_range));
    }
    const char type = field_char(encoded, wsf::signalling_type);
    if (type == 'N') take(expected, decoded, wsf::unit_id);
    if (field_char(encoded, wsf::singletone) == 'E') {
        for (Field f : {wsf::signalling_params, wsf::emergency_revert_channel,
                        wsf::signalling_word_a, wsf::signalling_word_b, wsf::man_down,
                        wsf::man_down_warning_tone, wsf::man_down_delay, wsf::man_down_param}) {
            take(expected, decoded, f);
        }
    } else {
        for (Field f : {wsf::singletone_duration, wsf::singletone_tones, wsf::singletone_tone_type,
                        wsf::singletone_sidetone}) {
            take(expected, decoded, f);
        }
    }
    if (field_char(decoded, wsf::live_mic) == 'D') take(expected, decoded, wsf::live_mic_time);
    const bool live_mic_carried = type != 'N' && field_char(encoded, wsf::emergency) == 'E';
    if (!live_mic_carried) take(expected, decoded, wsf::live_mic);
    if (field_char(encoded, wsf::man_down) == 'D') {
        take(expected, decoded, wsf::man_down_delay);
        take(expected, decoded, wsf::man_down_param);
    }
    return expected;
}

TEST(CodeplugRoundTrip, GeneratedWorkspacesComeBack) {
    unsigned seed = 1;
    for (int bandsplit = 0; bandsplit < BANDSPLIT_COUNT; ++bandsplit) {
        for (bool ninety_nine : {true, false}) {
            for (int run = 0; run < 8; ++run, ++seed) {
                SCOPED_TRACE("bandsplit " + std::string(1, BANDSPLIT_TABLE[bandsplit].code) +
                             (ninety_nine ? ", 99 slots" : ", 16 slots") + ", seed " +
                             std::to_string(seed));
                Generator gen(seed);
                Workspace ws = gen.workspace(bandsplit, ninety_nine);
                init_wide_deviation_defaults();
                Controller image = prepared_image(radio_bytes_of(ws));
                encode_controller_codeplug(ws, image);
                FrontCover front{};
                encode_front_cover_codeplug(4, ws, front);

                Workspace back{};
                decode_controller_image(image, 0xF5, back);
                decode_front_cover_codeplug(front, image, back);
                expect_same_workspace(expected_after_round_trip(ws, back), back);

                // And once more: the decoded workspace encodes to the same images.
                Workspace again = back;
                Controller image_again = prepared_image(image);
                encode_controller_codeplug(again, image_again);
                FrontCover front_again{};
                encode_front_cover_codeplug(4, again, front_again);
                for (std::size_t at = 0; at < image.size(); ++at) {
                    EXPECT_EQ(image_again[at], image[at]) << "controller byte 0x" << std::hex << at;
                }
                // With man down and singletone off, the man-down delay and
                // parameter are written but not read back (nor, then, the
                // check over them).
                const bool man_down_unread =
                    field_char(ws, wsf::singletone) == 'D' && field_char(ws, wsf::man_down) == 'D';
                for (std::size_t at = 0; at < front.size(); ++at) {
                    int mask = 0xFF;
                    if (man_down_unread && (at == 0x7E || at == 0x6B)) mask = 0;
                    if (man_down_unread && at == 0x7F) mask = 0xC0;
                    EXPECT_EQ(front_again[at] & mask, front[at] & mask)
                        << "front-cover byte 0x" << std::hex << at;
                }
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// ------------------------------------------------------ the radio images

struct ShippedImage {
    const char* name;
    int controller_bytes;  // a 16-slot radio has only the first 512
};
constexpr ShippedImage SHIPPED_IMAGES[] = {
    {"vhf99.img", 1536}, {"uhf16.img", 512}, {"low99.img", 1536}};

TEST(CodeplugRoundTrip, ShippedImagesEncodeBackToTheirOwnBytes) {
    for (const ShippedImage& shipped : SHIPPED_IMAGES) {
        SCOPED_TRACE(shipped.name);
        const RadioImage radio = load_radio_image(shipped.name);
        Workspace ws{};
        decode_controller_image(radio.controller, 0xF5, ws);
        decode_front_cover_codeplug(radio.front_cover, radio.controller, ws);

        Controller image = prepared_image(radio.controller);
        encode_controller_codeplug(ws, image);
        for (int at = 0; at < shipped.controller_bytes; ++at) {
            EXPECT_EQ(image[at], radio.controller[at]) << "controller byte 0x" << std::hex << at;
        }
        FrontCover front{};
        encode_front_cover_codeplug(4, ws, front);
        for (int at = 0; at < 128; ++at) {
            EXPECT_EQ(front[at], radio.front_cover[at]) << "front-cover byte 0x" << std::hex << at;
        }
    }
}

// The settings make_images.py wrote, read back through the decoders.
TEST(CodeplugRoundTrip, ShippedImagesDecodeToTheirRadiosSettings) {
    Workspace ws{};
    RadioImage r = load_radio_image("vhf99.img");
    decode_controller_image(r.controller, 0xF5, ws);
    decode_front_cover_codeplug(r.front_cover, r.controller, ws);
    EXPECT_EQ(text(ws, wsf::customer_id) + "|" + text(ws, wsf::serial_number) + "|" +
                  text(ws, wsf::model_number),
              "COUNTY FIRE 02.|7512345678|P70MQW3199 VHF ");
    EXPECT_EQ(text(ws, wsf::bandsplit) + text(ws, wsf::channel_capacity) + text(ws, wsf::band),
              "9NV");
    EXPECT_EQ(text(ws, wsf::channel_count), "20");
    EXPECT_EQ(channel_text(ws, 1, chf::rx_frequency) + channel_text(ws, 1, chf::tx_frequency),
              "1466125014660000");
    EXPECT_EQ(channel_text(ws, 5, chf::tx_frequency) + channel_text(ws, 5, chf::receive_only),
              "NONE    E");
    EXPECT_EQ(channel_text(ws, 7, chf::label), "B2");
    EXPECT_EQ(channel_text(ws, 20, chf::rx_frequency), "15825000");
    EXPECT_EQ(text(ws, wsf::scan_list), "0103B21219000000");
    EXPECT_EQ(
        text(ws, wsf::priority_channel) + text(ws, wsf::fixed_priority) + text(ws, wsf::scan_type),
        "03EP");
    EXPECT_EQ(
        text(ws, wsf::mic_gain) + text(ws, wsf::narrow_deviation) + text(ws, wsf::cg_deviation),
        "DEH");
    EXPECT_EQ(text(ws, wsf::cg_table).substr(0, 56),
              "1000100019301930D023D023D754D75425431318NONENONE06700670");
    // 1513.5 Hz has no tone word of its own; its word reads back as 1513.4 Hz.
    EXPECT_EQ(text(ws, wsf::sx_code1_tone_a) + text(ws, wsf::sx_code1_tone_b) +
                  text(ws, wsf::sx_code2_tone_a),
              "0884815134NONE ");
    EXPECT_EQ(wide_deviation_values, (std::array<int, 7>{14, 13, 12, 11, 10, 9, 8}));
    EXPECT_EQ(text(ws, wsf::signalling_type) + text(ws, wsf::unit_id) + text(ws, wsf::nova_variant),
              "G3000E");
    EXPECT_EQ(text(ws, wsf::live_mic) + text(ws, wsf::live_mic_time), "E045");
    EXPECT_EQ(text(ws, wsf::phone_number(2)) + "|" + text(ws, wsf::phone_number(9)),
              "555*9#          |1234567890123456");
    EXPECT_EQ(text(ws, wsf::emergency_revert_channel) + text(ws, wsf::tx_unit_id), "04R");

    r = load_radio_image("uhf16.img");
    decode_controller_image(r.controller, 0xF5, ws);
    decode_front_cover_codeplug(r.front_cover, r.controller, ws);
    EXPECT_EQ(text(ws, wsf::bandsplit) + text(ws, wsf::channel_capacity) + text(ws, wsf::band),
              "5SU");
    EXPECT_EQ(text(ws, wsf::channel_count) + text(ws, wsf::channel_slots), "1616");
    EXPECT_EQ(channel_text(ws, 4, chf::rx_frequency) + channel_text(ws, 4, chf::rx_step),
              "45040625H");
    EXPECT_EQ(channel_text(ws, 2, chf::prescaler) + channel_text(ws, 3, chf::prescaler), "LH");
    EXPECT_EQ(text(ws, wsf::singletone) + text(ws, wsf::singletone_duration) +
                  text(ws, wsf::singletone_tone_type),
              "E1562E");
    EXPECT_EQ(text(ws, wsf::singletone_tones), "100111521280144016451920209423042560090028803113");

    r = load_radio_image("low99.img");
    decode_controller_image(r.controller, 0xF5, ws);
    decode_front_cover_codeplug(r.front_cover, r.controller, ws);
    EXPECT_EQ(text(ws, wsf::bandsplit) + text(ws, wsf::band), "BL");
    EXPECT_EQ(channel_text(ws, 8, chf::rx_frequency) + channel_text(ws, 8, chf::tx_frequency),
              "0371600003766000");
    EXPECT_EQ(
        text(ws, wsf::man_down) + text(ws, wsf::man_down_delay) + text(ws, wsf::man_down_param),
        "E603");
    EXPECT_EQ(text(ws, wsf::signalling_type) + text(ws, wsf::unit_id) + text(ws, wsf::tx_unit_id),
              "T1A2FB");
    EXPECT_EQ(text(ws, wsf::signalling_deviation_a) + text(ws, wsf::signalling_deviation_b) +
                  text(ws, wsf::signalling_deviation_c),
              "255019020");
    EXPECT_EQ(
        text(ws, wsf::display_flip) + text(ws, wsf::talkback_scan) + text(ws, wsf::sx_auto_reset),
        "DDD");
}

}  // namespace
}  // namespace qn::test
