#include "codeplug/reset.h"

#include "workspace/reset.h"

namespace qn {

// No globals of its own: only the layers below.
void reset_codeplug_state() {
    reset_workspace_state();
}

}  // namespace qn
