#include "cli/reset.h"

#include "shell/reset.h"

namespace qn {

// No globals of its own: only the layers below.
void reset_cli_state() {
    reset_shell_state();
}

}  // namespace qn
