// The signalling menu: its keys, the interlock between singletone and
// digital signalling, help, and how F10 and Esc come back through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/screens.h"
#include "editing/signalling_support.h"
#include "platform/screen.h"

namespace qn {
namespace {

using namespace qn::test;

constexpr const char* SIGNALLING_IN_USE =
    "DIGITAL SIGNALLING (SIGNALLING TYPE) must be disabled before";
constexpr const char* SINGLETONE_IN_USE = "SINGLETONE must be disabled before";

class SignallingMenuTest : public EditingTest {
protected:
    ScreenResult run_menu() {
        return run([this] { return open_screen(run_signalling_menu, "CHANGE", texts); });
    }
};

TEST_F(SignallingMenuTest, LayoutOnTheSimulatedRadio) {
    decode_simulated_radio(ws);
    // The check hangs on F10 because the menu can be looked at while it waits for a key; the same
    // F10 then ends it with ok.
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIGNALLING");
        expect_golden_screen("signalling_menu");
    });
    EXPECT_EQ(run_menu(), ScreenResult::ok);
}

TEST_F(SignallingMenuTest, SingletoneOpensOnlyWithoutASignallingType) {
    // One combination is refused: a signalling type other than N while singletone is D. With S and
    // D, F2 brings up the box; with S and E it opens the screen.
    struct Case {
        char signalling_type;
        char singletone;
        bool opens;
    } cases[] = {
        {'N', 'D', true},
        {'S', 'D', false},
        {'T', 'D', false},
        {'G', 'D', false},
        {'H', 'D', false},
        {'N', 'E', true},
        // Both already in use: the screen opens so that one can be turned off.
        {'S', 'E', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((std::string{c.signalling_type, c.singletone}));
        start_headless();
        set_field_char(ws, wsf::signalling_type, c.signalling_type);
        set_field_char(ws, wsf::singletone, c.singletone);
        script_keys({key::F2});
        if (c.opens) {
            // This F10 leaves the singletone screen; the one queued below leaves the menu.
            then(key::F10, [] { EXPECT_EQ(title_text(), "CHANGE/SIG/SINGLETONE"); });
        } else {
            then(key::ENTER, [] {
                EXPECT_TRUE(screen_shows(SIGNALLING_IN_USE));
                EXPECT_TRUE(screen_shows("SINGLETONE may be enabled."));
                EXPECT_TRUE(screen_shows("Press any key to continue."));
            });
        }
        // Whether a screen or the box was closed, the menu must be drawn again with nothing of the
        // box left over.
        then(key::F10, [] {
            EXPECT_EQ(title_text(), "CHANGE/SIGNALLING");
            EXPECT_FALSE(screen_shows(SIGNALLING_IN_USE));
            EXPECT_TRUE(screen_shows("F2  - SINGLETONE"));
        });
        EXPECT_EQ(run_menu(), ScreenResult::ok);
        EXPECT_EQ(field_char(ws, wsf::signalling_type), c.signalling_type);
    }
}

// The digital signalling screen is opened through the interlock with the
// screen given; a stand-in here records that it ran.
std::vector<std::string> opened;
// Gives escape because a refusal gives ok, so the result tells whether the screen ran. The list it
// adds to outlives a table case and has to be cleared before the next.
ScreenOutcome stand_in_screen(std::string_view title_prefix, ScreenTexts texts) {
    opened.emplace_back(title_prefix);
    return {ScreenResult::escape, std::move(texts)};
}

TEST_F(SignallingMenuTest, DigitalSignallingOpensOnlyWithSingletoneOff) {
    struct Case {
        char singletone;
        char signalling_type;
        bool opens;
    } cases[] = {
        {'D', 'N', true},
        {'E', 'N', false},
        {'D', 'S', true},
        // Both already in use: the screen opens so that one can be turned off.
        {'E', 'S', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((std::string{c.singletone, c.signalling_type}));
        start_headless();
        opened.clear();
        set_field_char(ws, wsf::singletone, c.singletone);
        set_field_char(ws, wsf::signalling_type, c.signalling_type);
        // Stays empty if the box never asked for a key, so a box that did not come up is told
        // apart from one with the wrong text.
        std::string box;
        if (!c.opens) {
            then(key::ESC, [&box] {
                box = screen_shows(SINGLETONE_IN_USE) &&
                              screen_shows("DIGITAL SIGNALLING may be enabled.")
                          ? "shown"
                          : "missing";
            });
        }
        const ScreenResult r = run([this] {
            return open_digital_signalling(stand_in_screen, "CHANGE/SIGNALLING", texts).result;
        });
        if (c.opens) {
            EXPECT_EQ(r, ScreenResult::escape);  // the screen's own result
            EXPECT_EQ(opened, std::vector<std::string>{"CHANGE/SIGNALLING"});
        } else {
            EXPECT_EQ(r, ScreenResult::ok);  // even when the box is closed with Esc
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(box, "shown");
        }
        EXPECT_EQ(field_char(ws, wsf::singletone), c.singletone);
    }
}

TEST_F(SignallingMenuTest, KeysWithoutAScreenAreRefusedOnTheStatusLine) {
    // Each key is checked when the menu waits for the next one.
    script_keys({key::F4});
    // Each check covers the key before it: the one on F5 sees the refusal of F4, the one on F10
    // that of x. F10 itself is accepted, which leaves five refusals and five bells.
    for (int k : {key::F5, key::F6, key::F9, int('x'), key::F10}) {
        then(k, [] {
            EXPECT_EQ(status_line(), "Not a Valid Entry.");
            EXPECT_EQ(title_text(), "CHANGE/SIGNALLING");
        });
    }
    const long bells = platform::bell_count();
    EXPECT_EQ(run_menu(), ScreenResult::ok);
    EXPECT_EQ(platform::bell_count(), bells + 5);
    EXPECT_TRUE(texts.status.empty());
}

TEST_F(SignallingMenuTest, HelpAndTheScreenBelowReturnToTheMenu) {
    script_keys({key::F1});
    // The three F10s close one level each: the help, the singletone screen, then the menu.
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIGNALLING/HELP");
        EXPECT_TRUE(screen_shows("SIGNALLING MENU"));
    });
    script_keys({key::F2});
    then(key::F10, [] { EXPECT_EQ(title_text(), "CHANGE/SIG/SINGLETONE"); });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIGNALLING");
        EXPECT_EQ(prompt_line(0), "Select Function Key F1 - F10.");
    });
    EXPECT_EQ(run_menu(), ScreenResult::ok);
}

TEST_F(SignallingMenuTest, EscFromAnyDepthEndsTheMenuAndTheChangeMenu) {
    struct Case {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"Esc on the menu", {key::ESC}},
        {"Esc in the menu's help", {key::F1, key::ESC}},
        {"Esc on the singletone screen", {key::F2, key::ESC}},
        {"Esc in the singletone screen's help", {key::F2, key::F1, key::ESC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_headless();
        // One Esc is queued per run, so a level that waited for another key instead of passing
        // escape on would find none in the script. F2, F1, Esc has to come up through the help,
        // the singletone screen and the menu.
        for (int k : c.keys) script_keys({k});
        EXPECT_EQ(run_menu(), ScreenResult::escape);
        // The same from the Change menu's F4: straight through it.
        start_headless();
        script_keys({key::F4});
        for (int k : c.keys) script_keys({k});
        EXPECT_EQ(run([this] { return open_screen(run_change_menu, "", texts); }),
                  ScreenResult::escape);
    }
}

}  // namespace
}  // namespace qn
