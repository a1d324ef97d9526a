#include "platform/screen.h"

namespace qn::platform {
namespace {
ScreenState state{};
const Renderer* renderer = nullptr;
long bells = 0;
}  // namespace

ScreenState& screen_state() { return state; }
void use_renderer(const Renderer* r) { renderer = r; }

void present_screen() {
    if (renderer) renderer->present(state);
}

void ring_bell() {
    ++bells;
    if (renderer) renderer->bell();
}

long bell_count() { return bells; }

}  // namespace qn::platform
