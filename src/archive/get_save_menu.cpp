// The Get/Save menu: everything that moves a workspace in or out.
#include "archive/modify_radio_id.h"
#include "archive/screens.h"
#include "core/results.h"
#include "flows/flows.h"
#include "ui/frame.h"
#include "ui/menu.h"

namespace qn {

void show_read_radio_result(ScreenResult result, ScreenTexts& texts) {
    const int r = result_code(result);
    if (r != 0)
        show_serial_bus_error(texts, r);
    else
        show_screen_message(result, texts);
}

void show_program_radio_result(ScreenResult result, ScreenTexts& texts) {
    const int r = result_code(result);
    if (r > 0)
        show_serial_bus_error(texts, r);
    else
        show_screen_message(result, texts);
}

namespace {

// The flows return bus codes; the menu hands them to the displays above.
ScreenOutcome read_radio_screen(std::string_view title_prefix, ScreenTexts texts) {
    const ScreenResult result = screen_result(read_radio(texts, title_prefix));
    return {result, std::move(texts)};
}
ScreenOutcome program_radio_screen(std::string_view title_prefix, ScreenTexts texts) {
    const ScreenResult result = screen_result(program_radio(texts, title_prefix));
    return {result, std::move(texts)};
}

MenuDefinition get_save_menu() {
    MenuDefinition m{"GET-SAVE",   {},          "GETSVM.HLP",      "NOMORE.HLP",
                     "GETSVK.HLP", "OTHER.HLP", ScreenResult::exit};
    m.keys = {
        {key::F1, "HELP", "HELP"},
        {key::F2, "READ Data from RADIO", "READ| RADIO", read_radio_screen, show_read_radio_result},
        {key::F3, "GET Workspace Data from Archive FILE", "GET|FILE", run_get_file_screen},
        {key::F7, "SAVE Workspace Data to Archive FILE", "SAVE|FILE", run_save_file_screen},
        {key::F8, "PROGRAM Data to RADIO", "PROGRAM|RADIO", program_radio_screen,
         show_program_radio_result},
        {key::F9, "MODIFY Radio ID: Customer ID and Model Number", "MODIFY|ID",
         run_modify_radio_id},
        {key::F10, "EXIT, Return to Main Menu", "  EXIT"},
    };
    return m;
}

}  // namespace

// A menu starts with no texts of its own, whatever its opener shows.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the screens' common signature
ScreenOutcome run_get_save_menu(std::string_view title_prefix, ScreenTexts) {
    static const MenuDefinition menu = get_save_menu();
    return run_menu(menu, title_prefix);
}

}  // namespace qn
