// The keys and the status line that the field editors share.
#include "ui/editors.h"
#include "ui/frame.h"

namespace qn {

// Gives -1 for a key outside this set. moving_key_action does the same for a set that shares no
// key with this one, so either can be asked first.
int leaving_key_action(int key) {
    switch (key) {
        case key::F10:
            return ACTION_EXIT;
        case key::ESC:
            return ACTION_ESCAPE;
        case key::F1:
            return ACTION_HELP;
        case key::HOME:
            return ACTION_HOME;
        case key::END:
            return ACTION_END;
        case key::PAGE_UP:
            return ACTION_PAGE_UP;
        case key::PAGE_DOWN:
            return ACTION_PAGE_DOWN;
        default:
            return -1;
    }
}

int moving_key_action(int key) {
    switch (key) {
        case key::ENTER:
        case key::TAB:
            return ACTION_NEXT_FIELD;
        case key::SHIFT_TAB:
            return ACTION_PREVIOUS_FIELD;
        default:
            return -1;
    }
}

// An action other than these three empties status_text, so an earlier refusal disappears. The text
// is kept in status_text as well as drawn, because show_message_box redraws the status line from
// there.
void show_number_status(int action, std::string_view step_message) {
    if (action == ACTION_OUT_OF_RANGE)
        status_text = VALUE_OUT_OF_RANGE;
    else if (action == ACTION_NOT_A_STEP)
        status_text = step_message;
    else if (action == ACTION_NOT_DEFINED)
        status_text = NOT_VALID_ENTRY;
    else
        status_text.clear();
    show_status(status_text);
}

}  // namespace qn
