// The flows' part of reset_program_state: the read-back after programming
// on, the screen presenter with its own texts.
#include "flows/flows.h"

#include "flows/presenter.h"
#include "support/harness.h"

namespace qn::test {
namespace {

[[maybe_unused]] const bool registered = on_reset([] {
    verify_after_programming = true;
    use_flow_presenter(nullptr);
    restore_question_texts();
});

}  // namespace
}  // namespace qn::test
