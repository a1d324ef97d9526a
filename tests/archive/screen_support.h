// Shared by the tests of the Get/Save menu and the file screens: a scratch
// archive directory as the configured one, the global workspace, and
// readers for the Get File list on the screen.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_store.h"
#include "archive/archive_support.h"
#include "core/configuration.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn::test {

class ArchiveScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(ws.bytes, 0, sizeof ws.bytes);
        init_workspace_defaults(ws);
        workspace = &ws;
        save_workspace_snapshot(workspace_snapshot, ws);
        archive = files.path() + "/archive";
        fs::create_directory(archive);
        configuration.archive_path = archive;
        configuration.help_path = QN_HELP_DIR;
        start_directory = files.path();
    }

    // An archive file in the archive directory for the serial, written as
    // a save writes it; returns its path.
    std::string add_archive(std::string_view serial, std::string_view customer = "CUSTOMER",
                            std::string_view model = "MODEL") const {
        Workspace w = default_workspace();
        set_field(w, wsf::serial_number, serial);
        set_field(w, wsf::customer_id, customer);
        set_field(w, wsf::model_number, model);
        std::string path = platform::join_path(archive, archive_file_name(serial));
        EXPECT_EQ(write_archive_file(w, path), ScreenResult::ok) << path;
        return path;
    }
    // n archive files with serials 7510000000, 7510000001, ...
    void add_archives(int n) const {
        for (int i = 0; i < n; ++i) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "751%07d", i);
            add_archive(serial);
        }
    }
    // The serials in the order the scan (and so the list) gives them.
    std::vector<std::string> listing() const {
        ArchiveTable table;
        list_archive_directory(archive, table);
        std::vector<std::string> serials;
        serials.reserve(std::size_t(table.count));
        for (int i = 0; i < table.count; ++i)
            serials.push_back(serial_from_archive_name(table.entries[std::size_t(i)]));
        return serials;
    }

    IsolatedFiles files;
    std::string archive;
    Workspace ws;
    // The texts the test opens screens with, as a menu holds them, and what
    // the screens leave.
    ScreenTexts texts;
};

// Dates the file at noon, local time, of the day.
inline void set_file_date(const std::string& path, int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

// The list cell of entry k of the page.
inline int list_row(int k) {
    return 11 + k % 8;
}
inline int list_column(int k) {
    return 3 + 15 * (k / 8);
}

// The serials shown on the page, in entry order.
inline std::vector<std::string> page_serials() {
    std::vector<std::string> serials;
    for (int k = 0; k < 40; ++k) {
        const std::string serial = trimmed(text_at(list_row(k), list_column(k), 10));
        if (serial.empty()) break;
        serials.push_back(serial);
    }
    return serials;
}

// The highlighted entry of the page, -1 when none is.
inline int selected_entry() {
    int found = -1;
    for (int k = 0; k < 40; ++k)
        if (screen_cell(list_row(k), list_column(k)).attr == ATTR_HIGHLIGHT) {
            if (found >= 0) return -2;  // more than one
            found = k;
        }
    return found;
}

inline std::string page_indicator() {
    return text_at(3, 1, 13);
}
// Both message lines; the second is the status line.
inline std::string message_text() {
    return message_line() + "|" + status_line();
}

}  // namespace qn::test
