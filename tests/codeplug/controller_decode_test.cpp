/*
 * Checks how the bytes of a controller image become the text fields of a workspace. A test builds
 * an image in memory, mostly from zeros, runs decode() and compares fields as text. Image and
 * workspace belong to the fixture, so they carry over between the rounds of a loop inside one
 * test. Each decode starts the workspace from its defaults again, which is why a rejected byte
 * shows up as the default and not as the previous round's value. Bytes that differ from what
 * radio() sets have to be written after it, because it overwrites whole bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "codeplug_support.h"

namespace qn::test {
namespace {

// GoogleTest builds a new fixture object for each TEST_F, so both members start zeroed in each
// test. Within a test nothing clears the image: loops that need a blank one assign {} themselves.
class ControllerDecode : public ::testing::Test {
protected:
    Controller image{};
    Workspace ws{};

    void decode(std::uint8_t rom_version = 0xF5) {
        decode_controller_image(image, rom_version, ws);
    }

    // A VHF radio on bandsplit 9 with `count` channels.
    void radio(int count, bool ninety_nine = true) {
        // Sets four bytes outright, so flags already placed in 0x074 are lost. The count is stored
        // less one: 20 channels give 19 in 0x079, and a zero byte there means one channel.
        image[0x062] = 9;
        image[0x074] = ninety_nine ? 0x40 : 0x00;
        image[0x079] = static_cast<std::uint8_t>(count - 1);
        image[0x07D] = 0x0A;
    }
    // Writes consecutive bytes from the start of the slot's ten-byte block: 0-2 transmit counters,
    // 3-5 receive counters, 6-7 flags, 8 the CG entry offset, 9 the label. A shorter list leaves
    // the remaining bytes as they were.
    void block(int slot, std::initializer_list<int> bytes) {
        int at = ctl::channel_block_offset(slot);
        for (int b : bytes) image[at++] = static_cast<std::uint8_t>(b);
    }
    // 146.00000 MHz both ways on VHF (step 5000, P 63), label = slot.
    void plain_channel(int slot) {
        // Transmit: B 0x1B0 = 432 and A 31 give 63*432 + 64*31 = 29200 steps of 5000 Hz, 146.0
        // MHz. Receive: B 0x25A = 602 gives 39910 steps, 199.55 MHz, which is 53.55 MHz above the
        // channel. The label is BCD, so slot 17 stores 0x17; this holds for slots up to 99.
        block(slot,
              {0x01, 0xB0, 0x1F, 0x02, 0x5A, 0x1F, 0x01, 0x00, 0x00, (slot / 10) << 4 | slot % 10});
    }
    // Copies without the terminating zero, so a shorter text leaves the tail of a longer earlier
    // one in place.
    void model(const char* text) { std::memcpy(&image[0x1DE], text, std::strlen(text)); }
};

// A count beyond the capacity could not be programmed back: it reads as the
// capacity.
TEST_F(ControllerDecode, SixteenSlotImageDecodesOnlySixteenSlotsWhateverTheCount) {
    radio(41, false);
    // One block more than the capacity is filled, so that slot 17 has counters that must not show
    // up.
    for (int slot = 1; slot <= 17; ++slot) plain_channel(slot);
    decode();
    EXPECT_EQ(text(ws, wsf::channel_count), "16");
    EXPECT_EQ(text(ws, wsf::channel_capacity), "S");
    EXPECT_EQ(text(ws, wsf::channel_slots), "16");
    for (int slot = 1; slot <= 16; ++slot)
        EXPECT_EQ(channel_text(ws, slot, chf::rx_frequency), "14600000") << slot;
    EXPECT_EQ(channel_text(ws, 17, chf::rx_frequency), "NONE    ");
    // The default label of a slot is its own number.
    EXPECT_EQ(channel_text(ws, 17, chf::label), "17");
}

// The stored count is 20 in each round; certain model numbers replace it with 6 or 8. The last row
// differs from the first model in its final digit and keeps the 20.
TEST_F(ControllerDecode, ModelNumberFixesTheChannelCount) {
    struct Case {
        const char* model;
        const char* count;
        int decoded;
    } cases[] = {
        {"P52MQW3140 XYZ ", "06", 6}, {"P54MQW3160", "08", 8}, {"P25MQW3160", "08", 8},
        {"P24MQW3160", "08", 8},      {"P55MQW3160", "08", 8}, {"P52MQW3141", "20", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The first model text has 15 characters and the others 10, so without this the tail of
        // the first would stay in the image.
        image = {};
        radio(20);
        model(c.model);
        for (int slot = 1; slot <= 20; ++slot) plain_channel(slot);
        decode();
        EXPECT_EQ(text(ws, wsf::channel_count), c.count);
        EXPECT_EQ(channel_text(ws, c.decoded, chf::rx_frequency), "14600000");
        // Where the model limits the count, the next slot does have counters, so NONE proves the
        // limit. With 20 decoded, slot 21 was never filled and would prove nothing.
        if (c.decoded < 20) {
            EXPECT_EQ(channel_text(ws, c.decoded + 1, chf::rx_frequency), "NONE    ");
        }
    }
}

TEST_F(ControllerDecode, ChannelCountAbove99ReadsAs99) {
    // Used for the band and capacity bytes; the count it stores is replaced on the next line.
    radio(1);
    image[0x079] = 0xFF;  // 256 channels
    image[0x089] = 200;   // and a priority slot past the table
    image[0x090] = 120;
    plain_channel(2);
    plain_channel(99);
    decode();
    EXPECT_EQ(text(ws, wsf::channel_count), "99");
    EXPECT_EQ(channel_text(ws, 2, chf::rx_frequency), "14600000");
    EXPECT_EQ(channel_text(ws, 99, chf::rx_frequency), "14600000");
    EXPECT_EQ(text(ws, wsf::priority_channel), "01");
    // Eight members of two digits each. Slot 120 lies past the 99 decoded slots, so the first
    // member reads 00 like the empty ones.
    EXPECT_EQ(text(ws, wsf::scan_list), "0000000000000000");
}

TEST_F(ControllerDecode, ZeroCountersGiveNoFrequencyButTheFlagsStay) {
    radio(3);
    // Both counter triples have B and A at zero with flag bits set around them. CG offset 12 is
    // entry 12/6 + 1 = 3.
    block(2, {0x28, 0, 0, 0x20, 0, 0, 0xD5, 0xE2, 12, 0x02});
    decode();
    EXPECT_EQ(channel_text(ws, 2, chf::rx_frequency), "NONE    ");
    EXPECT_EQ(channel_text(ws, 2, chf::tx_frequency), "NONE    ");
    EXPECT_EQ(channel_text(ws, 2, chf::receive_only), "E");
    EXPECT_EQ(channel_text(ws, 2, chf::pac_rt), "E");
    EXPECT_EQ(channel_text(ws, 2, chf::cg_index), "03");
    // Scan lockout is stored inverted: a set bit in byte 7 means off.
    EXPECT_EQ(channel_text(ws, 2, chf::scan_lockout), "D");
}

TEST_F(ControllerDecode, LabelBytes) {
    struct Case {
        int byte;
        const char* label;
        const char* slot;
    } cases[] = {
        {0xB3, "B3", "03"},
        {0x00, "00", "00"},
        {0x42, "42", "42"},
        {0x09, "09", "09"},
        // The labels "1B".."9B": the slot field keeps its position.
        {0x3B, "3B", "05"},
        // Not BCD: nothing the radio can show, so slot and label keep their defaults.
        {0xA5, "05", "05"},
        {0x4C, "05", "05"},
        {0xBB, "05", "05"},
        {0x0B, "05", "05"},
    };
    // A B may stand in either half of the byte beside a decimal digit. With B first, the slot
    // field takes the digit (0xB3 gives 03); with B last, it stays at the position, here 05. 0x0B
    // fails because a leading zero with B is none of the labels 1B to 9B.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        image = {};
        radio(5);
        block(5, {0, 0, 0, 0, 0, 0, 0, 0, 0, c.byte});
        decode();
        EXPECT_EQ(channel_text(ws, 5, chf::label), c.label);
        EXPECT_EQ(channel_text(ws, 5, chf::slot), c.slot);
    }
}

// A word holds about 8.96 counts per hertz: 7928 / 8.96 is 884.8 Hz, written in tenths as 08848.
// The rows at 2507/2508 and 28674/28675 sit on either side of the accepted range.
TEST_F(ControllerDecode, TwoToneToneWords) {
    struct Case {
        int word;
        const char* tenths;
    } cases[] = {
        {2507, "NONE "},  {2508, "02799"},  {7928, "08848"},
        {28674, "32001"}, {28675, "NONE "}, {0, "NONE "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        for (int at : {0x064, 0x06C, 0x09B, 0x0A3}) {
            // High byte first: 2508 is stored as 0x09, 0xCC. The same word goes to tones A and B
            // of both codes, so one round checks the four positions together.
            image[at] = static_cast<std::uint8_t>(c.word >> 8);
            image[at + 1] = static_cast<std::uint8_t>(c.word);
        }
        decode();
        for (Field f : {wsf::sx_code1_tone_a, wsf::sx_code1_tone_b, wsf::sx_code2_tone_a,
                        wsf::sx_code2_tone_b}) {
            EXPECT_EQ(text(ws, f), c.tenths);
        }
    }
}

// The value field shows the byte as three digits whatever it is; the group call is a separate
// reading of the same byte. 42 switches it on and 255 does not, nor does 7 in the fixed-point
// test.
TEST_F(ControllerDecode, TwoToneCodeValuesAndGroupCalls) {
    image[0x063] = 42;
    image[0x09A] = 0xFF;
    decode();
    EXPECT_EQ(text(ws, wsf::sx_code1_value), "042");
    EXPECT_EQ(text(ws, wsf::group_call_1), "E");
    EXPECT_EQ(text(ws, wsf::sx_code2_value), "255");
    EXPECT_EQ(text(ws, wsf::group_call_2), "D");
}

// The first four digits of an entry are the transmit half, the last four the receive half; if one
// half is unusable, both read NONE. A tone period is 38400 divided by the frequency, so 100.0 Hz
// is 384, stored as 0x03 0x80 with the low bit of the first byte left out. The receive word is
// about 61.34 per hertz: 0x17F6 = 6134 is 100.0 Hz. Codes are octal: 0x13 is 023.
TEST_F(ControllerDecode, CgTableEntries) {
    struct Case {
        int entry;
        std::array<int, 6> bytes;
        const char* text;
    } cases[] = {
        {1, {0x03, 0x80, 0x00, 0xA8, 0x17, 0xF6}, "10001000"},  // 100.0 Hz both halves
        {2, {0x10, 0x13, 0x10, 0x18, 0x00, 0x00}, "D023D023"},
        {16, {0x90, 0xEC, 0x10, 0x18, 0x00, 0x00}, "D754D754"},  // bit 8 of the code in bit 7
        {17, {0x10, 0x1E, 0x10, 0x18, 0x00, 0x00}, "NONENONE"},  // octal 036 is no code
        {18, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "NONENONE"},  // code 000
        {19, {0x01, 0x00, 0x00, 0x00, 0x17, 0xF6}, "NONENONE"},  // no period word
        {20, {0x03, 0x80, 0x00, 0xA8, 0x00, 0x10}, "NONENONE"},  // receive tone too low
        {29, {0x03, 0x80, 0x00, 0xA8, 0xFF, 0xFF}, "NONENONE"},  // receive tone too high
        // The periods and decoder words at the ends of 30.0..260.0 Hz.
        {30, {0x01, 0x94, 0x00, 0x00, 0x07, 0x2E}, "25950300"},  // periods 148, words 1838
        {21, {0x0B, 0x02, 0x00, 0x00, 0x3E, 0x4F}, "03002600"},  // 1282, 15951
        {22, {0x0B, 0x03, 0x00, 0x00, 0x07, 0x2E}, "NONENONE"},  // 1283: 29.9 Hz
        {23, {0x01, 0x93, 0x00, 0x00, 0x07, 0x2E}, "NONENONE"},  // 147: 261.2 Hz
        {24, {0x03, 0x80, 0x00, 0x00, 0x07, 0x2D}, "NONENONE"},  // word 1837: 29.9 Hz
        {25, {0x03, 0x80, 0x00, 0x00, 0x3E, 0x50}, "NONENONE"},  // word 15952: 260.1 Hz
    };
    // The rows share one image and one decode, so each needs an entry number of its own.
    for (const Case& c : cases) {
        int at = ctl::cg_entry_offset(c.entry);
        for (int b : c.bytes) image[at++] = static_cast<std::uint8_t>(b);
    }
    decode();
    for (const Case& c : cases) EXPECT_EQ(text(ws, wsf::cg_entry(c.entry)), c.text) << c.entry;
}

TEST_F(ControllerDecode, SynthesizerCountersToFrequencies) {
    // The synthesizer runs at step * (P*B + (P+1)*A). On VHF and low band P is 63 with bit 0 of
    // byte 6 set and 61 with it clear; the UHF row uses 127. Bit 4 of the first counter byte
    // selects 6250 Hz steps instead of 5000.
    struct Case {
        const char* what;
        int bandsplit;
        std::array<int, 6> counters;  // channel block bytes 0 to 5
        int byte6;
        // Receive counters are offset from the channel. VHF subtracts 53.55 MHz; UHF adds it:
        // 127*582 + 128*42 = 79290 steps, 396.45 MHz, gives 450.0. Low band subtracts 19.95 MHz on
        // bandsplit 10 (52.95 to 33.0) and 16.65 MHz on 11 (56.65 to 40.0). Transmit counters give
        // the channel frequency directly.
        const char* rx;
        const char* tx;
    } cases[] = {
        {"VHF 146.0", 9, {0x01, 0xB0, 31, 0x02, 0x5A, 31}, 0x01, "14600000", "14600000"},
        {"VHF, prescaler 61", 9, {0x00, 0x00, 0, 0x02, 0x96, 29}, 0x00, "15735000", "NONE    "},
        {"VHF, 6250 steps", 9, {0x00, 0x00, 0, 0x11, 0xC7, 61}, 0x01, "15000625", "NONE    "},
        {"UHF 450.0", 5, {0x00, 0x00, 0, 0x02, 0x46, 42}, 0x01, "45000000", "NONE    "},
        {"low band 33.0", 10, {0x00, 0x00, 0, 0x00, 162, 6}, 0x01, "03300000", "NONE    "},
        {"low band, second IF, 40.0",
         11,
         {0x00, 0x00, 0, 0x00, 126, 53},
         0x01,
         "04000000",
         "NONE    "},
        // Strictly inside 130..180 MHz: 180.0 and 130.0 are not plausible, 179.995 and 130.005 are.
        {"VHF edge", 9, {0x02, 0x20, 27, 0x02, 0x21, 26}, 0x01, "NONE    ", "NONE    "},
        {"VHF below the edge", 9, {0x02, 0x21, 26, 0x00, 0x00, 0}, 0x01, "NONE    ", "17999500"},
        {"VHF low edge", 9, {0x01, 0x70, 44, 0x00, 0x00, 0}, 0x01, "NONE    ", "NONE    "},
        {"VHF above the low edge",
         9,
         {0x01, 0x6F, 45, 0x00, 0x00, 0},
         0x01,
         "NONE    ",
         "13000500"},
        // Counters the encoder would not make (B would be negative): 7.36875 MHz
        // on the low band's second IF, 24.01875 MHz from the synthesizer.
        {"low band, no counters for it",
         12,
         {0x00, 0x00, 0, 0x30, 0x3D, 0},
         0x01,
         "NONE    ",
         "NONE    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image = {};
        radio(1);
        image[0x062] = static_cast<std::uint8_t>(c.bandsplit);
        image[0x07D] = 0x0A;  // the bandsplit's band wins over the band code
        block(1, {c.counters[0], c.counters[1], c.counters[2], c.counters[3], c.counters[4],
                  c.counters[5], c.byte6, 0, 0, 0x01});
        decode();
        // In the "VHF edge" row the receive counters also make 179.995 MHz, but less the 53.55 MHz
        // offset that is 126.445 MHz, below the band, hence NONE.
        EXPECT_EQ(channel_text(ws, 1, chf::rx_frequency), c.rx);
        EXPECT_EQ(channel_text(ws, 1, chf::tx_frequency), c.tx);
    }
}

// The encoder writes the bandsplit's band bytes, so the bandsplit decides the
// band; without one the band code does, and the bandsplit inferred is one of
// its kind.
TEST_F(ControllerDecode, BandFromTheBandsplitElseTheBandCode) {
    struct Case {
        int bandsplit;
        int code;
        const char* band;
        const char* inferred;
    } cases[] = {
        {0, 0x0A, "V", "1"}, {0, 0x4A, "U", "4"}, {0, 0x01, "L", "A"}, {0, 0x14, "L", "B"},
        {0, 0x00, "L", "B"}, {9, 0x4A, "V", "9"}, {4, 0x0A, "U", "4"}, {12, 0x0A, "L", "C"},
    };
    // The image is not cleared between rounds because both bytes under test are rewritten each
    // time.
    for (const Case& c : cases) {
        image[0x062] = static_cast<std::uint8_t>(c.bandsplit);
        image[0x07D] = static_cast<std::uint8_t>(c.code);
        decode();
        EXPECT_EQ(text(ws, wsf::band), c.band) << c.bandsplit << " " << c.code;
        EXPECT_EQ(text(ws, wsf::bandsplit), c.inferred) << c.bandsplit << " " << c.code;
    }
}

// Two limits apply: the capacity decides which blocks are read, the count which of those get
// frequencies. Slots 6 to 16 are within the first and past the second.
TEST_F(ControllerDecode, SlotsPastTheCountGetNoFrequencies) {
    radio(5, false);
    for (int slot = 1; slot <= 16; ++slot) plain_channel(slot);
    decode();
    EXPECT_EQ(channel_text(ws, 5, chf::rx_frequency), "14600000");
    EXPECT_EQ(channel_text(ws, 6, chf::rx_frequency), "NONE    ");
    EXPECT_EQ(channel_text(ws, 6, chf::label), "06");  // the block is still read
    EXPECT_EQ(channel_text(ws, 16, chf::prescaler), "H");
}

TEST_F(ControllerDecode, ChannelBlockBits) {
    radio(2);
    // Range codes 8 / 4, tx_flag_37 clear, rx_flag_38 set, both 6250 Hz steps,
    // 150 MHz both ways. Slot 2 has no frequencies, so its range bits are not
    // read: the encoder writes none for it.
    block(1, {0xD1, 0x6E, 27, 0x71, 0xDE, 55, 0x00, 0x00, 0, 0x01});
    // The receive range bits here are 10, which would read as 6 if the slot had a receive
    // frequency; the test expects 2.
    block(2, {0x20, 0, 0, 0x80, 0, 0, 0xFF, 0xFE, 0, 0x02});
    image[0x1A1] = 0xFF;  // slot 1: tx deviation 31 (mic gain bit ignored)
    image[0x1A2] = 0xFF;  // cg deviation 15
    // Each slot has a pair of bytes: transmit deviation in the low five bits of the first, CG
    // deviation in the high four bits of the second. So 0x30 reads as 03.
    image[0x1A3] = 0x07;
    image[0x1A4] = 0x30;
    decode();
    // Captures the workspace by reference, so the same helper also sees the second decode further
    // down.
    const auto ch = [&](int slot, Field f) { return channel_text(ws, slot, f); };
    EXPECT_EQ(ch(1, chf::tx_range) + ch(1, chf::rx_range), "84");
    EXPECT_EQ(ch(1, chf::tx_flag_37) + ch(1, chf::rx_flag_38), "DE");
    EXPECT_EQ(ch(1, chf::tx_step) + ch(1, chf::rx_step), "HH");
    // Byte 6 of slot 1 is zero, so P is 61: 61*366 + 62*27 = 24000 steps of 6250 Hz is 150 MHz.
    // Receive makes 32568 steps, 203.55 MHz, less 53.55.
    EXPECT_EQ(ch(1, chf::tx_frequency) + ch(1, chf::rx_frequency), "1500000015000000");
    EXPECT_EQ(ch(2, chf::tx_range) + ch(2, chf::rx_range), "22");
    EXPECT_EQ(ch(2, chf::tx_flag_37) + ch(2, chf::rx_flag_38), "ED");
    EXPECT_EQ(ch(2, chf::tx_step) + ch(2, chf::rx_step), "LL");
    // Byte 6 all set, then all clear.
    EXPECT_EQ(ch(2, chf::injection_switch) + ch(2, chf::receive_only) + ch(2, chf::tx_cg) +
                  ch(2, chf::time_out_timer_on) + ch(2, chf::second_injection) +
                  ch(2, chf::prescaler),
              "EEEEHH");
    EXPECT_EQ(ch(1, chf::injection_switch) + ch(1, chf::receive_only) + ch(1, chf::tx_cg) +
                  ch(1, chf::time_out_timer_on) + ch(1, chf::second_injection) +
                  ch(1, chf::prescaler),
              "DDDDLL");
    EXPECT_EQ(ch(2, chf::rx_squelch), "P");  // coded squelch wins over two-tone
    EXPECT_EQ(ch(1, chf::rx_squelch), "C");
    // Byte 7 all set (but bit 0), then all clear.
    EXPECT_EQ(ch(2, chf::pac_rt) + ch(2, chf::tx_inhibit_on_busy) + ch(2, chf::sx_alert_tone) +
                  ch(2, chf::clock_harmonic) + ch(2, chf::signalling) + ch(2, chf::sx_code) +
                  ch(2, chf::scan_lockout),
              "EEEEE2D");
    EXPECT_EQ(ch(1, chf::pac_rt) + ch(1, chf::tx_inhibit_on_busy) + ch(1, chf::sx_alert_tone) +
                  ch(1, chf::clock_harmonic) + ch(1, chf::signalling) + ch(1, chf::sx_code) +
                  ch(1, chf::scan_lockout),
              "DDDDD1E");
    EXPECT_EQ(ch(1, chf::tx_deviation_level) + ch(1, chf::cg_deviation_level), "3115");
    EXPECT_EQ(ch(2, chf::tx_deviation_level) + ch(2, chf::cg_deviation_level), "0703");
    EXPECT_EQ(ch(1, chf::reserved_45), "0");

    // Slot 2 above had both squelch bits set; here bit 5 of byte 6 stands alone and selects
    // two-tone.
    image = {};
    radio(1);
    block(1, {0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0x01});
    decode();
    EXPECT_EQ(ch(1, chf::rx_squelch), "Q");
}

// The table has two runs of six-byte entries: offsets 0 to 90 are entries 1 to 16, and 171 to 249
// are 17 to 30 (249 is 17 + 78/6 = 30). An offset inside an entry counts as that entry, so 5 gives
// 01. The gap from 91 to 170 and the offset 255 leave the field alone.
TEST_F(ControllerDecode, CgIndexFromTheEntryOffset) {
    struct Case {
        int offset;
        const char* index;
    } cases[] = {
        {0, "01"},   {5, "01"},   {6, "02"},   {90, "16"},  {91, "09"},
        {170, "09"}, {171, "17"}, {249, "30"}, {255, "09"},
    };
    radio(1);
    for (const Case& c : cases) {
        block(1, {0, 0, 0, 0, 0, 0, 0, 0, c.offset, 0x01});
        // Each case starts from 09 rather than the default 01, to tell "kept" apart.
        init_workspace_defaults(ws);
        set_field(ws, channel_field(1, chf::cg_index), "09");
        // Called directly because a full decode would put the defaults back and wipe the 09.
        decode_channels(image, ws, 1, 1, 1);
        EXPECT_EQ(channel_text(ws, 1, chf::cg_index), c.index) << c.offset;
    }
}

TEST_F(ControllerDecode, BandsplitInference) {
    // One receive channel taking part in the inference. Range bits 0 to 3 stand for ranges 2, 4, 6
    // and 8, and the channel votes for the bandsplit whose window for that range holds its
    // frequency.
    struct Vote {
        int range;  // bits 7-6 of byte 3
        int a;
        int b;
    };
    // Receive counters (step 5000, P 63, VHF) for a few frequencies.
    constexpr Vote MHZ_152_0_RANGE_4{1, 34, 618};  // bandsplit 2's range-4 window
    // 63*658 + 64*4 = 41710 steps, 208.55 MHz, less 53.55 is 155.0. With A at 29 the same B gives
    // 163.0.
    constexpr Vote MHZ_155_0_RANGE_4{1, 4, 658};   // still bandsplit 2
    constexpr Vote MHZ_163_0_RANGE_4{1, 29, 658};  // bandsplit 3
    struct Case {
        const char* what;
        std::initializer_list<Vote> channels;
        int count;
        const char* bandsplit;
    } cases[] = {
        {"all range 4 between 150.95 and 155.35", {MHZ_152_0_RANGE_4, MHZ_155_0_RANGE_4}, 2, "2"},
        {"a tie goes to the lower bandsplit", {MHZ_163_0_RANGE_4, MHZ_152_0_RANGE_4}, 2, "2"},
        {"two to one", {MHZ_163_0_RANGE_4, MHZ_152_0_RANGE_4, MHZ_163_0_RANGE_4}, 3, "3"},
        {"slots past the count do not vote",
         {MHZ_152_0_RANGE_4, MHZ_163_0_RANGE_4, MHZ_163_0_RANGE_4},
         1,
         "2"},
        // A range-6 channel at 152.0 MHz lies in no window of its row.
        {"no votes at all", {{2, 34, 618}}, 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image = {};
        radio(c.count);
        // Has to follow radio(), which stores bandsplit 9; a valid byte here would be taken as it
        // is and no vote held.
        image[0x062] = 0;
        int slot = 1;
        for (const Vote& v : c.channels) {
            // B is split across two bytes, with the range above its high bits: range 1 and B 618
            // give 0x42, 0x6A. Transmit counters stay zero.
            block(slot, {0, 0, 0, v.range << 6 | v.b >> 8, v.b & 0xFF, v.a, 0x01, 0, 0, slot});
            ++slot;
        }
        decode();
        EXPECT_EQ(text(ws, wsf::bandsplit), c.bandsplit);
    }
}

TEST_F(ControllerDecode, BandsplitByte) {
    struct Case {
        int byte;
        const char* bandsplit;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "A"}, {12, "C"}};
    // 1 to 12 are taken as they stand, written as one hex digit, even though the band code byte is
    // still zero here.
    for (const Case& c : cases) {
        image[0x062] = static_cast<std::uint8_t>(c.byte);
        decode();
        EXPECT_EQ(text(ws, wsf::bandsplit), c.bandsplit) << c.byte;
    }
    // Anything else is inferred; on VHF an empty channel 1 votes for bandsplit 1.
    image[0x07D] = 0x0A;
    for (int byte : {0, 13, 255}) {
        image[0x062] = static_cast<std::uint8_t>(byte);
        decode();
        EXPECT_EQ(text(ws, wsf::bandsplit), "1") << byte;
    }
}

// One byte of an otherwise empty image, and the field it sets.
struct ByteCase {
    int offset;
    int value;
    Field field;
    const char* expected;
};

TEST_F(ControllerDecode, RadioWideFlagsAndNumbers) {
    // Display flip, sx auto reset and talkback scan are inverted: a set bit reads D. Several bytes
    // hold two numbers: 0x08B has param_46 in the upper five bits and param_48 in the lower three,
    // and zero is out of range for both, so 0x07 leaves param_46 at 08 while param_48 becomes 7.
    const ByteCase cases[] = {
        {0x074, 0x80, wsf::display_flip, "D"},
        {0x074, 0x00, wsf::display_flip, "E"},
        {0x074, 0x20, wsf::battery_saver, "E"},
        {0x074, 0x00, wsf::battery_saver, "D"},
        {0x074, 0x08, wsf::all_alert_tones, "E"},
        {0x074, 0x04, wsf::transmit_light, "E"},
        {0x074, 0x02, wsf::cloning, "E"},
        {0x074, 0x40, wsf::channel_capacity, "N"},
        {0x078, 0x40, wsf::user_scan_program, "E"},
        {0x078, 0x20, wsf::fixed_priority, "E"},
        {0x078, 0x10, wsf::channel_busy_light, "E"},
        {0x078, 0x08, wsf::scan_option_3b, "E"},
        {0x078, 0x04, wsf::power_up_alert_tone, "E"},
        {0x078, 0x02, wsf::cra_display_flip, "E"},
        {0x078, 0x01, wsf::sx_auto_reset, "D"},
        {0x078, 0x00, wsf::sx_auto_reset, "E"},
        {0x08D, 0x80, wsf::talkback_scan, "D"},
        {0x08D, 0x00, wsf::talkback_scan, "E"},
        {0x080, 0x04, wsf::narrow_deviation, "E"},
        {0x080, 0xFB, wsf::narrow_deviation, "D"},
        // Numbers: in range they are written, out of range the default stays.
        {0x08C, 0x70, wsf::param_44, "07"},
        {0x08C, 0x80, wsf::param_44, "03"},
        {0x08C, 0x0F, wsf::param_44, "03"},
        {0x08B, 0xF8, wsf::param_46, "31"},
        {0x08B, 0x07, wsf::param_46, "08"},
        {0x08B, 0x07, wsf::param_48, "7"},
        {0x08B, 0xF8, wsf::param_48, "4"},
        {0x08D, 0xF0, wsf::param_49, "15"},
        {0x08D, 0x0F, wsf::scan_hang_time, "15"},
        {0x08D, 0xF0, wsf::scan_hang_time, "00"},
        {0x08E, 31, wsf::param_4d, "031"},
        {0x08E, 32, wsf::param_4d, "003"},
        {0x099, 255, wsf::param_50, "255"},
        {0x1C1, 0xAB, wsf::carrier_squelch_setting, "11"},
        {0x1C1, 0xAB, wsf::tone_squelch_setting, "10"},
        {0x08F, 15, wsf::scan_squelch_setting, "15"},
        {0x08F, 16, wsf::scan_squelch_setting, "09"},
        {0x084, 255, wsf::volume_setting, "255"},
        {0x085, 7, wsf::param_6e, "007"},
        {0x086, 160, wsf::cra_volume_setting, "160"},
        {0x086, 225, wsf::cra_volume_setting, "225"},
        {0x086, 159, wsf::cra_volume_setting, "188"},
        {0x086, 226, wsf::cra_volume_setting, "188"},
        {0x075, 1, wsf::param_74, "001"},
        {0x076, 2, wsf::param_77, "002"},
        {0x077, 3, wsf::param_7a, "003"},
        {0x07A, 255, wsf::time_out_timer, "255"},
        // CG deviation from bits 6-5 (00 keeps "M"), param_83 from bits 3-2 (11 keeps "E").
        {0x07F, 0x20, wsf::cg_deviation, "L"},
        {0x07F, 0x40, wsf::cg_deviation, "M"},
        {0x07F, 0x60, wsf::cg_deviation, "H"},
        {0x07F, 0x00, wsf::cg_deviation, "M"},
        {0x07F, 0x00, wsf::param_83, "J"},
        {0x07F, 0x04, wsf::param_83, "F"},
        {0x07F, 0x08, wsf::param_83, "E"},
        {0x07F, 0x0C, wsf::param_83, "E"},
        // Fixed on every decode.
        {0x07F, 0x00, wsf::flag_85, "E"},
        {0x000, 0x00, wsf::reserved_086, "000000000000000000000000"},
    };
    for (const ByteCase& c : cases) {
        // Leaves one byte set per row, so an expected default cannot come from a neighbouring
        // row's value.
        image = {};
        image[c.offset] = static_cast<std::uint8_t>(c.value);
        decode();
        EXPECT_EQ(text(ws, c.field), c.expected)
            << std::hex << "byte 0x" << c.offset << " = 0x" << c.value;
    }
}

// The top two bits of 0x08A choose R, M, P or L, but bit 4 of 0x074 has to be set; with it clear
// the type is N whatever they say. Mic gain is a two-bit number spread over two bytes: bit 6 of
// 0x1A1 counts two and bit 7 of 0x081 counts one.
TEST_F(ControllerDecode, ScanTypeAndMicGain) {
    struct Case {
        int byte_8a;
        int byte_74;
        const char* scan_type;
    } scans[] = {{0x00, 0x10, "R"},
                 {0x40, 0x10, "M"},
                 {0x80, 0x10, "P"},
                 {0xC0, 0x10, "L"},
                 {0xC0, 0x00, "N"}};
    for (const Case& c : scans) {
        image = {};
        image[0x08A] = static_cast<std::uint8_t>(c.byte_8a);
        image[0x074] = static_cast<std::uint8_t>(c.byte_74);
        decode();
        EXPECT_EQ(text(ws, wsf::scan_type), c.scan_type) << c.byte_8a;
    }
    struct Gain {
        int byte_1a1;
        int byte_081;
        const char* gain;
    } gains[] = {{0x00, 0x00, "A"}, {0x00, 0x80, "B"}, {0x40, 0x00, "C"}, {0x40, 0x80, "D"}};
    for (const Gain& g : gains) {
        image = {};
        image[0x1A1] = static_cast<std::uint8_t>(g.byte_1a1);
        image[0x081] = static_cast<std::uint8_t>(g.byte_081);
        decode();
        EXPECT_EQ(text(ws, wsf::mic_gain), g.gain);
    }
}

TEST_F(ControllerDecode, IdentityTextsWideDeviationsAndVersion) {
    // Unprintable bytes are part of the text on purpose: the customer field is carried over byte
    // for byte, 15 of them, with no terminator.
    const char customer[] = "CUST\xFF\x01ID 12345.";
    std::memcpy(&image[0x1C4], customer, 15);
    std::memcpy(&image[0x1D4], "7512345678", 10);
    model("P70MQW3199 VHF ");
    const std::uint8_t wide[7] = {0xFF, 0x20, 0x1F, 0x00, 0x35, 0xFF, 0x1A};
    std::memcpy(&image[0x1ED], wide, 7);
    decode(0xE3);
    EXPECT_EQ(text(ws, wsf::customer_id), std::string(customer, 15));
    EXPECT_EQ(text(ws, wsf::serial_number), "7512345678");
    EXPECT_EQ(text(ws, wsf::model_number), "P70MQW3199 VHF ");
    // The wide deviations land in wide_deviation_values, outside the workspace. The first five
    // keep their low five bits (0x35 gives 21), the last two their low four (0x1A gives 10).
    EXPECT_EQ(wide_deviation_values, (std::array<int, 7>{31, 0, 31, 0, 21, 15, 10}));
    // The version comes from the argument and not from the image, as two hex digits.
    EXPECT_EQ(text(ws, wsf::controller_version), "E3");
    decode(0);
    EXPECT_EQ(text(ws, wsf::controller_version), "00");
}

TEST_F(ControllerDecode, ScanListAndPriorityNameTheDecodedLabels) {
    radio(4);
    plain_channel(1);
    // Slots 2 and 4 have receive counters alone, which is enough to be a scan member or the
    // priority channel.
    block(2, {0, 0, 0, 0x02, 0x5A, 0x1F, 0x01, 0, 0, 0xB7});
    plain_channel(3);
    block(4, {0, 0, 0, 0x02, 0x5A, 0x1F, 0x01, 0, 0, 0x42});
    const std::uint8_t scan[8] = {4, 2, 0, 1, 100, 3, 0, 0};
    std::memcpy(&image[0x090], scan, 8);
    image[0x089] = 2;
    decode();
    // The image lists slot numbers, the workspace labels: slot 4 becomes 42 and slot 2 becomes B7.
    // Slot 100 is past the count and reads 00, keeping its place in the list.
    EXPECT_EQ(text(ws, wsf::scan_list), "42B7000100030000");
    EXPECT_EQ(text(ws, wsf::priority_channel), "B7");

    image[0x089] = 5;  // past the count: the default stays
    decode();
    EXPECT_EQ(text(ws, wsf::priority_channel), "01");
    image[0x089] = 0;
    decode();
    EXPECT_EQ(text(ws, wsf::priority_channel), "01");
}

TEST_F(ControllerDecode, SecondRunFromSlot17) {
    radio(18);
    plain_channel(1);
    plain_channel(17);
    plain_channel(18);
    // From slot 17 on, the deviation pairs sit in a table of their own at 0x53F, two bytes per
    // slot. 0x1E is 30, and the upper half of 0x90 is 9.
    image[0x53F + 2] = 0x1E;  // slot 18's pair
    image[0x53F + 3] = 0x90;
    decode();
    EXPECT_EQ(channel_text(ws, 17, chf::rx_frequency), "14600000");
    EXPECT_EQ(channel_text(ws, 18, chf::label), "18");
    EXPECT_EQ(channel_text(ws, 18, chf::tx_deviation_level) +
                  channel_text(ws, 18, chf::cg_deviation_level),
              "3009");
    EXPECT_EQ(channel_text(ws, 19, chf::rx_frequency), "NONE    ");

    // A 16-slot radio never reads beyond its 512 bytes.
    image[0x074] = 0x00;
    // The count byte still asks for 18 channels; clearing the capacity bit alone brings it down to
    // 16. Slot 17 held a frequency after the previous decode, so NONE also shows that nothing is
    // left over.
    decode();
    EXPECT_EQ(channel_text(ws, 17, chf::rx_frequency), "NONE    ");
}

// 0xFF exceeds the limit of the first three fields, which keep their defaults, while the volume
// accepts a full byte. The count byte means 256 and is cut to 99.
TEST_F(ControllerDecode, AnAllOnesImageMixesRadioValuesWithDefaults) {
    image.fill(0xFF);
    decode();
    EXPECT_EQ(text(ws, wsf::cra_volume_setting), "188");
    EXPECT_EQ(text(ws, wsf::scan_squelch_setting), "09");
    EXPECT_EQ(text(ws, wsf::param_4d), "003");
    EXPECT_EQ(text(ws, wsf::channel_count), "99");
    EXPECT_EQ(text(ws, wsf::volume_setting), "255");
    EXPECT_EQ(text(ws, wsf::cg_entry(1)), "NONENONE");
    // The record ends in CR LF, and decoding must leave those two bytes intact even for this
    // image.
    EXPECT_EQ(ws.bytes[WORKSPACE_SIZE - 2], '\r');
    EXPECT_EQ(ws.bytes[WORKSPACE_SIZE - 1], '\n');
}

}  // namespace
}  // namespace qn::test
