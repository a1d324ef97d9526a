// The common run of an editing screen: fields at fixed rows, Tab, Shift-Tab,
// Home and End between them, F1 for the field's help, F10 or Esc to leave,
// and function keys for the screen's own actions. The screen gives a field
// table and its rules; the runner does the moving.
#pragma once
#include <span>
#include <string_view>

#include "core/results.h"
#include "ui/keys.h"

namespace qn {

struct FormField {
    int row, column;             // where the value is edited
    std::string_view label;      // shown by show_form_labels
    std::string_view help_file;  // F1 on this field; empty: the form's main help
    std::string_view help_suffix = "/HELP";
    std::string_view prompt = {};
    // One pass of the field with the form's keys; the action that ended it.
    // Screens whose fields share state edit in FormScreen::edit instead.
    Action (*edit)(const FormField& field, const KeyActionTables& keys) = nullptr;
};

// What the screen's own handling of an action asks for next.
enum class FormStep {
    stay,    // on the field as it is, nothing more
    done,    // carried out: after_action follows as for a move
    leave,   // the screen ends with ScreenResult::ok
    escape,  // the screen ends with ScreenResult::escape
};

// A screen's rules, over the screen's own state. Every rule but draw may be
// nullptr for its plain default, so a form of simple fields gives only draw.
struct FormRules {
    // The whole screen, at the start and after help.
    void (*draw)() = nullptr;
    // Before each pass: the values and the field's texts; may move the cursor
    // to another field (one that must be put right first). Default: the
    // field's prompt.
    void (*before_edit)(int& field) = nullptr;
    // One pass of the field; the action that ended it. Default: its
    // FormField::edit.
    Action (*edit)(int field) = nullptr;
    // The last field that Tab, Shift-Tab and End reach. Default: the last.
    int (*last_field)() = nullptr;
    // F10 or Esc (also Esc from help): true lets the screen end. Default: true.
    bool (*may_leave)(Action action, int& field) = nullptr;
    // Any action that is not a move, help or leaving. Default:
    // refuse_undefined_key.
    FormStep (*act)(Action action, int& field) = nullptr;
    // After a move, help, a refused leave or a done step; `from` is the field
    // the pass was on. Default: nothing.
    void (*after_action)(Action action, int from, int field) = nullptr;
};

struct FormDefinition {
    std::span<const FormField> fields;
    std::string_view main_help, more_help, keyboard_help, other_help;
    const KeyActionTables* keys = nullptr;  // handed to FormField::edit
    FormRules rules = {};
};

// The default act: keys the screen has given no meaning say "Not a Valid
// Entry." on the status line; the cursor stays.
FormStep refuse_undefined_key(Action action);
// An act for screens that give no action a meaning of their own: what the
// editors already answered (a value stepped or refused, a key they pass
// over) leaves the prompt, message and status as they are; anything else
// says "Not a Valid Entry.". The cursor stays either way.
FormStep refuse_all_but_editor_actions(Action action, int& field);

// Runs the form from `field` until F10 or Esc leaves it; ScreenResult::ok or
// ScreenResult::escape. The help viewer gets `title`.
ScreenResult run_form(const FormDefinition& form, std::string_view title, int field = 0);

// The labels of every field at label_column; a colon at colon_column when
// it is above zero.
void show_form_labels(const FormDefinition& form, int label_column, int colon_column);

}  // namespace qn
