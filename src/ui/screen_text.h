// Texts the file screens and the Setup screen build for the message rows
// and boxes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace qn {

// The text word-wrapped into at most max_lines lines of at most width
// characters, joined by "|" as the message rows and boxes take them. A word
// longer than a line is split; what does not fit in max_lines is cut.
std::string wrap_text(std::string_view text, std::size_t width, int max_lines);

// The box text with the reason (the operating system's words) under its
// first lines: wrapped and put just before the box's last line, with an
// empty line between. An empty reason leaves the box as it is.
std::string box_with_reason(std::string_view box, std::string_view reason);

// A file the Setup or Save File screen writes could not be written; shown
// with box_with_reason.
inline constexpr std::string_view SAVE_ERROR_BOX =
    "    ERROR OPENING SAVE FILE.||Press Any Key to Cancel Request.";

// The bytes as a line of print may carry them: control characters (which
// would end the line, feed a page or cut the text) become blanks.
std::string printable_text(std::string_view bytes);

// A path (UTF-8) as the screen's characters; "?" for those it lacks.
std::string path_for_screen(std::string_view path);

}  // namespace qn
