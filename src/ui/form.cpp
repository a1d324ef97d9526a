#include "ui/form.h"

#include "core/results.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"

namespace qn {

FormStep refuse_undefined_key(Action action) {
    if (action == Action::not_defined || action == Action::page_up || action == Action::page_down) {
        status_text = NOT_VALID_ENTRY;
        show_status(status_text);
    }
    return FormStep::stay;
}

FormStep refuse_all_but_editor_actions(Action action, int&) {
    switch (action) {
        case Action::none:
        case Action::not_defined:
        case Action::up:
        case Action::down:
        case Action::out_of_range:
        case Action::not_a_step:
            break;
        default:
            status_text = NOT_VALID_ENTRY;
            show_status(status_text);
            break;
    }
    return FormStep::stay;
}

namespace {

void before_edit(const FormDefinition& form, int& field) {
    if (form.rules.before_edit)
        form.rules.before_edit(field);
    else
        show_prompt(form.fields[std::size_t(field)].prompt);
}

Action edit(const FormDefinition& form, int field) {
    if (form.rules.edit) return form.rules.edit(field);
    const FormField& f = form.fields[std::size_t(field)];
    if (!f.edit || !form.keys) return Action::exit;
    return f.edit(f, *form.keys);
}

bool may_leave(const FormDefinition& form, Action action, int& field) {
    return !form.rules.may_leave || form.rules.may_leave(action, field);
}

}  // namespace

ScreenResult run_form(const FormDefinition& form, std::string_view title, int field) {
    const FormRules& rules = form.rules;
    for (;;) {
        before_edit(form, field);
        const int from = field;
        const Action action = edit(form, field);
        const int last = rules.last_field ? rules.last_field() : int(form.fields.size()) - 1;
        switch (action) {
            case Action::next_field:
                field = field + 1 > last ? 0 : field + 1;
                break;
            case Action::previous_field:
                field = field == 0 ? last : field - 1;
                break;
            case Action::home:
                field = 0;
                break;
            case Action::end:
                field = last;
                break;
            case Action::help: {
                const FormField& f = form.fields[std::size_t(field)];
                const ScreenResult r =
                    show_help(f.help_file.empty() ? form.main_help : f.help_file, form.more_help,
                              form.keyboard_help, form.other_help, f.help_suffix, title);
                if (rules.draw) rules.draw();
                // Esc from help leaves as Esc here does.
                if (r == ScreenResult::escape && may_leave(form, Action::escape, field))
                    return ScreenResult::escape;
                break;
            }
            case Action::exit:
            case Action::escape:
                if (may_leave(form, action, field))
                    return action == Action::escape ? ScreenResult::escape : ScreenResult::ok;
                break;
            default:
                switch (rules.act ? rules.act(action, field) : refuse_undefined_key(action)) {
                    case FormStep::stay:
                        continue;
                    case FormStep::done:
                        break;
                    case FormStep::leave:
                        return ScreenResult::ok;
                    case FormStep::escape:
                        return ScreenResult::escape;
                }
                break;
        }
        if (rules.after_action) rules.after_action(action, from, field);
    }
}

void show_form_labels(const FormDefinition& form, int label_column, int colon_column) {
    for (const FormField& f : form.fields)
        show_field_labels(f.row, label_column, &f.label, 1, colon_column);
}

}  // namespace qn
