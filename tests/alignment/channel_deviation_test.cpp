/*
 * Checks the channel deviation screen from the channel record to the bytes in the simulated
 * radio's memory. The synthesizer parameters are tested on their own first; the screen tests then
 * script keys and look at the screen, the workspace and the 32 messages that carry levels to a
 * keyed radio. The last group covers F8, which, once confirmed, changes the channel's pair of
 * level bytes and the check bytes over it, and resets the radio even when programming fails. Tests
 * that run twice call reset_program_state and then SetUp to begin again from the radio's own
 * contents.
 */
#include <cstring>

#include "alignment/alignment_field.h"
#include "alignment/screens.h"
#include "alignment_support.h"
#include "codeplug/block_checks.h"
#include "codeplug/controller_layout.h"
#include "ui/editors.h"
#include "ui/keys.h"
#include "workspace/channels.h"

namespace qn::test {
namespace {

TEST(ChannelDeviationSynthesizer, ParametersFromTheChannelRecord) {
    struct Case {
        char bandsplit;
        const char* tx;
        char step, range, prescaler;
        double mhz;
        int step_hz, k, p;
    };
    // The stored frequency has five decimals of a MHz: 15180500 is 151.805. Step L is 5000 Hz and
    // H 6250 Hz, and the range digit is passed on as k. The prescaler letter picks the lower or
    // higher modulus of the band: 61 or 63 for bandsplits 2 and C, 123 or 127 for 4, 5 and 7.
    const Case cases[] = {
        {'2', "15180500", 'L', '4', 'H', 151.805, 5000, 4, 63},
        {'2', "15180500", 'H', '2', 'L', 151.805, 6250, 2, 61},
        {'5', "45012500", 'L', '6', 'L', 450.125, 5000, 6, 123},
        {'7', "51000000", 'H', '8', 'H', 510.0, 6250, 8, 127},
        {'C', "04400000", 'L', '2', 'H', 44.0, 5000, 2, 63},
        {'4', "42700000", 'L', '4', 'H', 427.0, 5000, 4, 127},
        // A bandsplit outside the twelve tunes with VHF's moduli.
        {'0', "15180500", 'L', '4', 'L', 151.805, 5000, 4, 61},
    };
    ASSERT_TRUE(allocate_program_buffers());
    for (const Case& c : cases) {
        Workspace& ws = *workspace;
        // Defaults are loaded anew so that no field set for one case reaches the next.
        init_workspace_defaults(ws);
        set_field_char(ws, wsf::bandsplit, c.bandsplit);
        set_field(ws, channel_field(4, chf::tx_frequency), c.tx);
        set_field_char(ws, channel_field(4, chf::tx_step), c.step);
        set_field_char(ws, channel_field(4, chf::tx_range), c.range);
        set_field_char(ws, channel_field(4, chf::prescaler), c.prescaler);
        const ChannelSynthesizer s = channel_synthesizer(ws, 4);
        EXPECT_NEAR(s.mhz, c.mhz, 1e-9) << c.tx;
        EXPECT_EQ(s.step_hz, c.step_hz) << c.tx;
        EXPECT_EQ(s.range_code, c.k) << c.tx;
        EXPECT_EQ(s.prescaler, c.p) << c.tx;
    }
}

class ChannelDeviation : public AlignmentTest {
protected:
    ScreenResult open() {
        return run([this] { return open_screen(run_channel_deviation_screen, "SERVICE", texts); });
    }
    int last_slot() { return usable_slot_count(ws()); }
    void receive_only(int slot) {
        set_field_char(ws(), channel_field(slot, chf::receive_only), 'E');
    }
    void no_transmit(int slot) { set_field(ws(), channel_field(slot, chf::tx_frequency), "NONE"); }
    std::string label(int slot) {
        return std::string(field_text(ws(), channel_field(slot, chf::label)));
    }
    // The last slot in use that transmits.
    int last_transmitting() {
        // Receive-only flags are not looked at, so a channel marked later by receive_only still
        // counts here. The result is 0 when no slot has both frequencies.
        int last = 0;
        for (int s = 1; s <= last_slot(); ++s)
            if (channel_has_rx_frequency(ws(), s) && channel_has_tx_frequency(ws(), s)) last = s;
        return last;
    }
};

TEST_F(ChannelDeviation, ScreenOnTheSimulatedRadio) {
    // A check given to then runs when the screen asks for that key, before the key is handed over,
    // so it sees what the earlier keys did. This one sees the screen as opened, and the next sees
    // it after TAB.
    then(key::TAB, [] { expect_golden_screen("channel_deviation_channel"); });
    then(key::HOME, [] { expect_golden_screen("channel_deviation_transmit"); });
    script_keys({key::F10});
    EXPECT_EQ(open(), ScreenResult::ok);
}

TEST_F(ChannelDeviation, OpeningRules) {
    // Only receive-only transmitting channels: the screen does not open.
    for (int s = 1; s <= last_slot(); ++s)
        if (channel_has_tx_frequency(ws(), s)) receive_only(s);
    EXPECT_EQ(open(), ScreenResult::refused);
    EXPECT_EQ(texts.message, "No Valid Transmitting Channels.");
    EXPECT_EQ(count_of(0x32), 0);

    // The first channels without a transmit frequency or receive only: the
    // first that transmits is taken.
    reset_program_state();
    // Decodes the radio's memory into the workspace again, which drops the receive-only marks set
    // above.
    SetUp();
    no_transmit(1);
    receive_only(2);
    // Slot 3 must transmit in the simulated radio for this to hold. Three digits are compared
    // because the screen puts a decimal point after them.
    then(key::F10, [this] {
        EXPECT_EQ(text_at(7, 45, 2), label(3));
        EXPECT_TRUE(screen_shows(
            "Tx FREQ = " +
            std::string(field_text(ws(), channel_field(3, chf::tx_frequency))).substr(0, 3)));
    });
    EXPECT_EQ(open(), ScreenResult::ok);
}

TEST_F(ChannelDeviation, F3AndF4SkipReceiveOnlyChannelsAndWrap) {
    for (int s = 1; s <= last_slot(); ++s)
        set_field_char(ws(), channel_field(s, chf::receive_only), 'D');
    // Worked out after the flags are cleared and before two are set, so that the last channel
    // itself can be made receive-only.
    const int last = last_transmitting();
    ASSERT_GT(last, 4);
    receive_only(1);
    receive_only(last);
    // With channel 1 receive-only the screen opens on 2. F3 then goes back past 1, wraps, and
    // passes the receive-only last channel to the one before it; F4 takes the same way forward to
    // 2.
    then(key::F3, [this] { EXPECT_EQ(text_at(7, 45, 2), label(2)); });
    const int before_last = previous_channel(ws(), last, TRANSMIT_CHANNELS);
    then(key::F4, [this, before_last] { EXPECT_EQ(text_at(7, 45, 2), label(before_last)); });
    // Wrapped past the receive-only last and first channels.
    then(key::DOWN, [this] { EXPECT_EQ(text_at(7, 45, 2), label(2)); });
    // The arrows do reach a receive-only channel, which is refused.
    then(key::TAB, [this] {
        EXPECT_EQ(text_at(7, 45, 2), label(1));
        EXPECT_EQ(message_line().find("Channel does not have TRANSMIT FREQ"), 0u) << message_line();
    });
    // TAB did not enter the level fields: the prompt is still the channel field's, and F10 leaves
    // from there.
    then(key::F10, [] { EXPECT_EQ(prompt_line(0), "Enter or Scroll Channel Number."); });
    EXPECT_EQ(open(), ScreenResult::ok);
}

TEST_F(ChannelDeviation, KeyedTheRadioIsTunedAndBothLevelsGoLive) {
    set_field(ws(), channel_field(1, chf::tx_deviation_level), "12");
    set_field(ws(), channel_field(1, chf::cg_deviation_level), "10");
    // The tuned frequency expected below, 151.805 MHz, comes from this text, so a change in the
    // simulated radio's first channel is caught here.
    ASSERT_EQ(field_text(ws(), channel_field(1, chf::tx_frequency)), "15180500");
    sim::set_transmit_keyed(true);
    script_keys({key::TAB});
    // Entering the transmit level tunes the radio and sends both levels: A is the CG level 10, the
    // 2 after it marks the transmit field, and 0C is the level 12. UP then makes the last byte 0D,
    // and the CG field sends the same pair with a 1 in place of the 2.
    then(key::UP, [] {
        EXPECT_NEAR(sim::tuned_frequency_mhz(), 151.805, 1e-6);
        EXPECT_EQ(acted_on(0x32).back(), "32:00 A2 0C");
    });
    then(key::TAB, [] { EXPECT_EQ(acted_on(0x32).back(), "32:00 A2 0D"); });
    then(key::DOWN, [] { EXPECT_EQ(acted_on(0x32).back(), "32:00 A1 0D"); });  // reference
    then(key::HOME, [] { EXPECT_EQ(acted_on(0x32).back(), "32:00 91 0D"); });
    script_keys({key::F10});
    EXPECT_EQ(open(), ScreenResult::ok);
    // The arrows have changed the workspace as well as the radio: 12 went up to 13, and 10 went
    // down to 09, stored with two digits.
    EXPECT_EQ(field_text(ws(), channel_field(1, chf::tx_deviation_level)), "13");
    EXPECT_EQ(field_text(ws(), channel_field(1, chf::cg_deviation_level)), "09");
    // Unkeyed, entering a field sends nothing.
    reset_program_state();
    SetUp();
    script_keys({key::TAB, key::HOME, key::F10});
    open();
    EXPECT_EQ(count_of(0x32), 0);
}

// A level typed and taken with Enter goes to the radio in the message the
// arrow would have sent, before the next field sends its own.
TEST_F(ChannelDeviation, ATypedLevelIsSentAsTheArrowSendsIt) {
    set_field(ws(), channel_field(1, chf::tx_deviation_level), "12");
    set_field(ws(), channel_field(1, chf::cg_deviation_level), "10");
    sim::set_transmit_keyed(true);
    std::string stepped;
    script_keys({key::TAB, key::UP});
    then(key::HOME, [&] { stepped = acted_on(0x32).back(); });
    script_keys({key::F10});
    open();
    ASSERT_EQ(stepped, "32:00 A2 0D");

    reset_program_state();
    SetUp();
    set_field(ws(), channel_field(1, chf::tx_deviation_level), "12");
    set_field(ws(), channel_field(1, chf::cg_deviation_level), "10");
    sim::set_transmit_keyed(true);
    std::size_t before = 0;
    script_keys({key::TAB});
    // Counted just before the first digit goes in, so the entry at this index is the first message
    // sent after typing began. Looking at the last message instead would find the one the next
    // field sends on entry.
    then('1', [&] { before = acted_on(0x32).size(); });
    script_keys({'3', key::ENTER});
    then(key::HOME, [&] {
        const std::vector<std::string> after = acted_on(0x32);
        // Guards the index below: with nothing sent after typing, after[before] would lie past the
        // end.
        ASSERT_GT(after.size(), before);
        EXPECT_EQ(after[before], stepped);
    });
    script_keys({key::F10});
    open();
    EXPECT_EQ(field_text(ws(), channel_field(1, chf::tx_deviation_level)), "13");
}

TEST_F(ChannelDeviation, TheFieldsRefuseWhatTheyCannotTake) {
    set_field(ws(), channel_field(1, chf::tx_deviation_level), "12");
    set_field(ws(), channel_field(1, chf::cg_deviation_level), "10");
    set_field(ws(), channel_field(1, chf::tx_frequency), "04400000");
    // 40 is refused and the field keeps 12. The second Enter, with nothing typed, takes the 12 and
    // moves to the CG level on row 11, where 16 is refused in turn.
    script_keys({key::TAB, '4', '0', key::ENTER});
    then(key::ENTER, [] {
        EXPECT_EQ(status_line(), "Value Out of Range.");
        EXPECT_EQ(text_at(9, 45, 2), "12");
        EXPECT_TRUE(screen_shows("Tx FREQ = 044.00000 MHz"));
    });
    script_keys({'1', '6', key::ENTER});
    then(key::F10, [] {
        EXPECT_EQ(status_line(), "Value Out of Range.");
        EXPECT_EQ(text_at(11, 45, 2), "10");
    });
    // In a level field the screen turns down both F10 and Esc. HOME goes back to the channel
    // field, where the final F10 is accepted.
    then(key::ESC, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
    then(key::HOME, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
    script_keys({key::F10});
    EXPECT_EQ(open(), ScreenResult::ok);
    EXPECT_EQ(field_text(ws(), channel_field(1, chf::tx_deviation_level)), "12");
}

// Every byte of the radio's memory that differs from `before`.
std::vector<int> changed_bytes(const std::uint8_t* before) {
    // The offsets come out in ascending order. The array passed in must hold a full
    // CONTROLLER_IMAGE_SIZE bytes.
    std::vector<int> out;
    for (int i = 0; i < int(CONTROLLER_IMAGE_SIZE); ++i)
        if (before[i] != sim::controller_memory()[i]) out.push_back(i);
    return out;
}

TEST_F(ChannelDeviation, F8WritesOnlyTheChannelsPairAndItsChecks) {
    struct Case {
        int slot;
        std::vector<int> may_change;
    };
    // Slot 3 has its pair at 0x1A5 and two check bytes, slot 20 its pair at 0x545 and one. These
    // bytes may change but need not, since a new check can happen to equal the old one.
    const Case cases[] = {{3, {0x1A5, 0x1A6, 0x1C3, 0x1F4}}, {20, {0x545, 0x546, 0x5E5}}};
    for (const Case& c : cases) {
        reset_program_state();
        SetUp();
        // Slot 20 needs the blocks that an image without this property lacks.
        ASSERT_TRUE(ctl::has_twelve_blocks(controller_image));
        std::uint8_t* m = sim::controller_memory();
        const int at = ctl::deviation_pair_offset(c.slot);
        // 0xC4 is the top bits 0xC0 with level 4 and bit 0x20 clear. Writing level 21 (0x15) must
        // keep 0xC0 and set 0x20, giving 0xF5.
        m[at] = 0xC4;  // top bits set, the fixed bit clear
        m[at + 1] = 0x35;
        std::uint8_t before[CONTROLLER_IMAGE_SIZE];
        std::memcpy(before, m, CONTROLLER_IMAGE_SIZE);
        set_field(ws(), channel_field(c.slot, chf::tx_deviation_level), "21");
        set_field(ws(), channel_field(c.slot, chf::cg_deviation_level), "07");
        const int r = run([&] {
            // Answers the confirmation: the text is checked while it is on screen, and F8 agrees
            // to the programming.
            script_action([] {
                EXPECT_TRUE(screen_shows("for the Current Channel."));
                return int(key::F8);
            });
            return program_channel_deviation(texts, c.slot);
        });
        EXPECT_EQ(r, bus_code(BusResult::ok)) << c.slot;
        EXPECT_EQ(m[at], 0xC0 | 0x20 | 21) << c.slot;  // the radio's top bits kept
        // The CG level 7 goes in the high nibble, and the 5 seeded in the low nibble becomes 0.
        EXPECT_EQ(m[at + 1], 0x70) << c.slot;
        for (int i : changed_bytes(before))
            EXPECT_NE(std::find(c.may_change.begin(), c.may_change.end(), i), c.may_change.end())
                << c.slot << ": byte " << i;
        // Slots below 17 share one deviation check and also count in the identity check; higher
        // slots have a check of their own.
        if (c.slot < 17) {
            EXPECT_EQ(m[0x1C3], low_deviation_check(m));
            EXPECT_EQ(m[0x1F4], identity_check(m));
        } else {
            EXPECT_EQ(m[0x5E5], high_deviation_check(m));
        }
        EXPECT_EQ(acted_on().back(), "44:00 00 00") << "the radio is reset";
    }
}

TEST_F(ChannelDeviation, F8FromTheScreenAndItsCancelledConfirmation) {
    set_field(ws(), channel_field(1, chf::tx_deviation_level), "12");
    std::int64_t cancelled_at = 0;
    // UP makes the level 13, the first F8 opens the confirmation, and Enter there cancels it. The
    // second F8 has to find the screen still working and the 13 still in place.
    script_keys({key::TAB, key::UP, key::F8});
    script_action([&cancelled_at] {
        cancelled_at = platform::now_us();
        return int(key::ENTER);  // cancelled
    });
    then(key::F8, [&cancelled_at] {
        EXPECT_EQ(status_line(), "");
        EXPECT_EQ(count_of(0xC3), 0);
        EXPECT_GE(platform::now_us() - cancelled_at, 2'000'000) << "the pause is kept";
    });
    script_action([] { return int(key::F8); });
    then(key::HOME, [] { EXPECT_EQ(status_line(), "Deviation Values Programmed OK."); });
    script_keys({key::F10});
    EXPECT_EQ(open(), ScreenResult::ok);
    // The pair of channel 1 starts at 0x1A1. The mask leaves out the top two bits, which belong to
    // the radio, and leaves 0x20 plus the level, 0x2D.
    EXPECT_EQ(sim::controller_memory()[0x1A1] & 0x3F, 0x20 | 13);
}

TEST_F(ChannelDeviation, AFailedBlockReadWritesNothingAndStillResets) {
    sim::faults().failing_blocks[3] = 3;
    std::uint8_t before[CONTROLLER_IMAGE_SIZE];
    std::memcpy(before, sim::controller_memory(), CONTROLLER_IMAGE_SIZE);
    const int r = run([this] {
        script_action([] { return int(key::F8); });
        return program_channel_deviation(texts, 2);
    });
    EXPECT_NE(r, bus_code(BusResult::ok));
    // No 43 message may go out after the failed read, and the comparison with the copy confirms
    // that the memory is unchanged.
    EXPECT_EQ(count_of(0x43), 0);
    EXPECT_TRUE(changed_bytes(before).empty());
    EXPECT_EQ(acted_on().back(), "44:00 00 00");
}

TEST_F(ChannelDeviation, AHighSlotOnAnImageWithoutItsBlocksIsNoSuccess) {
    // Clearing this bit makes the image one without the high slots' blocks. Slot 20 then has
    // nowhere to go: no block message is sent and the result must differ from ok, yet the reset
    // still follows.
    controller_image[0x74] &= ~0x40;
    const int r = run([this] {
        script_action([] { return int(key::F8); });
        return program_channel_deviation(texts, 20);
    });
    EXPECT_NE(r, bus_code(BusResult::ok));
    EXPECT_EQ(count_of(0xC3) + count_of(0x43), 0);
    EXPECT_EQ(acted_on().back(), "44:00 00 00");
}

}  // namespace
}  // namespace qn::test
