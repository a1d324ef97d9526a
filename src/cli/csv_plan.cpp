// The channel plan as CSV, for a spreadsheet: one value in words per cell,
// the CG table entry's kind and tones beside its number. Cells a
// spreadsheet would run as a formula are written with a leading apostrophe
// and refused bare on import.
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>

#include "cli/codeplug_text.h"
#include "cli/text_codeplug.h"
#include "core/text.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"

namespace qn::cli {
namespace {

using text::Given;
using text::NamedField;

// The CG table entry a channel names, shown beside its number; the table
// itself is radio-wide and changes only in the YAML codeplug.
constexpr std::string_view CG_KIND = "cg_kind";
constexpr std::string_view CG_TX_HZ = "cg_tx_hz";
constexpr std::string_view CG_RX_HZ = "cg_rx_hz";
constexpr std::string_view DCG_CODE = "dcg_code";

// Shared by the export, which puts an apostrophe before such a cell, and the import, which refuses
// one that comes bare. A character added here changes both sides together; a second list elsewhere
// could make the import refuse what the export wrote.
bool is_formula_start(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// Looks at the first character only: -5 becomes '-5, while 5-5 and an empty cell stay as they are.
// channel_plan_into() takes the apostrophe off again.
std::string guarded(std::string cell) {
    if (!cell.empty() && is_formula_start(cell[0])) cell.insert(0, 1, '\'');
    return cell;
}

// The guard goes on before the quoting, so the apostrophe ends up inside the quotes, where a
// spreadsheet sees it as the cell's first character: =A,"b" is written as "'=A,""b""". Cells
// without a comma, quote or line break are written bare.
std::string csv_cell(const std::string& text) {
    std::string cell = guarded(text);
    if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// The order of the fields here is the order of the exported columns and the order in which the
// import collects a row's values. The pointers are into the table channel_fields() gives, so that
// table must outlive them.
std::vector<const NamedField*> plan_fields() {
    std::vector<const NamedField*> fields;
    for (const NamedField& s : text::channel_fields())
        if (s.in_plan && s.kind != text::Kind::derived) fields.push_back(&s);
    return fields;
}

// A value as the plan writes it: switches as the screens word them.
std::string plan_words(const Given& g) {
    // Bytes that do not make a proper value are still exported, as text when printable and as hex
    // digits otherwise, so that they survive a trip through the spreadsheet. The import knows both
    // prefixes.
    if (g.raw)
        return text::is_printable(g.value) ? "raw:" + g.value : "raw_hex:" + text::hex_of(g.value);
    // The lookup is used unchecked, so the key must be one of the channel fields, as the keys of
    // channel_values_given() are expected to be.
    const NamedField* s = text::find_named_field(text::channel_fields(), g.key);
    if (s->kind == text::Kind::flag) return g.value == "true" ? "Enabled" : "Disabled";
    return g.value;
}

// The four cells that follow cg_entry in a row, in the order of their columns; all empty when the
// channel names no entry of the table.
struct CgCells {
    std::string kind, tx_hz, rx_hz, code;
};

// Takes the bytes of a record, not a slot, so that the import can ask about a channel it is still
// building outside the workspace. The index is two ASCII digits: '0' and '7' give 0 * 10 + 7 = 7.
CgCells cg_cells(const Workspace& ws, const std::uint8_t* record) {
    const int index =
        (record[chf::cg_index.offset] - '0') * 10 + (record[chf::cg_index.offset + 1] - '0');
    // An index of "00", or one past the table, names no entry. The test also keeps cg_entry()
    // below from being asked for a place outside the table.
    if (index < 1 || index > wsf::CG_TABLE_ENTRIES) return {};
    const std::optional<text::CgWords> cg = text::encode_cg(field_text(ws, wsf::cg_entry(index)));
    // An entry that cannot be put in words still shows that it is there: its kind reads "raw" and
    // its tones stay empty.
    if (!cg) return {"raw", "", "", ""};
    return {cg->kind, cg->tx_hz, cg->rx_hz, cg->code};
}

// The cells carry no names, so their order must be that of channel_plan_columns(). Both put the
// four CG cells straight after cg_entry; a change to one needs the same change to the other.
std::vector<std::string> row_of(const Workspace& ws, int slot) {
    std::vector<std::string> cells;
    const std::vector<Given> given = text::channel_values_given(ws, slot, true);
    for (const Given& g : given) {
        cells.push_back(plan_words(g));
        if (g.key == "cg_entry") {
            const CgCells cg = cg_cells(ws, channel_record(ws, slot));
            cells.insert(cells.end(), {cg.kind, cg.tx_hz, cg.rx_hz, cg.code});
        }
    }
    return cells;
}

// --- Reading ---

std::string normal(std::string_view cell) {
    // Spaces around a cell and the case of its letters do not count when the CG cells are compared
    // with the table. The result is for comparing only and is not stored.
    std::string s = trim(cell);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    // 100, 100.0 and 100.00 are the same tone.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        // The loop leaves 100.00 as "100.", so the point goes as well, while 100.50 ends as 100.5.
        // A whole number such as 100 has no point and so keeps its zeros.
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

}  // namespace

// The outer loop makes one row per turn and the inner one a cell per turn. Rows are added to what
// `rows` already holds, and those read before an unclosed quote stay there when false is returned.
// The fleet manifest is read with this too.
bool parse_csv(std::string_view csv, std::vector<CsvRow>& rows, std::string& error) {
    int line = 1;
    std::size_t i = 0;
    while (i < csv.size()) {
        // The row keeps the number of the line it starts on, since a quoted cell may hold line
        // breaks and carry the row over several lines. Messages about the row name this first
        // line.
        CsvRow row{line, {}};
        std::string cell;
        bool row_done = false;
        while (!row_done) {
            cell.clear();
            if (i < csv.size() && csv[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= csv.size()) {
                        error =
                            "line " + std::to_string(row.line) + ": a quoted cell is not closed";
                        return false;
                    }
                    // The doubled quote must be tested before the single one, or the first of the
                    // pair would close the cell: "a""b" reads as a"b.
                    if (csv[i] == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                    } else if (csv[i] == '"') {
                        ++i;
                        break;
                    } else {
                        // Line breaks inside quotes count too, so that the rows after this one are
                        // reported with the line numbers an editor shows.
                        if (csv[i] == '\n') ++line;
                        cell += csv[i++];
                    }
                }
            }
            // Takes an unquoted cell, and also whatever stands between a closing quote and the
            // next comma: "ab"c reads as abc. A quote in the middle of an unquoted cell is an
            // ordinary character.
            while (i < csv.size() && csv[i] != ',' && csv[i] != '\n' && csv[i] != '\r')
                cell += csv[i++];
            row.cells.push_back(cell);
            // A comma promises another cell even when the text ends there: "a," gives the cell a
            // and an empty one.
            if (i < csv.size() && csv[i] == ',') {
                ++i;
                continue;
            }
            // Takes CR LF, a lone LF or a lone CR as one end of line, so the line count goes up by
            // one for each of them.
            if (i < csv.size() && csv[i] == '\r') ++i;
            if (i < csv.size() && csv[i] == '\n') ++i;
            ++line;
            row_done = true;
        }
        // Only a line with a single blank cell is dropped. A line of bare commas has several cells
        // and is kept, for the caller to judge.
        const bool blank = row.cells.size() == 1 && trim(row.cells[0]).empty();
        if (!blank) rows.push_back(std::move(row));
    }
    return true;
}

// The one list of columns for both directions: the export writes it as its first line, and the
// import refuses a column that is not in it.
std::vector<std::string_view> channel_plan_columns() {
    std::vector<std::string_view> names;
    for (const NamedField* s : plan_fields()) {
        names.push_back(s->key);
        if (s->key == "cg_entry")
            names.insert(names.end(), {CG_KIND, CG_TX_HZ, CG_RX_HZ, DCG_CODE});
    }
    return names;
}

std::string channel_plan_csv(const Workspace& ws) {
    // Sorting works on a copy, as the caller's workspace must keep its slots where they are.
    Workspace sorted = ws;
    sort_channel_table(sorted);
    std::string out;
    auto append = [&out](const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + csv_cell(cells[i]);
        out += "\r\n";
    };
    std::vector<std::string> names;
    for (std::string_view n : channel_plan_columns()) names.emplace_back(n);
    append(names);
    // The lower of the two figures, so that a stored count above the number of usable slots does
    // not lead to rows for slots the radio lacks.
    const int slots = std::min(usable_slot_count(sorted), field_number(sorted, wsf::channel_count));
    for (int slot = 1; slot <= slots; ++slot) append(row_of(sorted, slot));
    return out;
}

// All or nothing: `ws` is assigned only at the end, when no error was added. Each data row becomes
// a record of its own, starting from the matching channel in `ws`; the finished records then
// replace the whole channel table in a copy. Errors are gathered rather than ending the run at the
// first, so one import shows as many as it can.
bool channel_plan_into(std::string_view csv, std::string_view name, Workspace& ws,
                       std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    // The caller's list may already hold errors, so success is judged by whether it has grown, not
    // by whether it is empty.
    const std::size_t errors_before = errors.size();
    const std::string prefix = std::string(name) + ": ";
    // Spreadsheets saving "CSV UTF-8" put a byte order mark first.
    if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);
    std::vector<CsvRow> rows;
    std::string parse_error;
    if (!parse_csv(csv, rows, parse_error)) {
        errors.push_back(prefix + parse_error);
        return false;
    }
    if (rows.empty()) {
        errors.push_back(prefix + "no line of column names");
        return false;
    }
    const std::vector<std::string_view> known = channel_plan_columns();
    std::vector<std::string> columns;
    for (std::size_t c = 0; c < rows[0].cells.size(); ++c) {
        const std::string column = trim(rows[0].cells[c]);
        // Added before the checks, so a name seen for the first time counts as 1 below and only
        // its repeats are reported.
        columns.push_back(column);
        const std::string where = prefix + "row 1, column " + std::to_string(c + 1) + " \"" +
                                  text::visible(column) + "\": ";
        if (std::find(known.begin(), known.end(), column) == known.end())
            errors.push_back(
                where + "unknown column (the columns are the ones export writes; see qn3300(1))");
        else if (std::count(columns.begin(), columns.end(), column) > 1)
            errors.push_back(where + "given twice");
    }
    // With a doubtful first line the cells below cannot be assigned to fields, so the rows are not
    // looked at.
    if (errors.size() != errors_before) return false;
    auto column_of = [&](std::string_view key) -> int {
        const auto it = std::find(columns.begin(), columns.end(), key);
        return it == columns.end() ? -1 : int(it - columns.begin());
    };

    // The plan's rows, each on BASE's channel of its number or on a new one.
    std::vector<int> base_slots;
    const int base_count = std::min(usable_slot_count(ws), field_number(ws, wsf::channel_count));
    for (int s = 1; s <= base_count; ++s) base_slots.push_back(s);
    std::vector<std::array<std::uint8_t, CHANNEL_RECORD_SIZE>> records;
    std::vector<std::string> labels;
    const int label_column = column_of("channel");
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        const std::string row_name = prefix + "row " + std::to_string(row.line);
        // A row that is short or long by a cell could put values under the wrong columns, so it is
        // refused whole.
        if (row.cells.size() != columns.size()) {
            errors.push_back(row_name + ": has " + std::to_string(row.cells.size()) +
                             " cells, the line of column names " + std::to_string(columns.size()));
            continue;
        }
        std::vector<std::string> cells;
        bool formula = false;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            std::string cell = row.cells[c];
            // Tested on the cell as it came, before its apostrophe is removed: =5 is refused and
            // '=5 passes. The loop goes on, so each such cell of the row is reported.
            if (!cell.empty() && is_formula_start(cell[0])) {
                errors.push_back(
                    row_name + ", column " + columns[c] +
                    ": a spreadsheet formula is refused (a cell may not start with =, +, -, @)");
                formula = true;
            }
            // Undoes guarded(): '-5 becomes -5. An apostrophe before any other character belongs
            // to the text and stays.
            if (cell.size() > 1 && cell[0] == '\'' && is_formula_start(cell[1])) cell.erase(0, 1);
            cells.push_back(cell);
        }
        if (formula) continue;

        // 0 stands for a new channel. With a channel column the row finds its channel by label, so
        // rows may be moved about; without one it goes by position.
        int base_slot = 0;
        if (label_column >= 0) {
            std::string label, rule;
            const NamedField* named = text::find_named_field(text::channel_fields(), "channel");
            const std::string& cell = cells[std::size_t(label_column)];
            if (cell.starts_with("raw:")) {
                label = cell.substr(4);
            } else if (!text::decode(*named, cell, ws, label, rule)) {
                errors.push_back(row_name + ", column channel: " + rule);
                continue;
            }
            for (int s : base_slots)
                if (field_text(ws, channel_field(s, chf::label)) == label) base_slot = s;
            if (std::find(labels.begin(), labels.end(), label) != labels.end()) {
                errors.push_back(row_name + ", column channel: channel " + text::visible(label) +
                                 " is given twice (each channel number once)");
                continue;
            }
            labels.push_back(label);
        } else if (r <= base_slots.size()) {
            // The rows count from 1 after the column names and the vector from 0, so the second
            // data row takes base_slots[1].
            base_slot = base_slots[r - 1];
        } else {
            errors.push_back(row_name + ": a channel beyond the " +
                             std::to_string(base_slots.size()) +
                             " of the archive needs a channel column");
            continue;
        }

        std::array<std::uint8_t, CHANNEL_RECORD_SIZE> record{};
        std::vector<Given> was;
        if (base_slot) {
            // Starting from the channel's own bytes keeps what the plan has no column for.
            std::copy_n(channel_record(ws, base_slot), CHANNEL_RECORD_SIZE, record.begin());
            was = text::channel_values_given(ws, base_slot, true);
        } else {
            // The slot number given here is provisional; the record gets its real one when it is
            // placed in the result.
            reset_channel_record(1, record.data());
        }
        std::vector<Given> given;
        for (const NamedField* named : plan_fields()) {
            const int c = column_of(named->key);
            // A missing column leaves its field alone, just as an empty cell does, so a plan cut
            // down to a few columns changes only those.
            if (c < 0) continue;
            const std::string& cell = cells[std::size_t(c)];
            if (trim(cell).empty()) continue;  // kept as it was
            // Unchanged cells keep every byte as it was.
            bool same = false;
            for (const Given& g : was)
                if (g.key == named->key) same = plan_words(g) == cell;
            if (same) continue;
            // Nor do cells that say the same in other words (150.125 for 150.12500):
            // a frequency entered again would derive its fields again.
            std::string stored, rule;
            const std::string_view now(
                reinterpret_cast<const char*>(record.data()) + named->field.offset,
                named->field.width);
            // Only for a channel already there: on a new one a value equal to the reset record's
            // is still passed on as given. Raw cells hold bytes instead of words and are not
            // decoded for this.
            if (base_slot && !cell.starts_with("raw") &&
                text::decode(*named, cell, ws, stored, rule) && stored == now)
                continue;
            Given g{named->key, cell, false, row_name + ", column " + std::string(named->key)};
            if (cell.starts_with("raw:")) {
                g.value = cell.substr(4);
                g.raw = true;
            } else if (cell.starts_with("raw_hex:")) {
                g.raw = true;
                if (!text::bytes_of_hex(cell.substr(8), g.value)) {
                    errors.push_back(g.where + ": raw_hex must be pairs of hex digits");
                    continue;
                }
            }
            given.push_back(std::move(g));
        }
        text::Problems problems;
        // The row's changed values go in together, into the local record, after the comparisons
        // above have read its old bytes.
        text::apply_channel(ws, record.data(), given, problems);
        for (const text::Problem& p : problems.errors) errors.push_back(p.text);
        for (const std::string& w : problems.warnings) warnings.push_back(w);
        // Asked only when the values themselves were accepted, so that a refused frequency does
        // not also bring a message that it is missing.
        if (problems.errors.empty() && record[chf::rx_frequency.offset] == 'N')
            errors.push_back(row_name + ": a channel needs its rx_mhz");

        // The CG entry's words must be the table's: the table is not the plan's.
        const CgCells cg = cg_cells(ws, record.data());
        // Read from the record after the row was applied: if the row moves the channel from entry
        // 05 to 07, its CG cells must be blank or match 07, not 05.
        const std::pair<std::string_view, const std::string*> shown[] = {{CG_KIND, &cg.kind},
                                                                         {CG_TX_HZ, &cg.tx_hz},
                                                                         {CG_RX_HZ, &cg.rx_hz},
                                                                         {DCG_CODE, &cg.code}};
        for (const auto& [column, expected] : shown) {
            const int c = column_of(column);
            if (c < 0 || trim(cells[std::size_t(c)]).empty()) continue;
            if (normal(cells[std::size_t(c)]) != normal(*expected))
                errors.push_back(
                    row_name + ", column " + std::string(column) + ": CG table entry " +
                    std::string(reinterpret_cast<const char*>(record.data()) + chf::cg_index.offset,
                                2) +
                    " holds \"" + *expected +
                    "\"; the CG table is radio-wide and is changed in the YAML "
                    "codeplug or on the CG table screen");
        }
        records.push_back(record);
    }
    if (int(records.size()) > usable_slot_count(ws))
        errors.push_back(prefix + "a radio of " + std::to_string(usable_slot_count(ws)) +
                         " slots holds at most that many channels; the plan has " +
                         std::to_string(records.size()));
    // Rows that were refused also leave this list empty; they have been reported already, and this
    // message would only mislead.
    if (records.empty() && errors.size() == errors_before)
        errors.push_back(prefix + "no channel: a radio needs at least one");
    if (errors.size() != errors_before) return false;

    Workspace result = ws;
    // Clears all slots, not just those the old count covered, so that channels dropped from the
    // plan leave nothing behind.
    for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot)
        reset_channel_record(slot, channel_record(result, slot));
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::copy(records[i].begin(), records[i].end(), channel_record(result, int(i) + 1));
        // The copied bytes still carry the slot number of the channel they came from, or the
        // provisional 1, so it is set to the new place. Places run from 1 without gaps, in the
        // order of the rows.
        set_field_number(result, channel_field(int(i) + 1, chf::slot), int(i) + 1);
    }
    set_field_number(result, wsf::channel_count, int(records.size()));

    // What the header names must still be there.
    struct Reference {
        Field field;
        std::string_view name;
        char needs;  // the switch that must be on, or 0
        Field on;
    };
    const Reference references[] = {
        {wsf::priority_channel, "priority_channel", 'E', wsf::fixed_priority},
        {wsf::emergency_revert_channel, "emergency_revert_channel", 'E', wsf::emergency_revert},
    };
    auto present = [&](std::string_view label) {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (field_text(result, channel_field(int(i) + 1, chf::label)) == label) return true;
        return false;
    };
    for (const Reference& ref : references) {
        // Read from the copy, whose settings outside the channel table are still the archive's. A
        // label of "00" is passed over, and so is a reference whose switch is off.
        const std::string_view label = field_text(result, ref.field);
        if (field_char(result, ref.on) == ref.needs && label != "00" && !present(label))
            errors.push_back(prefix + "channel " + std::string(label) + " is the archive's " +
                             std::string(ref.name) + " and must stay in the plan");
    }
    // The entries of the scan list have no switch of their own here, so each one other than "00"
    // must be found among the plan's channels.
    for (int k = 1; k <= 8; ++k) {
        const std::string_view label = field_text(result, wsf::scan_list_entry(k));
        if (label != "00" && !present(label))
            errors.push_back(prefix + "channel " + std::string(label) +
                             " is in the archive's scan list and must stay in the plan");
    }
    if (errors.size() != errors_before) return false;
    // The only place where the caller's workspace changes.
    ws = result;
    return true;
}

}  // namespace qn::cli
