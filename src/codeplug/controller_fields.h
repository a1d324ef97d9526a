// The controller codec's mappings between workspace letters and image bits,
// written once for both directions: the decoder and the encoder read these
// tables, so a flag's bit or polarity cannot differ between them.
#pragma once
#include <iterator>

#include "codeplug/controller_layout.h"
#include "codeplug/flag_bits.h"

namespace qn::ctl {

// Radio-wide flags. The encoder writes them after the whole bytes they share
// (0x080, 0x08D).
inline constexpr FlagBit RADIO_FLAGS[] = {
    {wsf::channel_capacity, NINETY_NINE_SLOTS, 'N', 'S'},
    {wsf::display_flip, DISPLAY_FLIP_OFF, 'D', 'E'},
    {wsf::battery_saver, BATTERY_SAVER},
    {wsf::all_alert_tones, ALL_ALERT_TONES},
    {wsf::transmit_light, TRANSMIT_LIGHT},
    {wsf::cloning, CLONING},
    {wsf::user_scan_program, USER_SCAN_PROGRAM},
    {wsf::fixed_priority, FIXED_PRIORITY},
    {wsf::channel_busy_light, CHANNEL_BUSY_LIGHT},
    {wsf::scan_option_3b, SCAN_OPTION_3B},
    {wsf::power_up_alert_tone, POWER_UP_ALERT_TONE},
    {wsf::cra_display_flip, CRA_DISPLAY_FLIP},
    {wsf::sx_auto_reset, SX_AUTO_RESET_OFF, 'D', 'E'},
    {wsf::talkback_scan, TALKBACK_SCAN_OFF, 'D', 'E'},
    {wsf::narrow_deviation, NARROW_DEVIATION},  // the encoder also sets NARROW_DEVIATION_TOO
};

// Channel flags in bytes 6 and 7 of a channel block.
inline constexpr FlagBit CHANNEL_FLAGS[] = {
    {chf::injection_switch, INJECTION_SWITCH},
    {chf::receive_only, RECEIVE_ONLY},
    {chf::tx_cg, TX_CG},
    {chf::time_out_timer_on, TIME_OUT_TIMER_ON},
    {chf::second_injection, SECOND_INJECTION_HIGH, 'H', 'L'},
    {chf::prescaler, PRESCALER_HIGH, 'H', 'L'},
    {chf::pac_rt, PAC_RT},
    {chf::tx_inhibit_on_busy, TX_INHIBIT_ON_BUSY},
    {chf::sx_alert_tone, SX_ALERT_TONE},
    {chf::clock_harmonic, CLOCK_HARMONIC},
    {chf::signalling, SIGNALLING},
    {chf::scan_lockout, SCANNED, 'D', 'E'},
};

// `rx_squelch`: the first of these whose bit is set, else carrier squelch.
inline constexpr LetterBit RX_SQUELCH_KINDS[] = {{'P', CODED_SQUELCH}, {'Q', TWO_TONE_SQUELCH}};
inline constexpr char RX_SQUELCH_CARRIER = 'C';

// Enumerated values by code. "N" (no scan) is the clear SCAN_FITTED bit.
inline constexpr char SCAN_TYPES[] = {'R', 'M', 'P', 'L'};
inline constexpr char CG_DEVIATIONS[] = {0, 'L', 'M', 'H'};
inline constexpr char PARAM_83_VALUES[] = {'J', 'F', 'E', 0};
inline constexpr char RANGE_CODES[] = {'2', '4', '6', '8'};  // tx_range, rx_range
// By MIC_GAIN_LOW x 2 + MIC_GAIN_HIGH.
inline constexpr char MIC_GAINS[] = {'A', 'B', 'C', 'D'};
inline constexpr int MIC_GAIN_HIGH_CODE = 1;
inline constexpr int MIC_GAIN_LOW_CODE = 2;

// Every code a field can hold has an entry, so the decoder can index by it.
static_assert(std::size(SCAN_TYPES) == SCAN_TYPE.mask + 1);
static_assert(std::size(CG_DEVIATIONS) == CG_DEVIATION.mask + 1);
static_assert(std::size(PARAM_83_VALUES) == PARAM_83.mask + 1);
static_assert(std::size(RANGE_CODES) == TX_RANGE.mask + 1 &&
              std::size(RANGE_CODES) == RX_RANGE.mask + 1);

}  // namespace qn::ctl
