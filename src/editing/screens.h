// The Change menu and the workspace editing screens it opens. Each takes
// its opener's title as prefix and returns 0, or 46 after Esc (its own or a
// screen's below it), so Esc leads straight back to the main menu.
#pragma once
#include <string_view>

namespace qn {

int run_change_menu(std::string_view title_prefix);

// Chooses which of the twelve bandsplits the workspace describes; a new
// one erases every channel and the scan list and writes the band's
// placeholder serial number.
int run_bandsplit_screen(std::string_view title_prefix);

// Edits the channels one at a time.
int run_per_channel_screen(std::string_view title_prefix);

// The per-channel screen's field editors, for the screen itself and its
// tests. The frequency entry returns the action that ended it, or 0 when
// the value was refused (the cursor stays on the field).
int edit_channel_frequency(int row, int slot, bool transmit);
int select_cg_pointer(int row, int column, int slot);
int select_sx_pointer(int row, int column, int slot);
int select_rx_squelch_type(int slot);

// Channels added on the per-channel screen that never got a receive
// frequency (their text begins "00"): the first one's slot, or 0; and
// the removal of all of them, which sorts the table when it removed any
// and returns how many it removed.
int first_channel_without_rx_frequency();
int delete_channels_without_rx_frequency();

// Digital signalling: the signalling type, the unit ID, emergency and its
// options, emergency channel revert and man down.
int run_digital_signalling_screen(std::string_view title_prefix);

}  // namespace qn
