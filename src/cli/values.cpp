// The plain-words forms of a workspace for show, export and diff. The
// values come from the screens' own displays, drawn into the in-memory
// screen and read back, so a value reads here as the screen shows it.
#include <cstdio>
#include <string>
#include <utility>

#include "cli/cli.h"
#include "core/text.h"
#include "editing/per_channel_fields.h"
#include "featurelist/feature_list.h"
#include "platform/cp437.h"
#include "ui/displays.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"

namespace qn::cli {

std::string shown_text(std::string_view raw) {
    // The result can have more bytes than raw, as a CP437 character above 0x7F takes two or three
    // in UTF-8. Anything that counts screen columns has to work on the raw text.
    return platform::cp437_to_utf8(raw);
}

namespace {

// This is also the first row of the work area, so drawn() wipes part of any page standing there.
// Code that draws a whole page has to read it back before drawn() is used again.
constexpr int SCRATCH_ROW = frame::WORK_FIRST_ROW;
// read_screen_text reads up to column 78.
constexpr int READABLE_COLUMNS = SCREEN_COLS - 1;

// The displays read the global workspace: they are pointed at `ws` for a
// while, and the screen is put back afterwards.
class Showing {
public:
    // The initialisers save the pointer and the screen before the body changes either. The cast is
    // needed because the global pointer is not const; whatever is drawn during a Showing may only
    // read the workspace, since the caller's object may be const. It must also outlive the
    // Showing.
    explicit Showing(const Workspace& ws)
        : saved_workspace_(workspace), saved_screen_(platform::screen_state()) {
        workspace = const_cast<Workspace*>(&ws);
        clear_screen();
    }
    // Restoring in the destructor covers early returns and exceptions too. Nested Showings unwind
    // in reverse order, each putting back what it found.
    ~Showing() {
        workspace = saved_workspace_;
        platform::screen_state() = saved_screen_;
    }
    // A copy would restore the saved state a second time, at a moment when something else may be
    // showing.
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

private:
    Workspace* saved_workspace_;
    platform::ScreenState saved_screen_;
};

// Reads one stretch of a screen row as UTF-8 words: blanks at the ends go, and runs of blanks
// inside shrink to one.
std::string screen_words(int row, int column, int width) {
    std::string raw;
    read_screen_text(row, column, raw, width);
    // Cells line values up on the screen; in words one blank between is enough.
    std::string words;
    // A blank is added only after a character that is not one, so "12   sec" becomes "12 sec".
    for (char c : trim(shown_text(raw)))
        if (c != ' ' || words.empty() || words.back() != ' ') words += c;
    return words;
}

// What a display draws on a blank scratch row.
template <typename Draw>
std::string drawn(Draw draw) {
    // Clearing first keeps the tail of a longer earlier value from being read as part of this one.
    // Only this row is read back, so a display passed here must keep to one row.
    clear_work_rows(SCRATCH_ROW, 1);
    draw(SCRATCH_ROW, 0);
    return screen_words(SCRATCH_ROW, 0, READABLE_COLUMNS);
}

std::string label_name(std::string_view label) {
    // Turns a screen label with its dot leader into a plain name: "MIC GAIN ..... " is trimmed,
    // loses its dots and then the blank before them, leaving "MIC GAIN".
    std::string name = trim(label);
    while (!name.empty() && name.back() == '.') name.pop_back();
    return trim(name);
}

// Chooses how option_value turns a field into words. A new kind needs a case there, or its value
// comes out empty.
enum class Kind { text, switch_, bandsplit, signalling, scan_type, man_down_delay, capacity };

// For bandsplit, signalling and man_down_delay the field is not passed on: those displays take
// only a position.
struct OptionField {
    std::string_view name;
    Field field;
    Kind kind;
};

// The order here is the order of the output. The names appear in the output and label the
// differences, so renaming a row changes what a script reading them sees.
constexpr OptionField OPTIONS[] = {
    {"CUSTOMER ID", wsf::customer_id, Kind::text},
    {"SERIAL NUMBER", wsf::serial_number, Kind::text},
    {"MODEL NUMBER", wsf::model_number, Kind::text},
    {"CONTROLLER VERSION", wsf::controller_version, Kind::text},
    {"BANDSPLIT", wsf::bandsplit, Kind::bandsplit},
    {"CHANNEL CAPACITY", wsf::channel_capacity, Kind::capacity},
    {"CHANNEL COUNT", wsf::channel_count, Kind::text},
    {"ALL ALERT TONES", wsf::all_alert_tones, Kind::switch_},
    {"POWER UP ALERT TONE", wsf::power_up_alert_tone, Kind::switch_},
    {"SEQUITONE-XT AUTO RESET", wsf::sx_auto_reset, Kind::switch_},
    {"CHANNEL BUSY LIGHT", wsf::channel_busy_light, Kind::switch_},
    {"TRANSMIT LIGHT", wsf::transmit_light, Kind::switch_},
    {"BATTERY SAVER", wsf::battery_saver, Kind::switch_},
    {"CLONING", wsf::cloning, Kind::switch_},
    {"CRA DISPLAY FLIP", wsf::cra_display_flip, Kind::switch_},
    {"DISPLAY FLIP", wsf::display_flip, Kind::switch_},
    {"TIME OUT TIMER (sec)", wsf::time_out_timer, Kind::text},
    {"SCAN TYPE", wsf::scan_type, Kind::scan_type},
    {"PRIORITY CHANNEL", wsf::priority_channel, Kind::text},
    {"FIXED PRIORITY", wsf::fixed_priority, Kind::switch_},
    {"TALK BACK SCAN", wsf::talkback_scan, Kind::switch_},
    {"USER SCAN PROGRAM", wsf::user_scan_program, Kind::switch_},
    {"SCAN LIST", wsf::scan_list, Kind::text},
    {"SCAN HANG TIME", wsf::scan_hang_time, Kind::text},
    {"CARRIER SQUELCH SETTING", wsf::carrier_squelch_setting, Kind::text},
    {"TONE SQUELCH SETTING", wsf::tone_squelch_setting, Kind::text},
    {"SCAN SQUELCH SETTING", wsf::scan_squelch_setting, Kind::text},
    {"VOLUME SETTING", wsf::volume_setting, Kind::text},
    {"CRA VOLUME SETTING", wsf::cra_volume_setting, Kind::text},
    {"BAND", wsf::band, Kind::text},
    {"NARROW DEVIATION", wsf::narrow_deviation, Kind::text},
    {"CG DEVIATION", wsf::cg_deviation, Kind::text},
    {"MIC GAIN", wsf::mic_gain, Kind::text},
    {"SEQUITONE-XT CODE 1", wsf::sx_code1_value, Kind::text},
    {"SEQUITONE-XT CODE 2", wsf::sx_code2_value, Kind::text},
    {"GROUP CALL 1", wsf::group_call_1, Kind::switch_},
    {"GROUP CALL 2", wsf::group_call_2, Kind::switch_},
    {"DUAL CALL", wsf::sx_dual_call, Kind::switch_},
    {"UNIT ID", wsf::unit_id, Kind::text},
    {"DTMF", wsf::dtmf, Kind::switch_},
    {"EMERGENCY", wsf::emergency, Kind::switch_},
    {"SINGLETONE", wsf::singletone, Kind::switch_},
    {"SIGNALLING TYPE", wsf::signalling_type, Kind::signalling},
    {"LIVE MIC", wsf::live_mic, Kind::switch_},
    {"LIVE MIC TIME", wsf::live_mic_time, Kind::text},
    {"MAN DOWN", wsf::man_down, Kind::switch_},
    {"MAN DOWN DELAY", wsf::man_down_delay, Kind::man_down_delay},
};

// Serves both the header and the channel records. For a channel the field is relative to the
// record, and channel_field() places it in a slot.
struct RawField {
    std::string_view name;
    Field field;
};

// The header's other fields, compared as their characters.
constexpr RawField RAW_OPTIONS[] = {
    {"SCAN OPTION 3B", wsf::scan_option_3b},
    {"PARAM 44", wsf::param_44},
    {"PARAM 46", wsf::param_46},
    {"PARAM 48", wsf::param_48},
    {"PARAM 49", wsf::param_49},
    {"PARAM 4D", wsf::param_4d},
    {"PARAM 50", wsf::param_50},
    {"PARAM 6E", wsf::param_6e},
    {"PARAM 74", wsf::param_74},
    {"PARAM 77", wsf::param_77},
    {"PARAM 7A", wsf::param_7a},
    {"PARAM 83", wsf::param_83},
    {"FLAG 85", wsf::flag_85},
    {"RESERVED 086", wsf::reserved_086},
    {"RESERVED 0BE", wsf::reserved_0be},
    {"CG TABLE SIZE", wsf::cg_table_size},
    {"CG ENTRY WIDTH", wsf::cg_entry_width},
    {"SIGNALLING DEVIATION A", wsf::signalling_deviation_a},
    {"SIGNALLING DEVIATION B", wsf::signalling_deviation_b},
    {"SIGNALLING DEVIATION C", wsf::signalling_deviation_c},
    {"FRONT COVER FLAGS A", wsf::front_cover_flags_a},
    {"DTMF OPTION 277", wsf::dtmf_option_277},
    {"DTMF OPTION 278", wsf::dtmf_option_278},
    {"DTMF OPTION 279", wsf::dtmf_option_279},
    {"DTMF PRE EMPHASIS", wsf::dtmf_pre_emphasis},
    {"DTMF AUTO PTT", wsf::dtmf_auto_ptt},
    {"DTMF TONE TYPE", wsf::dtmf_tone_type},
    {"DTMF AUTODIAL", wsf::dtmf_autodial},
    {"DTMF ANI", wsf::dtmf_ani},
    {"DTMF TONE ON TIME", wsf::dtmf_tone_on_time},
    {"DTMF TONE OFF TIME", wsf::dtmf_tone_off_time},
    {"PRETIME", wsf::pretime},
    {"EMERGENCY SIDETONES", wsf::emergency_sidetones},
    {"TRANSMIT LIGHT EMERGENCY", wsf::transmit_light_emergency},
    {"EMERGENCY REVERT", wsf::emergency_revert},
    {"HIGH RATE SIGNALLING", wsf::high_rate_signalling},
    {"UNIT ID SIDETONES", wsf::unit_id_sidetones},
    {"TX UNIT ID", wsf::tx_unit_id},
    {"REENABLE ON REVERT", wsf::reenable_on_revert},
    {"EMERGENCY PRIORITY", wsf::emergency_priority},
    {"REVERT WARNING TONE", wsf::revert_warning_tone},
    {"SIGNALLING FLAGS 298", wsf::signalling_flags_298},
    {"NOVA VARIANT", wsf::nova_variant},
    {"SILENT EMERGENCY", wsf::silent_emergency},
    {"DATA OPERATED SQUELCH", wsf::data_operated_squelch},
    {"IMPOLITE COUNT", wsf::impolite_count},
    {"POLITE COUNT", wsf::polite_count},
    {"SIGNALLING PARAMS", wsf::signalling_params},
    {"EMERGENCY REVERT CHANNEL", wsf::emergency_revert_channel},
    {"SIGNALLING WORD A", wsf::signalling_word_a},
    {"SIGNALLING WORD B", wsf::signalling_word_b},
    {"RESERVED 2C3", wsf::reserved_2c3},
    {"SINGLETONE DURATION", wsf::singletone_duration},
    {"SINGLETONE SIDETONE", wsf::singletone_sidetone},
    {"SINGLETONE TONE TYPE", wsf::singletone_tone_type},
    {"RESERVED 2FA", wsf::reserved_2fa},
    {"MAN DOWN WARNING TONE", wsf::man_down_warning_tone},
    {"MAN DOWN PARAM", wsf::man_down_param},
    {"CHANNEL SLOTS", wsf::channel_slots},
    {"CHANNEL RECORD WIDTH", wsf::channel_record_width},
};

// A channel record's values that follow from its frequencies and the band,
// compared as their characters.
constexpr RawField RAW_CHANNEL_FIELDS[] = {
    {"TX DEVIATION LEVEL", chf::tx_deviation_level},
    {"CG DEVIATION LEVEL", chf::cg_deviation_level},
    {"SECOND INJECTION", chf::second_injection},
    {"PRESCALER", chf::prescaler},
    {"INJECTION SWITCH", chf::injection_switch},
    {"TX FLAG 37", chf::tx_flag_37},
    {"RX FLAG 38", chf::rx_flag_38},
    {"RX STEP", chf::rx_step},
    {"TX STEP", chf::tx_step},
    {"RX RANGE", chf::rx_range},
    {"TX RANGE", chf::tx_range},
    {"CLOCK HARMONIC", chf::clock_harmonic},
    {"RESERVED 45", chf::reserved_45},
};

// The displays and the direct reads below go through the global workspace, so a Showing must be
// alive when this is called.
std::string option_value(const OptionField& o) {
    switch (o.kind) {
        case Kind::text:
            return drawn([&](int r, int c) { show_workspace_text(r, c, o.field); });
        case Kind::switch_:
            return drawn([&](int r, int c) { show_enabled_disabled(r, c, o.field); });
        case Kind::bandsplit:
            return drawn([](int r, int c) { show_bandsplit_name(r, c); });
        case Kind::signalling:
            return drawn([](int r, int c) { show_signalling_type(r, c); });
        case Kind::man_down_delay:
            return drawn([](int r, int c) { show_man_down_delay(r, c); });
        case Kind::scan_type:
            for (const Choice& choice : SCAN_TYPE_CHOICES)
                if (choice.code == field_char(*workspace, o.field)) return trim(choice.text);
            return "??";
        case Kind::capacity:
            switch (field_char(*workspace, o.field)) {
                case 'N':
                    return "99 slots";
                case 'S':
                    return "16 slots";
                default:
                    return "??";
            }
    }
    // Reached only with a value that is no Kind.
    return {};
}

// Column names of the per-channel screen's twelve values, frequencies in MHz.
std::vector<std::string> channel_columns() {
    // Built in the order of per_channel::FIELDS, which is what lets channel_values pair names with
    // values by index.
    std::vector<std::string> names;
    for (int f = 0; f < per_channel::FIELD_COUNT; ++f) {
        std::string name = label_name(per_channel::FIELDS[f].label);
        // The unit goes into the name because the value is taken from the screen as it stands.
        if (f == per_channel::RX_FREQUENCY_FIELD || f == per_channel::TX_FREQUENCY_FIELD)
            name += " (MHz)";
        names.push_back(name);
    }
    return names;
}

// The rest of a header or channel record that no named value shows: any
// difference there is still reported, by its offset.
void compare_bytes(std::string_view where, const std::uint8_t* a, const std::uint8_t* b,
                   std::size_t size, std::size_t base, std::vector<Difference>& out) {
    // Gathers neighbouring differing bytes into one entry. With base 0 and differences at 0x10,
    // 0x11 and 0x12, i is 0x10 and end stops at 0x13, which gives "bytes 0x010-0x012".
    for (std::size_t i = 0; i < size; ++i) {
        if (a[i] == b[i]) continue;
        std::size_t end = i;
        while (end < size && a[end] != b[end]) ++end;
        char name[48];
        std::snprintf(name, sizeof name, "bytes 0x%03zX-0x%03zX", base + i, base + end - 1);
        out.push_back({std::string(where), name,
                       shown_text({reinterpret_cast<const char*>(a + i), end - i}),
                       shown_text({reinterpret_cast<const char*>(b + i), end - i})});
        // The loop's ++i then skips the byte at end, and rightly so: it is either equal on both
        // sides or past the end.
        i = end;
    }
}

std::string slot_label(const Workspace& ws, int slot) {
    // The characters as stored, not converted, so labels are matched on their raw form; shown_text
    // is applied only for printing.
    return std::string(field_text(ws, channel_field(slot, chf::label)));
}

}  // namespace

namespace {

std::vector<NamedValue> options_of(const Workspace& ws, bool every_field) {
    // Must come before the first drawn(), as the displays take their values from the global
    // workspace.
    Showing showing(ws);
    std::vector<NamedValue> values;
    // The tables and loops below do not depend on the contents of ws, so two calls with the same
    // every_field give lists of equal length and order. compare_workspaces relies on this.
    for (const OptionField& o : OPTIONS) values.push_back({std::string(o.name), option_value(o)});
    for (int k = 1; k <= wsf::CG_TABLE_ENTRIES; ++k) {
        char name[32];
        // Entries count from 1 and are padded to two digits, as in "CG TABLE ENTRY 07".
        std::snprintf(name, sizeof name, "CG TABLE ENTRY %02d", k);
        // show_cg_entry_text takes no position and so the cursor is put on the scratch row first;
        // otherwise the text could land outside the row that is read back.
        const std::string tx = drawn([&](int r, int c) {
            move_cursor(r, c);
            show_cg_entry_text(CgHalf::transmit, k);
        });
        const std::string rx = drawn([&](int r, int c) {
            move_cursor(r, c);
            show_cg_entry_text(CgHalf::receive, k);
        });
        values.push_back({name, "Tx " + tx + " / Rx " + rx});
    }
    // Phone numbers count from 0, unlike the table entries above.
    for (int k = 0; k < wsf::PHONE_NUMBERS; ++k)
        values.push_back({"PHONE NUMBER " + std::to_string(k), drawn([&](int r, int c) {
                              show_workspace_text(r, c, wsf::phone_number(k));
                          })});
    const std::pair<std::string_view, Field> tones[] = {
        {"SEQUITONE-XT CODE 1 TONE A", wsf::sx_code1_tone_a},
        {"SEQUITONE-XT CODE 1 TONE B", wsf::sx_code1_tone_b},
        {"SEQUITONE-XT CODE 2 TONE A", wsf::sx_code2_tone_a},
        {"SEQUITONE-XT CODE 2 TONE B", wsf::sx_code2_tone_b},
    };
    // show_sx_tone is handed the stored text itself, not a field, so it is fetched here. During
    // the Showing *workspace is ws.
    for (const auto& [name, field] : tones)
        values.push_back({std::string(name), drawn([&, field = field](int r, int c) {
                              show_sx_tone(r, c, field_text(*workspace, field));
                          })});
    // The string gives the key for each index in keypad order: k = 8 is "9", k = 9 is "*", k = 10
    // is "0" and k = 11 is "#".
    for (int k = 0; k < 12; ++k)
        values.push_back(
            {"SINGLETONE TONE " + std::string(1, "123456789*0#"[k]),
             drawn([&](int r, int c) { show_workspace_text(r, c, wsf::singletone_tone(k)); })});
    // These are stored characters with no display of their own, so they are read straight from ws
    // and asked for only when comparing.
    if (every_field)
        for (const RawField& f : RAW_OPTIONS)
            values.push_back({std::string(f.name), shown_text(field_text(ws, f.field))});
    return values;
}

}  // namespace

std::vector<NamedValue> radio_options(const Workspace& ws) {
    // Leaves out the raw fields, so the list holds just the values that have a display or wording.
    return options_of(ws, false);
}

std::vector<NamedValue> channel_values(const Workspace& ws, int slot) {
    // Held until the values are read back: its end puts the old screen back and the drawn values
    // are gone.
    Showing showing(ws);
    // The values are drawn in one go and then picked up row by row, so old text in the work area
    // has to go first.
    clear_work_area();
    per_channel::show_channel_values(slot);
    const std::vector<std::string> names = channel_columns();
    std::vector<NamedValue> values;
    values.reserve(per_channel::FIELD_COUNT);
    // Each value is read from its field's row, starting at VALUE_COLUMN so that the label is left
    // out. The width ends the read at the same last column as drawn().
    for (int f = 0; f < per_channel::FIELD_COUNT; ++f)
        values.push_back({names[std::size_t(f)],
                          screen_words(per_channel::FIELDS[f].row, per_channel::VALUE_COLUMN,
                                       READABLE_COLUMNS - per_channel::VALUE_COLUMN)});
    return values;
}

// Slots count from 1, and one without a receive frequency counts as unused. The numbers come out
// ascending, which sets the order in which channels are compared.
std::vector<int> programmed_slots(const Workspace& ws) {
    std::vector<int> slots;
    for (int s = 1; s <= usable_slot_count(ws); ++s)
        if (channel_has_rx_frequency(ws, s)) slots.push_back(s);
    return slots;
}

std::vector<Difference> compare_workspaces(const Workspace& a, const Workspace& b) {
    std::vector<Difference> out;
    // Each call has a Showing of its own that ends with it, so the two workspaces are shown one
    // after the other and the global pointer is back in place between them.
    const std::vector<NamedValue> oa = options_of(a, true), ob = options_of(b, true);
    // Pairing by index is right only because both calls pass the same every_field.
    for (std::size_t i = 0; i < oa.size(); ++i)
        if (oa[i].value != ob[i].value) out.push_back({"", oa[i].name, oa[i].value, ob[i].value});
    // Runs only when the named values all agree; otherwise a changed option would be listed twice,
    // by name and again by offset.
    if (out.empty()) compare_bytes("", a.bytes, b.bytes, HEADER_SIZE, 0, out);

    // Channels are paired by label and not by slot, so one that merely moved to another slot is
    // not reported.
    const std::vector<int> sa = programmed_slots(a), sb = programmed_slots(b);
    // Marks the slots of b that have found a partner, so that none is used twice.
    std::vector<bool> matched(sb.size(), false);
    for (int slot : sa) {
        const std::string label = slot_label(a, slot);
        const std::string where = "channel " + shown_text(label);
        // Takes the first free slot of b with the same label. If both sides have two channels
        // labelled "04", the first goes with the first and the second with the second; if b has
        // only one, the second of a is reported as not in use there.
        std::size_t j = 0;
        while (j < sb.size() && (matched[j] || slot_label(b, sb[j]) != label)) ++j;
        // The search ran off the end, so sb[j] must not be touched.
        if (j == sb.size()) {
            out.push_back({where, "CHANNEL", "in use", "not in use"});
            continue;
        }
        matched[j] = true;
        const std::vector<NamedValue> va = channel_values(a, slot), vb = channel_values(b, sb[j]);
        // If the count is still the same after the shown and raw values, the records are compared
        // byte by byte from the label on. Passing the label's offset as base makes the printed
        // offsets count from the start of the record.
        const std::size_t before = out.size();
        for (std::size_t i = 0; i < va.size(); ++i)
            if (va[i].value != vb[i].value)
                out.push_back({where, va[i].name, va[i].value, vb[i].value});
        // These are compared as stored, through the paired slots, since the same channel may sit
        // in different slots on the two sides.
        for (const RawField& f : RAW_CHANNEL_FIELDS) {
            const std::string_view fa = field_text(a, channel_field(slot, f.field));
            const std::string_view fb = field_text(b, channel_field(sb[j], f.field));
            if (fa != fb)
                out.push_back({where, std::string(f.name), shown_text(fa), shown_text(fb)});
        }
        // The slot number itself is only the table position.
        if (out.size() == before)
            compare_bytes(where, channel_record(a, slot) + chf::label.offset,
                          channel_record(b, sb[j]) + chf::label.offset,
                          CHANNEL_RECORD_SIZE - chf::label.offset, chf::label.offset, out);
    }
    // What is left in b has no partner in a. These entries come last, after all those found by
    // walking a.
    for (std::size_t j = 0; j < sb.size(); ++j)
        if (!matched[j])
            out.push_back(
                {"channel " + shown_text(slot_label(b, sb[j])), "CHANNEL", "not in use", "in use"});
    return out;
}

std::string format_differences(const std::vector<Difference>& differences, std::string_view a_name,
                               std::string_view b_name) {
    std::string out;
    // One line per difference. An empty where stands for the radio-wide options: name MIC GAIN,
    // values 3 and 4 and sides A and B give: radio: MIC GAIN: A "3", B "4". Quotes inside a value
    // are not escaped, and an empty list gives an empty text.
    for (const Difference& d : differences) {
        out += d.where.empty() ? "radio" : d.where;
        out += ": " + d.name + ": " + std::string(a_name) + " \"" + d.a + "\", " +
               std::string(b_name) + " \"" + d.b + "\"\n";
    }
    return out;
}

std::string feature_list_text(const Workspace& ws, bool full) {
    // Stays alive over the whole loop, as every page is drawn from the workspace it points at.
    Showing showing(ws);
    // The page count follows from the number of programmed channels, not from the capacity of the
    // table.
    const int channels = int(programmed_slots(ws).size());
    const auto view = full ? feature_list::View::full : feature_list::View::abbreviated;
    const int pages = full ? feature_list::full_page_count(channels)
                           : feature_list::abbreviated_page_count(channels);
    std::string out;
    for (int page = 1; page <= pages; ++page) {
        // A fresh one for each page, so a message from one page cannot appear under the next.
        ScreenTexts texts;  // what the page leaves in the message rows
        clear_work_area();
        feature_list::draw_page(texts, view, page);
        if (page > 1) out += "\n";
        out += "--- page " + std::to_string(page) + " of " + std::to_string(pages) + " ---\n";
        std::vector<std::string> lines;
        for (int row = frame::WORK_FIRST_ROW; row <= frame::WORK_LAST_ROW; ++row) {
            // Read without screen_words: the runs of blanks that it would shrink are what lines up
            // the columns of a page.
            std::string raw;
            read_screen_text(row, 0, raw, READABLE_COLUMNS);
            // Only trailing blanks are dropped; leading ones carry the layout.
            std::string line = shown_text(raw);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            // Blank rows are kept for now. The loops below remove them at the bottom and top of
            // the page, while those between lines stay as spacing.
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
        for (const std::string& line : lines) out += line + "\n";
        // The message is not in the rows read above, so it is added after them and converted to
        // UTF-8 separately.
        if (!texts.message.empty()) out += shown_text(texts.message) + "\n";
    }
    return out;
}

}  // namespace qn::cli
