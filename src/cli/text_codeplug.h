// Codeplugs as text: the whole workspace as YAML, the channel table as a
// CSV plan, and the import command that makes an archive from either.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "workspace/record.h"

namespace qn::cli {

// Every value of the workspace that its archive file holds, by name, in
// words; what words cannot say as raw values. Empty when the text would not
// read back as the same archive (nothing is then written).
std::string codeplug_yaml(const Workspace& ws);

// Reads a codeplug's YAML into `ws` (defaults first), checking each value as
// the screen that edits it. False with one error a fault, each naming the
// line, the key and the rule; `name` starts each message.
bool workspace_from_yaml(std::string_view text, std::string_view name, Workspace& ws,
                         std::vector<std::string>& errors, std::vector<std::string>& warnings);

// The channel table as CSV: a line of column names, then a line per
// channel, one value in words per cell.
std::string channel_plan_csv(const Workspace& ws);
// The column names, in the order export writes them.
std::vector<std::string_view> channel_plan_columns();

// RFC 4180: quoted cells with "" for a quote; CR LF or LF between rows.
// Each row keeps the line it starts on; blank rows are left out. False with
// the line of a quoted cell that is not closed.
struct CsvRow {
    int line;
    std::vector<std::string> cells;
};
bool parse_csv(std::string_view csv, std::vector<CsvRow>& rows, std::string& error);

// Replaces the channel table of `ws` with the plan's; every other value
// stays. False with the errors (row and column named) and `ws` unchanged.
bool channel_plan_into(std::string_view csv, std::string_view name, Workspace& ws,
                       std::vector<std::string>& errors, std::vector<std::string>& warnings);

int command_export_text(const Options& options, Io& io);
int command_import(const Options& options, Io& io);

}  // namespace qn::cli
