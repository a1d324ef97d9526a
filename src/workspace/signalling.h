// The rules of the digital signalling settings: which unit IDs a signalling
// type takes, the stepping of a ZKB unit ID, and the values the codeplug
// encoder needs that follow from the type and the unit ID.
//
// ZKB types (and NONE) hold the unit ID as four hex digits without the digit
// F, 0001..DEEE; the NOVA types as four decimal digits, 0001..8191 for the
// portable variant and 0001..9999 for the extended one.
#pragma once
#include <string>
#include <string_view>

#include "workspace/record.h"

namespace qn {

inline constexpr unsigned MAX_HEX_UNIT_ID = 0xDEEE;
inline constexpr int MAX_PORTABLE_NOVA_UNIT_ID = 8191;
inline constexpr int MAX_EXTENDED_NOVA_UNIT_ID = 9999;
inline constexpr std::string_view FIRST_UNIT_ID = "0001";

// 'S', 'T' and 'N' take the hex unit ID; 'G' and 'H' (NOVA) a decimal one.
bool is_nova_type(char signalling_type);

// Four hex digits 0001..DEEE with no F; an F is never a digit of these IDs,
// whether typed or stepped to.
bool hex_unit_id_valid(std::string_view text);

// True when the text is a unit ID the workspace's `signalling_type` and
// `nova_variant` take. A text with a letter A-F is read as hex, otherwise
// as decimal; NOVA types take no letter.
bool unit_id_valid_for_type(const Workspace& ws, std::string_view text);

// The hex unit ID one up or down, over the values without an F: up from
// DEEE comes 0001, down from 0001 comes DEEE. A text that is not hex counts
// as 0.
std::string step_hex_unit_id(std::string_view text, bool up);

// `signalling_word_a` and `signalling_word_b` from the type, the variant,
// the unit ID and `tx_unit_id`.
void update_signalling_words(Workspace& ws);

// `high_rate_signalling`: 'E' for ZKB1200 and NOVA800.
void update_high_rate_signalling(Workspace& ws);

// Everything that follows from the type: `signalling_params`,
// `high_rate_signalling` and the signalling words. The stored parameters
// always belong to the stored type.
void update_signalling_derived(Workspace& ws);

}  // namespace qn
