/*
 * Lets the user step through a list of choices with Up and Down until a key with an action ends
 * the field. Each step writes the new code to the caller's value at once, so leaving with Esc does
 * not bring the old one back. The flags decide which function keys may end the field.
 */
#include <algorithm>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

// The keys that end the field by the flags; ACTION_NONE for those it takes.
KeyActionTables list_key_tables(unsigned flags) {
    // Without its flag a key gets ACTION_NONE, so it stays in the field and brings the not-valid
    // message.
    auto when = [flags](unsigned flag, int action) { return flags & flag ? action : ACTION_NONE; };
    return field_key_tables({{key::UP, ACTION_NONE},
                             {key::DOWN, ACTION_NONE},
                             {key::F3, when(LIST_F3, ACTION_LIST_KEY_F3)},
                             {key::F5, when(LIST_F5, ACTION_KEY_F5)},
                             {key::F7, when(LIST_F7, ACTION_KEY_F7)},
                             {key::F8, when(LIST_F8, ACTION_COMMIT)}});
}

}  // namespace

int edit_list_field(int row, int column, Choices choices, char& value, unsigned flags) {
    const int count = int(choices.size());
    // A negative search result starts at the first choice, but value stays as it was until an
    // arrow is pressed.
    int index = std::max(find_choice(choices, value), 0);
    int longest = 0;
    for (const Choice& c : choices) longest = std::max(longest, int(c.text.size()));
    highlight_field(row, column - 1, longest + 2);

    const KeyActionTables tables = list_key_tables(flags);
    int action;
    for (;;) {
        const int key = get_key();
        if ((action = key_to_action(key, tables)) != ACTION_NONE) break;
        if ((key == key::UP || key == key::DOWN) && count > 0) {
            // Up goes forward and Down back, both wrapping: with three choices, Up from 2 gives 0
            // and Down from 0 gives (0 + 2) % 3 = 2. Adding count first keeps the sum from going
            // negative, and the test above keeps an empty list from dividing by zero.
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
