/*
 * Reads and writes the workspace as fixed-width text in one flat byte buffer. Callers pass a Field
 * with an absolute offset, from wsf or built by channel_field, and nothing here checks it against
 * the buffer's end.
 */
#include "workspace/record.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace qn {

std::uint8_t* channel_record(Workspace& ws, int slot) {
    return ws.bytes + channel_offset(slot);
}

const std::uint8_t* channel_record(const Workspace& ws, int slot) {
    return ws.bytes + channel_offset(slot);
}

// The view points into the workspace itself, so it shows later writes and must not outlive `ws`.
std::string_view field_text(const Workspace& ws, Field f) {
    return {reinterpret_cast<const char*>(ws.bytes + f.offset), f.width};
}

char field_char(const Workspace& ws, Field f) {
    return static_cast<char>(ws.bytes[f.offset]);
}

void set_field(Workspace& ws, Field f, std::string_view text) {
    const std::size_t n = std::min<std::size_t>(text.size(), f.width);
    // memcpy needs separate memory, so `text` must not overlap the field being written.
    std::memcpy(ws.bytes + f.offset, text.data(), n);
    std::memset(ws.bytes + f.offset + n, ' ', f.width - n);
}

void set_field_char(Workspace& ws, Field f, char c) {
    ws.bytes[f.offset] = static_cast<std::uint8_t>(c);
}

int field_number(const Workspace& ws, Field f) {
    // Nine digits always fit an int; no numeric field is wider.
    if (f.width == 0 || f.width > 9) return -1;
    int value = 0;
    for (std::size_t i = 0; i < f.width; ++i) {
        const std::uint8_t c = ws.bytes[f.offset + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void set_field_number(Workspace& ws, Field f, int value) {
    // A value that does not fit is clamped rather than cut: keeping the low
    // digits would store an unrelated number.
    long long limit = 1;
    // Stopping once past INT_MAX keeps a wide field from overflowing `limit`. For width 2 the
    // limit is 100, so 120 is stored as "99" and -5 as "00".
    for (std::size_t i = 0; i < f.width && limit <= INT_MAX; ++i) limit *= 10;
    long long v = std::clamp<long long>(value, 0, limit - 1);
    for (std::size_t i = f.width; i-- > 0;) {
        ws.bytes[f.offset + i] = static_cast<std::uint8_t>('0' + v % 10);
        v /= 10;
    }
}

int usable_slot_count(const Workspace& ws) {
    // Anything other than 'S' counts as the large radio.
    return field_char(ws, wsf::channel_capacity) == 'S' ? SMALL_RADIO_SLOTS : MAX_CHANNEL_SLOTS;
}

}  // namespace qn
