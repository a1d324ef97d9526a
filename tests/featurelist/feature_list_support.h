// Shared by the feature list tests: a defaulted global workspace with as many
// channels as a test asks for, the help files of the source tree, readers of
// the work area and the page indicator, and a keyboard on which a key can be
// made to wait while a line goes to the printer.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuration.h"
#include "featurelist/feature_list.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn::test {

// The page indicator as the header shows it, e.g. "PAGE 2  OF 11".
inline std::string page_indicator() {
    return trimmed(text_at(frame::PAGE_ROW, 1, 13));
}

// Rows of the work area as read back for print: columns 1-78, trailing
// blanks cut.
inline std::vector<std::string> work_rows(int first = frame::WORK_FIRST_ROW,
                                          int last = frame::WORK_LAST_ROW) {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) {
        std::string text = text_at(row, 1, 78);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

// Printed text cut at each CR LF; a form feed stays at the start of the
// line that follows it.
inline std::vector<std::string> printed_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

class FeatureListTest : public ::testing::Test {
protected:
    void SetUp() override {
        init_workspace_defaults(ws);
        workspace = &ws;
        configuration.help_path = QN_HELP_DIR;
    }

    // Channels 01..n in slots 1..n, each with its own frequencies.
    void channels(int n) {
        for (int slot = 1; slot <= n && slot <= MAX_CHANNEL_SLOTS; ++slot) {
            char label[8], rx[16];
            std::snprintf(label, sizeof label, "%02d", slot % 100);
            std::snprintf(rx, sizeof rx, "15%06d", (slot % 100) * 125);
            set_field(ws, channel_field(slot, chf::label), label);
            set_field(ws, channel_field(slot, chf::rx_frequency), rx);
            set_field(ws, channel_field(slot, chf::tx_frequency), rx);
        }
    }
    void set_channel_char(int slot, Field f, char c) {
        set_field_char(ws, channel_field(slot, f), c);
    }

    // Runs the list with the keys scripted so far; they must all be used.
    ScreenResult run(std::string_view prefix = "") {
        ScreenResult result{-1};
        EXPECT_TRUE(run_scripted([&] { result = open_screen(run_feature_list, prefix, texts); }));
        EXPECT_EQ(keys_left(), 0u);
        return result;
    }

    Workspace ws;
    // The texts the test opens screens with, as a menu holds them, and what
    // the screens leave.
    ScreenTexts texts;
};

// A keyboard whose scripted steps come one per wait, and on which a key can
// be left waiting (as one typed while the printer works).
struct WaitingKeyboard {
    static std::deque<std::function<int()>>& steps() {
        static std::deque<std::function<int()>> s;
        return s;
    }
    static std::deque<int>& waiting() {
        static std::deque<int> w;
        return w;
    }
    static int wait_key() {
        if (!waiting().empty()) {
            const int k = waiting().front();
            waiting().pop_front();
            return k;
        }
        if (steps().empty()) throw ScriptExhausted{};
        auto step = std::move(steps().front());
        steps().pop_front();
        return step();
    }
    static bool key_waiting() { return !waiting().empty(); }
    static void discard() { waiting().clear(); }
    static void install() {
        static const platform::KeyboardBackend backend{wait_key, key_waiting, discard, nullptr};
        steps().clear();
        waiting().clear();
        platform::use_keyboard(backend);
    }
    static void key(int k) {
        steps().push_back([k] { return k; });
    }
    static void then(int k, std::function<void()> check) {
        steps().push_back([k, check = std::move(check)] {
            check();
            return k;
        });
    }
    // The key is pressed while the n-th line end of the printout goes out.
    static void press_during_line(int n, int k) {
        platform::on_captured_byte([n, k, ends = 0](std::uint8_t c) mutable {
            if (c == '\n' && ++ends == n) waiting().push_back(k);
        });
    }
};

}  // namespace qn::test
