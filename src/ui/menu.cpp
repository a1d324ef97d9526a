#include "ui/menu.h"

#include <string>

#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

void draw_menu(const MenuDefinition& menu, const std::string& title) {
    draw_screen_frame();
    show_screen_title(title);
    KeyTexts descriptions, labels;
    for (int i = 0; i < 10; ++i) {
        descriptions[i] = menu.keys[i].description;
        labels[i] = menu.keys[i].label;
    }
    show_key_list(descriptions);
    show_key_labels(labels);
    show_prompt("Select Function Key F1 - F10.");
}

}  // namespace

void show_pending_message(int) {
    show_message(pending_message);
    pending_message.clear();
}

int run_menu(const MenuDefinition& menu, std::string_view title_prefix) {
    pending_message.clear();
    status_text.clear();
    const std::string title = make_title(title_prefix, menu.name);
    int result = menu.result_on_exit;
    draw_menu(menu, title);
    for (;;) {
        const int key_code = get_key();
        pending_message.clear();
        show_message(pending_message);

        int r;
        ResultDisplay display = show_pending_message;
        if (key_code == key::F1) {
            r = show_help(menu.main_help, menu.more_help, menu.keyboard_help, menu.other_help,
                          "/HELP", title);
        } else if (key_code == key::F10) {
            break;
        } else if (key_code == key::ESC) {
            result = RESULT_ESCAPE;
            break;
        } else if (key_code >= key::F2 && key_code <= key::F9 &&
                   menu.keys[key_code - key::F1].open) {
            const MenuItem& item = menu.keys[key_code - key::F1];
            r = item.open(title);
            if (item.show_result) display = item.show_result;
        } else {
            pending_message = NOT_VALID_ENTRY;
            show_message(pending_message);
            continue;
        }
        if (r == RESULT_ESCAPE) {
            result = RESULT_ESCAPE;
            break;
        }
        if (r == RESULT_EXIT) break;
        draw_menu(menu, title);
        display(r);
    }
    status_text.clear();
    return result;
}

}  // namespace qn
