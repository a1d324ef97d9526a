/*
 * Plays queued keys into the service menu and checks title, status line and messages on the way. A
 * check given to then() runs when the queue reaches it, before its key is pressed, so it sees the
 * effect of the keys queued earlier. Keys are queued first and open_screen then uses them up, so a
 * missing or extra key shifts the checks after it. One test needs no radio and looks for the help
 * files on disk.
 */
#include <filesystem>

#include "alignment/screens.h"
#include "alignment_support.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

using ServiceMenu = AlignmentTest;

TEST_F(ServiceMenu, KeysOpenTheScreensAndLeave) {
    then(key::F5, [] { expect_golden_screen("service_menu"); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "SERVICE/RADIO WIDE DEV ALIGNMENT"); });
    then(key::F7, [] { EXPECT_EQ(title_text(), "SERVICE"); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "SERVICE/CHAN DEV ALIGNMENT"); });
    then(key::F9, [] { EXPECT_EQ(title_text(), "SERVICE"); });
    script_keys({'x'});  // the signalling screen's opening box
    then(key::F10, [] { EXPECT_EQ(title_text(), "SERVICE/SIG DEV ALIGN"); });
    then(key::F2, [] { EXPECT_EQ(title_text(), "SERVICE"); });
    // F2 opens nothing from the menu, so this check finds the refusal. The F10 that follows leaves
    // the menu.
    then(key::F10, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
    EXPECT_EQ(run([this] { return open_screen(run_service_menu, "", texts); }), ScreenResult::ok);
    EXPECT_EQ(texts.status, "");

    // Esc from a screen goes through the menu at once.
    script_keys({key::F3, key::ESC});
    EXPECT_EQ(run([this] { return open_screen(run_service_menu, "", texts); }),
              ScreenResult::escape);
}

// What a screen says about its own fields ends with it: the menu's status
// line and message rows are clear again.
TEST_F(ServiceMenu, AScreensNotesStayBehindWithIt) {
    const auto menu_is_clear = [] {
        EXPECT_EQ(title_text(), "SERVICE");
        EXPECT_EQ(status_line(), "");
        EXPECT_FALSE(screen_shows("Lowest dev adjust allowed."));
        EXPECT_FALSE(screen_shows("MODEL RADIOS."));
    };
    script_keys({key::F9, 'x'});  // the signalling screen and its opening box
    // Twenty steps pass the limit from wherever the offset starts, so the status note is showing
    // when the screen is left.
    for (int i = 0; i < 20; ++i) script_keys({key::DOWN});
    then(key::F10, [] { EXPECT_EQ(status_line(), "Lowest dev adjust allowed."); });
    then(key::F3, menu_is_clear);
    for (int i = 0; i < 5; ++i) script_keys({key::TAB});  // to the microphone gain
    then(key::F10, [] { EXPECT_TRUE(screen_shows("MODEL RADIOS.")); });
    then(key::F10, menu_is_clear);
    EXPECT_EQ(run([this] { return open_screen(run_service_menu, "", texts); }), ScreenResult::ok);
}

TEST(ServiceHelpFiles, EveryFileTheScreensOpenIsShipped) {
    namespace fs = std::filesystem;
    for (std::string_view name :
         {"SVCM.HLP",    "SVCK.HLP",    "SVCSQVM.HLP", "SVCSQVK.HLP", "SVCSQV0.HLP", "SVCSQV1.HLP",
          "SVCSQV2.HLP", "SVCSQV3.HLP", "SVCSQV4.HLP", "SVCSQV5.HLP", "SVCSQV6.HLP", "SVCWDM.HLP",
          "SVCWDK.HLP",  "SVCCDM.HLP",  "SVCCDK.HLP",  "SIGDEVM.HLP", "SIGDEVK.HLP", "SIGDEV0.HLP",
          "SIGDEV1.HLP", "NOMORE.HLP",  "OTHER.HLP"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(QN_HELP_DIR) / name)) << name;
}

TEST_F(ServiceMenu, FieldHelpOpensTheFieldsFileAndComesBack) {
    script_keys({key::ENTER, key::F1});  // tone squelch
    then(key::F10, [] {
        EXPECT_TRUE(screen_shows("TONE SQUELCH"));
        // Matching at position 0 tests the start of the title and leaves open what follows HELP.
        EXPECT_EQ(title_text().rfind("SERVICE/SQUELCH-VOLUME ALIGNMENT/HELP", 0), 0u);
    });
    then(key::F10, [] { EXPECT_EQ(title_text(), "SERVICE/SQUELCH-VOLUME ALIGNMENT"); });
    EXPECT_EQ(run([this] { return open_screen(run_squelch_volume_screen, "SERVICE", texts); }),
              ScreenResult::ok);
}

}  // namespace
}  // namespace qn::test
