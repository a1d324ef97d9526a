// The signalling menu: singletone, digital signalling and the DTMF screens.
// Singletone and digital signalling share the front cover's bytes, so the
// menu opens neither while the other is in use. A workspace that already
// has both (from a radio or a file) gets both screens, or neither could be
// put right.
#include "core/results.h"
#include "editing/screens.h"
#include "ui/frame.h"
#include "ui/menu.h"
#include "workspace/buffers.h"
#include "workspace/record.h"

namespace qn {
namespace {

constexpr std::string_view SIGNALLING_IN_USE_BOX =
    "DIGITAL SIGNALLING (SIGNALLING TYPE) must be disabled before|"
    "                SINGLETONE may be enabled.||"
    "                Press any key to continue.";
constexpr std::string_view SINGLETONE_IN_USE_BOX =
    "SINGLETONE must be disabled before|"
    "DIGITAL SIGNALLING may be enabled.||"
    "    Press any key to continue.";

bool singletone_on() {
    return field_char(*workspace, wsf::singletone) == 'E';
}
bool signalling_type_set() {
    return field_char(*workspace, wsf::signalling_type) != 'N';
}

// A menu entry for a screen behind an interlock: the menu's table holds
// plain screen functions.
template <ScreenFunction screen>
ScreenOutcome unless_signalling_type(std::string_view title_prefix, ScreenTexts texts) {
    return open_singletone(screen, title_prefix, std::move(texts));
}
template <ScreenFunction screen>
ScreenOutcome unless_singletone(std::string_view title_prefix, ScreenTexts texts) {
    return open_digital_signalling(screen, title_prefix, std::move(texts));
}

MenuDefinition signalling_menu() {
    MenuDefinition m{"/SIGNALLING", {},          "CHGSIGM.HLP",   "NOMORE.HLP",
                     "CHGSIGK.HLP", "OTHER.HLP", ScreenResult::ok};
    m.texts = MenuTexts::status_line;
    m.keys = {
        {key::F1, "HELP", "HELP"},
        {key::F2, "SINGLETONE", "SINGLE-|TONE   ", unless_signalling_type<run_singletone_screen>},
        {key::F3, "DIGITAL SIGNALLING", " DIGITAL|  SIGNALLING",
         unless_singletone<run_digital_signalling_screen>},
        {key::F7, "DTMF PHONE NUMBERS", "DTMF|PH NUM", run_phone_numbers_screen},
        {key::F8, "DTMF OPTIONS", "DTMF| OPTIONS", run_dtmf_options_screen},
        {key::F10, "EXIT, Return to Change Menu", "   EXIT"},
    };
    return m;
}

}  // namespace

ScreenOutcome open_singletone(ScreenFunction screen, std::string_view title_prefix,
                              ScreenTexts texts) {
    if (signalling_type_set() && !singletone_on()) {
        show_message_box(texts, SIGNALLING_IN_USE_BOX, "*");
        return {ScreenResult::ok, std::move(texts)};
    }
    return screen(title_prefix, std::move(texts));
}

ScreenOutcome open_digital_signalling(ScreenFunction screen, std::string_view title_prefix,
                                      ScreenTexts texts) {
    if (singletone_on() && !signalling_type_set()) {
        show_message_box(texts, SINGLETONE_IN_USE_BOX, "*");
        return {ScreenResult::ok, std::move(texts)};
    }
    return screen(title_prefix, std::move(texts));
}

// A menu starts with no texts of its own, whatever its opener shows.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the screens' common signature
ScreenOutcome run_signalling_menu(std::string_view title_prefix, ScreenTexts) {
    static const MenuDefinition menu = signalling_menu();
    return run_menu(menu, title_prefix);
}

}  // namespace qn
