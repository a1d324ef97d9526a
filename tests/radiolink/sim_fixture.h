// Tests of the radio link against the simulated box and radio, on the
// virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"
#include "radiolink/serial_bus.h"
#include "sim/sim.h"
#include "support/harness.h"

namespace qn::test {

using platform::Micros;

class SimBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_virtual_time(START);
        serial_bus_init();
        sim::clear_logs();
    }

    // A message the radio ignored for coming too soon, or a byte sent while
    // another was on the wire, is a fault of the program (or of the test).
    void TearDown() override {
        EXPECT_EQ(sim::pacing_violations(), 0);
        EXPECT_EQ(sim::collisions(), expected_collisions);
    }
    int expected_collisions = 0;

    static constexpr Micros START = 1'000'000;

    static void set_message(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t op) {
        bus_message[0] = b0;
        bus_message[1] = b1;
        bus_message[2] = b2;
        bus_message[3] = op;
    }

    static std::vector<sim::WireEvent> events(sim::WireEvent::Kind kind) {
        std::vector<sim::WireEvent> out;
        for (const auto& e : sim::wire_log())
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    // The PC's busy output as the wire saw it last.
    static bool dtr_asserted() {
        bool level = false;
        for (const auto& e : sim::wire_log())
            if (e.kind == sim::WireEvent::DTR) level = e.value;
        return level;
    }

    static std::vector<std::uint8_t> opcodes_acted_on() {
        std::vector<std::uint8_t> out;
        for (const auto& m : sim::messages()) out.push_back(m.bytes[3]);
        return out;
    }
    // The block numbers of the block reads (C3) or writes (43) the radio acted on.
    static std::vector<int> blocks_moved(std::uint8_t opcode) {
        std::vector<int> out;
        for (const auto& m : sim::messages())
            if (m.bytes[3] == opcode) out.push_back(m.bytes[0] * 2 + m.bytes[1] / 0x80);
        return out;
    }
};

}  // namespace qn::test
