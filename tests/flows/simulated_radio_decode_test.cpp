// The decoders fed with what the radio-link commands read from the
// simulated radio, on the virtual clock.
#include <gtest/gtest.h>

#include <cstring>

#include "codeplug/codeplug_support.h"
#include "flows/flows.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "sim/sim.h"
#include "support/harness.h"

namespace qn::test {
namespace {

using platform::Micros;

// Each test puts an image file into the simulated radio's memory, reads it back over the bus with
// the helpers below, and checks what the decoders make of the bytes that arrived.
class DecodeFromSimulatedRadio : public ::testing::Test {
protected:
    void SetUp() override {
        // Time starts at one second and is virtual, so pauses and timeouts are measured on this
        // clock.
        platform::set_virtual_time(1'000'000);
        serial_bus_init();
    }

    static RadioImage put_in_radio(const char* name) {
        const RadioImage r = load_radio_image(name);
        std::memcpy(sim::controller_memory(), r.controller.data(), r.controller.size());
        std::memcpy(sim::front_cover_memory(), r.front_cover.data(), r.front_cover.size());
        // Bit 0x40 of byte 0x074 marks a twelve-block image. read_controller tests the same bit in
        // what it receives, so the radio and the reader agree on the size.
        sim::set_block_count(r.controller[0x074] & 0x40 ? 12 : 4);
        return r;
    }

    // As the read flow does it: block 0 tells how many blocks follow.
    static BusResult read_controller(Controller& image) {
        // Block 0 has to come first because it brings in byte 0x074. If it fails, the count below
        // means nothing, but the loop's test of r then keeps it from running.
        BusResult r = read_controller_block(0, image.data());
        const int blocks = image[0x074] & 0x40 ? CONTROLLER_BLOCKS : SMALL_CONTROLLER_BLOCKS;
        // The first failing block ends the loop and its result is returned; later blocks are not
        // asked for.
        for (int b = 1; r == BusResult::ok && b < blocks; ++b)
            r = read_controller_block(b, image.data());
        return r;
    }

    static BusResult read_front_cover(FrontCover& image) {
        send_fe_58_pair();
        for (int i = 0; i < FRONT_COVER_WORDS; ++i) {
            bus_message[0] = 0x00;
            // The word number travels in this one byte, so it can't go above 255.
            bus_message[1] = static_cast<std::uint8_t>(i);
            bus_message[2] = 0x00;
            bus_message[3] = 0xDA;
            if (BusResult r = send_with_retries(3); r != BusResult::ok) return r;
            // One reply carries two image bytes: word 5 fills bytes 10 and 11.
            image[2 * i] = bus_reply[1];
            image[2 * i + 1] = bus_reply[2];
        }
        return BusResult::ok;
    }

    // When the radio acted on the first ROM version read after `since`.
    static Micros rom_version_read_after(Micros since) {
        for (const sim::Message& m : sim::messages()) {
            // The log also holds reads from earlier cases, which the time test skips. With no
            // match the result is -1, which makes the caller's elapsed time negative and fails its
            // check.
            if (m.time >= since && m.bytes[1] == 0x4F && m.bytes[3] == 0x88) return m.time;
        }
        return -1;
    }
};

TEST_F(DecodeFromSimulatedRadio, ShippedRadiosDecodeAsTheirImages) {
    for (const char* name : {"vhf99.img", "uhf16.img", "low99.img"}) {
        SCOPED_TRACE(name);
        const RadioImage file = put_in_radio(name);
        Controller image{};
        FrontCover front{};
        ASSERT_EQ(read_controller(image), BusResult::ok);
        // A four-block radio sends only the small image, and the rest of the buffer stays zero, so
        // only the part in use is compared.
        const std::size_t used =
            file.controller[0x074] & 0x40 ? CONTROLLER_IMAGE_SIZE : ctl::SMALL_IMAGE_SIZE;
        EXPECT_TRUE(std::equal(image.begin(), image.begin() + used, file.controller.begin()));

        Workspace ws{};
        // The controller is decoded first, since the front-cover decoder then fills its own fields
        // in the same workspace.
        decode_controller_from_radio(image, ws);
        ASSERT_EQ(read_front_cover(front), BusResult::ok);
        EXPECT_EQ(front, file.front_cover);
        decode_front_cover_codeplug(front, image, ws);

        Workspace expected{};
        // The expected workspace comes straight from the file without the bus. 0xF5 must match the
        // simulated ROM, or the comparison of all bytes would fail.
        decode_controller_image(file.controller, 0xF5, expected);
        decode_front_cover_codeplug(file.front_cover, file.controller, expected);
        EXPECT_EQ(text(ws, wsf::controller_version), "F5");  // the simulated radio's ROM
        EXPECT_TRUE(std::equal(ws.bytes, ws.bytes + WORKSPACE_SIZE, expected.bytes));
    }
}

TEST_F(DecodeFromSimulatedRadio, PausesTwoAndAHalfSecondsThenReadsTheRomVersion) {
    put_in_radio("vhf99.img");
    Controller image{};
    ASSERT_EQ(read_controller(image), BusResult::ok);
    struct Case {
        std::uint8_t rom;
        const char* version;
    } cases[] = {{0xF5, "F5"}, {0xE3, "E3"}, {0xF0, "F0"}, {0xE4, "00"}, {0x12, "00"}};
    // The image is read once and only the ROM byte changes, so differences in the version text
    // come from that byte: 0xE3 shows as "E3", 0xE4 as "00".
    for (const Case& c : cases) {
        sim::set_rom_version(c.rom);
        Workspace ws{};
        const Micros start = platform::now_us();
        decode_controller_from_radio(image, ws);
        EXPECT_EQ(text(ws, wsf::controller_version), c.version) << int(c.rom);
        // Times are in microseconds: with a start of 4,000,000 the ROM read may come no earlier
        // than 6,500,000.
        EXPECT_GE(rom_version_read_after(start) - start, 2'500'000);
        EXPECT_EQ(text(ws, wsf::serial_number), "7512345678");
    }
}

TEST_F(DecodeFromSimulatedRadio, ARomVersionThatCannotBeReadShowsAsZero) {
    put_in_radio("low99.img");
    Controller image{};
    ASSERT_EQ(read_controller(image), BusResult::ok);
    // Set only after the image is in; earlier, the block reads would fail too.
    sim::faults().no_answer = true;
    Workspace ws{};
    decode_controller_from_radio(image, ws);
    EXPECT_EQ(text(ws, wsf::controller_version), "00");
    EXPECT_EQ(text(ws, wsf::bandsplit), "B");  // the image is decoded all the same
    EXPECT_EQ(channel_text(ws, 8, chf::rx_frequency), "03716000");
}

TEST_F(DecodeFromSimulatedRadio, OnTheProcessBuffers) {
    const RadioImage file = put_in_radio("uhf16.img");
    Controller image{};
    FrontCover front{};
    Workspace ws{};
    // The codec calls without buffer arguments work through these process-wide pointers, so they
    // are set before the first such call.
    controller_image = image.data();
    front_cover_image = front.data();
    workspace = &ws;

    ASSERT_EQ(read_controller(image), BusResult::ok);
    ASSERT_EQ(read_front_cover(front), BusResult::ok);
    decode_controller_codeplug(0xF5);
    decode_front_cover_codeplug();
    EXPECT_EQ(
        text(ws, wsf::bandsplit) + text(ws, wsf::singletone) + text(ws, wsf::controller_version),
        "5EF5");

    // The program flow's preparation, then the encoders.
    image = prepared_image(image);
    // The prepared bytes were assigned into the same buffer, so controller_image still points at
    // them.
    encode_controller_codeplug();
    encode_front_cover_codeplug(4, ws, front);
    // Reading, decoding and encoding must give back the file's own bytes.
    EXPECT_TRUE(
        std::equal(image.begin(), image.begin() + ctl::SMALL_IMAGE_SIZE, file.controller.begin()));
    EXPECT_EQ(front, file.front_cover);
}

}  // namespace
}  // namespace qn::test
