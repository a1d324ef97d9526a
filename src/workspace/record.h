// The workspace record: one radio's configuration held as 5633 bytes of text,
// eleven header lines and 99 channel lines, each ending in CR LF. Archive and
// setup files store these same bytes, so every offset below is a file format.
//
//   offset  line                                          length
//   0x000   1       identity                                  53
//   0x035   2       radio-wide settings, scan, squelch       107
//   0x0A0   3       two-tone paging, group calls              39
//   0x0C7   4       CG table, 30 entries of 8                245
//   0x1BC   5       phone numbers 0 1 2                       50
//   0x1EE   6       phone numbers 3 4 5                       50
//   0x220   7       phone numbers 6 7 8                       50
//   0x252   8       phone 9, deviations, DTMF, unit ID        64
//   0x292   9       emergency, digital signalling             49
//   0x2C3   10      singletone                                60
//   0x2FF   11      live mic, man down, table geometry        15
//   0x30E   12-110  channel slots 1 to 99                49 each
//   0x1601  spare byte of the buffer: never read, written, copied or compared
//
// Channel line (offsets within the 49 bytes):
//   0    2     4            12           20-24 25 26 27 29 31 33 34-38 39 40 41 42 43 44 45 46 47
//   slot label rx_frequency tx_frequency DDDDD E  C  12 10 01 1  HHDEE L  L  8  8  D  E  0  E  CRLF
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qn {

inline constexpr std::size_t WORKSPACE_SIZE = 5633;
inline constexpr std::size_t WORKSPACE_BUFFER_SIZE = 5634;
inline constexpr std::size_t HEADER_SIZE = 782;
inline constexpr std::size_t CHANNEL_TABLE_OFFSET = 782;
inline constexpr std::size_t CHANNEL_RECORD_SIZE = 49;
inline constexpr int MAX_CHANNEL_SLOTS = 99;
inline constexpr int SMALL_RADIO_SLOTS = 16;

struct Field {
    std::uint16_t offset;
    std::uint8_t width;
};

constexpr Field field_at(std::size_t offset, std::size_t width) {
    return Field{static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(width)};
}

// Header fields, absolute offsets.
namespace wsf {

// Line 1, identity.
inline constexpr Field header_lead{0x000, 2};
inline constexpr Field controller_version{0x002, 2};  // radio ROM version, hex
inline constexpr Field format_version{0x004, 2};
inline constexpr Field header_length{0x006, 3};
inline constexpr Field customer_id{0x009, 15};      // raw bytes from the radio
inline constexpr Field serial_number{0x018, 10};    // raw bytes; names the archive file
inline constexpr Field model_number{0x022, 15};     // raw bytes from the radio
inline constexpr Field bandsplit{0x031, 1};         // hex digit 1..C, 0 = none
inline constexpr Field channel_capacity{0x032, 1};  // N = 99 slots, S = 16 slots
inline constexpr Field line_end_1{0x033, 2};

// Line 2, radio-wide settings.
inline constexpr Field display_flip{0x035, 1};
inline constexpr Field battery_saver{0x036, 1};
inline constexpr Field all_alert_tones{0x037, 1};
inline constexpr Field channel_busy_light{0x038, 1};
inline constexpr Field transmit_light{0x039, 1};
inline constexpr Field scan_type{0x03A, 1};  // P R L M N
inline constexpr Field scan_option_3b{0x03B, 1};
inline constexpr Field cloning{0x03C, 1};
inline constexpr Field user_scan_program{0x03D, 1};
inline constexpr Field power_up_alert_tone{0x03E, 1};
inline constexpr Field cra_display_flip{0x03F, 1};
inline constexpr Field fixed_priority{0x040, 1};
inline constexpr Field sx_auto_reset{0x041, 1};
inline constexpr Field priority_channel{0x042, 2};  // a channel label
inline constexpr Field param_44{0x044, 2};
inline constexpr Field param_46{0x046, 2};
inline constexpr Field param_48{0x048, 1};
inline constexpr Field param_49{0x049, 2};
inline constexpr Field scan_hang_time{0x04B, 2};
inline constexpr Field param_4d{0x04D, 3};
inline constexpr Field param_50{0x050, 3};
inline constexpr Field scan_list{0x053, 16};  // eight channel labels
inline constexpr Field channel_count{0x063, 2};
inline constexpr Field carrier_squelch_setting{0x065, 2};
inline constexpr Field tone_squelch_setting{0x067, 2};
inline constexpr Field scan_squelch_setting{0x069, 2};
inline constexpr Field volume_setting{0x06B, 3};
inline constexpr Field param_6e{0x06E, 3};
inline constexpr Field cra_volume_setting{0x071, 3};
inline constexpr Field param_74{0x074, 3};
inline constexpr Field param_77{0x077, 3};
inline constexpr Field param_7a{0x07A, 3};
inline constexpr Field time_out_timer{0x07D, 3};
inline constexpr Field narrow_deviation{0x080, 1};
inline constexpr Field band{0x081, 1};          // V U L
inline constexpr Field cg_deviation{0x082, 1};  // L M H
inline constexpr Field param_83{0x083, 1};
inline constexpr Field mic_gain{0x084, 1};  // A B C D
inline constexpr Field flag_85{0x085, 1};
inline constexpr Field reserved_086{0x086, 24};
inline constexpr Field line_end_2{0x09E, 2};

constexpr Field scan_list_entry(int k) {  // k = 1..8
    return field_at(scan_list.offset + (k - 1) * 2, 2);
}

// Line 3, two-tone paging and group calls. Tones in tenths of Hz or "NONE ".
inline constexpr Field sx_code1_value{0x0A0, 3};
inline constexpr Field sx_code1_tone_a{0x0A3, 5};
inline constexpr Field sx_code1_tone_b{0x0A8, 5};
inline constexpr Field sx_code2_value{0x0AD, 3};
inline constexpr Field sx_code2_tone_a{0x0B0, 5};
inline constexpr Field sx_code2_tone_b{0x0B5, 5};
inline constexpr Field talkback_scan{0x0BA, 1};
inline constexpr Field group_call_1{0x0BB, 1};
inline constexpr Field group_call_2{0x0BC, 1};
inline constexpr Field sx_dual_call{0x0BD, 1};
inline constexpr Field reserved_0be{0x0BE, 7};
inline constexpr Field line_end_3{0x0C5, 2};

// Line 4, CG table. An entry is a transmit half and a receive half, each
// "NONE", a tone in tenths of Hz, or "D" and an octal code.
inline constexpr Field cg_table_size{0x0C7, 2};
inline constexpr Field cg_entry_width{0x0C9, 1};
inline constexpr Field cg_table{0x0CA, 240};
inline constexpr Field line_end_4{0x1BA, 2};
inline constexpr int CG_TABLE_ENTRIES = 30;

constexpr Field cg_entry(int k) {  // k = 1..30
    return field_at(cg_table.offset + (k - 1) * 8, 8);
}
constexpr Field cg_entry_tx(int k) {
    return field_at(cg_entry(k).offset, 4);
}
constexpr Field cg_entry_rx(int k) {
    return field_at(cg_entry(k).offset + 4, 4);
}

// Lines 5 to 8: ten DTMF phone numbers of 16 characters, three to a line.
inline constexpr int PHONE_NUMBERS = 10;
inline constexpr Field line_end_5{0x1EC, 2};
inline constexpr Field line_end_6{0x21E, 2};
inline constexpr Field line_end_7{0x250, 2};

constexpr Field phone_number(int k) {  // k = 0..9
    return field_at(0x1BC + (k / 3) * 50 + (k % 3) * 16, 16);
}

// Line 8, after phone number 9.
inline constexpr Field signalling_deviation_a{0x262, 3};
inline constexpr Field signalling_deviation_b{0x265, 3};
inline constexpr Field signalling_deviation_c{0x268, 3};
inline constexpr Field front_cover_flags_a{0x26B, 8};
inline constexpr Field unit_id{0x273, 4};
inline constexpr Field dtmf_option_277{0x277, 1};
inline constexpr Field dtmf_option_278{0x278, 1};
inline constexpr Field dtmf_option_279{0x279, 1};
inline constexpr Field dtmf_pre_emphasis{0x27A, 1};
inline constexpr Field dtmf_auto_ptt{0x27B, 1};
inline constexpr Field dtmf_tone_type{0x27C, 1};  // E = Continuous, D = Timed
inline constexpr Field dtmf_autodial{0x27D, 1};
inline constexpr Field dtmf_ani{0x27E, 1};
inline constexpr Field dtmf_tone_on_time{0x27F, 3};
inline constexpr Field dtmf_tone_off_time{0x282, 3};
inline constexpr Field pretime{0x285, 4};
inline constexpr Field emergency_sidetones{0x289, 1};
inline constexpr Field transmit_light_emergency{0x28A, 1};
inline constexpr Field emergency_revert{0x28B, 1};
inline constexpr Field emergency{0x28C, 1};
inline constexpr Field high_rate_signalling{0x28D, 1};
inline constexpr Field unit_id_sidetones{0x28E, 1};
inline constexpr Field tx_unit_id{0x28F, 1};  // K R M B
inline constexpr Field line_end_8{0x290, 2};

// Line 9, emergency and digital signalling.
inline constexpr Field reenable_on_revert{0x292, 1};
inline constexpr Field emergency_priority{0x293, 1};  // E = Impolite, D = Polite
inline constexpr Field singletone{0x294, 1};
inline constexpr Field revert_warning_tone{0x295, 1};
inline constexpr Field dtmf{0x296, 1};
inline constexpr Field signalling_type{0x297, 1};  // S T G H N
inline constexpr Field signalling_flags_298{0x298, 4};
inline constexpr Field nova_variant{0x29C, 1};  // P E
inline constexpr Field silent_emergency{0x29D, 1};
inline constexpr Field data_operated_squelch{0x29E, 1};
inline constexpr Field impolite_count{0x29F, 3};
inline constexpr Field polite_count{0x2A2, 3};
inline constexpr Field signalling_params{0x2A5, 18};
inline constexpr Field emergency_revert_channel{0x2B7, 2};  // a channel label
inline constexpr Field signalling_word_a{0x2B9, 4};         // hex
inline constexpr Field signalling_word_b{0x2BD, 4};         // hex
inline constexpr Field line_end_9{0x2C1, 2};

constexpr Field signalling_param(int k) {  // k = 1..6
    return field_at(signalling_params.offset + (k - 1) * 3, 3);
}

// Line 10, singletone.
inline constexpr Field reserved_2c3{0x2C3, 1};
inline constexpr Field singletone_duration{0x2C4, 4};
inline constexpr Field singletone_sidetone{0x2C8, 1};
inline constexpr Field singletone_tone_type{0x2C9, 1};  // E = Timed, D = Continuous
inline constexpr Field singletone_tones{0x2CA, 48};
inline constexpr Field reserved_2fa{0x2FA, 3};
inline constexpr Field line_end_10{0x2FD, 2};

// k = 0..11 for the keys 1 2 3 4 5 6 7 8 9 * 0 #.
constexpr Field singletone_tone(int k) {
    return field_at(singletone_tones.offset + k * 4, 4);
}

// Line 11.
inline constexpr Field live_mic{0x2FF, 1};
inline constexpr Field live_mic_time{0x300, 3};
inline constexpr Field man_down{0x303, 1};
inline constexpr Field man_down_warning_tone{0x304, 1};
inline constexpr Field man_down_delay{0x305, 2};
inline constexpr Field man_down_param{0x307, 1};
inline constexpr Field channel_slots{0x308, 2};
inline constexpr Field channel_record_width{0x30A, 2};
inline constexpr Field line_end_11{0x30C, 2};

}  // namespace wsf

// Channel record fields, offsets within the 49-byte line.
namespace chf {

inline constexpr Field slot{0, 2};          // always the record's position
inline constexpr Field label{2, 2};         // the number the radio shows
inline constexpr Field rx_frequency{4, 8};  // 10 Hz units; "NONE    " = slot free
inline constexpr Field tx_frequency{12, 8};
inline constexpr Field tx_cg{20, 1};
inline constexpr Field time_out_timer_on{21, 1};
inline constexpr Field receive_only{22, 1};
inline constexpr Field pac_rt{23, 1};
inline constexpr Field tx_inhibit_on_busy{24, 1};
inline constexpr Field sx_alert_tone{25, 1};
inline constexpr Field rx_squelch{26, 1};  // C carrier, P CG table, Q two-tone
inline constexpr Field tx_deviation_level{27, 2};
inline constexpr Field cg_deviation_level{29, 2};
inline constexpr Field cg_index{31, 2};  // CG table entry 01..30
inline constexpr Field sx_code{33, 1};
inline constexpr Field second_injection{34, 1};
inline constexpr Field prescaler{35, 1};
inline constexpr Field injection_switch{36, 1};
inline constexpr Field tx_flag_37{37, 1};
inline constexpr Field rx_flag_38{38, 1};
inline constexpr Field rx_step{39, 1};  // L 5000 Hz, H 6250 Hz
inline constexpr Field tx_step{40, 1};
inline constexpr Field rx_range{41, 1};
inline constexpr Field tx_range{42, 1};
inline constexpr Field clock_harmonic{43, 1};
inline constexpr Field signalling{44, 1};
inline constexpr Field reserved_45{45, 1};
inline constexpr Field scan_lockout{46, 1};  // E = locked out of scan
inline constexpr Field line_end{47, 2};

}  // namespace chf

struct Workspace {
    std::uint8_t bytes[WORKSPACE_BUFFER_SIZE];
};

constexpr std::size_t channel_offset(int slot) {  // slot = 1..99
    assert(slot >= 1 && slot <= MAX_CHANNEL_SLOTS);
    return CHANNEL_TABLE_OFFSET + CHANNEL_RECORD_SIZE * static_cast<std::size_t>(slot - 1);
}

// The absolute field of a channel slot.
constexpr Field channel_field(int slot, Field f) {
    return field_at(channel_offset(slot) + f.offset, f.width);
}

std::uint8_t* channel_record(Workspace& ws, int slot);
const std::uint8_t* channel_record(const Workspace& ws, int slot);

std::string_view field_text(const Workspace& ws, Field f);
char field_char(const Workspace& ws, Field f);
// Left-aligned, padded with blanks or cut to the field's width.
void set_field(Workspace& ws, Field f, std::string_view text);
void set_field_char(Workspace& ws, Field f, char c);

// The fixed-width decimal value, or -1 when any byte is not a digit (or the
// field is too wide to be a number).
int field_number(const Workspace& ws, Field f);
// Zero-padded to the width; a value outside 0 .. 10^width - 1 is clamped to it.
void set_field_number(Workspace& ws, Field f, int value);

// 16 on a 16-slot radio, else 99; the bound of every walk over the channels.
int usable_slot_count(const Workspace& ws);

}  // namespace qn
