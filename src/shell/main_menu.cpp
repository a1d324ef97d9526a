/*
 * Builds the table for the root menu and runs it. Each key entry names the screen to open and,
 * where the serial bus will be timed, a step to run first; run_menu works from that table. The
 * table is built on the first call and reused by later ones.
 */
#include "shell/main_menu.h"

#include "alignment/screens.h"
#include "archive/screens.h"
#include "core/results.h"
#include "editing/screens.h"
#include "featurelist/feature_list.h"
#include "radiolink/serial_bus.h"
#include "shell/setup_screen.h"
#include "ui/menu.h"

namespace qn {
namespace {

// The Service and Get/Save menus and the Setup screen time the serial bus,
// so the interval timer is calibrated just before each opens.
MenuDefinition main_menu() {
    MenuDefinition m{"MAIN",      {},          "MAINM.HLP",       "NOMORE.HLP",
                     "MAINK.HLP", "OTHER.HLP", ScreenResult::exit};
    m.texts = MenuTexts::status_line;
    m.root = true;
    // F1 and F10 name no function to open, so handling them is left to run_menu. An entry whose
    // screen comes to use the bus timing needs before_open as well, as F2, F3 and F9 have.
    m.keys = {
        {key::F1, "HELP", "HELP"},
        {.key = key::F2,
         .description = "SERVICE: alignment",
         .label = "SERVICE",
         .open = run_service_menu,
         .before_open = timer_calibrate},
        {.key = key::F3,
         .description = "GET/SAVE/PROGRAM codeplug data from/to disk/codeplug",
         .label = "GET|SAVE",
         .open = run_get_save_menu,
         .before_open = timer_calibrate},
        {key::F4, "CHANGE/CREATE/VIEW radio codeplug data", "CHANGE", run_change_menu},
        {key::F5, "PRINT/Display Feature List", " PRINT/ | DISPLAY", run_feature_list},
        {.key = key::F9,
         .description = "SETUP computer configuration: drives, paths, com port",
         .label = "SETUP",
         .open = run_setup_screen,
         .before_open = timer_calibrate},
        {key::F10, "EXIT field tuning workbench, leave the program", " EXIT| PROGRAM"},
    };
    return m;
}

}  // namespace

// The title prefix is ignored because this menu is the root, and whatever ended run_menu, the
// caller gets exit.
ScreenResult run_main_menu(std::string_view) {
    static const MenuDefinition menu = main_menu();
    run_menu(menu, "");
    return ScreenResult::exit;
}

}  // namespace qn
