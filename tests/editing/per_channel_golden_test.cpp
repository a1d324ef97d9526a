// The per-channel screen's layout for the three kinds of channel whose
// values look most different: VHF with TCG transmit and CG squelch, low
// band, and two-tone (SX) squelch.
#include <gtest/gtest.h>

#include "editing/per_channel_support.h"

namespace qn {
namespace {

using namespace qn::test;

// Each test fills in channel 1 and hands over to expect_screen, which presses nothing but F10. The
// picture compared is therefore the one the screen opens with.
class PerChannelGolden : public PerChannelTest {
protected:
    // Call it last in a test: it runs the screen, so a field set afterwards would be missing from
    // the picture. The check passed with F10 runs when the screen asks for that key, before F10
    // closes it.
    void expect_screen(const char* name) {
        set_field(ws, wsf::model_number, "ZQH3311A");
        set_field(ws, wsf::serial_number, "751A123456");
        then(key::F10, [name] { expect_golden_screen(name); });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
    }
};

TEST_F(PerChannelGolden, VhfChannelWithTcgTransmitAndCgSquelch) {
    set_field_char(ws, wsf::bandsplit, '2');
    channel(1, "12", "15552500", "15612500");
    set_channel_char(1, chf::tx_cg, 'E');
    set_channel_char(1, chf::rx_squelch, 'P');
    set_channel_char(1, chf::time_out_timer_on, 'E');
    set_channel_char(1, chf::pac_rt, 'E');
    set_channel_char(1, chf::tx_inhibit_on_busy, 'E');
    set_field(ws, channel_field(1, chf::cg_index), "07");
    // The index "07" above selects this entry. Its first four digits are the transmit tone, 100.0
    // Hz, and the last four the receive tone, 103.5 Hz.
    set_field(ws, wsf::cg_entry(7), "10001035");
    expect_screen("per_channel_vhf_tcg");
}

TEST_F(PerChannelGolden, LowBandChannel) {
    set_field_char(ws, wsf::bandsplit, 'B');
    set_field_char(ws, wsf::band, 'L');
    channel(1, "B3", "03850000", "NONE");
    set_channel_char(1, chf::receive_only, 'E');
    set_channel_char(1, chf::scan_lockout, 'D');
    expect_screen("per_channel_low_band");
}

TEST_F(PerChannelGolden, ChannelWithSxSquelch) {
    set_field_char(ws, wsf::bandsplit, '4');
    set_field_char(ws, wsf::band, 'U');
    set_field_char(ws, wsf::signalling_type, 'T');
    channel(1, "03", "42712500", "41712500");
    set_channel_char(1, chf::rx_squelch, 'Q');
    // Picks the code 2 tones set below, stored in tenths: "05539" stands for 553.9 Hz.
    set_channel_char(1, chf::sx_code, '2');
    set_channel_char(1, chf::sx_alert_tone, 'D');
    set_field(ws, wsf::sx_code2_tone_a, "05539");
    set_field(ws, wsf::sx_code2_tone_b, "10924");
    expect_screen("per_channel_sx");
}

}  // namespace
}  // namespace qn
