// The scan screen on the simulated radio's workspace: its layout as read,
// and scan values changed on the screen reaching the radio and coming back.
#include <gtest/gtest.h>

#include "core/configuration.h"
#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

class ScanRadioTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        configuration.help_path = QN_HELP_DIR;
        put_in_radio("default.img");
    }
    void read() {
        EXPECT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }),
                  result_code(ScreenResult::ok));
    }
    std::string value(Field f) { return std::string(field_text(ws(), f)); }
};

TEST_F(ScanRadioTest, LayoutOnTheRadiosWorkspace) {
    read();
    then(key::F10, [] { expect_golden_screen("scan_screen"); });
    EXPECT_EQ(run([this] { return open_screen(run_scan_screen, "CHANGE", texts); }),
              ScreenResult::ok);
}

TEST_F(ScanRadioTest, ScanValuesChangedOnTheScreenAreProgrammedAndReadBack) {
    read();
    ASSERT_EQ(value(wsf::scan_type), "N");
    ASSERT_EQ(field_char(ws(), wsf::talkback_scan), 'E');
    ASSERT_EQ(value(wsf::scan_hang_time), "03");

    script_keys({key::UP, key::UP, key::TAB});  // Non Priority
    script_keys({key::DOWN, key::TAB});         // user scan program off
    script_keys({key::DOWN, key::TAB});         // talk-back scan off
    script_keys({key::UP, key::TAB});           // fixed priority on: CH # 01
    script_keys({key::UP, key::UP, key::TAB});  // CH # 03
    script_text("07");                          // hang time
    script_keys({key::ENTER});
    script_keys({key::UP, key::UP, key::TAB});  // scan channel 1: 02
    script_text("05");                          // scan channel 2
    script_keys({key::ENTER});
    script_keys({key::DOWN, key::TAB});  // scan channel 3: the last, 06
    then(key::F10, [] { expect_golden_screen("scan_screen_edited"); });
    EXPECT_EQ(run([this] { return open_screen(run_scan_screen, "CHANGE", texts); }),
              ScreenResult::ok);
    const std::string scan_list = value(wsf::scan_list);
    ASSERT_EQ(scan_list, "0205060000000000");

    answer_box(key::F8);     // program
    answer_box(key::ENTER);  // turn the radio off and on
    EXPECT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }),
              result_code(ScreenResult::ok));

    init_workspace_defaults(ws());
    save_workspace_snapshot(workspace_snapshot, ws());
    read();
    EXPECT_EQ(value(wsf::scan_type), "R");
    EXPECT_EQ(value(wsf::user_scan_program), "D");
    EXPECT_EQ(value(wsf::talkback_scan), "D");
    EXPECT_EQ(value(wsf::fixed_priority), "E");
    EXPECT_EQ(value(wsf::priority_channel), "03");
    EXPECT_EQ(value(wsf::scan_hang_time), "07");
    EXPECT_EQ(value(wsf::scan_list), scan_list);
}

}  // namespace
}  // namespace qn::test
