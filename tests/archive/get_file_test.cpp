// The Get File screen: pages and selection, Show Info, Find File, Change
// Archive, Get Selected with its checks, and help.
#include <gtest/gtest.h>

#include "archive/screen_support.h"
#include "archive/screens.h"
#include "ui/keys.h"
#include "workspace/channels.h"

namespace qn {
namespace {

using namespace qn::test;

class GetFileTest : public ArchiveScreenTest {
protected:
    ScreenResult run(std::string_view prefix = "GET-SAVE") {
        ScreenResult result{-1};
        EXPECT_TRUE(
            run_scripted([&] { result = open_screen(run_get_file_screen, prefix, texts); }));
        EXPECT_EQ(keys_left(), 0u);
        return result;
    }
};

// The date as the list shows it, month first with a two-digit year: 5 March 2026 is 03-05-26. That
// is the eight characters read from the date column.
std::string today() {
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%y", std::localtime(&now));
    return text;
}

TEST_F(GetFileTest, PagesOfFortyAndTheSelectionOnAPage) {
    add_archives(41);
    const std::vector<std::string> order = listing();
    ASSERT_EQ(order.size(), 41u);
    const std::vector<std::string> first_page(order.begin(), order.begin() + 40);

    then(key::PAGE_DOWN, [&] {
        EXPECT_EQ(title_text(), "GET-SAVE/GET FILE");
        EXPECT_EQ(text_at(6, 1, 13), "Archive Path:");
        EXPECT_EQ(trimmed(text_at(6, 15, 63)), archive);
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 2 ");
        EXPECT_EQ(page_serials(), first_page);
        EXPECT_EQ(selected_entry(), 0);
        EXPECT_EQ(text_at(9, 66, 8), today());
        EXPECT_EQ(prompt_line(0), "Use <ENTER> Key to Go to Next File.");
    });
    then(key::PAGE_DOWN, [&] {
        EXPECT_EQ(page_indicator(), "PAGE 2  OF 2 ");
        EXPECT_EQ(page_serials(), std::vector<std::string>{order[40]});
        EXPECT_EQ(selected_entry(), 0);
    });
    then(key::END, [&] { EXPECT_EQ(page_indicator(), "PAGE 2  OF 2 "); });  // no page 3
    then(key::ENTER, [&] { EXPECT_EQ(selected_entry(), 0); });              // the only entry
    then(key::PAGE_UP, [&] { EXPECT_EQ(selected_entry(), 0); });
    then(key::END, [&] { EXPECT_EQ(page_indicator(), "PAGE 1  OF 2 "); });
    then(key::ENTER, [&] { EXPECT_EQ(selected_entry(), 39); });
    then(key::SHIFT_TAB, [&] { EXPECT_EQ(selected_entry(), 0); });  // wrapped to the first
    then(key::TAB, [&] { EXPECT_EQ(selected_entry(), 39); });       // wrapped to the last
    then(key::HOME, [&] { EXPECT_EQ(selected_entry(), 0); });
    long bells = 0;
    then(key::F4, [&] { bells = platform::bell_count(); });
    then(key::F10, [&] {
        EXPECT_EQ(text_at(4, 41, 18), "Not a Valid Entry.");
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    EXPECT_EQ(run(), ScreenResult::ok);
}

TEST_F(GetFileTest, FindFileGoesToThePageOfTheSerial) {
    add_archives(100);
    const std::vector<std::string> order = listing();
    const std::string target = order[85];  // page 3, entry 5

    then(key::F6, [] {});
    then(key::PAGE_DOWN, [] {
        EXPECT_EQ(text_at(10, 26, 13), " FILE NAME  :");
        EXPECT_TRUE(screen_shows("Press <ENTER> to Find File."));
        // The field is on the box's first line, right after the text, empty.
        EXPECT_EQ(screen_cell(10, 41).attr, ATTR_HIGHLIGHT);
        EXPECT_EQ(text_at(10, 41, 10), std::string(10, ' '));
    });
    long bells = 0;
    script_action([&] {
        // Only Enter and F10 end the field.
        EXPECT_EQ(text_at(4, 41, 18), "Not a Valid Entry.");
        EXPECT_TRUE(screen_shows("Type in File Name."));
        return int(target[0]);
    });
    script_text(target.substr(1));
    then(key::ENTER, [] {});
    then(key::F6, [&] {
        EXPECT_EQ(page_indicator(), "PAGE 3  OF 3 ");
        EXPECT_EQ(selected_entry(), 5);
        EXPECT_EQ(trimmed(text_at(list_row(5), list_column(5), 10)), target);
    });
    // The box offers the serial found; typing overwrites it.
    then('7', [&] { EXPECT_EQ(text_at(10, 41, 10), target); });
    script_text("519999999");
    then(key::ENTER, [&] { bells = platform::bell_count(); });
    then(' ', [&] {
        EXPECT_TRUE(screen_shows("FILE NOT FOUND."));
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    then(key::F6, [&] {
        EXPECT_EQ(page_indicator(), "PAGE 3  OF 3 ");  // where it was
        EXPECT_EQ(selected_entry(), 5);
    });
    // After a search that found nothing, the last serial it compared.
    then(key::F10, [&] { EXPECT_EQ(text_at(10, 41, 10), order.back()); });
    then(key::F10, [&] {
        EXPECT_FALSE(screen_shows("FILE NAME"));
        EXPECT_EQ(selected_entry(), 5);
    });
    EXPECT_EQ(run(), ScreenResult::ok);
}

TEST_F(GetFileTest, ShowInfoShowsModelAndCustomerForOneKey) {
    add_archive("7510000000", "ACME RADIO", "H33ABC");
    write_whole_file(platform::join_path(archive, "A7510000.001"), std::string(51, '0'));
    const std::vector<std::string> order = listing();
    const int good = order[0] == "7510000000" ? 0 : 1;

    if (good == 1) script_keys({key::ENTER});
    then(key::F3, [] {
        EXPECT_EQ(text_at(9, 11, 15), std::string(15, ' '));
        EXPECT_EQ(screen_cell(9, 11).attr, ATTR_WORK);
    });
    then(key::ENTER, [] {
        EXPECT_EQ(text_at(9, 11, 15), "H33ABC         ");
        EXPECT_EQ(text_at(9, 41, 15), "ACME RADIO     ");
        EXPECT_EQ(screen_cell(9, 11).attr, ATTR_HIGHLIGHT);
        EXPECT_EQ(screen_cell(9, 41).attr, ATTR_HIGHLIGHT);
    });
    long bells = 0;
    then(key::F3, [&] {
        EXPECT_EQ(text_at(9, 11, 15), std::string(15, ' '));
        EXPECT_EQ(text_at(9, 41, 15), std::string(15, ' '));
        EXPECT_EQ(screen_cell(9, 41).attr, ATTR_WORK);
        bells = platform::bell_count();
    });
    // The other file is too short to hold a customer ID.
    then(' ', [&] {
        EXPECT_TRUE(screen_shows("INVALID PERSONALITY FILE"));
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    then(key::F10, [] { EXPECT_EQ(text_at(9, 11, 15), std::string(15, ' ')); });
    EXPECT_EQ(run(), ScreenResult::ok);
}

TEST_F(GetFileTest, GetSelectedLoadsOnlyAWholeCurrentFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* box;  // nullptr: loaded
    };
    const Case cases[] = {
        {"a saved workspace", [](const std::string&) {}, nullptr},
        {"a version 05 file",
         [](const std::string& path) {
             write_whole_file(path, archive_fixture("v05_unknown_version.arc"));
         },
         "INVALID PERSONALITY FILE"},
        // Not a whole archive: refused, never loaded as defaults or with
        // channels dropped.
        {"a file cut inside a channel line",
         [](const std::string& path) {
             std::string bytes = read_whole_file(path);
             write_whole_file(path, bytes.substr(0, bytes.size() - 10));
         },
         "INVALID PERSONALITY FILE"},
        {"an empty file", [](const std::string& path) { write_whole_file(path, ""); },
         "INVALID PERSONALITY FILE"},
        {"a 40-byte file",
         [](const std::string& path) {
             write_whole_file(path, read_whole_file(path).substr(0, 40));
         },
         "INVALID PERSONALITY FILE"},
        {"a file cut inside its header",
         [](const std::string& path) {
             write_whole_file(path, read_whole_file(path).substr(0, HEADER_SIZE - 100));
         },
         "INVALID PERSONALITY FILE"},
        {"a damaged first channel line",
         [](const std::string& path) {
             std::string bytes = read_whole_file(path);
             bytes[HEADER_SIZE + CHANNEL_RECORD_SIZE - 1] = 'x';
             write_whole_file(path, bytes);
         },
         "INVALID PERSONALITY FILE"},
        {"a file of controller version 00",
         [](const std::string& path) {
             std::string bytes = read_whole_file(path);
             bytes.replace(wsf::controller_version.offset, 2, "00");
             write_whole_file(path, bytes);
         },
         "INVALID PERSONALITY FILE"},
        {"a directory under an archive name",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         "ERROR Reading Archive File."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Workspace saved = default_workspace();
        set_field(saved, wsf::serial_number, "7490001234");
        set_field(saved, wsf::model_number, "H33LOADED");
        program_channel(saved, 1, "01");
        program_channel(saved, 2, "02", "16012500");
        const std::string path = platform::join_path(archive, "A7490001.234");
        ASSERT_EQ(write_archive_file(saved, path), ScreenResult::ok);
        c.make(path);
        set_field(ws, wsf::customer_id, "EDITED");  // differs from its snapshot
        const Workspace before = ws;
        const Workspace snapshot_before = workspace_snapshot;

        long bells = 0;
        then(key::F8, [&] { bells = platform::bell_count(); });
        if (c.box) {
            then(' ', [&] {
                EXPECT_TRUE(screen_shows(c.box));
                EXPECT_EQ(platform::bell_count(), bells + 1);
            });
            then(key::F10, [] {});
        } else {
            // The edits are unsaved: the warning first.
            then(key::F2, [] { EXPECT_TRUE(screen_shows("Workspace has Not Been Saved !!!")); });
            then(key::F10, [&] {
                EXPECT_EQ(message_text(), "Archive File Loaded OK.|");
                EXPECT_EQ(text_at(2, 20, 15), "H33LOADED      ");  // the header too
                EXPECT_EQ(text_at(3, 20, 10), "7490001234");
            });
        }
        EXPECT_EQ(run(), ScreenResult::ok);
        if (c.box) {
            EXPECT_TRUE(same_record(before, ws));
            EXPECT_TRUE(same_record(snapshot_before, workspace_snapshot));
        } else {
            EXPECT_EQ(field_text(ws, wsf::model_number), "H33LOADED      ");
            EXPECT_TRUE(channel_has_rx_frequency(ws, 1));
            EXPECT_FALSE(workspace_changed(workspace_snapshot, ws));
        }
    }
}

TEST_F(GetFileTest, AnEmptyOrMissingArchive) {
    // Empty: the box at once; Get Selected beeps and shows it again; the
    // moves and Show Info do nothing.
    then(' ', [] { EXPECT_TRUE(screen_shows("ARCHIVE IS EMPTY.")); });
    then(key::ENTER, [] {
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 1 ");
        EXPECT_TRUE(page_serials().empty());
    });
    then(key::F3, [] {});
    long bells = 0;
    then(key::F8, [&] { bells = platform::bell_count(); });
    then(' ', [&] {
        EXPECT_TRUE(screen_shows("ARCHIVE IS EMPTY."));
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    then(key::F10, [] {});
    EXPECT_EQ(run(), ScreenResult::ok);

    // Missing: the scan's own warning, then the empty box.
    configuration.archive_path = archive + "/gone";
    then(' ', [] { EXPECT_TRUE(screen_shows("WARNING:  Archive Path Not Found")); });
    then(' ', [] { EXPECT_TRUE(screen_shows("ARCHIVE IS EMPTY.")); });
    then(key::ESC, [] {});
    EXPECT_EQ(run(), ScreenResult::escape);
}

// With a multiple of 40 files the last page is empty: there is nothing to
// select, show or get on it.
TEST_F(GetFileTest, TheEmptyLastPageOfFortyFiles) {
    add_archives(40);
    const Workspace before = ws;
    then(key::PAGE_DOWN, [] { EXPECT_EQ(page_indicator(), "PAGE 1  OF 2 "); });
    then(key::END, [] {
        EXPECT_EQ(page_indicator(), "PAGE 2  OF 2 ");
        EXPECT_TRUE(page_serials().empty());
        EXPECT_EQ(text_at(9, 66, 8), std::string(8, ' '));
    });
    then(key::ENTER, [] {});
    then(key::F3, [] {});
    then(key::F8, [] { EXPECT_EQ(text_at(9, 11, 15), std::string(15, ' ')); });
    then(key::F10, [] { EXPECT_EQ(text_at(4, 41, 18), "Not a Valid Entry."); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_TRUE(same_record(before, ws));
}

TEST_F(GetFileTest, ChangeArchiveReadsTheNewDirectory) {
    add_archives(3);
    const std::string other = files.path() + "/other";
    fs::create_directory(other);
    Workspace w = default_workspace();
    set_field(w, wsf::serial_number, "5460000077");
    ASSERT_EQ(write_archive_file(w, platform::join_path(other, "A5460000.077")), ScreenResult::ok);

    then(key::F2, [] { EXPECT_EQ(page_serials().size(), 3u); });
    for (std::size_t i = 0; i < archive.size(); ++i) script_keys({key::BACKSPACE});
    script_text(other);
    then(key::ENTER, [&] { EXPECT_EQ(trimmed(text_at(6, 15, 63)), other); });
    then(key::F10, [] {
        EXPECT_EQ(page_serials(), std::vector<std::string>{"5460000077"});
        EXPECT_EQ(page_indicator(), "PAGE 1  OF 1 ");
        EXPECT_EQ(selected_entry(), 0);
    });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(configuration.archive_path, other);
    EXPECT_TRUE(platform::captured_print_jobs().empty());

    // F5 in the path field takes the path and prints its list; Esc there
    // leaves the screen.
    then(key::F2, [] {});
    then(key::F5, [] {});
    then(key::F2, [] {
        ASSERT_EQ(platform::captured_print_jobs().size(), 1u);
        EXPECT_NE(platform::captured_print_jobs()[0].find("5460000077"), std::string::npos);
        EXPECT_EQ(text_at(23, 0, 80).find("STOP"), std::string::npos);  // labels back
    });
    then(key::ESC, [] {});
    EXPECT_EQ(run(), ScreenResult::escape);
}

TEST_F(GetFileTest, HelpIsTheScreensOwnAndComesBack) {
    add_archives(1);
    then(key::F1, [] {});
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "GET-SAVE/GET FILE/HELP");
        EXPECT_TRUE(screen_shows("GET FILE"));
        EXPECT_TRUE(screen_shows("SHOW INFO"));
    });
    then(key::F1, [] {
        EXPECT_EQ(title_text(), "GET-SAVE/GET FILE");
        EXPECT_EQ(page_serials().size(), 1u);
    });
    then(key::ESC, [] {});
    EXPECT_EQ(run(), ScreenResult::escape);  // Esc in help ends the screen too
}

TEST_F(GetFileTest, GoldenScreenWithShowInfo) {
    const std::string path = add_archive("7510004321", "ACME RADIO", "H33ABC1234");
    set_file_date(path, 2026, 3, 5);
    set_field(ws, wsf::model_number, "H33WORK");
    configuration.archive_path = "archive";  // relative to the current directory
    then(key::F3, [] {});
    then(key::F10, [] { expect_golden_screen("get_file_show_info"); });
    EXPECT_EQ(run(), ScreenResult::ok);
}

}  // namespace
}  // namespace qn
