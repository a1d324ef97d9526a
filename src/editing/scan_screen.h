// The scan screen's scan-list position, for the screen and its tests.
#pragma once
#include "ui/frame.h"
#include "ui/keys.h"
#include "workspace/record.h"

namespace qn {

// One scan-list position (wsf::scan_list_entry) edited at (row, column) as
// two characters: Up and Down step through the channels in use and "00", a
// typed label is taken when it names a channel in use ("00" empties the
// position), otherwise the old entry comes back with the reason. Returns
// the action that ended the entry; Up, Down, 28 and 0 keep it highlighted.
Action edit_scan_list_entry(ScreenTexts& texts, int row, int column, Field entry);

}  // namespace qn
