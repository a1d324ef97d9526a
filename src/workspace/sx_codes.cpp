/*
 * Steps and tests the workspace's paging tones by the sign of what parse_sx_tone returns: positive
 * for a valid tone, 0 for none, negative for digits out of range. Stepping treats the last two
 * alike, while the missing test keeps them apart.
 */
#include "workspace/sx_codes.h"

#include <cstdio>

#include "workspace/tones.h"

namespace qn {

std::string step_sx_tone(std::string_view five, SxStep direction) {
    std::int32_t v = parse_sx_tone(five);
    if (v < 0) v = 0;
    constexpr int last = SX_TONE_COUNT - 1;
    // Stays 0, which becomes NONE, when the tone lies past the table's end in the direction asked:
    // 25000 is above the last row, 24682, so up gives NONE.
    int next = 0;
    if (direction == SxStep::up) {
        if (v == 0) return sx_tone_text(SX_TONE_CODE_TABLE[0].tone);
        for (int i = 0; i <= last; ++i) {
            const int t = SX_TONE_CODE_TABLE[i].tone;
            if (v < t) {
                next = t;
                break;
            }
            if (v == t) {
                next = i == last ? 0 : SX_TONE_CODE_TABLE[i + 1].tone;
                break;
            }
        }
    } else {
        if (v == 0) return sx_tone_text(SX_TONE_CODE_TABLE[last].tone);
        for (int i = last; i >= 0; --i) {
            const int t = SX_TONE_CODE_TABLE[i].tone;
            if (v > t) {
                next = t;
                break;
            }
            if (v == t) {
                next = i == 0 ? 0 : SX_TONE_CODE_TABLE[i - 1].tone;
                break;
            }
        }
    }
    return sx_tone_text(next);
}

std::string sx_tone_text(int tone) {
    if (tone <= 0) return std::string(SX_NO_TONE);
    char text[16];
    std::snprintf(text, sizeof text, "%05d", tone);
    return text;
}

bool sx_tone_missing(std::string_view five) {
    return parse_sx_tone(five) == 0;
}

bool sx_code_incomplete(const Workspace& ws, int code) {
    const SxCodeFields& c = SX_CODE_FIELDS[code - 1];
    // Differing answers mean one tone without the other. The index needs code to be 1 or 2.
    return sx_tone_missing(field_text(ws, c.tone_a)) != sx_tone_missing(field_text(ws, c.tone_b));
}

void clear_sx_tones(Workspace& ws) {
    for (const SxCodeFields& c : SX_CODE_FIELDS) {
        set_field(ws, c.tone_a, SX_NO_TONE);
        set_field(ws, c.tone_b, SX_NO_TONE);
    }
}

bool sx_code2_available(const Workspace& ws) {
    const std::string_view version = field_text(ws, wsf::controller_version);
    // Characters are compared, so the version text must hold at least two: F5 passes, F4 doesn't.
    return version[0] == 'F' && version[1] > '4';
}

}  // namespace qn
