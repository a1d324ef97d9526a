#include "ui/keys.h"

#include <algorithm>

namespace qn {

void init_function_key_actions(KeyActionTables& tables) {
    tables.function_key_actions.fill(Action::not_defined);
}

void init_special_key_actions(KeyActionTables& tables) {
    tables.special_key_actions = {Action::help,       Action::exit,       Action::escape,
                                  Action::next_field, Action::next_field, Action::previous_field,
                                  Action::home,       Action::end,        Action::page_up,
                                  Action::page_down,  Action::up,         Action::down};
}

void bind_key(KeyActionTables& tables, int key_code, Action action) {
    const KeyClass k = classify_key(key_code);
    if (k.kind > 0) tables.function_key_actions[std::size_t(k.index)] = action;
    if (k.kind < 0) tables.special_key_actions[std::size_t(k.index)] = action;
}

KeyActionTables screen_key_tables(std::initializer_list<KeyBinding> bindings) {
    KeyActionTables t;
    init_function_key_actions(t);
    init_special_key_actions(t);
    for (const KeyBinding& b : bindings) bind_key(t, b.key_code, b.action);
    return t;
}

const KeyActionTables& form_key_tables() {
    static const KeyActionTables tables = screen_key_tables(
        {{key::PAGE_UP, Action::not_defined}, {key::PAGE_DOWN, Action::not_defined}});
    return tables;
}

KeyClass classify_key(int key_code) {
    for (int i = 0; i < int(FUNCTION_KEY_LIST.size()); ++i)
        if (FUNCTION_KEY_LIST[i] == key_code) return {+1, i};
    for (int i = 0; i < int(SPECIAL_KEY_LIST.size()); ++i)
        if (SPECIAL_KEY_LIST[i] == key_code) return {-1, i};
    // Index 12 lies past the end of both tables, so callers have to test kind before they use
    // index.
    return {0, 12};
}

Action key_to_action(int key_code, const KeyActionTables& tables, Action other) {
    const KeyClass k = classify_key(key_code);
    if (k.kind > 0) return tables.function_key_actions[k.index];
    if (k.kind < 0) return tables.special_key_actions[k.index];
    return other;
}

KeyActionTables field_key_tables(std::initializer_list<KeyBinding> bindings) {
    KeyActionTables t = screen_key_tables(bindings);
    for (std::size_t i = 0; i < FUNCTION_KEY_LIST.size(); ++i) {
        const int code = FUNCTION_KEY_LIST[i];
        const bool bound = std::any_of(bindings.begin(), bindings.end(),
                                       [code](const KeyBinding& b) { return b.key_code == code; });
        if (!bound) t.function_key_actions[i] = Action::none;
    }
    return t;
}

}  // namespace qn
