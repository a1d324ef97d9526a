/*
 * Draws a one-byte workspace setting as the text of its matching choice and lets the user step it
 * with Up and Down. Each editor lights the field, shows the value, turns a key into an action and
 * returns it. edit_choice_field leaves the byte alone, toggle_choice_field swaps two codes and
 * returns after one key, and cycle_choice_field keeps reading keys while they are Up or Down.
 * Changes go straight into the workspace byte, so leaving the field by another key does not undo
 * them.
 */
#include <string>

#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "workspace/buffers.h"

namespace qn {
namespace {

// A byte outside the workspace reads as 0 and is never written.
char workspace_byte(std::size_t offset) {
    if (!workspace || offset >= WORKSPACE_SIZE) return 0;
    return char(workspace->bytes[offset]);
}

void set_workspace_byte(std::size_t offset, char code) {
    if (workspace && offset < WORKSPACE_SIZE) workspace->bytes[offset] = std::uint8_t(code);
}

// The highlight covers the first text and a cell on either side.
int field_width(Choices choices) {
    // A first text of 8 characters gives 10 cells, which is why callers start the highlight at
    // column - 1. Only the first text is measured, so a longer one further down the list would run
    // past the lit area.
    return (choices.empty() ? 0 : int(choices[0].text.size())) + 2;
}

// The screen still wants the field lit while the value is being stepped.
bool keeps_highlight(Action action) {
    return action == Action::none || action == Action::not_defined || action == Action::up ||
           action == Action::down;
}

}  // namespace

int find_choice(Choices choices, char code) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].code == code) return int(i);
    return -1;
}

int show_choice_value(int row, int column, std::size_t offset, Choices choices) {
    if (choices.empty()) return -1;
    const int index = find_choice(choices, workspace_byte(offset));
    // An unknown byte shows as question marks as wide as the first text. The -1 returned with it
    // tells cycle_choice_field that there is no current place to step from.
    if (index >= 0)
        print_at(row, column, choices[std::size_t(index)].text);
    else
        print_at(row, column, std::string(choices[0].text.size(), '?'));
    return index;
}

Action edit_choice_field(ScreenTexts& texts, const ChoiceField& field,
                         const KeyActionTables& tables) {
    const auto [row, column, offset, choices, flags] = field;
    if (!flags.has(ChoiceFlag::no_highlight))
        highlight_field(row, column - 1, field_width(choices));
    show_choice_value(row, column, offset, choices);
    const Action action = key_to_action(get_key(), tables);
    texts.status.clear();
    if (!keeps_highlight(action) && !flags.has(ChoiceFlag::keep_highlight))
        unhighlight_field(row, column - 1, field_width(choices));
    return action;
}

Action toggle_choice_field(ScreenTexts& texts, const ChoiceField& field,
                           const KeyActionTables& tables) {
    const auto [row, column, offset, choices, flags] = field;
    if (!flags.has(ChoiceFlag::no_highlight))
        highlight_field(row, column - 1, field_width(choices));
    show_choice_value(row, column, offset, choices);
    Action action = key_to_action(get_key(), tables);
    if ((action == Action::up || action == Action::down) && choices.size() >= 2) {
        const char now = workspace_byte(offset);
        // Everything but the first code turns into the first code. With codes E and D, E becomes
        // D, while D or a stray byte becomes E; a third choice is never reached from here.
        set_workspace_byte(offset, now == choices[0].code ? choices[1].code : choices[0].code);
        show_choice_value(row, column, offset, choices);
    }
    if (action == Action::none) action = Action::not_defined;
    if (action == Action::not_defined)
        texts.status = NOT_VALID_ENTRY;
    else
        texts.status.clear();
    show_status(texts.status);
    if (!keeps_highlight(action) && !flags.has(ChoiceFlag::keep_highlight))
        unhighlight_field(row, column - 1, field_width(choices));
    return action;
}

Action cycle_choice_field(ScreenTexts& texts, const ChoiceField& field,
                          const KeyActionTables& tables) {
    const int row = field.row, column = field.column;
    const std::size_t offset = field.offset;
    const Choices choices = field.choices;
    const int count = int(choices.size());
    highlight_field(row, column - 1, field_width(choices));
    int index = show_choice_value(row, column, offset, choices);

    Action action;
    for (;;) {
        action = key_to_action(get_key(), tables);
        // An empty list leaves the loop at once, which also keeps the modulo below from dividing
        // by zero.
        if ((action != Action::up && action != Action::down) || count == 0) break;
        // A byte that is none of the codes starts from the first (Up) or last (Down).
        if (action == Action::up)
            index = index < 0 ? 0 : (index + 1) % count;
        else
            index = index < 0 ? count - 1 : (index + count - 1) % count;
        // Stepping wraps at both ends: with three choices Up from 2 gives 0, and Down from 0 gives
        // (0 + 3 - 1) % 3 = 2. Adding count first keeps the Down sum from going negative.
        set_workspace_byte(offset, choices[std::size_t(index)].code);
        show_choice_value(row, column, offset, choices);
    }
    if (action == Action::none || action == Action::not_defined)
        texts.status = NOT_VALID_ENTRY;
    else
        texts.status.clear();
    if (action != Action::none && action != Action::not_defined)
        unhighlight_field(row, column - 1, field_width(choices));
    return action;
}

}  // namespace qn
