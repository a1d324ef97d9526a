// The --json document.
#include "cli/report.h"

#include <nlohmann/json.hpp>

namespace qn::cli::report {
namespace {

// Members in the order they are set: command, status, result and message first.
using json = nlohmann::ordered_json;

// The four variables below hold one report for the whole process. start() resets them, the setters
// fill them and document() joins them; the command is kept because the result word depends on it.
Command current = Command::none;
json doc;
std::vector<std::string> errors;
std::vector<std::string> notes;

// The member named by a dotted path, made on the way.
json& at(std::string_view key) {
    // For "a.file" the first turn steps into "a" and the second into "file", where no dot is left
    // and the node is returned. operator[] makes a missing member as null and turns a null into an
    // object, but it throws on a text or a list, so a path must not lead through a member that
    // already holds one.
    json* node = &doc;
    for (;;) {
        const std::size_t dot = key.find('.');
        node = &(*node)[std::string(key.substr(0, dot))];
        if (dot == std::string_view::npos) return *node;
        key.remove_prefix(dot + 1);
    }
}

}  // namespace

void start(Command command) {
    current = command;
    doc = json::object();
    errors.clear();
    notes.clear();
    // Setting these now fixes their place at the head of the document; later assignments keep the
    // position.
    doc["command"] = std::string(command_name(command));
    doc["status"] = nullptr;
    doc["result"] = nullptr;
    doc["message"] = nullptr;
    doc["notes"] = nullptr;
}

void set(std::string_view key, std::string_view text) {
    at(key) = std::string(text);
}
// Without this overload a string literal would pick the bool one, as pointer to bool is a standard
// conversion and string_view is not.
void set(std::string_view key, const char* text) {
    at(key) = std::string(text);
}
void set(std::string_view key, bool value) {
    at(key) = value;
}
void set_null(std::string_view key) {
    at(key) = nullptr;
}

void set_differences(std::string_view key, const std::vector<Difference>& differences) {
    json list = json::array();
    for (const Difference& d : differences) {
        // "channel 04" names the channel; the radio-wide options have none.
        json channel = nullptr;
        // Skips the eight characters of "channel ", so "channel 04" gives "04", as text.
        if (d.where.starts_with("channel ")) channel = d.where.substr(8);
        list.push_back({{"channel", channel}, {"field", d.name}, {"old", d.a}, {"new", d.b}});
    }
    at(key) = std::move(list);
}

void append_object(std::string_view key, const std::vector<Member>& members) {
    json object = json::object();
    for (const Member& m : members) {
        // A number wins when a member has both.
        if (m.number)
            object[m.name] = *m.number;
        else if (m.value)
            object[m.name] = *m.value;
        else
            object[m.name] = nullptr;
    }
    json& list = at(key);
    // On the first call at() has just made the member as null, so it becomes a list here; later
    // calls append.
    if (!list.is_array()) list = json::array();
    list.push_back(std::move(object));
}

void set_empty_list(std::string_view key) {
    at(key) = json::array();
}

void add_error(std::string_view text) {
    errors.emplace_back(text);
}
void add_note(std::string_view text) {
    notes.emplace_back(text);
}

std::string_view result_word(Command command, int status) {
    // For these two commands EXIT_OK means that the two sides agree.
    const bool compares = command == Command::verify || command == Command::diff;
    switch (status) {
        case EXIT_OK:
            return compares ? "same" : "done";
        case EXIT_DIFFERENT:
            return "different";
        case EXIT_USAGE:
            return "usage";
        case EXIT_FILE:
            return "file error";
        case EXIT_BUS:
            return "radio error";
        case EXIT_REFUSED:
            return "not done";
        default:
            return "failed";
    }
}

std::string document(int status) {
    // Works on a copy, so the collected report stays as it was.
    json out = doc;
    out["status"] = status;
    out["result"] = std::string(result_word(current, status));
    std::string message;
    // Several errors are joined by line breaks; none gives an empty text, not null. Notes stay a
    // list.
    for (const std::string& e : errors) message += (message.empty() ? "" : "\n") + e;
    out["message"] = message;
    out["notes"] = notes;
    // Texts from a file or a radio need not be UTF-8; a byte that is not
    // becomes U+FFFD rather than failing the document.
    return out.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace qn::cli::report
