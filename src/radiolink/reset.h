// The radiolink layer's globals put back as a fresh start has them, for a
// program run again in one process (the tests between cases). Each layer's
// reset also resets the layers it stands on.
#pragma once

namespace qn {

void reset_radiolink_state();

}  // namespace qn
