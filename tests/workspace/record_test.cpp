/*
 * Pins the byte layout and the default contents of the workspace record: eleven header lines, then
 * 99 channel records of 49 bytes, each line ending in CR LF. Tables of FieldCase hold the expected
 * offsets, widths and defaults; the tests compare them with the field constants, read the defaults
 * back through field_text, and use expect_tiling to show that the fields leave no gap or overlap.
 * Other tests cover the accessors, snapshots, slot renumbering and slot reset. Buffers are often
 * filled with a known pattern first, which exposes missed bytes and writes to the spare byte after
 * the record.
 */
#include "workspace/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "workspace/defaults.h"

namespace qn {
namespace {

// The 0xAA fill makes a byte that init_workspace_defaults() skips stand out, where fresh memory
// might happen to hold the right value. The spare byte after the record must still hold 0xAA
// afterwards, which the line map test checks.
Workspace defaulted() {
    Workspace ws;
    std::memset(ws.bytes, 0xAA, sizeof ws.bytes);
    init_workspace_defaults(ws);
    return ws;
}

std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Offsets, widths and defaults typed from the record's tables, not taken from
// the defaults code, so a slip in either shows up here.
struct FieldCase {
    const char* name;
    // The constant under test; offset and width below are what it is expected to contain.
    Field field;
    unsigned offset;
    unsigned width;
    std::string expected;
};

// Expands to the first two members of a FieldCase, so the name in a failure message cannot drift
// from the constant tested: FIELD(wsf, band) becomes "band", wsf::band.
#define FIELD(ns, name) #name, ns::name

// Apart from the phone numbers, rows follow the record, so an offset is the previous one plus its
// width: customer_id at 0x009 has 15 bytes and serial_number begins at 0x018. Line ends and
// reserved bytes have rows too, because expect_tiling() needs the whole header covered.
std::vector<FieldCase> header_cases() {
    std::vector<FieldCase> cases = {
        // Line 1
        {FIELD(wsf, header_lead), 0x000, 2, "00"},
        {FIELD(wsf, controller_version), 0x002, 2, "F5"},
        {FIELD(wsf, format_version), 0x004, 2, "04"},
        {FIELD(wsf, header_length), 0x006, 3, "782"},
        {FIELD(wsf, customer_id), 0x009, 15, "DEFAULT.ID....."},
        {FIELD(wsf, serial_number), 0x018, 10, "7510000000"},
        {FIELD(wsf, model_number), 0x022, 15, blanks(15)},
        {FIELD(wsf, bandsplit), 0x031, 1, "9"},
        {FIELD(wsf, channel_capacity), 0x032, 1, "N"},
        {FIELD(wsf, line_end_1), 0x033, 2, "\r\n"},
        // Line 2
        {FIELD(wsf, display_flip), 0x035, 1, "E"},
        {FIELD(wsf, battery_saver), 0x036, 1, "D"},
        {FIELD(wsf, all_alert_tones), 0x037, 1, "E"},
        {FIELD(wsf, channel_busy_light), 0x038, 1, "E"},
        {FIELD(wsf, transmit_light), 0x039, 1, "E"},
        {FIELD(wsf, scan_type), 0x03A, 1, "N"},
        {FIELD(wsf, scan_option_3b), 0x03B, 1, "D"},
        {FIELD(wsf, cloning), 0x03C, 1, "E"},
        {FIELD(wsf, user_scan_program), 0x03D, 1, "E"},
        {FIELD(wsf, power_up_alert_tone), 0x03E, 1, "E"},
        {FIELD(wsf, cra_display_flip), 0x03F, 1, "E"},
        {FIELD(wsf, fixed_priority), 0x040, 1, "D"},
        {FIELD(wsf, sx_auto_reset), 0x041, 1, "E"},
        {FIELD(wsf, priority_channel), 0x042, 2, "01"},
        {FIELD(wsf, param_44), 0x044, 2, "03"},
        {FIELD(wsf, param_46), 0x046, 2, "08"},
        {FIELD(wsf, param_48), 0x048, 1, "4"},
        {FIELD(wsf, param_49), 0x049, 2, "03"},
        {FIELD(wsf, scan_hang_time), 0x04B, 2, "03"},
        {FIELD(wsf, param_4d), 0x04D, 3, "003"},
        {FIELD(wsf, param_50), 0x050, 3, "030"},
        {FIELD(wsf, scan_list), 0x053, 16, std::string(16, '0')},
        {FIELD(wsf, channel_count), 0x063, 2, "00"},
        {FIELD(wsf, carrier_squelch_setting), 0x065, 2, "07"},
        {FIELD(wsf, tone_squelch_setting), 0x067, 2, "07"},
        {FIELD(wsf, scan_squelch_setting), 0x069, 2, "09"},
        {FIELD(wsf, volume_setting), 0x06B, 3, "235"},
        {FIELD(wsf, param_6e), 0x06E, 3, "176"},
        {FIELD(wsf, cra_volume_setting), 0x071, 3, "188"},
        {FIELD(wsf, param_74), 0x074, 3, "040"},
        {FIELD(wsf, param_77), 0x077, 3, "060"},
        {FIELD(wsf, param_7a), 0x07A, 3, "030"},
        {FIELD(wsf, time_out_timer), 0x07D, 3, "060"},
        {FIELD(wsf, narrow_deviation), 0x080, 1, "D"},
        {FIELD(wsf, band), 0x081, 1, "V"},
        {FIELD(wsf, cg_deviation), 0x082, 1, "M"},
        {FIELD(wsf, param_83), 0x083, 1, "E"},
        {FIELD(wsf, mic_gain), 0x084, 1, "B"},
        {FIELD(wsf, flag_85), 0x085, 1, "E"},
        {FIELD(wsf, reserved_086), 0x086, 24, std::string(24, '0')},
        {FIELD(wsf, line_end_2), 0x09E, 2, "\r\n"},
        // Line 3
        {FIELD(wsf, sx_code1_value), 0x0A0, 3, "042"},
        {FIELD(wsf, sx_code1_tone_a), 0x0A3, 5, "NONE "},
        {FIELD(wsf, sx_code1_tone_b), 0x0A8, 5, "NONE "},
        {FIELD(wsf, sx_code2_value), 0x0AD, 3, "042"},
        {FIELD(wsf, sx_code2_tone_a), 0x0B0, 5, "NONE "},
        {FIELD(wsf, sx_code2_tone_b), 0x0B5, 5, "NONE "},
        {FIELD(wsf, talkback_scan), 0x0BA, 1, "E"},
        {FIELD(wsf, group_call_1), 0x0BB, 1, "E"},
        {FIELD(wsf, group_call_2), 0x0BC, 1, "E"},
        {FIELD(wsf, sx_dual_call), 0x0BD, 1, "D"},
        {FIELD(wsf, reserved_0be), 0x0BE, 7, "XXXXXXX"},
        {FIELD(wsf, line_end_3), 0x0C5, 2, "\r\n"},
        // Line 4
        {FIELD(wsf, cg_table_size), 0x0C7, 2, "30"},
        {FIELD(wsf, cg_entry_width), 0x0C9, 1, "8"},
        {FIELD(wsf, cg_table), 0x0CA, 240, repeat("NONENONE", 30)},
        {FIELD(wsf, line_end_4), 0x1BA, 2, "\r\n"},
        // Lines 5 to 7 end here; the phone numbers are added below.
        {FIELD(wsf, line_end_5), 0x1EC, 2, "\r\n"},
        {FIELD(wsf, line_end_6), 0x21E, 2, "\r\n"},
        {FIELD(wsf, line_end_7), 0x250, 2, "\r\n"},
        // Line 8
        {FIELD(wsf, signalling_deviation_a), 0x262, 3, "020"},
        {FIELD(wsf, signalling_deviation_b), 0x265, 3, "007"},
        {FIELD(wsf, signalling_deviation_c), 0x268, 3, "007"},
        {FIELD(wsf, front_cover_flags_a), 0x26B, 8, "DDEEEEEE"},
        {FIELD(wsf, unit_id), 0x273, 4, "0001"},
        {FIELD(wsf, dtmf_option_277), 0x277, 1, "D"},
        {FIELD(wsf, dtmf_option_278), 0x278, 1, "D"},
        {FIELD(wsf, dtmf_option_279), 0x279, 1, "D"},
        {FIELD(wsf, dtmf_pre_emphasis), 0x27A, 1, "E"},
        {FIELD(wsf, dtmf_auto_ptt), 0x27B, 1, "D"},
        {FIELD(wsf, dtmf_tone_type), 0x27C, 1, "E"},
        {FIELD(wsf, dtmf_autodial), 0x27D, 1, "E"},
        {FIELD(wsf, dtmf_ani), 0x27E, 1, "D"},
        {FIELD(wsf, dtmf_tone_on_time), 0x27F, 3, "150"},
        {FIELD(wsf, dtmf_tone_off_time), 0x282, 3, "150"},
        {FIELD(wsf, pretime), 0x285, 4, "0500"},
        {FIELD(wsf, emergency_sidetones), 0x289, 1, "D"},
        {FIELD(wsf, transmit_light_emergency), 0x28A, 1, "D"},
        {FIELD(wsf, emergency_revert), 0x28B, 1, "D"},
        {FIELD(wsf, emergency), 0x28C, 1, "D"},
        {FIELD(wsf, high_rate_signalling), 0x28D, 1, "D"},
        {FIELD(wsf, unit_id_sidetones), 0x28E, 1, "E"},
        {FIELD(wsf, tx_unit_id), 0x28F, 1, "K"},
        {FIELD(wsf, line_end_8), 0x290, 2, "\r\n"},
        // Line 9
        {FIELD(wsf, reenable_on_revert), 0x292, 1, "E"},
        {FIELD(wsf, emergency_priority), 0x293, 1, "E"},
        {FIELD(wsf, singletone), 0x294, 1, "D"},
        {FIELD(wsf, revert_warning_tone), 0x295, 1, "D"},
        {FIELD(wsf, dtmf), 0x296, 1, "D"},
        {FIELD(wsf, signalling_type), 0x297, 1, "N"},
        {FIELD(wsf, signalling_flags_298), 0x298, 4, "DDDD"},
        {FIELD(wsf, nova_variant), 0x29C, 1, "P"},
        {FIELD(wsf, silent_emergency), 0x29D, 1, "D"},
        {FIELD(wsf, data_operated_squelch), 0x29E, 1, "E"},
        {FIELD(wsf, impolite_count), 0x29F, 3, "015"},
        {FIELD(wsf, polite_count), 0x2A2, 3, "005"},
        {FIELD(wsf, signalling_params), 0x2A5, 18, "025000077000075079"},
        {FIELD(wsf, emergency_revert_channel), 0x2B7, 2, "01"},
        {FIELD(wsf, signalling_word_a), 0x2B9, 4, "0180"},
        {FIELD(wsf, signalling_word_b), 0x2BD, 4, "0080"},
        {FIELD(wsf, line_end_9), 0x2C1, 2, "\r\n"},
        // Line 10
        {FIELD(wsf, reserved_2c3), 0x2C3, 1, "0"},
        {FIELD(wsf, singletone_duration), 0x2C4, 4, "1562"},
        {FIELD(wsf, singletone_sidetone), 0x2C8, 1, "E"},
        {FIELD(wsf, singletone_tone_type), 0x2C9, 1, "E"},
        {FIELD(wsf, singletone_tones), 0x2CA, 48, repeat("1001", 12)},
        {FIELD(wsf, reserved_2fa), 0x2FA, 3, "000"},
        {FIELD(wsf, line_end_10), 0x2FD, 2, "\r\n"},
        // Line 11
        {FIELD(wsf, live_mic), 0x2FF, 1, "D"},
        {FIELD(wsf, live_mic_time), 0x300, 3, "015"},
        {FIELD(wsf, man_down), 0x303, 1, "D"},
        {FIELD(wsf, man_down_warning_tone), 0x304, 1, "D"},
        {FIELD(wsf, man_down_delay), 0x305, 2, "08"},
        {FIELD(wsf, man_down_param), 0x307, 1, "2"},
        {FIELD(wsf, channel_slots), 0x308, 2, "99"},
        {FIELD(wsf, channel_record_width), 0x30A, 2, "49"},
        {FIELD(wsf, line_end_11), 0x30C, 2, "\r\n"},
    };
    // The numbers are 16 bytes wide but not evenly spaced, because a CR LF follows each group of
    // three: the third ends at 0x1EC and the fourth starts at 0x1EE. Counting in plain steps of 16
    // would go wrong from k = 3 on.
    const unsigned phone_offsets[10] = {0x1BC, 0x1CC, 0x1DC, 0x1EE, 0x1FE,
                                        0x20E, 0x220, 0x230, 0x240, 0x252};
    for (int k = 0; k < 10; ++k) {
        cases.push_back({"phone_number", wsf::phone_number(k), phone_offsets[k], 16, blanks(16)});
    }
    return cases;
}

// Offsets here count from the start of a channel record. The slot number and label in bytes 0 to 3
// are left out because their defaults differ from slot to slot; the channel field test adds them
// for its tiling check.
std::vector<FieldCase> channel_cases() {
    return {
        {FIELD(chf, rx_frequency), 4, 8, "NONE    "},
        {FIELD(chf, tx_frequency), 12, 8, "NONE    "},
        {FIELD(chf, tx_cg), 20, 1, "D"},
        {FIELD(chf, time_out_timer_on), 21, 1, "D"},
        {FIELD(chf, receive_only), 22, 1, "D"},
        {FIELD(chf, pac_rt), 23, 1, "D"},
        {FIELD(chf, tx_inhibit_on_busy), 24, 1, "D"},
        {FIELD(chf, sx_alert_tone), 25, 1, "E"},
        {FIELD(chf, rx_squelch), 26, 1, "C"},
        {FIELD(chf, tx_deviation_level), 27, 2, "12"},
        {FIELD(chf, cg_deviation_level), 29, 2, "10"},
        {FIELD(chf, cg_index), 31, 2, "01"},
        {FIELD(chf, sx_code), 33, 1, "1"},
        {FIELD(chf, second_injection), 34, 1, "H"},
        {FIELD(chf, prescaler), 35, 1, "H"},
        {FIELD(chf, injection_switch), 36, 1, "D"},
        {FIELD(chf, tx_flag_37), 37, 1, "E"},
        {FIELD(chf, rx_flag_38), 38, 1, "E"},
        {FIELD(chf, rx_step), 39, 1, "L"},
        {FIELD(chf, tx_step), 40, 1, "L"},
        {FIELD(chf, rx_range), 41, 1, "8"},
        {FIELD(chf, tx_range), 42, 1, "8"},
        {FIELD(chf, clock_harmonic), 43, 1, "D"},
        {FIELD(chf, signalling), 44, 1, "E"},
        {FIELD(chf, reserved_45), 45, 1, "0"},
        {FIELD(chf, scan_lockout), 46, 1, "E"},
        {FIELD(chf, line_end), 47, 2, "\r\n"},
    };
}

#undef FIELD

// Every byte of [0, size) is covered by exactly one of the fields.
void expect_tiling(const std::vector<FieldCase>& cases, std::size_t size, std::size_t base) {
    // Counts the fields that claim each byte: 0 is a gap, 2 or more an overlap. The order of the
    // cases therefore does not matter.
    std::vector<int> cover(size, 0);
    for (const FieldCase& c : cases) {
        for (unsigned i = 0; i < c.width; ++i) {
            // Unsigned, so a field that starts below base wraps to a huge index and fails the next
            // check.
            const std::size_t at = c.offset + i - base;
            // Must come before the increment, which would otherwise write past the vector. A
            // failed ASSERT leaves this helper only; the calling test goes on.
            ASSERT_LT(at, size) << c.name;
            ++cover[at];
        }
    }
    for (std::size_t i = 0; i < size; ++i) {
        EXPECT_EQ(cover[i], 1) << "byte 0x" << std::hex << base + i;
    }
}

// Walks from one CR LF to the next and collects where each line starts. The walk uses no offset
// constant, so the lines are found from the bytes alone and then compared with the expected
// starts.
TEST(WorkspaceRecord, DefaultIs110CrLfLinesAtTheLineMap) {
    const Workspace ws = defaulted();
    const std::string text(reinterpret_cast<const char*>(ws.bytes), WORKSPACE_SIZE);

    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size();) {
        starts.push_back(at);
        const std::size_t cr = text.find('\r', at);
        // These checks must pass before cr is used as an index: a missing CR gives npos, and a CR
        // in the last byte leaves no room for its LF.
        ASSERT_NE(cr, std::string::npos) << "line from " << at << " has no CR";
        ASSERT_LT(cr + 1, text.size());
        ASSERT_EQ(text[cr + 1], '\n') << "CR at " << cr << " not followed by LF";
        EXPECT_EQ(text.find('\n', at), cr + 1) << "stray LF in line from " << at;
        at = cr + 2;
    }
    // 11 header lines and 99 channel lines. ASSERT is needed because the loops below index up to
    // starts[109].
    ASSERT_EQ(starts.size(), 110u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

    const std::size_t header_starts[11] = {0x000, 0x035, 0x0A0, 0x0C7, 0x1BC, 0x1EE,
                                           0x220, 0x252, 0x292, 0x2C3, 0x2FF};
    for (int line = 0; line < 11; ++line) EXPECT_EQ(starts[line], header_starts[line]);
    for (int slot = 1; slot <= 99; ++slot) {
        // Slot 1 is index 11, at 782; slot 99 is index 109, at 782 + 49 * 98 = 5584, and its 49
        // bytes bring the record to 5633.
        EXPECT_EQ(starts[10 + slot], 0x30Eu + 49u * (slot - 1)) << "slot " << slot;
        EXPECT_EQ(channel_offset(slot), starts[10 + slot]);
    }
    EXPECT_EQ(ws.bytes[WORKSPACE_SIZE], 0xAA) << "the spare byte was written";
}

TEST(WorkspaceRecord, EveryHeaderFieldHasItsOffsetWidthAndDefault) {
    const Workspace ws = defaulted();
    const std::vector<FieldCase> cases = header_cases();
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.field.offset, c.offset);
        EXPECT_EQ(c.field.width, c.width);
        EXPECT_EQ(field_text(ws, c.field), c.expected);
    }
    // Rows can each pass while the table as a whole misses some bytes, so the header is also
    // checked for gaps and overlaps.
    expect_tiling(cases, HEADER_SIZE, 0);
}

TEST(WorkspaceRecord, EveryChannelFieldHasItsOffsetWidthAndDefault) {
    const Workspace ws = defaulted();
    std::vector<FieldCase> cases = channel_cases();
    // The first and last slots, and the pair around 16, which is the last usable slot with
    // capacity 'S'.
    for (int slot : {1, 16, 17, 99}) {
        for (const FieldCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " slot " + std::to_string(slot));
            EXPECT_EQ(c.field.offset, c.offset);
            EXPECT_EQ(c.field.width, c.width);
            const Field abs = channel_field(slot, c.field);
            // channel_field() turns an offset within a channel record into one within the
            // workspace: rx_frequency in slot 17 lies at 782 + 49 * 16 + 4 = 1570.
            EXPECT_EQ(abs.offset, 782u + 49u * (slot - 1) + c.offset);
            EXPECT_EQ(field_text(ws, abs), c.expected);
        }
    }
    // Added after the loop, where their empty default would not match; the tiling check does not
    // look at defaults.
    cases.push_back({"slot", chf::slot, 0, 2, ""});
    cases.push_back({"label", chf::label, 2, 2, ""});
    EXPECT_EQ(chf::slot.offset, 0);
    EXPECT_EQ(chf::label.offset, 2);
    expect_tiling(cases, CHANNEL_RECORD_SIZE, 0);
}

// Covers the functions that return one entry of a repeated group. The entries must start at the
// parent's offset, follow each other without a gap and end where the parent ends, so a wrong
// stride, index base or count fails.
TEST(WorkspaceRecord, IndexedFieldsTileTheirGroups) {
    const Workspace ws = defaulted();
    struct Group {
        const char* name;
        Field parent;
        std::vector<Field> parts;
        unsigned first_offset;
        std::vector<std::string> defaults;
    };
    std::vector<Group> groups;
    {
        Group g{"scan_list", wsf::scan_list, {}, 0x053, {}};
        for (int k = 1; k <= 8; ++k) g.parts.push_back(wsf::scan_list_entry(k));
        g.defaults.assign(8, "00");
        groups.push_back(g);
    }
    {
        Group g{"cg_table", wsf::cg_table, {}, 0x0CA, {}};
        for (int k = 1; k <= 30; ++k) g.parts.push_back(wsf::cg_entry(k));
        g.defaults.assign(30, "NONENONE");
        groups.push_back(g);
    }
    {
        Group g{"signalling_params",
                wsf::signalling_params,
                {},
                0x2A5,
                {"025", "000", "077", "000", "075", "079"}};
        for (int k = 1; k <= 6; ++k) g.parts.push_back(wsf::signalling_param(k));
        groups.push_back(g);
    }
    {
        Group g{"singletone_tones", wsf::singletone_tones, {}, 0x2CA, {}};
        // Tones count from 0, while the three groups above count from 1. Starting at 1 here would
        // skip the first tone and run 4 bytes past the group.
        for (int k = 0; k < 12; ++k) g.parts.push_back(wsf::singletone_tone(k));
        g.defaults.assign(12, "1001");
        groups.push_back(g);
    }
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.parts.front().offset, g.first_offset);
        // Holds the offset where the next part has to begin. For cg_table it moves from 0x0CA in
        // steps of 8 and ends at 0x1BA, the parent's end.
        unsigned at = g.parent.offset;
        for (std::size_t i = 0; i < g.parts.size(); ++i) {
            EXPECT_EQ(g.parts[i].offset, at) << "part " << i;
            EXPECT_EQ(field_text(ws, g.parts[i]), g.defaults[i]) << "part " << i;
            at += g.parts[i].width;
        }
        EXPECT_EQ(at, g.parent.offset + g.parent.width);
    }
    // A cg entry splits into a tx half and an rx half of 4 bytes each. Entry 30 starts at 0x0CA +
    // 29 * 8 = 0x1B2, with its rx half at 0x1B6.
    for (int k = 1; k <= 30; ++k) {
        EXPECT_EQ(wsf::cg_entry_tx(k).offset, 0x0CA + (k - 1) * 8);
        EXPECT_EQ(wsf::cg_entry_tx(k).width, 4);
        EXPECT_EQ(wsf::cg_entry_rx(k).offset, 0x0CA + (k - 1) * 8 + 4);
        EXPECT_EQ(wsf::cg_entry_rx(k).width, 4);
    }
    EXPECT_EQ(wsf::cg_entry(30).offset, 0x1B2);
}

// Comparing whole lines checks the order of the fields along with their values. Slot number and
// label both start out as the slot in two digits, so slot 9 begins with "0909" and slot 10 with
// "1010".
TEST(WorkspaceDefaults, DefaultChannelLines) {
    const Workspace ws = defaulted();
    const struct {
        int slot;
        const char* line;
    } cases[] = {
        {1, "0101NONE    NONE    DDDDDEC1210011HHDEELL88DE0E\r\n"},
        {9, "0909NONE    NONE    DDDDDEC1210011HHDEELL88DE0E\r\n"},
        {10, "1010NONE    NONE    DDDDDEC1210011HHDEELL88DE0E\r\n"},
        {99, "9999NONE    NONE    DDDDDEC1210011HHDEELL88DE0E\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::string_view line(reinterpret_cast<const char*>(channel_record(ws, c.slot)),
                                    CHANNEL_RECORD_SIZE);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(field_number(ws, channel_field(c.slot, chf::slot)), c.slot);
        EXPECT_EQ(field_number(ws, channel_field(c.slot, chf::label)), c.slot);
    }
}

// Slot 42 is filled with 'Z' so that a byte the reset misses stays visible. Slot 41 holds a
// frequency that is not the default, which a reset of the whole workspace would lose, and slot 43
// guards the other side.
TEST(WorkspaceDefaults, ResetChannelRecordEmptiesOneSlotOnly) {
    Workspace ws = defaulted();
    const Workspace clean = ws;
    std::memset(channel_record(ws, 42), 'Z', CHANNEL_RECORD_SIZE);
    set_field(ws, channel_field(41, chf::rx_frequency), "14600000");
    reset_channel_record(42, channel_record(ws, 42));
    EXPECT_EQ(std::memcmp(channel_record(ws, 42), channel_record(clean, 42), CHANNEL_RECORD_SIZE),
              0);
    EXPECT_EQ(field_text(ws, channel_field(41, chf::rx_frequency)), "14600000");
    EXPECT_EQ(field_text(ws, channel_field(43, chf::slot)), "43");
}

// Two opposite fills must end in the same record, which shows that no byte of it depends on what
// was there before. The spare byte has to keep its 0xFF.
TEST(WorkspaceDefaults, InitOverwritesEverythingAndIsRepeatable) {
    Workspace a;
    Workspace b;
    std::memset(a.bytes, 0x00, sizeof a.bytes);
    std::memset(b.bytes, 0xFF, sizeof b.bytes);
    init_workspace_defaults(a);
    init_workspace_defaults(b);
    EXPECT_EQ(std::memcmp(a.bytes, b.bytes, WORKSPACE_SIZE), 0);
    EXPECT_EQ(b.bytes[WORKSPACE_SIZE], 0xFF);

    Workspace snapshot;
    save_workspace_snapshot(snapshot, a);
    init_workspace_defaults(a);
    EXPECT_FALSE(workspace_changed(snapshot, a));
}

TEST(WorkspaceSnapshot, CatchesAChangeToAnyByteButNotTheSpare) {
    Workspace ws = defaulted();
    Workspace snapshot;
    std::memset(snapshot.bytes, 0x11, sizeof snapshot.bytes);
    save_workspace_snapshot(snapshot, ws);
    EXPECT_EQ(snapshot.bytes[WORKSPACE_SIZE], 0x11) << "the copy reached the spare byte";
    // Starting from a difference would make the loop below pass without testing anything, so the
    // test stops here.
    ASSERT_FALSE(workspace_changed(snapshot, ws));

    for (std::size_t i = 0; i < WORKSPACE_SIZE; ++i) {
        const std::uint8_t old = ws.bytes[i];
        ws.bytes[i] = static_cast<std::uint8_t>(old ^ 0x01);
        EXPECT_TRUE(workspace_changed(snapshot, ws)) << "byte " << i;
        // Restored so that the next round differs from the snapshot in its own byte alone;
        // otherwise the first change would hide a later byte that is not compared.
        ws.bytes[i] = old;
    }
    ws.bytes[WORKSPACE_SIZE] ^= 0xFF;
    EXPECT_FALSE(workspace_changed(snapshot, ws));
}

TEST(WorkspaceSnapshot, CopyRecordCopiesExactlyTheRecord) {
    Workspace src;
    Workspace dst;
    // Multiplying by 7 gives neighbouring bytes different values, so a shifted copy fails. The
    // loop fills the spare byte too: 5633 * 7 leaves 7 modulo 256, which differs from 0x5A and
    // would reveal a copy that went one byte too far.
    for (std::size_t i = 0; i < sizeof src.bytes; ++i)
        src.bytes[i] = static_cast<std::uint8_t>(i * 7);
    std::memset(dst.bytes, 0x5A, sizeof dst.bytes);
    copy_workspace_record(dst, src);
    EXPECT_EQ(std::memcmp(dst.bytes, src.bytes, WORKSPACE_SIZE), 0);
    EXPECT_EQ(dst.bytes[WORKSPACE_SIZE], 0x5A);
}

// Renumbering writes the slot number and leaves the label alone. With capacity 'S' slots 1 to 16
// are rewritten and 17 to 99 keep "xx"; with 'N' all 99 are rewritten.
TEST(WorkspaceDefaults, RenumberRewritesOnlyUsableSlots) {
    for (const char capacity : {'S', 'N'}) {
        SCOPED_TRACE(capacity);
        Workspace ws = defaulted();
        set_field_char(ws, wsf::channel_capacity, capacity);
        for (int slot = 1; slot <= 99; ++slot) {
            set_field(ws, channel_field(slot, chf::slot), "xx");
            // Labels run backwards from 99 to 1, so a label overwritten with the slot number is
            // noticed, except in slot 50, where the two agree.
            set_field_number(ws, channel_field(slot, chf::label), 100 - slot);
        }
        renumber_channel_slots(ws);
        const int usable = capacity == 'S' ? 16 : 99;
        for (int slot = 1; slot <= 99; ++slot) {
            // Adding 100 and dropping the first digit pads to two digits: slot 7 gives 107, then
            // "07".
            const std::string want = slot <= usable ? std::to_string(100 + slot).substr(1) : "xx";
            EXPECT_EQ(field_text(ws, channel_field(slot, chf::slot)), want) << "slot " << slot;
            EXPECT_EQ(field_number(ws, channel_field(slot, chf::label)), 100 - slot);
        }
    }
}

// 'S' gives 16 slots. 'N' gives 99, and so does the unexpected '?', so an odd capacity byte does
// not shrink the usable range.
TEST(WorkspaceRecord, UsableSlotCountFollowsCapacity) {
    Workspace ws = defaulted();
    EXPECT_EQ(usable_slot_count(ws), 99);
    set_field_char(ws, wsf::channel_capacity, 'S');
    EXPECT_EQ(usable_slot_count(ws), 16);
    set_field_char(ws, wsf::channel_capacity, '?');
    EXPECT_EQ(usable_slot_count(ws), 99);
}

// Short text is padded on the right with spaces and long text is cut, so a write fills its field
// exactly. Neighbours are read back because the fields touch: customer_id ends at 0x018, where
// serial_number begins.
TEST(WorkspaceRecord, TextAccessorsPadAndCutToTheWidth) {
    Workspace ws = defaulted();
    set_field(ws, wsf::customer_id, "ACME");
    EXPECT_EQ(field_text(ws, wsf::customer_id), "ACME           ");
    set_field(ws, wsf::customer_id, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(field_text(ws, wsf::customer_id), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(field_text(ws, wsf::serial_number), "7510000000") << "the cut spilled over";
    EXPECT_EQ(field_char(ws, wsf::customer_id), 'A');
    set_field(ws, wsf::phone_number(2), "");
    EXPECT_EQ(field_text(ws, wsf::phone_number(2)), blanks(16));

    set_field_char(ws, wsf::band, 'U');
    EXPECT_EQ(field_text(ws, wsf::band), "U");
    EXPECT_EQ(field_char(ws, wsf::cg_deviation), 'M');

    // Entry 3 covers characters 4 and 5 of the list, counted from 0; the entries around it must
    // keep their "00".
    set_field(ws, wsf::scan_list_entry(3), "B7");
    EXPECT_EQ(field_text(ws, wsf::scan_list), "0000B70000000000");
}

// Reading gives -1 unless the field is all digits and the value fits an int: spaces are not
// trimmed, and a sign or a letter is not accepted. Writing does not fail but clamps, to 0 for a
// negative value and to the largest number of the field's width for one that is too big.
TEST(WorkspaceRecord, NumberAccessors) {
    Workspace ws = defaulted();
    const struct {
        const char* text;
        Field field;
        int value;
    } reads[] = {
        {"07", wsf::carrier_squelch_setting, 7},
        {"235", wsf::volume_setting, 235},
        {"14600000", channel_field(5, chf::rx_frequency), 14600000},
        {"NONE    ", channel_field(5, chf::rx_frequency), -1},
        {" 7", wsf::carrier_squelch_setting, -1},
        {"7 ", wsf::carrier_squelch_setting, -1},
        {"B1", wsf::priority_channel, -1},
        {"0F", wsf::controller_version, -1},
        {"-1", wsf::priority_channel, -1},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.text);
        set_field(ws, r.field, r.text);
        EXPECT_EQ(field_number(ws, r.field), r.value);
    }
    EXPECT_EQ(field_number(ws, wsf::cg_table), -1);
    std::memset(ws.bytes + wsf::scan_list.offset, '9', wsf::scan_list.width);
    EXPECT_EQ(field_number(ws, wsf::scan_list), -1) << "16 digits cannot be an int";

    // The width sets the ceiling: three-digit time_out_timer turns 1000 into 999, and one-digit
    // bandsplit turns 12 into 9. Smaller values get leading zeros.
    const struct {
        Field field;
        int value;
        const char* text;
    } writes[] = {
        {wsf::time_out_timer, 60, "060"},
        {wsf::time_out_timer, 0, "000"},
        {wsf::time_out_timer, 999, "999"},
        {wsf::time_out_timer, 1000, "999"},
        {wsf::time_out_timer, -5, "000"},
        {wsf::bandsplit, 12, "9"},
        {wsf::pretime, 500, "0500"},
        {channel_field(7, chf::tx_frequency), 4400000, "04400000"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.value);
        set_field_number(ws, w.field, w.value);
        EXPECT_EQ(field_text(ws, w.field), w.text);
    }
    // narrow_deviation at 0x080 directly follows the three bytes of time_out_timer at 0x07D, so a
    // fourth digit of 1000 would have landed on it.
    EXPECT_EQ(field_text(ws, wsf::narrow_deviation), "D") << "the write spilled over";
}

TEST(WorkspaceDefaults, WideDeviationDefaults) {
    // The array is not part of a Workspace and outlives a single test, so -1 wipes what an earlier
    // call may have left and keeps an element that is not set visible.
    wide_deviation_values.fill(-1);
    init_wide_deviation_defaults();
    const std::array<int, 7> want = {12, 12, 12, 12, 12, 10, 10};
    EXPECT_EQ(wide_deviation_values, want);
}

}  // namespace
}  // namespace qn
