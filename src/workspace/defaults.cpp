#include "workspace/defaults.h"

#include <cstring>
#include <string_view>

namespace qn {

std::array<int, WIDE_DEVIATION_COUNT> wide_deviation_values{};

namespace {

// The default header, one string per line and one piece per field, in field
// order.
struct HeaderLine {
    std::string_view text;
    Field line_end;
};

// clang-format off
constexpr HeaderLine DEFAULT_HEADER[] = {
    // header_lead controller_version format_version header_length customer_id
    // serial_number model_number bandsplit channel_capacity
    {"00" "F5" "04" "782" "DEFAULT.ID....." "7510000000" "               " "9" "N" "\r\n",
     wsf::line_end_1},
    // display_flip .. sx_auto_reset, priority_channel, param_44 param_46 param_48
    // param_49, scan_hang_time, param_4d param_50, scan_list, channel_count,
    // carrier/tone/scan squelch, volume, param_6e, cra_volume, param_74 param_77
    // param_7a, time_out_timer, narrow_deviation band cg_deviation param_83
    // mic_gain flag_85, reserved
    {"EDEEE" "N" "D" "EEEE" "D" "E" "01" "03" "08" "4" "03" "03" "003" "030"
     "0000000000000000" "00" "07" "07" "09" "235" "176" "188" "040" "060" "030" "060"
     "D" "V" "M" "E" "B" "E" "000000000000000000000000" "\r\n",
     wsf::line_end_2},
    // code 1 value tone_a tone_b, code 2 value tone_a tone_b, talkback_scan
    // group_call_1 group_call_2 sx_dual_call, reserved
    {"042" "NONE " "NONE " "042" "NONE " "NONE " "E" "E" "E" "D" "XXXXXXX" "\r\n",
     wsf::line_end_3},
    // cg_table_size cg_entry_width, then 30 entries, six to a row here
    {"30" "8"
     "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE"
     "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE"
     "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE"
     "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE"
     "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE" "NONENONE" "\r\n",
     wsf::line_end_4},
    // phone numbers 0 1 2 / 3 4 5 / 6 7 8, 16 blanks each
    {"                " "                " "                " "\r\n", wsf::line_end_5},
    {"                " "                " "                " "\r\n", wsf::line_end_6},
    {"                " "                " "                " "\r\n", wsf::line_end_7},
    // phone number 9, signalling deviations a b c, front_cover_flags_a, unit_id,
    // dtmf_option_277 278 279, pre_emphasis auto_ptt tone_type autodial ani,
    // tone on/off times, pretime, emergency_sidetones transmit_light_emergency
    // emergency_revert emergency high_rate_signalling unit_id_sidetones tx_unit_id
    {"                " "020" "007" "007" "DDEEEEEE" "0001" "D" "D" "D" "E" "D" "E" "E" "D"
     "150" "150" "0500" "D" "D" "D" "D" "D" "E" "K" "\r\n",
     wsf::line_end_8},
    // reenable_on_revert emergency_priority singletone revert_warning_tone dtmf
    // signalling_type, signalling_flags_298, nova_variant silent_emergency
    // data_operated_squelch, impolite/polite counts, signalling_params,
    // emergency_revert_channel, signalling words a b
    {"E" "E" "D" "D" "D" "N" "DDDD" "P" "D" "E" "015" "005" "025000077000075079" "01"
     "0180" "0080" "\r\n",
     wsf::line_end_9},
    // reserved, singletone_duration, sidetone, tone_type, twelve tones, reserved
    {"0" "1562" "E" "E"
     "1001" "1001" "1001" "1001" "1001" "1001" "1001" "1001" "1001" "1001" "1001" "1001"
     "000" "\r\n",
     wsf::line_end_10},
    // live_mic live_mic_time man_down man_down_warning_tone man_down_delay
    // man_down_param channel_slots channel_record_width
    {"D" "015" "D" "D" "08" "2" "99" "49" "\r\n", wsf::line_end_11},
};
// clang-format on

constexpr bool header_matches_layout() {
    std::size_t at = 0;
    for (const HeaderLine& line : DEFAULT_HEADER) {
        at += line.text.size();
        if (!line.text.ends_with("\r\n") || at != line.line_end.offset + 2u) return false;
    }
    return at == HEADER_SIZE;
}
static_assert(header_matches_layout(), "a default header line does not fit the line map");

constexpr std::string_view CHANNEL_TAIL =
    "NONE    "
    "NONE    "
    "DDDDD"
    "EC1210011HHDEELL88DE0E"
    "\r\n";
static_assert(4 + CHANNEL_TAIL.size() == CHANNEL_RECORD_SIZE);

}  // namespace

void init_workspace_defaults(Workspace& ws) {
    std::uint8_t* out = ws.bytes;
    for (const HeaderLine& line : DEFAULT_HEADER) {
        std::memcpy(out, line.text.data(), line.text.size());
        out += line.text.size();
    }
    for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot) {
        reset_channel_record(slot, channel_record(ws, slot));
    }
}

void reset_channel_record(int slot, std::uint8_t* record) {
    const auto d1 = static_cast<std::uint8_t>('0' + slot / 10);
    const auto d2 = static_cast<std::uint8_t>('0' + slot % 10);
    record[0] = d1;  // slot
    record[1] = d2;
    record[2] = d1;  // label
    record[3] = d2;
    std::memcpy(record + 4, CHANNEL_TAIL.data(), CHANNEL_TAIL.size());
}

void renumber_channel_slots(Workspace& ws) {
    const int slots = usable_slot_count(ws);
    for (int slot = 1; slot <= slots; ++slot) {
        set_field_number(ws, channel_field(slot, chf::slot), slot);
    }
}

void copy_workspace_record(Workspace& dst, const Workspace& src) {
    std::memcpy(dst.bytes, src.bytes, WORKSPACE_SIZE);
}

void save_workspace_snapshot(Workspace& snapshot, const Workspace& ws) {
    copy_workspace_record(snapshot, ws);
}

bool workspace_changed(const Workspace& snapshot, const Workspace& ws) {
    return std::memcmp(snapshot.bytes, ws.bytes, WORKSPACE_SIZE) != 0;
}

void init_wide_deviation_defaults() {
    wide_deviation_values = {12, 12, 12, 12, 12, 10, 10};
}

}  // namespace qn
