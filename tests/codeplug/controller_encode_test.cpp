/*
 * Pins down, byte by byte, what encode_controller_codeplug makes of a workspace of text fields. A
 * typical test starts from the default workspace with one programmed channel, changes some fields,
 * encodes, and compares image bytes at fixed or computed offsets; some decode the image again into
 * a blank workspace. The fixture's encode() starts from a zeroed image, so tests about bytes the
 * encoder leaves alone or must overwrite fill the image themselves and call the encoder directly.
 * The encoder also writes marks back into the workspace, so state carries over from one encode to
 * the next within a test. The counter arithmetic and the channel count parser are tested without
 * an image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "codeplug/block_checks.h"
#include "codeplug_support.h"
#include "workspace/tones.h"

namespace qn::test {
namespace {

// GoogleTest builds a new fixture for each test, so changes to the workspace never leak between
// tests, only between the steps of one test.
class ControllerEncode : public ::testing::Test {
protected:
    Workspace ws{};
    Controller image{};

    void SetUp() override {
        init_workspace_defaults(ws);
        set_field(ws, wsf::channel_count, "01");
        program_channel(ws, 1, "14600000", "14600000");
    }
    // Clearing the image first means that a byte the encoder skips reads as 0. A test that has to
    // tell "written as 0" from "not written" must not use this helper.
    void encode() {
        image = {};
        encode_controller_codeplug(ws, image);
    }
    // Copies n bytes from offset at into ints, so that they compare with plain lists and print as
    // numbers on failure. There is no bounds check: at + n must stay within the image.
    std::vector<int> bytes(int at, int n) const {
        return std::vector<int>(image.begin() + at, image.begin() + at + n);
    }
    // A block is ten bytes: three for the transmit counters, three for the receive counters, two
    // of flags, the low byte of the CG entry's offset, and the label. ChannelBlocks works through
    // them.
    std::vector<int> block(int slot) const { return bytes(ctl::channel_block_offset(slot), 10); }
    // The first byte is 0x20 plus the transmit deviation level, with 0x40 for the mic gain; the
    // second is the CG deviation level shifted left four. Levels 12 and 10 give 0x2C, 0xA0.
    std::vector<int> pair(int slot) const { return bytes(ctl::deviation_pair_offset(slot), 2); }
};

// The rows straddle the two limits where the last three bytes of a block change: between 04499 and
// 04500, and between 13999 and 14000. The tones 13999 and 14000 share their first five bytes, so
// only those last three tell them apart. In the middle range the sixth byte index also depends on
// the code: 0x22 for code 1, 0x56 for code 2.
TEST_F(ControllerEncode, TwoToneToneBlocks) {
    struct Case {
        Field field;
        int at;
        const char* tone;
        std::vector<int> bytes;
    } cases[] = {
        {wsf::sx_code1_tone_a, 0x064, "08848", {0x1E, 0xF8, 0xF7, 0xC0, 0x00, 0xFF, 0x22, 0x0A}},
        {wsf::sx_code2_tone_a, 0x09B, "08848", {0x1E, 0xF8, 0xF7, 0xC0, 0x00, 0xFF, 0x56, 0x0A}},
        {wsf::sx_code1_tone_b, 0x06C, "03000", {0x0A, 0x80, 0x54, 0x00, 0x00, 0xE5, 0x79, 0x0E}},
        {wsf::sx_code1_tone_b, 0x06C, "04499", {0x0F, 0xBF, 0x7D, 0xF8, 0x00, 0xE5, 0x79, 0x0E}},
        {wsf::sx_code1_tone_b, 0x06C, "04500", {0x0F, 0xC0, 0x7E, 0x00, 0x00, 0xFF, 0x22, 0x0A}},
        {wsf::sx_code2_tone_b, 0x0A3, "13999", {0x31, 0x00, 0x88, 0x00, 0x00, 0xFF, 0x56, 0x0A}},
        {wsf::sx_code2_tone_b, 0x0A3, "14000", {0x31, 0x00, 0x88, 0x00, 0x00, 0x52, 0x2B, 0x05}},
        {wsf::sx_code2_tone_a, 0x09B, "31000", {0x6C, 0x81, 0x64, 0x08, 0x00, 0x52, 0x2B, 0x05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tone);
        set_field(ws, c.field, c.tone);
        encode();
        EXPECT_EQ(bytes(c.at, 8), c.bytes);
        // Puts the field back to none so that the next row is encoded alone. The check after the
        // loop depends on it too: by then all four tone fields have been used and reset.
        set_field(ws, c.field, "NONE ");
    }
    // No tone: only the block's first byte is written.
    image.fill(0xEE);
    // Called directly because encode() would clear the 0xEE filler, and the untouched bytes could
    // no longer be recognised.
    encode_controller_codeplug(ws, image);
    for (int at : {0x064, 0x06C, 0x09B, 0x0A3}) {
        EXPECT_EQ(bytes(at, 8), (std::vector<int>{0, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}))
            << at;
    }
}

TEST_F(ControllerEncode, CgTableEntries) {
    struct Case {
        int entry;
        const char* text;
        std::vector<int> bytes;
    } cases[] = {
        {1, "10001000", {0x03, 0x80, 0x00, 0xA8, 0x17, 0xF6}},
        {2, "D023D023", {0x10, 0x13, 0x10, 0x18, 0x00, 0x00}},
        {16, "D754D754", {0x90, 0xEC, 0x10, 0x18, 0x00, 0x00}},
        {17, "NONENONE", {0, 0, 0, 0, 0, 0}},
        // Only the transmit half says what a DCG entry is.
        {18, "D023NONE", {0x10, 0x13, 0x10, 0x18, 0x00, 0x00}},
        // A tone of zero has no period: written as none, never divided by.
        {30, "00001000", {0x01, 0x00, 0x00, 0x00, 0x17, 0xF6}},
    };
    // All entries are set before one single encode, so the rows also show that neighbouring
    // entries do not overwrite each other.
    for (const Case& c : cases) set_field(ws, wsf::cg_entry(c.entry), c.text);
    encode();
    for (const Case& c : cases)
        EXPECT_EQ(bytes(ctl::cg_entry_offset(c.entry), 6), c.bytes) << c.entry;
    EXPECT_EQ(ctl::cg_entry_offset(17), 0x0AB);
    // Entries are six bytes long, so entry 30 lies 13 x 6 = 78 bytes after entry 17, at 0x0F9. The
    // low byte of this offset is what a channel block stores to point at its entry.
    EXPECT_EQ(ctl::cg_entry_offset(30), 0x0AB + 13 * 6);

    Workspace back{};
    decode_controller_image(image, 0xF5, back);
    // The receive half of entry 30 was written as a real tone (0x17, 0xF6), yet the entry decodes
    // to none on both sides because its transmit half carries no period.
    EXPECT_EQ(text(back, wsf::cg_entry(30)), "NONENONE");
}

TEST_F(ControllerEncode, CgEntriesAndScanTypeAreWrittenWhateverTheImageHeld) {
    // The bytes of a CG entry and the scan type byte are the encoder's to
    // write in full, also where they are zero: none is all six bytes 0, a
    // digital code ends in two zeros, "R" is 0x00.
    set_field(ws, wsf::cg_entry(2), "D023D023");
    set_field(ws, wsf::cg_entry(20), "D754D754");
    set_field(ws, wsf::scan_type, "R");
    image.fill(0xEE);
    encode_controller_codeplug(ws, image);
    EXPECT_EQ(bytes(ctl::cg_entry_offset(1), 6), std::vector<int>(6, 0));
    EXPECT_EQ(bytes(ctl::cg_entry_offset(2), 6),
              (std::vector<int>{0x10, 0x13, 0x10, 0x18, 0x00, 0x00}));
    EXPECT_EQ(bytes(ctl::cg_entry_offset(20), 6),
              (std::vector<int>{0x90, 0xEC, 0x10, 0x18, 0x00, 0x00}));
    EXPECT_EQ(bytes(ctl::cg_entry_offset(30), 6), std::vector<int>(6, 0));
    EXPECT_EQ(image[0x08A], 0x00);
    set_field(ws, wsf::scan_type, "M");
    // The second round starts from the filler again, so 0x40 shows that the old bits are replaced:
    // OR-ing the type into 0xEE would leave 0xEE.
    image.fill(0xEE);
    encode_controller_codeplug(ws, image);
    EXPECT_EQ(image[0x08A], 0x40);
}

TEST_F(ControllerEncode, StandardCgTonesComeBackAsTheTonesTheRadioMakes) {
    // The radio's tone generator makes 38400 / k Hz; decoding what the
    // encoder wrote for each standard tone gives the table's alternative.
    for (const CgToneRow& row : CG_TONE_TABLE) {
        // Pads the number to the four digits of a half entry: 670 becomes "0670" and the field
        // "06700670". The table's tones must have at most four digits, since the unsigned
        // subtraction would wrap for a longer one.
        const std::string tone =
            std::string(4 - std::to_string(row.tone).size(), '0') + std::to_string(row.tone);
        set_field(ws, wsf::cg_entry(1), tone + tone);
        encode();
        Workspace back{};
        decode_controller_image(image, 0xF5, back);
        // The transmit half comes back as the alternative while the receive half comes back as the
        // table's own tone, although both were written from the same text.
        EXPECT_EQ(field_number(back, wsf::cg_entry_tx(1)), row.alternative) << row.code;
        EXPECT_EQ(field_number(back, wsf::cg_entry_rx(1)), row.tone) << row.code;
    }
}

TEST_F(ControllerEncode, SynthesizerCounters) {
    struct Case {
        std::int32_t hz;
        int step;
        int prescaler;
        int a;
        int b;
    } cases[] = {
        {199'550'000, 5000, 63, 31, 602},   // 146.0 MHz received on bandsplit 9
        {201'600'000, 5000, 63, 63, 576},   // q = 63 x 640: A becomes P, B loses P + 1
        {201'602'499, 5000, 63, 63, 576},   // rounded down to the step
        {396'450'000, 5000, 127, 42, 582},  // 450.0 MHz received on UHF
        {203'556'250, 6250, 63, 61, 455},
    };
    for (const Case& c : cases) {
        const SynthesizerCounters k = synthesizer_counters(c.hz, c.step, c.prescaler);
        EXPECT_EQ(k.a, c.a) << c.hz;
        EXPECT_EQ(k.b, c.b) << c.hz;
    }
}

TEST_F(ControllerEncode, SynthesizerCountersInvertTheRadiosArithmetic) {
    // Below P x (P + 1) steps B would have to be negative: about 20 MHz for
    // the VHF and low-band moduli, about 100 MHz for the UHF ones, whose
    // synthesizers run far above that.
    for (int prescaler : {61, 63, 123, 127}) {
        for (int step : {5000, 6250}) {
            // For P 127 and a 6250 Hz step the limit is 127 x 128 x 6250 = 101.6 MHz; for P 61 and
            // 5000 Hz it is 18.91 MHz, so the 20 MHz floor applies. Both floors are multiples of
            // the step, which keeps hz on the grid and lets the equality below be exact.
            const std::int32_t lowest = std::max(20'000'000, prescaler * (prescaler + 1) * step);
            // The stride of 997 steps shares no factor with the four prescalers, so the remainder,
            // and with it A, changes from one round to the next.
            for (std::int32_t hz = lowest + step; hz < 600'000'000; hz += step * 997) {
                const SynthesizerCounters k = synthesizer_counters(hz, step, prescaler);
                ASSERT_EQ(step * ((prescaler + 1) * k.a + prescaler * k.b), hz) << hz;
                ASSERT_GE(k.a, 1);
                ASSERT_LE(k.a, prescaler);
                ASSERT_GE(k.b, 0);
                // The largest quotient comes from the smallest P and step: 600 MHz / 5000 / 61 is
                // about 1967, which leaves B below 2048.
                ASSERT_LT(k.b, 2048);  // eleven bits in the channel block
            }
        }
    }
}

// The four slots together cover both prescalers, both receive steps, missing frequencies and the
// flags in both positions. Each counter group holds the range less one in its top three bits, then
// B in eleven bits, then A.
TEST_F(ControllerEncode, ChannelBlocks) {
    set_field(ws, wsf::bandsplit, "9");
    set_field(ws, wsf::channel_count, "04");
    // Slot 1: 146.0 MHz both ways, default flags, ranges 8.
    // Slot 2: receive only, every flag on, 6250 Hz receive step.
    program_channel(ws, 2, "15000625", "NONE    ");
    for (Field f :
         {chf::tx_cg, chf::time_out_timer_on, chf::pac_rt, chf::tx_inhibit_on_busy,
          chf::sx_alert_tone, chf::injection_switch, chf::clock_harmonic, chf::signalling}) {
        set_channel(ws, 2, f, "E");
    }
    set_channel(ws, 2, chf::rx_squelch, "P");
    set_channel(ws, 2, chf::sx_code, "2");
    set_channel(ws, 2, chf::scan_lockout, "D");
    set_channel(ws, 2, chf::rx_step, "H");
    set_channel(ws, 2, chf::rx_range, "4");
    set_channel(ws, 2, chf::label, "B3");
    set_channel(ws, 2, chf::cg_index, "17");
    set_channel(ws, 2, chf::tx_deviation_level, "31");
    set_channel(ws, 2, chf::cg_deviation_level, "15");
    // Slot 3: prescaler 61, two-tone squelch, label "3B", every flag off.
    program_channel(ws, 3, "15735000", "15000000");
    for (Field f : {chf::signalling, chf::sx_alert_tone}) set_channel(ws, 3, f, "D");
    set_channel(ws, 3, chf::prescaler, "L");
    set_channel(ws, 3, chf::second_injection, "L");
    set_channel(ws, 3, chf::rx_squelch, "Q");
    set_channel(ws, 3, chf::rx_range, "2");
    set_channel(ws, 3, chf::tx_range, "6");
    set_channel(ws, 3, chf::label, "3B");
    set_channel(ws, 3, chf::cg_index, "30");
    // Slot 4: no frequencies at all.
    encode();
    // Sent: 146.0 MHz is 29200 steps, A 31 and B 432 = 0x1B0, so 0xE9, 0xB0, 0x1F with range 8
    // stored as 7. Received: 199.55 MHz gives B 602 = 0x25A, so 0xE2, 0x5A, 0x1F.
    EXPECT_EQ(block(1),
              (std::vector<int>{0xE9, 0xB0, 0x1F, 0xE2, 0x5A, 0x1F, 0x03, 0x28, 0x00, 0x01}));
    // Received: 150.00625 MHz plus 53.55 MHz is 203.55625 MHz, A 61 and B 455 = 0x1C7. The first
    // receive byte, 0x71, is range 4 stored as 3, the bit for the 6250 Hz step, and the top bit of
    // B. The byte 0xAB is the low part of entry 17's offset.
    EXPECT_EQ(block(2),
              (std::vector<int>{0x28, 0x00, 0x00, 0x71, 0xC7, 0x3D, 0xDF, 0xFE, 0xAB, 0xB3}));
    // With P 61: 157.35 MHz received is fs 210.9 MHz, A 29, B 662; 150.0 MHz sent is A 49, B 442.
    EXPECT_EQ(block(3),
              (std::vector<int>{0xA9, 0xBA, 0x31, 0x22, 0x96, 0x1D, 0x20, 0x00, 0xF9, 0x3B}));
    // A slot without frequencies is still written when it lies within the channel count: its
    // counters are 0, but its range bits, flags and label are present. Slot 5, past the count,
    // stays all zero.
    EXPECT_EQ(block(4),
              (std::vector<int>{0x28, 0x00, 0x00, 0x20, 0x00, 0x00, 0x43, 0x28, 0x00, 0x04}));
    EXPECT_EQ(pair(1), (std::vector<int>{0x2C, 0xA0}));
    EXPECT_EQ(pair(2), (std::vector<int>{0x3F, 0xF0}));
    EXPECT_EQ(block(5), (std::vector<int>(10, 0)));

    // The encoder's marks in the workspace.
    EXPECT_EQ(channel_text(ws, 2, chf::receive_only), "E");
    EXPECT_EQ(channel_text(ws, 4, chf::receive_only), "E");
    EXPECT_EQ(channel_text(ws, 3, chf::receive_only), "D");
}

// The marks follow the channel count and not whether a slot has frequencies: slots 2 and 3 were
// never programmed here and are marked, slot 4 keeps its "D".
TEST_F(ControllerEncode, MarksOnlyTheEncodedSlots) {
    set_field(ws, wsf::channel_count, "03");
    for (int slot = 1; slot <= 5; ++slot) {
        set_channel(ws, slot, chf::tx_flag_37, "D");
        set_channel(ws, slot, chf::rx_flag_38, "D");
    }
    encode();
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(channel_text(ws, slot, chf::tx_flag_37) + channel_text(ws, slot, chf::rx_flag_38),
                  "EE")
            << slot;
    }
    EXPECT_EQ(channel_text(ws, 4, chf::tx_flag_37) + channel_text(ws, 4, chf::rx_flag_38), "DD");
    EXPECT_EQ(channel_text(ws, 4, chf::receive_only), "D");
}

// Neither slot asks for code 2, so the 0x04 bit in both blocks comes from dual call alone. Bit 0
// of 0x074 is set while the first tones of the two codes are equal and clears once they differ by
// a single digit.
TEST_F(ControllerEncode, DualCallSetsCode2OnEverySlot) {
    set_field(ws, wsf::channel_count, "02");
    set_field(ws, wsf::sx_dual_call, "E");
    set_field(ws, wsf::sx_code1_tone_a, "08848");
    set_field(ws, wsf::sx_code2_tone_a, "08848");
    encode();
    EXPECT_EQ(image[0x074] & 0x01, 0x01);
    EXPECT_EQ(block(1)[7] & 0x04, 0x04);
    EXPECT_EQ(block(2)[7] & 0x04, 0x04);
    set_field(ws, wsf::sx_code2_tone_a, "08849");
    encode();
    EXPECT_EQ(image[0x074] & 0x01, 0x00);
}

TEST_F(ControllerEncode, ChannelCount05EncodesFiveSlotsAndFillsThePairs) {
    set_field(ws, wsf::channel_count, "05");
    const char* levels[] = {"12", "09", "20", "09", "15"};
    for (int slot = 1; slot <= 5; ++slot) {
        program_channel(ws, slot, "14600000", "14600000");
        set_channel(ws, slot, chf::tx_deviation_level, levels[slot - 1]);
        // Slots 2 and 4 tie for the lowest transmit level, 09. Giving only slot 2 a CG level of 03
        // makes the pairs differ, so the filler checked below shows which of the two was picked.
        set_channel(ws, slot, chf::cg_deviation_level, slot == 2 ? "03" : "07");
    }
    program_channel(ws, 6, "14600000", "14600000");  // beyond the count: not encoded
    encode();
    // The byte holds the number of the last slot counted from zero, so five channels are stored as
    // 4.
    EXPECT_EQ(image[0x079], 4);
    EXPECT_EQ(block(6), std::vector<int>(10, 0));
    const std::vector<int> smallest{0x29, 0x30};  // slot 2, the first of the two 9s
    EXPECT_EQ(pair(2), smallest);
    EXPECT_EQ(pair(4), (std::vector<int>{0x29, 0x70}));
    for (int slot = 6; slot <= 99; ++slot) EXPECT_EQ(pair(slot), smallest) << slot;
}

// The four gains are two bits stored far apart: one in the first byte of the deviation pairs, the
// other as bit 7 of 0x081. Gain C is 0x40 and 0, gain D is 0x40 and 0x80.
TEST_F(ControllerEncode, MicGainBits) {
    struct Case {
        const char* gain;
        int pair_bit;
        int byte_81_bit;
    } cases[] = {{"A", 0, 0}, {"B", 0, 0x80}, {"C", 0x40, 0}, {"D", 0x40, 0x80}};
    set_field(ws, wsf::channel_count, "20");
    for (int slot = 1; slot <= 21; ++slot) program_channel(ws, slot, "14600000", "14600000");
    for (const Case& c : cases) {
        set_field(ws, wsf::mic_gain, c.gain);
        encode();
        EXPECT_EQ(image[0x081] & 0x80, c.byte_81_bit) << c.gain;
        for (int slot = 1; slot <= 20; ++slot)
            EXPECT_EQ(pair(slot)[0] & 0x40, c.pair_bit) << c.gain << slot;
    }
    // With few channels the bit still covers slots 1 to 16, not slots 17 up.
    set_field(ws, wsf::channel_count, "03");
    encode();
    // The gain is still D from the last round of the loop, so the pair bit is expected to be set.
    EXPECT_EQ(pair(16)[0] & 0x40, 0x40);
    EXPECT_EQ(image[ctl::deviation_pair_offset(17)] & 0x40,
              image[ctl::deviation_pair_offset(1)] & 0x40);
}

TEST_F(ControllerEncode, SixteenSlotRadio) {
    set_field(ws, wsf::channel_capacity, "S");
    set_field(ws, wsf::channel_count, "20");
    encode();
    // A count of 20 is cut to the sixteen slots of this capacity and stored as 15. Bit 0x40 of
    // 0x074, set for the 99-slot default, must be clear.
    EXPECT_EQ(image[0x079], 15);
    EXPECT_EQ(image[0x074] & 0x40, 0);
    set_field(ws, wsf::channel_count, "03");
    encode();
    EXPECT_EQ(image[0x079], 2);
    // Every one of the sixteen slots is encoded, used or not.
    EXPECT_EQ(block(16)[9], 0x16);
    EXPECT_EQ(block(16)[0], 0x28);
    EXPECT_EQ(image[ctl::channel_block_offset(17)], 0);
}

// The receive counters show which constants a bandsplit selects. VHF adds 53.55 MHz and UHF
// subtracts it: 450.0 MHz becomes 396.45 MHz, A 42 and B 582. The low-band rows fit P 123 and an
// offset of 70.35 MHz: 33.0 MHz becomes 103.35 MHz, 20670 steps, A 6 and B 162. Bandsplit 0 has
// zero band bytes but counts as VHF.
TEST_F(ControllerEncode, BandBytesAndTheBandsConstants) {
    struct Case {
        const char* bandsplit;
        const char* rx;
        std::vector<int> band_bytes;
        int uhf_bit;
        std::vector<int> rx_counters;  // channel block bytes 3..5 (range 8, step 5000)
    } cases[] = {
        {"1", "14600000", {0x0A, 0x27, 0x0A, 0x87}, 0, {0xE2, 0x5A, 0x1F}},
        {"9", "14600000", {0x0A, 0x27, 0x0A, 0x87}, 0, {0xE2, 0x5A, 0x1F}},
        {"4", "45000000", {0x4A, 0x27, 0x4A, 0x87}, 0x80, {0xE2, 0x46, 0x2A}},
        {"7", "45000000", {0x4A, 0x27, 0x4A, 0x87}, 0x80, {0xE2, 0x46, 0x2A}},
        {"A", "03300000", {0x00, 0x45, 0x01, 0x05}, 0, {0xE0, 0xA2, 0x06}},
        {"B", "04000000", {0x1F, 0x03, 0x14, 0x83}, 0, {0xE0, 0x7E, 0x35}},
        {"C", "04000000", {0x1F, 0x03, 0x14, 0x83}, 0, {0xE0, 0x7E, 0x35}},
        {"0", "14600000", {0x00, 0x00, 0x00, 0x00}, 0, {0xE2, 0x5A, 0x1F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bandsplit);
        set_field(ws, wsf::bandsplit, c.bandsplit);
        set_field(ws, wsf::band, c.uhf_bit ? "U" : "V");
        set_channel(ws, 1, chf::rx_frequency, c.rx);
        encode();
        EXPECT_EQ(bytes(0x07B, 4), c.band_bytes);
        EXPECT_EQ(image[0x078] & 0x80, c.uhf_bit);
        EXPECT_EQ(bytes(ctl::channel_block_offset(1) + 3, 3), c.rx_counters);
        EXPECT_EQ(image[0x062], std::stoi(c.bandsplit, nullptr, 16));
    }
}

TEST_F(ControllerEncode, RadioWideBytes) {
    // The tone squelch setting is not stored in proportion: 7, 14 and 15 become 0x5B, 0x80 and
    // 0xA0. The carrier squelch setting 03 is simply shifted into the high half, 0x30.
    set_field(ws, wsf::tone_squelch_setting, "15");
    set_field(ws, wsf::carrier_squelch_setting, "03");
    encode();
    EXPECT_EQ(bytes(0x060, 2), (std::vector<int>{0xA0, 0x30}));
    EXPECT_EQ(image[0x1C1], 0xF3);
    set_field(ws, wsf::tone_squelch_setting, "14");
    encode();
    EXPECT_EQ(bytes(0x060, 2), (std::vector<int>{0x80, 0x30}));
    set_field(ws, wsf::tone_squelch_setting, "07");
    encode();
    EXPECT_EQ(bytes(0x060, 2), (std::vector<int>{0x5B, 0x30}));

    // The defaults: display flip E, 99 slots, no scan, alert tones, lights, cloning.
    EXPECT_EQ(image[0x074], 0x4E);
    EXPECT_EQ(image[0x078], 0x56);  // user scan, busy light, power-up tone, CRA flip
    EXPECT_EQ(bytes(0x075, 3), (std::vector<int>{40, 60, 30}));
    EXPECT_EQ(image[0x07A], 60);
    EXPECT_EQ(image[0x07F], 0x4B);  // M, E, fixed 3
    EXPECT_EQ(bytes(0x080, 4), (std::vector<int>{0x80, 0xA2, 0x18, 0x59}));
    EXPECT_EQ(bytes(0x084, 5), (std::vector<int>{235, 176, 188, 0, 0}));
    EXPECT_EQ(bytes(0x08A, 6), (std::vector<int>{0x00, (8 << 3) | 4, 3 << 4, 0x03, 3, 9}));
    EXPECT_EQ(image[0x099], 30);
    EXPECT_EQ(bytes(0x063, 1), (std::vector<int>{0x2A}));

    // Every switch the other way.
    for (Field f : {wsf::display_flip, wsf::talkback_scan, wsf::sx_auto_reset, wsf::group_call_2})
        set_field(ws, f, "D");
    for (Field f :
         {wsf::battery_saver, wsf::fixed_priority, wsf::scan_option_3b, wsf::narrow_deviation})
        set_field(ws, f, "E");
    set_field(ws, wsf::scan_type, "L");
    set_field(ws, wsf::cg_deviation, "L");
    set_field(ws, wsf::param_83, "J");
    set_field(ws, wsf::cra_volume_setting, "159");
    set_field(ws, wsf::param_49, "15");  // never written
    encode();
    EXPECT_EQ(image[0x074], 0xFE);
    EXPECT_EQ(image[0x078], 0x7F);
    EXPECT_EQ(image[0x07F], 0x23);
    EXPECT_EQ(bytes(0x080, 2), (std::vector<int>{0x84, 0xA6}));
    EXPECT_EQ(image[0x086], 0xBC);
    EXPECT_EQ(image[0x08A], 0xC0);
    EXPECT_EQ(image[0x08D], 0x83);
    EXPECT_EQ(image[0x09A], 0xFF);

    struct Scan {
        const char* type;
        int byte;
    } scans[] = {{"P", 0x80}, {"R", 0x00}, {"M", 0x40}, {"L", 0xC0}, {"N", 0x00}};
    // Types R and N both store 0x00 at 0x08A, so bit 0x10 of 0x074 is what separates a scanning
    // radio from one without scan.
    for (const Scan& s : scans) {
        set_field(ws, wsf::scan_type, s.type);
        encode();
        EXPECT_EQ(image[0x08A], s.byte) << s.type;
        EXPECT_EQ(image[0x074] & 0x10, s.type[0] == 'N' ? 0 : 0x10) << s.type;
    }
}

TEST_F(ControllerEncode, ChannelReferencesBecomeSlots) {
    set_field(ws, wsf::channel_count, "04");
    const char* labels[] = {"05", "B1", "07", "07"};
    for (int slot = 1; slot <= 4; ++slot) {
        program_channel(ws, slot, "14600000", "14600000");
        set_channel(ws, slot, chf::label, labels[slot - 1]);
    }
    // The list is eight labels of two characters: B1, 05, 00, 99, 07, 00, 00, B1. Each becomes the
    // slot that carries it, and the byte after the list is the XOR of the eight slots.
    set_field(ws, wsf::scan_list, "B1050099070000B1");
    set_field(ws, wsf::priority_channel, "B1");
    encode();
    // A label no channel carries is 0; one carried twice is its lowest slot.
    EXPECT_EQ(bytes(0x090, 8), (std::vector<int>{2, 1, 0, 0, 3, 0, 0, 2}));
    EXPECT_EQ(image[0x098], 2 ^ 1 ^ 3 ^ 2);
    EXPECT_EQ(image[0x089], 2);
    // An unknown priority label falls back to slot 1, whereas in the scan list it becomes 0.
    set_field(ws, wsf::priority_channel, "99");  // dangling: slot 1
    encode();
    EXPECT_EQ(image[0x089], 1);
    set_field(ws, wsf::priority_channel, "07");  // used twice: the lowest, as in the scan list
    encode();
    EXPECT_EQ(image[0x089], 3);
}

TEST_F(ControllerEncode, CheckBytesTrailerAndTheRadiosOwnBytes) {
    set_field(ws, wsf::customer_id, "FIRE DEPT 12...");
    set_field(ws, wsf::channel_count, "20");
    for (int slot = 1; slot <= 20; ++slot) program_channel(ws, slot, "14600000", "14600000");
    Controller radio{};
    // Gives the radio's own bytes a varied pattern, so that a shifted or partly overwritten copy
    // would show.
    for (int at = 0x1D4; at <= 0x1F3; ++at) radio[at] = static_cast<std::uint8_t>(at * 7);
    image = prepared_image(radio);
    // encode() would zero the image here and lose the bytes that prepared_image took over from the
    // radio.
    encode_controller_codeplug(ws, image);

    EXPECT_EQ(std::string(image.begin() + 0x1C4, image.begin() + 0x1D3), "FIRE DEPT 12...");
    for (int at = 0x1D4; at <= 0x1F3; ++at) ASSERT_EQ(image[at], radio[at]) << at;
    // Each check makes its range XOR to the seed.
    EXPECT_EQ(xor_range(image, 0x000, 0x1A0, 0), 0xA0);
    EXPECT_EQ(xor_range(image, 0x200, 0x53E, 0), 0xA0);
    EXPECT_EQ(xor_range(image, 0x1A1, 0x1C3, 0), 0x05);
    EXPECT_EQ(xor_range(image, 0x53F, 0x5E5, 0), 0x05);
    // The fifteen characters of the customer id end at 0x1D2; the byte at 0x1D3 brings the range
    // to zero.
    EXPECT_EQ(xor_range(image, 0x1C4, 0x1D3, 0), 0x00);
    EXPECT_EQ(xor_range(image, 0x1D4, 0x1F4, 0), 0x00);
    // The radio link's writers compute the same checks.
    EXPECT_EQ(image[0x1C3], low_deviation_check(image.data()));
    EXPECT_EQ(image[0x5E5], high_deviation_check(image.data()));
    EXPECT_EQ(image[0x1F4], identity_check(image.data()));
    EXPECT_EQ(image[0x1C2], 0);
    EXPECT_EQ(image[0x5E6], 2);
    for (int at = 0x5E7; at < 0x600; ++at) ASSERT_EQ(image[at], 1) << at;
    EXPECT_EQ(bytes(0x1F5, 11), std::vector<int>(11, 0));
}

TEST_F(ControllerEncode, WorkspaceChannelCount) {
    struct Case {
        const char* count;
        int value;
    } cases[] = {{"01", 1}, {"99", 99}, {"00", 0}, {"5 ", 0}, {"NO", 0}};
    // A count needs two decimal digits: "5 " is read as 0, not as 5.
    for (const Case& c : cases) {
        set_field(ws, wsf::channel_count, c.count);
        EXPECT_EQ(workspace_channel_count(ws), c.value) << c.count;
    }
}

TEST_F(ControllerEncode, StrayWorkspaceTextStillGivesAnImageTheRadioAccepts) {
    // An archive can hold anything: the encoder writes low bits, stays inside
    // the table and the image, and its checks still hold.
    for (const char* count : {"00", "99", "\xFF\xFF", "1?"}) {
        // 131 is odd, so any 256 bytes in a row take on all 256 values. The fill is repeated for
        // each count because the encoder leaves marks in the workspace, and the count is set
        // afterwards because the fill overwrites it.
        for (std::size_t i = 0; i < WORKSPACE_SIZE; ++i)
            ws.bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
        set_field(ws, wsf::channel_count, count);
        encode();
        EXPECT_EQ(xor_range(image, 0x000, 0x1A0, 0), 0xA0) << count;
        EXPECT_EQ(xor_range(image, 0x1A1, 0x1C3, 0), 0x05) << count;
        EXPECT_EQ(xor_range(image, 0x53F, 0x5E5, 0), 0x05) << count;
        EXPECT_EQ(image[0x5E6], 2) << count;
    }
}

}  // namespace
}  // namespace qn::test
