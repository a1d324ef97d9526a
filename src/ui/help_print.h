// Printing a help file, and the help-file line reader the viewer shares.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "core/results.h"
#include "ui/frame.h"

namespace qn {

// The longest piece of a help-file line read at once; a longer line goes on
// as the next line.
inline constexpr int HELP_LINE_LIMIT = 131;
// Lines printed before each form feed.
inline constexpr int PRINTED_LINES_PER_PAGE = 55;

// The help files that come with the program, tried when the configured help
// path does not hold a file (the build tree moved, an old installation).
void set_shipped_help_directory(std::string directory);
// Opens a help file from the configured help path, else from the shipped
// help, saying once which path failed; else shows the error box naming the
// path. nullptr when neither holds it.
std::FILE* open_help_file(const ScreenTexts& texts, std::string_view name);

// Reads the next line, its line end kept; false at the end of the file.
bool read_help_line(std::FILE* file, std::string& line);
// ".P" or ".p" at the start of a line.
bool is_page_mark(std::string_view line);

// Prints the whole help file (help_path joined with the name), page marks
// included, with a form feed after every 55 lines, as one print job. Returns
// 0 when done, 20 when the user cancelled, 23 when the file could not be
// opened, 43 after a printer error or when the printer was not ready.
ScreenResult print_help_file(ScreenTexts& texts, std::string_view main_file);

}  // namespace qn
