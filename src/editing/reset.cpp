#include "editing/reset.h"

#include "flows/reset.h"

namespace qn {

// No globals of its own: only the layers below.
void reset_editing_state() {
    reset_flows_state();
}

}  // namespace qn
