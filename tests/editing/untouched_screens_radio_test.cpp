// A screen looked at and left changes nothing: each editing screen, and
// the menus that lead to them, opened on what a simulated radio holds and
// left at once with F10 or Esc, leave every workspace byte as read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "radiolink/radio_fixtures.h"

namespace qn::test {
namespace {

// One row of the table the tests below walk. name only labels a failure; title is the path of the
// caller, which run gets as its first argument, so the SEQUITONE-XT screen given "CHANGE" shows
// "CHANGE/SEQUITONE-XT".
struct Screen {
    const char* name;
    ScreenFunction run;
    const char* title;
};

constexpr Screen SCREENS[] = {
    {"change menu", run_change_menu, "MAIN"},
    {"bandsplit", run_bandsplit_screen, "CHANGE"},
    {"per-channel", run_per_channel_screen, "CHANGE"},
    {"per-radio", run_per_radio_screen, "CHANGE"},
    {"scan", run_scan_screen, "CHANGE"},
    {"SEQUITONE-XT table", run_sx_table_screen, "CHANGE"},
    {"CG table", run_cg_table_screen, "CHANGE"},
    {"signalling menu", run_signalling_menu, "CHANGE"},
    {"singletone", run_singletone_screen, "CHANGE/SIGNALLING"},
    {"digital signalling", run_digital_signalling_screen, "CHANGE/SIGNALLING"},
    {"DTMF options", run_dtmf_options_screen, "CHANGE/SIGNALLING"},
    {"phone numbers", run_phone_numbers_screen, "CHANGE/SIGNALLING"},
};

// Gives the offsets that differ instead of a yes or no, so a failed comparison with the empty
// vector prints which bytes a screen changed.
std::vector<std::size_t> differing(const Workspace& a, const Workspace& b) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < WORKSPACE_SIZE; ++i)
        if (a.bytes[i] != b.bytes[i]) out.push_back(i);
    return out;
}

// The parameter is the name of the image put in the simulated radio.
class UntouchedScreensRadioTest : public RadioWorkspaceTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(UntouchedScreensRadioTest, LeavingAScreenUntouchedChangesNoByte) {
    put_in_radio(GetParam());
    // An assertion, since without a good read the comparisons below would mean nothing.
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    const Workspace as_read = ws();
    for (const Screen& s : SCREENS) {
        for (int leave : {key::F10, key::ESC}) {
            SCOPED_TRACE(std::string(s.name) + (leave == key::F10 ? ", F10" : ", Esc"));
            // Only the leaving key is scripted: nothing is there to answer a box.
            script_keys({leave});
            const ScreenResult result = run([&] { return s.run(s.title, texts).result; });
            EXPECT_EQ(result, leave == key::F10 ? ScreenResult::ok : ScreenResult::escape);
            EXPECT_EQ(differing(ws(), as_read), std::vector<std::size_t>{});
            // EXPECT lets the loop go on after a failure, so the bytes are put back to keep one
            // screen's change from being reported against the next.
            ws() = as_read;
        }
    }
}

// Every field passed with Tab, more than once round, changes nothing
// either.
TEST_P(UntouchedScreensRadioTest, PassingEveryFieldChangesNoByte) {
    put_in_radio(GetParam());
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    const Workspace as_read = ws();
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        // With six fields, as on the SEQUITONE-XT screen without dual call, 50 Tabs make eight
        // rounds and two steps more.
        for (int i = 0; i < 50; ++i) script_keys({key::TAB});
        script_keys({key::F10});
        EXPECT_EQ(run([&] { return s.run(s.title, texts).result; }), ScreenResult::ok);
        EXPECT_EQ(differing(ws(), as_read), std::vector<std::size_t>{});
        ws() = as_read;
    }
}

INSTANTIATE_TEST_SUITE_P(Radios, UntouchedScreensRadioTest,
                         ::testing::Values("default.img", "small16.img"), [](const auto& info) {
                             // gtest takes only letters, digits and underscores in these names,
                             // and each must be unique: "small16.img" is cut at the dot to
                             // "small16".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace qn::test
