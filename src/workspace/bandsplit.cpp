#include "workspace/bandsplit.h"

namespace qn {

// Code 5's name ends at 470.0 MHz but its radios tune to 475.0; texts use the
// name, the range check the limit.
const BandsplitRow BANDSPLIT_TABLE[BANDSPLIT_COUNT] = {
    {'1', 'V', "136.0 - 151.0  MHz", 136.0, 151.0},
    {'2', 'V', "146.0 - 162.0  MHz", 146.0, 162.0},
    {'3', 'V', "157.0 - 174.0  MHz", 157.0, 174.0},
    {'4', 'U', "403.0 - 433.0  MHz", 403.0, 433.0},
    {'5', 'U', "438.0 - 470.0  MHz", 438.0, 475.0},
    {'6', 'U', "470.0 - 500.0  MHz", 470.0, 500.0},
    {'7', 'U', "488.0 - 520.0  MHz", 488.0, 520.0},
    {'8', 'V', "152.9 - 174.0  MHz", 152.9, 174.0},
    {'9', 'V', "146.0 - 174.0  MHz", 146.0, 174.0},
    {'A', 'L', "30.0 - 36.0  MHz", 30.0, 36.0},
    {'B', 'L', "36.0 - 42.0  MHz", 36.0, 42.0},
    {'C', 'L', "42.0 - 50.0  MHz", 42.0, 50.0},
};

int bandsplit_index(char code)
{
    if (code >= '1' && code <= '9')
        return code - '1';
    if (code >= 'A' && code <= 'C')
        return code - 'A' + 9;
    return -1;
}

std::string_view bandsplit_name(char code)
{
    int i = bandsplit_index(code);
    return i < 0 ? std::string_view{} : std::string_view{BANDSPLIT_TABLE[i].name};
}

std::optional<BandsplitLimits> bandsplit_limits(char code)
{
    int i = bandsplit_index(code);
    if (i < 0)
        return std::nullopt;
    return BandsplitLimits{BANDSPLIT_TABLE[i].low_mhz, BANDSPLIT_TABLE[i].high_mhz};
}

std::int32_t receive_synthesizer_offset_hz(char code)
{
    switch (code) {
    case '1': case '2': case '3': case '8': case '9':
        return 53'550'000;
    case '4': case '5': case '6': case '7':
        return -53'550'000;
    case 'A':
        return 19'950'000;
    case 'B': case 'C':
        return 16'650'000;
    default:
        return 0;
    }
}

}  // namespace qn
