// The workspace values many screens show the same way: channel numbers,
// frequencies, switches, the bandsplit, coded squelch tones and codes, the
// CG table, two-tone paging tones and the signalling type.
//
// Every display reads the global workspace, never changes it, and writes in
// the colours already on the screen. A value outside its codes is shown as
// such ("??", "???.?", "Invalid ..."), never corrected.
#pragma once
#include <string_view>

#include "ui/editors.h"
#include "workspace/record.h"

namespace qn {

// One of the seven signalling types, in the order the digital signalling
// screen steps through them. A variant of 0 matches any `nova_variant`.
struct SignallingTypeChoice {
    std::string_view text;
    char type;     // `signalling_type`
    char variant;  // `nova_variant`
};

inline constexpr int SIGNALLING_TYPE_COUNT = 7;
inline constexpr int SIGNALLING_TYPE_NONE = 6;

inline constexpr SignallingTypeChoice SIGNALLING_TYPE_CHOICES[SIGNALLING_TYPE_COUNT] = {
    {"ZKB600    ", 'S', 0},   {"ZKB1200   ", 'T', 0},   {"NOVA400(P)", 'G', 'P'},
    {"NOVA400(E)", 'G', 'E'}, {"NOVA800(P)", 'H', 'P'}, {"NOVA800(E)", 'H', 'E'},
    {"NONE      ", 'N', 0},
};

// The index of a workspace's type: a NOVA type whose variant is not 'P'
// counts as 'E'; an unknown type counts as NONE.
int signalling_type_index(char signalling_type, char nova_variant);

// Which half of a CG table entry.
enum class CgHalf { transmit, receive };

// Exactly the field's width of workspace characters, fewer when a zero
// byte comes first. Written byte for byte: a control code from a radio or
// a file shows as its glyph instead of moving the cursor.
void show_workspace_text(int row, int column, Field field);
// The same for a field of a channel slot (1..99); "?" over the width for
// any other slot.
void show_channel_text(int row, int column, int slot, Field channel_field);
// "00" for slot 0, the slot's label for a usable slot, "??" otherwise.
void show_channel_label(int row, int column, int slot);
// In MHz with three integer digits (two on the low-band bandsplits), or
// "NONE     " when the slot has no receive frequency (also for "00...").
void show_rx_frequency(int row, int column, int slot);
// As above, but a transmit frequency beginning "00" is shown as digits.
void show_tx_frequency(int row, int column, int slot);
// "Enabled " or "Disabled", eight '?' for any other byte.
void show_enabled_disabled(int row, int column, Field field);
void show_bandsplit_name(int row, int column);

// A stored TCG half as "%05.1f" Hz of its standard tone (an alternative
// shows as its row's standard, a tone in no row as the nearest tone the
// radio makes); "???.?" when it is not a valid tone.
void show_cg_tone_frequency(int row, int column, std::string_view four);
// The half's tone code at column + 2, or two blanks.
void show_cg_tone_code(int row, int column, std::string_view four);
// The three digits of a DCG code at column + 1, or "???".
void show_dcg_code(int row, int column, std::string_view three);

// One half of CG table entry `entry` (1..30), written at the cursor.
void show_cg_entry_text(CgHalf half, int entry);
// One entry at its place on its page of the CG table, from the 8 characters
// given (the workspace entry or a working copy).
void show_cg_table_entry(int entry, std::string_view eight);
// The headings and entries first..first + 15 (at most 30): first is 1 or 17.
void show_cg_table_page(int first);

// The channel's transmit coded squelch, over 20 cells and more.
void show_tx_cg_text(int row, int column, int slot);
// The channel's receive squelch over 24 + gap cells; a CG entry's text
// starts at column + 4 + gap.
void show_rx_squelch_text(int row, int column, int slot, int gap);

// A stored two-tone paging tone (five characters) as "%06.1f" Hz, "None  "
// or "????.?".
void show_sx_tone(int row, int column, std::string_view five);
// The tone's three-digit code, or three blanks.
void show_sx_tone_code(int row, int column, std::string_view five);

void show_signalling_type(int row, int column);
// The delay the user sees: `man_down_delay` plus `man_down_param`.
void show_man_down_delay(int row, int column);

// The scan types of `scan_type`, in the order Up steps through them.
inline constexpr Choice SCAN_TYPE_CHOICES[] = {
    {'P', "Priority       "}, {'R', "Non Priority   "}, {'L', "Priority CG    "},
    {'M', "Non Priority CG"}, {'N', "None           "},
};

}  // namespace qn
