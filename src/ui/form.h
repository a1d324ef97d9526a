// The common run of an editing screen: fields at fixed rows, Tab, Shift-Tab,
// Home and End between them, F1 for the field's help, F10 or Esc to leave,
// and function keys for the screen's own actions. The screen gives a field
// table and its rules over its own state; the runner does the moving.
#pragma once
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/results.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "workspace/record.h"

namespace qn {

struct FormField {
    int row, column;             // where the value is edited
    std::string_view label;      // shown by show_form_labels
    std::string_view help_file;  // F1 on this field; empty: the form's main help
    std::string_view help_suffix = "/HELP";
    std::string_view prompt = {};
    // Kept in view in the message rows while the cursor is on the field.
    std::string_view message = {};
};

// What the screen's own handling of an action asks for next.
enum class FormStep {
    stay,    // on the field as it is, nothing more
    done,    // carried out: after_action follows as for a move
    leave,   // the screen ends with ScreenResult::ok
    escape,  // the screen ends with ScreenResult::escape
};

// A screen's rules, each handed the state of the run. Every rule may be
// nullptr for its plain default.
template <class State>
struct FormRules {
    // The whole screen, after help (the screen draws it before the run).
    void (*draw)(State&) = nullptr;
    // Before each pass: the values and the field's texts; may move the cursor
    // to another field (one that must be put right first). Default: the
    // field's prompt.
    void (*before_edit)(State&, int& field) = nullptr;
    // One pass of the field; the action that ended it. Default: the field's
    // own editor.
    Action (*edit)(State&, int field) = nullptr;
    // The last field that Tab, Shift-Tab and End reach. Default: the last.
    int (*last_field)(State&) = nullptr;
    // F10 or Esc (also Esc from help): true lets the screen end. Default: true.
    bool (*may_leave)(State&, Action action, int& field) = nullptr;
    // Any action that is not a move, help or leaving. Default:
    // refuse_undefined_key.
    FormStep (*act)(State&, Action action, int& field) = nullptr;
    // After a move, help, a refused leave or a done step; `from` is the field
    // the pass was on. Default: nothing.
    void (*after_action)(State&, Action action, int from, int field) = nullptr;
};

// Everything about one field in one place: where it is, its help, prompt
// and message, the workspace value it shows and the editor that changes it.
template <class State>
struct StateField {
    FormField field;
    Field value = {};
    Action (*edit)(State&, const StateField&) = nullptr;
};

// The fields are StateFields, or plain FormFields when the rules' edit
// edits them all.
template <class State, class FieldT = StateField<State>>
struct FormDefinition {
    std::span<const FieldT> fields;
    std::string_view main_help, more_help, keyboard_help, other_help;
    FormRules<State> rules = {};
};

// The default act: keys the screen has given no meaning say "Not a Valid
// Entry." on the status line; the cursor stays.
FormStep refuse_undefined_key(ScreenTexts& texts, Action action);
// An act for screens that give no action a meaning of their own: what the
// editors already answered (a value stepped or refused, a key they pass
// over) leaves the prompt, message and status as they are; anything else
// says "Not a Valid Entry.". The cursor stays either way.
FormStep refuse_all_but_editor_actions(ScreenTexts& texts, Action action, int& field);

// What the runner needs of a form, whatever state its rules work on.
struct FormCalls {
    int count = 0;
    std::function<const FormField&(int)> field = {};
    std::string_view main_help, more_help, keyboard_help, other_help;
    std::function<void()> draw = {};
    std::function<void(int&)> before_edit = {};
    std::function<Action(int)> edit = {};
    std::function<int()> last_field = {};
    std::function<bool(Action, int&)> may_leave = {};
    std::function<FormStep(Action, int&)> act = {};
    std::function<void(Action, int, int)> after_action = {};
};
ScreenResult run_form_calls(ScreenTexts& texts, const FormCalls& form, std::string_view title,
                            int field);

template <class FieldT>
const FormField& form_field_of(const FieldT& f) {
    if constexpr (std::is_same_v<FieldT, FormField>)
        return f;
    else
        return f.field;
}

// Runs the form on `state` from `field` until F10 or Esc leaves it;
// ScreenResult::ok or ScreenResult::escape. The help viewer gets `title`.
// `texts` are the screen's, which its rules and editors share.
template <class State, class FieldT>
ScreenResult run_form(ScreenTexts& texts, const FormDefinition<State, FieldT>& form, State& state,
                      std::string_view title, int field = 0) {
    const FormRules<State>& r = form.rules;
    FormCalls calls{
        int(form.fields.size()),
        [&form](int f) -> const FormField& { return form_field_of(form.fields[std::size_t(f)]); },
        form.main_help,
        form.more_help,
        form.keyboard_help,
        form.other_help};
    if (r.draw) calls.draw = [&] { r.draw(state); };
    if (r.before_edit) calls.before_edit = [&](int& f) { r.before_edit(state, f); };
    if (r.edit) {
        calls.edit = [&](int f) { return r.edit(state, f); };
    } else {
        calls.edit = [&](int f) {
            if constexpr (std::is_same_v<FieldT, FormField>) {
                return Action::exit;
            } else {
                const FieldT& sf = form.fields[std::size_t(f)];
                return sf.edit ? sf.edit(state, sf) : Action::exit;
            }
        };
    }
    if (r.last_field) calls.last_field = [&] { return r.last_field(state); };
    if (r.may_leave) calls.may_leave = [&](Action a, int& f) { return r.may_leave(state, a, f); };
    if (r.act) calls.act = [&](Action a, int& f) { return r.act(state, a, f); };
    if (r.after_action)
        calls.after_action = [&](Action a, int from, int f) { r.after_action(state, a, from, f); };
    return run_form_calls(texts, calls, title, field);
}

// The labels of every field at label_column; a colon at colon_column when
// it is above zero.
template <class State, class FieldT>
void show_form_labels(const FormDefinition<State, FieldT>& form, int label_column,
                      int colon_column) {
    for (const FieldT& f : form.fields) {
        const FormField& ff = form_field_of(f);
        show_field_labels(ff.row, label_column, &ff.label, 1, colon_column);
    }
}

}  // namespace qn
