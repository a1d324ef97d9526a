/*
 * Holds the tables of standard tones and codes, and turns stored text into numbers that can be
 * looked up in them. The parsers check the length first, then share one digit reader that gives -1
 * for text such as NONE. A 0 from a parser or a code lookup means no tone or code; cg_tone_row
 * uses -1 instead, since 0 is a real row.
 */
#include "workspace/tones.h"

namespace qn {

const CgToneRow CG_TONE_TABLE[CG_TONE_COUNT] = {
    {670, "XZ", 670},
    {693, "WZ", 693},
    {719, "XA", 719},
    {744, "WA", 744},
    {770, "XB", 770},
    {797, "WB", 797},
    {825, "YZ", 826},
    {854, "YA", 853},
    {885, "YB", 885},
    {915, "ZZ", 914},
    {948, "ZA", 948},
    {974, "ZB", 975},
    {1000, "1Z", 1000},
    {1035, "1A", 1035},
    {1072, "1B", 1073},
    {1109, "2Z", 1110},
    {1148, "2A", 1150},
    {1188, "2B", 1189},
    {1230, "3Z", 1231},
    {1273, "3A", 1272},
    {1318, "3B", 1320},
    {1365, "4Z", 1367},
    {1413, "4A", 1412},
    {1462, "4B", 1460},
    {1514, "5Z", 1512},
    {1567, "5A", 1567},
    {1622, "5B", 1620},
    {1679, "6Z", 1677},
    {1738, "6A", 1738},
    {1799, "6B", 1803},
    {1862, "7Z", 1864},
    {1928, "7A", 1930},
    {2035, "M1", 2032},
    {2065, "8Z", 2065},
    {2107, "M2", 2110},
    {2181, "M3", 2182},
    {2257, "M4", 2259},
    {2291, "9Z", 2286},
    // Radios produce 234.2 Hz for this one, not the 234.1 Hz of the divider
    // rule, and their codeplugs say so.
    {2336, "M5", 2342},
    {2418, "M6", 2415},
    {2503, "M7", 2510},
    {2541, "OZ", 2543},
};

// Written without leading zeros, because C++ would read 023 as octal, which is 19.
const int DCG_CODE_LIST[DCG_CODE_COUNT] = {
    23,  25,  26,  31,  32,  43,  47,  51,  54,  65,  71,  72,  73,  74,  114, 115, 116,
    125, 131, 132, 134, 143, 152, 155, 156, 162, 165, 172, 174, 205, 223, 226, 243, 244,
    245, 251, 261, 263, 265, 271, 306, 311, 315, 331, 343, 346, 351, 364, 365, 371, 411,
    412, 413, 423, 431, 432, 445, 464, 465, 466, 503, 506, 516, 532, 546, 565, 606, 612,
    624, 627, 631, 632, 645, 654, 662, 664, 703, 712, 723, 731, 732, 734, 743, 754,
};

// The rows must stay ascending by tone, since step_sx_tone stops at the first row past the stored
// tone; the codes follow no such order.
const SxToneRow SX_TONE_CODE_TABLE[SX_TONE_COUNT] = {
    {138, 2885},  {108, 2965},  {139, 3047},  {109, 3130},  {140, 3217},  {110, 3305},
    {141, 3396},  {111, 3490},  {142, 3586},  {112, 3685},  {143, 3786},  {113, 3890},
    {144, 3998},  {114, 4108},  {145, 4221},  {115, 4337},  {146, 4457},  {116, 4579},
    {147, 4705},  {117, 4835},  {148, 4968},  {118, 5105},  {149, 5246},  {119, 5390},
    {150, 5539},  {120, 5691},  {151, 5848},  {121, 6009},  {152, 6174},  {122, 6345},
    {153, 6519},  {123, 6699},  {154, 6883},  {124, 7073},  {155, 7268},  {125, 7468},
    {156, 7674},  {126, 7885},  {157, 8102},  {127, 8325},  {158, 8555},  {128, 8790},
    {159, 9032},  {129, 9281},  {160, 9537},  {130, 9799},  {161, 10069}, {131, 10347},
    {162, 10632}, {189, 10924}, {190, 11225}, {191, 11534}, {192, 11852}, {193, 12178},
    {194, 12514}, {195, 12858}, {196, 13212}, {197, 13576}, {198, 13950}, {199, 14334},
    {170, 14729}, {171, 15135}, {172, 15552}, {173, 15980}, {174, 16420}, {175, 16872},
    {176, 17337}, {177, 17815}, {178, 18305}, {179, 18810}, {200, 19302}, {201, 19890},
    {202, 20438}, {203, 20945}, {204, 21556}, {205, 22122}, {206, 22717}, {207, 23346},
    {208, 24010}, {209, 24682},
};

namespace {

// The decimal value of the text, or -1 when a character is not a digit.
std::int32_t decimal_digits(std::string_view text) {
    // The callers pass three to five characters, so the value stays at 99999 or less.
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

int parse_cg_tone(std::string_view four) {
    if (four.size() != 4) return 0;
    std::int32_t v = decimal_digits(four);
    // D023 and NONE arrive as -1, below the minimum, and so give 0 like a tone out of range.
    if (v < TCG_TONE_MIN || v > TCG_TONE_MAX) return 0;
    return v;
}

int nearest_possible_tone(int tone) {
    if (tone <= 0) return 0;
    // The tone generator divides 38400 Hz by a whole number k. Rounding is
    // done in integers (k = 384000 / v rounded, then 384000 / k rounded, both
    // in tenths of Hz) so that no floating-point edge can pick a neighbour.
    std::int64_t v = tone;
    // Adding half the divisor before dividing rounds to the nearest. For 825, k = 768825 / 1650 =
    // 465 and the tone is 768465 / 930 = 826, the alternative in the 825 row.
    std::int64_t k = (768000 + v) / (2 * v);
    // A tone above 768000 rounds to k = 0, which would divide by zero below.
    if (k < 1) k = 1;
    return static_cast<int>((768000 + k) / (2 * k));
}

int cg_tone_row(int tone) {
    // Either column matches, so 825 and 826 both give row 6.
    for (int i = 0; i < CG_TONE_COUNT; ++i)
        if (CG_TONE_TABLE[i].tone == tone || CG_TONE_TABLE[i].alternative == tone) return i;
    return NO_CG_TONE_ROW;
}

int parse_dcg_code(std::string_view three) {
    if (three.size() != 3) return 0;
    std::int32_t v = decimal_digits(three);
    for (int code : DCG_CODE_LIST)
        if (code == v) return code;
    return 0;
}

std::int32_t parse_sx_tone(std::string_view five) {
    if (five.size() != 5) return 0;
    std::int32_t v = decimal_digits(five);
    if (v < 0) return 0;
    // The minus keeps digits out of range apart from no tone: 02500 gives -2500, while 00000 gives
    // 0 just as NONE does.
    if (v < SX_TONE_MIN || v > SX_TONE_MAX) return -v;
    return v;
}

int sx_tone_code(std::int32_t tone) {
    int code = 0;
    // Tones are unique in the table, so the full walk finds one row at most; a 0 or negative
    // result of parse_sx_tone matches none.
    for (const SxToneRow& row : SX_TONE_CODE_TABLE)
        if (row.tone == tone) code = row.code;
    return code;
}

}  // namespace qn
