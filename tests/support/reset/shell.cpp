// The shell layer's part of reset_program_state: no configuration file
// remembered from another test.
#include "shell/configuration.h"
#include "support/harness.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] { forget_configuration_source(); });

}  // namespace
}  // namespace qn::test
