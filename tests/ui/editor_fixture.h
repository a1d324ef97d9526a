// Default key tables and a blank workspace for the field editor tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "support/harness.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"

namespace qn::test {

class EditorTest : public ::testing::Test {
protected:
    ScreenTexts texts;  // the texts the test runs its editors with
    void SetUp() override {
        init_function_key_actions(tables);
        init_special_key_actions(tables);
        std::memset(ws.bytes, ' ', sizeof ws.bytes);
        workspace = &ws;
    }

    // Each key arrives on its own.
    static void keys(const std::vector<int>& ks) {
        for (int k : ks) script_keys({k});
    }
    static bool lit(int row, int column) { return screen_cell(row, column).attr == ATTR_HIGHLIGHT; }
    // Every cell of the stretch highlighted, and the cells either side not.
    static bool lit_exactly(int row, int column, int width) {
        for (int c = column; c < column + width; ++c)
            if (!lit(row, c)) return false;
        return !lit(row, column - 1) && !lit(row, column + width);
    }
    static bool none_lit(int row, int column, int width) {
        for (int c = column; c < column + width; ++c)
            if (lit(row, c)) return false;
        return true;
    }

    KeyActionTables tables{};
    Workspace ws{};
};

}  // namespace qn::test
