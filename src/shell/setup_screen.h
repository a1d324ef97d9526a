// The Setup screen: the archive, backup and help directories, the serial
// port of the radio interface box, COM TEST and saving W38CONFG.HLV.
#pragma once
#include <string_view>

#include "core/results.h"
#include "ui/menu.h"

namespace qn {

// Edits take effect at once; only F8 writes the file. Returns 46 after Esc,
// else 0 (its callers use neither).
ScreenOutcome run_setup_screen(std::string_view title_prefix, ScreenTexts texts);

// For a first start: empty archive and backup paths (the start directory,
// wherever that is) become per-user data directories, made here, for the
// Setup screen to show and F8 to keep.
void propose_data_directories();

}  // namespace qn
