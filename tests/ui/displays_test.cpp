// The shared value displays: frequencies, labels, switches, tones, codes,
// CG entries and pages, squelch texts and the signalling type.
#include "ui/displays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/screen.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

// A test draws at this one spot repeatedly, so the row has to be marked afresh before a display
// whose reach is checked. Column 5 leaves marked cells on both sides of the text.
constexpr int ROW = 10;
constexpr int COL = 5;

// The displays read the workspace through the global pointer, so a test sets fields in its own ws,
// draws at ROW and COL, and reads the cells back from the screen. googletest builds a new fixture
// for each test, so no field set in one test reaches the next.
class Displays : public testing::Test {
protected:
    void SetUp() override {
        // Several expectations rest on these defaults, such as the label "00" of slot 0, the
        // "NONE" frequency of slot 3 and the empty CG entry 3.
        init_workspace_defaults(ws);
        workspace = &ws;
    }

    // A row of '#' so that a display's reach shows: what it writes, and
    // that nothing past it is touched.
    static void mark_row() { repeat_char(ROW, 0, '#', 80); }
    static std::string shown(int width) { return test::text_at(ROW, COL, width); }
    // The text, then '#' up to the width.
    static std::string then_marks(std::string text, int width) {
        // Resizing pads a short text but would also cut a long one, so the width must be at least
        // the text's length for the comparison to cover all of it.
        text.resize(std::size_t(width), '#');
        return text;
    }

    void set(Field f, std::string_view text) { set_field(ws, f, text); }
    // The chf fields are positions within one channel record; channel_field turns one into the
    // field of the given slot before it is written.
    void set_channel(int slot, Field f, std::string_view text) {
        set_field(ws, channel_field(slot, f), text);
    }

    Workspace ws{};
};

TEST_F(Displays, FrequenciesFollowTheBandsplit) {
    struct Case {
        char bandsplit;
        std::string_view rx, tx, rx_shown, tx_shown;
    };
    // Eight stored characters become nine cells once the point is in. Bandsplits A, B and C drop
    // the leading digit: "03600000" is shown as "36.00000", eight cells, so the ninth keeps its
    // '#'. The other rows have the point after three digits.
    const Case cases[] = {
        {'9', "14800000", "14812500", "148.00000", "148.12500"},
        {'4', "42700000", "NONE    ", "427.00000", "NONE     "},
        {'0', "14800000", "14800000", "148.00000", "148.00000"},  // no bandsplit: three digits
        {'A', "03600000", "03012500", "36.00000#", "30.12500#"},
        {'B', "04000000", "04100000", "40.00000#", "41.00000#"},
        {'C', "04200000", "04999500", "42.00000#", "49.99500#"},
        // "00" means "to be entered" for a receive frequency, not for a transmit one.
        {'9', "00000000", "00000000", "NONE     ", "000.00000"},
        {'9', "00123456", "00123456", "NONE     ", "001.23456"},
        {'9', "NONE    ", " 1480000", "NONE     ", "NONE     "},
        // The text is shown as stored, never as a number.
        {'9', "1480A000", "14800000", "148.0A000", "148.00000"},
    };
    for (const Case& c : cases) {
        // The bandsplit must be set along with the frequencies, since it decides where the point
        // goes: the same digits read differently under '9' and 'A'.
        set_field_char(ws, wsf::bandsplit, c.bandsplit);
        set_channel(4, chf::rx_frequency, c.rx);
        set_channel(4, chf::tx_frequency, c.tx);
        mark_row();
        show_rx_frequency(ROW, COL, 4);
        EXPECT_EQ(shown(9), c.rx_shown) << c.bandsplit << " rx " << c.rx;
        // Without new marks the receive text would still stand in the row, and a transmit text
        // that came out too short could pass.
        mark_row();
        show_tx_frequency(ROW, COL, 4);
        EXPECT_EQ(shown(9), c.tx_shown) << c.bandsplit << " tx " << c.tx;
    }
}

TEST_F(Displays, ChannelLabelsOnlyForUsableSlots) {
    set_channel(5, chf::label, "B3");
    set_channel(17, chf::label, "17");
    set_channel(99, chf::label, "9B");
    struct Case {
        char capacity;
        int slot;
        std::string_view text;
    };
    // Capacity 'N' reaches slot 99 and 'S' ends at slot 16. The slots just past the ends, -1 and
    // 100 for 'N' and 17 for 'S', give two question marks, as wide as a label.
    const Case cases[] = {
        {'N', 0, "00"},  {'N', 5, "B3"},  {'N', 17, "17"}, {'N', 99, "9B"}, {'N', 100, "??"},
        {'N', -1, "??"}, {'S', 16, "16"}, {'S', 17, "??"}, {'S', 0, "00"},
    };
    for (const Case& c : cases) {
        set_field_char(ws, wsf::channel_capacity, c.capacity);
        mark_row();
        show_channel_label(ROW, COL, c.slot);
        EXPECT_EQ(shown(3), then_marks(std::string(c.text), 3)) << c.capacity << " slot " << c.slot;
    }
}

TEST_F(Displays, WorkspaceTextStopsAtAZeroByte) {
    set(wsf::customer_id, "ABCDE");
    // The zero lands right behind the five letters. The display must end there and leave the marks
    // alone, instead of blanking the rest of the field.
    ws.bytes[wsf::customer_id.offset + 5] = 0;
    mark_row();
    show_workspace_text(ROW, COL, wsf::customer_id);
    EXPECT_EQ(shown(8), "ABCDE###");

    mark_row();
    // Slot 3 still holds its default. The blanks after "NONE" belong to the stored text and are
    // written, so only the ninth cell keeps its mark.
    show_channel_text(ROW, COL, 3, chf::rx_frequency);
    EXPECT_EQ(shown(9), "NONE    #");
    mark_row();
    // Slot 100 is past the last channel, so no channel is read; question marks fill the eight
    // cells of the field's width.
    show_channel_text(ROW, COL, 100, chf::rx_frequency);
    EXPECT_EQ(shown(9), "????????#");
}

TEST_F(Displays, SwitchesAndBandsplitNames) {
    struct Switch {
        char code;
        std::string_view text;
    };
    // A code that is neither E nor D gives eight question marks, the length of both texts, so
    // whatever text stood there before is fully covered.
    for (const Switch& s :
         {Switch{'E', "Enabled "}, Switch{'D', "Disabled"}, Switch{'X', "????????"}}) {
        set_field_char(ws, wsf::dtmf, s.code);
        mark_row();
        show_enabled_disabled(ROW, COL, wsf::dtmf);
        EXPECT_EQ(shown(9), then_marks(std::string(s.text), 9)) << s.code;
    }

    struct Band {
        char code;
        std::string_view text;
    };
    // 'D' is the letter right after the last valid code. '0' has no name here, although the
    // frequency displays accept it and use three digits. The longest name takes 18 cells, so
    // reading 19 always includes a mark.
    const Band bands[] = {
        {'1', "136.0 - 151.0  MHz"}, {'8', "152.9 - 174.0  MHz"}, {'C', "42.0 - 50.0  MHz"},
        {'0', "Invalid Bandsplit"},  {'D', "Invalid Bandsplit"},  {'X', "Invalid Bandsplit"},
    };
    for (const Band& b : bands) {
        set_field_char(ws, wsf::bandsplit, b.code);
        mark_row();
        show_bandsplit_name(ROW, COL);
        EXPECT_EQ(shown(19), then_marks(std::string(b.text), 19)) << b.code;
    }
}

TEST_F(Displays, CgTonesShowTheirStandardToneAndCode) {
    struct Case {
        std::string_view half, tone, code;
    };
    // A tone found in no row goes through a whole divider: 38400 / 150.1 is about 255.8, rounded
    // to 256, which gives 150.0; 38400 / 260.0 gives 148 and so 259.5. The limits 030.0 and 260.0
    // are themselves accepted, and 0299 and 2601 fall just outside.
    const Case cases[] = {
        {"0670", "067.0", "XZ"},
        {"1930", "192.8", "7A"},  // the alternative counts as its row's standard tone
        {"1928", "192.8", "7A"},
        {"2342", "233.6", "M5"},
        {"2541", "254.1", "OZ"},
        // In no row: the tone the radio really makes (38400 Hz / 256, / 148), no code.
        {"1501", "150.0", "  "},
        {"2600", "259.5", "  "},
        {"0300", "030.0", "  "},
        {"0299", "???.?", "  "},
        {"2601", "???.?", "  "},
        {"NONE", "???.?", "  "},
        {"D023", "???.?", "  "},
    };
    for (const Case& c : cases) {
        mark_row();
        show_cg_tone_frequency(ROW, COL, c.half);
        EXPECT_EQ(shown(6), then_marks(std::string(c.tone), 6)) << c.half;
        mark_row();
        show_cg_tone_code(ROW, COL, c.half);
        // The code is drawn two columns to the right of the column passed in. When there is no
        // code its two cells are still written, as blanks, so an older code cannot stay on the
        // screen.
        EXPECT_EQ(shown(5), "##" + std::string(c.code) + "#") << c.half;
    }
}

TEST_F(Displays, DcgCodesOneColumnIn) {
    struct Case {
        std::string_view digits, text;
    };
    // "024" has three proper octal digits and is still refused, so the digits are looked up among
    // the known codes and not merely checked for form. A text that is too short is refused too.
    const Case cases[] = {
        {"023", "023"}, {"754", "754"}, {"024", "???"},
        {"000", "???"}, {"A23", "???"}, {"02", "???"},
    };
    for (const Case& c : cases) {
        mark_row();
        show_dcg_code(ROW, COL, c.digits);
        EXPECT_EQ(shown(5), "#" + std::string(c.text) + "#") << c.digits;
    }
}

TEST_F(Displays, TwoToneTonesAndCodes) {
    struct Case {
        std::string_view stored, tone, code;
    };
    // The stored value counts tenths, so "02885" is 0288.5. The range runs from 0280.0 to 3100.0
    // with both ends included. A tone inside it that has no code, such as 0280.0, shows three
    // blanks for the code and not question marks.
    const Case cases[] = {
        {"02885", "0288.5", "138"}, {"24682", "2468.2", "209"}, {"02800", "0280.0", "   "},
        {"31000", "3100.0", "   "}, {"NONE ", "None  ", "   "}, {"02799", "????.?", "   "},
        {"31001", "????.?", "   "}, {"00000", "None  ", "   "},  // minus nothing is nothing: no
                                                                 // tone
    };
    for (const Case& c : cases) {
        mark_row();
        show_sx_tone(ROW, COL, c.stored);
        EXPECT_EQ(shown(7), then_marks(std::string(c.tone), 7)) << c.stored;
        mark_row();
        show_sx_tone_code(ROW, COL, c.stored);
        EXPECT_EQ(shown(4), then_marks(std::string(c.code), 4)) << c.stored;
    }
}

TEST_F(Displays, SignallingTypeAndManDownDelay) {
    struct Type {
        char type, variant;
        int index;
    };
    // For 'G' and 'H' the variant picks between two entries, where 'P' gives the first and
    // anything else the second: G with X gives 3, H with a blank gives 5. An unknown type falls to
    // index 6, the same as 'N'.
    const Type types[] = {
        {'S', 'E', 0}, {'T', 'P', 1}, {'G', 'P', 2}, {'G', 'E', 3}, {'G', 'X', 3},
        {'H', 'P', 4}, {'H', 'E', 5}, {'H', ' ', 5}, {'N', 'P', 6}, {'Z', 'P', 6},
    };
    for (const Type& t : types) {
        EXPECT_EQ(signalling_type_index(t.type, t.variant), t.index) << t.type << t.variant;
        set_field_char(ws, wsf::signalling_type, t.type);
        set_field_char(ws, wsf::nova_variant, t.variant);
        mark_row();
        show_signalling_type(ROW, COL);
        EXPECT_EQ(shown(10), SIGNALLING_TYPE_CHOICES[t.index].text) << t.type << t.variant;
    }
    // The loop takes its expected texts from the choice table. This case spells one out, so a
    // wrong text in the table would not go unnoticed.
    set_field_char(ws, wsf::signalling_type, 'G');
    set_field_char(ws, wsf::nova_variant, 'X');
    show_signalling_type(ROW, COL);
    EXPECT_EQ(shown(10), "NOVA400(E)");

    struct Delay {
        std::string_view delay, param, text;
    };
    const Delay delays[] = {
        {"08", "2", "10#"}, {"00", "0", "00#"}, {"99", "9", "108"},
        {"0A", "2", "??#"}, {"08", "X", "??#"},
    };
    for (const Delay& d : delays) {
        set(wsf::man_down_delay, d.delay);
        set(wsf::man_down_param, d.param);
        mark_row();
        show_man_down_delay(ROW, COL);
        EXPECT_EQ(shown(3), d.text) << d.delay << "+" << d.param;
    }
}

// A CG entry is eight characters, the transmit half and then the receive half. The entries cover a
// tone pair, a code pair, an unknown kind and a tone with an empty half; entry 3 stays at its
// default.
class CgDisplays : public Displays {
protected:
    void SetUp() override {
        // The base must run first: it fills in the defaults, which would otherwise replace the
        // entries written below.
        Displays::SetUp();
        set(wsf::cg_entry(1), "19301501");
        set(wsf::cg_entry(2), "D023D754");
        set(wsf::cg_entry(4), "X123X123");
        set(wsf::cg_entry(5), "0670NONE");
    }
    // Channel 1 points at a CG entry.
    void point_at(std::string_view cg_index) { set_channel(1, chf::cg_index, cg_index); }
};

TEST_F(CgDisplays, EntryTextIsWrittenAtTheCursor) {
    struct Case {
        CgHalf half;
        int entry;
        std::string_view text;
    };
    const Case cases[] = {
        {CgHalf::transmit, 1, "TCG (01) 192.8 Hz 7A"},
        {CgHalf::receive, 1, "TCG (01) 150.0 Hz   "},
        {CgHalf::transmit, 2, "DCG (02) 023"},
        {CgHalf::receive, 2, "DCG (02) 754"},
        {CgHalf::transmit, 3, "None"},
        {CgHalf::transmit, 4, "Invalid CG code: 0x58"},
        {CgHalf::receive, 5, "None"},
        {CgHalf::transmit, 0, "Invalid CG_PTR: 00"},
        {CgHalf::transmit, 31, "Invalid CG_PTR: 31"},
        {CgHalf::transmit, -1, "Invalid CG_PTR: ??"},
    };
    for (const Case& c : cases) {
        mark_row();
        // The text does not blank the cells behind it, so the stretch is cleared first and the
        // expected text can be padded with spaces.
        repeat_char(ROW, COL, ' ', 30);
        // show_cg_entry_text takes no position; it starts wherever the cursor stands.
        move_cursor(ROW, COL);
        show_cg_entry_text(c.half, c.entry);
        std::string expected(c.text);
        // Each piece starts where the previous one ended: the text ends at the cursor.
        EXPECT_EQ(platform::screen_state().cursor_col, COL + int(expected.size())) << c.entry;
        expected.resize(30, ' ');
        EXPECT_EQ(shown(30), expected) << c.entry;
    }
}

TEST_F(CgDisplays, TransmitCodedSquelchOfAChannel) {
    struct Case {
        char tx_cg;
        std::string_view cg_index, text;
    };
    // The text is padded to 20 cells, and only "Invalid CG code: 0x58" runs to 21. An empty entry
    // keeps its number but has blanks where the kind would stand. With 'D' the CG pointer plays no
    // part in the text.
    const Case cases[] = {
        {'D', "01", "Disabled            "},
        {'E', "01", "TCG (01) 192.8 Hz 7A"},
        {'E', "02", "DCG (02) 023        "},
        {'E', "03", "    (03) None       "},
        {'E', "04", "Invalid CG code: 0x58"},
        // A pointer outside the table is reported rather than followed.
        {'E', "45", "Invalid CG_PTR: 45  "},
        {'E', "AB", "Invalid CG_PTR: ??  "},
        {'X', "01", "Invalid TX_CG: 0x58 "},
    };
    for (const Case& c : cases) {
        set_channel(1, chf::tx_cg, std::string(1, c.tx_cg));
        point_at(c.cg_index);
        mark_row();
        show_tx_cg_text(ROW, COL, 1);
        EXPECT_EQ(shown(24), then_marks(std::string(c.text), 24)) << c.tx_cg << c.cg_index;
    }
}

TEST_F(CgDisplays, ReceiveSquelchOfAChannel) {
    set(wsf::sx_code1_tone_a, "02885");
    set(wsf::sx_code1_tone_b, "02965");
    set(wsf::sx_code2_tone_a, "NONE ");
    set(wsf::sx_code2_tone_b, "02799");
    struct Case {
        char squelch, sx_code, dual_call;
        std::string_view cg_index;
        int gap;
        std::string_view text;
    };
    // Dual call replaces the two tones with a fixed text. Otherwise sx_code picks the tone pair,
    // and '3' is reported by its character code 0x33. The gap only moves the CG text: DCG starts
    // at cell 4 with gap 0 and at cell 9 with gap 5. An unknown squelch leaves blanks only.
    const Case cases[] = {
        {'C', '1', 'D', "01", 0, "CS"},
        {'Q', '1', 'E', "01", 0, "SX    DUAL CALL"},
        {'Q', '1', 'D', "01", 0, "SX  (1) (A)0288.5 (B)0296.5"},
        {'Q', '2', 'D', "01", 0, "SX  (2) (A)None   (B)????.?"},
        {'Q', '3', 'D', "01", 0, "Invalid SX_PTR: 0x33"},
        {'P', '1', 'D', "02", 0, "CG  DCG (02) 754"},
        {'P', '1', 'D', "02", 5, "CG       DCG (02) 754"},
        {'P', '1', 'D', "05", 5, "CG           (05) None"},
        {'X', '1', 'D', "01", 0, ""},
        {'X', '1', 'D', "01", 5, ""},
    };
    for (const Case& c : cases) {
        set_channel(1, chf::rx_squelch, std::string(1, c.squelch));
        set_channel(1, chf::sx_code, std::string(1, c.sx_code));
        set_field_char(ws, wsf::sx_dual_call, c.dual_call);
        point_at(c.cg_index);
        mark_row();
        show_rx_squelch_text(ROW, COL, 1, c.gap);
        // Blanks over 24 + gap cells, at least over the 27 of the two-tone
        // text (and over the 20 of a CG entry's text).
        std::string expected(c.text);
        // With gap 0 the 27 cells of the two-tone text decide. With gap 5 it is 24 + 5 = 29, which
        // leaves one mark in the 30 cells read.
        const std::size_t blanks = std::max<std::size_t>(
            {24 + std::size_t(c.gap), 27, c.squelch == 'P' ? 4 + std::size_t(c.gap) + 20 : 0});
        if (expected.size() < blanks) expected.resize(blanks, ' ');
        EXPECT_EQ(shown(30), then_marks(expected, 30))
            << c.squelch << c.sx_code << " gap " << c.gap;
    }
}

TEST_F(CgDisplays, TablePagesShowEveryKind) {
    set(wsf::cg_entry(9), "06702541");
    set(wsf::cg_entry(16), "D754D754");
    set(wsf::cg_entry(8), "D026D026");
    set(wsf::cg_entry(17), "10001035");
    set(wsf::cg_entry(23), "D025D031");
    set(wsf::cg_entry(24), "?0000000");
    set(wsf::cg_entry(30), "2503NONE");
    draw_screen_frame();
    // The argument is the number of the page's first entry, not a page number, which is why the
    // second page is asked for with 17.
    show_cg_table_page(1);
    test::expect_golden_screen("cg_table_page_1");
    // Drawn over page 1: row 18, which page 2 does not use, is left blank.
    show_cg_table_page(17);
    test::expect_golden_screen("cg_table_page_2");
}

TEST_F(CgDisplays, OneEntryAtItsPlaceOnItsPage) {
    struct Case {
        int entry, row, column;
    };
    // Page 1 holds two columns of eight entries and page 2 two columns of seven, both starting at
    // row 11. Entry 23 is the seventh on its page, so it stands on row 17, and entry 24 starts the
    // right column.
    const Case cases[] = {{1, 11, 2},  {8, 18, 2},  {9, 11, 42},  {16, 18, 42},
                          {17, 11, 2}, {23, 17, 2}, {24, 11, 42}, {30, 17, 42}};
    for (const Case& c : cases) {
        test::start_headless();
        show_cg_table_entry(c.entry, "D023D023");
        // Three characters and the closing zero; this is enough only because the entries stay
        // below 100.
        char number[4];
        std::snprintf(number, sizeof number, "%02d)", c.entry);
        EXPECT_EQ(test::text_at(c.row, c.column, 37), std::string(number) + "   DCG" +
                                                          std::string(11, ' ') + "023" +
                                                          std::string(11, ' ') + "023")
            << c.entry;
    }
    // A working copy is drawn as given, not as the workspace holds it.
    test::start_headless();
    // The workspace holds "0670NONE" for entry 5, so "None" in the transmit place shows that the
    // argument was drawn. Entry 5 is the fifth row from 11, hence row 15.
    show_cg_table_entry(5, "NONENONE");
    EXPECT_EQ(test::text_at(15, 2, 10), "05)   None");
}

}  // namespace
}  // namespace qn
