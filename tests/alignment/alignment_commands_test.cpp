/*
 * Runs the alignment commands against the simulated radio and compares what it acted on with
 * literal sequences, so the order of the messages is part of what is checked. Tests seed registers
 * or the ROM version, make the call, and read the message log back. Seeded bits show what a
 * command keeps, and a radio made silent shows what a failure leaves behind. Tests that compare
 * messages case by case clear the log before each one.
 */
#include "radiolink/alignment_commands.h"

#include "alignment_support.h"

namespace qn::test {
namespace {

using Commands = AlignmentTest;

struct FrequencyCase {
    double mhz;
    int step, k, p;
    std::vector<std::string> writes;
};

TEST_F(Commands, SetAlignmentFrequencySendsTheSynthesizerWordsInOrder) {
    // Bit 7 is set in both seeds. The first two cases expect it cleared with the rest kept, 0xC5
    // to 0x45 and 0x85 to 0x05; the UHF case expects it set.
    sim::registers()[0x7B] = 0xC5;
    sim::registers()[0x7D] = 0x85;
    // N is the frequency over the step, 136.025 MHz / 5000 Hz = 27205, and splits as M x P + A =
    // 431 x 63 + 52, with B = M - A. Register 8E takes the low byte of B (379 = 0x17B gives 7B)
    // and 8F takes A (52 = 0x34).
    const FrequencyCase cases[] = {
        // The worked example: N 27205, A 52, M 431, B 379.
        {136.025,
         5000,
         2,
         63,
         {"7B=45", "7D=05", "91=03", "8C=4F", "8D=29", "8E=7B", "8F=34", "90=99", "68=40"}},
        // N = 25200 = 400 x 63: A becomes P, B = 400 - 63 - 1 = 336.
        {126.0,
         5000,
         4,
         63,
         {"7B=45", "7D=05", "91=03", "8C=4F", "8D=29", "8E=50", "8F=3F", "90=B9", "68=40"}},
        // UHF, 6250 Hz, a prescaler of 123: N 69604, A 109, M 565, B 456.
        {435.025,
         6250,
         8,
         123,
         {"7B=C5", "7D=85", "91=02", "8C=43", "8D=29", "8E=C8", "8F=6D", "90=FD", "68=40"}},
    };
    for (const FrequencyCase& c : cases) {
        sim::clear_logs();
        EXPECT_EQ(set_alignment_frequency(c.mhz, c.step, c.k, c.p), BusResult::ok);
        EXPECT_EQ(register_writes(), c.writes) << c.mhz;
        EXPECT_EQ(count_of(0x88), 2);  // 0x7B and 0x7D read first
    }
}

TEST_F(Commands, SetAlignmentFrequencyStopsAtTheFirstFailure) {
    sim::faults().no_answer = true;
    EXPECT_NE(set_alignment_frequency(136.025, 5000, 2, 63), BusResult::ok);
    EXPECT_TRUE(register_writes().empty());
}

TEST_F(Commands, PreparationsFollowTheRememberedRomVersion) {
    struct Case {
        std::uint8_t rom;
        std::vector<std::string> transmit, reference;
    };
    const Case cases[] = {
        {0xF5, {"85=05"}, {}},
        {0xF9, {"85=05"}, {}},
        {0xF0,
         {"12=20", "85=05", "91=AB", "92=30", "96=00"},
         {"97=0B", "98=00", "99=00", "9A=32", "91=BB", "92=30", "96=00"}},
        {0xE4,
         {"12=20", "85=05", "91=AB", "92=30", "96=00"},  // read as 0
         {"97=0B", "98=00", "99=00", "9A=32", "91=BB", "92=30", "96=00"}},
    };
    for (const Case& c : cases) {
        sim::set_rom_version(c.rom);
        auto* r = sim::registers();
        // The seeds make the cleared bits visible: 0x15 goes out as 0x05, so bit 4 is dropped and
        // the others stay.
        r[0x85] = 0x15;
        r[0x91] = 0xFF;
        r[0x92] = 0xFF;
        sim::clear_logs();
        EXPECT_EQ(prepare_transmit_alignment(), BusResult::ok);
        EXPECT_EQ(register_writes(), c.transmit) << int(c.rom);
        // Filled again because the transmit step writes 0xAB, without bit 4, while the reference
        // step is expected to send 0xBB.
        r[0x91] = 0xFF;
        sim::clear_logs();
        EXPECT_EQ(prepare_reference_alignment(), BusResult::ok);
        EXPECT_EQ(register_writes(), c.reference) << int(c.rom);
    }
}

TEST_F(Commands, AFailedRomVersionReadKeepsTheRememberedVersion) {
    EXPECT_EQ(transmit_alignment_rom_version(), 0xF5);
    sim::faults().no_answer = true;
    EXPECT_NE(prepare_transmit_alignment(), BusResult::ok);
    // 0xF5 remembered: the reference preparation has nothing to send.
    EXPECT_EQ(prepare_reference_alignment(), BusResult::ok);
    EXPECT_TRUE(sim::messages().empty());
    EXPECT_EQ(transmit_alignment_rom_version(), 0xF5);
    EXPECT_EQ(reference_alignment_rom_version(), 0xF5);

    sim::faults().no_answer = false;
    sim::set_rom_version(0xF0);
    EXPECT_EQ(prepare_transmit_alignment(), BusResult::ok);
    EXPECT_EQ(transmit_alignment_rom_version(), 0xF0);
    EXPECT_EQ(reference_alignment_rom_version(), 0xF5);  // each keeps its own
    // This failure follows a successful read of 0xF0, so it shows that the last version read is
    // kept, not the 0xF5 the test began with.
    sim::faults().no_answer = true;
    prepare_transmit_alignment();
    EXPECT_EQ(transmit_alignment_rom_version(), 0xF0);
}

TEST_F(Commands, RadioChannelAcceptsOneToNinetyEight) {
    // A number outside 1..98 comes back as channel 0 with the result still ok, so the bus result
    // alone does not tell a caller that there is a channel.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {98, 98}, {99, 0}, {255, 0}};
    for (auto [reg, channel] : cases) {
        sim::turn_channel_knob(reg);
        int got = -1;
        EXPECT_EQ(read_radio_channel(&got), BusResult::ok);
        EXPECT_EQ(got, channel) << reg;
    }
}

TEST_F(Commands, TransmitStateReadsTheKeyOfTheDualCallSetting) {
    auto* r = sim::registers();
    struct Case {
        char dual_call;
        std::uint8_t reg70, reg72, reg8c;
        int keyed, reload, reads;
    };
    // 'D' takes the key from register 0x72 and 'E' from 0x70; the unkeyed cases set the other
    // register to show that it is ignored. The second read happens only when keyed, and reload is
    // 1 when bit 0x40 of 0x8C is clear.
    const Case cases[] = {
        {'D', 0x00, 0x01, 0x00, 1, 1, 2},
        {'D', 0x01, 0x00, 0x00, 0, 0, 1},
        {'E', 0x01, 0x00, 0x40, 1, 0, 2},
        {'E', 0x00, 0x01, 0x00, 0, 0, 1},
    };
    for (const Case& c : cases) {
        set_field_char(ws(), wsf::sx_dual_call, c.dual_call);
        r[0x70] = c.reg70;
        r[0x72] = c.reg72;
        r[0x8C] = c.reg8c;
        sim::clear_logs();
        int keyed = -1, reload = -1;
        EXPECT_EQ(read_transmit_state(ws(), &keyed, &reload), BusResult::ok);
        EXPECT_EQ(keyed, c.keyed);
        EXPECT_EQ(reload, c.reload);
        const auto reads = acted_on(0x88);
        ASSERT_EQ(int(reads.size()), c.reads);
        EXPECT_EQ(reads[0], c.dual_call == 'E' ? "88:00 70 00" : "88:00 72 00");
    }
    sim::faults().no_answer = true;
    // A failed read reports keyed with no reload, so a caller that ignores the result sees a
    // transmitting radio.
    int keyed = -1, reload = -1;
    EXPECT_NE(read_transmit_state(ws(), &keyed, &reload), BusResult::ok);
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(reload, 0);
}

TEST_F(Commands, LiveValueMessagesReachTheRadio) {
    EXPECT_EQ(send_squelch_value(9), BusResult::ok);
    EXPECT_EQ(send_volume_value(200), BusResult::ok);
    EXPECT_EQ(send_deviation_values(10, 12, true), BusResult::ok);
    EXPECT_EQ(send_deviation_values(10, 12, false), BusResult::ok);
    // The first deviation value fills the high nibble of the middle byte and the flag the low one:
    // 10 is A, true gives 1 and false 2. The second value is the last byte, 12 = 0x0C.
    EXPECT_EQ(acted_on(), (std::vector<std::string>{"28:00 00 09", "27:00 00 C8", "32:00 A1 0C",
                                                    "32:00 A2 0C"}));
    EXPECT_EQ(sim::live_squelch(), 9);
    EXPECT_EQ(sim::live_volume(), 200);
}

}  // namespace
}  // namespace qn::test
