// The core layer's part of reset_program_state: no configuration read, no
// start-up directories taken.
#include "core/configuration.h"
#include "support/harness.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] {
    configuration = Configuration{};
    start_directory.clear();
    program_directory.clear();
});

}  // namespace
}  // namespace qn::test
