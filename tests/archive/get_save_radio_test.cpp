// The Get/Save menu's radio keys: F2 reads the radio, F8 programs it, F9
// opens Modify Radio ID, and the menu shows what each left behind.
#include <gtest/gtest.h>

#include "archive/screens.h"
#include "core/configuration.h"
#include "flows/flow_support.h"
#include "radiolink/serial_bus.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

class GetSaveRadioTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        configuration.help_path = QN_HELP_DIR;
        radio = put_in_radio("default.img");
        sim::clear_logs();
    }
    ScreenResult menu() {
        return run([this] { return open_screen(run_get_save_menu, "", texts); });
    }
    // Back in the menu: its title, the message row and the status line.
    void in_menu_then(int key_code) {
        script_action([this, key_code] {
            seen.push_back(title_text() + "|" + message_line() + "|" + status_line());
            return key_code;
        });
    }

    RadioMemory radio;
    std::vector<std::string> seen;
};

TEST_F(GetSaveRadioTest, TheRadioKeysOpenTheirScreensAndTheMenuShowsTheOutcome) {
    // Esc ends the menu from the menu and from any screen it opened.
    script_keys({key::F9});
    script_action([] {
        EXPECT_EQ(title_text(), "GET-SAVE/MODIFY RADIO ID");
        return key::ESC;
    });
    EXPECT_EQ(menu(), ScreenResult::escape);

    script_keys({key::F2});  // read: the workspace is unchanged, so no warning
    in_menu_then(key::F8);
    answer_box(key::F8);     // program
    answer_box(key::ENTER);  // the power-cycle box
    in_menu_then(key::F8);
    answer_box(key::F10);  // the confirmation, refused
    script_action([this] {
        seen.push_back(title_text() + "|" + message_line() + "|" + status_line());
        set_field(ws(), wsf::channel_count, "00");
        sim::faults().no_answer = true;
        return key::F8;
    });
    in_menu_then(key::F2);
    answer_box(key::F2);   // the workspace has changed: read all the same
    answer_box(key::F10);  // block 0 fails: the retry box, refused
    in_menu_then(key::F10);
    EXPECT_EQ(menu(), ScreenResult::exit);

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "GET-SAVE||",
                        "GET-SAVE||",
                        "GET-SAVE||",
                        "GET-SAVE|No Valid Channel Data in Workspace.|",
                        "GET-SAVE||SERIAL BUS ACCESS ERROR 001!!!",
                    }));
    // Programmed just after the read, the radio held the workspace already:
    // nothing was written, and all of it read back.
    EXPECT_EQ(blocks_of(0x43).size(), 0u);
    EXPECT_EQ(acted_on(0xDA).size(), 2 * 64u);
    EXPECT_EQ(std::string(field_text(ws(), wsf::serial_number)), "7510004217");
}

}  // namespace
}  // namespace qn::test
