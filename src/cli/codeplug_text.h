// The workspace as named values in words, for the YAML codeplug and the CSV
// channel plan: one table of the header's fields and one of a channel
// line's, each with its key, the name the screens give it and its kind, and
// the two directions between stored characters and words. A stored value
// that the words cannot say, or that the field's own rules refuse, is kept
// as a raw value, so that nothing of a workspace is lost in words.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/record.h"

namespace qn::cli::text {

enum class Kind {
    chars,            // the characters as they are (no screen edits them)
    text,             // a label: trailing blanks dropped, padded back
    flag,             // E / D as true / false
    number,           // zero-padded decimal within min..max
    choice,           // one letter, one word each
    bandsplit,        // the bandsplit screen's names
    capacity,         // N / S as 99 / 16 slots
    label,            // the channel's own label
    reference,        // a header reference to a channel label, "00" for none
    frequency,        // eight digits of 10 Hz as MHz, checked by the bandsplit rules
    sx_tone,          // two-tone paging tone: tenths of Hz as Hz, or none
    singletone_tone,  // a key tone in Hz, one the radio makes
    cg_entry,         // a CG table entry: kind with tones or code
    unit_id,          // hex or decimal, as the signalling type takes it
    derived,          // follows from other values (the sort, the frequencies)
};

struct Word {
    char code;
    std::string_view word;
};

struct NamedField {
    std::string_view key;
    std::string_view label;  // as the screens name it
    Field field;             // absolute in the header, within the line for a channel
    Kind kind;
    int min = 0, max = 0;
    std::span<const Word> words = {};
    bool in_plan = true;  // a channel value the CSV plan carries
    // A channel value that a new record and the frequency rules give:
    // written only where the channel holds another.
    bool only_where_different = false;
    int step = 1;  // a number must be a whole multiple of it
};

std::span<const NamedField> header_fields();
// Checked only once every other header value is set: the rule depends on them.
bool checked_last(const NamedField& named);
std::span<const NamedField> channel_fields();
const NamedField* find_named_field(std::span<const NamedField> fields, std::string_view key);

// A value in words, and whether it is a string (quoted in YAML).
struct Words {
    std::string text;
    bool is_string = false;
};

// The stored characters in words, or nothing when they are outside what the
// field allows (so decode would refuse them or store other characters).
// `ws` gives the bandsplit and the capacity the rules depend on.
std::optional<Words> encode(const NamedField& named, std::string_view stored, const Workspace& ws);
// The stored characters of a value in words, or false with the rule broken.
// `warning` is set for a value the screen takes with a warning.
bool decode(const NamedField& named, std::string_view words, const Workspace& ws,
            std::string& stored, std::string& error, std::string* warning = nullptr);

// A CG table entry in words.
struct CgWords {
    std::string kind;  // none, tcg, dcg
    std::string tx_hz, rx_hz;
    std::string code;
};
std::optional<CgWords> encode_cg(std::string_view entry);
bool decode_cg(const CgWords& words, std::string& stored, std::string& error);

// Raw values: the characters themselves when printable ASCII, else hex.
bool is_printable(std::string_view bytes);
// Text from a file fit to print: other bytes as \xNN.
std::string visible(std::string_view bytes);
std::string hex_of(std::string_view bytes);
// False when not an even number of hex digits.
bool bytes_of_hex(std::string_view hex, std::string& bytes);

// One value given for a channel, with where it was given for the errors.
struct Given {
    std::string_view key;
    std::string value;
    bool raw = false;  // the stored characters themselves
    std::string where;
};

struct Problem {
    std::string key;   // of the value at fault
    std::string text;  // where, the key and the rule
};
struct Problems {
    std::vector<Problem> errors;
    std::vector<std::string> warnings;
};

// Sets the given values into the record, checked as the per-channel screen
// checks them, then derives what follows from a frequency given in words
// (as the screen does on entry), then applies given derived values over
// that. Nothing of the record changes for a value refused.
void apply_channel(const Workspace& ws, std::uint8_t* record, const std::vector<Given>& given,
                   Problems& problems);

// The channel's values as apply_channel takes them back to the same record:
// in words where they can be, raw otherwise; derived values only where the
// derivation would not give them; with `plan`, only the plan's values.
std::vector<Given> channel_values_given(const Workspace& ws, int slot, bool plan);

}  // namespace qn::cli::text
