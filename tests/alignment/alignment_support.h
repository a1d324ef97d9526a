// Shared by the alignment tests: the process buffers and the global
// workspace holding the simulated radio as READ RADIO would leave it, the
// help files of the source tree, a runner for scripted keys, and readers of
// what the simulated radio acted on.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "codeplug/controller_codec.h"
#include "core/configuration.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "radiolink/serial_bus.h"
#include "sim/sim.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn::test {

class AlignmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_virtual_time(1'000'000);
        ASSERT_TRUE(allocate_program_buffers());
        configuration.help_path = QN_HELP_DIR;
        init_workspace_defaults(*workspace);
        init_wide_deviation_defaults();
        std::memcpy(controller_image, sim::controller_memory(), CONTROLLER_IMAGE_SIZE);
        decode_controller_codeplug(0xF5);
        serial_bus_init();
        sim::clear_logs();
    }

    Workspace& ws() { return *workspace; }

    // A screen, a field or a step of one: whatever the call returns.
    template <class Call>
    auto run(const Call& screen) {
        auto result = static_cast<decltype(screen())>(-999);
        EXPECT_TRUE(run_scripted([&] { result = screen(); }));
        EXPECT_EQ(keys_left(), 0u) << "keys left over; the screen:\n" << screen_text();
        return result;
    }

    // Every message the radio acted on, as "op:b0 b1 b2" in hex.
    static std::vector<std::string> acted_on(int opcode = -1) {
        std::vector<std::string> out;
        for (const auto& m : sim::messages()) {
            if (opcode >= 0 && m.bytes[3] != opcode) continue;
            char text[32];
            std::snprintf(text, sizeof text, "%02X:%02X %02X %02X", m.bytes[3], m.bytes[0],
                          m.bytes[1], m.bytes[2]);
            out.push_back(text);
        }
        return out;
    }
    // Register writes (opcode 08) as "rr=vv".
    static std::vector<std::string> register_writes() {
        std::vector<std::string> out;
        for (const auto& m : sim::messages()) {
            if (m.bytes[3] != 0x08) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%02X=%02X", m.bytes[1], m.bytes[2]);
            out.push_back(text);
        }
        return out;
    }
    static int count_of(int opcode) { return int(acted_on(opcode).size()); }
    // The texts the test opens screens with, as a menu holds them, and what
    // the screens leave.
    ScreenTexts texts;
};

}  // namespace qn::test
