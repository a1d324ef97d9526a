// Modify Radio ID: the workspace's customer ID, model number and (while it is
// invalid) serial number edited and programmed into the radio's block 3,
// nothing else of the codeplug touched.
#pragma once
#include <string_view>

#include "core/results.h"
#include "ui/menu.h"

namespace qn {

// Returns 46 when left with Esc (or Esc in its help), otherwise 0.
ScreenOutcome run_modify_radio_id(std::string_view title_prefix, ScreenTexts texts);

// Ten letters or digits beginning "749", "751" or "546".
bool serial_number_valid(std::string_view text);

}  // namespace qn
