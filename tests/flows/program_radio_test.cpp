// PROGRAM RADIO against the simulated radio: what the radio holds afterwards,
// the checks and warnings in their order, the fitting of a 16-slot radio, the
// pacing, and the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "flow_support.h"
#include "flows/flows.h"
#include "platform/serial.h"
#include "platform/serial_tty.h"
#include "radiolink/known_radios.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "ui/keys.h"
#include "workspace/channels.h"

namespace qn::test {
namespace {

// The bars separate the lines of a box. These texts are never compared raw: expected_boxes() puts
// them through normalised(), so they meet the text read off the screen in the same form.
constexpr std::string_view CONFIRMATION =
    "PROGRAMMING the Radio Will Replace the Contents of the Radio's|"
    "Codeplug with the Current Contents of the Workspace.||"
    "Press F8 to PROGRAM the Radio's Codeplug.|Press Any Other Key to Cancel Request.";
constexpr std::string_view KX =
    "WARNING - An KX programmer is required to program this radio.|"
    "Programming may cause the radio to be inoperative.||"
    "Press F8 to continue programming.|Press any other key to cancel request.";
constexpr std::string_view DUAL_CALL =
    "WARNING - Dual Call is selected but this is not a Dual Call radio||"
    "Programming may cause the radio to be inoperative.||"
    "Press F8 to continue programming.||Press any other key to cancel request.";
constexpr std::string_view MAN_DOWN =
    "WARNING - MAN DOWN requires a special front cover.||"
    "Press F8 to continue programming.||Press any other key to cancel request.";
constexpr std::string_view BANDSPLIT =
    "WARNING - The workspace bandsplit does not match the radio bandsplit.||"
    "Press F8 to continue programming.||Press any other key to cancel request.";
constexpr std::string_view NO_SIGNALLING =
    "WARNING - This front cover version is not capable of Digital Signalling.||"
    "Press any key to continue.";
constexpr std::string_view NO_SINGLETONE =
    "WARNING - This front cover version is not capable of Singletone.||Press any key to continue.";
constexpr std::string_view NO_DTMF =
    "WARNING - This front cover version is not capable of DTMF.||Press any key to continue.";
constexpr std::string_view NO_LIVE_MIC =
    "WARNING - This front cover version is not capable of Live Mic.||Press any key to continue.";
constexpr std::string_view POWER_CYCLE =
    "Please turn the radio off then on|to insure proper operation.||Press any KEY to Continue.";
// The two fitting warnings differ only in their numbers: 16 positions in general, 6 in low band.
// The flow shows one only when a channel is actually lost, which the fitting cases below pin down.
constexpr std::string_view FIT_16 =
    "WARNING - Channels 17 - 99 will not be|programmed into a 16 channel radio.||"
    "Press any key to continue.";
constexpr std::string_view FIT_LOW_BAND =
    "WARNING - Channels 7 - 99 will not be|programmed into a 6 channel radio.||"
    "Press any key to continue.";

// The default radio's setup with another identity (which must not reach the
// radio) and one channel moved, so that programming changes the radio.
Workspace programmable() {
    // The frequency put in channel 6 changes controller blocks 2 and 3 and no front-cover word.
    // The tests that count partial writes rely on exactly that, so moving another channel here or
    // there changes their expected lists.
    Workspace ws = default_radio_workspace();
    set_field(ws, wsf::serial_number, "7519999999");
    set_field(ws, wsf::model_number, "WORKSHOP MODEL");
    set_field(ws, wsf::customer_id, "NEW OWNER");
    put_channel(ws, 6, "14700000", "14700000");
    return ws;
}

// What the flow leaves in the radio for this (already programmed) workspace:
// the encoders' images around the radio's own 32 bytes.
RadioMemory encoded_for(Workspace ws, const RadioMemory& radio, int front_cover_version = 4) {
    // The workspace comes in by value, so encoding here cannot alter the caller's. RADIO_KEPT_LAST
    // is inclusive, hence the + 1 in the copy. Pass the radio as it was just before programming,
    // because the kept bytes are taken from it.
    RadioMemory m;
    std::copy(radio.controller.begin() + ctl::RADIO_KEPT_FIRST,
              radio.controller.begin() + ctl::RADIO_KEPT_LAST + 1,
              m.controller.begin() + ctl::RADIO_KEPT_FIRST);
    encode_controller_codeplug(ws, m.controller);
    encode_front_cover_codeplug(front_cover_version, ws, m.front_cover);
    return m;
}

// Drives the program flow with scripted keys and gathers two records to compare: the boxes shown,
// in boxes, and the messages the simulated radio acted on, through conversation(), blocks_of() and
// acted_on(). Keys must be scripted with answer() before the flow runs. Tests that loop over cases
// call fresh() at the top of each round so that neither record carries over.
class ProgramRadioTest : public FlowTest {
protected:
    // run() fails the test when scripted keys are left over, so a flow that shows fewer boxes than
    // expected is caught here even before the boxes are compared. "GET-SAVE" is the menu path that
    // the flow puts in front of its own title.
    int program() {
        return run([this] { return program_radio(texts, "GET-SAVE"); });
    }
    // Each key answers the next box; the boxes' texts are kept.
    void answer(std::initializer_list<int> keys) {
        // Each step records its box and then returns its key, so boxes ends up in the order the
        // flow asked. That is why one comparison against expected_boxes() checks both the texts
        // and their order.
        for (int k : keys) answer_box(k, &boxes);
    }
    // The parameter hides the fixture's own member texts inside this function.
    std::vector<std::string> expected_boxes(std::initializer_list<std::string_view> texts) {
        std::vector<std::string> out;
        for (auto t : texts) out.push_back(normalised(t));
        return out;
    }
    // What the radio acted on, in order; runs of one message as "xN".
    static std::vector<std::string> conversation() {
        // Turns each message into a short text and folds equal neighbours into one entry.
        // Sixty-four word writes in a row all become "5A" and come out as "5A x64", while block
        // messages carry their number and so stay separate entries.
        std::vector<std::string> out;
        std::string last;
        int run = 0;
        // The count is zero before the first message, so the first call adds nothing. A single
        // message is written without a count.
        auto flush = [&] {
            if (run) out.push_back(run > 1 ? last + " x" + std::to_string(run) : last);
        };
        for (const auto& m : sim::messages()) {
            char text[32];
            const int op = m.bytes[3];
            // Byte 3 is the opcode. For a block message, bytes 0 and 1 are the high and low halves
            // of the address and byte 2 is the length, 0x80. Blocks are 128 bytes, so address
            // 0x0280 gives 2 * 2 + 0x80 / 0x80 = block 5. A shorter read keeps its address and
            // length instead, as in "C3 0200 4".
            if (op == 0x88 || op == 0xD8)
                std::snprintf(text, sizeof text, "%02X %02X", op, m.bytes[1]);
            else if ((op == 0xC3 || op == 0x43) && m.bytes[2] == 0x80)
                std::snprintf(text, sizeof text, "%02X block %d", op,
                              m.bytes[0] * 2 + m.bytes[1] / 0x80);
            else if (op == 0xC3)
                std::snprintf(text, sizeof text, "C3 %02X%02X %d", m.bytes[0], m.bytes[1],
                              m.bytes[2]);
            else
                std::snprintf(text, sizeof text, "%02X", op);
            if (text == last) {
                ++run;
                continue;
            }
            flush();
            last = text;
            run = 1;
        }
        // The loop flushes a run only when a different message follows, so the last run has to be
        // flushed here or it would be missing.
        flush();
        return out;
    }
    static bool sent(std::uint8_t opcode) { return !acted_on(opcode).empty(); }
    // Starts a new round inside one test: default workspace with a matching snapshot, reset
    // simulator, image in the radio, empty records. Set faults, ROM versions and workspace fields
    // after this call, since it resets the simulator and overwrites the workspace. Forgetting the
    // radio's contents makes the next program run write everything unless a read comes first.
    void fresh(const char* radio = "default.img") {
        init_workspace_defaults(ws());
        save_workspace_snapshot(workspace_snapshot, ws());
        sim::reset();
        put_in_radio(radio);
        sim::clear_logs();
        texts.message.clear();
        boxes.clear();
        // Another radio: what this run knew of the last one is no longer so.
        forget_radio_contents();
    }

    // Grows with every answered box until it is cleared, by fresh() or by the test itself.
    std::vector<std::string> boxes;
};

TEST_F(ProgramRadioTest, TheRadioGetsTheEncodedWorkspaceAndKeepsItsOwnIdentity) {
    const RadioMemory radio = put_in_radio("default.img");
    ws() = programmable();
    // At this point the snapshot still holds the defaults from SetUp while the workspace does not,
    // so a snapshot taken by the flow would show as a difference.
    const Workspace snapshot = workspace_snapshot;
    // F8 confirms the programming and ENTER dismisses the power-cycle box at the end.
    answer({key::F8, key::ENTER});
    const platform::Micros start = platform::now_us();
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    const platform::Micros took = platform::now_us() - start;

    EXPECT_EQ(boxes, expected_boxes({CONFIRMATION, POWER_CYCLE}));
    const RadioMemory expected = encoded_for(ws(), radio);
    EXPECT_TRUE(std::equal(expected.controller.begin(), expected.controller.end(),
                           sim::controller_memory()));
    EXPECT_TRUE(std::equal(expected.front_cover.begin(), expected.front_cover.end(),
                           sim::front_cover_memory()));
    // The image compared above was itself put together by encoded_for(), so the 32 kept bytes,
    // 0x1D4 to 0x1F3, are also checked straight against the radio's first contents.
    EXPECT_TRUE(std::equal(radio.controller.begin() + 0x1D4, radio.controller.begin() + 0x1F4,
                           sim::controller_memory() + 0x1D4));
    // These nine bytes lie below the kept range, which starts at 0x1D4, so the text the radio held
    // there before must be gone.
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sim::controller_memory()) + 0x1C4, 9),
              "COUNTY RO");
    // Programming takes no snapshot.
    EXPECT_TRUE(same_workspace(workspace_snapshot, snapshot));

    // The opening: the ROM version pair, block 0 for the bandsplit check, the pair again, a
    // four-byte read, and block 3, which spans 0x180 to 0x1FF and so contains the radio's kept
    // bytes. These must be read before block 3 is written, or they would be lost.
    std::vector<std::string> talk = {"88 4F", "88 4E",     "C3 block 0", "88 4F",
                                     "88 4E", "C3 0200 4", "C3 block 3"};
    for (int b = 0; b < 12; ++b) talk.push_back("43 block " + std::to_string(b));
    for (const char* m : {"FE", "58", "D8 4F", "5A x64"}) talk.push_back(m);
    // The verify reads both back.
    for (int b = 0; b < 12; ++b) talk.push_back("C3 block " + std::to_string(b));
    for (const char* m : {"FE", "58", "DA x64", "44"}) talk.push_back(m);
    EXPECT_EQ(conversation(), talk);

    // Block writes start at least 0.5 s apart, words 0.1 s; the whole at
    // least 12 x 0.5 s + 64 x 0.1 s.
    const auto writes = acted_on(0x43);
    // The times are those at which the radio got each message, so this measures the spacing the
    // radio saw. Starting at 1 compares each write with the one before it.
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i].time - writes[i - 1].time, 500'000);
    const auto words = acted_on(0x5A);
    for (std::size_t i = 1; i < words.size(); ++i)
        EXPECT_GE(words[i].time - words[i - 1].time, 100'000);
    // FE is sent twice, before the front cover is written and again before it is read back. Entry
    // 0 is the first of them, and at() throws if there was none.
    EXPECT_GE(acted_on(0xFE).at(0).time - writes.back().time, 500'000);  // before the front cover
    // That is 6.0 s for the blocks and 6.4 s for the words, 12.4 s in all, counted on the virtual
    // clock.
    EXPECT_GE(took, 12 * 500'000 + 64 * 100'000);
    EXPECT_EQ(text_at(4, 1, 22), "GET-SAVE/PROGRAM RADIO");
    // The trailing blanks are part of the check: the whole 32-column field must have been cleared
    // of any longer text from an earlier phase.
    EXPECT_EQ(text_at(9, 29, 32), "VERIFYING FRONT COVER           ");
}

// Through a slow USB adapter the whole flow, its verify included, still
// leaves the radio holding the image and says so.
TEST_F(ProgramRadioTest, ThroughASlowAdapterTheRadioGetsTheImageAndTheVerifyPasses) {
    // One round with a modest echo delay alone and one with a longer delay and the second setting
    // as well. The adapter is set after fresh() and put back at the end of each round.
    for (sim::Adapter adapter : {sim::Adapter{2'500, 0}, sim::Adapter{10'000, 6'000}}) {
        SCOPED_TRACE(adapter.echo_delay_us);
        const RadioMemory radio = put_in_radio("default.img");
        fresh();
        sim::adapter() = adapter;
        ws() = programmable();
        answer({key::F8, key::ENTER});
        EXPECT_EQ(program(), bus_code(BusResult::ok));
        // An empty message beside the ok code shows that the read-back found nothing to report, so
        // a slow echo was not mistaken for a fault.
        EXPECT_EQ(texts.message, "");
        const RadioMemory expected = encoded_for(ws(), radio);
        EXPECT_TRUE(std::equal(expected.controller.begin(), expected.controller.end(),
                               sim::controller_memory()));
        EXPECT_TRUE(std::equal(expected.front_cover.begin(), expected.front_cover.end(),
                               sim::front_cover_memory()));
        sim::adapter() = sim::Adapter{};
    }
}

// A busy host holding the program up, here and there, for longer than a
// claim takes: block writes are paced from when the radio heard each header,
// so none comes too soon for the radio (the fixture fails on any it
// ignored), and the radio gets the image.
TEST_F(ProgramRadioTest, AHostHeldUpBeforeAHeaderStillPacesTheBlockWrites) {
    // The different periods move the hold-ups to different places in the exchange, so the pacing
    // is not tested at one lucky position only.
    for (int every : {7, 11, 13}) {
        SCOPED_TRACE(every);
        const RadioMemory radio = put_in_radio("default.img");
        fresh();
        sim::adapter() = sim::Adapter{0, 0, every, 5'000};
        ws() = programmable();
        answer({key::F8, key::ENTER});
        EXPECT_EQ(program(), bus_code(BusResult::ok));
        EXPECT_EQ(texts.message, "");
        // TearDown checks this too, but here a failure is reported together with the period that
        // caused it.
        EXPECT_EQ(sim::pacing_violations(), 0);
        const RadioMemory expected = encoded_for(ws(), radio);
        EXPECT_TRUE(std::equal(expected.controller.begin(), expected.controller.end(),
                               sim::controller_memory()));
        sim::adapter() = sim::Adapter{};
    }
}

// What the radio did not keep is written once more and read back again; a
// fault that stays is reported, naming the first block or word that differs.
TEST_F(ProgramRadioTest, TheReadBackRepairsWhatTheRadioDidNotKeepAndReportsWhatStays) {
    // One fault per row, with what the repair must write again and what is reported if the fault
    // stays. A value of -1 means no such fault. A row with an empty report must end with the radio
    // holding the full image.
    struct Case {
        const char* name;
        int dropped_word;   // accepted by the radio, not kept
        int damaged_block;  // changed in the radio after it was written
        bool again;         // the fault comes back at the repair
        std::vector<int> repaired_blocks, repaired_words;
        std::string_view report;          // empty: programmed and verified
        bool first_word_ignored = false;  // heard damaged, and the radio ignores that
    } cases[] = {
        {"an ignored word", -1, -1, false, {}, {0}, "", true},
        {"a dropped word", 17, -1, false, {}, {17}, ""},
        {"a changed block", -1, 5, false, {5}, {}, ""},
        {"both kept", -1, -1, false, {}, {}, ""},
        {"a word never kept",
         17,
         -1,
         true,
         {},
         {17},
         "Radio Codeplug NOT as Programmed:|Front Cover Word 17 Differs."},
        {"a block changed again",
         -1,
         5,
         true,
         {5},
         {},
         "Radio Codeplug NOT as Programmed:|Controller PAGE 2 BLOCK 1 Byte 10 Differs."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RadioMemory radio = put_in_radio("default.img");
        fresh();
        ws() = programmable();
        sim::faults().dropped_word_write = c.dropped_word;
        sim::faults().word_never_kept = c.again;
        // Word w occupies front-cover bytes 2w and 2w + 1, so this changes byte 34, the first of
        // word 17. Were the radio already holding the right value, losing the write would leave no
        // trace for the read-back to find.
        sim::front_cover_memory()[2 * 17] ^= 0xFF;  // so that the dropped write shows
        sim::front_cover_memory()[0] ^= 0xFF;       // so that the ignored write shows
        int controller_passes = 0, shown = 0;
        std::string phase;
        // Runs at every presentation and uses the phase text on screen to tell how far the flow
        // has got. A phase counts as begun only on the first presentation with a new text.
        // "PROGRAMMING FRONT COVER" fills the 23 columns exactly, while the controller phases are
        // shorter and are therefore matched by their beginning.
        ScreenRecorder::hook() = [&] {
            const std::string now = text_at(9, 29, 23);
            const bool began = now != phase;
            phase = now;
            // The first pass writes the whole controller and a second one is the repair, so the
            // count tells the two apart.
            if (began && now.starts_with("PROGRAMMING CONTROLLER")) ++controller_passes;
            // Changed once the controller is written, and again after the
            // repair wrote it.
            if (began && c.damaged_block >= 0 &&
                ((controller_passes == 1 && now == "PROGRAMMING FRONT COVER") ||
                 (c.again && controller_passes == 2 && now.starts_with("VERIFYING CONTROLLER"))))
                sim::controller_memory()[c.damaged_block * 128 + 0x10] ^= 0x01;
            // Shown before the first word goes, and again while it is paced.
            if (c.first_word_ignored && now == "PROGRAMMING FRONT COVER" && ++shown <= 2) {
                // The first presentation of the phase switches the damage on and the second
                // switches it off, so it covers the first word only. Because of the short circuit,
                // shown counts nothing but presentations of this phase.
                sim::faults().damaged_at_radio = shown == 1 ? 2 : 0;
                sim::faults().ignore_damaged_send_only = shown == 1;
            }
        };
        answer({key::F8, key::ENTER});
        // Calls program_codeplug() directly, since the message, the verify flag and the list of
        // repairs are in its result and program() returns only a code.
        ProgramResult result;
        run([&] {
            result = program_codeplug(texts, "GET-SAVE");
            return result.code;
        });
        // The hook holds references to this round's locals, so it must be gone before they are.
        ScreenRecorder::hook() = nullptr;
        EXPECT_EQ(result.code, c.report.empty() ? bus_code(BusResult::ok)
                                                : result_code(ScreenResult::nothing_to_do));
        EXPECT_EQ(result.message, c.report);
        EXPECT_EQ(result.verify_failed, !c.report.empty());
        // The power-cycle box comes even when the read-back ends in a report, so the keys are the
        // same for all rows.
        EXPECT_EQ(boxes, expected_boxes({CONFIRMATION, POWER_CYCLE}));
        EXPECT_TRUE(ends_with_reset());

        // Everything once, then what differed once more.
        std::vector<int> writes(12), expected_writes(12, 1);
        // Counts how often the radio acted on a write of each block: once for the first pass and
        // once more for a repaired one. A count of zero or three would show up here just as a
        // wrong block would.
        for (int b : blocks_of(0x43)) ++writes[std::size_t(b)];
        for (int b : c.repaired_blocks) ++expected_writes[std::size_t(b)];
        EXPECT_EQ(writes, expected_writes);
        std::vector<int> words(64), expected_words(64, 1);
        for (const auto& m : acted_on(0x5A)) ++words[m.bytes[0]];
        for (int w : c.repaired_words) ++expected_words[std::size_t(w)];
        // Word 0 was sent twice but acted on once, so the sum is 1 + 1 - 1 = 1. A dropped word
        // differs: the radio accepted both writes and the count stays at 2.
        if (c.first_word_ignored) --expected_words[0];  // the radio did not act on it
        EXPECT_EQ(words, expected_words);
        // The repairs the flow reports must agree with the extra writes seen on the wire.
        std::vector<int> repaired_blocks, repaired_words;
        for (int b = 0; b < 12; ++b)
            if (result.writes.repair.blocks.test(std::size_t(b))) repaired_blocks.push_back(b);
        for (int w = 0; w < 64; ++w)
            if (result.writes.repair.words.test(std::size_t(w))) repaired_words.push_back(w);
        EXPECT_EQ(repaired_blocks, c.repaired_blocks);
        EXPECT_EQ(repaired_words, c.repaired_words);
        // With a fault that stays, the radio by design does not hold the image, so there is
        // nothing to compare.
        if (c.report.empty()) {
            const RadioMemory expected = encoded_for(ws(), radio);
            EXPECT_TRUE(std::equal(expected.controller.begin(), expected.controller.end(),
                                   sim::controller_memory()));
            EXPECT_TRUE(std::equal(expected.front_cover.begin(), expected.front_cover.end(),
                                   sim::front_cover_memory()));
        }
    }

    // Turned off, the same dropped word goes unnoticed.
    fresh();
    ws() = programmable();
    sim::faults().dropped_word_write = 3;
    sim::front_cover_memory()[2 * 3] ^= 0xFF;
    // This switch is global, not part of the fixture, so it is set back right after the run;
    // otherwise later tests would program without a read-back.
    verify_after_programming = false;
    answer({key::F8, key::ENTER});
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    verify_after_programming = true;
    // DA is the front-cover word read that the read-back uses, so its absence shows that the
    // verify did not run.
    EXPECT_FALSE(sent(0xDA));
}

// A radio read in this run gets only the blocks and words that differ from
// what it held, after the same opening; then the whole radio is read back.
// What it holds other than the run knew is found there and written again;
// without the read-back, or asked to, everything is written.
TEST_F(ProgramRadioTest, ARadioReadInThisRunGetsOnlyWhatDiffers) {
    enum Change { channel, front_cover_only };
    // Rows that expect a partial write depend on the read at the top of the loop. The other rows
    // each give the flow a reason not to rely on that read, and then all twelve blocks and all
    // words are due.
    struct Case {
        const char* name;
        Change change;
        bool verify, everything;
        int changed_behind_our_back;        // a block of the radio, after the read; -1 none
        bool other_serial;                  // the radio read is not the one programmed
        std::vector<int> blocks, repaired;  // written; {-1}: all of them
        bool all_words;
        bool block_written_since = false;  // as Modify Radio ID or an alignment screen does
    } cases[] = {
        {"one channel", channel, true, false, -1, false, {2, 3}, {}, false},
        {"a front-cover option", front_cover_only, true, false, -1, false, {}, {}, false},
        {"another block changed meanwhile", channel, true, false, 7, false, {2, 3}, {7}, false},
        {"another radio", channel, true, false, -1, true, {-1}, {}, true},
        {"no read-back", channel, false, false, -1, false, {-1}, {}, true},
        {"everything asked for", channel, true, true, -1, false, {-1}, {}, true},
        {"a block written since", channel, true, false, -1, false, {-1}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the radio first, so what the run knows comes from this round's read alone.
        fresh();
        EXPECT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
        // For block 7 this is the byte at 7 * 128 + 0x20 = 0x3A0. The channel change does not
        // touch that block, so the first pass leaves it alone and only the read-back of the whole
        // radio can find it.
        if (c.changed_behind_our_back >= 0)
            sim::controller_memory()[c.changed_behind_our_back * 128 + 0x20] ^= 0x01;
        // Changing the tenth byte of the serial number makes the radio differ from the one that
        // was read, and the flow must then write everything.
        if (c.other_serial) sim::controller_memory()[ctl::SERIAL_NUMBER + 9] ^= 0x01;
        if (c.block_written_since) {
            // A block written outside the program flow makes what the read learned out of date,
            // even though the same radio is still connected.
            EXPECT_EQ(write_controller_block(3), BusResult::ok);
            reset_radio();
        }
        // Copied after the changes above, so this is the radio as programming finds it, and the
        // kept bytes in the expected image come from its present contents.
        RadioMemory radio;
        std::copy_n(sim::controller_memory(), radio.controller.size(), radio.controller.begin());
        std::copy_n(sim::front_cover_memory(), radio.front_cover.size(), radio.front_cover.begin());
        if (c.change == channel)
            put_channel(ws(), 6, "14700000", "14700000");
        else
            set_field(ws(), wsf::phone_number(1), "5550123");
        const RadioMemory expected = encoded_for(ws(), radio);
        // The words due are worked out from the two images instead of listed: a word is due if
        // either of its two bytes differs.
        std::vector<int> words_due;
        for (int w = 0; w < 64; ++w)
            if (c.all_words ||
                expected.front_cover[std::size_t(2 * w)] != radio.front_cover[std::size_t(2 * w)] ||
                expected.front_cover[std::size_t(2 * w + 1)] !=
                    radio.front_cover[std::size_t(2 * w + 1)])
                words_due.push_back(w);
        // Drops the messages of the read and of any block written since, so the checks below count
        // the programming alone.
        sim::clear_logs();
        verify_after_programming = c.verify;
        program_everything = c.everything;
        answer({key::F8, key::ENTER});
        ProgramResult result;
        run([&] {
            result = program_codeplug(texts, "GET-SAVE");
            return result.code;
        });
        verify_after_programming = true;
        program_everything = false;
        EXPECT_EQ(result.code, bus_code(BusResult::ok));

        std::vector<int> blocks = c.blocks;
        if (blocks == std::vector<int>{-1}) blocks = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        // Writes of the first pass come in ascending order and repairs follow. With block 7
        // changed meanwhile the expected list is 2, 3, 7.
        std::vector<int> written = blocks;
        written.insert(written.end(), c.repaired.begin(), c.repaired.end());
        EXPECT_EQ(blocks_of(0x43), written);
        std::vector<int> words;
        for (const auto& m : acted_on(0x5A)) words.push_back(m.bytes[0]);
        EXPECT_EQ(words, words_due);
        if (c.change == front_cover_only) {
            // Without a word due, the row would pass and prove nothing; with many due, it would no
            // longer show a partial write.
            EXPECT_FALSE(words_due.empty());
            EXPECT_LT(words_due.size(), 8u);
        }
        // The whole radio read back, once, and the repair's again.
        std::vector<int> read_back;
        // For the row with block 7 the list is 0, 3, then 0 to 11, then 7. The four-byte read of
        // the opening is not in it, because blocks_of() takes only messages with length 0x80.
        if (c.verify) {
            read_back = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
            read_back.insert(read_back.end(), c.repaired.begin(), c.repaired.end());
            read_back.insert(read_back.begin(), {0, 3});  // the opening's
        } else {
            read_back = {0, 3};
        }
        EXPECT_EQ(blocks_of(0xC3), read_back);
        // Still 64 when a controller block was repaired: the repair reads back what it wrote and
        // not the front cover again.
        EXPECT_EQ(acted_on(0xDA).size(), c.verify ? 64u : 0u);
        EXPECT_TRUE(std::equal(expected.controller.begin(), expected.controller.end(),
                               sim::controller_memory()));
        EXPECT_TRUE(std::equal(expected.front_cover.begin(), expected.front_cover.end(),
                               sim::front_cover_memory()));
        EXPECT_EQ(boxes, expected_boxes({CONFIRMATION, POWER_CYCLE}));
        EXPECT_TRUE(ends_with_reset());
    }
}

// The opening and the closing are those of a whole program: the ROM pair,
// the checks, block 3 for the radio's own bytes, the pair before the front
// cover, the reset.
TEST_F(ProgramRadioTest, WritingOnlyWhatDiffersKeepsTheOpeningAndTheClosing) {
    EXPECT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }), bus_code(BusResult::ok));
    put_channel(ws(), 6, "14700000", "14700000");
    sim::clear_logs();
    answer({key::F8, key::ENTER});
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    // No 5A appears, because the channel changes no front-cover word, yet the exchange before the
    // front cover is sent all the same. The read-back covers all twelve blocks though only two
    // were written.
    std::vector<std::string> talk = {"88 4F",      "88 4E",     "C3 block 0", "88 4F",
                                     "88 4E",      "C3 0200 4", "C3 block 3", "43 block 2",
                                     "43 block 3", "FE",        "58",         "D8 4F"};
    for (int b = 0; b < 12; ++b) talk.push_back("C3 block " + std::to_string(b));
    for (const char* m : {"FE", "58", "DA x64", "44"}) talk.push_back(m);
    EXPECT_EQ(conversation(), talk);
    const auto writes = acted_on(0x43);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_GE(writes[1].time - writes[0].time, 500'000);
    EXPECT_GE(acted_on(0xFE).at(0).time - writes[1].time, 500'000);
}

TEST_F(ProgramRadioTest, TheChecksAndTheirWarningsInOrder) {
    // The second ROM byte selects the checks: 0 runs all of them, 1 runs none, and 2 gives the KX
    // warning and skips the rest. The lists are std::initializer_list members whose arrays live as
    // long as cases, so use the rows in place and do not copy one out to keep.
    struct Case {
        const char* name;
        std::uint8_t second_byte;  // of the ROM version 0xF5
        bool dual_call_and_man_down;
        char bandsplit;  // the radio's is 2
        int failing_bandsplit_reads;
        std::initializer_list<int> keys;
        std::initializer_list<std::string_view> boxes;
        bool programmed;
    };
    const Case cases[] = {
        {"second byte 1: no checks",
         1,
         true,
         '9',
         0,
         {key::F8, key::ENTER},
         {CONFIRMATION, POWER_CYCLE},
         true},
        {"second byte 2: KX, then no more",
         2,
         true,
         '9',
         0,
         {key::F8, key::F8, key::ENTER},
         {CONFIRMATION, KX, POWER_CYCLE},
         true},
        {"KX cancelled", 2, true, '2', 0, {key::F8, key::F10}, {CONFIRMATION, KX}, false},
        {"every warning",
         0,
         true,
         '9',
         0,
         {key::F8, key::F8, key::F8, key::F8, key::ENTER},
         {CONFIRMATION, DUAL_CALL, MAN_DOWN, BANDSPLIT, POWER_CYCLE},
         true},
        {"dual call cancelled",
         0,
         true,
         '2',
         0,
         {key::F8, key::ESC},
         {CONFIRMATION, DUAL_CALL},
         false},
        {"bandsplit cancelled",
         0,
         false,
         '9',
         0,
         {key::F8, key::ENTER},
         {CONFIRMATION, BANDSPLIT},
         false},
        {"bandsplit that cannot be read",
         0,
         false,
         '9',
         3,
         {key::F8, key::ENTER},
         {CONFIRMATION, POWER_CYCLE},
         true},
        {"confirmation refused", 0, false, '2', 0, {key::F10}, {CONFIRMATION}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sim::set_rom_version(0xF5, c.second_byte);
        // Three failing reads of block 0 use up the attempts, so the bandsplit is unknown. The
        // flow then goes on without the warning, although '9' would not match.
        sim::faults().failing_blocks[0] = c.failing_bandsplit_reads;
        ws() = programmable();
        set_field(ws(), wsf::sx_dual_call, c.dual_call_and_man_down ? "E" : "D");
        set_field(ws(), wsf::man_down, c.dual_call_and_man_down ? "E" : "D");
        set_field_char(ws(), wsf::bandsplit, c.bandsplit);
        answer(c.keys);
        // A cancel and a completed programming return the same code, so only the count of block
        // writes and the reset below tell them apart.
        EXPECT_EQ(program(), result_code(ScreenResult::ok));
        EXPECT_EQ(boxes, expected_boxes(c.boxes));
        EXPECT_EQ(blocks_of(0x43).size(), c.programmed ? 12u : 0u);
        // A cancel leaves the radio as it was, without even the reset.
        EXPECT_EQ(sent(0x44), c.programmed);
    }
}

TEST_F(ProgramRadioTest, ASixteenSlotRadioGetsSixteenChannelsAndAWarning) {
    const RadioMemory radio = put_in_radio("small16.img");
    ws() = small_radio_workspace();
    // The workspace claims a large radio with 20 channels while the connected one has 16 slots, so
    // the flow has to find the size from the radio and not from these fields.
    set_field(ws(), wsf::channel_capacity, "N");
    set_field(ws(), wsf::channel_slots, "99");
    for (int slot = 17; slot <= 20; ++slot) {
        // Each slot gets its own frequency, for instance 42021250 for slot 17.
        const std::string f = std::to_string(42000000 + 1250 * slot);
        put_channel(ws(), slot, f.c_str(), f.c_str());
    }
    set_field(ws(), wsf::channel_count, "20");
    answer({key::F8, key::ENTER, key::ENTER});
    EXPECT_EQ(program(), bus_code(BusResult::ok));

    EXPECT_EQ(boxes, expected_boxes({CONFIRMATION, FIT_16, POWER_CYCLE}));
    // The fitting changes the workspace itself, not just the image sent: the capacity becomes "S"
    // and the count "16".
    EXPECT_EQ(std::string(field_text(ws(), wsf::channel_capacity)) +
                  std::string(field_text(ws(), wsf::channel_count)),
              "S16");
    for (int slot = 1; slot <= 16; ++slot)
        EXPECT_EQ(field_number(ws(), channel_field(slot, chf::label)), slot);
    // Four blocks of 128 bytes are 0x200 bytes, which is why only that much of the expected image
    // is compared below.
    EXPECT_EQ(blocks_of(0x43), (std::vector<int>{0, 1, 2, 3}));
    const RadioMemory expected = encoded_for(ws(), radio);
    EXPECT_TRUE(std::equal(expected.controller.begin(), expected.controller.begin() + 0x200,
                           sim::controller_memory()));
    EXPECT_TRUE(std::equal(radio.controller.begin() + 0x1D4, radio.controller.begin() + 0x1F4,
                           sim::controller_memory() + 0x1D4));
}

TEST_F(ProgramRadioTest, FittingChannelsToTheRadiosPositions) {
    struct Channel {
        int slot;
        const char* label;
    };
    struct Case {
        const char* name;
        char band;
        std::vector<Channel> channels;  // each gets a frequency of its own
        // By position 1, 2, ...: the slot whose channel it holds afterwards.
        std::vector<int> from;
        std::string_view warning;  // empty: none
    };
    // In the first row the channel in slot 1 is labelled 02 and the one in slot 2 is labelled 05.
    // Position 2 takes slot 1, positions 3 and 4 repeat it, and position 5 and all above take slot
    // 2. Position 1 has no channel below it and takes the first one above, slot 1 again.
    const Case cases[] = {
        {"labels name the positions; gaps take the channel below",
         'V',
         {{1, "02"}, {2, "05"}},
         {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
         {}},
        {"sixteen in order stay",
         'U',
         {{1, "01"},
          {2, "02"},
          {3, "03"},
          {4, "04"},
          {5, "05"},
          {6, "06"},
          {7, "07"},
          {8, "08"},
          {9, "09"},
          {10, "10"},
          {11, "11"},
          {12, "12"},
          {13, "13"},
          {14, "14"},
          {15, "15"},
          {16, "16"}},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
         {}},
        {"a label beyond the radio drops the channel",
         'V',
         {{1, "01"}, {2, "20"}},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         FIT_16},
        {"low band: six positions",
         'L',
         {{1, "01"}, {2, "02"}, {3, "03"}, {4, "04"}, {5, "05"}, {6, "06"}, {7, "07"}},
         {1, 2, 3, 4, 5, 6},
         FIT_LOW_BAND},
        {"low band, three channels",
         'L',
         {{1, "01"}, {2, "04"}, {3, "05"}},
         {1, 1, 1, 2, 3, 3},
         {}},
        {"nothing within the radio's slots", 'V', {{20, "20"}}, {}, FIT_16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        Workspace w{};
        init_workspace_defaults(w);
        set_field_char(w, wsf::band, c.band);
        std::vector<std::string> frequency_of(100);
        for (const Channel& ch : c.channels) {
            // The frequency serves as a mark of origin, 15001000 for slot 2, so after the fitting
            // it shows which slot a position was filled from.
            frequency_of[ch.slot] = std::to_string(15000000 + 500 * ch.slot);
            set_field(w, channel_field(ch.slot, chf::rx_frequency), frequency_of[ch.slot]);
            set_field(w, channel_field(ch.slot, chf::label), ch.label);
        }
        set_field(w, wsf::channel_capacity, "S");
        // A key is scripted only where a box is expected, since the fitting asks nothing when no
        // channel is lost.
        if (!c.warning.empty()) answer({key::ENTER});
        EXPECT_TRUE(run_scripted([&] { fit_channels_to_small_radio(texts, w); }));
        EXPECT_EQ(boxes,
                  c.warning.empty() ? std::vector<std::string>{} : expected_boxes({c.warning}));
        // Checks as many positions as the row lists, so six for low band. With an empty list only
        // the warning and the capacity are checked.
        for (std::size_t k = 1; k <= c.from.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(std::string(field_text(w, channel_field(int(k), chf::rx_frequency))),
                      frequency_of[c.from[k - 1]]);
            // Label and slot are renumbered to the position, even for a channel repeated into a
            // gap.
            EXPECT_EQ(field_number(w, channel_field(int(k), chf::label)), int(k));
            EXPECT_EQ(field_number(w, channel_field(int(k), chf::slot)), int(k));
        }
        EXPECT_EQ(std::string(field_text(w, wsf::channel_capacity)), "S");
    }
}

TEST_F(ProgramRadioTest, FrontCoverCapabilityWarnings) {
    // All three options are switched on in every row, so the boxes depend on the front cover
    // alone. Without one, no word is sent and the power-cycle box does not come; version 2 lacks
    // Singletone and Live Mic; version 3 brings no warning.
    struct Case {
        const char* name;
        bool front_cover;
        int version;
        std::initializer_list<int> keys;
        std::initializer_list<std::string_view> boxes;
        std::size_t words;
    };
    const Case cases[] = {
        {"no front cover",
         false,
         4,
         {key::F8, key::ENTER, key::ENTER, key::ENTER},
         {CONFIRMATION, NO_SIGNALLING, NO_SINGLETONE, NO_DTMF},
         0},
        {"version 2",
         true,
         2,
         {key::F8, key::ENTER, key::ENTER, key::ENTER},
         {CONFIRMATION, NO_SINGLETONE, NO_LIVE_MIC, POWER_CYCLE},
         64},
        {"version 3", true, 3, {key::F8, key::ENTER}, {CONFIRMATION, POWER_CYCLE}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sim::faults().no_front_cover = !c.front_cover;
        sim::set_front_cover_version(std::uint8_t(c.version));
        ws() = programmable();
        set_field(ws(), wsf::signalling_type, "S");
        set_field(ws(), wsf::singletone, "E");
        set_field(ws(), wsf::live_mic, "E");
        answer(c.keys);
        EXPECT_EQ(program(), bus_code(BusResult::ok));
        EXPECT_EQ(boxes, expected_boxes(c.boxes));
        // The capability warnings only inform: any key goes on, and the controller is written in
        // full in every row.
        EXPECT_EQ(blocks_of(0x43).size(), 12u);
        EXPECT_EQ(acted_on(0x5A).size(), c.words);
        EXPECT_TRUE(ends_with_reset());
    }
}

TEST_F(ProgramRadioTest, Failures) {
    // No channel: refused before anything is sent or asked.
    put_in_radio("default.img");
    ws() = programmable();
    set_field(ws(), wsf::channel_count, "00");
    EXPECT_EQ(program(), result_code(ScreenResult::nothing_to_do));
    EXPECT_EQ(texts.message, "No Valid Channel Data in Workspace.");
    // Checked on the wire itself, since a refusal without a box or a message must not even have
    // addressed the radio.
    EXPECT_EQ(pc_bytes(), 0);

    // A ROM this program does not speak to.
    fresh();
    sim::set_rom_version(0x12);
    ws() = programmable();
    answer({key::F8});
    EXPECT_EQ(program(), result_code(ScreenResult::nothing_to_do));
    EXPECT_EQ(texts.message, "Programmer Not Compatible|With This Radio.");
    EXPECT_FALSE(sent(0x43));
    // Unlike a cancel by key, a refusal over the ROM version still ends with the reset.
    EXPECT_TRUE(ends_with_reset());

    // A controller block that does not go through: the rest is not sent.
    fresh();
    // Three failures use up the attempts for block 7. Blocks 0 to 6 have been written by then and
    // stay written, and the flow ends without the power-cycle box, so F8 is the only key.
    sim::faults().failing_blocks[7] = 3;
    ws() = programmable();
    answer({key::F8});
    EXPECT_EQ(program(), bus_code(BusResult::no_ack));
    EXPECT_EQ(blocks_of(0x43), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(sent(0x5A));
    EXPECT_TRUE(ends_with_reset());

    // A front-cover word that does not go through: the power-cycle box all the same.
    fresh();
    ws() = programmable();
    // Arms the refusals once, at the first presentation of the phase. Arming them at each
    // presentation would keep renewing the count.
    bool refused = false;
    ScreenRecorder::hook() = [&refused] {
        if (!refused && text_at(9, 29, 23) == "PROGRAMMING FRONT COVER") {
            refused = true;
            sim::faults().refusals = 3 * 8;  // every attempt of one word
        }
    };
    answer({key::F8, key::ENTER});
    EXPECT_EQ(program(), bus_code(BusResult::refused));
    EXPECT_EQ(boxes, expected_boxes({CONFIRMATION, POWER_CYCLE}));
    EXPECT_LT(acted_on(0x5A).size(), 64u);
    EXPECT_TRUE(ends_with_reset());
}

// A port that cannot be opened: the flows say why beside the code, in the
// read flow's retry box and after programming.
TEST_F(ProgramRadioTest, APortFailureShowsTheReason) {
    platform::SerialOptions options;
    options.com1_device = "/nonexistent/qn-tty";
    // The rest makes sense only with this port configured, so a failure ends the test here.
    ASSERT_TRUE(platform::configure_serial(options, nullptr));
    platform::use_serial_backend(platform::tty_serial());
    // The bus has to be started again after the backend is exchanged, as SetUp started it on the
    // previous one.
    serial_bus_init();
    const std::string reason = "Serial port /nonexistent/qn-tty not found.";
    auto has_reason = [&](const std::vector<std::string>& texts) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return t.find(reason) != std::string::npos;
        });
    };

    ws() = programmable();
    answer({key::F8, key::ENTER});
    EXPECT_EQ(program(), bus_code(BusResult::no_interface));
    EXPECT_TRUE(has_reason(boxes)) << ::testing::PrintToString(boxes);

    // Otherwise the reason recorded by the program flow would satisfy the check on the read flow
    // too.
    boxes.clear();
    save_workspace_snapshot(workspace_snapshot, ws());
    // F10 declines the retry. A single box then shows that the flow gave up at once.
    answer({key::F10});
    EXPECT_EQ(run([this] { return read_radio(texts, "GET-SAVE"); }),
              bus_code(BusResult::no_interface));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(has_reason(boxes)) << boxes[0];
}

}  // namespace
}  // namespace qn::test
