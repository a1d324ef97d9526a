// The Get/Save menu: everything that moves a workspace in or out.
#include "archive/modify_radio_id.h"
#include "archive/screens.h"
#include "core/results.h"
#include "flows/flows.h"
#include "ui/frame.h"
#include "ui/menu.h"

namespace qn {

void show_read_radio_result(int r) {
    if (r != 0)
        show_serial_bus_error(r);
    else
        show_pending_message(r);
}

void show_program_radio_result(int r) {
    if (r > 0)
        show_serial_bus_error(r);
    else
        show_pending_message(r);
}

namespace {

MenuDefinition get_save_menu() {
    MenuDefinition m{"GET-SAVE",   {},          "GETSVM.HLP", "NOMORE.HLP",
                     "GETSVK.HLP", "OTHER.HLP", RESULT_EXIT};
    m.keys[0] = {"HELP", "HELP"};
    m.keys[1] = {"READ Data from RADIO", "READ| RADIO", read_radio, show_read_radio_result};
    m.keys[2] = {"GET Workspace Data from Archive FILE", "GET|FILE", run_get_file_screen};
    m.keys[6] = {"SAVE Workspace Data to Archive FILE", "SAVE|FILE", run_save_file_screen};
    m.keys[7] = {"PROGRAM Data to RADIO", "PROGRAM|RADIO", program_radio,
                 show_program_radio_result};
    m.keys[8] = {"MODIFY Radio ID: Customer ID and Model Number", "MODIFY|ID", run_modify_radio_id};
    m.keys[9] = {"EXIT, Return to Main Menu", "  EXIT"};
    return m;
}

}  // namespace

int run_get_save_menu(std::string_view title_prefix) {
    static const MenuDefinition menu = get_save_menu();
    return run_menu(menu, title_prefix);
}

}  // namespace qn
