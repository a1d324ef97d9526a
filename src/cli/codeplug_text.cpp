/*
 * Translates between the fixed-width characters of a workspace record and words that a person can
 * read and edit. Two tables name the fields of the header and of a channel and give each a kind;
 * encode and decode then switch on that kind, while CG table entries go through encode_cg and
 * decode_cg. Whatever would not come back from words as the same characters is refused by encode,
 * and its caller keeps the raw characters instead. apply_channel puts a set of given values into
 * one channel record, all or none, and channel_values_given produces such a set by trying it out
 * on apply_channel. Some checks read other fields of the workspace, such as the bandsplit and the
 * signalling type, so those have to be in place first.
 */
#include "cli/codeplug_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/text.h"
#include "workspace/bandsplit.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"
#include "workspace/dtmf.h"
#include "workspace/frequency.h"
#include "workspace/signalling.h"
#include "workspace/singletone.h"
#include "workspace/tones.h"

namespace qn::cli::text {
namespace {

// The screens' texts for a refused or doubtful frequency.
constexpr std::string_view OUT_OF_RANGE = "Frequency Out of Range.";
// Refuses the value, when derive_step does not accept the digits.
constexpr std::string_view NOT_ON_STEP = "Freq Must be Divisible by 5000 or 6250";
// Refuses any frequency other than none, because without a bandsplit row there is no range to test
// it against.
constexpr std::string_view NO_BANDSPLIT = "Select a BANDSPLIT in the Change Menu.";
// This text and the next are warnings only: the frequency is stored all the same, and the caller
// gets the text if it passed a place for it.
constexpr std::string_view RX_OUTSIDE_BANDSPLIT = "Rx Freq is Outside Current Bandsplit.";
constexpr std::string_view TX_OUTSIDE_BANDSPLIT = "Tx Freq Outside Current Bandsplit.";
// Given by apply_channel when PAC-RT is on while the channel's transmit CG is off.
constexpr std::string_view PAC_RT_RULE =
    "PAC-RT Cannot Be Enabled, unless Tx SQUELCH is Set to CG.";
// Given by apply_channel when the inhibit is on while the receive squelch has another code than
// 'P', the one for CG.
constexpr std::string_view TX_INHIBIT_RULE =
    "Tx INH ON BUSY CH Cannot Be Enabled, unless Rx SQUELCH is Set to CG.";

// In these tables the code is the stored character and the word is what the text shows. encode
// takes the first row with the code and decode the first with the word, ignoring case, so both
// must be unique within a table or a value would not come back as it was.
constexpr Word SCAN_TYPES[] = {{'P', "priority"},
                               {'R', "non priority"},
                               {'L', "priority CG"},
                               {'M', "non priority CG"},
                               {'N', "none"}};
constexpr Word BANDS[] = {{'V', "VHF"}, {'U', "UHF"}, {'L', "low band"}};
constexpr Word CG_DEVIATIONS[] = {{'L', "500 Hz"}, {'M', "750 Hz"}, {'H', "1000 Hz"}};
constexpr Word MIC_GAINS[] = {{'A', "-3 dB"}, {'B', "0 dB"}, {'C', "+3 dB"}, {'D', "+6 dB"}};
// Here 'E' is continuous and 'D' timed; the singletone table below has the same letters the other
// way round, so the two cannot share one table.
constexpr Word DTMF_TONE_TYPES[] = {{'E', "continuous"}, {'D', "timed"}};
constexpr Word SINGLETONE_TONE_TYPES[] = {{'E', "timed"}, {'D', "continuous"}};
constexpr Word EMERGENCY_PRIORITIES[] = {{'E', "impolite"}, {'D', "polite"}};
// 'B' covers both key-up and de-key; the words are alternatives, not a list that can be combined.
constexpr Word TX_UNIT_IDS[] = {
    {'K', "key-up"}, {'R', "de-key"}, {'M', "RAT mode"}, {'B', "key-up and de-key"}};
constexpr Word SIGNALLING_TYPES[] = {
    {'S', "ZKB600"}, {'T', "ZKB1200"}, {'G', "NOVA400"}, {'H', "NOVA800"}, {'N', "none"}};
// The code 'P' is also tested in decode, where it picks the range named in the unit ID message.
constexpr Word NOVA_VARIANTS[] = {{'P', "P"}, {'E', "E"}};
// apply_channel compares the stored code 'P' directly for its busy-channel rule, so a change of
// codes here has to reach that test too.
constexpr Word RX_SQUELCHES[] = {{'C', "CS"}, {'P', "CG"}, {'Q', "SX"}};

using K = Kind;

// A shorthand for fields stored as 'E' or 'D'; range, word list and the switches after them keep
// their defaults. Both shorthands are undefined again after the channel table.
#define QN_FLAG(key, label, field) \
    { key, label, field, K::flag }
// For fields kept as they are: the text must have exactly the field's width, and no meaning is
// read into it.
#define QN_CHARS(key, label, field) \
    { key, label, field, K::chars }

// In the longer rows the kind is followed by minimum, maximum, word list, whether the value is in
// the channel plan, whether it is given only where it differs, and the step. QN_CG pastes a 1
// before its number and takes off 100, because 08 and 09 are not valid octal literals: 08 becomes
// 108 - 100 = 8. In the key rows star has index 9, the digit 0 index 10 and hash index 11.
constexpr NamedField HEADER[] = {
    QN_CHARS("header_lead", "HEADER LEAD", wsf::header_lead),
    QN_CHARS("controller_version", "CONTROLLER VERSION", wsf::controller_version),
    QN_CHARS("format_version", "FORMAT VERSION", wsf::format_version),
    QN_CHARS("header_length", "HEADER LENGTH", wsf::header_length),
    {"customer_id", "CUSTOMER ID", wsf::customer_id, K::text},
    {"serial_number", "SERIAL NUMBER", wsf::serial_number, K::text},
    {"model_number", "MODEL NUMBER", wsf::model_number, K::text},
    {"bandsplit", "BANDSPLIT", wsf::bandsplit, K::bandsplit},
    {"channel_capacity", "CHANNEL CAPACITY (slots)", wsf::channel_capacity, K::capacity},

    QN_FLAG("display_flip", "DISPLAY FLIP", wsf::display_flip),
    QN_FLAG("battery_saver", "BATTERY SAVER", wsf::battery_saver),
    QN_FLAG("all_alert_tones", "ALL ALERT TONES", wsf::all_alert_tones),
    QN_FLAG("channel_busy_light", "CHANNEL BUSY LIGHT", wsf::channel_busy_light),
    QN_FLAG("transmit_light", "TRANSMIT LIGHT", wsf::transmit_light),
    {"scan_type", "SCAN TYPE", wsf::scan_type, K::choice, 0, 0, SCAN_TYPES},
    QN_FLAG("scan_option_3b", "SCAN OPTION 3B", wsf::scan_option_3b),
    QN_FLAG("cloning", "CLONING", wsf::cloning),
    QN_FLAG("user_scan_program", "USER SCAN PROGRAM", wsf::user_scan_program),
    QN_FLAG("power_up_alert_tone", "POWER UP ALERT TONE", wsf::power_up_alert_tone),
    QN_FLAG("cra_display_flip", "CRA DISPLAY FLIP", wsf::cra_display_flip),
    QN_FLAG("fixed_priority", "FIXED PRIORITY", wsf::fixed_priority),
    QN_FLAG("sx_auto_reset", "SEQUITONE-XT AUTO RESET", wsf::sx_auto_reset),
    {"priority_channel", "PRIORITY CHANNEL", wsf::priority_channel, K::reference},
    QN_CHARS("param_44", "PARAM 44", wsf::param_44),
    QN_CHARS("param_46", "PARAM 46", wsf::param_46),
    QN_CHARS("param_48", "PARAM 48", wsf::param_48),
    QN_CHARS("param_49", "PARAM 49", wsf::param_49),
    {"scan_hang_time", "SCAN HANG TIME", wsf::scan_hang_time, K::number, 0, 99},
    QN_CHARS("param_4d", "PARAM 4D", wsf::param_4d),
    QN_CHARS("param_50", "PARAM 50", wsf::param_50),
    {"scan_list_1", "SCAN LIST 1", wsf::scan_list_entry(1), K::reference},
    {"scan_list_2", "SCAN LIST 2", wsf::scan_list_entry(2), K::reference},
    {"scan_list_3", "SCAN LIST 3", wsf::scan_list_entry(3), K::reference},
    {"scan_list_4", "SCAN LIST 4", wsf::scan_list_entry(4), K::reference},
    {"scan_list_5", "SCAN LIST 5", wsf::scan_list_entry(5), K::reference},
    {"scan_list_6", "SCAN LIST 6", wsf::scan_list_entry(6), K::reference},
    {"scan_list_7", "SCAN LIST 7", wsf::scan_list_entry(7), K::reference},
    {"scan_list_8", "SCAN LIST 8", wsf::scan_list_entry(8), K::reference},
    {"channel_count", "CHANNEL COUNT", wsf::channel_count, K::derived},
    {"carrier_squelch_setting", "CARRIER SQUELCH SETTING", wsf::carrier_squelch_setting, K::number,
     0, 99},
    {"tone_squelch_setting", "TONE SQUELCH SETTING", wsf::tone_squelch_setting, K::number, 0, 99},
    {"scan_squelch_setting", "SCAN SQUELCH SETTING", wsf::scan_squelch_setting, K::number, 0, 99},
    {"volume_setting", "VOLUME SETTING", wsf::volume_setting, K::number, 0, 999},
    QN_CHARS("param_6e", "PARAM 6E", wsf::param_6e),
    {"cra_volume_setting", "CRA VOLUME SETTING", wsf::cra_volume_setting, K::number, 0, 999},
    QN_CHARS("param_74", "PARAM 74", wsf::param_74),
    QN_CHARS("param_77", "PARAM 77", wsf::param_77),
    QN_CHARS("param_7a", "PARAM 7A", wsf::param_7a),
    {"time_out_timer", "TIME OUT TIMER (sec)", wsf::time_out_timer, K::number, 0, 255},
    QN_FLAG("narrow_deviation", "NARROW DEVIATION", wsf::narrow_deviation),
    {"band", "BAND", wsf::band, K::choice, 0, 0, BANDS},
    {"cg_deviation", "CG DEVIATION", wsf::cg_deviation, K::choice, 0, 0, CG_DEVIATIONS},
    QN_CHARS("param_83", "PARAM 83", wsf::param_83),
    {"mic_gain", "MIC GAIN", wsf::mic_gain, K::choice, 0, 0, MIC_GAINS},
    QN_CHARS("flag_85", "FLAG 85", wsf::flag_85),
    QN_CHARS("reserved_086", "RESERVED 086", wsf::reserved_086),

    {"sx_code1_value", "SEQUITONE-XT CODE 1", wsf::sx_code1_value, K::number, 0, 999},
    {"sx_code1_tone_a_hz", "SEQUITONE-XT CODE 1 TONE A (Hz)", wsf::sx_code1_tone_a, K::sx_tone},
    {"sx_code1_tone_b_hz", "SEQUITONE-XT CODE 1 TONE B (Hz)", wsf::sx_code1_tone_b, K::sx_tone},
    {"sx_code2_value", "SEQUITONE-XT CODE 2", wsf::sx_code2_value, K::number, 0, 999},
    {"sx_code2_tone_a_hz", "SEQUITONE-XT CODE 2 TONE A (Hz)", wsf::sx_code2_tone_a, K::sx_tone},
    {"sx_code2_tone_b_hz", "SEQUITONE-XT CODE 2 TONE B (Hz)", wsf::sx_code2_tone_b, K::sx_tone},
    QN_FLAG("talkback_scan", "TALK BACK SCAN", wsf::talkback_scan),
    QN_FLAG("group_call_1", "GROUP CALL 1", wsf::group_call_1),
    QN_FLAG("group_call_2", "GROUP CALL 2", wsf::group_call_2),
    QN_FLAG("dual_call", "DUAL CALL", wsf::sx_dual_call),
    QN_CHARS("reserved_0be", "RESERVED 0BE", wsf::reserved_0be),

    QN_CHARS("cg_table_size", "CG TABLE SIZE", wsf::cg_table_size),
    QN_CHARS("cg_entry_width", "CG ENTRY WIDTH", wsf::cg_entry_width),
#define QN_CG(n) \
    { "cg_entry_" #n, "CG TABLE ENTRY " #n, wsf::cg_entry(1##n - 100), K::cg_entry }
    QN_CG(01),
    QN_CG(02),
    QN_CG(03),
    QN_CG(04),
    QN_CG(05),
    QN_CG(06),
    QN_CG(07),
    QN_CG(08),
    QN_CG(09),
    QN_CG(10),
    QN_CG(11),
    QN_CG(12),
    QN_CG(13),
    QN_CG(14),
    QN_CG(15),
    QN_CG(16),
    QN_CG(17),
    QN_CG(18),
    QN_CG(19),
    QN_CG(20),
    QN_CG(21),
    QN_CG(22),
    QN_CG(23),
    QN_CG(24),
    QN_CG(25),
    QN_CG(26),
    QN_CG(27),
    QN_CG(28),
    QN_CG(29),
    QN_CG(30),
#undef QN_CG

#define QN_PHONE(n) \
    { "phone_number_" #n, "PHONE NUMBER " #n, wsf::phone_number(n), K::text }
    QN_PHONE(0),
    QN_PHONE(1),
    QN_PHONE(2),
    QN_PHONE(3),
    QN_PHONE(4),
    QN_PHONE(5),
    QN_PHONE(6),
    QN_PHONE(7),
    QN_PHONE(8),
    QN_PHONE(9),
#undef QN_PHONE

    {"signalling_deviation_a", "SIGNALLING DEVIATION A", wsf::signalling_deviation_a, K::number, 0,
     999},
    {"signalling_deviation_b", "SIGNALLING DEVIATION B", wsf::signalling_deviation_b, K::number, 0,
     999},
    {"signalling_deviation_c", "SIGNALLING DEVIATION C", wsf::signalling_deviation_c, K::number, 0,
     999},
    QN_CHARS("front_cover_flags_a", "FRONT COVER FLAGS A", wsf::front_cover_flags_a),
    {"unit_id", "UNIT ID", wsf::unit_id, K::unit_id},
    QN_CHARS("dtmf_option_277", "DTMF OPTION 277", wsf::dtmf_option_277),
    QN_CHARS("dtmf_option_278", "DTMF OPTION 278", wsf::dtmf_option_278),
    QN_CHARS("dtmf_option_279", "DTMF OPTION 279", wsf::dtmf_option_279),
    QN_FLAG("dtmf_pre_emphasis", "DTMF PRE EMPHASIS", wsf::dtmf_pre_emphasis),
    QN_FLAG("dtmf_auto_ptt", "DTMF AUTO PTT", wsf::dtmf_auto_ptt),
    {"dtmf_tone_type", "DTMF TONE TYPE", wsf::dtmf_tone_type, K::choice, 0, 0, DTMF_TONE_TYPES},
    QN_FLAG("dtmf_autodial", "DTMF AUTODIAL", wsf::dtmf_autodial),
    QN_FLAG("dtmf_ani", "DTMF ANI", wsf::dtmf_ani),
    {"dtmf_tone_on_time",
     "DTMF TONE ON TIME (ms)",
     wsf::dtmf_tone_on_time,
     K::number,
     DTMF_TONE_TIME_MIN,
     DTMF_TONE_TIME_MAX,
     {},
     true,
     false,
     DTMF_TONE_TIME_STEP},
    {"dtmf_tone_off_time",
     "DTMF TONE OFF TIME (ms)",
     wsf::dtmf_tone_off_time,
     K::number,
     DTMF_TONE_TIME_MIN,
     DTMF_TONE_TIME_MAX,
     {},
     true,
     false,
     DTMF_TONE_TIME_STEP},
    {"pretime", "PRETIME (ms)", wsf::pretime, K::number, 100, 2500, {}, true, false, 10},
    QN_FLAG("emergency_sidetones", "EMERGENCY SIDETONES", wsf::emergency_sidetones),
    QN_FLAG("transmit_light_emergency", "TRANSMIT LIGHT EMERGENCY", wsf::transmit_light_emergency),
    QN_FLAG("emergency_revert", "EMERGENCY REVERT", wsf::emergency_revert),
    QN_FLAG("emergency", "EMERGENCY", wsf::emergency),
    QN_FLAG("high_rate_signalling", "HIGH RATE SIGNALLING", wsf::high_rate_signalling),
    QN_FLAG("unit_id_sidetones", "UNIT ID SIDETONES", wsf::unit_id_sidetones),
    {"tx_unit_id", "TX UNIT ID", wsf::tx_unit_id, K::choice, 0, 0, TX_UNIT_IDS},

    QN_FLAG("reenable_on_revert", "REENABLE ON REVERT", wsf::reenable_on_revert),
    {"emergency_priority", "EMERGENCY PRIORITY", wsf::emergency_priority, K::choice, 0, 0,
     EMERGENCY_PRIORITIES},
    QN_FLAG("singletone", "SINGLETONE", wsf::singletone),
    QN_FLAG("revert_warning_tone", "REVERT WARNING TONE", wsf::revert_warning_tone),
    QN_FLAG("dtmf", "DTMF", wsf::dtmf),
    {"signalling_type", "SIGNALLING TYPE", wsf::signalling_type, K::choice, 0, 0, SIGNALLING_TYPES},
    QN_CHARS("signalling_flags_298", "SIGNALLING FLAGS 298", wsf::signalling_flags_298),
    {"nova_variant", "NOVA VARIANT", wsf::nova_variant, K::choice, 0, 0, NOVA_VARIANTS},
    QN_FLAG("silent_emergency", "SILENT EMERGENCY", wsf::silent_emergency),
    QN_FLAG("data_operated_squelch", "DATA OPERATED SQUELCH", wsf::data_operated_squelch),
    {"impolite_count", "IMPOLITE COUNT", wsf::impolite_count, K::number, 0, 999},
    {"polite_count", "POLITE COUNT", wsf::polite_count, K::number, 0, 999},
#define QN_PARAM(n) \
    { "signalling_param_" #n, "SIGNALLING PARAM " #n, wsf::signalling_param(n), K::number, 0, 999 }
    QN_PARAM(1),
    QN_PARAM(2),
    QN_PARAM(3),
    QN_PARAM(4),
    QN_PARAM(5),
    QN_PARAM(6),
#undef QN_PARAM
    {"emergency_revert_channel", "EMERGENCY REVERT CHANNEL", wsf::emergency_revert_channel,
     K::reference},
    QN_CHARS("signalling_word_a", "SIGNALLING WORD A", wsf::signalling_word_a),
    QN_CHARS("signalling_word_b", "SIGNALLING WORD B", wsf::signalling_word_b),

    QN_CHARS("reserved_2c3", "RESERVED 2C3", wsf::reserved_2c3),
    {"singletone_duration",
     "SINGLETONE DURATION (ms)",
     wsf::singletone_duration,
     K::number,
     SINGLETONE_DURATION_MIN,
     SINGLETONE_DURATION_MAX,
     {},
     true,
     false,
     SINGLETONE_DURATION_STEP},
    QN_FLAG("singletone_sidetone", "SINGLETONE SIDETONE", wsf::singletone_sidetone),
    {"singletone_tone_type", "SINGLETONE TONE TYPE", wsf::singletone_tone_type, K::choice, 0, 0,
     SINGLETONE_TONE_TYPES},
#define QN_KEY(name, k)                                                                    \
    {                                                                                      \
        "singletone_tone_" name, "SINGLETONE TONE " name " (Hz)", wsf::singletone_tone(k), \
            K::singletone_tone                                                             \
    }
    QN_KEY("1", 0),
    QN_KEY("2", 1),
    QN_KEY("3", 2),
    QN_KEY("4", 3),
    QN_KEY("5", 4),
    QN_KEY("6", 5),
    QN_KEY("7", 6),
    QN_KEY("8", 7),
    QN_KEY("9", 8),
    QN_KEY("star", 9),
    QN_KEY("0", 10),
    QN_KEY("hash", 11),
#undef QN_KEY
    QN_CHARS("reserved_2fa", "RESERVED 2FA", wsf::reserved_2fa),

    QN_FLAG("live_mic", "LIVE MIC", wsf::live_mic),
    {"live_mic_time", "HOT MIC TIME (sec)", wsf::live_mic_time, K::number, 1, 300},
    QN_FLAG("man_down", "MAN DOWN", wsf::man_down),
    QN_FLAG("man_down_warning_tone", "MAN DOWN WARNING TONE", wsf::man_down_warning_tone),
    {"man_down_delay", "MAN DOWN DELAY", wsf::man_down_delay, K::number, 0, 99},
    QN_CHARS("man_down_param", "MAN DOWN PARAM", wsf::man_down_param),
    QN_CHARS("channel_slots", "CHANNEL SLOTS", wsf::channel_slots),
    QN_CHARS("channel_record_width", "CHANNEL RECORD WIDTH", wsf::channel_record_width),
};

// The per-channel screen's names; what only alignment or the frequency
// rules set is not in the plan.
constexpr NamedField CHANNEL[] = {
    {"slot", "SLOT", chf::slot, K::derived},
    {"channel", "CHANNEL", chf::label, K::label},
    {"rx_mhz", "RECEIVE FREQUENCY (MHz)", chf::rx_frequency, K::frequency},
    {"tx_mhz", "TRANSMIT FREQUENCY (MHz)", chf::tx_frequency, K::frequency},
    QN_FLAG("time_out_timer", "TIME OUT TIMER", chf::time_out_timer_on),
    QN_FLAG("receive_only", "RECEIVE ONLY CHANNEL", chf::receive_only),
    QN_FLAG("tx_cg", "TRANSMIT CG", chf::tx_cg),
    QN_FLAG("pac_rt", "PAC-RT", chf::pac_rt),
    {"rx_squelch", "Rx SQUELCH (CS/CG/SX)", chf::rx_squelch, K::choice, 0, 0, RX_SQUELCHES},
    {"cg_entry", "CG TABLE ENTRY", chf::cg_index, K::number, 1, wsf::CG_TABLE_ENTRIES},
    {"sx_code", "SEQUITONE-XT CODE", chf::sx_code, K::number, 1, 2},
    QN_FLAG("tx_inhibit_on_busy", "Tx INHIBIT ON BUSY CH", chf::tx_inhibit_on_busy),
    QN_FLAG("sx_alert_tone", "SEQUITONE-XT ALERT TONE", chf::sx_alert_tone),
    QN_FLAG("scan_lockout", "SCAN CHANNEL LOCK-OUT", chf::scan_lockout),
    QN_FLAG("signalling", "SIGNALLING", chf::signalling),
    {"tx_deviation_level",
     "TX DEVIATION LEVEL",
     chf::tx_deviation_level,
     K::number,
     0,
     99,
     {},
     false},
    {"cg_deviation_level",
     "CG DEVIATION LEVEL",
     chf::cg_deviation_level,
     K::number,
     0,
     99,
     {},
     false},
    // Kept only where a new channel, or the frequency rules, give others.
    {"tx_flag_37", "TX FLAG 37", chf::tx_flag_37, K::chars, 0, 0, {}, false, true},
    {"rx_flag_38", "RX FLAG 38", chf::rx_flag_38, K::chars, 0, 0, {}, false, true},
    {"reserved_45", "RESERVED 45", chf::reserved_45, K::chars, 0, 0, {}, false, true},
    {"second_injection",
     "SECOND INJECTION",
     chf::second_injection,
     K::chars,
     0,
     0,
     {},
     false,
     true},
    {"prescaler", "PRESCALER", chf::prescaler, K::chars, 0, 0, {}, false, true},
    {"injection_switch",
     "INJECTION SWITCH",
     chf::injection_switch,
     K::chars,
     0,
     0,
     {},
     false,
     true},
    {"rx_step", "RX STEP", chf::rx_step, K::chars, 0, 0, {}, false, true},
    {"tx_step", "TX STEP", chf::tx_step, K::chars, 0, 0, {}, false, true},
    {"rx_range", "RX RANGE", chf::rx_range, K::chars, 0, 0, {}, false, true},
    {"tx_range", "TX RANGE", chf::tx_range, K::chars, 0, 0, {}, false, true},
    {"clock_harmonic", "CLOCK HARMONIC", chf::clock_harmonic, K::chars, 0, 0, {}, false, true},
    {"line_end", "LINE END", chf::line_end, K::chars, 0, 0, {}, false, true},
};

#undef QN_FLAG
#undef QN_CHARS

// The cast matters: tolower is undefined for a negative char, which a byte above 0x7F can be.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An empty text is not a number. Signs and blanks fail too, so a text that passes can go to stoi
// or stoll without one, provided it is short enough.
bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An unsigned decimal with at most `decimals` places, scaled by 10^decimals.
bool parse_scaled(std::string_view text, int decimals, std::int64_t& value) {
    // Without a point `dot` is npos, and the whole text is taken as the integer part.
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    // At least one digit is needed before the point, so ".5" is refused while "5." passes. Nine
    // digits at most, plus the few decimals used here, stay well inside 64 bits.
    if (!all_digits(whole) || whole.size() > 9) return false;
    if (dot != std::string_view::npos && !fraction.empty() && !all_digits(fraction)) return false;
    // Surplus zeros at the end do no harm and are dropped: with 5 decimals "155.1250000" is cut to
    // a fraction of "12500". A surplus digit other than 0 stays and is refused next, rather than
    // rounded.
    while (fraction.size() > std::size_t(decimals) && fraction.back() == '0')
        fraction.remove_suffix(1);
    if (fraction.size() > std::size_t(decimals)) return false;
    value = 0;
    for (char c : whole) value = value * 10 + (c - '0');
    // Missing places count as 0, so "155.25" with 5 decimals gives 15525000.
    for (int k = 0; k < decimals; ++k)
        value =
            value * 10 + (std::size_t(k) < fraction.size() ? fraction[std::size_t(k)] - '0' : 0);
    return true;
}

// Turns 885 into "88.5". The value must not be negative, or a second minus sign could land after
// the point.
std::string tenths_text(std::int64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Fills with zeros on the left: 885 at width 5 gives "00885". The width is a minimum, and a larger
// number comes out longer than the field, so callers check the range first.
std::string padded(std::int64_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(value));
    return text;
}

// "136.0 - 151.0  MHz" as one blank between words.
std::string bandsplit_words(const BandsplitRow& row) {
    // Blanks are added only after a character that is not blank, which drops leading ones and
    // joins runs; trim takes off the last.
    std::string words;
    for (char c : std::string_view(row.name))
        if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    return trim(words);
}

// Expects a word already trimmed and in lower case, as decode prepares it; so does is_false_word.
bool is_true_word(const std::string& w) {
    return w == "true" || w == "yes" || w == "on" || w == "enabled";
}
bool is_false_word(const std::string& w) {
    return w == "false" || w == "no" || w == "off" || w == "disabled";
}

// Joins the words for the message of a refused choice, so the list follows the table by itself.
std::string words_list(std::span<const Word> words) {
    std::string list;
    for (const Word& w : words) list += (list.empty() ? "" : ", ") + std::string(w.word);
    return list;
}

constexpr std::string_view LABEL_RULE =
    "not a channel number of this radio (01-99, B0-B9, 1B-9B; 01-16 on a 16-slot radio)";

bool decode_label(std::string_view words, const Workspace& ws, std::string& stored,
                  std::string& error) {
    // A single digit gets its zero and letters become capitals before the test, so "5" is tried as
    // "05" and "b3" as "B3". The check is made against ws, so the radio's capacity has to be set
    // before its channel labels are decoded.
    std::string label = trim(words);
    if (label.size() == 1 && all_digits(label)) label = "0" + label;
    for (char& c : label) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!label_is_valid(ws, label)) {
        error = LABEL_RULE;
        return false;
    }
    stored = label;
    return true;
}

bool decode_frequency(const NamedField& named, std::string_view words, const Workspace& ws,
                      std::string& stored, std::string& error, std::string* warning) {
    // Told by the field's offset, so any row that points at the transmit frequency is treated as
    // one.
    const bool transmit = named.field.offset == chf::tx_frequency.offset;
    // Only the transmit side may be left without a frequency; it is then stored as NONE, filled
    // with blanks to eight characters.
    if (lower(trim(words)) == "none") {
        if (!transmit) {
            error = "a channel needs its receive frequency";
            return false;
        }
        stored = "NONE    ";
        return true;
    }
    std::int64_t units = 0;
    // Counts in units of 10 Hz: "155.25" becomes 15525000. The upper limit keeps the result to the
    // eight digits that the field holds.
    if (!parse_scaled(trim(words), FREQUENCY_DECIMALS, units) || units > 99'999'999) {
        error = "not a frequency in MHz with at most 5 decimals (10 Hz)";
        return false;
    }
    const char bandsplit = field_char(ws, wsf::bandsplit);
    const BandsplitRow* row = bandsplit_row(bandsplit);
    if (!row) {
        error = NO_BANDSPLIT;
        return false;
    }
    const Frequency f = Frequency::from_units(units);
    const std::string digits = frequency_digits(f);
    // Out of range ends the decoding, with the bandsplit in words in the message, while a
    // frequency merely outside the bandsplit goes on with a warning.
    switch (frequency_range(f, bandsplit)) {
        case FrequencyRange::out_of_range:
            error = std::string(OUT_OF_RANGE) + " (bandsplit " + bandsplit_words(*row) + ")";
            return false;
        case FrequencyRange::outside_bandsplit:
            // The pointer is null when encode calls decode only to compare, so it is tested first.
            if (warning) *warning = transmit ? TX_OUTSIDE_BANDSPLIT : RX_OUTSIDE_BANDSPLIT;
            break;
        case FrequencyRange::inside:
            break;
    }
    // derive_step works on a channel record, so it gets a fresh one that is thrown away. Only its
    // verdict on the step counts here; the real record gets its derived values later, in
    // apply_channel.
    std::uint8_t scratch[CHANNEL_RECORD_SIZE];
    reset_channel_record(1, scratch);
    if (derive_step(digits, transmit, scratch) != FREQUENCY_ACCEPTED) {
        error = NOT_ON_STEP;
        return false;
    }
    stored = digits;
    return true;
}

// Only the first half of the way out: it does not check ranges or tables, and encode tests the
// result by decoding it again. An empty result means that the characters have no words and must be
// kept raw.
std::optional<Words> encode_words(const NamedField& named, std::string_view stored) {
    switch (named.kind) {
        case K::chars:
            if (!is_printable(stored)) return std::nullopt;
            return Words{std::string(stored), true};
        case K::text: {
            if (!is_printable(stored)) return std::nullopt;
            std::string t(stored);
            while (!t.empty() && t.back() == ' ') t.pop_back();
            // The blanks that fill the field are not part of the text; decode puts them back.
            return Words{t, true};
        }
        case K::flag:
            if (stored == "E") return Words{"true"};
            if (stored == "D") return Words{"false"};
            return std::nullopt;
        case K::number:
            if (!all_digits(stored)) return std::nullopt;
            // Leading zeros go, so "045" becomes "45", and decode pads it to the field's width
            // again.
            return Words{std::to_string(std::stoi(std::string(stored)))};
        case K::choice:
            for (const Word& w : named.words)
                if (stored.size() == 1 && stored[0] == w.code)
                    return Words{std::string(w.word), true};
            return std::nullopt;
        case K::bandsplit:
            if (stored == "0") return Words{"none", true};
            // stored[0] needs at least one character, which the field's fixed width gives.
            if (const BandsplitRow* row = bandsplit_row(stored[0]))
                return Words{bandsplit_words(*row), true};
            return std::nullopt;
        case K::capacity:
            if (stored == "N") return Words{"99"};
            if (stored == "S") return Words{"16"};
            return std::nullopt;
        // Passed on unchanged, even when it is no valid channel; the decoding in encode finds that
        // out.
        case K::label:
        case K::reference:
            return Words{std::string(stored), true};
        case K::frequency: {
            if (stored == "NONE    ") return Words{"none", true};
            const auto f = parse_frequency_digits(stored);
            if (!f) return std::nullopt;
            // The remainder has to be padded. 15502500 units are 155 MHz and 2500, which must read
            // "155.02500"; without the zeros it would be "155.2500", another frequency.
            return Words{std::to_string(f->units / UNITS_PER_MHZ) + "." +
                         padded(f->units % UNITS_PER_MHZ, FREQUENCY_DECIMALS)};
        }
        case K::sx_tone:
            if (stored == "NONE ") return Words{"none", true};
            if (!all_digits(stored)) return std::nullopt;
            // Stored in tenths of a hertz: "00885" reads "88.5".
            return Words{tenths_text(std::stoll(std::string(stored)))};
        case K::singletone_tone:
            if (!all_digits(stored)) return std::nullopt;
            return Words{std::to_string(std::stoi(std::string(stored)))};
        case K::unit_id:
            if (!is_printable(stored)) return std::nullopt;
            return Words{std::string(stored), true};
        // A CG entry has several parts and is handled by encode_cg; a derived value is not given
        // in words at all.
        case K::cg_entry:
        case K::derived:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::span<const NamedField> header_fields() {
    return HEADER;
}

std::span<const NamedField> channel_fields() {
    return CHANNEL;
}

// The range of a unit ID depends on the signalling type and the NOVA variant in the workspace.
// Decoding it before those two are set would test it against the wrong type.
bool checked_last(const NamedField& named) {
    return named.kind == K::unit_id;
}

// Returns a pointer into the span that was passed, or nullptr for an unknown key. apply_channel
// relies on this to work out a field's index in the channel table.
const NamedField* find_named_field(std::span<const NamedField> fields, std::string_view key) {
    for (const NamedField& s : fields)
        if (s.key == key) return &s;
    return nullptr;
}

// True for an empty text. Bytes above 0x7E fail whether char is signed or not: they are then
// either negative or too large.
bool is_printable(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// Writes a byte such as 0x1B as the four characters \x1B. A backslash in the input is copied as it
// is, so the result is for reading and cannot be turned back with certainty; hex_of is the form
// that can.
std::string visible(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (c >= 0x20 && c <= 0x7E) {
            out += c;
        } else {
            char escaped[8];
            // The cast to unsigned char stops a negative char from being widened, which would
            // print 0xFF as FFFFFFFF and overrun the two digits.
            std::snprintf(escaped, sizeof escaped, "\\x%02X",
                          unsigned(static_cast<unsigned char>(c)));
            out += escaped;
        }
    }
    return out;
}

// Two capital digits a byte with nothing between: "N", 0x4E, gives "4E". bytes_of_hex reads it
// back.
std::string hex_of(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string hex;
    for (char c : bytes) {
        // Without the cast a negative char would shift to a negative index into DIGITS.
        const auto b = static_cast<unsigned char>(c);
        hex += DIGITS[b >> 4];
        hex += DIGITS[b & 15];
    }
    return hex;
}

// Blanks may stand anywhere, even inside a pair, and both cases of letters are read. An empty text
// gives no bytes and succeeds. After a failure `bytes` may be unchanged or partly filled, so it is
// to be used only when this returns true.
bool bytes_of_hex(std::string_view hex, std::string& bytes) {
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits += c;
    if (digits.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int value = 0;
        for (char c : {digits[i], digits[i + 1]}) {
            const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : std::isxdigit(static_cast<unsigned char>(c))
                              ? (std::tolower(c) - 'a' + 10)
                              : -1;
            if (d < 0) return false;
            // The first digit ends up in the upper half: "4E" gives 4, then 4 * 16 + 14 = 78, the
            // character N.
            value = value * 16 + d;
        }
        bytes += char(value);
    }
    return true;
}

std::optional<Words> encode(const NamedField& named, std::string_view stored, const Workspace& ws) {
    std::optional<Words> words = encode_words(named, stored);
    // Only what reads back as the same characters, within the field's rules.
    std::string back, error;
    // For example, a HOT MIC TIME stored as 000 would read "0", but decode wants at least 1 and
    // refuses it, so it is not offered as words. A label stored in small letters fails too, since
    // decode would make capitals of it.
    if (!words || !decode(named, words->text, ws, back, error) || back != stored)
        return std::nullopt;
    return words;
}

// The way in, used for given values and by encode for its check. On failure `error` has the rule
// and `stored` is left as it was; on success `stored` has the characters that go into the record.
bool decode(const NamedField& named, std::string_view words, const Workspace& ws,
            std::string& stored, std::string& error, std::string* warning) {
    const std::size_t width = named.field.width;
    // This trimmed, lower-case copy is for comparing with fixed words. The chars and text kinds
    // use the original, since blanks and capitals are part of their value.
    const std::string w = lower(trim(words));
    switch (named.kind) {
        case K::chars:
            // No padding here: a text that is too short is refused, because these characters are
            // kept without knowing what a blank would mean.
            if (!is_printable(words) || words.size() != width) {
                error = "must be exactly " + std::to_string(width) + " printable characters";
                return false;
            }
            stored = words;
            return true;
        case K::text:
            if (!is_printable(words) || words.size() > width) {
                error = "at most " + std::to_string(width) + " printable characters";
                return false;
            }
            // Filled with blanks on the right, so that a shorter text also overwrites the whole
            // field.
            stored = std::string(words) + std::string(width - words.size(), ' ');
            return true;
        case K::flag:
            if (is_true_word(w)) {
                stored = "E";
                return true;
            }
            if (is_false_word(w)) {
                stored = "D";
                return true;
            }
            error = "must be true or false (Enabled or Disabled)";
            return false;
        case K::number: {
            const std::string t = trim(words);
            // The order matters: digits and length are tested first, and only then is stoll
            // called, which would throw on other text or on a number too long.
            if (!all_digits(t) || t.size() > 9 || std::stoll(t) < named.min ||
                std::stoll(t) > named.max) {
                error = "must be a whole number from " + std::to_string(named.min) + " to " +
                        std::to_string(named.max);
                return false;
            }
            // Steps count from 0, not from the minimum. PRETIME has step 10, so 110 passes and 105
            // is refused.
            if (std::stoll(t) % named.step != 0) {
                error = "must be divisible by " + std::to_string(named.step);
                return false;
            }
            stored = padded(std::stoll(t), int(width));
            return true;
        }
        case K::unit_id: {
            std::string id = trim(words);
            for (char& c : id) c = char(std::toupper(static_cast<unsigned char>(c)));
            if (id.empty() || id.size() > width || !is_printable(id)) {
                error = "at most 4 digits";
                return false;
            }
            // Filled with zeros on the left, so "12" is checked and stored as "0012" in a field of
            // four. The length test before it keeps the count from going below zero.
            id.insert(0, width - id.size(), '0');
            if (!unit_id_valid_for_type(ws, id)) {
                const char type = field_char(ws, wsf::signalling_type);
                // Names the range for the type that is set: up to DEEE for types that are not
                // NOVA, up to 8191 for variant P, and up to 9999 for the others.
                error = !is_nova_type(type)                        ? "UNIT ID Range:  0001 - DEEE."
                        : field_char(ws, wsf::nova_variant) == 'P' ? "UNIT ID Range:  0001 - 8191."
                                                                   : "UNIT ID Range:  0001 - 9999.";
                error += " (for the signalling type)";
                return false;
            }
            stored = id;
            return true;
        }
        case K::choice:
            for (const Word& c : named.words)
                if (lower(c.word) == w) {
                    stored = std::string(1, c.code);
                    return true;
                }
            error = "must be one of: " + words_list(named.words);
            return false;
        case K::bandsplit:
            if (w == "none") {
                stored = "0";
                return true;
            }
            // Accepts the range in words, with blanks and case evened out, or the one-letter code
            // of the row.
            for (const BandsplitRow& row : BANDSPLIT_TABLE)
                if (lower(bandsplit_words(row)) == w || w == lower(std::string(1, row.code))) {
                    stored = std::string(1, row.code);
                    return true;
                }
            error = "not a bandsplit of the bandsplit screen (such as \"136.0 - 151.0 MHz\")";
            return false;
        case K::capacity:
            if (w == "99" || w == "16") {
                stored = w == "99" ? "N" : "S";
                return true;
            }
            error = "must be 99 or 16 (slots)";
            return false;
        case K::label:
            return decode_label(words, ws, stored, error);
        case K::reference:
            // Zero stands for no channel and is no valid label, so it is taken out before
            // decode_label, which would turn "0" into "00" and test it as a channel.
            if (w == "00" || w == "none" || w == "0") {
                stored = "00";
                return true;
            }
            return decode_label(words, ws, stored, error);
        case K::frequency:
            return decode_frequency(named, words, ws, stored, error, warning);
        case K::sx_tone: {
            if (w == "none") {
                stored = "NONE ";
                return true;
            }
            std::int64_t tenths = 0;
            // The upper limit comes before the table lookup because parse_scaled lets through
            // values that do not fit in 32 bits; "999999999.9" is 9999999999 tenths. A code of 0
            // means that the tone is not in the table.
            if (!parse_scaled(w, 1, tenths) || tenths > SX_TONE_MAX ||
                sx_tone_code(std::int32_t(tenths)) == 0) {
                error = "not a tone of the two-tone paging table (" + tenths_text(SX_TONE_MIN) +
                        " - " + tenths_text(SX_TONE_MAX) + " Hz)";
                return false;
            }
            stored = padded(tenths, int(width));
            return true;
        }
        case K::singletone_tone: {
            std::int64_t hz = 0;
            const bool number = parse_scaled(w, 0, hz);
            // The radio divides down to its tones, so few values are exact. The nearest divider is
            // turned back into a tone, and only a value that comes back unchanged is accepted. The
            // limits are tested first, which also keeps the cast to int in range.
            if (!number || hz < SINGLETONE_TONE_MIN || hz > SINGLETONE_TONE_MAX ||
                singletone_divider_tone(nearest_singletone_divider(int(hz))) != hz) {
                error = "not a key tone the radio makes (" + std::to_string(SINGLETONE_TONE_MIN) +
                        " - " + std::to_string(SINGLETONE_TONE_MAX) +
                        " Hz, as the singletone screen steps them)";
                return false;
            }
            stored = padded(hz, int(width));
            return true;
        }
        case K::cg_entry:
            // Refused here so that a CG entry written as a single value gets a message naming the
            // parts; decode_cg reads them.
            error = "a CG table entry is a map of kind, tx_hz and rx_hz, or kind and code";
            return false;
        case K::derived:
            // Slot and channel count follow from the channels themselves, and a given value could
            // contradict them.
            error = "follows from the channels and is not given";
            return false;
    }
    return false;
}

// Expects the entry's eight characters: four for transmit, then four for receive. Returns nothing
// when the words would not give the same entry again.
std::optional<CgWords> encode_cg(std::string_view entry) {
    CgWords words;
    if (entry == "NONENONE") {
        words.kind = "none";
    } else if (!entry.empty() && entry[0] == 'D') {
        words.kind = "dcg";
        // Only the first half is read. An entry such as D023D025 gives code 023, which decode_cg
        // turns into D023D023; the comparison at the end sees the difference and the entry is not
        // put into words.
        words.code = std::string(entry.substr(1, 3));
    } else {
        words.kind = "tcg";
        const std::string_view tx = entry.substr(0, 4), rx = entry.substr(4, 4);
        if (!all_digits(tx) || !all_digits(rx)) return std::nullopt;
        // Four digits of tenths: 0885 becomes "88.5".
        words.tx_hz = tenths_text(std::stoi(std::string(tx)));
        words.rx_hz = tenths_text(std::stoi(std::string(rx)));
    }
    std::string back, error;
    if (!decode_cg(words, back, error) || back != entry) return std::nullopt;
    return words;
}

bool decode_cg(const CgWords& words, std::string& stored, std::string& error) {
    const std::string kind = lower(trim(words.kind));
    if (kind == "none") {
        stored = "NONENONE";
        return true;
    }
    if (kind == "dcg") {
        const std::string code = trim(words.code);
        // parse_dcg_code gives 0 for a code that is not in the list. The length is checked as well
        // because the stored form has room for exactly three digits.
        if (code.size() != 3 || parse_dcg_code(code) == 0) {
            error = "code: not a code of the DCG code list (three octal digits such as 023)";
            return false;
        }
        // There is one code for both directions, so it is written twice.
        stored = "D" + code + "D" + code;
        return true;
    }
    if (kind == "tcg") {
        // The two tones are appended in turn, transmit first, so it has to start empty. If the
        // second tone is refused the first half remains in `stored`, which is then not to be used.
        stored.clear();
        for (const auto& [name, hz] : {std::pair{"tx_hz", &words.tx_hz}, {"rx_hz", &words.rx_hz}}) {
            std::int64_t tenths = 0;
            // As with the paging tones, the limit is tested before the cast to int and the table
            // lookup.
            if (!parse_scaled(trim(*hz), 1, tenths) || tenths > TCG_TONE_MAX ||
                cg_tone_row(int(tenths)) == NO_CG_TONE_ROW) {
                error = std::string(name) + ": not a tone of the CG tone table (" +
                        tenths_text(TCG_TONE_MIN) + " - " + tenths_text(TCG_TONE_MAX) + " Hz)";
                return false;
            }
            stored += padded(tenths, 4);
        }
        return true;
    }
    error = "kind: must be one of: none, tcg, dcg";
    return false;
}

void apply_channel(const Workspace& ws, std::uint8_t* record, const std::vector<Given>& given,
                   Problems& problems) {
    // All changes go into this copy, so a refused value leaves the caller's record as it was.
    std::uint8_t work[CHANNEL_RECORD_SIZE];
    std::memcpy(work, record, CHANNEL_RECORD_SIZE);
    // `problems` may already hold errors of other channels; only those added after this point
    // decide whether this channel is stored.
    const std::size_t errors_before = problems.errors.size();
    // Copies the field's full width, so `stored` must have at least that many characters; decode
    // and the length test for raw values see to it.
    auto set = [&](const NamedField& s, std::string_view stored) {
        std::memcpy(work + s.field.offset, stored.data(), s.field.width);
    };
    // A view into the working copy, not a snapshot: it changes as soon as the copy is written.
    auto value_of = [&](Field f) {
        return std::string_view(reinterpret_cast<const char*>(work) + f.offset, f.width);
    };
    auto fail = [&](const Given& g, std::string_view rule) {
        problems.errors.push_back({std::string(g.key), g.where + ": " + std::string(rule)});
    };

    // Marks the fields accepted in words, by their index in the channel table. Raw values are not
    // marked, and so escape both the frequency rules and the interlocks; that is how a record that
    // breaks them can be carried over unchanged.
    bool natural[std::size(CHANNEL)] = {};
    for (int pass = 0; pass < 2; ++pass) {
        // Derived values go over what the frequencies derive.
        for (const Given& g : given) {
            const NamedField* named = find_named_field(CHANNEL, g.key);
            // The first pass takes the ordinary fields, the second those given only where they
            // differ. In a single pass the frequency rules would overwrite such values again. A
            // key that is not in the table is passed over without an error.
            if (!named || named->only_where_different != (pass == 1)) continue;
            if (g.raw) {
                // A raw value is checked for length alone, since it is copied over the field as it
                // stands.
                if (g.value.size() != named->field.width) {
                    fail(g, "a raw value must have exactly " + std::to_string(named->field.width) +
                                " characters");
                    continue;
                }
                set(*named, g.value);
                continue;
            }
            std::string stored, error, warning;
            // A refused value does not end the pass, so one call lists the mistakes of all the
            // given values.
            if (!decode(*named, g.value, ws, stored, error, &warning)) {
                fail(g, error);
                continue;
            }
            if (!warning.empty()) problems.warnings.push_back(g.where + ": " + warning);
            set(*named, stored);
            natural[named - CHANNEL] = true;
        }
        // Leaves before the frequency rules would run a second time over the values just set.
        if (pass == 1) break;
        const char bandsplit = field_char(ws, wsf::bandsplit);
        for (Field f : {chf::rx_frequency, chf::tx_frequency}) {
            const NamedField* named = find_named_field(
                CHANNEL, f.offset == chf::rx_frequency.offset ? "rx_mhz" : "tx_mhz");
            // A frequency that was not given, or was given raw, derives nothing, and what the
            // record held for it stays.
            if (!natural[named - CHANNEL]) continue;
            // Copied out of the record, since check_frequency_rules gets the same record to work
            // on.
            const std::string digits(value_of(f));
            const Frequency fr = frequency_of_text(digits);
            check_frequency_rules(fr.mhz(), digits, f.offset == chf::tx_frequency.offset, work,
                                  bandsplit);
        }
    }

    // The interlocks the screen keeps by making a field view-only or by a
    // warning that changes one side: a value in words that breaks one is
    // refused, the dependent switch first named.
    auto given_in_words = [&](std::string_view key) {
        // True only for a value that was given in words and accepted in this call.
        const NamedField* s = find_named_field(CHANNEL, key);
        return s && natural[s - CHANNEL];
    };
    // Puts the blame on a value the user can change: the dependent switch if it was given in
    // words, otherwise the condition. If neither was, the broken pair came from the record or was
    // given raw, and it is let through.
    auto interlock = [&](std::string_view dependent, std::string_view condition, bool broken,
                         std::string_view rule) {
        if (!broken) return;
        for (std::string_view key : {dependent, condition}) {
            if (!given_in_words(key)) continue;
            for (const Given& g : given)
                if (g.key == key) fail(g, rule);
            return;
        }
    };
    // Both interlocks look at the final record, so it makes no difference in which order the
    // values were given or whether one of the two was already there.
    interlock("tx_inhibit_on_busy", "rx_squelch",
              value_of(chf::tx_inhibit_on_busy) == "E" && value_of(chf::rx_squelch) != "P",
              TX_INHIBIT_RULE);
    interlock("pac_rt", "tx_cg", value_of(chf::pac_rt) == "E" && value_of(chf::tx_cg) != "E",
              PAC_RT_RULE);

    // The only place where the caller's record is written.
    if (problems.errors.size() == errors_before) std::memcpy(record, work, CHANNEL_RECORD_SIZE);
}

// Collects what apply_channel needs to build the channel again. With `plan` set, only the plan's
// columns are given, to be laid over an existing record; otherwise the values must be enough to
// start from a new one.
std::vector<Given> channel_values_given(const Workspace& ws, int slot, bool plan) {
    const std::uint8_t* record = channel_record(ws, slot);
    auto stored_of = [&](const NamedField& s) {
        return std::string(reinterpret_cast<const char*>(record) + s.field.offset, s.field.width);
    };
    std::vector<Given> given;
    for (const NamedField& s : CHANNEL) {
        if (s.kind == K::derived || s.only_where_different || (plan && !s.in_plan)) continue;
        const std::string stored = stored_of(s);
        const std::optional<Words> words = encode(s, stored, ws);
        // A value that has no words is given as its stored characters and marked raw.
        given.push_back({s.key, words ? words->text : stored, !words, std::string(s.key)});
    }
    // A label an earlier channel has is a second channel of that number.
    for (int earlier = 1; earlier < slot; ++earlier)
        if (field_text(ws, channel_field(earlier, chf::label)) ==
            field_text(ws, channel_field(slot, chf::label)))
            for (Given& g : given)
                if (g.key == "channel") g.raw = true;

    // The importer starts a channel from a new record; what the interlocks
    // refuse is kept raw, and derived values where the rules give others.
    for (std::size_t round = 0; round <= given.size(); ++round) {
        // Each round tries the values on a scratch record, and those refused become raw for the
        // next. Take PAC-RT on with transmit CG off: the first round refuses PAC-RT, the second
        // refuses transmit CG, as it is now the only one of the two in words, and the third
        // passes. A refused value turns raw, so the rounds are limited by the number of values.
        std::uint8_t work[CHANNEL_RECORD_SIZE];
        reset_channel_record(slot, work);
        // A plan leaves values out, so it is tried on the channel's own record instead of a new
        // one.
        if (plan) std::memcpy(work, record, CHANNEL_RECORD_SIZE);
        Problems problems;
        apply_channel(ws, work, given, problems);
        if (problems.errors.empty()) {
            if (plan) break;
            for (const NamedField& s : CHANNEL) {
                if (!s.only_where_different) continue;
                const std::string stored = stored_of(s);
                // Compares with what the rules derived in the scratch record; a value that would
                // come out the same anyway is not given.
                if (std::memcmp(work + s.field.offset, stored.data(), s.field.width) == 0) continue;
                // Marked raw only if it has characters that cannot be printed, which decode would
                // refuse for this kind.
                given.push_back({s.key, stored, !is_printable(stored), std::string(s.key)});
            }
            break;
        }
        for (const Problem& p : problems.errors)
            for (Given& g : given)
                if (g.key == p.key) {
                    g.raw = true;
                    // The words are replaced by the stored characters, because a raw value needs
                    // the exact width: "true" has to become "E".
                    g.value = stored_of(*find_named_field(CHANNEL, g.key));
                }
    }
    return given;
}

}  // namespace qn::cli::text
