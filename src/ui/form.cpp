#include "ui/form.h"

#include "core/results.h"
#include "ui/frame.h"
#include "ui/help.h"

namespace qn {

void FormScreen::before_edit(int& field) {
    show_prompt(form_.fields[std::size_t(field)].prompt);
}

int FormScreen::edit(int field) {
    const FormField& f = form_.fields[std::size_t(field)];
    if (!f.edit || !form_.keys) return ACTION_EXIT;
    return f.edit(f, *form_.keys);
}

bool FormScreen::may_leave(int, int&) {
    return true;
}

FormStep FormScreen::act(int action, int&) {
    if (action == ACTION_NOT_DEFINED || action == ACTION_PAGE_UP || action == ACTION_PAGE_DOWN) {
        status_text = NOT_VALID_ENTRY;
        show_status(status_text);
    }
    return FormStep::stay;
}

void FormScreen::after_action(int, int, int) {}

int run_form(FormScreen& screen, std::string_view title, int field) {
    const FormDefinition& form = screen.form();
    for (;;) {
        screen.before_edit(field);
        const int from = field;
        const int action = screen.edit(field);
        const int last = screen.last_field();
        switch (action) {
            case ACTION_NEXT_FIELD:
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
                screen.draw();
                // Esc from help leaves as Esc here does.
                if (r == RESULT_ESCAPE && screen.may_leave(ACTION_ESCAPE, field))
                    return RESULT_ESCAPE;
                break;
            }
            case ACTION_EXIT:
            case ACTION_ESCAPE:
                if (screen.may_leave(action, field))
                    return action == ACTION_ESCAPE ? RESULT_ESCAPE : RESULT_OK;
                break;
            default:
                switch (screen.act(action, field)) {
                    case FormStep::stay:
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
        screen.after_action(action, from, field);
    }
}

void show_form_labels(const FormDefinition& form, int label_column, int colon_column) {
    for (const FormField& f : form.fields)
        show_field_labels(f.row, label_column, &f.label, 1, colon_column);
}

}  // namespace qn
