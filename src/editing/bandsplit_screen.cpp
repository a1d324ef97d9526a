// The bandsplit screen: which of the twelve frequency-band variants of the
// radio the workspace describes. The bandsplit is fixed by the radio's RF
// transceiver, so a new one starts the workspace over: every channel and
// the scan list are erased and the serial number becomes the band's
// placeholder.
#include <string>

#include "editing/screens.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {
namespace {

constexpr int LOWBAND_COLUMN = 8;
constexpr int VHF_COLUMN = 31;
constexpr int UHF_COLUMN = 55;

struct Position {
    int row;
    int column;
    char code;
};

// Enter walks them in this order: the VHF column top to bottom, then UHF,
// then LOWBAND.
constexpr int POSITION_COUNT = 12;
constexpr Position POSITIONS[POSITION_COUNT] = {
    {10, VHF_COLUMN, '1'},     {12, VHF_COLUMN, '2'},     {14, VHF_COLUMN, '9'},
    {16, VHF_COLUMN, '8'},     {18, VHF_COLUMN, '3'},     {10, UHF_COLUMN, '4'},
    {12, UHF_COLUMN, '5'},     {14, UHF_COLUMN, '6'},     {16, UHF_COLUMN, '7'},
    {10, LOWBAND_COLUMN, 'A'}, {12, LOWBAND_COLUMN, 'B'}, {14, LOWBAND_COLUMN, 'C'},
};
constexpr int FIRST_VHF = 0;
constexpr int FIRST_LOWBAND = 9;
constexpr int TOP_OF_LOWBAND = FIRST_LOWBAND;
constexpr int BOTTOM_OF_UHF = 8;
constexpr int NO_POSITION = -1;

constexpr std::string_view CONFIRM_BOX =
    "SELECTING a New BANDSPLIT will Erase|"
    "     All Current Channel Data.||"
    " Press F5 to SELECT New BANDSPLIT.|"
    "   Press F10 to Cancel Request.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "SELECT| BANDSPLIT", "", "", "", "", "   EXIT"};

char band_of(int position) {
    return bandsplit_row(POSITIONS[position].code)->band;
}

// The serial number written with a new bandsplit: the band's serial prefix
// and zeros.
std::string placeholder_serial(char band) {
    std::string serial(band_serial_prefix(band));
    serial.resize(wsf::serial_number.width, '0');
    return serial;
}

int highlight_width(int position) {
    return position >= FIRST_LOWBAND ? 13 : 15;
}

int position_of(char code) {
    for (int p = 0; p < POSITION_COUNT; ++p)
        if (POSITIONS[p].code == code) return p;
    return NO_POSITION;
}

// A bandsplit outside the twelve (a radio whose value was not recognised)
// reads "Invalid Bandsplit", as the value displays show it.
std::string bandsplit_line(char code) {
    const std::string_view name = bandsplit_name(code);
    return "Current Bandsplit = " + std::string(name.empty() ? "Invalid Bandsplit" : name);
}

// The second header line is the screen's own; the help viewer has its own
// use for the message, so it is handed over again at every drawing.
void draw_bandsplit_screen(ScreenTexts& texts, const std::string& title,
                           const std::string& header_line) {
    draw_screen_frame();
    show_screen_title(title);
    show_prompt("Use <ENTER> Key to Change Bandsplit.|Press F5 to Select Bandsplit.");
    texts.message = header_line;
    show_message(texts.message);
    show_status(texts.status);
    print_at(7, LOWBAND_COLUMN, "     LOWBAND");
    print_at(7, VHF_COLUMN, "        VHF");
    print_at(7, UHF_COLUMN, "        UHF");
    for (const Position& p : POSITIONS) print_at(p.row, p.column, bandsplit_name(p.code));
    show_key_labels(LABELS);
}

void set_highlight(int position, bool on) {
    const Position& p = POSITIONS[position];
    if (on)
        highlight_field(p.row, p.column - 1, highlight_width(position));
    else
        unhighlight_field(p.row, p.column - 1, highlight_width(position));
}

// Starts the workspace over for the bandsplit at the position.
void apply_bandsplit(Workspace& ws, int position) {
    const char band = band_of(position);
    set_field_char(ws, wsf::bandsplit, POSITIONS[position].code);
    set_field_char(ws, wsf::band, band);
    set_field(ws, wsf::serial_number, placeholder_serial(band));
    print_at(frame::SERIAL_ROW, frame::ID_COLUMN, placeholder_serial(band));
    const int slots = usable_slot_count(ws);
    for (int slot = 1; slot <= slots; ++slot) reset_channel_record(slot, channel_record(ws, slot));
    set_field(ws, wsf::scan_list, std::string(wsf::scan_list.width, '0'));
    // No channel is left; the count says so rather than the old number.
    set_field_number(ws, wsf::channel_count, 0);
}

}  // namespace

ScreenOutcome run_bandsplit_screen(std::string_view title_prefix, ScreenTexts texts) {
    Workspace& ws = *workspace;
    const std::string title = make_title(title_prefix, "/BANDSPLIT");
    texts.status.clear();
    int current = position_of(field_char(ws, wsf::bandsplit));
    int cursor = current == NO_POSITION ? FIRST_VHF : current;
    std::string header_line = bandsplit_line(field_char(ws, wsf::bandsplit));
    draw_bandsplit_screen(texts, title, header_line);

    ScreenResult result = ScreenResult::ok;
    for (bool running = true; running;) {
        set_highlight(cursor, true);
        const int key_code = get_key();
        const bool defined = key_code == key::ENTER || key_code == key::TAB ||
                             key_code == key::SHIFT_TAB || key_code == key::HOME ||
                             key_code == key::END || key_code == key::F1 || key_code == key::F5 ||
                             key_code == key::F10 || key_code == key::ESC;
        if (!defined) {
            texts.status = NOT_VALID_ENTRY;
            show_status(texts.status);
            continue;
        }
        set_highlight(cursor, false);
        if (!texts.status.empty()) {
            texts.status.clear();
            show_status(texts.status);
        }

        switch (key_code) {
            case key::ENTER:
            case key::TAB:
                cursor = (cursor + 1) % POSITION_COUNT;
                break;
            case key::SHIFT_TAB:
                cursor = (cursor + POSITION_COUNT - 1) % POSITION_COUNT;
                break;
            case key::HOME:
                cursor = TOP_OF_LOWBAND;
                break;
            case key::END:
                cursor = BOTTOM_OF_UHF;
                break;
            case key::F1: {
                const ScreenResult r = show_help(texts, "CHGBSPLM.HLP", "CHGBSPLM.HLP",
                                                 "CHGBSPLK.HLP", "OTHER.HLP", "/HELP", title);
                if (r == ScreenResult::escape) {
                    result = ScreenResult::escape;
                    running = false;
                } else {
                    draw_bandsplit_screen(texts, title, header_line);
                }
                break;
            }
            case key::F5: {
                if (cursor == current) break;
                const std::string keys = {char(key::F5), char(key::F10)};
                int pressed = 0;
                if (show_message_box(texts, CONFIRM_BOX, keys, &pressed) != ScreenResult::ok ||
                    pressed != key::F5)
                    break;
                apply_bandsplit(ws, cursor);
                header_line = bandsplit_line(POSITIONS[cursor].code);
                texts.message = header_line;
                show_message(texts.message);
                current = cursor;
                break;
            }
            case key::F10:
                running = false;
                break;
            case key::ESC:
                result = ScreenResult::escape;
                running = false;
                break;
        }
    }
    texts.message.clear();
    return {result, std::move(texts)};
}

}  // namespace qn
