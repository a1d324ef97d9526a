// Reading a radio and programming it back reaches a fixed point at once: the
// workspace an image decodes to encodes to an image that decodes to the same
// workspace and encodes to itself. Each case is the smallest change of a
// shipped image that once made the second pass differ.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codeplug_support.h"

namespace qn::test {
namespace {

// Not written back by design (see the encoder): the two-tone code values
// beyond the group-call mark, and param_49.
constexpr Field NOT_WRITTEN[] = {wsf::sx_code1_value, wsf::sx_code2_value, wsf::param_49};

struct Pass {
    Workspace ws{};
    Controller image{};
};

// Decodes `from`, then encodes as the program flow does.
Pass read_and_program(const Controller& from) {
    Pass p;
    decode_controller_image(from, 0xF5, p.ws);
    p.image = prepared_image(from);
    encode_controller_codeplug(p.ws, p.image);
    return p;
}

// Names the first field that differs, for the failure message.
std::string first_difference(const Workspace& a, const Workspace& b) {
    for (std::size_t at = 0; at < WORKSPACE_SIZE; ++at) {
        if (a.bytes[at] == b.bytes[at]) continue;
        if (at < CHANNEL_TABLE_OFFSET) return "header byte " + std::to_string(at);
        const std::size_t in_table = at - CHANNEL_TABLE_OFFSET;
        return "slot " + std::to_string(in_table / CHANNEL_RECORD_SIZE + 1) + " byte " +
               std::to_string(in_table % CHANNEL_RECORD_SIZE);
    }
    return "";
}

void expect_fixed_point(const Controller& image) {
    const Pass first = read_and_program(image);
    Pass second = read_and_program(first.image);
    for (Field f : NOT_WRITTEN)
        std::memcpy(second.ws.bytes + f.offset, first.ws.bytes + f.offset, f.width);
    EXPECT_EQ(first_difference(first.ws, second.ws), "");
    EXPECT_TRUE(first.image == second.image);
}

struct Case {
    const char* what;
    const char* radio;
    int offset;
    int value;
    Field field;           // a field the change shows in
    const char* expected;  // what the first decode gives it
};

const Case CASES[] = {
    {"count 128 on 99 slots", "vhf99.img", 0x079, 0x7F, wsf::channel_count, "99"},
    {"count 20 on a radio now of 16 slots", "vhf99.img", 0x074, 0x00, wsf::channel_count, "16"},
    {"count 17 on 16 slots", "uhf16.img", 0x079, 0x10, wsf::channel_count, "16"},
    {"bandsplit 1 (VHF) and a UHF band code", "uhf16.img", 0x062, 0x01, wsf::band, "V"},
    {"bandsplit 4 (UHF) and band code 0", "uhf16.img", 0x07D, 0x00, wsf::band, "U"},
    {"no bandsplit on the low band", "low99.img", 0x062, 0x00, wsf::bandsplit, "B"},
    {"receive range of a slot without receive frequency", "vhf99.img", 0x10D, 0x40,
     channel_field(2, chf::rx_range), "2"},
    {"transmit range of a slot without transmit frequency", "vhf99.img", 0x100, 0x40,
     channel_field(1, chf::tx_range), "2"},
    {"scan member naming a slot past the count", "vhf99.img", 0x090, 0x15, wsf::scan_list_entry(1),
     "00"},
    {"scan member naming slot 17 of a 16-slot radio", "uhf16.img", 0x090, 0x11,
     wsf::scan_list_entry(1), "00"},
    {"priority and scan member on a slot without frequencies", "vhf99.img", 0x117, 0x00,
     wsf::priority_channel, "01"},
    {"priority on a label carried twice", "vhf99.img", 0x11D, 0x02, wsf::priority_channel, "02"},
    {"spare slots of a 16-slot radio take the spare deviation pair", "uhf16.img", 0x079, 0x03,
     channel_field(6, chf::tx_deviation_level), "09"},  // slot 1's 9, not slot 6's own 8
    {"low band receive counters the encoder would not make", "low99.img", 0x104, 0x00,
     channel_field(1, chf::rx_frequency), "NONE    "},
    {"low band transmit below the synthesizer's range", "low99.img", 0x101, 0x00,
     channel_field(1, chf::tx_frequency), "NONE    "},
    {"CG tone period word the encoder rounds differently", "vhf99.img", 0x025, 0x63,
     wsf::cg_entry(7), ""},
};

TEST(CodecFixedPoint, ShippedImagesAreFixedPoints) {
    for (const char* name : {"vhf99.img", "uhf16.img", "low99.img"}) {
        SCOPED_TRACE(name);
        expect_fixed_point(load_radio_image(name).controller);
    }
}

TEST(CodecFixedPoint, OneByteChangesOfTheShippedImages) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        Controller image = load_radio_image(c.radio).controller;
        image[static_cast<std::size_t>(c.offset)] = static_cast<std::uint8_t>(c.value);
        if (*c.expected) {
            Workspace ws{};
            decode_controller_image(image, 0xF5, ws);
            EXPECT_EQ(text(ws, c.field), c.expected);
        }
        expect_fixed_point(image);
    }
}

TEST(CodecFixedPoint, ModelLimitedSixteenSlotRadio) {
    Controller image = load_radio_image("uhf16.img").controller;
    std::memcpy(&image[ctl::MODEL_NUMBER], "P54MQW3160", 10);
    Workspace ws{};
    decode_controller_image(image, 0xF5, ws);
    EXPECT_EQ(text(ws, wsf::channel_count), "08");
    // Slot 9 is programmed as a slot without transmit frequency.
    EXPECT_EQ(channel_text(ws, 9, chf::receive_only), "E");
    expect_fixed_point(image);
}

TEST(CodecFixedPoint, AllOnesImage) {
    Controller image{};
    image.fill(0xFF);
    expect_fixed_point(image);
}

// The encoder keeps only the group-call mark of a two-tone code value and
// never writes param_49: a second read shows what the radio was given.
TEST(CodecFixedPoint, FieldsTheEncoderDoesNotWriteBack) {
    Controller image = load_radio_image("vhf99.img").controller;
    image[ctl::SX_CODE1_VALUE] = 7;
    image[ctl::PARAM_49.at] = static_cast<std::uint8_t>((image[ctl::PARAM_49.at] & 0x8F) | 0x50);
    const Pass first = read_and_program(image);
    EXPECT_EQ(text(first.ws, wsf::sx_code1_value) + text(first.ws, wsf::group_call_1), "007D");
    const Pass second = read_and_program(first.image);
    EXPECT_EQ(text(second.ws, wsf::sx_code1_value) + text(second.ws, wsf::group_call_1), "255D");
    EXPECT_NE(text(second.ws, wsf::param_49), text(first.ws, wsf::param_49));
}

}  // namespace
}  // namespace qn::test
