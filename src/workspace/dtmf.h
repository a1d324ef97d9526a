// DTMF: the options that decide whether and how the radio dials, and the
// stored phone numbers it dials. The interlocks between the options are
// rules of the record; the screens only show them.
#pragma once
#include <string>
#include <string_view>

#include "workspace/record.h"

namespace qn {

// The options in the order the DTMF options screen shows them.
enum class DtmfOption {
    dtmf,
    autodial,
    ani,
    auto_ptt,
    pre_emphasis,
    tone_type,
    tone_on_time,
    tone_off_time,
};
inline constexpr int DTMF_OPTION_COUNT = 8;

// Tone on and off times, milliseconds; the front cover keeps a 4-bit step
// count, so these sixteen values are all it can hold.
inline constexpr int DTMF_TONE_TIME_MIN = 100;
inline constexpr int DTMF_TONE_TIME_MAX = 850;
inline constexpr int DTMF_TONE_TIME_STEP = 50;

// Why an option cannot be changed as the workspace stands.
enum class DtmfLock {
    none,
    dekey_unit_id,      // digital signalling sends its unit ID as DEKEY
    dtmf_disabled,      // the option means nothing without DTMF
    autodial_disabled,  // ANI goes out only with autodialled calls
};

// The tone times are always free; they only matter once DTMF is on.
DtmfLock dtmf_option_lock(const Workspace& ws, DtmfOption option);

// The option's one-character field.
Field dtmf_option_field(DtmfOption option);

// The numbers the phone-number screen edits: 1 and 2 are also the ANI
// numbers; number 0 is not dialled from the keypad and is left alone.
inline constexpr int FIRST_DIALLED_NUMBER = 1;
inline constexpr int DIALLED_NUMBER_COUNT = 9;
inline constexpr int PHONE_NUMBER_LENGTH = 16;
// Digits, star, hash and P for a pause: what the radio keeps of a number.
// The front cover packs these one to a nibble and has no code for the
// rest, the dash and blank a technician may type to group digits included.
inline constexpr std::string_view DIALLED_CHARACTERS = "0123456789*#P";

// The number as the radio keeps it: only DIALLED_CHARACTERS, in order,
// padded with blanks (or cut) to PHONE_NUMBER_LENGTH. A number stored so
// reads back from the radio as it was.
void clean_phone_number(std::string& number);

}  // namespace qn
