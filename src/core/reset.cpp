#include "core/reset.h"

#include "core/configuration.h"

namespace qn {

// No configuration read, no start-up directories taken.
void reset_core_state() {
    configuration = Configuration{};
    start_directory.clear();
    program_directory.clear();
}

}  // namespace qn
