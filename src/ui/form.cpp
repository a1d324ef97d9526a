/*
 * Runs an editing screen as a loop: prepare the field, let its editor run until an action ends the
 * pass, then turn that action into a move, help, the screen's own handling or the end of the form.
 * The field index is one variable that before_edit, act and may_leave receive by reference, so
 * those rules can move the cursor themselves. The loop reads no keys of its own; it acts on what
 * the editor returns.
 */
#include "ui/form.h"

#include "core/results.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"

namespace qn {

FormStep refuse_undefined_key(int action) {
    if (action == ACTION_NOT_DEFINED || action == ACTION_PAGE_UP || action == ACTION_PAGE_DOWN) {
        status_text = NOT_VALID_ENTRY;
        show_status(status_text);
    }
    return FormStep::stay;
}

FormStep refuse_all_but_editor_actions(int action, int&) {
    switch (action) {
        case ACTION_NONE:
        case ACTION_NOT_DEFINED:
        case ACTION_UP:
        case ACTION_DOWN:
        case ACTION_OUT_OF_RANGE:
        case ACTION_NOT_A_STEP:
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

int edit(const FormDefinition& form, int field) {
    if (form.rules.edit) return form.rules.edit(field);
    const FormField& f = form.fields[std::size_t(field)];
    // Without an editor or a key table no pass can run, so the form is asked to leave; it ends
    // with RESULT_OK unless may_leave refuses.
    if (!f.edit || !form.keys) return ACTION_EXIT;
    return f.edit(f, *form.keys);
}

bool may_leave(const FormDefinition& form, int action, int& field) {
    return !form.rules.may_leave || form.rules.may_leave(action, field);
}

}  // namespace

int run_form(const FormDefinition& form, std::string_view title, int field) {
    const FormRules& rules = form.rules;
    for (;;) {
        before_edit(form, field);
        // Taken after before_edit, which may have moved the cursor, so that after_action hears of
        // the field that was really edited.
        const int from = field;
        const int action = edit(form, field);
        // Asked again after every edit, so a last_field rule can depend on the value just entered.
        const int last = rules.last_field ? rules.last_field() : int(form.fields.size()) - 1;
        switch (action) {
            case ACTION_NEXT_FIELD:
                // With last at 4, field 3 goes to 4 and field 4 to 0. The test is for greater, so
                // a field already beyond a last that has shrunk also returns to 0.
                field = field + 1 > last ? 0 : field + 1;
                break;
            case ACTION_PREVIOUS_FIELD:
                field = field == 0 ? last : field - 1;
                break;
            case ACTION_HOME:
                field = 0;
                break;
            case ACTION_END:
                field = last;
                break;
            case ACTION_HELP: {
                const FormField& f = form.fields[std::size_t(field)];
                const int r =
                    show_help(f.help_file.empty() ? form.main_help : f.help_file, form.more_help,
                              form.keyboard_help, form.other_help, f.help_suffix, title);
                // The viewer draws its own frame over the form, so the form is repainted before
                // the next pass or a may_leave question.
                if (rules.draw) rules.draw();
                // Esc from help leaves as Esc here does.
                if (r == RESULT_ESCAPE && may_leave(form, ACTION_ESCAPE, field))
                    return RESULT_ESCAPE;
                break;
            }
            case ACTION_EXIT:
            case ACTION_ESCAPE:
                if (may_leave(form, action, field))
                    return action == ACTION_ESCAPE ? RESULT_ESCAPE : RESULT_OK;
                break;
            default:
                switch (rules.act ? rules.act(action, field) : refuse_undefined_key(action)) {
                    case FormStep::stay:
                        // This continues the outer loop and so skips after_action; the break for
                        // done leaves only the inner switch and does reach it.
                        continue;
                    case FormStep::done:
                        break;
                    case FormStep::leave:
                        return RESULT_OK;
                    case FormStep::escape:
                        return RESULT_ESCAPE;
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
