// The Change menu: the door to every screen that edits the workspace. It
// edits nothing itself.
#include "core/results.h"
#include "editing/screens.h"
#include "ui/menu.h"

namespace qn {
namespace {

constexpr std::string_view BANDSPLIT_NOTE_BOX =
    "NOTE:  Each BANDSPLIT requires a unique RF Transceiver.|"
    "      Selecting an incorrect Bandsplit will cause|"
    "             the radio to be inoperative.||"
    "        Press F2 to Enter the Bandsplit Screen.|"
    "        Press F10 to Remain in the Change Menu.";

// A new bandsplit makes the radio inoperative when it does not match the
// transceiver, so the bandsplit screen is only reached through a note.
MenuDefinition change_menu() {
    MenuDefinition m{"CHANGE",   {},          "CHGM.HLP",      "NOMORE.HLP",
                     "CHGK.HLP", "OTHER.HLP", ScreenResult::ok};
    m.texts = MenuTexts::status_line;
    m.keys = {
        {key::F1, "HELP", "HELP"},
        {key::F2, "CG Table", "CG", run_cg_table_screen},
        {key::F3, "SEQUITONE-XT Table", "SEQUI|TONE", run_sx_table_screen},
        {key::F4, "SIGNALLING:  Digital and DTMF  (Requires Signalling Option)", "SIGNAL",
         run_signalling_menu},
        {key::F5, "PER RADIO:  Radio Options", " PER| RADIO", run_per_radio_screen},
        {key::F6, "PER CHANNEL:  Frequency and Channel Options", " PER| CHANNEL",
         run_per_channel_screen},
        {key::F8, "SCAN:  Features and Channels", "SCAN", run_scan_screen},
        {.key = key::F9,
         .description = "BANDSPLIT",
         .label = " BANDSPLIT",
         .open = run_bandsplit_screen,
         .note = BANDSPLIT_NOTE_BOX},
        {key::F10, "EXIT, Return to Main Menu", "  EXIT"},
    };
    return m;
}

}  // namespace

// A menu starts with no texts of its own, whatever its opener shows.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the screens' common signature
ScreenOutcome run_change_menu(std::string_view title_prefix, ScreenTexts) {
    static const MenuDefinition menu = change_menu();
    return run_menu(menu, title_prefix);
}

}  // namespace qn
