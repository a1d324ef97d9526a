#include "ui/reset.h"

#include "radiolink/reset.h"
#include "ui/frame.h"
#include "ui/help_print.h"

namespace qn {

// The shipped help found afresh.
void reset_ui_state() {
    set_shipped_help_directory("");
    forget_message_rows();
    reset_radiolink_state();
}

}  // namespace qn
