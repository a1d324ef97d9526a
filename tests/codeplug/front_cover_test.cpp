/*
 * Checks the front cover codec in both directions: workspace text to image bytes, and image bytes
 * back to text. A test sets fields, encodes, compares bytes, and then usually reads the fields
 * back through decoded(), which resets the front cover fields to their defaults first so that
 * stale text cannot pass for a decoded value. Some tests patch image bytes by hand to reach values
 * the encoder does not produce. The decoder also needs the controller image, which supplies the
 * channel count, and the workspace's own channels for labels. Tone levels and deviation bounds are
 * tested as plain functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug_support.h"

namespace qn::test {
namespace {

class FrontCoverCodec : public ::testing::Test {
protected:
    Workspace ws{};
    FrontCover image{};
    // Only the channel count byte is filled in, as the number of channels less one; it has to
    // agree with the two channels set up in the workspace.
    Controller controller{};

    void SetUp() override {
        init_workspace_defaults(ws);
        set_field(ws, wsf::channel_count, "02");
        program_channel(ws, 1, "14600000", "14600000");
        program_channel(ws, 2, "14700000", "14700000");
        controller[0x079] = 1;  // two channels
    }
    // The image is not cleared first, so bytes patched by a test stay until the encoder writes
    // over them. Version 4 is late enough for the RAT mode, which versions up to 1 lack.
    void encode(int version = 4) { encode_front_cover_codeplug(version, ws, image); }
    // Decodes onto a fresh default workspace that has the same channels.
    Workspace decoded() const {
        Workspace back = ws;
        Workspace defaults{};
        init_workspace_defaults(defaults);
        // Resets offsets 0x1BC to 0x30D, the end being exclusive, and keeps the rest of ws,
        // channel labels included. A field the decoder decides not to write therefore shows its
        // default, which several tests rely on.
        std::copy(defaults.bytes + 0x1BC, defaults.bytes + 0x30E, back.bytes + 0x1BC);
        decode_front_cover_codeplug(image, controller, back);
        return back;
    }
    std::vector<int> bytes(int at, int n) const {
        return std::vector<int>(image.begin() + at, image.begin() + at + n);
    }
};

// A number takes eight bytes, two digits to a byte with the first in the high half. The characters
// *, # and P are stored as 0xA, 0xB and 0xC, and unused places as 0xF, so "*#P9" becomes 0xAB,
// 0xC9. Sixteen digits fill the slot with no end mark. Blanks inside a number are lost: "1 2 3"
// comes back as "123".
TEST_F(FrontCoverCodec, PhoneNumbers) {
    set_field(ws, wsf::phone_number(0), "123");
    set_field(ws, wsf::phone_number(1), "*#P9");
    set_field(ws, wsf::phone_number(2), "1 2 3");  // blanks are skipped
    set_field(ws, wsf::phone_number(9), "1234567890123456");
    encode();
    EXPECT_EQ(bytes(0, 8), (std::vector<int>{0x12, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes(8, 8), (std::vector<int>{0xAB, 0xC9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bytes(16, 2), (std::vector<int>{0x12, 0x3F}));
    EXPECT_EQ(bytes(24, 8), std::vector<int>(8, 0xFF));
    EXPECT_EQ(bytes(72, 8), (std::vector<int>{0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56}));

    const Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::phone_number(0)), "123" + std::string(13, ' '));
    EXPECT_EQ(text(back, wsf::phone_number(1)), "*#P9            ");
    EXPECT_EQ(text(back, wsf::phone_number(2)), "123             ");
    EXPECT_EQ(text(back, wsf::phone_number(9)), "1234567890123456");
    image[3] = 0xDE;  // 0xD and 0xE are blank too
    EXPECT_EQ(text(decoded(), wsf::phone_number(0)), "123" + std::string(13, ' '));
}

// Pretime is stored in units of 10 ms and held between 5 and 255, so "0000" comes back as "0050"
// and "9990" as "2550". The tone times share one byte, on time in the high half, as (ms - 100) /
// 50 truncated and limited to 0..15: 849 gives 14, 999 gives 15, 125 gives 0.
TEST_F(FrontCoverCodec, PretimeAndDtmfTimes) {
    struct Case {
        const char* pretime;
        int byte;
        const char* decoded;
    } pretimes[] = {
        {"0500", 50, "0500"}, {"0000", 5, "0050"}, {"2550", 255, "2550"}, {"9990", 255, "2550"}};
    for (const Case& c : pretimes) {
        set_field(ws, wsf::pretime, c.pretime);
        encode();
        EXPECT_EQ(image[0x58], c.byte) << c.pretime;
        EXPECT_EQ(text(decoded(), wsf::pretime), c.decoded) << c.pretime;
    }
    struct Times {
        const char* on;
        const char* off;
        int byte;
    } times[] = {
        {"150", "150", 0x11}, {"100", "850", 0x0F}, {"050", "999", 0x0F}, {"849", "125", 0xE0}};
    for (const Times& t : times) {
        set_field(ws, wsf::dtmf_tone_on_time, t.on);
        set_field(ws, wsf::dtmf_tone_off_time, t.off);
        encode();
        EXPECT_EQ(image[0x57], t.byte) << t.on << " " << t.off;
        EXPECT_EQ(image[0x6D], t.byte);  // the copy
    }
    // 0xF3 reads back as 100 + 15 x 50 = 850 ms on and 100 + 3 x 50 = 250 ms off.
    image[0x57] = 0xF3;
    EXPECT_EQ(text(decoded(), wsf::dtmf_tone_on_time) + text(decoded(), wsf::dtmf_tone_off_time),
              "850250");
}

TEST_F(FrontCoverCodec, DtmfOptions) {
    // Bit 7 first: 277, 278, 279, pre-emphasis, auto PTT, tone type, autodial (set = D), ANI.
    encode();
    // The autodial bit is inverted: its default E leaves bit 1 clear, so only pre-emphasis (0x10)
    // and tone type (0x04) make up 0x14.
    EXPECT_EQ(image[0x56], 0x14);  // defaults: D D D E D E E D
    for (Field f : {wsf::dtmf_option_277, wsf::dtmf_option_279, wsf::dtmf_auto_ptt, wsf::dtmf_ani})
        set_field(ws, f, "E");
    set_field(ws, wsf::dtmf_autodial, "D");
    encode();
    EXPECT_EQ(image[0x56], 0xBF);
    // The option byte is stored a second time at 0x6C, and the two must stay equal.
    EXPECT_EQ(image[0x6C], 0xBF);
    const Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::dtmf_option_277) + text(back, wsf::dtmf_option_278) +
                  text(back, wsf::dtmf_option_279) + text(back, wsf::dtmf_pre_emphasis) +
                  text(back, wsf::dtmf_auto_ptt) + text(back, wsf::dtmf_tone_type) +
                  text(back, wsf::dtmf_autodial) + text(back, wsf::dtmf_ani),
              "EDEEEEDE");
}

// Types G and H read the id as decimal and store 0x7000 plus the id modulo 2048: 3000 - 2048 = 952
// = 0x3B8 gives 0x73B8. Types S and T read it as hexadecimal, where 0, anything above 0xDEEE and
// text that is not a number become 0x0001. Without signalling the word is 0.
TEST_F(FrontCoverCodec, UnitIdForms) {
    struct Case {
        const char* type;
        const char* variant;
        const char* id;
        int word;
    } cases[] = {
        {"G", "E", "3000", 0x73B8}, {"H", "P", "3000", 0x73B8}, {"G", "E", "0000", 0x7000},
        {"G", "E", "2047", 0x77FF}, {"G", "E", "2048", 0x7000}, {"G", "E", "8191", 0x77FF},
        {"G", "E", "9999", 0x770F}, {"H", "E", "12AB", 0x7000},  // not decimal: 0
        {"S", "P", "1A2F", 0x1A2F}, {"T", "P", "DEEE", 0xDEEE}, {"T", "P", "DEEF", 0x0001},
        {"S", "P", "0000", 0x0001}, {"S", "P", "ZZZZ", 0x0001}, {"N", "P", "1234", 0x0000},
    };
    for (const Case& c : cases) {
        set_field(ws, wsf::signalling_type, c.type);
        set_field(ws, wsf::nova_variant, c.variant);
        set_field(ws, wsf::unit_id, c.id);
        encode();
        EXPECT_EQ(image[0x54] * 256 + image[0x55], c.word) << c.type << c.id;
        // The id word is also stored a second time, at 0x70.
        EXPECT_EQ(bytes(0x70, 2), bytes(0x54, 2));
    }
}

// The low eleven bits of 0x73B8 are 952, and the bank byte restores the multiple of 2048 that
// encoding dropped: bank 3 gives 952 + 3 x 2048 = 7096. Which bank bytes count depends on the two
// flag bits, so 0x60 means 7096 in one form and 3000 in the other. A bank byte that matches no
// bank gives "0001". With both bits clear the word is read as hexadecimal.
TEST_F(FrontCoverCodec, UnitIdDecoding) {
    struct Case {
        int nova_bits;  // byte 0x5A bit 0 and byte 0x5B bit 3
        int bank_byte;  // byte 0x66
        const char* unit_id;
    } cases[] = {
        {0b11, 0x00, "0952"}, {0b11, 0x20, "3000"}, {0b11, 0x40, "5048"}, {0b11, 0x60, "7096"},
        {0b11, 0x80, "9144"}, {0b11, 0x10, "0001"}, {0b10, 0x40, "0952"}, {0b10, 0x60, "3000"},
        {0b10, 0xC0, "5048"}, {0b10, 0xE0, "7096"}, {0b10, 0x00, "0001"}, {0b00, 0x20, "73B8"},
    };
    for (const Case& c : cases) {
        // A zeroed image for each row keeps the bits of the row before from leaking into this one.
        image = {};
        image[0x54] = 0x73;
        image[0x55] = 0xB8;
        image[0x5A] = c.nova_bits & 0b10 ? 0x01 : 0x00;
        image[0x5B] = c.nova_bits & 0b01 ? 0x08 : 0x00;
        image[0x66] = static_cast<std::uint8_t>(c.bank_byte);
        EXPECT_EQ(text(decoded(), wsf::unit_id), c.unit_id) << c.nova_bits << " " << c.bank_byte;
    }
}

// G and H share the same kind bits, so only bit 3 of 0x59, the high rate, tells them apart. S and
// T differ in both places.
TEST_F(FrontCoverCodec, SignallingTypes) {
    struct Case {
        const char* type;
        int byte_59_bit3;
        int byte_5a_low3;
        int byte_5b_bit2;
        const char* high_rate;
    } cases[] = {
        {"S", 0, 0x02, 0x04, "D"},    {"T", 0x08, 0x04, 0x04, "E"}, {"G", 0, 0x01, 0x04, "D"},
        {"H", 0x08, 0x01, 0x04, "E"}, {"N", 0, 0x00, 0x00, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        set_field(ws, wsf::signalling_type, c.type);
        encode();
        EXPECT_EQ(image[0x59] & 0x08, c.byte_59_bit3);
        EXPECT_EQ(image[0x5A] & 0x07, c.byte_5a_low3);
        EXPECT_EQ(image[0x5B] & 0x04, c.byte_5b_bit2);
        const Workspace back = decoded();
        EXPECT_EQ(text(back, wsf::signalling_type), c.type);
        EXPECT_EQ(text(back, wsf::high_rate_signalling), c.high_rate);
    }
    // Without the "present" bit there is no signalling, whatever the kind bits say.
    image[0x5A] = 0x01;
    image[0x5B] = 0x00;
    EXPECT_EQ(text(decoded(), wsf::signalling_type), "N");
    // Singletone on: no signalling type either.
    image[0x5A] = 0x21;
    image[0x5B] = 0x04;
    EXPECT_EQ(text(decoded(), wsf::signalling_type), "N");
    EXPECT_EQ(text(decoded(), wsf::singletone), "E");
}

// K, R and B are stored as 1, 2 and 3 in the low bits of 0x59. M leaves these at 0 and sets bit 7
// of 0x5D instead. Where the RAT mode is not available both places stay 0, and the decoder reads
// that as K.
TEST_F(FrontCoverCodec, TxUnitIdAndTheRatMode) {
    set_field(ws, wsf::signalling_type, "G");
    struct Case {
        const char* mode;
        int version;
        const char* emergency;
        int bits_59;
        int rat;
        const char* decoded;
    } cases[] =
        {
            {"K", 4, "D", 0x01, 0, "K"}, {"R", 4, "D", 0x02, 0, "R"},
            {"B", 4, "D", 0x03, 0, "B"}, {"M", 4, "D", 0x00, 0x80, "M"},
            {"M", 1, "D", 0x00, 0, "K"},  // front covers up to version 1 have no RAT mode
            {"M", 4, "E", 0x00, 0, "K"},  // nor does a radio with emergency on
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.version) + c.emergency);
        set_field(ws, wsf::tx_unit_id, c.mode);
        set_field(ws, wsf::emergency, c.emergency);
        encode(c.version);
        EXPECT_EQ(image[0x59] & 0x03, c.bits_59);
        EXPECT_EQ(image[0x5D] & 0x80, c.rat);
        EXPECT_EQ(text(decoded(), wsf::tx_unit_id), c.decoded);
    }
}

// The count that belongs to the chosen priority is at least 1: with both counts at zero, E gives 1
// and 0, D gives 0 and 1. Each count has only seven bits, because bit 7 of 0x5C is the live mic
// and bit 7 of 0x5D the RAT mode. A count of 128 does not fit and comes out as 1 here.
TEST_F(FrontCoverCodec, EmergencyCounts) {
    struct Case {
        const char* priority;  // E = impolite
        const char* impolite;
        const char* polite;
        int byte_5c;
        int byte_5d;
    } cases[] = {
        {"E", "015", "005", 15, 5},  {"E", "000", "000", 1, 0},    {"D", "000", "000", 0, 1},
        {"E", "128", "127", 1, 127}, {"E", "099", "100", 99, 100},
    };
    for (const Case& c : cases) {
        set_field(ws, wsf::emergency_priority, c.priority);
        set_field(ws, wsf::impolite_count, c.impolite);
        set_field(ws, wsf::polite_count, c.polite);
        encode();
        EXPECT_EQ(image[0x5C], c.byte_5c) << c.impolite;
        EXPECT_EQ(image[0x5D], c.byte_5d) << c.polite;
    }
    // Counts above 99 come back less 100.
    image[0x5C] = 0x80 | 127;
    image[0x5D] = 100;
    const Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::impolite_count) + text(back, wsf::polite_count), "027000");
}

// Live mic is written only while a signalling type is set and emergency is on; the test takes away
// each condition in turn. The time is a big-endian word, 4500 = 0x1194 for 45 s, and "301" is
// stored as 6000, 60 s.
TEST_F(FrontCoverCodec, LiveMic) {
    set_field(ws, wsf::live_mic, "E");
    set_field(ws, wsf::live_mic_time, "045");
    set_field(ws, wsf::emergency, "E");
    encode();  // no signalling type: no live mic
    EXPECT_EQ(image[0x5C] & 0x80, 0);
    EXPECT_EQ(bytes(0x74, 2), (std::vector<int>{0, 0}));
    set_field(ws, wsf::signalling_type, "S");
    encode();
    EXPECT_EQ(image[0x5C] & 0x80, 0x80);
    EXPECT_EQ(bytes(0x74, 2), (std::vector<int>{0x11, 0x94}));  // 4500 tens of ms
    Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::live_mic) + text(back, wsf::live_mic_time), "E045");
    set_field(ws, wsf::live_mic_time, "301");
    encode();
    EXPECT_EQ(bytes(0x74, 2), (std::vector<int>{0x17, 0x70}));  // 60 s
    set_field(ws, wsf::emergency, "D");
    encode();
    EXPECT_EQ(image[0x5C] & 0x80, 0);
    back = decoded();
    EXPECT_EQ(text(back, wsf::live_mic) + text(back, wsf::live_mic_time),
              "D015");  // 0 s is out of range
}

// The delay is stored as 2.5 times the seconds: 8 s is 20, and 99 s, 247.5, is stored as 248 and
// still reads back as 99. A delay of "00" is raised to the code 5, which is 2 s. The parameter is
// stored times five under the two flag bits, so 9 takes 45 of the 63 that six bits can hold.
TEST_F(FrontCoverCodec, ManDown) {
    struct Case {
        const char* delay;
        const char* param;
        int byte_7e;
        const char* decoded_delay;
    } cases[] = {
        {"08", "2", 20, "08"},
        {"00", "0", 5, "02"},
        {"50", "9", 125, "50"},
        // Delays past 51 s need bit 7 of the delay code.
        {"60", "3", 150, "60"},
        {"99", "9", 248, "99"},
    };
    set_field(ws, wsf::man_down, "E");
    set_field(ws, wsf::man_down_warning_tone, "E");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        set_field(ws, wsf::man_down_delay, c.delay);
        set_field(ws, wsf::man_down_param, c.param);
        encode();
        EXPECT_EQ(image[0x7E], c.byte_7e);
        EXPECT_EQ(image[0x7F], 0xC0 | 5 * (c.param[0] - '0'));
        const Workspace back = decoded();
        EXPECT_EQ(text(back, wsf::man_down_delay), c.decoded_delay);
        EXPECT_EQ(text(back, wsf::man_down_param), c.param);
        EXPECT_EQ(text(back, wsf::man_down) + text(back, wsf::man_down_warning_tone), "EE");
    }
    // Decoded limits: delay at most 99, parameter at most 9.
    image[0x7E] = 0xFF;
    image[0x7F] = 0xBF;
    Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::man_down_delay) + text(back, wsf::man_down_param), "999");
    // Man down off: delay and parameter keep their defaults.
    image[0x7F] = 0x3F;
    back = decoded();
    EXPECT_EQ(text(back, wsf::man_down) + text(back, wsf::man_down_delay) +
                  text(back, wsf::man_down_param),
              "D082");
}

TEST_F(FrontCoverCodec, SingletoneToneBytes) {
    // A possible key tone is 1 / (n x 0.00000434) Hz for a divider n; its
    // tone byte is n - 70, for every divider the screen offers.
    for (int n = 74; n <= 256; ++n) {
        // Truncates to whole Hz: a divider of 230 gives 1001 Hz and the byte 160. Neighbouring
        // dividers are at least 3.5 Hz apart in this range, so no two of them truncate to the same
        // number and the divider can be found again from the text.
        const int hz = static_cast<int>(100'000'000 / (434LL * n));
        set_field(ws, wsf::singletone, "E");
        set_field_number(ws, wsf::singletone_tone(0), hz);
        encode();
        ASSERT_EQ(image[0x5E], n - 70) << hz;
        ASSERT_EQ(field_number(decoded(), wsf::singletone_tone(0)), hz) << n;
    }
    image[0x5E] = 160;
    EXPECT_EQ(text(decoded(), wsf::singletone_tone(0)), "1001");
    // A key tone of 0 Hz has no divider; it goes out as the default tone.
    set_field(ws, wsf::singletone_tone(11), "0000");
    encode();
    // Twelve key tones are stored as pairs of tone and level, six from 0x5E and six from 0x72, so
    // the last tone lies at 0x72 + 5 x 2 = 0x7C.
    EXPECT_EQ(image[0x7C], 160);
}

// The curves change over between 2375 and 2376 Hz, where the level drops from 102 to 53; two rows
// one Hz apart hold that border in place.
TEST_F(FrontCoverCodec, SingletoneLevels) {
    struct Case {
        int hz;
        int level;
    } cases[] = {
        // The points the curve goes through.
        {720, 69},
        {920, 65},
        {1320, 63},
        {2320, 100},
        {2520, 56},
        {2920, 112},
        // Between them, truncated: 63.67, 102.10 and, on the other curve, 53.47.
        {1001, 63},
        {2375, 102},
        {2376, 53},
        // Capped: 129.7 and 164.8; far below the points the curve's value is
        // -3896.04, truncated, low eight bits 200, capped.
        {2992, 127},
        {3113, 127},
        {0, 127},
        {600, 57},
    };
    for (const Case& c : cases) EXPECT_EQ(singletone_level(c.hz), c.level) << c.hz;
}

// With singletone on, its tones, duration and sidetone own bytes that otherwise carry signalling
// and man down. The test sets conflicting values for both uses and expects the singletone ones to
// win.
TEST_F(FrontCoverCodec, SingletoneHidesTheSignallingBytes) {
    set_field(ws, wsf::singletone, "E");
    set_field(ws, wsf::singletone_duration, "1562");
    set_field(ws, wsf::singletone_tone_type, "E");
    set_field(ws, wsf::singletone_sidetone, "D");
    set_field(ws, wsf::unit_id_sidetones, "E");
    set_field(ws, wsf::man_down, "E");
    set_field(ws, wsf::signalling_params, "001002003004005006");
    for (int k = 0; k < 12; ++k) set_field(ws, wsf::singletone_tone(k), k % 2 ? "2992" : "1001");
    encode();
    EXPECT_EQ(bytes(0x5E, 12),
              (std::vector<int>{160, 63, 7, 127, 160, 63, 7, 127, 160, 63, 7, 127}));
    EXPECT_EQ(bytes(0x72, 12),
              (std::vector<int>{160, 63, 7, 127, 160, 63, 7, 127, 160, 63, 7, 127}));
    // Bit 7 is the tone type and the rest is the duration in units of 142 ms: 1562 / 142 = 11.
    EXPECT_EQ(image[0x7E], 0x80 | 11);
    EXPECT_EQ(image[0x7F], 0);
    // The bit is inverted, set for sidetones off, so the "D" of singletone wins over the "E" of
    // the unit id.
    EXPECT_EQ(image[0x59] & 0x04, 0x04);  // the singletone sidetone decides
    // This check has no 0xA5 seed. The four repeating values XOR to 0xE7, three rounds of them
    // give 0xE7 again, and with 0x8B from the duration byte the result is 0x6C.
    EXPECT_EQ(image[0x6B],
              160 ^ 63 ^ 7 ^ 127 ^ 160 ^ 63 ^ 7 ^ 127 ^ 160 ^ 63 ^ 7 ^ 127 ^ (0x80 | 11));

    image[0x7F] = 0xFF;  // would be man down if singletone were off
    const Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::singletone), "E");
    EXPECT_EQ(text(back, wsf::singletone_duration), "1562");
    EXPECT_EQ(text(back, wsf::singletone_tone_type), "E");
    EXPECT_EQ(text(back, wsf::singletone_sidetone) + text(back, wsf::unit_id_sidetones), "DD");
    EXPECT_EQ(text(back, wsf::singletone_tones),
              "100129921001299210012992100129921001299210012992");
    EXPECT_EQ(text(back, wsf::man_down) + text(back, wsf::man_down_delay) +
                  text(back, wsf::man_down_param),
              "D082");

    // A duration must lie in 142..9940 ms, codes 1 to 70; outside that range it becomes the code
    // 11. Within it the division truncates, so 300 ms gives 2.
    struct Duration {
        const char* ms;
        int code;
    } durations[] = {{"0142", 1}, {"9940", 70}, {"0141", 11}, {"9941", 11}, {"0300", 2}};
    for (const Duration& d : durations) {
        set_field(ws, wsf::singletone_duration, d.ms);
        encode();
        EXPECT_EQ(image[0x7E] & 0x7F, d.code) << d.ms;
    }
}

TEST_F(FrontCoverCodec, SignallingDeviations) {
    // Channel transmit deviations 12 and 20: b and c must lie 1..31 below both.
    set_channel(ws, 2, chf::tx_deviation_level, "20");
    struct Case {
        const char* a;
        const char* b;
        int byte_50;
        int byte_51;
    } cases[] = {
        {"020", "007", 20, 7}, {"255", "011", 255, 11}, {"256", "012", 20, 0}, {"000", "001", 0, 1},
        {"000", "011", 0, 11}, {"000", "013", 0, 0},    {"000", "019", 0, 0},
    };
    for (const Case& c : cases) {
        set_field(ws, wsf::signalling_deviation_a, c.a);
        set_field(ws, wsf::signalling_deviation_b, c.b);
        set_field(ws, wsf::signalling_deviation_c, c.b);
        encode();
        EXPECT_EQ(image[0x50], c.byte_50) << c.a;
        EXPECT_EQ(image[0x51], c.byte_51) << c.b;
        EXPECT_EQ(image[0x52], c.byte_51) << c.b;
        EXPECT_EQ(image[0x6E], 0xA5 ^ image[0x50] ^ image[0x51] ^ image[0x52] ^ image[0x53]);
    }
    const Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::signalling_deviation_a) + text(back, wsf::signalling_deviation_b),
              "000000");
}

// Slot 5 has no transmit frequency and slot 6 lies past the count. Their levels, 03 and 01, are
// the lowest of all, so counting either of them would change the result. Slots 2 and 4 tie at 07
// and the lower slot is reported.
TEST_F(FrontCoverCodec, ChannelDeviationBounds) {
    set_field(ws, wsf::channel_count, "05");
    const char* levels[] = {"12", "07", "25", "07", "03"};
    for (int slot = 1; slot <= 5; ++slot) {
        program_channel(ws, slot, "14600000", slot == 5 ? "NONE    " : "14600000");
        set_channel(ws, slot, chf::tx_deviation_level, levels[slot - 1]);
    }
    program_channel(ws, 6, "14600000", "14600000");  // past the channel count
    set_channel(ws, 6, chf::tx_deviation_level, "01");
    DeviationBounds b = channel_deviation_bounds(ws);
    EXPECT_EQ(b.highest, 25);
    EXPECT_EQ(b.lowest, 7);
    EXPECT_EQ(b.lowest_slot, 2);
    set_field(ws, wsf::channel_count, "00");
    b = channel_deviation_bounds(ws);
    // With no channel to look at, the starting values come back: highest lies below lowest and the
    // slot is 0, so a caller can tell that there are no bounds.
    EXPECT_EQ(b.highest, -99);
    EXPECT_EQ(b.lowest, 100);
    EXPECT_EQ(b.lowest_slot, 0);
}

TEST_F(FrontCoverCodec, EmergencyRevertChannel) {
    set_channel(ws, 2, chf::label, "B4");
    set_field(ws, wsf::emergency_revert_channel, "B4");
    encode();
    EXPECT_EQ(image[0x64], 2);
    EXPECT_EQ(text(decoded(), wsf::emergency_revert_channel), "B4");
    set_field(ws, wsf::emergency_revert_channel, "77");
    encode();
    // An unknown label is written as slot 1, so the stored slot is never 0.
    EXPECT_EQ(image[0x64], 1);
    // Slot 0, a slot past the channel count and one past the table keep the default.
    for (int slot : {0, 3, 200}) {
        image[0x64] = static_cast<std::uint8_t>(slot);
        // For slot 200 the controller claims 256 channels, so the count alone would let it through
        // and only the size of the channel table can reject it.
        controller[0x079] = slot == 200 ? 0xFF : 1;
        EXPECT_EQ(text(decoded(), wsf::emergency_revert_channel), "01") << slot;
    }
}

// The flag strings are stored first letter in the highest bit: "EDEDDDEE" is 1010 0011 = 0xA3, and
// "EDDE" becomes the 0x90 of 0x5B.
TEST_F(FrontCoverCodec, FlagsWordsAndChecks) {
    set_field(ws, wsf::front_cover_flags_a, "EDEDDDEE");
    set_field(ws, wsf::signalling_flags_298, "EDDE");
    set_field(ws, wsf::signalling_word_a, "2040");
    set_field(ws, wsf::signalling_word_b, "21C0");
    set_field(ws, wsf::nova_variant, "E");
    for (Field f : {wsf::emergency_sidetones, wsf::emergency_revert, wsf::reenable_on_revert,
                    wsf::dtmf, wsf::silent_emergency}) {
        set_field(ws, f, "E");
    }
    set_field(ws, wsf::unit_id_sidetones, "D");
    set_field(ws, wsf::data_operated_squelch, "D");
    encode();
    EXPECT_EQ(image[0x53], 0xA3);
    // 0x80 and 0x20 are the emergency sidetones and the emergency revert. 0x04 is set because
    // unit_id_sidetones is "D", and 0x01 is the default mode K.
    EXPECT_EQ(image[0x59], 0xA0 | 0x04 | 0x01);
    EXPECT_EQ(image[0x5A], 0x80 | 0x40 | 0x08);
    EXPECT_EQ(image[0x5B], 0x90 | 0x08 | 0x02);
    EXPECT_EQ(bytes(0x66, 4), (std::vector<int>{0x20, 0x40, 0x21, 0xC0}));
    // The check at 0x6A starts from 0xA5 and runs over 0x58 to 0x69, both included. A change to
    // any byte in that range has to be made before the check is computed.
    int x = 0xA5;
    for (int at = 0x58; at <= 0x69; ++at) x ^= image[at];
    EXPECT_EQ(image[0x6A], x);
    EXPECT_EQ(image[0x65], 0);
    EXPECT_EQ(image[0x6F], 0);

    const Workspace back = decoded();
    EXPECT_EQ(text(back, wsf::front_cover_flags_a), "EDEDDDEE");
    EXPECT_EQ(text(back, wsf::signalling_flags_298), "EDDE");
    EXPECT_EQ(text(back, wsf::signalling_word_a) + text(back, wsf::signalling_word_b), "204021C0");
    EXPECT_EQ(text(back, wsf::nova_variant), "E");
    EXPECT_EQ(text(back, wsf::emergency_sidetones) + text(back, wsf::transmit_light_emergency) +
                  text(back, wsf::emergency_revert) + text(back, wsf::emergency) +
                  text(back, wsf::unit_id_sidetones),
              "EDEDD");
    EXPECT_EQ(text(back, wsf::reenable_on_revert) + text(back, wsf::emergency_priority) +
                  text(back, wsf::revert_warning_tone) + text(back, wsf::dtmf),
              "EEDE");
    EXPECT_EQ(text(back, wsf::silent_emergency) + text(back, wsf::data_operated_squelch), "ED");
}

}  // namespace
}  // namespace qn::test
