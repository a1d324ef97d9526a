// The read and program flows run end to end: the process buffers, the
// global workspace, the simulated radio on the virtual clock, scripted keys,
// and a recorder of every screen the flow shows while it waits on the bus.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "radiolink/radio_fixtures.h"
#include "radiolink/serial_bus.h"
#include "sim/sim.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn::test {

// Every distinct screen presented (the flows present while they wait), and
// a hook run at each presentation, which a test uses to change the radio in
// the middle of a transfer.
struct ScreenRecorder {
    static std::vector<platform::ScreenState>& frames() {
        static std::vector<platform::ScreenState> f;
        return f;
    }
    static std::function<void()>& hook() {
        static std::function<void()> h;
        return h;
    }
    static void present(const platform::ScreenState& s) {
        auto& f = frames();
        if (f.empty() || std::memcmp(f.back().cells, s.cells, sizeof s.cells) != 0) f.push_back(s);
        if (hook()) hook()();
    }
    static void bell() {}
    static void install() {
        static const platform::Renderer renderer{present, bell};
        frames().clear();
        hook() = nullptr;
        platform::use_renderer(&renderer);
    }
};

inline std::string frame_text(const platform::ScreenState& s, int row, int column, int width) {
    std::string text;
    for (int c = column; c < column + width; ++c) text.push_back(char(s.cells[row][c].ch));
    return text;
}

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_virtual_time(1'000'000);
        ASSERT_TRUE(allocate_program_buffers());
        std::memset(controller_image, 0, CONTROLLER_IMAGE_SIZE);
        std::memset(front_cover_image, 0, FRONT_COVER_IMAGE_SIZE);
        init_workspace_defaults(*workspace);
        save_workspace_snapshot(workspace_snapshot, *workspace);
        serial_bus_init();
        sim::clear_logs();
        ScreenRecorder::install();
    }
    void TearDown() override {
        ScreenRecorder::hook() = nullptr;
        // A message the radio ignored for coming too soon, or a byte sent
        // while another was on the wire, is a fault.
        EXPECT_EQ(sim::pacing_violations(), 0);
        EXPECT_EQ(sim::collisions(), 0);
    }

    Workspace& ws() { return *workspace; }

    // Runs the flow with the keys scripted so far; every key must be used.
    int run(const std::function<int()>& flow) {
        int result = -999;
        EXPECT_TRUE(run_scripted([&] { result = flow(); }));
        EXPECT_EQ(keys_left(), 0u) << "keys left over; the screen:\n" << screen_text();
        return result;
    }
    // The same for a screen.
    ScreenResult run(const std::function<ScreenResult()>& screen) {
        return screen_result(run([&] { return result_code(screen()); }));
    }

    // The screen text of a message box is only there while it waits: the
    // step records the box's lines (rows 6-20) and gives the key.
    void answer_box(int key_code, std::vector<std::string>* seen = nullptr) {
        script_action([key_code, seen] {
            if (seen) seen->push_back(box_text());
            return key_code;
        });
    }

    static std::string normalised(std::string_view text) { return box_lines(text); }
    static std::string box_text() { return box_on_screen(); }

    static std::vector<sim::Message> acted_on(std::uint8_t opcode) {
        std::vector<sim::Message> out;
        for (const auto& m : sim::messages())
            if (m.bytes[3] == opcode) out.push_back(m);
        return out;
    }
    static std::vector<int> blocks_of(std::uint8_t opcode) {
        std::vector<int> out;
        for (const auto& m : acted_on(opcode))
            if (m.bytes[2] == 0x80) out.push_back(m.bytes[0] * 2 + m.bytes[1] / 0x80);
        return out;
    }
    static bool ends_with_reset() {
        return !sim::messages().empty() && sim::messages().back().bytes[3] == 0x44;
    }
    // Bytes the PC put on the wire.
    static int pc_bytes() {
        int n = 0;
        for (const auto& e : sim::wire_log()) n += e.kind == sim::WireEvent::PC_BYTE;
        return n;
    }
    static bool same_workspace(const Workspace& a, const Workspace& b) {
        return std::memcmp(a.bytes, b.bytes, WORKSPACE_SIZE) == 0;
    }
    // The texts the test opens screens with, as a menu holds them, and what
    // the screens leave.
    ScreenTexts texts;
};

}  // namespace qn::test
