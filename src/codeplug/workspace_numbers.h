// Numbers as the encoders read them from workspace text: each character minus
// "0", weighted by its place. Nothing checks that the characters are digits;
// a stray character gives a stray value, never a fault.
#pragma once
#include <cstdint>

#include "workspace/record.h"

namespace qn {

inline std::int64_t text_value(const Workspace& ws, Field f) {
    std::int64_t value = 0;
    for (int i = 0; i < f.width; ++i) value = value * 10 + (ws.bytes[f.offset + i] - '0');
    return value;
}

}  // namespace qn
