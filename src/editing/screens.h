// The Change menu and the workspace editing screens it opens. Each takes
// its opener's title as prefix and returns 0, or 46 after Esc (its own or a
// screen's below it), so Esc leads straight back to the main menu.
#pragma once
#include <string_view>

#include "core/results.h"
#include "ui/keys.h"
#include "ui/menu.h"

namespace qn {

ScreenOutcome run_change_menu(std::string_view title_prefix, ScreenTexts texts);

// Chooses which of the twelve bandsplits the workspace describes; a new
// one erases every channel and the scan list and writes the band's
// placeholder serial number.
ScreenOutcome run_bandsplit_screen(std::string_view title_prefix, ScreenTexts texts);

// Edits the channels one at a time.
ScreenOutcome run_per_channel_screen(std::string_view title_prefix, ScreenTexts texts);

// The per-channel screen's field editors, for the screen itself and its
// tests. The frequency entry returns the action that ended it, or 0 when
// the value was refused (the cursor stays on the field).
Action edit_channel_frequency(ScreenTexts& texts, int row, int slot, bool transmit);
Action select_cg_pointer(int row, int column, int slot);
Action select_sx_pointer(ScreenTexts& texts, int row, int column, int slot);
Action select_rx_squelch_type(ScreenTexts& texts, int slot);

// Channels added on the per-channel screen that never got a receive
// frequency (their text begins "00"): the first one's slot, or 0; and
// the removal of all of them, which sorts the table when it removed any
// and returns how many it removed.
int first_channel_without_rx_frequency();
int delete_channels_without_rx_frequency();

// Edits the radio-wide options: alert tones, SX auto reset, the lights,
// battery saver, cloning, the display flips and the time-out time.
ScreenOutcome run_per_radio_screen(std::string_view title_prefix, ScreenTexts texts);

// The two two-tone paging codes (SEQUITONE-XT): their tones and group calls.
ScreenOutcome run_sx_table_screen(std::string_view title_prefix, ScreenTexts texts);
// One tone of the screen (field 0 or 1: code 1, 3 or 4: code 2, tone A
// first): typed in Hz or stepped with the arrows. Returns the action that
// ended it, or 0 when a tone typed was refused.
Action edit_sx_tone(ScreenTexts& texts, int field);

// The scan features and the eight scan-list positions; talk-back scan and a
// fixed priority channel exclude each other.
ScreenOutcome run_scan_screen(std::string_view title_prefix, ScreenTexts texts);

// The CG table: the 30 coded-squelch entries, on two pages.
struct CgWorkingCopies;
ScreenOutcome run_cg_table_screen(std::string_view title_prefix, ScreenTexts texts);
// One entry of the table (index 0..15 on page 1, 0..13 on page 2): its kind,
// then its tones or its code; the action that ended it. The entry is in the
// workspace as left, whatever key ended it.
Action edit_cg_table_row(ScreenTexts& texts, int index, int last_index, int page);
// The two tones of a TCG entry, or the code of a DCG entry, in the working
// copy of that kind; Shift-Tab from the first field gives 0 (back on the
// entry's kind).
Action edit_tcg_entry(ScreenTexts& texts, int entry, CgWorkingCopies& copies);
Action edit_dcg_entry(ScreenTexts& texts, int entry, CgWorkingCopies& copies);

// The signalling menu and the singletone screen.

// Singletone, digital signalling and the two DTMF screens.
ScreenOutcome run_signalling_menu(std::string_view title_prefix, ScreenTexts texts);

// The menu's interlocks: each opens its screen unless the other feature is
// in use and its own is not, in which case a box says which must be
// disabled first and the result is ScreenResult::ok. In use: `signalling_type`
// other than 'N', `singletone` 'E'.
ScreenOutcome open_singletone(ScreenFunction screen, std::string_view title_prefix,
                              ScreenTexts texts);
ScreenOutcome open_digital_signalling(ScreenFunction screen, std::string_view title_prefix,
                                      ScreenTexts texts);

// Singletone on/off, sidetone, tone type, duration and the twelve key tones.
ScreenOutcome run_singletone_screen(std::string_view title_prefix, ScreenTexts texts);
// One pass of field 0..15 (3 the duration, 4 + k the tone of key k); the
// action that ended it.
Action edit_singletone_field(ScreenTexts& texts, int field);

// DTMF, opened from the signalling menu. The options screen edits whether
// and how the radio dials; the phone numbers screen the nine numbers it
// dials (the first two are its ANI). Each edit goes into the workspace at
// once; the field editors return the action that ended them.
ScreenOutcome run_dtmf_options_screen(std::string_view title_prefix, ScreenTexts texts);
ScreenOutcome run_phone_numbers_screen(std::string_view title_prefix, ScreenTexts texts);
Action edit_dtmf_option(ScreenTexts& texts, int field);  // 0..7, in the screen's order

// Digital signalling: the signalling type, the unit ID, emergency and its
// options, emergency channel revert and man down.
ScreenOutcome run_digital_signalling_screen(std::string_view title_prefix, ScreenTexts texts);

}  // namespace qn
