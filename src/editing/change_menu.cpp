// The Change menu: the door to every screen that edits the workspace. It
// edits nothing itself.
#include <string>

#include "editing/screens.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"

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
int open_bandsplit_screen(std::string_view title_prefix) {
    const std::string keys = {char(key::F2), char(key::F10)};
    int pressed = 0;
    if (show_message_box(BANDSPLIT_NOTE_BOX, keys, &pressed) != RESULT_OK) return RESULT_OK;
    if (pressed != key::F2) return RESULT_OK;
    return run_bandsplit_screen(title_prefix);
}

struct ChangeMenuKey {
    std::string_view description;  // in the key list
    std::string_view label;        // under the key; '|' separates its lines
    int (*open)(std::string_view title_prefix);  // nullptr: not a valid entry
};

// F1..F10. F1 and F10 are handled by the loop; a screen not built yet has
// nullptr and answers "Not a Valid Entry.".
constexpr ChangeMenuKey KEYS[10] = {
    {"HELP", "HELP", nullptr},
    {"CG Table", "CG", nullptr},
    {"SEQUITONE-XT Table", "SEQUI|TONE", nullptr},
    {"SIGNALLING:  Digital and DTMF  (Requires Signalling Option)", "SIGNAL", nullptr},
    {"PER RADIO:  Radio Options", " PER| RADIO", nullptr},
    {"PER CHANNEL:  Frequency and Channel Options", " PER| CHANNEL", run_per_channel_screen},
    {"", "", nullptr},
    {"SCAN:  Features and Channels", "SCAN", nullptr},
    {"BANDSPLIT", " BANDSPLIT", open_bandsplit_screen},
    {"EXIT, Return to Main Menu", "  EXIT", nullptr},
};

void draw_change_menu(const std::string& title) {
    draw_screen_frame();
    show_screen_title(title);
    show_prompt("Select Function Key F1 - F10.");
    show_message(pending_message);
    show_status(status_text);
    KeyTexts descriptions, labels;
    for (int i = 0; i < 10; ++i) {
        descriptions[std::size_t(i)] = KEYS[i].description;
        labels[std::size_t(i)] = KEYS[i].label;
    }
    show_key_list(descriptions);
    show_key_labels(labels);
}

}  // namespace

int run_change_menu(std::string_view title_prefix) {
    const std::string title = make_title(title_prefix, "CHANGE");
    pending_message.clear();
    status_text.clear();
    int result = RESULT_OK;
    bool redraw = true;
    for (;;) {
        if (redraw) draw_change_menu(title);
        redraw = true;
        const int key_code = get_key();
        pending_message.clear();
        status_text.clear();

        int r;
        if (key_code == key::F1) {
            r = show_help("CHGM.HLP", "NOMORE.HLP", "CHGK.HLP", "OTHER.HLP", "/HELP", title);
        } else if (key_code == key::F10) {
            break;
        } else if (key_code == key::ESC) {
            result = RESULT_ESCAPE;
            break;
        } else if (key_code >= key::F2 && key_code <= key::F9 && KEYS[key_code - key::F1].open) {
            r = KEYS[key_code - key::F1].open(title);
        } else {
            status_text = NOT_VALID_ENTRY;
            show_status(status_text);
            redraw = false;
            continue;
        }
        if (r == RESULT_ESCAPE) {
            result = RESULT_ESCAPE;
            break;
        }
    }
    pending_message.clear();
    status_text.clear();
    return result;
}

}  // namespace qn
