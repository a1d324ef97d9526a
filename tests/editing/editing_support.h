// Shared by the tests of the Change menu and its screens: a defaulted
// global workspace, the help files of the source tree, a runner for the
// scripted keys and highlight readers (the frame's rows have the harness's).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/configuration.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn::test {

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        init_workspace_defaults(ws);
        workspace = &ws;
        configuration.help_path = QN_HELP_DIR;
    }

    // A channel in use; its other fields keep the defaults.
    void channel(int slot, std::string_view label, std::string_view rx,
                 std::string_view tx = "NONE") {
        set_field(ws, channel_field(slot, chf::label), label);
        set_field(ws, channel_field(slot, chf::rx_frequency), rx);
        set_field(ws, channel_field(slot, chf::tx_frequency), tx);
    }
    char channel_char(int slot, Field f) const { return field_char(ws, channel_field(slot, f)); }
    void set_channel_char(int slot, Field f, char c) {
        set_field_char(ws, channel_field(slot, f), c);
    }
    std::string channel_text(int slot, Field f) const {
        return std::string(field_text(ws, channel_field(slot, f)));
    }

    // Runs the screen with the keys scripted so far; they must all be used.
    ScreenResult run(const std::function<ScreenResult()>& screen) {
        ScreenResult result{-1};
        EXPECT_TRUE(run_scripted([&] { result = screen(); }));
        EXPECT_EQ(keys_left(), 0u);
        return result;
    }

    Workspace ws;
    // The texts the test opens screens with, as a menu holds them, and what
    // the screens leave.
    ScreenTexts texts;
};

// On the workspace of the default simulated radio, as READ RADIO leaves it.
class RadioWorkspaceTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        configuration.help_path = QN_HELP_DIR;
        put_in_radio("default.img");
    }
    int read() {
        return run([this] { return read_radio(texts, "GET-SAVE"); });
    }
};

inline bool is_highlighted(int row, int column) {
    return screen_cell(row, column).attr == ATTR_HIGHLIGHT;
}
// Highlighted cells of a row stretch, as many as are lit in a run from column.
inline int highlight_run(int row, int column) {
    int n = 0;
    while (column + n < SCREEN_COLS && is_highlighted(row, column + n)) ++n;
    return n;
}

}  // namespace qn::test
