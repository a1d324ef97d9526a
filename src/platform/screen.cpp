/*
 * Keeps the process-wide screen cells, the installed renderer, a bell count and a queue of console
 * text. Callers change the cells through screen_state, then call present_screen to have them
 * drawn.
 */
#include "platform/screen.h"

#include <utility>

#include "platform/ending_steps.h"

namespace qn::platform {
namespace {
ScreenState state{};
const Renderer* renderer = nullptr;
long bells = 0;
}  // namespace

ScreenState& screen_state() {
    return state;
}
void use_renderer(const Renderer* r) {
    renderer = r;
}

void present_screen() {
    if (renderer && !ending_steps_running()) renderer->present(state);
}

void ring_bell() {
    // Counted even when no renderer sounds it.
    ++bells;
    if (renderer && !ending_steps_running()) renderer->bell();
}

long bell_count() {
    return bells;
}

}  // namespace qn::platform

namespace qn::platform {
namespace {
std::string console_text;
}
void queue_console_text(std::string_view text) {
    console_text += text;
}
std::string take_console_text() {
    // Leaves the queue empty, so text is handed out once.
    return std::exchange(console_text, {});
}
}  // namespace qn::platform
