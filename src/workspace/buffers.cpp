/*
 * Allocates and frees the program's four global buffers as a set, so that an allocation run leaves
 * either all of them present or all null; a countdown can make a chosen request fail.
 */
#include "workspace/buffers.h"

#include <new>

namespace qn {

std::uint8_t* controller_image = nullptr;
std::uint8_t* second_controller_image = nullptr;
Workspace* workspace = nullptr;
std::uint8_t* front_cover_image = nullptr;
Workspace workspace_snapshot{};

namespace {

int allocations_until_failure = 0;

template <typename T>
T* take_buffer(std::size_t count) {
    // With 2 set, the first request leaves 1 and allocates, the second reaches 0 and returns null,
    // and later ones allocate again.
    if (allocations_until_failure > 0 && --allocations_until_failure == 0) return nullptr;
    return new (std::nothrow) T[count];
}

}  // namespace

void fail_buffer_allocation(int n) {
    allocations_until_failure = n;
}

bool allocate_program_buffers() {
    // Each step tests the pointer before it, so one failure skips the rest; this relies on all
    // four being null on entry.
    controller_image = take_buffer<std::uint8_t>(CONTROLLER_IMAGE_SIZE);
    if (controller_image)
        second_controller_image = take_buffer<std::uint8_t>(CONTROLLER_IMAGE_SIZE);
    if (second_controller_image) workspace = take_buffer<Workspace>(1);
    if (workspace) front_cover_image = take_buffer<std::uint8_t>(FRONT_COVER_IMAGE_SIZE);
    if (front_cover_image) return true;
    free_program_buffers();
    return false;
}

void free_program_buffers() {
    delete[] controller_image;
    delete[] second_controller_image;
    delete[] workspace;
    delete[] front_cover_image;
    controller_image = second_controller_image = front_cover_image = nullptr;
    workspace = nullptr;
}

}  // namespace qn
