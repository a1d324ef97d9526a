// Rules of the coded-squelch table: an entry's kind, the content each kind
// starts with, and stepping a stored tone or code through the standard
// values. Pure text in, text out; the screen that uses them is in editing.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace qn {

// An entry is none ("NONENONE"), a TCG tone pair or a DCG code; anything
// that is neither a digit nor 'D' first is edited as none.
enum class CgKind { none = 0, tcg = 1, dcg = 2 };
inline constexpr int CG_KIND_COUNT = 3;

CgKind cg_entry_kind(std::string_view entry);
// What an entry holds when its kind is newly chosen: "NONENONE",
// "06700670" (67.0 Hz both ways) or "D023D023".
std::string_view cg_kind_default(CgKind kind);
// The order the arrows go through: none, TCG, DCG, none.
CgKind next_cg_kind(CgKind kind);
CgKind previous_cg_kind(CgKind kind);

// One 8-character content per kind while an entry is being edited: the
// entry's own for its kind, the defaults for the others, so that cycling
// back to the first kind brings the entry's content back.
struct CgWorkingCopies {
    std::array<std::string, CG_KIND_COUNT> copies;

    std::string& of(CgKind kind) { return copies[std::size_t(kind)]; }
    const std::string& of(CgKind kind) const { return copies[std::size_t(kind)]; }
};
CgWorkingCopies make_cg_working_copies(std::string_view entry);

// A DCG entry sends and receives the same code: the transmit half (the
// first four characters) is copied over the receive half.
void make_dcg_halves_equal(std::string& entry);

enum class StepDirection { up, down };

// Steps the four characters of a TCG half to the next or previous standard
// tone of CG_TONE_TABLE, wrapping at either end, and writes it as "%04d".
// A value between standard tones (or equal to an alternative) steps from
// where it lies. Returns the new tone, or 0 (text unchanged) when the text
// is not a valid tone.
int step_cg_tone(char* four, StepDirection direction);
// The same for the three digits of a DCG code over DCG_CODE_LIST, "%03d";
// 0 when the digits are not a code of the list.
int step_dcg_code(char* three, StepDirection direction);

}  // namespace qn
