// The radios of tests/fixtures/radio: workspaces as a technician would set
// them up, and what a radio holds once this program has programmed them,
// built through the encoder. radio_fixtures_test.cpp keeps the image files
// (and the simulator's default radio, embedded from default.img) equal to
// what these give.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "codeplug/controller_codec.h"
#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_codec.h"
#include "sim/sim.h"
#include "workspace/defaults.h"
#include "workspace/frequency.h"
#include "workspace/record.h"

namespace qn::test {

// A radio image file: controller memory, then front-cover memory.
struct RadioMemory {
    std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE> controller{};
    std::array<std::uint8_t, FRONT_COVER_IMAGE_SIZE> front_cover{};
};

inline constexpr int FIXTURE_FRONT_COVER_VERSION = 4;  // the simulator's
// The radio-wide deviation values as the factory aligned them.
inline constexpr std::uint8_t FACTORY_WIDE_DEVIATIONS[7] = {12, 12, 12, 12, 12, 10, 10};

inline std::string radio_fixture_path(std::string_view name) {
    return std::string(QN_FIXTURE_DIR) + "/radio/" + std::string(name);
}

// A channel as the per-channel screen leaves it: the frequencies with their
// derived synthesizer fields; no transmit frequency makes it receive-only.
inline void put_channel(Workspace& ws, int slot, const char* rx, const char* tx = nullptr) {
    std::uint8_t* record = channel_record(ws, slot);
    const char bandsplit = field_char(ws, wsf::bandsplit);
    EXPECT_EQ(check_frequency_rules(std::stod(rx) / 1e5, rx, false, record, bandsplit),
              FREQUENCY_ACCEPTED)
        << rx;
    set_field(ws, channel_field(slot, chf::rx_frequency), rx);
    if (tx) {
        EXPECT_EQ(check_frequency_rules(std::stod(tx) / 1e5, tx, true, record, bandsplit),
                  FREQUENCY_ACCEPTED)
            << tx;
        set_field(ws, channel_field(slot, chf::tx_frequency), tx);
    } else {
        set_field(ws, channel_field(slot, chf::receive_only), "E");
    }
}

inline void set_channel_field(Workspace& ws, int slot, Field f, std::string_view value) {
    set_field(ws, channel_field(slot, f), value);
}

// Coded squelch on receive and the same entry's tone or code on transmit.
inline void put_coded_squelch(Workspace& ws, int slot, int cg_entry) {
    set_channel_field(ws, slot, chf::rx_squelch, "P");
    set_channel_field(ws, slot, chf::tx_cg, "E");
    set_field_number(ws, channel_field(slot, chf::cg_index), cg_entry);
}

// default.img, the simulator's own radio: a 99-slot VHF radio (bandsplit 2,
// 146-162 MHz) with a front cover and six channels: carrier squelch, a
// 100.0 Hz tone, DCG code 023, a repeater pair with 123.0 Hz and transmit
// inhibit on busy, a receive-only channel and a simplex channel; DTMF with
// two phone numbers.
inline Workspace default_radio_workspace() {
    Workspace ws{};
    init_workspace_defaults(ws);
    set_field(ws, wsf::customer_id, "COUNTY ROADS");
    set_field(ws, wsf::serial_number, "7510004217");
    set_field(ws, wsf::model_number, "QN3300-VHF-99");
    set_field(ws, wsf::bandsplit, "2");
    set_field(ws, wsf::band, "V");
    set_field(ws, wsf::channel_capacity, "N");
    set_field(ws, wsf::channel_slots, "99");

    set_field(ws, wsf::cg_entry(1), "10001000");  // 100.0 Hz
    set_field(ws, wsf::cg_entry(2), "D023D023");
    set_field(ws, wsf::cg_entry(3), "12311230");  // 123.0 Hz, sent as the tone generator makes it

    put_channel(ws, 1, "15180500", "15180500");
    put_channel(ws, 2, "15443000", "15443000");
    put_coded_squelch(ws, 2, 1);
    put_channel(ws, 3, "15574500", "15574500");
    put_coded_squelch(ws, 3, 2);
    put_channel(ws, 4, "15898500", "15413000");
    put_coded_squelch(ws, 4, 3);
    set_channel_field(ws, 4, chf::tx_inhibit_on_busy, "E");
    put_channel(ws, 5, "15948750");
    put_channel(ws, 6, "14652000", "14652000");
    for (int slot = 1; slot <= 6; ++slot) set_channel_field(ws, slot, chf::time_out_timer_on, "E");
    set_field(ws, wsf::channel_count, "06");
    set_field(ws, wsf::priority_channel, "01");

    set_field(ws, wsf::dtmf, "E");
    set_field(ws, wsf::phone_number(0), "5550142");
    set_field(ws, wsf::phone_number(1), "5550199");
    return ws;
}

// small16.img: a 16-slot UHF radio (bandsplit 4, 403-433 MHz, four blocks),
// every slot programmed as this program leaves such a radio, 12.5 kHz apart
// from 406.1250 MHz; slots 9 to 16 on the 100.0 Hz tone.
inline Workspace small_radio_workspace() {
    Workspace ws{};
    init_workspace_defaults(ws);
    set_field(ws, wsf::customer_id, "HARBOUR PATROL");
    set_field(ws, wsf::serial_number, "7490002380");
    set_field(ws, wsf::model_number, "QN3300-UHF-16");
    set_field(ws, wsf::bandsplit, "4");
    set_field(ws, wsf::band, "U");
    set_field(ws, wsf::channel_capacity, "S");
    set_field(ws, wsf::channel_slots, "16");
    set_field(ws, wsf::cg_entry(1), "10001000");
    for (int slot = 1; slot <= 16; ++slot) {
        const std::string f = std::to_string(40612500 + 1250 * (slot - 1));
        put_channel(ws, slot, f.c_str(), f.c_str());
        if (slot > 8) put_coded_squelch(ws, slot, 1);
    }
    set_field(ws, wsf::channel_count, "16");
    return ws;
}

// What the radio holds once the workspace is programmed into it: its own
// serial number, model number and wide deviations (which programming keeps)
// and everything else from the encoders. A 16-slot radio has nothing beyond
// its four blocks.
inline RadioMemory programmed_radio(Workspace ws) {
    RadioMemory m;
    const std::string_view serial = field_text(ws, wsf::serial_number);
    const std::string_view model = field_text(ws, wsf::model_number);
    std::memcpy(m.controller.data() + ctl::SERIAL_NUMBER, serial.data(), serial.size());
    std::memcpy(m.controller.data() + ctl::MODEL_NUMBER, model.data(), model.size());
    std::memcpy(m.controller.data() + ctl::WIDE_DEVIATIONS, FACTORY_WIDE_DEVIATIONS, 7);
    encode_controller_codeplug(ws, m.controller);
    if (field_char(ws, wsf::channel_capacity) == 'S')
        std::fill(m.controller.begin() + ctl::SMALL_IMAGE_SIZE, m.controller.end(), 0);
    encode_front_cover_codeplug(FIXTURE_FRONT_COVER_VERSION, ws, m.front_cover);
    return m;
}

inline RadioMemory load_radio_fixture(std::string_view name) {
    RadioMemory m;
    std::ifstream in(radio_fixture_path(name), std::ios::binary);
    EXPECT_TRUE(in) << radio_fixture_path(name);
    in.read(reinterpret_cast<char*>(m.controller.data()), m.controller.size());
    in.read(reinterpret_cast<char*>(m.front_cover.data()), m.front_cover.size());
    EXPECT_EQ(in.gcount(), std::streamsize(m.front_cover.size())) << name;
    return m;
}

// Puts the fixture into the simulated radio's memory (without making the
// file the radio's image file, which it would write to).
inline RadioMemory put_in_radio(std::string_view name) {
    const RadioMemory m = load_radio_fixture(name);
    std::memcpy(sim::controller_memory(), m.controller.data(), m.controller.size());
    std::memcpy(sim::front_cover_memory(), m.front_cover.data(), m.front_cover.size());
    sim::set_block_count(m.controller[ctl::NINETY_NINE_SLOTS.at] & 0x40 ? 12 : 4);
    return m;
}

}  // namespace qn::test
