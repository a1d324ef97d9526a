// The Service menu: the door to the alignment screens. It aligns nothing
// itself.
#include "alignment/screens.h"
#include "core/results.h"
#include "ui/frame.h"
#include "ui/menu.h"

namespace qn {
namespace {

MenuDefinition service_menu() {
    MenuDefinition m{"SERVICE",  {},          "SVCM.HLP",      "NOMORE.HLP",
                     "SVCK.HLP", "OTHER.HLP", ScreenResult::ok};
    m.texts = MenuTexts::status_line;
    m.keys = {
        {key::F1, "HELP", "HELP"},
        {key::F3, "SQUELCH and VOLUME Alignment", " SQUELCH|VOLUME", run_squelch_volume_screen},
        {key::F5, "RADIO WIDE DEVIATION Alignment", "RADIO|DEVIATION", run_wide_deviation_screen},
        {key::F7, "CHANNEL DEVIATION Alignment", "CHANNEL|DEVIATION", run_channel_deviation_screen},
        {key::F9, "SIGNALLING DEVIATION Alignment  (Requires Signalling Option)",
         "SIGNALLING|DEVIATION", run_signalling_deviation_screen},
        {key::F10, "EXIT, Return to Main Menu", "  EXIT"},
    };
    return m;
}

}  // namespace

// A menu starts with no texts of its own, whatever its opener shows.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the screens' common signature
ScreenOutcome run_service_menu(std::string_view title_prefix, ScreenTexts) {
    static const MenuDefinition menu = service_menu();
    return run_menu(menu, title_prefix);
}

}  // namespace qn
