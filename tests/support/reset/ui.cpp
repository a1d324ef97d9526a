// The ui layer's part of reset_program_state: no status or message carried
// over from another screen.
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/help_print.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] {
    status_text.clear();
    pending_message.clear();
    set_shipped_help_directory("");
});

}  // namespace
}  // namespace qn::test
