/*
 * Translates key codes into actions through two tables, one for F2 to F9 and one for the special
 * keys. classify_key chooses the table and slot for both writing in bind_key and reading in
 * key_to_action, so the two always agree. Tables are built from defaults first and a screen's
 * bindings after, which lets a binding replace a default.
 */
#include "ui/keys.h"

#include <algorithm>

namespace qn {

void init_function_key_actions(KeyActionTables& tables) {
    tables.function_key_actions.fill(ACTION_NOT_DEFINED);
}

void init_special_key_actions(KeyActionTables& tables) {
    // The position alone ties an action to its key, so this order has to follow SPECIAL_KEY_LIST:
    // the third entry, for example, belongs to Esc.
    tables.special_key_actions = {ACTION_HELP,       ACTION_EXIT,       ACTION_ESCAPE,
                                  ACTION_NEXT_FIELD, ACTION_NEXT_FIELD, ACTION_PREVIOUS_FIELD,
                                  ACTION_HOME,       ACTION_END,        ACTION_PAGE_UP,
                                  ACTION_PAGE_DOWN,  ACTION_UP,         ACTION_DOWN};
}

// When a key is bound twice the later action stays. A key in neither list changes nothing.
void bind_key(KeyActionTables& tables, int key_code, int action) {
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
    // Built at the first call and then shared by all callers.
    static const KeyActionTables tables = screen_key_tables(
        {{key::PAGE_UP, ACTION_NOT_DEFINED}, {key::PAGE_DOWN, ACTION_NOT_DEFINED}});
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

int key_to_action(int key_code, const KeyActionTables& tables, int other) {
    const KeyClass k = classify_key(key_code);
    if (k.kind > 0) return tables.function_key_actions[k.index];
    if (k.kind < 0) return tables.special_key_actions[k.index];
    return other;
}

KeyActionTables field_key_tables(std::initializer_list<KeyBinding> bindings) {
    KeyActionTables t = screen_key_tables(bindings);
    for (std::size_t i = 0; i < FUNCTION_KEY_LIST.size(); ++i) {
        const int code = FUNCTION_KEY_LIST[i];
        // The bindings are searched, not the table, because a key deliberately bound to
        // ACTION_NOT_DEFINED looks the same there as an unbound one and has to keep its action.
        const bool bound = std::any_of(bindings.begin(), bindings.end(),
                                       [code](const KeyBinding& b) { return b.key_code == code; });
        if (!bound) t.function_key_actions[i] = ACTION_NONE;
    }
    return t;
}

}  // namespace qn
