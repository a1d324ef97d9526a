/*
 * Forgets the remembered configuration file, then has the editing, alignment, feature list and
 * archive modules each reset their own state.
 */
#include "shell/reset.h"

#include "alignment/reset.h"
#include "archive/reset.h"
#include "editing/reset.h"
#include "featurelist/reset.h"
#include "shell/configuration.h"

namespace qn {

// No configuration file remembered.
void reset_shell_state() {
    forget_configuration_source();
    reset_editing_state();
    reset_alignment_state();
    reset_featurelist_state();
    reset_archive_state();
}

}  // namespace qn
