// qn3300 fleet: one job on the radios of many ports at once. Each port runs
// in a forked child process: the bus driver, the clock and the simulated
// radio are globals, and a child has its own copy of them while starting
// with the template and the manifest the parent has already read and
// checked, so nothing needs passing on a command line. A child reports to
// the parent in lines on a pipe: "progress PHASE\tPERCENT", "say TEXT",
// "serial SERIAL" (the radio read),
// "doc JSON" (one per radio, the single-radio command's document) and
// "next" (a --wait radio done).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "alignment/alignment_points.h"
#include "cli/cli.h"
#include "cli/codeplug_text.h"
#include "cli/command_parts.h"
#include "cli/report.h"
#include "cli/text_codeplug.h"
#include "codeplug/controller_layout.h"
#include "core/text.h"
#include "flows/presenter.h"
#include "platform/clock.h"
#include "platform/endings.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/serial.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "sim/sim.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"

namespace qn::cli {
namespace {

// --- The manifest ---

struct ManifestValue {
    // Points into a table of named fields, the channel's or the header's; `slot` below tells which
    // of the two it is.
    const text::NamedField* named;
    std::string value;
    int slot = 0;     // a channel's value: the template's slot of that channel
    std::string key;  // as the column names it
};

// A column "channels.LABEL.KEY": a value of the template's channel LABEL,
// named as the YAML codeplug's channel keys. Null field when it is not one.
struct ChannelColumn {
    const text::NamedField* named = nullptr;
    int slot = 0;
    std::string problem;  // why the column is refused
};
// Splits the key at the second point: in "channels.12.rx_mhz" the label is 12 and the name rx_mhz.
// `named` is set only at the end, when every check has passed, so the caller can take a null one
// as a refusal.
ChannelColumn channel_column(std::string_view key, const Workspace& tmpl) {
    ChannelColumn column;
    constexpr std::string_view PREFIX = "channels.";
    const std::size_t dot = key.find('.', PREFIX.size());
    if (!key.starts_with(PREFIX) || dot == std::string_view::npos) return column;
    const std::string_view label = key.substr(PREFIX.size(), dot - PREFIX.size());
    const std::string_view name = key.substr(dot + 1);
    const text::NamedField* named = text::find_named_field(text::channel_fields(), name);
    if (!named) {
        column.problem = "unknown channel key (the YAML codeplug's channel keys)";
        return column;
    }
    // The label is how the column finds its channel, so a column cannot change the label itself.
    // Derived values follow from others and are not set by hand.
    if (named->kind == text::Kind::derived || name == "channel") {
        column.problem = "not a per-radio value a manifest may set";
        return column;
    }
    // Labels are compared as trimmed text, and only programmed slots are searched. Slot 0 is no
    // slot, so it can mean "not found".
    for (int slot : programmed_slots(tmpl))
        if (trim(field_text(tmpl, channel_field(slot, chf::label))) == label) column.slot = slot;
    if (column.slot == 0) {
        column.problem = "the template has no channel " + text::visible(label);
        return column;
    }
    column.named = named;
    return column;
}
struct ManifestRow {
    int line = 0;
    std::string serial;
    std::vector<ManifestValue> values;
};
struct Manifest {
    std::string path;
    std::vector<ManifestRow> rows;
};

// Sets the row's values into `ws` as the screens check them; those whose
// rule depends on the others last. Empty cells keep the template's value.
void apply_row(Workspace& ws, const ManifestRow& row, const std::string& where,
               std::vector<std::string>& errors) {
    // The first pass stores the values that can be checked by themselves, the second those marked
    // checked_last(), so that decode() then finds the row's other values already in `ws`. A
    // refused value is reported and the rest are still set, so the caller must not use `ws` when
    // errors were added.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ManifestValue& v : row.values) {
            if (v.value.empty() || text::checked_last(*v.named) != (pass == 1)) continue;
            std::string stored, rule;
            // A channel's field is described by its place within a record, and channel_field()
            // moves it to the given slot. A header field is used as it stands.
            const Field field = v.slot ? channel_field(v.slot, v.named->field) : v.named->field;
            if (text::decode(*v.named, v.value, ws, stored, rule))
                set_field(ws, field, stored);
            else
                errors.push_back(where + ":" + std::to_string(row.line) + ": " +
                                 text::visible(v.key) + ": " + rule);
        }
    }
}

// Values that are the radio's own, never a manifest's.
bool radio_owned(std::string_view key) {
    // read_manifest() refuses columns of these names. Serial numbers come in under the "serial"
    // column instead, which picks the radio and sets nothing.
    return key == "serial_number" || key == "model_number";
}

// Checks the whole manifest against the template before any radio is touched, gathering errors
// over all lines. The result is judged by `errors` being empty, so the caller must pass an empty
// list.
bool read_manifest(const std::string& path, const Workspace& tmpl, Manifest& manifest,
                   std::vector<std::string>& errors) {
    std::string text, error;
    constexpr std::size_t LIMIT = 4 << 20;
    // One byte more than the limit is asked for, so that a file of exactly 4 MiB can be told from
    // a longer one without reading the rest.
    if (!platform::read_file_start(path, LIMIT + 1, text, &error)) {
        errors.push_back("cannot read " + error);
        return false;
    }
    if (text.size() > LIMIT) {
        errors.push_back(path + " is too large to be a manifest (over 4 MiB)");
        return false;
    }
    manifest.path = path;
    std::vector<CsvRow> lines;
    if (!parse_csv(text, lines, error)) {
        errors.push_back(path + ": " + error);
        return false;
    }
    if (lines.empty()) {
        errors.push_back(path + ": empty; the first line names the columns");
        return false;
    }
    std::vector<std::string> columns = lines[0].cells;
    // `fields` and `slots` run in step with `columns`: every turn of the loop below adds one entry
    // to `fields`, a null one for an unknown key, so that cell c of a line belongs to fields[c]
    // and slots[c].
    std::vector<const text::NamedField*> fields;
    std::vector<int> slots(columns.size(), 0);
    int serial_column = -1;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string key = trim(columns[c]);
        columns[c] = key;
        const text::NamedField* named = text::find_named_field(text::header_fields(), key);
        // Channel columns go their own way, as their names are not header keys. Their slot is
        // nonzero once accepted, which later tells them from header values.
        if (key.starts_with("channels.")) {
            const ChannelColumn column = channel_column(key, tmpl);
            if (!column.named)
                errors.push_back(path + ":1: " + text::visible(key) + ": " + column.problem);
            fields.push_back(column.named);
            slots[c] = column.slot;
            continue;
        }
        if (key == "serial") {
            serial_column = int(c);
        } else if (!named || named->kind == text::Kind::derived || radio_owned(key)) {
            errors.push_back(path + ":1: " + text::visible(key) + ": " +
                             (named ? "not a per-radio value a manifest may set"
                                    : "unknown key (the YAML codeplug's radio keys)"));
        }
        fields.push_back(named);
    }
    if (serial_column < 0) errors.push_back(path + ":1: no 'serial' column");
    // Each maps a value to the first line that had it, so that a repeat can name that line.
    std::map<std::string, int> serials, unit_ids;
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const std::string where = path + ":" + std::to_string(lines[l].line);
        const std::vector<std::string>& cells = lines[l].cells;
        if (cells.size() != columns.size()) {
            errors.push_back(where + ": " + std::to_string(cells.size()) + " cells, but " +
                             std::to_string(columns.size()) + " columns");
            continue;
        }
        ManifestRow row;
        row.line = lines[l].line;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The serial picks the row and is not a value to set. Columns refused as unknown have
            // a null field and are left out here, as they were reported with the first line.
            if (int(c) == serial_column)
                row.serial = trim(cells[c]);
            else if (fields[c] && (slots[c] != 0 || !radio_owned(fields[c]->key)))
                row.values.push_back({fields[c], trim(cells[c]), slots[c], columns[c]});
        }
        // The missing column has been reported once; without it there is no serial to check on any
        // line.
        if (serial_column < 0) continue;
        if (row.serial.empty()) {
            errors.push_back(where + ": serial: empty");
            continue;
        }
        // emplace() leaves an existing entry alone, so on a repeat `at` points to the earlier
        // line.
        if (const auto [at, added] = serials.emplace(row.serial, row.line); !added)
            errors.push_back(where + ": serial: " + text::visible(row.serial) + " is on line " +
                             std::to_string(at->second) + " already");
        // Each row is tried on a fresh copy of the template, so that one row's values cannot
        // affect how the next one is checked. The copy is then dropped; the real setting is done
        // in apply_manifest() once the radio is known.
        Workspace ws = tmpl;
        apply_row(ws, row, path, errors);
        for (const ManifestValue& v : row.values) {
            // Only unit IDs the manifest itself gives are compared. Rows that leave the cell empty
            // share the template's ID and are not reported for it.
            if (v.slot != 0 || v.named->key != "unit_id" || v.value.empty()) continue;
            // Compares the ID as stored, not as typed, so two ways of writing the same ID count as
            // the same.
            const std::string stored(field_text(ws, v.named->field));
            if (const auto [at, added] = unit_ids.emplace(stored, row.line); !added)
                errors.push_back(where + ": unit_id: " + text::visible(v.value) +
                                 " is the unit ID of line " + std::to_string(at->second) +
                                 " already");
        }
        manifest.rows.push_back(std::move(row));
    }
    return errors.empty();
}

// --- What belongs to the radio ---

// The template with the radio's own alignment: its squelch and volume
// settings, and the deviation levels of each channel on a transmit
// frequency it held; a new frequency gets the levels the radio-wide
// deviation screen's F8 would give it from the radio's seven values. The
// serial and model numbers are the radio's too (programming keeps those
// bytes of block 3 in any case; here the workspace says so as well).
void keep_radio_own(Workspace& ws, const RadioContents& radio) {
    // Copied as stored bytes from the radio over the template's, with no check of their values. A
    // manifest is applied after this function, so its values go on top of these.
    for (const Field& f : {wsf::serial_number, wsf::model_number, wsf::carrier_squelch_setting,
                           wsf::tone_squelch_setting, wsf::scan_squelch_setting,
                           wsf::volume_setting, wsf::cra_volume_setting})
        set_field(ws, f, field_text(radio.ws, f));
    std::array<int, WIDE_DEVIATION_COUNT> wide{};
    for (int k = 0; k < WIDE_DEVIATION_COUNT; ++k) {
        // A byte above the maximum for its kind of level cannot be used as one and counts as 0.
        // Values from WIDE_R1 on have a maximum of their own.
        const int v = radio.controller[ctl::WIDE_DEVIATIONS + k];
        const int maximum = k >= WIDE_R1 ? REFERENCE_MAXIMUM : TRANSMIT_MAXIMUM;
        wide[std::size_t(k)] = v <= maximum ? v : 0;
    }
    // Both are taken from the template copy, as are the frequencies the levels are worked out for.
    const char split = field_char(ws, wsf::bandsplit);
    const char band = field_char(ws, wsf::band);
    for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot) {
        const std::string tx(field_text(ws, channel_field(slot, chf::tx_frequency)));
        // The radio's slot with the same transmit frequency, or 0 for none. The slot numbers need
        // not agree: if the template's slot 3 has the frequency of the radio's slot 9, slot 3 gets
        // the levels of slot 9. The first match wins.
        int held = 0;
        // Slots without a receive frequency, or whose transmit frequency starts with 'N', are not
        // looked up and get the worked out levels instead.
        if (channel_has_rx_frequency(ws, slot) && !tx.starts_with('N')) {
            for (int r = 1; r <= MAX_CHANNEL_SLOTS && held == 0; ++r)
                if (channel_has_rx_frequency(radio.ws, r) &&
                    field_text(radio.ws, channel_field(r, chf::tx_frequency)) == tx)
                    held = r;
        }
        if (held != 0) {
            for (const Field& f : {chf::tx_deviation_level, chf::cg_deviation_level})
                set_field(ws, channel_field(slot, f), field_text(radio.ws, channel_field(held, f)));
            continue;
        }
        const DeviationLevels d = channel_deviation_levels(wide, split, band, tx);
        char level[8];
        // The field holds two digits, so 7 is written as "07"; the remainder keeps the text from
        // growing past them.
        std::snprintf(level, sizeof level, "%02d", d.tx % 100);
        set_field(ws, channel_field(slot, chf::tx_deviation_level), level);
        std::snprintf(level, sizeof level, "%02d", d.cg % 100);
        set_field(ws, channel_field(slot, chf::cg_deviation_level), level);
    }
}

// --- A port's child process ---

struct Fleet {
    std::string job;  // program, verify, read
    std::string template_path;
    Workspace tmpl{};
    std::optional<Manifest> manifest;
};
Fleet fleet;
// Set by port_child() in each child. The parent's own copy stays at -1, as send() is for the
// children.
int parent_fd = -1;

// One message is one line for the parent, so a line break within the text would cut it in two; it
// becomes a space. For a JSON document this changes nothing, since its strings hold line breaks as
// escapes.
void send(std::string_view tag, std::string_view text) {
    std::string line(tag);
    line += ' ';
    for (char c : text) line += c == '\n' ? ' ' : c;
    line += '\n';
    (void)platform::write_to_parent(parent_fd, line);
}

void send_progress(std::string_view phase, int percent) {
    send("progress", std::string(phase) + "\t" + std::to_string(percent));
}

// What a command says on its standard error, line by line to the parent.
class SayBuffer : public std::streambuf {
protected:
    // No buffer is set up, so the stream hands over each character through this method. Text is
    // sent when its line ends; a part without a line break waits in line_. Blank lines are
    // dropped, and so is the program's own prefix, since the parent puts the port's name in front.
    int overflow(int c) override {
        if (c == EOF) return 0;
        if (c == '\n') {
            if (!trim(line_).empty())
                send("say", line_.starts_with("qn3300: ") ? line_.substr(8) : line_);
            line_.clear();
        } else if (c != '\r') {
            line_ += char(c);
        }
        return c;
    }

private:
    std::string line_;
};

// The manifest's row for the radio, applied; false (said) when there is
// none though the manifest sets per-radio values.
bool apply_manifest(Workspace& ws, const RadioContents& radio) {
    // Without a manifest every radio gets the plain template.
    if (!fleet.manifest) return true;
    const std::string serial = trim(field_text(radio.ws, wsf::serial_number));
    for (const ManifestRow& row : fleet.manifest->rows) {
        // At most one row can match, as read_manifest() refuses a serial number given twice.
        if (row.serial != serial) continue;
        std::vector<std::string> errors;
        // The values are checked again here, as `ws` now holds the radio's own settings, which the
        // check against the bare template did not have.
        apply_row(ws, row, fleet.manifest->path, errors);
        for (const std::string& e : errors) command_error(e);
        return errors.empty();
    }
    command_error("the manifest has no row for serial number " + shown_text(serial) +
                  "; this radio is left as it was");
    return false;
}

// The order matters: the radio is read first, its own settings then go over a copy of the
// template, and the manifest goes on last. Only a workspace that passed all this becomes the
// global one that program_loaded() works from.
int program_one(const Options& options, Io& io) {
    // Set to null at the start, so that the document has both keys even when the radio cannot be
    // read.
    report::set_null("serial_number");
    report::set_null("written");
    RadioContents radio;
    if (const BusResult r = read_from_radio(radio); r != BusResult::ok) {
        command_error("reading the radio: " + bus_error_text(r));
        return EXIT_BUS;
    }
    report::set("serial_number", trim(field_text(radio.ws, wsf::serial_number)));
    // Sent ahead of the document so that the port's live line can show the serial number while the
    // radio is still being programmed.
    send("serial", trim(field_text(radio.ws, wsf::serial_number)));
    Workspace ws = fleet.tmpl;
    keep_radio_own(ws, radio);
    // Nothing has been written at this point, and the parent shows this status as "skipped", not
    // as "failed".
    if (!apply_manifest(ws, radio)) return EXIT_REFUSED;
    *workspace = ws;
    // Taken straight after the workspace is replaced, so that the snapshot matches the contents
    // just loaded.
    save_workspace_snapshot(workspace_snapshot, *workspace);
    std::string written;
    const int status = program_loaded(options, io, fleet.template_path, &written);
    // Named whether or not programming got as far as its own read.
    report::set("serial_number", trim(field_text(radio.ws, wsf::serial_number)));
    if (!written.empty()) report::set("written", written);
    return status;
}

// The template gets the same treatment as in program_one(), in the same order. Comparing against
// the bare template would show the radio's own alignment and its manifest values as differences.
int verify_one(const Options&, Io& io) {
    return verify_radio(fleet.tmpl, io, fleet.template_path,
                        [](Workspace& ws, const RadioContents& radio) {
                            keep_radio_own(ws, radio);
                            return apply_manifest(ws, radio);
                        });
}

int read_one(const Options& options, Io& io) {
    return read_command(options, io);
}

// True once the radio answers the bus; false when the run is to end.
bool radio_answers() {
    std::uint8_t rom = 0, second = 0;
    const bool answers = read_rom_version(&rom, &second) == BusResult::ok;
    if (answers) reset_radio();
    return answers;
}

// Half a second between two polls.
constexpr platform::Micros POLL_US = 500'000;

// Polls until the radio answers (`present`) or has gone; false when an
// ending (Ctrl-C) is due.
bool wait_for(bool present) {
    // Tested before each poll, so an ending that is already due gives false without another turn
    // on the bus.
    while (platform::held_ending() == 0) {
        if (radio_answers() == present) return true;
        platform::sleep_until_us(platform::now_us() + POLL_US);
    }
    return false;
}

// Runs in the forked child, so the globals it sets are its own. A port that cannot be opened is
// reported as a document and still returns 0: for a status other than 0 the parent would add a
// second failed entry for the same port.
int port_child(int fd, const std::string& port, const Options& given) {
    parent_fd = fd;
    Options options = given;
    options.json = true;  // the document is what the parent reads
    options.yes = true;
    options.verify = true;  // a fleet radio is done only once it is verified
    // Each child knows a single port, so whatever device it was given takes the place of COM1.
    options.port = 1;
    options.simulate = port.starts_with("sim:");
    std::string error;
    if (options.simulate) {
        // Drops the four characters of "sim:", so sim:a.img uses the image a.img.
        options.simulate_image = port.substr(4);
    } else {
        options.serial.com1_device = port;
        if (!platform::configure_serial(options.serial, &error)) {
            send("doc", nlohmann::json{{"status", EXIT_FILE}, {"message", error}}.dump());
            return 0;
        }
    }
    if (!connect_radio(options, &error)) {
        send("doc", nlohmann::json{{"status", EXIT_FILE}, {"message", error}}.dump());
        return 0;
    }
    if (options.simulate) sim::faults().absent_while = options.simulate_image + ".absent";
    set_progress_hook(send_progress);
    SayBuffer say;
    std::ostream err(&say);
    // The parent's job name decides; anything other than program or verify is run as a read.
    int (*job)(const Options&, Io&) = fleet.job == "program"  ? program_one
                                      : fleet.job == "verify" ? verify_one
                                                              : read_one;
    // Without --wait this is a single turn. With it, each turn waits for a radio, does the job,
    // reports it, and then waits for that radio to go.
    for (;;) {
        if (options.wait && !wait_for(true)) break;
        std::ostringstream out;
        Io io{out, err, nullptr, false};
        (void)run_headless(options, io, job);
        err.flush();
        // The document is caught in a string instead of being printed, and loses its trailing line
        // breaks, as send() adds the one that ends the message.
        std::string doc = out.str();
        while (!doc.empty() && doc.back() == '\n') doc.pop_back();
        send("doc", doc);
        // An ending that came during the job is acted on only here, after the radio's document has
        // been sent.
        if (!options.wait || platform::held_ending() != 0) break;
        send("next", "");
        // Without this wait the radio just done would answer again at once and be taken for the
        // next one.
        if (!wait_for(false)) break;
        send("say", "the radio is off the bus; waiting for the next one");
    }
    platform::serial_close();
    return 0;
}

// --- The parent ---

struct Radio {
    std::string port;
    // Empty when the serial number was not learned, as when the port could not be opened; shown as
    // "-" in the table and null in the document.
    std::optional<std::string> serial;
    std::string result;  // verified, failed, skipped (read: done)
    std::string message;
    std::string written;
    double seconds = 0;
};

// What the parent knows of one child: the pipe it reads, and the state behind the port's live
// line.
struct Port {
    std::string name;
    platform::ChildProcess child;
    std::string pending;  // a line not yet whole
    std::string phase = "starting";
    int percent = 0;
    std::string serial;
    std::string last_said;
    // When the present radio's time began: at the start of the child, or at its last "next". The
    // time taken is counted from here, waiting included.
    platform::Micros started = 0;
    bool open = true;
};

// A command's message, lines and box rows alike, on one line.
std::string one_line(std::string_view message) {
    std::string line = flow_message_line(message);
    // Ends because the replacement holds no line break: "a\nb" becomes "a; b".
    for (std::size_t at; (at = line.find('\n')) != std::string::npos;) line.replace(at, 1, "; ");
    return line;
}

// Turns a command's exit status into the word for the table. command_fleet() tells failed from
// skipped by these very words, so a change here must be made there too.
std::string result_of(int status) {
    if (status == EXIT_OK) return fleet.job == "read" ? "done" : "verified";
    if (status == EXIT_REFUSED) return "skipped";
    return "failed";
}

std::string live_line(const Port& p) {
    char figure[8];
    std::snprintf(figure, sizeof figure, "%3d%%", p.percent);
    std::string line = p.name + "  " + p.phase + " " + figure;
    if (!p.serial.empty()) line += "  " + p.serial;
    if (!p.last_said.empty()) line += "  " + p.last_said;
    // draw() moves the cursor up one line per port, so a live line that wrapped to a second line
    // would throw that count off. 79 keeps it within a terminal of 80 columns.
    return line.size() > 79 ? line.substr(0, 79) : line;
}

class LiveLines {
public:
    LiveLines(Io& io, bool on) : io_(io), on_(on) {}
    void draw(const std::vector<Port>& ports) {
        if (!on_) return;
        // The cursor rests below the last live line, so going up by the number of ports reaches
        // the first. On the first drawing there is nothing to go back over.
        if (drawn_) io_.err << "\x1b[" << ports.size() << "A";
        for (const Port& p : ports) io_.err << "\r\x1b[K" << live_line(p) << "\n";
        io_.err << std::flush;
        drawn_ = true;
    }
    // A line of its own above the live ones.
    void say(const std::vector<Port>& ports, const std::string& text) {
        // Goes up to the first live line and clears from there to the end of the screen, so that
        // the text takes its place and the live lines are drawn anew below it.
        if (on_ && drawn_) io_.err << "\x1b[" << ports.size() << "A\r\x1b[J";
        io_.err << text << "\n";
        // Makes the next draw() start at the cursor; moving up would write over the text just
        // printed.
        drawn_ = false;
        draw(ports);
    }

private:
    Io& io_;
    bool on_;
    bool drawn_ = false;
};

void take_document(Port& port, const std::string& text, std::vector<Radio>& radios, LiveLines& live,
                   std::vector<Port>& ports, const Options& options) {
    Radio radio;
    radio.port = port.name;
    // With exceptions turned off, text that is not JSON gives a value that is no object, which is
    // handled below as a report that could not be read.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // Counts as a failure until the document says otherwise, so a report without a usable status
    // is not shown as success.
    int status = EXIT_BUS;
    if (doc.is_object()) {
        if (doc.contains("status") && doc["status"].is_number_integer()) status = doc["status"];
        if (doc.contains("message") && doc["message"].is_string()) radio.message = doc["message"];
        if (doc.contains("serial_number") && doc["serial_number"].is_string())
            radio.serial = doc["serial_number"].get<std::string>();
        if (doc.contains("written") && doc["written"].is_string()) radio.written = doc["written"];
        // A difference is a result rather than an error and may come without a message, so one is
        // made up here for the table.
        if (fleet.job == "verify" && status == EXIT_DIFFERENT && radio.message.empty())
            radio.message =
                "the radio does not hold what " + fleet.template_path + " would program";
        // A read names its file "stored" where programming says "written"; both end up in the same
        // column.
        if (fleet.job == "read" && doc.contains("stored") && doc["stored"].is_string())
            radio.written = doc["stored"];
    } else {
        radio.message = "the port's report could not be read";
    }
    radio.result = result_of(status);
    radio.seconds = double(platform::now_us() - port.started) / 1e6;
    port.phase = radio.result;
    // The job is over for this radio, whatever the result; the phase beside the figure says how it
    // went.
    port.percent = 100;
    if (radio.serial) port.serial = shown_text(*radio.serial);
    port.last_said = one_line(radio.message);
    if (!options.quiet && !options.json)
        live.say(ports, port.name + ": " + radio.result +
                            (radio.serial ? ": " + shown_text(*radio.serial) : "") +
                            (radio.message.empty() ? "" : " - " + one_line(radio.message)));
    radios.push_back(std::move(radio));
}

void take_line(Port& port, const std::string& line, std::vector<Radio>& radios, LiveLines& live,
               std::vector<Port>& ports, const Options& options) {
    // A line without a space is all tag: substr() with npos takes the whole line, and the rest is
    // empty.
    const std::size_t space = line.find(' ');
    const std::string tag = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (tag == "progress") {
        // The phase may contain spaces, so a tab sets the percentage apart: "writing\t42" gives
        // the phase "writing" and 42. Without a tab the figure is 0.
        const std::size_t tab = rest.find('\t');
        port.phase = rest.substr(0, tab);
        port.percent = tab == std::string::npos ? 0 : std::atoi(rest.c_str() + tab + 1);
        // A new step makes the last remark out of date, and it would take up room on the live
        // line.
        port.last_said.clear();
        live.draw(ports);
    } else if (tag == "say") {
        // The port's own standard error: -q has left out its notes already.
        port.last_said = shown_text(rest);
        live.say(ports, port.name + ": " + port.last_said);
    } else if (tag == "serial") {
        port.serial = shown_text(rest);
        live.draw(ports);
    } else if (tag == "doc") {
        take_document(port, rest, radios, live, ports, options);
        live.draw(ports);
    } else if (tag == "next") {
        const Radio& last = radios.back();
        if (!options.quiet)
            live.say(ports, port.name +
                                ": done: " + (last.serial ? shown_text(*last.serial) : "?") + ", " +
                                last.result + " \u2014 connect the next radio");
        port.phase = "waiting";
        port.percent = 0;
        // The serial number belongs to the radio just done and must not stand beside the next one.
        port.serial.clear();
        port.started = platform::now_us();
        live.draw(ports);
    }
}

std::string summary_table(const std::vector<Radio>& radios) {
    // The starting widths are those of the headings PORT and SERIAL; longer contents widen the
    // column for all rows.
    std::size_t port_width = 4, serial_width = 6;
    for (const Radio& r : radios) {
        port_width = std::max(port_width, r.port.size());
        serial_width = std::max(serial_width, r.serial ? shown_text(*r.serial).size() : 1);
    }
    auto cell = [](std::string text, std::size_t width) {
        // Pads a cell but does not cut it: a text longer than its column keeps all its characters.
        text.resize(std::max(width, text.size()), ' ');
        return text + "  ";
    };
    std::string table = cell("PORT", port_width) + cell("SERIAL", serial_width) +
                        cell("RESULT", 8) + cell("TIME", 7) + "WRITTEN / MESSAGE\n";
    for (const Radio& r : radios) {
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f s", r.seconds);
        table += cell(r.port, port_width) +
                 cell(r.serial ? shown_text(*r.serial) : "-", serial_width) + cell(r.result, 8) +
                 cell(seconds, 7) + (r.message.empty() ? r.written : one_line(r.message)) + "\n";
    }
    return table;
}

bool load_template(const std::string& path, Workspace& ws, Io& io) {
    // The ending of the name decides, in lower case only; any other file is read as an archive.
    if (!path.ends_with(".yaml") && !path.ends_with(".yml"))
        return load_archive(path, ws, io) == EXIT_OK;
    std::string text, error;
    constexpr std::size_t LIMIT = 4 << 20;
    if (!platform::read_file_start(path, LIMIT + 1, text, &error) || text.size() > LIMIT) {
        // When the read itself went well, `error` is empty and the size must be what was wrong.
        command_error(error.empty() ? path + " is too large to be a codeplug"
                                    : "cannot read " + error);
        return false;
    }
    std::vector<std::string> errors, warnings;
    const bool read = workspace_from_yaml(text, path, ws, errors, warnings);
    for (const std::string& w : warnings) command_note("warning: " + w);
    for (const std::string& e : errors) command_error(e);
    return read;
}

}  // namespace

// The caller must have made sure of the arguments: files[0] is the job and, except for a read,
// files[1] the template. Everything that can be checked without a radio is checked before the
// first child starts, since the children begin with a copy of `fleet` as it stands then.
int command_fleet(const Options& options, Io& io) {
    fleet = Fleet{};
    fleet.job = options.files[0];
    report::set("job", fleet.job);
    if (fleet.job == "read")
        report::set_null("template");
    else
        report::set("template", options.files[1]);
    // Put in first, so that a run that stops at the template or the manifest still has the list in
    // its document.
    report::set_empty_list("radios");
    if (fleet.job != "read") {
        fleet.template_path = options.files[1];
        if (!load_template(fleet.template_path, fleet.tmpl, io)) return EXIT_FILE;
    }
    if (!options.manifest.empty()) {
        Manifest manifest;
        std::vector<std::string> errors;
        if (!read_manifest(options.manifest, fleet.tmpl, manifest, errors)) {
            for (const std::string& e : errors) command_error(e);
            command_error("the manifest has " + std::to_string(errors.size()) +
                          (errors.size() == 1 ? " error" : " errors") +
                          "; nothing was written to any radio");
            return EXIT_FILE;
        }
        fleet.manifest = std::move(manifest);
    }

    // A Ctrl-C reaches every child too: each ends after its block in
    // progress, and the parent after the summary.
    const platform::EndingsHeld hold;
    std::vector<Port> ports;
    std::vector<Radio> radios;
    for (const std::string& name : options.ports) {
        Port port;
        port.name = name;
        port.started = platform::now_us();
        std::string error;
        // The child runs with its own copy of all that is captured here by reference. When no
        // process can be made, the port is noted as failed and kept in the list as closed, and the
        // other ports go on.
        if (!platform::start_child([&](int fd) { return port_child(fd, name, options); },
                                   port.child, &error)) {
            radios.push_back(
                {name, std::nullopt, "failed", "no process for the port: " + error, "", 0});
            port.open = false;
        }
        ports.push_back(std::move(port));
    }
    // Cursor movements make sense only on a terminal, and the live lines would get in the way of
    // JSON or quiet output.
    LiveLines live(io, io.terminal && !options.quiet && !options.json);
    live.draw(ports);
    bool ending_passed_on = false;
    for (;;) {
        // An ending meant for the whole run reaches every port, each of
        // which stops after its block in progress.
        if (platform::held_ending() != 0 && !ending_passed_on) {
            for (const Port& p : ports)
                if (p.open) platform::signal_child(p.child, platform::held_ending());
            // Remembered, so that each child gets the ending once and not on every turn of the
            // loop.
            ending_passed_on = true;
        }
        std::vector<int> fds;
        bool any = false;
        for (const Port& p : ports) {
            // Closed ports stay in the list as -1, so that an index means the same port in `fds`,
            // `ready` and `ports`.
            fds.push_back(p.open ? p.child.fd : -1);
            any = any || p.open;
        }
        if (!any) break;
        const std::string ready = platform::readable(fds, 1000);
        for (std::size_t k = 0; k < ports.size(); ++k) {
            if (!ready[k]) continue;
            Port& port = ports[k];
            bool closed = false;
            // A read may end in the middle of a line. What has no line break yet stays in
            // `pending` until the rest arrives.
            port.pending += platform::read_available(port.child.fd, &closed);
            for (std::size_t end; (end = port.pending.find('\n')) != std::string::npos;) {
                const std::string line = port.pending.substr(0, end);
                port.pending.erase(0, end + 1);
                take_line(port, line, radios, live, ports, options);
            }
            // Looked at only after the complete lines were taken, since a child's last document
            // can arrive together with the end of its pipe.
            if (!closed) continue;
            port.open = false;
            const bool reported = std::any_of(radios.begin(), radios.end(),
                                              [&](const Radio& r) { return r.port == port.name; });
            const int status = platform::finish_child(port.child);
            // A port without any report is a failure even if its process ended with 0, and a
            // process that ended badly is one even if earlier radios on that port were done.
            if (!reported || status != 0)
                radios.push_back({port.name, std::nullopt, "failed",
                                  "the port's process ended (status " + std::to_string(status) +
                                      ") before its radio was done",
                                  "", double(platform::now_us() - port.started) / 1e6});
        }
    }

    // In the order of the ports, each port's radios as they came.
    auto port_index = [&](const Radio& r) {
        return std::find(options.ports.begin(), options.ports.end(), r.port) -
               options.ports.begin();
    };
    std::stable_sort(radios.begin(), radios.end(),
                     [&](const Radio& a, const Radio& b) { return port_index(a) < port_index(b); });
    bool failed = false, skipped = false;
    for (const Radio& r : radios) {
        failed = failed || r.result == "failed";
        skipped = skipped || r.result == "skipped";
        // An empty path becomes null in the document, not an empty string.
        auto optional_text = [](const std::string& s) {
            return s.empty() ? std::nullopt : std::optional<std::string>(s);
        };
        // The time is rounded to tenths: 12.34 s gives 123.4, rounded to 123, and so 12.3.
        report::append_object(
            "radios", {{"port", r.port},
                       {"serial", r.serial},
                       {"result", r.result},
                       {"message", r.message},
                       {"written", optional_text(r.written)},
                       {"seconds", std::nullopt, double(std::lround(r.seconds * 10)) / 10}});
    }
    if (!options.json && !options.quiet) io.out << summary_table(radios);
    int status = EXIT_OK;
    // A failure outranks a skipped radio, so with one of each the status is EXIT_BUS.
    if (failed) {
        command_error("not every radio was done; see the table");
        status = EXIT_BUS;
    } else if (skipped || radios.empty()) {
        command_error(radios.empty() ? "no radio was done" : "a radio was skipped; see the table");
        status = EXIT_REFUSED;
    }
    // The program ends as the signal asked once the hold goes: the
    // document first.
    if (platform::held_ending() != 0 && options.json) io.out << report::document(status);
    io.out.flush();
    io.err.flush();
    return status;
}

}  // namespace qn::cli
