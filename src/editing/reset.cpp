#include "editing/reset.h"

#include "radiolink/reset.h"

namespace qn {

// No globals of its own: only the layers below.
void reset_editing_state() {
    reset_radiolink_state();
}

}  // namespace qn
