// The pages of the feature list, drawn from the workspace with the shared
// value displays. Nothing here changes the workspace.
#include <cstdio>
#include <string>

#include "featurelist/feature_list.h"
#include "ui/displays.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/record.h"

namespace qn::feature_list {
namespace {

// "Invalid ...: %#02x" of a byte outside its codes.
std::string invalid_byte_text(std::string_view lead, char byte) {
    // The cast to unsigned char keeps a byte such as 0xC1 from being sign-extended to 0xffffffc1,
    // which would not fit in the eight characters. With it the longest text is "0xff". The width
    // of 2 counts the "0x" as well, so the byte 5 gives "0x5", and a zero byte, which gets no
    // prefix, gives "00".
    char hex[8];
    std::snprintf(hex, sizeof hex, "%#02x", unsigned(static_cast<unsigned char>(byte)));
    return std::string(lead) + hex;
}

// Dereferences without a test. draw_page returns on a null workspace before it calls any drawing
// function, and a new entry point into these helpers would need the same guard.
const Workspace& ws() {
    return *workspace;
}

// A label and the value's field, shown by one of the displays below.
struct Row {
    // The screen row, not an index into the table. The label and value columns are passed once for
    // the whole table, so rows that need other columns go in a call of their own.
    int row;
    std::string_view label;
    Field field;
};

// The label must be printed before the value. Some labels carry a gap and a unit, such as
// "DURATION...................       ms", and the value is written into that gap; in the other
// order the label's blanks would wipe it out.
void show_text_rows(int label_column, int value_column, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        print_at(r.row, label_column, r.label);
        show_workspace_text(r.row, value_column, r.field);
    }
}

void show_switch_rows(int label_column, int value_column, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        print_at(r.row, label_column, r.label);
        show_enabled_disabled(r.row, value_column, r.field);
    }
}

// Only the field's offset is passed on, so the field's length plays no part in finding the
// matching choice.
void show_choice(int row, int column, Field field, Choices choices) {
    show_choice_value(row, column, field.offset, choices);
}

// --- Identity block: page 1 of both lists ---

void draw_identity_block() {
    // Takes rows 6 to 11 on both first pages, which is why the channel headings there start at row
    // 13 and the radio features at row 14. A line added here has to stay above both.
    print_at(6, 17, "* * * * *  QN3300 RADIO PERSONALITY  * * * * *");
    print_at(8, 24, "SERIAL NUMBER........");
    print_at(9, 24, "MODEL NUMBER....");
    print_at(10, 24, "CUSTOMER ID.....");
    print_at(11, 24, "BANDSPLIT....");
    show_workspace_text(8, 46, wsf::serial_number);
    show_workspace_text(9, 41, wsf::model_number);
    show_workspace_text(10, 41, wsf::customer_id);
    show_bandsplit_name(11, 38);
}

// --- The abbreviated list ---

constexpr std::string_view CHANNEL_HEADINGS[2] = {
    "CH  Tx FREQ.   Rx FREQ.   Tx CG                  Rx SQUELCH",
    " #    MHz        MHz",
};

// The columns 5, 16, 27 and 50 are where the titles of CHANNEL_HEADINGS begin when that text is
// printed from column 1. Moving a value means moving its title too.
void show_channel_line(int row, int slot) {
    show_channel_label(row, 1, slot);
    show_tx_frequency(row, 5, slot);
    show_rx_frequency(row, 16, slot);
    show_tx_cg_text(row, 27, slot);
    show_rx_squelch_text(row, 50, slot, 0);
}

// Both page layouts end on row 20: the first has five lines from row 16, below the identity block,
// and a later page has twelve from row 9.
void draw_abbreviated_page(ScreenTexts& texts, int page) {
    const bool first = page == 1;
    if (first) draw_identity_block();
    const int heading_row = first ? 13 : 6;
    print_at(heading_row, 1, CHANNEL_HEADINGS[0]);
    print_at(heading_row + 1, 1, CHANNEL_HEADINGS[1]);
    // Tested after the headings, which therefore stay on an empty page. The loop below draws a
    // line before it looks for the end of the list, so it must not start without a channel.
    if (count_programmed_channels(ws()) == 0) {
        texts.message = NO_CHANNEL_DATA;
        return;
    }
    // Page 2 starts with the sixth channel in use, page 3 with the 18th.
    const int rows = first ? FIRST_PAGE_CHANNELS : LATER_PAGE_CHANNELS;
    // The 6 follows from the two page sizes: 12 - 5 - 1. Page 2 gives 1 x 12 - 6 = 6 and page 3
    // gives 2 x 12 - 6 = 18. If either size changes, this number has to change with it.
    const int first_channel = first ? 1 : (page - 1) * LATER_PAGE_CHANNELS - 6;
    int slot = nth_channel(ws(), first_channel, CHANNELS_IN_USE);
    for (int i = 0; i < rows; ++i) {
        show_channel_line(heading_row + 3 + i, slot);
        // The list ends at the last channel; it never wraps to the first.
        const int next = next_programmed_channel(ws(), slot);
        // With channels in slots 2, 5 and 9, a step from 9 back to 2 ends the list. The equal case
        // ends it when the search comes back to the slot just drawn, as with a single channel.
        if (next <= slot) break;
        slot = next;
    }
}

// --- The full list's feature pages ---

void draw_radio_features() {
    // The identity block fills the top of the page, so the two tables below share rows 16 to 20.
    // The timer is a separate call because its value is text rather than a switch, though it sits
    // in the same column as the switches above it.
    draw_identity_block();
    print_at(14, 33, "RADIO FEATURES");
    show_switch_rows(6, 31,
                     {
                         {16, "All Alert Tone...........", wsf::all_alert_tones},
                         {17, "Power Up Alert Tone......", wsf::power_up_alert_tone},
                         {18, "Sequitone-XT Auto Reset..", wsf::sx_auto_reset},
                         {19, "Channel Busy Light.......", wsf::channel_busy_light},
                         {20, "Transmit Light...........", wsf::transmit_light},
                     });
    show_switch_rows(42, 66,
                     {
                         {16, "Battery Saver...........", wsf::battery_saver},
                         {17, "Cloning.................", wsf::cloning},
                         {18, "CRA Display Flip........", wsf::cra_display_flip},
                         {19, "Display Flip............", wsf::display_flip},
                     });
    show_text_rows(42, 66, {{20, "Time Out Timer..........", wsf::time_out_timer}});
    // The timer's value starts at column 66, which leaves it four cells before the unit.
    print_at(20, 70, "sec");
}

// The texts are padded to fifteen characters, the length of "Non Priority CG", so whichever one is
// shown covers the same cells. A new entry should keep that length.
constexpr Choice SCAN_TYPE_CHOICES[] = {
    {'P', "Priority       "}, {'R', "Non Priority   "}, {'L', "Priority CG    "},
    {'M', "Non Priority CG"}, {'N', "None           "},
};

void draw_scan_features() {
    print_at(6, 34, "SCAN FEATURES");
    print_at(8, 23, "Channel Scan............");
    show_choice(8, 47, wsf::scan_type, SCAN_TYPE_CHOICES);
    show_switch_rows(23, 47,
                     {
                         {9, "User Scan Program.......", wsf::user_scan_program},
                         {10, "Talk Back Scan..........", wsf::talkback_scan},
                     });
    show_text_rows(23, 47, {{11, "Scan Hang Time..........", wsf::scan_hang_time}});
    print_at(11, 50, "sec");
    // The priority channel beside this switch is shown whether the switch is on or off, unlike the
    // revert channel on the digital signalling page, which appears only when its switch is 'E'.
    show_switch_rows(23, 47, {{12, "Fixed Priority Ch.......", wsf::fixed_priority}});
    print_at(12, 56, "Ch # ");
    show_workspace_text(12, 61, wsf::priority_channel);

    print_at(15, 36, "SCAN LIST");
    for (int k = 1; k <= 8; ++k) {
        // Entries 1 to 4 go down the left half and 5 to 8 down the right. Entry 6 gives row 17 + 5
        // % 4 = 18 on the right, beside entry 2.
        const bool left = k <= 4;
        const int row = 17 + (k - 1) % 4;
        char label[24];
        // The label is 18 characters long, which fits the buffer and puts the value right after
        // its dots: 14 + 18 = 32 on the left and 46 + 18 = 64 on the right. Changing the wording
        // moves both value columns.
        std::snprintf(label, sizeof label, "Scan Channel %d....", k);
        print_at(row, left ? 14 : 46, label);
        show_workspace_text(row, left ? 32 : 64, wsf::scan_list_entry(k));
    }
}

// Each text has two characters and goes at column 68, in the gap that the label leaves before "dB"
// at column 71.
constexpr Choice MIC_GAIN_CHOICES[] = {{'A', "-3"}, {'B', " 0"}, {'C', "+3"}, {'D', "+6"}};
constexpr Choice CG_DEVIATION_CHOICES[] = {{'L', " 500"}, {'M', " 750"}, {'H', "1000"}};

// "GROUP CALL 1......." runs to column 26: its value goes after it, at the
// code column of the tones above, rather than over its last dots.
constexpr int GROUP_CALL_VALUE_OFFSET = 20;

// One SEQUITONE-XT code, at base column 8 (code 1) or 48 (code 2).
void draw_sx_code(int base, std::string_view heading, Field tone_a, Field tone_b,
                  std::string_view group_call_label, Field group_call) {
    // All positions are relative to the base column, so both codes share one layout 40 columns
    // apart. The tone's value goes at base + 9, inside the blanks of a label whose "Hz" stands at
    // base + 16.
    print_at(13, base + 6, heading);
    print_at(15, base + 9, "Frequency");
    print_at(15, base + 20, "Code");
    const Row tones[] = {{17, "Tone A          Hz", tone_a}, {18, "Tone B          Hz", tone_b}};
    for (const Row& t : tones) {
        print_at(t.row, base, t.label);
        // The frequency and the code come from the same stored text, each display working out its
        // own form of it. There is no separate code field to keep in step.
        show_sx_tone(t.row, base + 9, field_text(ws(), t.field));
        show_sx_tone_code(t.row, base + 21, field_text(ws(), t.field));
    }
    print_at(19, base, group_call_label);
    show_enabled_disabled(19, base + GROUP_CALL_VALUE_OFFSET, group_call);
}

// Two columns of settings share rows 8 to 11, and the two code blocks start at row 13. The gain
// and deviation labels are printed by hand because their values are one-letter codes looked up in
// a choice table.
void draw_alignment_settings() {
    print_at(6, 31, "ALIGNMENT SETTINGS");
    show_text_rows(8, 30,
                   {
                       {8, "Carrier Squelch.......", wsf::carrier_squelch_setting},
                       {9, "Tone Squelch..........", wsf::tone_squelch_setting},
                       {10, "Scan Squelch..........", wsf::scan_squelch_setting},
                   });
    show_text_rows(48, 70,
                   {
                       {8, "Volume................", wsf::volume_setting},
                       {9, "CRA Volume............", wsf::cra_volume_setting},
                   });
    print_at(10, 48, "Microphone Gain.....   dB");
    show_choice(10, 68, wsf::mic_gain, MIC_GAIN_CHOICES);
    print_at(11, 48, "CG Deviation......     Hz");
    show_choice(11, 66, wsf::cg_deviation, CG_DEVIATION_CHOICES);

    draw_sx_code(8, "SEQUITONE-XT CODE #1", wsf::sx_code1_tone_a, wsf::sx_code1_tone_b,
                 "GROUP CALL 1.......", wsf::group_call_1);
    draw_sx_code(48, "SEQUITONE-XT CODE #2", wsf::sx_code2_tone_a, wsf::sx_code2_tone_b,
                 "GROUP CALL 2.......", wsf::group_call_2);
}

constexpr Choice UPPER_CASE_SWITCH_CHOICES[] = {{'E', "ENABLED "}, {'D', "DISABLED"}};
// The letters mean the reverse of those in DTMF_TONE_TYPE_CHOICES, where 'E' is continuous and 'D'
// is timed. The two tables cannot be merged into one.
constexpr Choice SINGLETONE_TYPE_CHOICES[] = {{'E', "TIMED     "}, {'D', "CONTINUOUS"}};
// The keys of the twelve singletone tones, in the order they are stored.
constexpr std::string_view SINGLETONE_KEYS = "123456789*0#";

void draw_singletone_features() {
    print_at(6, 30, "SINGLETONE FEATURES");
    print_at(8, 21, "SINGLETONE.................");
    show_choice(8, 50, wsf::singletone, UPPER_CASE_SWITCH_CHOICES);
    print_at(9, 21, "SIDETONE...................");
    show_choice(9, 50, wsf::singletone_sidetone, UPPER_CASE_SWITCH_CHOICES);
    print_at(10, 21, "TONE TYPE..................");
    show_choice(10, 50, wsf::singletone_tone_type, SINGLETONE_TYPE_CHOICES);
    show_text_rows(21, 50,
                   {{11, "DURATION...................       ms", wsf::singletone_duration}});
    print_at(13, 21, "          SINGLETONE KEYS");
    for (int k = 0; k < 12; ++k) {
        // The first six keys go on the left and the rest on the right. Index 7 is key '8' and
        // lands on row 15 + 7 % 6 = 16 in the right half.
        const bool left = k < 6;
        const int row = 15 + k % 6;
        std::string label = " ..............      HZ";
        // The key goes in front of the label's leading blank, giving for example "8 ..............
        // HZ". SINGLETONE_KEYS and singletone_tone take the same index, so reordering the string
        // would put tones beside the wrong keys.
        label.insert(label.begin(), SINGLETONE_KEYS[std::size_t(k)]);
        print_at(row, left ? 9 : 47, label);
        show_workspace_text(row, left ? 26 : 64, wsf::singletone_tone(k));
    }
}

// M and B come only from a front cover's own settings: named here so that
// the list shows what the radio does rather than question marks.
constexpr Choice TX_UNIT_ID_CHOICES[] = {
    {'K', "Keyup"}, {'R', "Dekey"}, {'M', "RAT  "}, {'B', "Both "}};
constexpr Choice EMERGENCY_PRIORITY_CHOICES[] = {{'E', "Impolite"}, {'D', "Polite  "}};

// The last two of a three-digit count's characters.
constexpr Field last_two(Field count) {
    // Skips the first character: a stored "012" is shown as "12". The field passed in must be at
    // least three characters long, or the result reaches into whatever follows it.
    return field_at(count.offset + 1, 2);
}

// The left half runs from column 3 with values at 29. The right half starts at column 42 and has
// two value columns: 68 for the upper rows, and 62 from row 15 down, which leaves room for a
// channel number beside the revert switch.
void draw_digital_signalling_features() {
    print_at(6, 27, "DIGITAL SIGNALLING FEATURES");
    print_at(7, 3, "Signalling Type...........");
    show_signalling_type(7, 29);
    show_text_rows(3, 29,
                   {
                       {8, "Unit ID Number............", wsf::unit_id},
                       {9, "Pretime...................     ms", wsf::pretime},
                   });
    print_at(11, 3, "Tx Unit ID................");
    show_choice(11, 29, wsf::tx_unit_id, TX_UNIT_ID_CHOICES);
    show_switch_rows(3, 29,
                     {
                         {12, "Unit ID Sidetones.........", wsf::unit_id_sidetones},
                         {13, "Data Operated Squelch.....", wsf::data_operated_squelch},
                         {15, "Emergency.................", wsf::emergency},
                         {16, "   Sidetones..............", wsf::emergency_sidetones},
                         {17, "   Silent.................", wsf::silent_emergency},
                         {18, "   Live Mic...............", wsf::live_mic},
                     });
    show_text_rows(3, 29, {{19, "   Live Mic Time..........    sec", wsf::live_mic_time}});

    print_at(7, 42, "Transmit Light");
    show_switch_rows(42, 68,
                     {
                         {8, "   Emergency..............", wsf::transmit_light_emergency},
                         {9, "   Re-Enable on Revert....", wsf::reenable_on_revert},
                     });
    print_at(11, 42, "Emergency Priority........");
    show_choice(11, 68, wsf::emergency_priority, EMERGENCY_PRIORITY_CHOICES);
    show_text_rows(42, 68,
                   {
                       {12, "   Number of Impolites....", last_two(wsf::impolite_count)},
                       {13, "   Number of Polites......", last_two(wsf::polite_count)},
                   });
    print_at(14, 42, "Emergency Channel Revert");
    show_switch_rows(42, 62, {{15, "   Emerg Revert.....", wsf::emergency_revert}});
    // A byte other than 'E' counts as off here, so the channel number is shown only when the
    // switch is plainly enabled.
    if (field_char(ws(), wsf::emergency_revert) == 'E') {
        print_at(15, 71, "Ch #");
        show_workspace_text(15, 76, wsf::emergency_revert_channel);
    } else {
        // Seven blanks cover columns 71 to 77: "Ch #", the gap after it and the two cells from
        // column 76 where the channel would stand.
        print_at(15, 71, "       ");
    }
    show_switch_rows(42, 62, {{16, "   Warning Tone.....", wsf::revert_warning_tone}});
    print_at(17, 42, "Man Down Emergency");
    show_switch_rows(42, 62,
                     {
                         {18, "   Man Down.........", wsf::man_down},
                         {19, "   Warning Tone.....", wsf::man_down_warning_tone},
                     });
    print_at(20, 42, "   Delay Time.......     sec");
    // Drawn after its label, whose five blanks from column 62 receive the value in front of "sec".
    show_man_down_delay(20, 62);
}

constexpr Choice DTMF_TONE_TYPE_CHOICES[] = {{'E', "Continuous"}, {'D', "Timed     "}};

void draw_dtmf_features() {
    print_at(6, 34, "DTMF FEATURES");
    show_switch_rows(6, 28,
                     {
                         {8, "DTMF..................", wsf::dtmf},
                         {9, "Autodial..............", wsf::dtmf_autodial},
                         {10, "ANI...................", wsf::dtmf_ani},
                         {11, "Auto PTT..............", wsf::dtmf_auto_ptt},
                     });
    show_switch_rows(45, 66, {{8, "Pre-Emphasis.........", wsf::dtmf_pre_emphasis}});
    print_at(9, 45, "DTMF Tone Type.......");
    show_choice(9, 66, wsf::dtmf_tone_type, DTMF_TONE_TYPE_CHOICES);
    show_text_rows(45, 66,
                   {
                       {10, "Tone On Time.........    ms", wsf::dtmf_tone_on_time},
                       {11, "Tone Off Time........    ms", wsf::dtmf_tone_off_time},
                   });

    // Number 0 is the radio's own and is not listed.
    print_at(14, 34, "PHONE NUMBERS");
    // The labels are twelve characters long, so each value starts right after its label: 8 + 12 =
    // 20 here, 44 + 12 = 56 on the right and 26 + 12 = 38 for the ninth number, which stands alone
    // on row 20. A number on the left has columns 20 to 43 before it meets the labels of the right
    // half.
    show_text_rows(8, 20,
                   {
                       {16, "1 (ANI 1)...", wsf::phone_number(1)},
                       {17, "2 (ANI 2)...", wsf::phone_number(2)},
                       {18, "3 ..........", wsf::phone_number(3)},
                       {19, "4 ..........", wsf::phone_number(4)},
                   });
    show_text_rows(44, 56,
                   {
                       {16, "5 ..........", wsf::phone_number(5)},
                       {17, "6 ..........", wsf::phone_number(6)},
                       {18, "7 ..........", wsf::phone_number(7)},
                       {19, "8 ..........", wsf::phone_number(8)},
                   });
    show_text_rows(26, 38, {{20, "9 ..........", wsf::phone_number(9)}});
}

// --- The full list's channel pages ---

constexpr std::string_view CHANNEL_LABELS_COLUMN[] = {
    "CHANNEL",
    "",
    "Receive Frequency",
    "Transmit Frequency",
    "",
    "Time Out Time",
    "Receive Only Channel",
    "PAC-RT",
    "Tx inhibit on Busy Channel",
    "Sequitone-XT Alert Tone",
    "Scan Channel Lock-Out",
    "Signalling",
    "Receive Squelch (CS/CG/SX)",
    "",
    "Transmit CG",
};

// The cells a channel column has: the left one keeps a blank before the
// right one, which ends at the frame.
int column_width(int column) {
    // For the left column this is 56 - 30 - 1 = 25 cells, columns 30 to 54, with 55 left blank.
    return column == LEFT_CHANNEL_COLUMN ? RIGHT_CHANNEL_COLUMN - LEFT_CHANNEL_COLUMN - 1
                                         : frame::WORK_COLUMN + frame::WORK_WIDTH - column;
}

// Where the second line of a channel's squelch starts (under tone A's tone).
constexpr int SECOND_LINE_INDENT = 7;

// A text too long for its column goes on two rows, broken at its last blank
// that fits, the rest under the first like the second tone.
void show_in_column(int row, int column, const std::string& text) {
    const std::size_t width = std::size_t(column_width(column));
    if (text.size() <= width) {
        print_at(row, column, text);
        return;
    }
    // The search starts at index width, not width - 1: a blank there means that the characters
    // before it fill the row exactly. In a column of 23 cells "Invalid RX_CG_SX_CS: 0x41" breaks
    // at its blank at index 20, and "0x41" goes on the next row.
    std::size_t cut = text.rfind(' ', width);
    // Without a usable blank the text is cut at the full width. A cut at 0 would print an empty
    // first row.
    if (cut == std::string::npos || cut == 0) cut = width;
    print_at(row, column, text.substr(0, cut));
    // Skips the blanks at the break so that the second row starts with a word. When nothing but
    // blanks is left, no second row is printed.
    const std::size_t rest = text.find_first_not_of(' ', cut);
    if (rest != std::string::npos)
        print_at(row + 1, column + SECOND_LINE_INDENT, text.substr(rest));
}

// The order has to match CHANNEL_LABELS_COLUMN from "Time Out Time" to "Signalling", because
// show_channel_column gives these fields consecutive rows and nothing else ties a value to its
// label.
constexpr Field CHANNEL_SWITCHES[] = {
    chf::time_out_timer_on, chf::receive_only, chf::pac_rt,     chf::tx_inhibit_on_busy,
    chf::sx_alert_tone,     chf::scan_lockout, chf::signalling,
};

// One line of a two-tone code: "A) " or "B) ", the tone, " Hz " and its code.
void show_sx_tone_line(int row, int column, std::string_view lead, Field tone) {
    // The offsets leave six cells for the tone, between the three-character lead and " Hz ", and
    // put the code right after that text.
    print_at(row, column, lead);
    show_sx_tone(row, column + 3, field_text(ws(), tone));
    print_at(row, column + 9, " Hz ");
    show_sx_tone_code(row, column + 13, field_text(ws(), tone));
}

// May use the given row and the one below it, for the second tone or for a long error text. The
// labels leave that second row empty for this purpose.
void show_receive_squelch(int row, int column, int slot) {
    const char squelch = field_char(ws(), channel_field(slot, chf::rx_squelch));
    const char code = field_char(ws(), channel_field(slot, chf::sx_code));
    if (squelch == 'C') {
        print_at(row, column, "CS");
    } else if (squelch == 'Q') {
        // This switch is radio-wide and is tested first: while it is 'E', the channel's own code
        // number is not looked at.
        if (field_char(ws(), wsf::sx_dual_call) == 'E') {
            print_at(row, column, "Dual Call");
        } else if (code == '1' || code == '2') {
            const bool one = code == '1';
            // "SX (1) " is seven characters, the same as SECOND_LINE_INDENT, so tone A follows it
            // directly and tone B lines up underneath.
            print_at(row, column, std::string("SX (") + code + ") ");
            show_sx_tone_line(row, column + SECOND_LINE_INDENT, "A) ",
                              one ? wsf::sx_code1_tone_a : wsf::sx_code2_tone_a);
            show_sx_tone_line(row + 1, column + SECOND_LINE_INDENT, "B) ",
                              one ? wsf::sx_code1_tone_b : wsf::sx_code2_tone_b);
        } else {
            print_at(row, column, "SX (?) Invalid SX ptr");
        }
    } else if (squelch == 'P') {
        // show_cg_entry_text takes no position, so the cursor has to be placed first. The transmit
        // side uses the same cg_index with the other CgHalf.
        move_cursor(row, column);
        show_cg_entry_text(CgHalf::receive, field_number(ws(), channel_field(slot, chf::cg_index)));
    } else {
        show_in_column(row, column, invalid_byte_text("Invalid RX_CG_SX_CS: ", squelch));
    }
}

void show_transmit_cg(int row, int column, int slot) {
    const char tx_cg = field_char(ws(), channel_field(slot, chf::tx_cg));
    if (tx_cg == 'D') {
        print_at(row, column, "Disabled");
    } else if (tx_cg == 'E') {
        move_cursor(row, column);
        show_cg_entry_text(CgHalf::transmit,
                           field_number(ws(), channel_field(slot, chf::cg_index)));
    } else {
        show_in_column(row, column, invalid_byte_text("Invalid TX_CG: ", tx_cg));
    }
}

// The rows are fixed to the labels that draw_channel_page prints from WORK_FIRST_ROW, and they
// agree only while that row is 6. The seven switches take rows 11 to 17, the squelch 18 and 19,
// and the transmit CG row 20.
void show_channel_column(int column, int slot) {
    show_channel_label(6, column + 4, slot);
    show_rx_frequency(8, column, slot);
    show_tx_frequency(9, column, slot);
    int row = 11;
    for (const Field f : CHANNEL_SWITCHES)
        show_enabled_disabled(row++, column, channel_field(slot, f));
    show_receive_squelch(18, column, slot);
    show_transmit_cg(20, column, slot);
}

void draw_channel_page(int page) {
    int row = frame::WORK_FIRST_ROW;
    for (std::string_view label : CHANNEL_LABELS_COLUMN) print_at(row++, 2, label);
    // Page 9 is the first channel page and gives k = 1, so it shows channels 1 and 2; page 10
    // gives k = 3. With three channels in use, page 10 asks for the fourth, gets the third again
    // and leaves the right column empty.
    const int k = (page - FIRST_CHANNEL_PAGE) * 2 + 1;
    const int slot_a = nth_channel(ws(), k, CHANNELS_IN_USE);
    const int slot_b = nth_channel(ws(), k + 1, CHANNELS_IN_USE);
    if (slot_a > 0) show_channel_column(LEFT_CHANNEL_COLUMN, slot_a);
    // nth_channel gives the last channel again past the end: an odd count
    // leaves the right column of the last page empty.
    if (slot_b > 0 && slot_b != slot_a) show_channel_column(RIGHT_CHANNEL_COLUMN, slot_b);
}

// The case numbers have to agree with FEATURE_PAGES and CG_TABLE_PAGES, from which the first
// channel page is computed. A page added here without raising those constants would shift the
// channel pages. The number is not checked against full_page_count, so the caller keeps it in
// range.
void draw_full_page(int page) {
    switch (page) {
        case 1:
            draw_radio_features();
            break;
        case 2:
            draw_scan_features();
            break;
        case 3:
            draw_alignment_settings();
            break;
        case 4:
            draw_singletone_features();
            break;
        case 5:
            draw_digital_signalling_features();
            break;
        case 6:
            draw_dtmf_features();
            break;
        case 7:
            show_cg_table_page(1);
            break;
        case 8:
            // The argument steps by 16 from the page before; it is not a page number.
            show_cg_table_page(17);
            break;
        default:
            draw_channel_page(page);
            break;
    }
}

}  // namespace

void draw_page(ScreenTexts& texts, View view, int page) {
    // Clearing comes before the workspace test, so without a workspace the page is left blank
    // rather than showing the previous one. texts.message is not reset here: an earlier message
    // stays unless the abbreviated page replaces it.
    clear_work_area();
    if (!workspace) return;
    if (view == View::abbreviated)
        draw_abbreviated_page(texts, page);
    else
        draw_full_page(page);
}

}  // namespace qn::feature_list
