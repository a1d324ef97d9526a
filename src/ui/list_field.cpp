#include <algorithm>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

// The keys that end the field by the flags; Action::none for those it takes.
KeyActionTables list_key_tables(Flags<ListFlag> flags) {
    auto when = [flags](ListFlag flag, Action action) {
        return flags.has(flag) ? action : Action::none;
    };
    return field_key_tables({{key::UP, Action::none},
                             {key::DOWN, Action::none},
                             {key::F3, when(ListFlag::f3, Action::list_key_f3)},
                             {key::F5, when(ListFlag::f5, Action::key_f5)},
                             {key::F7, when(ListFlag::f7, Action::key_f7)},
                             {key::F8, when(ListFlag::f8, Action::commit)}});
}

}  // namespace

Action edit_list_field(int row, int column, Choices choices, char& value, Flags<ListFlag> flags) {
    const int count = int(choices.size());
    int index = std::max(find_choice(choices, value), 0);
    int longest = 0;
    for (const Choice& c : choices) longest = std::max(longest, int(c.text.size()));
    highlight_field(row, column - 1, longest + 2);

    const KeyActionTables tables = list_key_tables(flags);
    Action action;
    for (;;) {
        const int key = get_key();
        if ((action = key_to_action(key, tables)) != Action::none) break;
        if ((key == key::UP || key == key::DOWN) && count > 0) {
            index = key == key::UP ? (index + 1) % count : (index + count - 1) % count;
            print_at(row, column, choices[std::size_t(index)].text);
            highlight_field(row, column - 1, longest + 2);
            value = choices[std::size_t(index)].code;
        } else {
            show_message(NOT_VALID_ENTRY);
        }
    }
    if (!flags.has(ListFlag::keep_highlight)) unhighlight_field(row, column - 1, longest + 2);
    return action;
}

}  // namespace qn
