/*
 * Checks the signalling deviation screen: how its two offsets are limited, edited, sent to the
 * keyed radio and programmed. SetUp gives all usable channels the same high level and lets them be
 * keyed, so a test that lowers one slot decides both the limit and the channel used. Keys and
 * checks are queued first, and open() plays them. The results are then read from the workspace,
 * from the simulated radio's message log and from its front cover memory. A test that opens the
 * screen for several cases resets the program state and calls SetUp again before each.
 */
#include <cstring>

#include "alignment/alignment_field.h"
#include "alignment/screens.h"
#include "alignment_support.h"
#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "ui/keys.h"
#include "workspace/channels.h"

namespace qn::test {
namespace {

class SignallingDeviation : public AlignmentTest {
protected:
    void SetUp() override {
        AlignmentTest::SetUp();
        for (int s = 1; s <= usable_slot_count(ws()); ++s) {
            set_field_char(ws(), channel_field(s, chf::receive_only), 'D');
            // With 25 everywhere, a slot set lower by level() is the lowest one. The tests rely on
            // this to know the limit and the keyed channel.
            set_field(ws(), channel_field(s, chf::tx_deviation_level), "25");
        }
        set_field(ws(), wsf::signalling_deviation_c, "003");
        set_field(ws(), wsf::signalling_deviation_b, "000");
        script_keys({'x'});  // the opening box about the radio's values
    }
    ScreenResult open() {
        return run(
            [this] { return open_screen(run_signalling_deviation_screen, "SERVICE", texts); });
    }
    void level(int slot, const char* text) {
        set_field(ws(), channel_field(slot, chf::tx_deviation_level), text);
    }
    std::string offset(Field f) { return std::string(field_text(ws(), f)); }
    // The three-digit text in which an offset is stored: 5 gives "005" and 15 gives "015".
    static std::string three(int n) {
        char t[8];
        std::snprintf(t, sizeof t, "0%02d", n);
        return t;
    }
    // The bar's cell k on row 17.
    static char bar_cell(int k) { return row_text(17)[std::size_t(10 + k)]; }
    // What the radio acted on from the first key-up message on, without
    // the resets.
    static std::vector<std::string> from_key_up() {
        std::vector<std::string> out;
        bool on = false;
        for (const auto& m : acted_on()) {
            // Once set, the flag stays set, so the list begins with the 52 message itself and
            // keeps what follows it, less the 44 resets.
            on = on || m.rfind("52:", 0) == 0;
            if (on && m.rfind("44:", 0) != 0) out.push_back(m);
        }
        return out;
    }
};

TEST_F(SignallingDeviation, ScreenOnTheSimulatedRadio) {
    level(2, "12");
    then(key::F10, [] { expect_golden_screen("signalling_deviation_screen"); });
    EXPECT_EQ(open(), ScreenResult::ok);
    // The radio is reset on leaving even though nothing was keyed here.
    EXPECT_EQ(acted_on().back(), "44:00 00 00");
}

// The limit is one below the lowest level, held between 0 and 15: 06 gives 5, 20 gives 15 and 00
// gives 0. A stored offset that is above the limit or not a number becomes 7, or the limit where
// that is smaller. So 020 under limit 15 becomes 007, while 012 under limit 5 becomes 005.
TEST_F(SignallingDeviation, TheLargestOffsetStaysBelowTheLowestLevel) {
    struct Case {
        const char* lowest;
        const char* stored;
        const char* kept;
        int limit;
    };
    const Case cases[] = {
        {"06", "012", "005", 5},  // replaced by the largest allowed
        {"06", "005", "005", 5},
        {"20", "020", "007", 15},  // replaced by 7
        {"20", "015", "015", 15},
        {"05", "005", "004", 4},  // equal to the lowest: programming would drop it
        {"00", "001", "000", 0},
        {"20", "0A1", "007", 15},
    };
    for (const Case& c : cases) {
        reset_program_state();
        SetUp();
        level(4, c.lowest);
        set_field(ws(), wsf::signalling_deviation_c, c.stored);
        // The limit's mark, under the value's marker when they meet.
        const int limit = c.limit;
        const char mark = std::string(c.kept) == three(limit) ? '\xDB' : '|';
        // The bar has four cells to a step and runs from 15 at cell 0 to 0 at cell 60. A limit of
        // 5 is therefore marked at (15 - 5) * 4 = cell 40.
        then(key::F10, [limit, mark] { EXPECT_EQ(bar_cell((15 - limit) * 4), mark) << limit; });
        open();
        EXPECT_EQ(signalling_offset_limit(ws()), c.limit) << c.lowest;
        EXPECT_EQ(offset(wsf::signalling_deviation_c), c.kept) << c.lowest << " " << c.stored;
    }
}

// The offset is shown as a negative number, so Down makes it larger. From 3 the keys give 4, 6, 5
// and 3, then 1 and 0. The last PgUp would pass 0 and is held there, and 0 is shown without a
// minus sign.
TEST_F(SignallingDeviation, DownRaisesTheOffsetAndPgDnByTwo) {
    level(2, "12");  // L = 11
    then(key::DOWN, [] { EXPECT_EQ(text_at(8, 32, 3), "-03"); });
    then(key::PAGE_DOWN, [] { EXPECT_EQ(text_at(8, 32, 3), "-04"); });
    then(key::UP, [] {
        EXPECT_EQ(text_at(8, 32, 3), "-06");
        EXPECT_EQ(bar_cell(36), '\xDB');
    });
    then(key::PAGE_UP, [] { EXPECT_EQ(text_at(8, 32, 3), "-05"); });
    script_keys({key::PAGE_UP, key::PAGE_UP});  // clamped at 0
    then(key::F10, [] {
        EXPECT_EQ(text_at(8, 32, 3), " 00");
        EXPECT_EQ(bar_cell(60), '\xDB');
    });
    open();
    EXPECT_EQ(offset(wsf::signalling_deviation_c), "000");
    EXPECT_EQ(count_of(0x32), 0) << "unkeyed, nothing is sent";
}

TEST_F(SignallingDeviation, AnOffsetAlignedToTheLimitSurvivesProgramming) {
    level(3, "06");
    // The first PgDn goes from 3 to 5, which is the limit under a lowest level of 6. The other two
    // must leave it there and bring up the status note.
    script_keys({key::PAGE_DOWN, key::PAGE_DOWN, key::PAGE_DOWN});
    then(key::F10, [] { EXPECT_EQ(status_line(), "Lowest dev adjust allowed."); });
    open();
    EXPECT_EQ(offset(wsf::signalling_deviation_c), "005");
    std::array<std::uint8_t, FRONT_COVER_IMAGE_SIZE> image{};
    encode_front_cover_codeplug(4, ws(), image);
    // Byte 0x52 of the encoded image holds this offset. An offset equal to the lowest level would
    // be dropped in programming, so finding 5 here shows that the screen's limit and the encoder
    // agree.
    EXPECT_EQ(image[0x52], 5);
}

TEST_F(SignallingDeviation, KeyedOnTheLowestChannelWithTheFieldsTone) {
    level(3, "12");
    level(2, "10");
    // Slot 2 has the lower level but is receive-only, so slot 3 is keyed. The 03 in the expected
    // 52 message is that slot.
    set_field_char(ws(), channel_field(2, chf::receive_only), 'E');  // never keyed
    script_keys({key::F3, key::DOWN, key::ENTER});
    then(key::F3, [] { EXPECT_TRUE(screen_shows(" TRANSMITTER IS ON !!! ")); });
    then(key::F10, [] { EXPECT_TRUE(screen_shows("  TRANSMITTER IS OFF.  ")); });
    open();
    // keyed 12, C 3 then 4, B 0; the reply's selector 01 carried as 03.
    EXPECT_EQ(from_key_up(),
              (std::vector<std::string>{"52:00 03 0D", "42:00 00 01", "53:00 00 04", "55:00 00 50",
                                        "B2:00 00 00", "32:00 03 09",  // key-up
                                        "32:00 03 08",                 // Down
                                        "55:00 00 10", "53:00 00 04", "55:00 00 60",
                                        "32:00 03 0C",  // to DTMF
                                        "32:00 01 00", "55:00 00 20", "53:00 00 02",
                                        "42:00 00 00"}));  // dekey
}

// An offset typed and taken with Enter goes on the air as the arrow sends
// it, before the field changes tone; unkeyed, nothing is sent.
TEST_F(SignallingDeviation, ATypedOffsetIsSentAsTheArrowSendsIt) {
    level(3, "12");
    std::vector<std::string> stepped;
    // Down takes the offset from 3 to 4, the same value the second run types. The two message
    // lists can therefore be compared whole, which also fixes the order of the offset and the
    // change of tone.
    script_keys({key::F3, key::DOWN, key::ENTER, key::F3});
    then(key::F10, [] {});
    open();
    stepped = from_key_up();

    reset_program_state();
    SetUp();
    level(3, "12");
    script_keys({key::F3, '0', '4', key::ENTER, key::F3});
    then(key::F10, [] {});
    open();
    EXPECT_EQ(from_key_up(), stepped);
    EXPECT_EQ(offset(wsf::signalling_deviation_c), "004");

    reset_program_state();
    SetUp();
    level(3, "12");
    script_keys({'0', '4', key::ENTER});
    then(key::F10, [] {});
    open();
    // The typed offset is accepted, but with the radio unkeyed no 32 message may go out.
    EXPECT_EQ(count_of(0x32), 0);
}

// Receive-only channels count towards the limit but are passed over when the channel to key is
// chosen. In the second case a receive-only level of 00 brings the offset down from 3 to 0, and
// the keyed channel sends its full 20, which is 14 in hex.
TEST_F(SignallingDeviation, TheValueSentIsTheKeyedChannelsLevelLessTheOffset) {
    struct Case {
        int receive_only_slot;
        const char* receive_only_level;
        int keyed;
        const char* keyed_level;
        const char* sent;  // with the offset the screen opens with
    };
    const Case cases[] = {
        {2, "05", 3, "12", "32:00 03 09"},  // a lower receive-only level: 12 - 3
        {1, "00", 2, "20", "32:00 03 14"},  // limit 0 replaces the offset: 20 - 0
        {2, "30", 4, "08", "32:00 03 05"},  // receive-only above the keyed level
    };
    for (const Case& c : cases) {
        reset_program_state();
        SetUp();
        level(c.receive_only_slot, c.receive_only_level);
        set_field_char(ws(), channel_field(c.receive_only_slot, chf::receive_only), 'E');
        level(c.keyed, c.keyed_level);
        level(c.keyed + 1, c.keyed_level);  // a tie keys the first
        script_keys({key::F3});
        then(key::F10, [] {});
        open();
        const auto acted = from_key_up();
        // Five messages come before the first 32 message in a key-up, so the deviation value is
        // the sixth. Stopping here on a short list keeps the indexing below in range.
        ASSERT_GE(acted.size(), 6u) << c.keyed;
        EXPECT_EQ(acted[0], "52:00 0" + std::to_string(c.keyed) + " 0D");
        EXPECT_EQ(acted[5], c.sent) << c.keyed;
    }
}

TEST_F(SignallingDeviation, AReplyOfTheWrongKindLeavesTheRadioOffTheAir) {
    level(2, "12");
    // One wrong reply is enough to make the first key-up fail. The second F3 then has to succeed
    // with no further setting up.
    sim::faults().wrong_kind_replies = 1;
    then(key::F3, [] {});
    then(key::F3, [] {
        EXPECT_NE(status_line().find("036"), std::string::npos) << status_line();
        EXPECT_TRUE(screen_shows("  TRANSMITTER IS OFF.  "));
        EXPECT_TRUE(screen_shows("Key-up Failed: Radio Reset, Not Keyed.")) << screen_text();
        auto acted = from_key_up();
        ASSERT_GE(acted.size(), 6u);
        EXPECT_EQ(acted[4], "B2:00 00 00");
        EXPECT_EQ(acted[5], "42:00 00 00");
        // Exactly six messages means that the key-up broke off after B2 and went straight to the
        // dekey, with no deviation value sent.
        EXPECT_EQ(acted.size(), 6u);
        EXPECT_EQ(acted_on().back(), "44:00 00 00");  // and reset
        // With the log emptied, from_key_up() in the next check begins at the second key-up and
        // not at the failed one.
        sim::clear_logs();
    });
    then(key::F10, [] {
        // The next F3 keys the radio afresh.
        EXPECT_TRUE(screen_shows(" TRANSMITTER IS ON !!! "));
        EXPECT_EQ(from_key_up().front(), "52:00 02 0D");
    });
    open();
    EXPECT_EQ(from_key_up().back(), "42:00 00 00") << "dekeyed on leaving";
}

TEST_F(SignallingDeviation, F8WritesTheFrontCoverWordsAndTheirCheck) {
    std::uint8_t* fc = sim::front_cover_memory();
    // The radio is written in two-byte words, so 0x50 goes out together with 0x51, and 0x53 with
    // 0x52. These neighbours must come back unchanged.
    fc[0x50] = 0x14;
    fc[0x53] = 0x00;
    std::uint8_t before[FRONT_COVER_IMAGE_SIZE];
    std::memcpy(before, fc, FRONT_COVER_IMAGE_SIZE);
    set_field(ws(), wsf::signalling_deviation_c, "004");
    set_field(ws(), wsf::signalling_deviation_b, "006");
    script_keys({key::F8});
    script_action([] {
        EXPECT_TRUE(screen_shows("Press F8 to PROGRAM the Radio's Codeplug."));
        return int(key::F8);
    });
    then(key::F10, [] { EXPECT_EQ(status_line(), "Adj dev values programmed OK."); });
    open();
    EXPECT_EQ(fc[0x51], 6);
    EXPECT_EQ(fc[0x52], 4);
    EXPECT_EQ(fc[0x6E], 0xB3);
    for (int i = 0; i < int(FRONT_COVER_IMAGE_SIZE); ++i)
        if (i != 0x51 && i != 0x52 && i != 0x6E) {
            EXPECT_EQ(fc[i], before[i]) << i;
        }
    // The middle byte is the word number, half the byte address: 0x52 is word 29, 0x51 lies in
    // word 28 and 0x6E is word 37. The check word goes last, after the two offsets it covers.
    EXPECT_EQ(acted_on(0xDA),
              (std::vector<std::string>{"DA:00 29 00", "DA:00 28 00", "DA:00 37 00"}));
}

TEST_F(SignallingDeviation, F8IsRefusedWhileTransmittingAndOnAWrongReply) {
    script_keys({key::F3, key::F8});
    script_action([] { return int(key::F8); });
    // This check runs after both F8 presses, with the radio still on the air. The F3 that follows
    // dekeys it before the screen is left.
    then(key::F3, [] { EXPECT_EQ(status_line(), "Can't Program While Transmitting"); });
    then(key::F10, [] {});
    open();
    EXPECT_EQ(count_of(0xDA), 0);
    EXPECT_EQ(count_of(0x5A), 0);
    // A word read answered by anything but its write message writes nothing.
    sim::faults().wrong_kind_replies = 1;
    // Called directly, without the screen, so that the returned code itself can be tested.
    EXPECT_EQ(program_signalling_deviation(1, 2), SIGNALLING_WRONG_REPLY);
    EXPECT_EQ(count_of(0x5A), 0);
}

TEST_F(SignallingDeviation, NoTransmitChannelAndDtmfNotEnabled) {
    for (int s = 1; s <= usable_slot_count(ws()); ++s)
        set_field(ws(), channel_field(s, chf::tx_frequency), "NONE");
    set_field_char(ws(), wsf::dtmf, 'D');
    then(key::F3, [] { EXPECT_TRUE(screen_shows("Tx FREQ = NONE")); });
    then(key::ENTER, [] {
        EXPECT_EQ(message_line().find("No transmit channel"), 0u);
        EXPECT_TRUE(screen_shows("No transmit channel"));
    });
    // Disabled DTMF is reported but does not lock the field: Down still takes its offset from 0 to
    // 1, and the value is kept on leaving.
    then(key::DOWN, [] { EXPECT_EQ(status_line(), "DTMF signalling not enabled."); });
    then(key::F10, [] { EXPECT_EQ(text_at(8, 69, 3), "-01"); });
    open();
    EXPECT_EQ(count_of(0x52), 0);
    EXPECT_EQ(offset(wsf::signalling_deviation_b), "001");
}

}  // namespace
}  // namespace qn::test
