/*
 * Formats workspace and channel data as text at given screen positions without changing the
 * workspace. Longer texts are built from pieces that each start at the cursor the previous one
 * left, so the order of the print calls is the layout. A channel's CG text goes from the slot to
 * its cg_index, then to one half of that table entry, whose first character picks the form. Slots
 * and indexes are checked before they are turned into offsets, and values that cannot be shown
 * become question marks or a short message.
 */
#include "ui/displays.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/screen.h"
#include "ui/editors.h"
#include "ui/screen.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/tones.h"

namespace qn {
namespace {

// The trailing blanks wipe the digits of a frequency shown in the same place before.
constexpr std::string_view NO_FREQUENCY = "NONE     ";
constexpr int CG_ENTRY_SPAN = 37;  // "%02d)" and 34 blanks

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // A result longer than 63 characters is cut to fit, so patterns must stay short. The attribute
    // on the declaration makes the compiler check arguments against the pattern.
    char text[64];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// Writes where the previous piece ended.
void print_here(std::string_view text) {
    // Relies on print_at leaving the cursor just after its text. The first piece needs the cursor
    // placed beforehand, either by move_cursor or by an earlier print.
    const auto& s = platform::screen_state();
    print_at(s.cursor_row, s.cursor_col, text);
}

int cursor_row() {
    return platform::screen_state().cursor_row;
}
int cursor_column() {
    return platform::screen_state().cursor_col;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Slots count from 1, so 0 is no record. The test has to come before channel_field, which derives
// an offset from the slot.
bool is_record_slot(int slot) {
    return slot >= 1 && slot <= MAX_CHANNEL_SLOTS;
}

// The eight digits as MHz; the low bands have no hundreds digit to show.
void show_frequency(int row, int column, std::string_view digits) {
    const auto shown =
        static_cast<std::size_t>(bandsplit_integer_digits(field_char(*workspace, wsf::bandsplit)));
    // Leading integer digits that the band does not show are skipped. With three stored and two
    // shown, "04512500" starts at its second character and prints as "45.12500".
    std::string text{digits.substr(FREQUENCY_INTEGER_DIGITS - shown, shown)};
    text += '.';
    text += digits.substr(FREQUENCY_INTEGER_DIGITS, FREQUENCY_DECIMALS);
    // The characters come from a file or a radio: shown as they are, so a
    // stray control byte cannot move the cursor.
    put_text_raw(row, column, text);
}

// The tone that stands for a stored value: its row's standard tone, or
// the tone the radio would really make of it.
int shown_cg_tone(int tone) {
    // Two passes, so that a value which is some row's own tone wins over an earlier row that
    // merely lists it as the alternative.
    for (const CgToneRow& row : CG_TONE_TABLE)
        if (row.tone == tone) return tone;
    for (const CgToneRow& row : CG_TONE_TABLE)
        if (row.alternative == tone) return row.tone;
    return nearest_possible_tone(tone);
}

// A cg_index outside the table would make the entry's text come from
// elsewhere in the workspace, or from before it.
bool is_cg_entry(int entry) {
    return entry >= 1 && entry <= wsf::CG_TABLE_ENTRIES;
}

void show_bad_cg_pointer(int entry) {
    print_here(entry >= 0 && entry <= 99 ? format("Invalid CG_PTR: %02d", entry)
                                         : std::string("Invalid CG_PTR: ??"));
}

std::string_view cg_half_text(CgHalf half, int entry) {
    return field_text(*workspace,
                      half == CgHalf::transmit ? wsf::cg_entry_tx(entry) : wsf::cg_entry_rx(entry));
}

// The half's tone code, or two blanks.
std::string_view cg_tone_code_text(std::string_view four) {
    // The view points into the constant table and takes exactly two characters, so it stays valid
    // after the return.
    const int i = cg_tone_row(parse_cg_tone(four));
    return i == NO_CG_TONE_ROW ? std::string_view("  ")
                               : std::string_view(CG_TONE_TABLE[i].code, 2);
}

// The three digits of a DCG code, or "???".
std::string dcg_code_text(std::string_view three) {
    const int code = parse_dcg_code(three);
    return code != 0 ? format("%03d", code) : std::string("???");
}

// One half of an entry at the cursor. A channel's view of a NONE half
// keeps the entry number in sight.
void show_half_here(std::string_view half, int entry, bool for_channel) {
    // The half must not be empty, since its first character decides the form: a digit for a tone,
    // D for a DCG code, N for none.
    const char kind = half[0];
    // Each piece where the previous one ended: the codes' offsets belong to
    // the CG table page's columns.
    if (is_digit(kind)) {
        print_here(format("TCG (%02d) ", entry));
        // Both cursor values are read before the call prints, so the frequency starts right after
        // the entry number. Entry 5 with a tone shown as 1000 gives "TCG (05) 100.0 Hz " and then
        // the tone code.
        show_cg_tone_frequency(cursor_row(), cursor_column(), half);
        print_here(" Hz ");
        print_here(cg_tone_code_text(half));
    } else if (kind == 'D') {
        print_here(format("DCG (%02d) ", entry));
        print_here(dcg_code_text(half.substr(1, 3)));
    } else if (kind == 'N') {
        print_here(for_channel ? format("    (%02d) None", entry) : std::string("None"));
    } else {
        print_here(format("Invalid CG code: %#02x", unsigned(std::uint8_t(kind))));
    }
}

// The CG entry half that a channel points at, at the cursor.
void show_channel_cg_half(int slot, CgHalf half) {
    const int entry = field_number(*workspace, channel_field(slot, chf::cg_index));
    if (!is_cg_entry(entry)) {
        show_bad_cg_pointer(entry);
        return;
    }
    show_half_here(cg_half_text(half, entry), entry, true);
}

// Entries 1-16 fill page 1 in two columns of eight, 17-30 page 2 in two
// columns of seven.
struct CgEntryPlace {
    int row;
    int column;
};

CgEntryPlace cg_entry_place(int entry) {
    // Entry 9 has index 8 in columns of eight, so it lands on row 11, column 42. Entry 24 has
    // index 7 in columns of seven and lands in the same place on page 2. Callers check the entry
    // first; 0 would give a row above the table.
    const int index = entry <= 16 ? entry - 1 : entry - 17;
    const int half_size = entry <= 16 ? 8 : 7;
    return {11 + index % half_size, index < half_size ? 2 : 42};
}

}  // namespace

int signalling_type_index(char signalling_type, char nova_variant) {
    switch (signalling_type) {
        case 'S':
            return 0;
        case 'T':
            return 1;
        case 'G':
            // Any variant other than P takes the second of the pair. The result indexes
            // SIGNALLING_TYPE_CHOICES, so these numbers and the order of that table must change
            // together.
            return nova_variant == 'P' ? 2 : 3;
        case 'H':
            return nova_variant == 'P' ? 4 : 5;
        default:
            return SIGNALLING_TYPE_NONE;
    }
}

void show_workspace_text(int row, int column, Field field) {
    if (!workspace || field.offset >= WORKSPACE_SIZE) return;
    std::string_view text = field_text(*workspace, field);
    // A field that starts inside the workspace may still reach past its end: ten characters
    // beginning four bytes before the end are cut to four.
    text = text.substr(0, std::min<std::size_t>(text.size(), WORKSPACE_SIZE - field.offset));
    // The text stops at the first zero byte; without one, find gives npos and substr keeps it
    // whole.
    put_text_raw(row, column, text.substr(0, text.find('\0')));
}

void show_channel_text(int row, int column, int slot, Field channel_field_in_record) {
    if (!workspace) return;
    // The field offset here is relative to the record, so it is checked against the record size
    // before the slot is added. Question marks fill the field's width in place of older text.
    if (!is_record_slot(slot) || channel_field_in_record.offset >= CHANNEL_RECORD_SIZE) {
        print_at(row, column, std::string(channel_field_in_record.width, '?'));
        return;
    }
    show_workspace_text(row, column, channel_field(slot, channel_field_in_record));
}

void show_channel_label(int row, int column, int slot) {
    if (!workspace) return;
    // Slot 0 has a label of its own, "00". Above that the limit is usable_slot_count for this
    // workspace, not MAX_CHANNEL_SLOTS as in the other channel displays.
    if (slot == 0)
        print_at(row, column, "00");
    else if (slot >= 1 && slot <= usable_slot_count(*workspace))
        show_workspace_text(row, column, channel_field(slot, chf::label));
    else
        print_at(row, column, "??");
}

void show_rx_frequency(int row, int column, int slot) {
    if (!workspace) return;
    const std::string_view f =
        is_record_slot(slot) ? field_text(*workspace, channel_field(slot, chf::rx_frequency)) : "";
    // A receive frequency that begins with "00" counts as none, as does one whose first character
    // is no digit. Only the start is tested; the other characters are printed as stored.
    if (f.empty() || !is_digit(f[0]) || f.starts_with("00"))
        print_at(row, column, NO_FREQUENCY);
    else
        show_frequency(row, column, f);
}

void show_tx_frequency(int row, int column, int slot) {
    if (!workspace) return;
    const std::string_view f =
        is_record_slot(slot) ? field_text(*workspace, channel_field(slot, chf::tx_frequency)) : "";
    // Unlike the receive side, leading zeros do not mean none here: a transmit frequency starting
    // with "00" is shown as a number.
    if (f.empty() || !is_digit(f[0]))
        print_at(row, column, NO_FREQUENCY);
    else
        show_frequency(row, column, f);
}

void show_enabled_disabled(int row, int column, Field field) {
    show_choice_value(row, column, field.offset, ENABLED_DISABLED_CHOICES);
}

void show_bandsplit_name(int row, int column) {
    if (!workspace) return;
    const std::string_view name = bandsplit_name(field_char(*workspace, wsf::bandsplit));
    print_at(row, column, name.empty() ? std::string_view("Invalid Bandsplit") : name);
}

void show_cg_tone_frequency(int row, int column, std::string_view four) {
    const int v = parse_cg_tone(four);
    // Zero means that the characters are no tone. The marks take the same five cells as a real
    // frequency.
    if (v == 0) {
        print_at(row, column, "???.?");
        return;
    }
    const int tone = shown_cg_tone(v);
    // Tones are held in tenths of a hertz: 1318 prints as "131.8" and 670 as "067.0", so the width
    // does not vary.
    print_at(row, column, format("%03d.%d", tone / 10, tone % 10));
}

void show_cg_tone_code(int row, int column, std::string_view four) {
    // column is that of the four-letter CODE heading. Two characters from column + 2, or a DCG
    // code's three from column + 1, both end under its last letter.
    print_at(row, column + 2, cg_tone_code_text(four));
}

void show_dcg_code(int row, int column, std::string_view three) {
    print_at(row, column + 1, dcg_code_text(three));
}

void show_cg_entry_text(CgHalf half, int entry) {
    if (!workspace) return;
    if (!is_cg_entry(entry)) {
        show_bad_cg_pointer(entry);
        return;
    }
    show_half_here(cg_half_text(half, entry), entry, false);
}

void show_cg_table_entry(int entry, std::string_view eight) {
    if (!is_cg_entry(entry)) return;
    std::string text{eight.substr(0, 8)};
    // Padding guarantees two halves of four characters. An empty text thus has a blank as its kind
    // and is reported as invalid code 0x20.
    text.resize(8, ' ');
    const std::string_view tx = std::string_view(text).substr(0, 4);
    const std::string_view rx = std::string_view(text).substr(4, 4);
    const auto [row, c] = cg_entry_place(entry);

    // Blanks the entry's 37 cells so that a short form such as "None" leaves nothing of a longer
    // one. The Rx code ends in the last of these cells, at c + 36.
    print_at(row, c, format("%02d)", entry) + std::string(34, ' '));
    // The transmit half alone decides how both halves are read; the receive half's own kind is not
    // looked at.
    const char kind = tx[0];
    if (is_digit(kind)) {
        print_at(row, c + 6, "TCG");
        show_cg_tone_frequency(row, c + 12, tx);
        show_cg_tone_code(row, c + 19, tx);
        show_cg_tone_frequency(row, c + 26, rx);
        show_cg_tone_code(row, c + 33, rx);
    } else if (kind == 'D') {
        print_at(row, c + 6, "DCG");
        show_dcg_code(row, c + 19, tx.substr(1, 3));
        show_dcg_code(row, c + 33, rx.substr(1, 3));
    } else if (kind == 'N') {
        print_at(row, c + 6, "None");
    } else {
        print_at(row, c + 12, format("Invalid CG code: %#02x", unsigned(std::uint8_t(kind))));
    }
}

void show_cg_table_page(int first) {
    if (!workspace) return;
    for (int column : {2, 42}) {
        print_at(7, column, "CG   MODE   Tx     Tx     Rx     Rx");
        print_at(8, column, "#           Freq   CODE   Freq   CODE");
    }
    // Page 2 has a row fewer than page 1: blank every place first so that
    // turning the page leaves nothing of the other one behind.
    for (int row = 11; row <= 18; ++row)
        for (int column : {2, 42}) print_at(row, column, std::string(CG_ENTRY_SPAN, ' '));
    // A first of 1 covers entries 1 to 16, and 17 covers 17 to 30 because the table ends before
    // 32.
    const int last = std::min(first + 15, wsf::CG_TABLE_ENTRIES);
    for (int entry = std::max(first, 1); entry <= last; ++entry)
        show_cg_table_entry(entry, field_text(*workspace, wsf::cg_entry(entry)));
}

void show_tx_cg_text(int row, int column, int slot) {
    if (!workspace) return;
    // Blanking comes before the slot test, so a bad slot leaves an empty area and not the previous
    // channel's text. Printing the blanks moves the cursor, hence the move back to the start.
    print_at(row, column, std::string(20, ' '));
    move_cursor(row, column);
    if (!is_record_slot(slot)) return;
    const char tx_cg = field_char(*workspace, channel_field(slot, chf::tx_cg));
    if (tx_cg == 'D')
        print_here("Disabled            ");
    else if (tx_cg == 'E')
        show_channel_cg_half(slot, CgHalf::transmit);
    else
        print_here(format("Invalid TX_CG: %#02x", unsigned(std::uint8_t(tx_cg))));
}

void show_rx_squelch_text(int row, int column, int slot, int gap) {
    if (!workspace) return;
    // The two-tone text is longer than 24 cells: the blanks cover it too, so
    // that nothing of it is left when a shorter text follows.
    const int span = std::max(24 + std::max(gap, 0), RX_SQUELCH_SX_WIDTH);
    print_at(row, column, std::string(std::size_t(span), ' '));
    move_cursor(row, column);
    if (!is_record_slot(slot)) return;
    const Workspace& ws = *workspace;
    switch (field_char(ws, channel_field(slot, chf::rx_squelch))) {
        case 'C':
            print_here("CS");
            break;
        case 'Q': {
            const char code = field_char(ws, channel_field(slot, chf::sx_code));
            // Dual call is a setting of the whole workspace and is tested first; while it is E,
            // the channel's own code is not considered.
            if (field_char(ws, wsf::sx_dual_call) == 'E') {
                print_here("SX    DUAL CALL");
            } else if (code == '1' || code == '2') {
                const Field a = code == '1' ? wsf::sx_code1_tone_a : wsf::sx_code2_tone_a;
                const Field b = code == '1' ? wsf::sx_code1_tone_b : wsf::sx_code2_tone_b;
                print_here(format("SX  (%c) (A)", code));
                show_sx_tone(cursor_row(), cursor_column(), field_text(ws, a));
                print_here(" (B)");
                show_sx_tone(cursor_row(), cursor_column(), field_text(ws, b));
            } else {
                print_here(format("Invalid SX_PTR: %#02x", unsigned(std::uint8_t(code))));
            }
            break;
        }
        case 'P':
            print_here("CG ");
            // The CG text starts at a fixed column, not at the cursor. With a gap of 0 that is one
            // blank after "CG ", and a larger gap pushes it right by as many cells.
            print_at(row, column + 4 + gap, std::string(20, ' '));
            move_cursor(row, column + 4 + gap);
            show_channel_cg_half(slot, CgHalf::receive);
            break;
        // An unknown squelch code leaves the blanked area empty, whereas show_tx_cg_text prints a
        // message for its unknown code.
        default:
            break;
    }
}

void show_sx_tone(int row, int column, std::string_view five) {
    const std::int32_t v = parse_sx_tone(five);
    // Positive values are tenths of a hertz, so 3500 prints as "0350.0"; zero is no tone and a
    // negative value is unreadable text. All three forms take six cells and overwrite one another
    // fully.
    if (v > 0)
        print_at(row, column, format("%04d.%d", int(v / 10), int(v % 10)));
    else if (v == 0)
        print_at(row, column, "None  ");
    else
        print_at(row, column, "????.?");
}

void show_sx_tone_code(int row, int column, std::string_view five) {
    const std::int32_t v = parse_sx_tone(five);
    const int code = v > 0 ? sx_tone_code(v) : 0;
    // Without a tone, or for a tone that has no code, three blanks erase the code shown before.
    print_at(row, column, code != 0 ? format("%03d", code) : std::string("   "));
}

void show_signalling_type(int row, int column) {
    if (!workspace) return;
    const int i = signalling_type_index(field_char(*workspace, wsf::signalling_type),
                                        field_char(*workspace, wsf::nova_variant));
    // SIGNALLING_TYPE_NONE is used as an index too, so the choices table must keep an entry for
    // it.
    print_at(row, column, SIGNALLING_TYPE_CHOICES[i].text);
}

void show_man_down_delay(int row, int column) {
    if (!workspace) return;
    const int delay = field_number(*workspace, wsf::man_down_delay);
    const int param = field_number(*workspace, wsf::man_down_param);
    // A decoded 99 plus 9 really is 108 seconds: shown with its three digits.
    print_at(row, column,
             delay < 0 || param < 0 ? std::string("??") : format("%02d", delay + param));
}

}  // namespace qn
