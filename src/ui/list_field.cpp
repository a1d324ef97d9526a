#include <algorithm>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

int list_action(int key, unsigned flags) {
    if (const int action = leaving_key_action(key); action >= 0) return action;
    if (const int action = moving_key_action(key); action >= 0) return action;
    switch (key) {
        case key::F3:
            return flags & LIST_F3 ? ACTION_LIST_KEY_F3 : -1;
        case key::F5:
            return flags & LIST_F5 ? ACTION_KEY_F5 : -1;
        case key::F7:
            return flags & LIST_F7 ? ACTION_KEY_F7 : -1;
        case key::F8:
            return flags & LIST_F8 ? ACTION_COMMIT : -1;
        default:
            return -1;
    }
}

}  // namespace

int edit_list_field(int row, int column, Choices choices, char& value, unsigned flags) {
    const int count = int(choices.size());
    int index = std::max(find_choice(choices, value), 0);
    int longest = 0;
    for (const Choice& c : choices) longest = std::max(longest, int(c.text.size()));
    highlight_field(row, column - 1, longest + 2);

    int action;
    for (;;) {
        const int key = get_key();
        if ((action = list_action(key, flags)) >= 0) break;
        if ((key == key::UP || key == key::DOWN) && count > 0) {
            index = key == key::UP ? (index + 1) % count : (index + count - 1) % count;
            print_at(row, column, choices[std::size_t(index)].text);
            highlight_field(row, column - 1, longest + 2);
            value = choices[std::size_t(index)].code;
        } else {
            show_message(NOT_VALID_ENTRY);
        }
    }
    if (!(flags & LIST_KEEP_HIGHLIGHT)) unhighlight_field(row, column - 1, longest + 2);
    return action;
}

}  // namespace qn
