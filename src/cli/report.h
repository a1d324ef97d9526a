// What a command did, for --json: the commands fill it as they go and it is
// written once, as one JSON document, when the command ends. Errors and
// notes land here as well as on standard error.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

namespace qn::cli::report {

// Empties the report for `command`.
void start(Command command);

void set(std::string_view key, std::string_view text);
void set(std::string_view key, const char* text);
void set(std::string_view key, bool value);
void set_null(std::string_view key);
// `key` is a path of object names, "a.file" for {"a": {"file": ...}}.
void set_differences(std::string_view key, const std::vector<Difference>& differences);

// One more object in the list `key`: its members in order, a missing value
// as null.
struct Member {
    std::string name;
    std::optional<std::string> value;
    std::optional<double> number = std::nullopt;  // in place of the text
};
void append_object(std::string_view key, const std::vector<Member>& members);
// An empty list `key`.
void set_empty_list(std::string_view key);

void add_error(std::string_view text);
void add_note(std::string_view text);

// The document, on one line, for a command that ended with `status`.
std::string document(int status);

// The result word of a status, as the document names it.
std::string_view result_word(Command command, int status);

}  // namespace qn::cli::report
