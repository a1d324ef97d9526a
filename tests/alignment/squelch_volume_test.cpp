/*
 * Checks the squelch and volume screen against the simulated radio. Keys, idle times and checks
 * are queued first, and open() plays them in that order. Editing tests look at the live volume
 * (27) and squelch (28) messages through live(). Programming tests look at controller memory, the
 * block writes, the service log and the record of an interrupted transfer. Where a test opens the
 * screen again without resetting the program state, faults set earlier stay in force until it
 * clears them.
 */
#include <algorithm>
#include <csignal>
#include <fstream>

#include "alignment/alignment_field.h"
#include "alignment/screens.h"
#include "alignment_support.h"
#include "codeplug/block_checks.h"
#include "flows/interrupted_transfer.h"
#include "platform/endings.h"
#include "platform/screen.h"
#include "radiolink/service_log.h"
#include "ui/editors.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

class SquelchVolume : public AlignmentTest {
protected:
    ScreenResult open() {
        return run([this] { return open_screen(run_squelch_volume_screen, "SERVICE", texts); });
    }
    int value(Field f) const { return field_number(*workspace, f); }
    // The frequency is stored as digits without a point, the first three being the MHz: "15512500"
    // reads "Rx FREQ = 155.12500 MHz".
    std::string rx_line(int slot) const {
        std::string rx(field_text(*workspace, channel_field(slot, chf::rx_frequency)));
        return "Rx FREQ = " + rx.substr(0, 3) + "." + rx.substr(3, 5) + " MHz";
    }
    // The text of a logged message whose value is in its last byte: hex(0x28, 9) gives "28:00 00
    // 09".
    static std::string hex(int op, int b2) {
        char t[16];
        std::snprintf(t, sizeof t, "%02X:00 00 %02X", op, b2);
        return t;
    }
    // The live messages, without the register reads of the poll.
    static std::vector<std::string> live() {
        std::vector<std::string> out;
        for (const auto& m : acted_on())
            if (m.rfind("27:", 0) == 0 || m.rfind("28:", 0) == 0) out.push_back(m);
        return out;
    }
};

TEST_F(SquelchVolume, ScreenOnTheSimulatedRadio) {
    then(key::F10, [] { expect_golden_screen("squelch_volume_screen"); });
    EXPECT_EQ(open(), ScreenResult::ok);
}

TEST_F(SquelchVolume, UpAndDownSendTheSquelchAtOnce) {
    const int carrier = value(wsf::carrier_squelch_setting);
    const int volume = value(wsf::volume_setting);
    // A start of 13 or less keeps the value at 15 or below after two steps up.
    ASSERT_LT(carrier, 14);
    script_keys({key::UP, key::UP});
    then(key::F10, [this, carrier] {
        EXPECT_EQ(sim::live_squelch(), carrier + 2);
        EXPECT_EQ(text_at(7, 30, 2), format_number(unsigned(carrier + 2), 10, 2));
        EXPECT_EQ(value(wsf::carrier_squelch_setting), carrier + 2);
    });
    open();
    // This is the whole traffic of the visit. Opening sends the volume, then the squelch, and
    // makes one register read; each Up then sends one message. Leaving without programming adds
    // nothing, not even a reset.
    EXPECT_EQ(acted_on(),
              (std::vector<std::string>{hex(0x27, volume), hex(0x28, carrier), "88:00 54 00",
                                        hex(0x28, carrier + 1), hex(0x28, carrier + 2)}));
}

// A value typed and taken with Enter goes to the radio in the very message
// the arrow would have sent, before the next field sends its own.
TEST_F(SquelchVolume, ATypedValueIsSentAsTheArrowSendsIt) {
    const int carrier = value(wsf::carrier_squelch_setting);
    ASSERT_LT(carrier, 14);
    std::string stepped;
    script_keys({key::UP});
    then(key::F10, [&] { stepped = live().back(); });
    open();
    ASSERT_EQ(stepped, hex(0x28, carrier + 1));

    reset_program_state();
    SetUp();
    std::size_t before = 0;
    // The count is taken just before the first digit is pressed, so after[before] is the first
    // live message the typing causes. The value is typed as two digits: 9 goes in as 0 and 9.
    then('0' + (carrier + 1) / 10, [&] { before = live().size(); });
    script_keys({'0' + (carrier + 1) % 10, key::ENTER});
    then(key::F10, [&] {
        const std::vector<std::string> after = live();
        ASSERT_GT(after.size(), before);
        EXPECT_EQ(after[before], stepped);
        EXPECT_EQ(sim::live_squelch(), field_number(*workspace, wsf::tone_squelch_setting))
            << "the next field's own value follows";
    });
    open();
    EXPECT_EQ(value(wsf::carrier_squelch_setting), carrier + 1);
}

TEST_F(SquelchVolume, EachFieldSendsItsValuesOnEntry) {
    const int volume = value(wsf::volume_setting);
    // The three values differ, so a message shows which field it came from.
    set_field(ws(), wsf::tone_squelch_setting, "09");
    set_field(ws(), wsf::scan_squelch_setting, "11");
    set_field(ws(), wsf::cra_volume_setting, "170");
    script_keys({key::ENTER});
    // One Enter has led to the tone squelch field by now. Entering a squelch field sends the
    // volume first and its own squelch last, so the squelch being set is the one left in force.
    then(key::ENTER, [volume] {
        EXPECT_EQ(live().back(), hex(0x28, 9));
        EXPECT_EQ(live()[live().size() - 2], hex(0x27, volume));
    });
    then(key::ENTER, [] { EXPECT_EQ(live().back(), hex(0x28, 11)); });
    then(key::ENTER, [volume] { EXPECT_EQ(live().back(), hex(0x27, volume)); });
    then(key::F10, [] { EXPECT_EQ(live().back(), hex(0x27, 170)); });
    open();
}

TEST_F(SquelchVolume, TheChannelKnobMakesTheFieldResendItsValues) {
    const int volume = value(wsf::volume_setting);
    const int tone = value(wsf::tone_squelch_setting);
    const int carrier = value(wsf::carrier_squelch_setting);
    script_keys({key::ENTER});  // tone squelch
    std::size_t before = 0;
    script_idle(2'000'000, [&] { before = live().size(); });
    // The knob is turned at the start of the wait, and the rest of the wait gives the poll time to
    // notice it.
    script_idle(6'000'000, [] { sim::turn_channel_knob(3); });
    then(key::F10, [&, this] {
        const auto sent = live();
        // Exactly two more messages: the values are sent again once for the turn, not at each
        // later poll.
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(sent[before], hex(0x27, volume));
        EXPECT_EQ(sent[before + 1], hex(0x28, tone));
        EXPECT_EQ(trimmed(text_at(ALIGNMENT_LINE_ROW, 1, 78)), rx_line(3));
    });
    open();

    // On a volume field the knob also brings the carrier squelch back.
    reset_program_state();
    SetUp();
    // Home goes to the first field, and Shift-Tab from there wraps round to the seventh, the last.
    script_keys({key::END, key::HOME});
    script_keys({key::SHIFT_TAB, key::SHIFT_TAB, key::SHIFT_TAB});  // 7, 6, 5: CRA volume
    script_keys({key::SHIFT_TAB});                                  // 4: volume
    script_idle(1'000, [&] { before = live().size(); });
    script_idle(6'000'000, [] { sim::turn_channel_knob(4); });
    then(key::F10, [&] {
        const auto sent = live();
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(sent[before], hex(0x27, volume));
        // A volume field has no squelch of its own, so the carrier squelch is sent with it.
        EXPECT_EQ(sent[before + 1], hex(0x28, carrier));
    });
    open();
}

TEST_F(SquelchVolume, AFailingPollShowsTheBusErrorUntilAGoodOne) {
    script_idle(6'000'000, [] { sim::faults().no_answer = true; });
    then(key::F10,
         [] { EXPECT_NE(status_line().find("SERIAL BUS ACCESS ERROR"), std::string::npos); });
    open();
    // The program state is not reset between the two visits, so the fault has to be cleared by
    // hand before the screen opens again.
    sim::faults().no_answer = false;
    script_idle(1'000'000, [] { sim::faults().no_answer = true; });
    script_idle(5'000'000, [] { sim::faults().no_answer = false; });
    // Leaves time for a poll that is answered, which is what clears the status line.
    script_idle(6'000'000);
    then(key::F10, [] { EXPECT_EQ(status_line(), ""); });
    open();
}

TEST_F(SquelchVolume, AnyKeyButF8AtTheConfirmationSendsNothing) {
    std::size_t before = 0;
    script_keys({key::F8});
    script_action([&] {
        // Counted with the confirmation already up. Enter must close it without one more message.
        before = sim::messages().size();
        EXPECT_TRUE(screen_shows("Press F8 to PROGRAM the Radio's Codeplug."));
        return int(key::ENTER);
    });
    then(key::F10, [&] { EXPECT_EQ(sim::messages().size(), before); });
    open();
}

TEST_F(SquelchVolume, F8WritesTheSquelchAndVolumeBytes) {
    struct Case {
        const char* tone;
        std::uint8_t first;
    };
    for (const Case c : {Case{"15", 0xA0}, Case{"14", 0x80}, Case{"07", 0x5B}, Case{"00", 0x5B}}) {
        reset_program_state();
        SetUp();
        set_field(ws(), wsf::carrier_squelch_setting, "05");
        set_field(ws(), wsf::tone_squelch_setting, c.tone);
        set_field(ws(), wsf::scan_squelch_setting, "12");
        set_field(ws(), wsf::volume_setting, "201");
        set_field(ws(), wsf::cra_volume_setting, "190");
        std::uint8_t block2[128];
        std::memcpy(block2, sim::controller_memory() + 256, 128);
        // The byte is flipped after the copy is taken. Had block 2 been written from the image,
        // the flip would be undone and the comparison below would fail.
        sim::controller_memory()[256] ^= 0xFF;  // block 2 on the radio differs from the image
        script_keys({key::F8, key::F8});
        then(key::F10, [] { EXPECT_EQ(status_line(), "Squelch/Volume Values Programmed OK."); });
        open();
        const std::uint8_t* m = sim::controller_memory();
        EXPECT_EQ(m[0x060], c.first) << c.tone;
        EXPECT_EQ(m[0x061], 0x30);
        // Tone squelch is in the high four bits and carrier squelch in the low four: 14 and 5 give
        // 14 * 16 + 5 = 229, or E5.
        EXPECT_EQ(m[0x1C1], (std::atoi(c.tone) * 16 + 5) & 0xFF);
        EXPECT_EQ(m[0x08F], 12);
        EXPECT_EQ(m[0x084], 201);
        EXPECT_EQ(m[0x086], 190);
        // Both checks are worked out from the memory as it now stands, so they must have been
        // renewed along with the settings.
        EXPECT_EQ(m[0x1A0],
                  check_byte(ImageView(m, CONTROLLER_IMAGE_SIZE), ctl::LOW_CHANNEL_CHECK));
        EXPECT_EQ(m[0x1C3], low_deviation_check(m));
        EXPECT_EQ(m[256], block2[0] ^ 0xFF);  // block 2 not written
        std::vector<std::string> writes = acted_on(0x43);
        // The blocks are 128 bytes long and start at 0x000, 0x080 and 0x180. Block 2, at 0x100, is
        // left out.
        EXPECT_EQ(writes, (std::vector<std::string>{"43:00 00 80", "43:00 80 80", "43:01 80 80"}));
        EXPECT_EQ(acted_on().back(), "44:00 00 00");
    }
}

TEST_F(SquelchVolume, AFailedBlockReadWritesNothing) {
    // Block 2 is read although it is not written. Its failure must come to light before the first
    // write, or the radio would be left partly programmed.
    sim::faults().failing_blocks[2] = 3;
    script_keys({key::F8, key::F8});
    then(key::F10,
         [] { EXPECT_NE(status_line().find("SERIAL BUS ACCESS ERROR"), std::string::npos); });
    open();
    EXPECT_EQ(count_of(0x43), 0);
    EXPECT_EQ(acted_on().back(), "44:00 00 00");
}

// Every alignment write is in the service log, the failed one too.
TEST_F(SquelchVolume, AlignmentWritesAreLogged) {
    script_keys({key::F8, key::F8});
    then(key::F10, [] {});
    open();
    sim::faults().failing_blocks[2] = 3;
    script_keys({key::F8, key::F8});
    then(key::F10, [] {});
    open();
    // Read after both visits. Each attempt adds one line, the successful one first.
    std::ifstream in(service_log_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("| alignment write |"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("| 0 OK")) << lines[0];
    EXPECT_NE(lines[1].find("| alignment write |"), std::string::npos) << lines[1];
    EXPECT_FALSE(lines[1].ends_with("| 0 OK")) << lines[1];
}

TEST_F(SquelchVolume, ChangingCgDeviationWarnsAndF10PutsItBack) {
    for (int answer : {key::F10, key::ENTER}) {
        reset_program_state();
        SetUp();
        const char old = field_char(ws(), wsf::cg_deviation);
        script_keys({key::END, key::UP});
        // The change alone brings no warning; moving off the field with Tab does.
        script_action([] {
            EXPECT_FALSE(screen_shows("WARNING:  Changing CG Deviation"));
            return int(key::TAB);
        });
        script_action([answer] {
            EXPECT_TRUE(screen_shows("WARNING:  Changing CG Deviation requires"));
            return answer;
        });
        // The warning takes the answer for itself, so one more F10 is needed to leave the screen.
        script_keys({key::F10});
        open();
        const char now = field_char(ws(), wsf::cg_deviation);
        if (answer == key::F10)
            EXPECT_EQ(now, old);
        else
            EXPECT_NE(now, old);
    }
}

TEST_F(SquelchVolume, HelpInBetweenDoesNotHideTheCgDeviationChange) {
    const char old = field_char(ws(), wsf::cg_deviation);
    // F1 and F10 open and close the help after the change. If the old setting were noted afresh on
    // return, it would equal the new one and the warning would not appear.
    script_keys({key::END, key::UP, key::F1, key::F10});
    script_action([] { return int(key::TAB); });
    script_action([] {
        EXPECT_TRUE(screen_shows("WARNING:  Changing CG Deviation requires"));
        return int(key::F10);
    });
    script_keys({key::F10});
    open();
    EXPECT_EQ(field_char(ws(), wsf::cg_deviation), old);
}

TEST_F(SquelchVolume, MicrophoneGainSaysItIsNotInAModels) {
    std::size_t before = 0;
    script_keys({key::END, key::SHIFT_TAB});
    script_idle(20'000'000, [&] { before = sim::messages().size(); });  // no poll here
    then(key::F10, [&] {
        EXPECT_EQ(status_line(), "NOT AVAILABLE IN \"A\" MODEL RADIOS.");
        EXPECT_EQ(sim::messages().size(), before);
    });
    open();
}

// A signal while F8 writes: the block in progress is finished and no other
// begun, the radio reset, the log and the record for the next start say how
// far it got.
int blocks_before_signal = 0;
// Runs in place of the real drawing, so the signal arrives in the middle of the program's own
// work. It counts the block writes sent so far and raises SIGTERM once, when the count reaches
// blocks_before_signal.
void signal_after_blocks(const platform::ScreenState&) {
    static bool raised = false;
    // The flag outlives a call, so calling with a count of zero makes the function ready to raise
    // again.
    if (blocks_before_signal == 0) raised = false;
    const auto& sent = sim::messages();
    const int writes = int(std::count_if(sent.begin(), sent.end(),
                                         [](const sim::Message& m) { return m.bytes[3] == 0x43; }));
    if (!raised && blocks_before_signal > 0 && writes == blocks_before_signal) {
        raised = true;
        raise(SIGTERM);
    }
}
void no_bell() {}

TEST_F(SquelchVolume, ASignalDuringTheWriteStopsItBetweenTwoBlocks) {
    platform::install_ending_handlers(false);
    const platform::Renderer renderer{signal_after_blocks, no_bell};
    for (int after : {1, 2}) {
        SCOPED_TRACE(after);
        reset_program_state();
        SetUp();
        blocks_before_signal = 0;
        signal_after_blocks({});
        blocks_before_signal = after;
        platform::use_renderer(&renderer);
        // Holds back the end of the process, so the test lives through SIGTERM and can look at
        // what was left behind.
        const platform::EndingsHeld test_holds_the_end;
        script_keys({key::F8, key::F8});
        then(key::F10, [] {});
        open();
        platform::use_renderer(nullptr);
        ASSERT_EQ(platform::held_ending(), SIGTERM);
        // Forgotten here so that the signal does not stay pending into the next case.
        platform::forget_held_ending();

        const int written = count_of(0x43);
        // The signal may find another block already begun, and that one is finished. One more than
        // asked for is therefore right as well.
        EXPECT_TRUE(written == after || written == after + 1) << written;
        EXPECT_EQ(acted_on().back(), "44:00 00 00");
        std::ifstream in(service_log_path());
        std::string line, last;
        while (std::getline(in, line)) last = line;
        const std::string progress = "block " + std::to_string(written) + " of 3";
        EXPECT_TRUE(last.ends_with("| alignment write | - | -4 interrupted after " + progress))
            << last;
        // When all three blocks were written there was nothing left to interrupt, so the record
        // for the next start is not looked for.
        if (written == 3) continue;
        const auto stop = interrupted_transfer();
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->operation, "alignment write");
        EXPECT_EQ(stop->progress, progress);
    }
}

}  // namespace
}  // namespace qn::test
