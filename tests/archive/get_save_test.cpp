// The Get/Save menu, and a workspace's way through it end to end: save it,
// find it in the list, look at it, get it back, with the snapshot taken
// where it must be.
#include <gtest/gtest.h>

#include "archive/screen_support.h"
#include "archive/screens.h"
#include "ui/keys.h"
#include "workspace/channels.h"

namespace qn {
namespace {

using namespace qn::test;

class GetSaveTest : public ArchiveScreenTest {
protected:
    ScreenResult run() {
        ScreenResult result{-1};
        EXPECT_TRUE(run_scripted([&] { result = open_screen(run_get_save_menu, "", texts); }));
        EXPECT_EQ(keys_left(), 0u);
        return result;
    }
};

TEST_F(GetSaveTest, TheMenuAndItsKeys) {
    then(key::F4, [] { expect_golden_screen("get_save_menu"); });
    // F4-F6 have no function.
    for (int k : {key::F5, key::F6, key::F10}) {
        script_action([k] {
            EXPECT_EQ(message_text(), "Not a Valid Entry.|");
            EXPECT_EQ(title_text(), "GET-SAVE");
            return k;
        });
    }
    const long bells = platform::bell_count();
    EXPECT_EQ(run(), ScreenResult::exit);  // F10 gives 20, not 0
    EXPECT_EQ(platform::bell_count(), bells + 3);

    script_keys({key::ESC});
    EXPECT_EQ(run(), ScreenResult::escape);
    // Esc in a screen ends the menu at once.
    script_keys({key::F7, key::ESC});
    EXPECT_EQ(run(), ScreenResult::escape);
}

TEST_F(GetSaveTest, ResultDisplaysOfTheRadioScreens) {
    struct Case {
        void (*display)(ScreenResult, ScreenTexts&);
        int r;
        const char* status;   // row 4
        const char* message;  // row 3
    };
    const Case cases[] = {
        {show_read_radio_result, 5, "SERIAL BUS ACCESS ERROR 005!!!", ""},
        {show_read_radio_result, -1, "SERIAL BUS ACCESS ERROR -01!!!", ""},
        {show_read_radio_result, 0, "", "Radio Read."},
        {show_program_radio_result, 12, "SERIAL BUS ACCESS ERROR 012!!!", ""},
        {show_program_radio_result, -1, "", "No Valid Channel Data in Workspace."},
        {show_program_radio_result, 0, "", "Radio Read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        start_headless();
        draw_screen_frame();
        ScreenTexts left{c.r == -1 ? "No Valid Channel Data in Workspace." : "Radio Read.", ""};
        c.display(screen_result(c.r), left);
        EXPECT_EQ(status_line(), c.status);
        EXPECT_EQ(message_line(), c.message);
        if (*c.message) {
            EXPECT_TRUE(left.message.empty());
        }
    }
}

TEST_F(GetSaveTest, SaveListShowInfoFindAndGetBack) {
    add_archives(60);  // other radios in the same archive
    set_field(ws, wsf::serial_number, "7510004321");
    set_field(ws, wsf::model_number, "H33ABC");
    program_channel(ws, 1, "01");
    program_channel(ws, 2, "05", "16012500");
    ASSERT_TRUE(workspace_changed(workspace_snapshot, ws));

    // Save it: the snapshot follows.
    set_field(ws, wsf::customer_id, "");
    script_keys({key::F7});
    script_text("acme radio");
    script_keys({key::F8, key::F8, key::F10});
    then(key::F3, [&] {
        EXPECT_EQ(title_text(), "GET-SAVE");  // back in the menu, which says so
        EXPECT_EQ(message_text(), "Archive Updated OK.|");
        EXPECT_FALSE(workspace_changed(workspace_snapshot, ws));
    });
    // Now edit it, so that it differs from the file, and find the file.
    Workspace saved{};
    std::vector<std::string> order;
    script_action([&] {
        saved = ws;
        set_field(ws, wsf::customer_id, "CHANGED");
        set_field(ws, channel_field(2, chf::rx_frequency), "NONE");
        order = listing();
        EXPECT_EQ(order.size(), 61u);
        EXPECT_EQ(title_text(), "GET-SAVE/GET FILE");
        return int(key::F6);
    });
    script_text("7510004321");
    script_keys({key::ENTER});
    then(key::F3, [&] {
        const auto at = std::find(order.begin(), order.end(), "7510004321") - order.begin();
        EXPECT_EQ(page_indicator(), at < 40 ? "PAGE 1  OF 2 " : "PAGE 2  OF 2 ");
        const int k = selected_entry();
        ASSERT_EQ(k, at % 40);
        EXPECT_EQ(trimmed(text_at(list_row(k), list_column(k), 10)), "7510004321");
    });
    then(key::F8, [&] {
        EXPECT_EQ(text_at(9, 11, 15), "H33ABC         ");
        EXPECT_EQ(text_at(9, 41, 15), "ACME RADIO     ");
        EXPECT_TRUE(workspace_changed(workspace_snapshot, ws));  // Show Info loads nothing
    });
    // The edits are unsaved: the first warning is cancelled, the second confirmed.
    then(key::F8, [&] { EXPECT_TRUE(screen_shows("Workspace has Not Been Saved !!!")); });
    then(key::F8, [&] {
        EXPECT_FALSE(screen_shows("Workspace has Not Been Saved !!!"));
        EXPECT_TRUE(workspace_changed(workspace_snapshot, ws));
        EXPECT_EQ(field_text(ws, wsf::customer_id), "CHANGED        ");
    });
    then(key::F2,
         [&] { EXPECT_TRUE(screen_shows("LOADING the File Will Replace the Workspace")); });
    then(key::F10, [&] {
        EXPECT_EQ(message_text(), "Archive File Loaded OK.|");
        EXPECT_TRUE(same_record(saved, ws));
        EXPECT_FALSE(workspace_changed(workspace_snapshot, ws));
    });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "GET-SAVE");
        EXPECT_EQ(message_text(), "Archive File Loaded OK.|");  // left for the menu too
    });
    EXPECT_EQ(run(), ScreenResult::exit);
    EXPECT_EQ(field_text(ws, wsf::customer_id), "ACME RADIO     ");
    EXPECT_TRUE(channel_has_rx_frequency(ws, 2));
}

}  // namespace
}  // namespace qn
