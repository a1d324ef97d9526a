/*
 * Checks the lookup of a band by its code and the choice between its two prescaler moduli. The
 * strict lookup gives null for an unknown code, while the other falls back to a V row, so moduli
 * can be read for any code in the table.
 */
#include "workspace/bandsplit.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

TEST(BandsplitBand, KindAndPrescalerModuliOfEveryCode) {
    struct Case {
        char code;
        char band;  // 0: outside the twelve
        int high, low;
    };
    const Case cases[] = {
        {'1', 'V', 63, 61},   {'3', 'V', 63, 61}, {'4', 'U', 127, 123}, {'5', 'U', 127, 123},
        {'7', 'U', 127, 123}, {'8', 'V', 63, 61}, {'9', 'V', 63, 61},   {'A', 'L', 63, 61},
        {'C', 'L', 63, 61},   {'0', 0, 63, 61},   {'D', 0, 63, 61},     {'a', 0, 63, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.code));
        const BandRow* band = bandsplit_band(c.code);
        ASSERT_EQ(band != nullptr, c.band != 0);
        const BandRow& tuned = bandsplit_band_or_vhf(c.code);
        EXPECT_EQ(tuned.band, c.band ? c.band : 'V');
        if (band) {
            // For a known code both lookups must return the same row, not an equal copy.
            EXPECT_EQ(&tuned, band);
        }
        EXPECT_EQ(prescaler_modulus(tuned, 'H'), c.high);
        EXPECT_EQ(prescaler_modulus(tuned, 'L'), c.low);
        EXPECT_EQ(prescaler_modulus(tuned, ' '), c.high);  // only "L" takes the low one
    }
}

}  // namespace
}  // namespace qn
