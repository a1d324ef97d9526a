/*
 * Edits coded-squelch entries as plain text, without keeping any state. The first character
 * decides an entry's kind, and the kind selects the default content or the working copy to edit.
 * Stepping parses the digits, looks for the neighbouring value in a standard list and writes it
 * back over the same characters.
 */
#include "workspace/cg_table.h"

#include <cstdio>

#include "workspace/tones.h"

namespace qn {
namespace {

constexpr std::string_view KIND_DEFAULTS[CG_KIND_COUNT] = {"NONENONE", "06700670", "D023D023"};

// The next value of an ascending list above v (Up) or below it (Down),
// wrapping round; v itself need not be in the list.
template <typename Value>
int step_through(const Value* list, int count, int v, StepDirection direction,
                 int (*value_of)(const Value&)) {
    // Relies on the list ascending: going up, the first larger value is the nearest one. With 10,
    // 20, 30 and v = 20, up gives 30 and down gives 10; from 30, up wraps to 10.
    if (direction == StepDirection::up) {
        for (int i = 0; i < count; ++i)
            if (value_of(list[i]) > v) return value_of(list[i]);
        return value_of(list[0]);
    }
    for (int i = count - 1; i >= 0; --i)
        if (value_of(list[i]) < v) return value_of(list[i]);
    return value_of(list[count - 1]);
}

int standard_tone(const CgToneRow& row) {
    return row.tone;
}
int code_value(const int& code) {
    return code;
}

// Goes through a local buffer because snprintf adds a terminating zero, which would overwrite the
// character after the digits in the entry. Width 4 and value 670 give "0670"; the width must stay
// below 8.
void write_digits(char* text, int width, int value) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%0*d", width, value);
    for (int i = 0; i < width; ++i) text[i] = digits[i];
}

}  // namespace

CgKind cg_entry_kind(std::string_view entry) {
    if (entry.empty()) return CgKind::none;
    if (entry[0] >= '0' && entry[0] <= '9') return CgKind::tcg;
    if (entry[0] == 'D') return CgKind::dcg;
    return CgKind::none;
}

std::string_view cg_kind_default(CgKind kind) {
    return KIND_DEFAULTS[std::size_t(kind)];
}

CgKind next_cg_kind(CgKind kind) {
    return CgKind((int(kind) + 1) % CG_KIND_COUNT);
}

CgKind previous_cg_kind(CgKind kind) {
    // Adding the count less one, not subtracting one, keeps the remainder from going negative:
    // none (0) gives 2, which is DCG.
    return CgKind((int(kind) + CG_KIND_COUNT - 1) % CG_KIND_COUNT);
}

CgWorkingCopies make_cg_working_copies(std::string_view entry) {
    CgWorkingCopies w;
    for (int k = 0; k < CG_KIND_COUNT; ++k) w.copies[std::size_t(k)] = KIND_DEFAULTS[k];
    // An invalid entry is edited as none, whose content is the default.
    const CgKind kind = cg_entry_kind(entry);
    if (kind != CgKind::none) {
        std::string own(entry.substr(0, 8));
        // A short entry is padded with blanks so that both four-character halves exist.
        own.resize(8, ' ');
        w.of(kind) = own;
    }
    return w;
}

void make_dcg_halves_equal(std::string& entry) {
    if (entry.size() < 8) entry.resize(8, ' ');
    // "D023D047" becomes "D023D023"; anything beyond the eighth character stays.
    entry.replace(4, 4, entry, 0, 4);
}

int step_cg_tone(char* four, StepDirection direction) {
    const int v = parse_cg_tone(std::string_view(four, 4));
    if (v == 0) return 0;
    const int tone = step_through(CG_TONE_TABLE, CG_TONE_COUNT, v, direction, standard_tone);
    write_digits(four, 4, tone);
    return tone;
}

int step_dcg_code(char* three, StepDirection direction) {
    const int v = parse_dcg_code(std::string_view(three, 3));
    if (v == 0) return 0;
    const int code = step_through(DCG_CODE_LIST, DCG_CODE_COUNT, v, direction, code_value);
    write_digits(three, 3, code);
    return code;
}

}  // namespace qn
