// The two two-tone sequential paging codes of the workspace: their tones,
// the arrows' walk through the standard paging tones, and the rule that a
// code has both its tones or neither.
#pragma once
#include <string>
#include <string_view>

#include "workspace/record.h"

namespace qn {

inline constexpr int SX_CODE_COUNT = 2;
inline constexpr std::string_view SX_NO_TONE = "NONE ";

struct SxCodeFields {
    Field tone_a, tone_b, group_call;
};

// Code 1 and code 2.
inline constexpr SxCodeFields SX_CODE_FIELDS[SX_CODE_COUNT] = {
    {wsf::sx_code1_tone_a, wsf::sx_code1_tone_b, wsf::group_call_1},
    {wsf::sx_code2_tone_a, wsf::sx_code2_tone_b, wsf::group_call_2},
};

enum class SxStep { up, down };

// The next standard paging tone above (up) or below (down) the stored one,
// as five characters; NONE is one place of the cycle, between the highest
// tone and the lowest. A tone in no row steps to its nearest neighbour in
// the direction asked; one that is not valid counts as NONE.
std::string step_sx_tone(std::string_view five, SxStep direction);

// The text stored for a tone in tenths of Hz: five digits, or NONE for 0.
std::string sx_tone_text(int tone);

// A tone counts as missing when its text holds no tone at all (NONE, or
// five zeros); an out-of-range tone is there, only not valid.
bool sx_tone_missing(std::string_view five);

// Exactly one of the code's two tones is missing (code = 1 or 2).
bool sx_code_incomplete(const Workspace& ws, int code);

// Both codes without tones, as leaving an incomplete code chooses.
void clear_sx_tones(Workspace& ws);

// Controllers before version F5 do not have code 2.
bool sx_code2_available(const Workspace& ws);

}  // namespace qn
