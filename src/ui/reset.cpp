#include "ui/reset.h"

#include "radiolink/reset.h"
#include "ui/frame.h"
#include "ui/help_print.h"

namespace qn {

// No status or message carried over from another screen, the shipped help found afresh.
void reset_ui_state() {
    texts.status.clear();
    texts.message.clear();
    set_shipped_help_directory("");
    reset_radiolink_state();
}

}  // namespace qn
