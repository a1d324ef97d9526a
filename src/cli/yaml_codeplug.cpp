// The codeplug as YAML. Written by hand, so that every value has its screen
// name beside it; read with yaml-cpp, whose marks give each error its line.
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/archive_file.h"
#include "cli/codeplug_text.h"
#include "cli/text_codeplug.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"

namespace qn::cli {
namespace {

using text::Given;
using text::NamedField;

// The writer and the reader share this constant, so both sides follow when it changes.
constexpr std::string_view FORMAT_KEY = "qn3300_codeplug";
// Compared as text when read, so 1 passes while 01 or 1.0 does not. The error message for a
// mismatch spells the number out and has to change with it.
constexpr int FORMAT = 1;

constexpr std::string_view PREAMBLE =
    "# A QN3300 codeplug in words, as 'qn3300 export --format yaml' writes it;\n"
    "# 'qn3300 import FILE -o ARCHIVE' makes the archive again. Frequencies are\n"
    "# in MHz, tones in Hz, switches true (Enabled) or false (Disabled); each\n"
    "# value is checked as the screen that edits it checks it. A value written\n"
    "# {raw: ...} or {raw_hex: ...} is stored as it is, unchecked: the archive\n"
    "# held it outside what its field allows. A value left out keeps the\n"
    "# default of a new workspace.\n";

// Makes a YAML double-quoted scalar by escaping the two characters that mean something inside one.
// Control characters pass through as they are, which is why raw_form turns unprintable text into
// hex first.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// Reader::value_of reads both forms back. Hex serves bytes that would not survive as YAML text,
// such as line ends: two stored bytes become four digits.
std::string raw_form(std::string_view stored) {
    if (text::is_printable(stored)) return "{raw: " + quoted(stored) + "}";
    return "{raw_hex: " + quoted(text::hex_of(stored)) + "}";
}

// Quotes keep a string one scalar even when it is empty or holds a colon and a space; an empty
// plain value would read back as null, which value_of refuses.
std::string words_form(const text::Words& w) {
    return w.is_string ? quoted(w.text) : w.text;
}

void line(std::string& out, std::string_view indent, std::string_view key, std::string_view value,
          std::string_view label) {
    // YAML starts a comment at # only after white space, so without the blanks the label would
    // become part of a plain value.
    out += std::string(indent) + std::string(key) + ": " + std::string(value) + "  # " +
           std::string(label) + "\n";
}

// An entry that encode_cg cannot put into words goes out raw. Any kind other than none and dcg is
// written as tcg, so a new kind needs its own branch. The code is quoted to keep a leading zero,
// as in 023, for tools that read numbers.
std::string cg_form(std::string_view stored) {
    const std::optional<text::CgWords> cg = text::encode_cg(stored);
    if (!cg) return raw_form(stored);
    if (cg->kind == "none") return "{kind: none}";
    if (cg->kind == "dcg") return "{kind: dcg, code: " + quoted(cg->code) + "}";
    return "{kind: tcg, tx_hz: " + cg->tx_hz + ", rx_hz: " + cg->rx_hz + "}";
}

// The header bytes no field covers.
std::vector<bool> covered_header() {
    // Derived fields count as covered too, so their bytes do not turn up under raw_bytes although
    // yaml_of leaves them out of the radio map.
    std::vector<bool> covered(HEADER_SIZE, false);
    for (const NamedField& s : text::header_fields())
        for (std::size_t i = 0; i < s.field.width; ++i) covered[s.field.offset + i] = true;
    return covered;
}

// The order of the list stands for the slot order when the text is read, so the caller sorts the
// channel table first, as codeplug_yaml does.
std::string yaml_of(const Workspace& ws) {
    std::string out(PREAMBLE);
    out += std::string(FORMAT_KEY) + ": " + std::to_string(FORMAT) + "\n\nradio:\n";
    for (const NamedField& s : text::header_fields()) {
        // Reader::header refuses derived values, so writing one here would make codeplug_yaml fail
        // its own read-back.
        if (s.kind == text::Kind::derived) continue;
        const std::string_view stored = field_text(ws, s.field);
        std::string value;
        if (s.kind == text::Kind::cg_entry) {
            value = cg_form(stored);
        } else {
            const std::optional<text::Words> w = text::encode(s, stored, ws);
            // A stored value without words for its field falls back to the raw form, so it
            // survives the round trip instead of turning into a default.
            value = w ? words_form(*w) : raw_form(stored);
        }
        line(out, "  ", s.key, value, s.label);
    }

    out +=
        "\n# One entry per channel, in the table's order; the table's own count\n"
        "# and slot numbers follow from it. Values the frequency rules derive\n"
        "# are listed only where the channel holds others.\nchannels:\n";
    // The stored count may exceed the slots the radio can use, and the smaller number wins: a
    // count of 40 on a 16-slot radio lists 16 channels.
    const int slots = std::min(usable_slot_count(ws), field_number(ws, wsf::channel_count));
    for (int slot = 1; slot <= slots; ++slot) {
        // The dash opens a list entry at the channel's first value; later values are indented to
        // line up under it, which makes them one map.
        std::string_view indent = "  - ";
        for (const Given& g : text::channel_values_given(ws, slot, false)) {
            const NamedField* s = text::find_named_field(text::channel_fields(), g.key);
            std::string value;
            if (g.raw) {
                value = raw_form(g.value);
            } else {
                // Words are made from the stored field again rather than from g.value, which
                // serves here as the raw fallback.
                const std::optional<text::Words> w =
                    text::encode(*s, field_text(ws, channel_field(slot, s->field)), ws);
                value = w ? words_form(*w) : raw_form(g.value);
            }
            line(out, indent, g.key, value, s->label);
            indent = "    ";
        }
    }

    // Line ends and any other byte outside the fields, where a new
    // workspace has others.
    Workspace fresh;
    // The reader starts from the same defaults, so a byte equal to its default need not be
    // written.
    init_workspace_defaults(fresh);
    const std::vector<bool> covered = covered_header();
    std::string raw;
    for (std::size_t i = 0; i < HEADER_SIZE; ++i) {
        // From here one run of neighbouring uncovered, changed bytes becomes one entry. If 0x033
        // and 0x034 differ and 0x035 belongs to a field, the entry is "0x033" with two bytes.
        if (covered[i] || ws.bytes[i] == fresh.bytes[i]) continue;
        std::size_t end = i;
        while (end < HEADER_SIZE && !covered[end] && ws.bytes[end] != fresh.bytes[end]) ++end;
        char offset[16];
        std::snprintf(offset, sizeof offset, "\"0x%03zX\"", i);
        const std::string_view bytes(reinterpret_cast<const char*>(ws.bytes) + i, end - i);
        raw += "  " + std::string(offset) + ": " + raw_form(bytes) + "\n";
        // The loop's own increment then lands on end. Byte i passed the same test, so end is at
        // least i + 1 and the loop moves forward.
        i = end - 1;
    }
    if (!raw.empty())
        out +=
            "\n# Header bytes outside every value, where a new workspace has others.\n"
            "raw_bytes:\n" +
            raw;
    return out;
}

// --- Reading ---

struct Reader {
    // A view and two references into the arguments of workspace_from_yaml, so a Reader must not
    // outlive that call.
    std::string_view name;
    std::vector<std::string>& errors;
    std::vector<std::string>& warnings;

    // yaml-cpp counts lines from 0 and editors from 1. The key comes from the file and may hold
    // unprintable characters, hence text::visible.
    std::string where(const YAML::Node& node, std::string_view key) const {
        return std::string(name) + ":" + std::to_string(node.Mark().line + 1) + ": " +
               text::visible(key);
    }
    // A key the map has had already: yaml-cpp keeps both.
    bool repeated(const YAML::Node& key_node, const std::string& key,
                  std::vector<std::string>& seen) {
        // The first occurrence wins: callers skip the entry when this returns true, and the
        // recorded error makes the whole read fail.
        if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
            seen.push_back(key);
            return false;
        }
        error(key_node, key, "given twice");
        return true;
    }
    // Records the problem and returns, so one run can report several mistakes; workspace_from_yaml
    // judges success by the length of this list.
    void error(const YAML::Node& node, std::string_view key, std::string_view rule) {
        errors.push_back(where(node, key) + ": " + std::string(rule));
    }

    // A scalar in words, or a map of raw or raw_hex: the stored characters.
    bool value_of(const YAML::Node& node, std::string_view key, std::string& value, bool& raw) {
        raw = false;
        if (node.IsScalar()) {
            // Scalar() gives the characters as written, without conversion to a number or switch,
            // so 023 keeps its zero. Checking them is left to the caller.
            value = node.Scalar();
            return true;
        }
        // Exactly one key is allowed, so a map with both raw and raw_hex is refused rather than
        // one of them silently chosen.
        if (node.IsMap() && node.size() == 1) {
            const auto it = node.begin();
            const std::string form = it->first.Scalar();
            if (it->second.IsScalar() && form == "raw") {
                value = it->second.Scalar();
                raw = true;
                return true;
            }
            if (it->second.IsScalar() && form == "raw_hex") {
                raw = true;
                if (text::bytes_of_hex(it->second.Scalar(), value)) return true;
                error(node, key, "raw_hex must be pairs of hex digits");
                return false;
            }
        }
        error(node, key, "must be a value, or a map of raw or raw_hex");
        return false;
    }

    // Works in two passes: values are stored as they are met, except those text::checked_last
    // names, which wait until the rest of the map is in the workspace. A value with an error is
    // skipped and its default stays.
    void header(const YAML::Node& radio, Workspace& ws) {
        if (!radio.IsMap()) {
            error(radio, "radio", "must be a map of the radio-wide values");
            return;
        }
        std::vector<std::string> seen;
        // Values whose rule depends on others, checked once those are set.
        struct Later {
            // The node is kept so that an error found in the second pass still points to the line
            // of its value.
            YAML::Node node;
            const NamedField* named;
            std::string value;
        };
        std::vector<Later> later;
        for (const auto& item : radio) {
            const std::string key = item.first.Scalar();
            if (repeated(item.first, key, seen)) continue;
            const NamedField* named = text::find_named_field(text::header_fields(), key);
            if (!named || named->kind == text::Kind::derived) {
                error(item.first, key,
                      named ? "follows from the channels and is not given" : "unknown key");
                continue;
            }
            std::string stored;
            // A map with a kind is a tone entry in words. An entry given as {raw: ...} has no kind
            // and takes the general path below.
            if (named->kind == text::Kind::cg_entry && item.second.IsMap() && item.second["kind"]) {
                text::CgWords cg;
                for (const auto& part : item.second) {
                    const std::string k = part.first.Scalar();
                    std::string* to = k == "kind"    ? &cg.kind
                                      : k == "tx_hz" ? &cg.tx_hz
                                      : k == "rx_hz" ? &cg.rx_hz
                                      : k == "code"  ? &cg.code
                                                     : nullptr;
                    // This skips just the one part; the entry is still decoded from the others, so
                    // a second mistake in it is reported as well.
                    if (!to || !part.second.IsScalar()) {
                        error(part.first, key + "." + k, "unknown key (kind, tx_hz, rx_hz, code)");
                        continue;
                    }
                    *to = part.second.Scalar();
                }
                std::string rule;
                if (!text::decode_cg(cg, stored, rule)) {
                    error(item.second, key, rule);
                    continue;
                }
            } else {
                std::string value, rule;
                bool raw = false;
                if (!value_of(item.second, key, value, raw)) continue;
                // Raw text replaces the field whole and is not padded, so a field three characters
                // wide takes exactly three, blanks included.
                if (raw && value.size() != named->field.width) {
                    error(item.second, key,
                          "a raw value must have exactly " + std::to_string(named->field.width) +
                              " characters");
                    continue;
                }
                if (raw) {
                    stored = value;
                } else if (text::checked_last(*named)) {
                    // Raw values were stored above even for these fields: they are unchecked, so
                    // they have nothing to wait for.
                    later.push_back({item.second, named, value});
                    continue;
                } else if (!text::decode(*named, value, ws, stored, rule)) {
                    error(item.second, key, rule);
                    continue;
                }
            }
            set_field(ws, named->field, stored);
        }
        // Runs in file order and stores each value before decoding the next, so a later one is
        // checked against those before it.
        for (const Later& l : later) {
            std::string stored, rule;
            if (text::decode(*l.named, l.value, ws, stored, rule))
                set_field(ws, l.named->field, stored);
            else
                error(l.node, l.named->key, rule);
        }
    }

    // Runs after the radio map, so bytes given here replace a value set there if their ranges
    // meet.
    void raw_bytes(const YAML::Node& node, Workspace& ws) {
        if (!node.IsMap()) {
            error(node, "raw_bytes", "must be a map of offsets");
            return;
        }
        for (const auto& item : node) {
            const std::string key = item.first.Scalar();
            char* end = nullptr;
            // Base 0 lets the prefix choose the notation: 0x033 is 51, 033 is octal 27 and 51 is
            // decimal.
            const unsigned long offset = std::strtoul(key.c_str(), &end, 0);
            std::string value;
            bool raw = false;
            // An empty key needs its own test, because strtoul then stops at the terminator just
            // as it does after a complete number.
            if (key.empty() || *end != '\0') {
                error(item.first, key, "must be an offset such as 0x033");
                continue;
            }
            // A plain scalar is taken too, its characters stored as they stand; the raw flag makes
            // no difference here.
            if (!value_of(item.second, key, value, raw)) continue;
            if (offset + value.size() > HEADER_SIZE) {
                error(item.second, key, "lies beyond the header (782 bytes)");
                continue;
            }
            std::memcpy(ws.bytes + offset, value.data(), value.size());
        }
    }

    void channels(const YAML::Node& list, Workspace& ws) {
        if (!list.IsSequence()) {
            error(list, "channels", "must be a list of channels");
            return;
        }
        // The capacity comes from the workspace, so the radio map must have been read by now.
        if (int(list.size()) > usable_slot_count(ws)) {
            error(list, "channels",
                  "a radio of " + std::to_string(usable_slot_count(ws)) +
                      " slots (channel_capacity) holds at most that many channels");
            return;
        }
        int slot = 0;
        for (const YAML::Node& channel : list) {
            // Counted before the entry is checked, so a faulty entry still takes up its place and
            // the channels after it keep their slots.
            ++slot;
            std::uint8_t* record = channel_record(ws, slot);
            // Gives the record its defaults before anything is applied, so a value left out of the
            // map ends up at its default.
            reset_channel_record(slot, record);
            if (!channel.IsMap()) {
                error(channel, "channels", "each channel must be a map of its values");
                continue;
            }
            std::vector<Given> given;
            // Set for a label given raw, which is stored unchecked and therefore exempt from the
            // duplicate test below.
            bool label_raw = false;
            int label_line = 0;
            std::vector<std::string> seen;
            for (const auto& item : channel) {
                const std::string key = item.first.Scalar();
                if (repeated(item.first, key, seen)) continue;
                const NamedField* named = text::find_named_field(text::channel_fields(), key);
                if (!named || named->kind == text::Kind::derived) {
                    error(item.first, key,
                          named ? "follows from the channel's place and is not given"
                                : "unknown key");
                    continue;
                }
                // The position is put into words now because apply_channel gets no YAML nodes and
                // needs it for its messages.
                Given g{named->key, {}, false, where(item.second, key)};
                if (!value_of(item.second, key, g.value, g.raw)) continue;
                if (key == "channel") {
                    label_raw = g.raw;
                    label_line = item.second.Mark().line + 1;
                }
                given.push_back(std::move(g));
            }
            text::Problems problems;
            // Called once with all the channel's values, so their order in the file need not match
            // the order in which the rules depend on each other.
            text::apply_channel(ws, record, given, problems);
            for (const text::Problem& p : problems.errors) errors.push_back(p.text);
            for (const std::string& w : problems.warnings) warnings.push_back(w);
            // Read back from the record, so the comparison uses the label as stored, not as typed.
            const std::string_view label = field_text(ws, channel_field(slot, chf::label));
            for (int earlier = 1; earlier < slot && !label_raw; ++earlier)
                if (field_text(ws, channel_field(earlier, chf::label)) == label) {
                    errors.push_back(std::string(name) + ":" + std::to_string(label_line) +
                                     ": channel: channel " + text::visible(label) +
                                     " is given twice (each channel number once)");
                    break;
                }
        }
        // The count follows from the list. An empty list leaves the default count in place.
        if (slot > 0) set_field_number(ws, wsf::channel_count, slot);
    }
};

}  // namespace

// Returns an empty string when the text does not read back to the same archive; the caller's
// workspace is left unchanged.
std::string codeplug_yaml(const Workspace& ws) {
    Workspace sorted = ws;
    sort_channel_table(sorted);
    std::string yaml = yaml_of(sorted);
    // Proof before anything is written: the text makes the same archive.
    Workspace back;
    // These lists are local and dropped, so a caller learns that the export failed but not why.
    std::vector<std::string> errors, warnings;
    if (!workspace_from_yaml(yaml, "export", back, errors, warnings)) return {};
    // Compared with the sorted copy, since sorting alone may already make the bytes differ from
    // those of ws.
    if (archive_file_bytes(back) != archive_file_bytes(sorted)) return {};
    return yaml;
}

// Resets ws before parsing, so after a false return it holds defaults mixed with whatever was
// read, and the caller should discard it.
bool workspace_from_yaml(std::string_view text, std::string_view name, Workspace& ws,
                         std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    init_workspace_defaults(ws);
    // The caller's list may already hold errors from elsewhere; just those added from here on
    // count against this text.
    const std::size_t errors_before = errors.size();
    Reader reader{name, errors, warnings};
    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        errors.push_back(std::string(name) + ":" + std::to_string(e.mark.line + 1) +
                         ": not YAML: " + text::visible(e.msg));
        return false;
    }
    // An empty text loads as null and ends here too.
    if (!root.IsMap()) {
        errors.push_back(std::string(name) + ":1: not a codeplug: a map of radio and channels");
        return false;
    }
    // yaml-cpp throws when a node is used as a kind it is not; such an exception ends the reading
    // and becomes one more error in the list.
    try {
        std::vector<std::string> seen;
        for (const auto& item : root) {
            const std::string key = item.first.Scalar();
            if (reader.repeated(item.first, key, seen)) continue;
            if (key != FORMAT_KEY && key != "radio" && key != "channels" && key != "raw_bytes")
                reader.error(item.first, key, "unknown key");
        }
        const YAML::Node format = root[std::string(FORMAT_KEY)];
        // A file without the key is accepted. A wrong version is reported, but reading continues
        // so that other errors show as well.
        if (format && (!format.IsScalar() || format.Scalar() != std::to_string(FORMAT)))
            reader.error(format, FORMAT_KEY, "this program reads version 1");
        // The radio first: the channels are checked against its bandsplit.
        if (const YAML::Node radio = root["radio"]) reader.header(radio, ws);
        // Before the channels, so the channel count they set last is not overwritten by raw bytes.
        if (const YAML::Node raw = root["raw_bytes"]) reader.raw_bytes(raw, ws);
        if (const YAML::Node channels = root["channels"]) reader.channels(channels, ws);
    } catch (const YAML::Exception& e) {
        errors.push_back(std::string(name) + ":" + std::to_string(e.mark.line + 1) + ": " +
                         text::visible(e.msg));
    }
    return errors.size() == errors_before;
}

}  // namespace qn::cli
