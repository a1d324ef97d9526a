/*
 * Clears the on-air flag and guard, then the flow state.
 */
#include "alignment/reset.h"

#include "alignment/on_air.h"
#include "flows/reset.h"

namespace qn {

void reset_alignment_state() {
    set_radio_on_air(false);
    reset_flows_state();
}

}  // namespace qn
