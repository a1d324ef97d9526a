// Shared by the per-channel screen's tests: the screen's layout as the
// user sees it, and a fixture that runs the screen as the Change menu does.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "workspace/channels.h"

namespace qn::test {

// The rows of the twelve fields; every value starts at column 42 and is
// lit from column 41 while its field has the cursor.
inline constexpr int FIELD_ROWS[12] = {7, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20};
inline constexpr int VALUE_COLUMN = 42;

inline constexpr char RX_OUTSIDE[] = "Rx Freq is Outside Current Bandsplit.";
inline constexpr char TX_OUTSIDE[] = "Tx Freq Outside Current Bandsplit.";
inline constexpr char OUT_OF_RANGE[] = "Frequency Out of Range.";
inline constexpr char NOT_ON_STEP[] = "Freq Must be Divisible by 5000 or 6250";

// The field whose value is lit, or -1 (a CG or SX entry is lit instead).
inline int lit_field() {
    int found = -1;
    for (int f = 0; f < 12; ++f)
        if (is_highlighted(FIELD_ROWS[f], VALUE_COLUMN - 1)) {
            if (found >= 0) return -2;
            found = f;
        }
    return found;
}

inline std::string value_text(int field, int width) {
    return text_at(FIELD_ROWS[field], VALUE_COLUMN, width);
}
inline std::string shown_channel() {
    return value_text(0, 2);
}

class PerChannelTest : public EditingTest {
protected:
    ScreenResult run_screen() {
        return run([this] { return open_screen(run_per_channel_screen, "CHANGE", texts); });
    }
    // From field 0 to field n (3 and up) backwards from the last field,
    // which passes no frequency or pointer on the way.
    static void from_first_to_field(int n) {
        script_keys({key::END});
        for (int f = 11; f > n; --f) script_keys({key::SHIFT_TAB});
    }
    // Field 0 to field n by Enter, through the frequencies untouched.
    static void enter_times(int n) {
        for (int i = 0; i < n; ++i) script_keys({key::ENTER});
    }
    std::string record(int slot) const {
        return std::string(reinterpret_cast<const char*>(channel_record(ws, slot)),
                           CHANNEL_RECORD_SIZE);
    }
};

}  // namespace qn::test
