#include "shell/main_menu.h"

#include "archive/screens.h"
#include "editing/screens.h"
#include "radiolink/serial_bus.h"
#include "shell/setup_screen.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr KeyTexts DESCRIPTIONS = {
    "HELP",
    "SERVICE: alignment",
    "GET/SAVE/PROGRAM codeplug data from/to disk/codeplug",
    "CHANGE/CREATE/VIEW radio codeplug data",
    "PRINT/Display Feature List",
    "",
    "",
    "",
    "SETUP computer configuration: drives, paths, com port",
    "EXIT field tuning workbench, return to DOS",
};
constexpr KeyTexts LABELS = {"HELP", "SERVICE", "GET|SAVE", "CHANGE", " PRINT/ | DISPLAY",
                             "",     "",        "",         "SETUP",  "  EXIT|  TO DOS"};

// The screens behind F2-F5 and F9, in key order; nullptr until they exist.
// The Service and Get/Save menus and the Setup screen time the serial bus,
// so the interval timer is calibrated just before each opens.
using Screen = int (*)(std::string_view);
struct Target {
    int key_code;
    Screen open;
    bool calibrate_timer;
};
constexpr Target TARGETS[] = {
    {key::F2, nullptr, true},          {key::F3, run_get_save_menu, true},
    {key::F4, run_change_menu, false}, {key::F5, nullptr, false},
    {key::F9, run_setup_screen, true},
};

const Target* target_of(int key_code) {
    for (const Target& t : TARGETS)
        if (t.key_code == key_code && t.open) return &t;
    return nullptr;
}

void draw_main_menu() {
    draw_screen_frame();
    show_screen_title("MAIN");
    show_prompt("Select Function Key F1 - F10.");
    show_message(pending_message);
    show_status(status_text);
    show_key_list(DESCRIPTIONS);
    show_key_labels(LABELS);
}

}  // namespace

int run_main_menu(std::string_view) {
    int result = 0;
    bool redraw = true;
    pending_message.clear();
    status_text.clear();
    while (result != RESULT_EXIT) {
        if (redraw) draw_main_menu();
        redraw = true;
        show_status(status_text);
        pending_message.clear();
        status_text.clear();

        const int key_code = get_key();
        if (key_code == key::F1) {
            show_help("MAINM.HLP", "NOMORE.HLP", "MAINK.HLP", "OTHER.HLP", "MAIN/HELP", "");
        } else if (key_code == key::F10 || key_code == key::ESC) {
            result = RESULT_EXIT;
            redraw = false;
        } else if (const Target* target = target_of(key_code)) {
            if (target->calibrate_timer) timer_calibrate();
            target->open("");
        } else {
            status_text = NOT_VALID_ENTRY;
            redraw = false;
        }
    }
    return RESULT_EXIT;
}

}  // namespace qn
