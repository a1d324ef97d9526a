#include "ui/menu.h"

#include <string>

#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr std::string_view MENU_PROMPT = "Select Function Key F1 - F10.";

// The menu's item for the key, or nullptr.
const MenuItem* item_of(const MenuDefinition& menu, int key_code) {
    for (const MenuItem& item : menu.keys)
        if (item.key == key_code) return &item;
    return nullptr;
}

void draw_menu(const MenuDefinition& menu, const std::string& title, const ScreenTexts& texts) {
    draw_screen_frame();
    show_screen_title(title);
    const bool left_texts = menu.texts == MenuTexts::status_line;
    if (left_texts) {
        show_prompt(MENU_PROMPT);
        show_message(texts.message);
        show_status(texts.status);
    }
    KeyTexts descriptions, labels;
    for (const MenuItem& item : menu.keys) {
        if (item.key < key::F1 || item.key > key::F10) continue;
        descriptions[std::size_t(item.key - key::F1)] = item.description;
        labels[std::size_t(item.key - key::F1)] = item.label;
    }
    show_key_list(descriptions);
    show_key_labels(labels);
    if (!left_texts) show_prompt(MENU_PROMPT);
}

// ScreenResult::ok without opening the screen when the note is not answered with F2.
ScreenResult open_item(ScreenTexts& texts, const MenuItem& item, std::string_view prefix) {
    if (!item.note.empty()) {
        const std::string keys = {char(key::F2), char(key::F10)};
        int pressed = 0;
        if (show_message_box(texts, item.note, keys, &pressed) != ScreenResult::ok ||
            pressed != key::F2)
            return ScreenResult::ok;
    }
    if (item.before_open) item.before_open();
    return open_screen(item.open, prefix, texts);
}

}  // namespace

ScreenResult open_screen(ScreenFunction screen, std::string_view title_prefix, ScreenTexts& texts) {
    ScreenOutcome outcome = screen(title_prefix, std::move(texts));
    texts = std::move(outcome.texts);
    return outcome.result;
}

void show_screen_message(ScreenResult, ScreenTexts& texts) {
    show_message(texts.message);
    texts.message.clear();
}

ScreenOutcome run_menu(const MenuDefinition& menu, std::string_view title_prefix) {
    const bool on_status_line = menu.texts == MenuTexts::status_line;
    ScreenTexts texts;
    const std::string title = make_title(title_prefix, menu.name);
    const std::string handed_on = menu.root ? "" : title;
    const std::string help_suffix = menu.root ? std::string(menu.name) + "/HELP" : "/HELP";
    ScreenResult result = menu.result_on_exit;
    bool redraw = true;
    ResultDisplay display = nullptr;
    ScreenResult shown_result = ScreenResult::ok;
    for (;;) {
        if (redraw) {
            draw_menu(menu, title, texts);
            if (display) display(shown_result, texts);
            // The main menu shows its status line once more before each key.
            if (menu.root) show_status(texts.status);
        }
        if (menu.root) texts = {};
        redraw = true;
        display = nullptr;
        const int key_code = get_key();
        texts.message.clear();
        if (on_status_line)
            texts.status.clear();
        else
            show_message(texts.message);

        ScreenResult r;
        if (key_code == key::F1) {
            r = show_help(texts, menu.main_help, menu.more_help, menu.keyboard_help,
                          menu.other_help, help_suffix, handed_on);
            if (!on_status_line) display = show_screen_message;
        } else if (key_code == key::F10 || (menu.root && key_code == key::ESC)) {
            break;
        } else if (key_code == key::ESC) {
            result = ScreenResult::escape;
            break;
        } else if (const MenuItem* found = item_of(menu, key_code);
                   found && found->open && key_code >= key::F2 && key_code <= key::F9) {
            const MenuItem& item = *found;
            r = open_item(texts, item, handed_on);
            if (!on_status_line)
                display = item.show_result ? item.show_result : show_screen_message;
        } else {
            if (on_status_line) {
                texts.status = NOT_VALID_ENTRY;
                show_status(texts.status);
            } else {
                texts.message = NOT_VALID_ENTRY;
                show_message(texts.message);
            }
            redraw = false;
            continue;
        }
        if (menu.root) continue;
        if (r == ScreenResult::escape) {
            result = ScreenResult::escape;
            break;
        }
        if (r == ScreenResult::exit) break;
        shown_result = r;
    }
    if (on_status_line) texts.message.clear();
    texts.status.clear();
    return {result, std::move(texts)};
}

}  // namespace qn
