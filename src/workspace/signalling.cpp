/*
 * Checks and steps unit IDs held as text, and fills in the workspace values that follow from the
 * signalling type. The small readers give no value for text they can't read, so each caller picks
 * its own answer: the checks refuse it, while the stepping and the signalling words go on with 0.
 * update_signalling_derived works from what is already stored, so the type, variant, unit ID and
 * tx_unit_id have to be set before it is called.
 */
#include "workspace/signalling.h"

#include <cstdio>
#include <optional>

namespace qn {
namespace {

std::optional<unsigned> read_hex(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + unsigned(d);
    }
    return value;
}

std::optional<unsigned> read_decimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    return value;
}

bool has_hex_letter(std::string_view text) {
    for (char c : text)
        if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) return true;
    return false;
}

bool has_f(std::string_view text) {
    return text.find_first_of("Ff") != std::string_view::npos;
}

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

bool portable(const Workspace& ws) {
    return field_char(ws, wsf::nova_variant) == 'P';
}

struct WordPair {
    unsigned a, b;
};
// By block of 2048 unit IDs. A NOVA variant other than 'P' counts as
// extended, as the type display does.
constexpr WordPair EXTENDED_WORDS[] = {
    {0x0040, 0x01C0}, {0x2040, 0x21C0}, {0x4040, 0x41C0}, {0x6040, 0x61C0}, {0x8040, 0x81C0}};
constexpr WordPair PORTABLE_WORDS[] = {
    {0x4040, 0x41C0}, {0x6040, 0x61C0}, {0xC040, 0xC1C0}, {0xE040, 0xE1C0}};

struct TypeParams {
    char type;
    std::string_view params;
};
constexpr TypeParams TYPE_PARAMS[] = {
    {'S', "025000077000075079"},
    {'T', "006004015015005005"},
};
constexpr std::string_view OTHER_TYPE_PARAMS = "025000072000070074";

}  // namespace

bool is_nova_type(char signalling_type) {
    return signalling_type == 'G' || signalling_type == 'H';
}

// The F test is needed beside the range: 0F00 lies below DEEE and would pass on its value alone.
bool hex_unit_id_valid(std::string_view text) {
    if (text.size() != 4 || has_f(text)) return false;
    const auto v = read_hex(text);
    return v && *v >= 1 && *v <= MAX_HEX_UNIT_ID;
}

bool unit_id_valid_for_type(const Workspace& ws, std::string_view text) {
    const char type = field_char(ws, wsf::signalling_type);
    if (type == 'S' || type == 'T' || type == 'N') {
        if (has_f(text)) return false;  // the stepping never makes one
        // Digits alone are read as decimal even for these types. For four digits the outcome is
        // the same either way: 9999 decimal and 9999 hex both lie below DEEE, so just 0000 is
        // refused.
        const auto v = has_hex_letter(text) ? read_hex(text) : read_decimal(text);
        return v && *v >= 1 && *v <= MAX_HEX_UNIT_ID;
    }
    if (!is_nova_type(type) || has_hex_letter(text)) return false;
    const auto v = read_decimal(text);
    const unsigned maximum = portable(ws) ? MAX_PORTABLE_NOVA_UNIT_ID : MAX_EXTENDED_NOVA_UNIT_ID;
    return v && *v >= 1 && *v <= maximum;
}

std::string step_hex_unit_id(std::string_view text, bool up) {
    constexpr unsigned WEIGHTS[] = {0x1, 0x10, 0x100, 0x1000};  // last position first
    long value = read_hex(text).value_or(0);
    if (up) {
        if (value < 0 || value >= long(MAX_HEX_UNIT_ID)) return std::string(FIRST_UNIT_ID);
        ++value;
        // Lowest digit first, because removing an F can push the next digit to F: 0EEE + 1 = 0EEF,
        // then 0EF0, 0F00 and at last 1000.
        for (int k = 0; k < 4; ++k)
            if (((value / WEIGHTS[k]) & 0xF) == 0xF) value += WEIGHTS[k];
        if (value > long(MAX_HEX_UNIT_ID)) return std::string(FIRST_UNIT_ID);
    } else {
        if (value <= 1) return hex4(MAX_HEX_UNIT_ID);
        --value;
        // The borrow leaves a run of Fs, each lowered to E: 1000 - 1 = 0FFF becomes 0EEE.
        for (int k = 0; k < 4; ++k)
            if (((value / WEIGHTS[k]) & 0xF) == 0xF) value -= WEIGHTS[k];
        // Reached from a text above the range: FFFF has become EEEE by now and is brought down to
        // DEEE.
        if (value > long(MAX_HEX_UNIT_ID)) value = MAX_HEX_UNIT_ID;
        if (value < 1) return hex4(MAX_HEX_UNIT_ID);
    }
    return hex4(unsigned(value));
}

void update_signalling_words(Workspace& ws) {
    WordPair words{field_char(ws, wsf::tx_unit_id) == 'R' ? 0x0100u : 0x0180u, 0x0080};
    if (is_nova_type(field_char(ws, wsf::signalling_type))) {
        // The unit ID picks the row, and the last row takes whatever lies beyond: 5000 / 2048 = 2
        // gives C040 and C1C0 for the portable variant, 4040 and 41C0 otherwise. An unreadable ID
        // counts as 0 and takes the first row.
        const unsigned u = read_decimal(field_text(ws, wsf::unit_id)).value_or(0);
        const unsigned block = u / 2048;
        if (portable(ws))
            words = PORTABLE_WORDS[block < 3 ? block : 3];
        else
            words = EXTENDED_WORDS[block < 4 ? block : 4];
    }
    set_field(ws, wsf::signalling_word_a, hex4(words.a));
    set_field(ws, wsf::signalling_word_b, hex4(words.b));
}

void update_high_rate_signalling(Workspace& ws) {
    const char type = field_char(ws, wsf::signalling_type);
    set_field_char(ws, wsf::high_rate_signalling, type == 'H' || type == 'T' ? 'E' : 'D');
}

void update_signalling_derived(Workspace& ws) {
    const char type = field_char(ws, wsf::signalling_type);
    // A type with no row of its own gets these, so the field is rewritten on each call and nothing
    // of an earlier type stays behind.
    std::string_view params = OTHER_TYPE_PARAMS;
    for (const TypeParams& t : TYPE_PARAMS)
        if (t.type == type) params = t.params;
    set_field(ws, wsf::signalling_params, params);
    update_high_rate_signalling(ws);
    update_signalling_words(ws);
}

}  // namespace qn
