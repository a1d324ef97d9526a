/*
 * Drives an editing screen as a loop: prepare the field, let its editor run until it returns an
 * action, then move, show help, leave, or hand the action to the screen's own rule. The field
 * index is passed by reference to the rules before and after the edit, so a rule can redirect the
 * cursor. Unset rules fall back to a default here, but the field and edit callbacks must be set.
 */
#include "ui/form.h"

#include "core/results.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"

namespace qn {

// The text goes into the shared status as well as onto the screen, so a later redraw of the status
// shows it again. Other actions are ignored silently.
FormStep refuse_undefined_key(ScreenTexts& texts, Action action) {
    if (action == Action::not_defined || action == Action::page_up || action == Action::page_down) {
        texts.status = NOT_VALID_ENTRY;
        show_status(texts.status);
    }
    return FormStep::stay;
}

FormStep refuse_all_but_editor_actions(ScreenTexts& texts, Action action, int&) {
    switch (action) {
        case Action::none:
        case Action::not_defined:
        case Action::up:
        case Action::down:
        case Action::out_of_range:
        case Action::not_a_step:
            break;
        default:
            texts.status = NOT_VALID_ENTRY;
            show_status(texts.status);
            break;
    }
    return FormStep::stay;
}

ScreenResult run_form_calls(ScreenTexts& texts, const FormCalls& form, std::string_view title,
                            int field) {
    auto may_leave = [&](Action action, int& f) {
        return !form.may_leave || form.may_leave(action, f);
    };
    for (;;) {
        if (form.before_edit)
            form.before_edit(field);
        else
            show_prompt(form.field(field).prompt);
        // Taken after before_edit, which may have moved the cursor, so that after_action learns
        // the field really edited.
        const int from = field;
        const Action action = form.edit(field);
        // Asked again after each edit, because the value just changed may alter which fields can
        // be reached.
        const int last = form.last_field ? form.last_field() : form.count - 1;
        switch (action) {
            case Action::next_field:
                // With last = 4, field 4 wraps to 0, and so does a field beyond last.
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
                const FormField& f = form.field(field);
                const ScreenResult r = show_help(
                    texts, f.help_file.empty() ? form.main_help : f.help_file, form.more_help,
                    form.keyboard_help, form.other_help, f.help_suffix, title);
                if (form.draw) form.draw();
                // Esc from help leaves as Esc here does.
                if (r == ScreenResult::escape && may_leave(Action::escape, field))
                    return ScreenResult::escape;
                break;
            }
            case Action::exit:
            case Action::escape:
                // A refused leave goes on to after_action, with the field may_leave may have
                // chosen.
                if (may_leave(action, field))
                    return action == Action::escape ? ScreenResult::escape : ScreenResult::ok;
                break;
            default:
                switch (form.act ? form.act(action, field) : refuse_undefined_key(texts, action)) {
                    case FormStep::stay:
                        // Goes straight to the next pass: after_action is skipped, but before_edit
                        // or the prompt runs again.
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
        if (form.after_action) form.after_action(action, from, field);
    }
}

}  // namespace qn
