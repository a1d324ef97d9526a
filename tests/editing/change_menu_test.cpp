// The Change menu: its keys, the bandsplit note, help, and how F10 and Esc
// from the screens below come back through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "editing/editing_support.h"
#include "editing/per_channel_fields.h"
#include "editing/screens.h"

namespace qn {
namespace {

using namespace qn::test;

// Plays the Change menu against scripted keys. A test queues its keys first, and run_menu() then
// runs the menu through all of them in one go. A check given to then() runs when the next key is
// asked for, so it sees the screen left by the key before it and only afterwards hands over its
// own key.
class ChangeMenuTest : public EditingTest {
protected:
    ScreenResult run_menu() {
        return run([this] { return open_screen(run_change_menu, "", texts); });
    }
};

TEST_F(ChangeMenuTest, DrawsItsKeysAndRefusesTheOnesWithoutAScreen) {
    // The golden screen is compared before F7 is delivered, so it pictures the menu before any key
    // has acted on it.
    then(key::F7, [] { expect_golden_screen("change_menu"); });
    // F7 has no screen.
    for (int k : {key::F10}) {
        then(k, [] {
            EXPECT_EQ(status_line(), "Not a Valid Entry.");
            EXPECT_EQ(title_text(), "CHANGE");
            EXPECT_TRUE(screen_shows("F6  - PER CHANNEL:  Frequency and Channel Options"));
        });
    }
    // The count is taken before the run, so the difference belongs to this run alone: one bell for
    // the refused F7 and none for the F10 that leaves.
    const long bells = platform::bell_count();
    EXPECT_EQ(run_menu(), ScreenResult::ok);
    EXPECT_EQ(platform::bell_count(), bells + 1);
    // The refusal shown for F7 must not outlive the menu, or the screen that follows would still
    // carry it.
    EXPECT_TRUE(texts.status.empty());
}

TEST_F(ChangeMenuTest, BandsplitNoteLeadsToTheScreenOnlyWithF2) {
    // F10 in the note: back on the menu, no bandsplit screen.
    script_keys({key::F9});
    // This check sees the note opened by F9. Its F10 closes only the note, which is why the next
    // scripted key can be F9 again.
    then(key::F10, [] {
        EXPECT_TRUE(screen_shows("NOTE:  Each BANDSPLIT requires a unique RF Transceiver."));
    });
    // Keys other than F2 and F10 do not close the note.
    script_keys({key::F9, key::ENTER});
    // The status line shows that ENTER was refused with the note still open; the F2 handed over
    // here then opens the bandsplit screen.
    then(key::F2, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
    // The bandsplit screen, left with F10: back here.
    then(key::F10, [] { EXPECT_EQ(title_text(), "CHANGE/BANDSPLIT"); });
    // Coming back from the bandsplit screen must skip the note and redraw the menu, so text of
    // neither may be left behind.
    then(key::F9, [] {
        EXPECT_EQ(title_text(), "CHANGE");
        EXPECT_FALSE(screen_shows("NOTE:"));
        EXPECT_FALSE(screen_shows("Current Bandsplit"));
    });
    then(key::F10, [] { EXPECT_TRUE(screen_shows("Press F2 to Enter the Bandsplit Screen.")); });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE");
        EXPECT_FALSE(screen_shows("NOTE:"));
    });
    EXPECT_EQ(run_menu(), ScreenResult::ok);
}

// Each case ends with run_menu() returning escape without a further key for the menu itself, so
// Esc in a lower screen has to be passed up and not taken as a plain return.
TEST_F(ChangeMenuTest, EscFromAnyDepthEndsTheMenuAtOnce) {
    struct Case {
        const char* what;
        // The arrays behind these lists live as long as the cases array, because it is
        // brace-initialised in place. A Case copied out of the function would be left with a
        // dangling list.
        std::initializer_list<int> keys;
    };
    const Case cases[] = {
        {"Esc on the menu", {key::ESC}},
        {"Esc on the bandsplit screen", {key::F9, key::F2, key::ESC}},
        // The empty workspace's new channel goes again in the exit box.
        {"Esc on the per-channel screen", {key::F6, key::ESC, key::F10}},
        {"Esc in the menu's help", {key::F1, key::ESC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case afresh, so that the channel made and dropped in the per-channel case
        // can't reach the help case after it.
        start_headless();
        for (int k : c.keys) script_keys({k});
        EXPECT_EQ(run_menu(), ScreenResult::escape);
    }
}

TEST_F(ChangeMenuTest, PerChannelScreenAndHelpReturnToTheMenu) {
    // With a channel already stored the per-channel screen has no new one to drop, so a single F10
    // leaves it without the exit box.
    channel(1, "01", "15000000");
    script_keys({key::F6});
    then(key::F10, [] { EXPECT_EQ(title_text(), "CHANGE/PER-CHANNEL"); });
    then(key::F1, [] { EXPECT_EQ(title_text(), "CHANGE"); });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/HELP");
        EXPECT_TRUE(screen_shows("CHANGE MENU"));
    });
    then(key::F10, [] { EXPECT_EQ(title_text(), "CHANGE"); });
    EXPECT_EQ(run_menu(), ScreenResult::ok);
}

// The screens name these files; the format of every shipped help file is
// checked with the help viewer's tests.
TEST(ChangeHelpFiles, EveryFileTheScreensOpenIsShipped) {
    namespace fs = std::filesystem;
    std::vector<std::string_view> names = {"CHGM.HLP",     "CHGK.HLP",   "CHGBSPLM.HLP",
                                           "CHGBSPLK.HLP", "CHGPCM.HLP", "CHGPCK.HLP",
                                           "CHGCGTM.HLP",  "CHGCGTK.HLP"};
    names.insert(names.end(), {"CHGSXM.HLP", "CHGSXK.HLP"});
    // Taken from the field table itself, so a field added there has its help file checked without
    // a change here.
    for (const per_channel::ChannelField& f : per_channel::FIELDS) names.push_back(f.help_file);
    for (std::string_view name :
         {"CHGPRM.HLP", "CHGPRK.HLP", "CHGPR0.HLP", "CHGPR1.HLP", "CHGPR2.HLP", "CHGPR3.HLP",
          "CHGPR4.HLP", "CHGPR5.HLP", "CHGPR6.HLP", "CHGPR7.HLP", "CHGPR8.HLP", "CHGPR9.HLP"})
        names.push_back(name);
    for (std::string_view name : {"CHGSCNM.HLP", "CHGSCNK.HLP", "CHGSCNF0.HLP", "CHGSCNF1.HLP",
                                  "CHGSCNF2.HLP", "CHGSCNF3.HLP", "CHGSCNF4.HLP", "CHGSCNL.HLP"})
        names.push_back(name);
    for (std::string_view name : {"CHGSIGM.HLP", "CHGSIGK.HLP", "ST00.HLP", "SIDE.HLP", "TTYPE.HLP",
                                  "STDUR.HLP", "STFREQ.HLP", "STMORE.HLP", "STKEY.HLP"})
        names.push_back(name);
    for (std::string_view name :
         {"CHGDOM.HLP", "CHGDOK.HLP", "CHGDO0.HLP", "CHGDO1.HLP", "CHGDO2.HLP", "CHGDO3.HLP",
          "CHGDO4.HLP", "CHGDO5.HLP", "CHGDO6.HLP", "CHGDO7.HLP", "CHGPHNM.HLP", "CHGPHNK.HLP"})
        names.push_back(name);
    for (std::string_view name :
         {"CHGDSM.HLP",  "CHGDSK.HLP",  "CHGDS0.HLP",  "CHGDS1.HLP",  "CHGDS2.HLP",  "CHGDS3.HLP",
          "CHGDS4.HLP",  "CHGDS5.HLP",  "CHGDS6.HLP",  "CHGDS7.HLP",  "CHGDS8.HLP",  "CHGDS9.HLP",
          "CHGDS10.HLP", "CHGDS11.HLP", "CHGDS12.HLP", "CHGDS13.HLP", "CHGDS14.HLP", "CHGDS15.HLP",
          "CHGDS17.HLP", "CHGDS18.HLP", "CHGDS19.HLP", "CHGDS20.HLP", "CHGDS21.HLP"})
        names.push_back(name);
    // EXPECT rather than ASSERT, so one run reports every missing file by name.
    for (std::string_view name : names)
        EXPECT_TRUE(fs::is_regular_file(fs::path(QN_HELP_DIR) / name)) << name;
}

}  // namespace
}  // namespace qn
