#include "flows/reset.h"

#include "flows/flows.h"
#include "flows/presenter.h"
#include "flows/radio_hooks.h"
#include "ui/reset.h"

namespace qn {

// The read-back after programming on, only what differs written, the
// screen presenter with its own texts, no radio hooks.
void reset_flows_state() {
    verify_after_programming = true;
    program_everything = false;
    install_radio_hooks({});
    use_flow_presenter(nullptr);
    restore_question_texts();
    reset_ui_state();
}

}  // namespace qn
