/*
 * Prepares text for the message rows and boxes, where "|" starts a new row. wrap_text breaks text
 * at blanks, and box_with_reason uses it to fit a reason into an existing box text. The other two
 * functions make bytes fit for printing and turn UTF-8 paths into code page 437.
 */
#include "ui/screen_text.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"

namespace qn {

std::string wrap_text(std::string_view text, std::size_t width, int max_lines) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size() && width > 0) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i == text.size()) break;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(i, end - i);
        // The extra 1 is the blank between words. At width 7, "set the radio" gives 3 + 1 + 3 = 7,
        // so "set the" fills a line and the result is "set the|radio".
        if (line.size() + (line.empty() ? 0 : 1) + word.size() <= width) {
            if (!line.empty()) line += ' ';
            line += word;
            i = end;
        } else if (line.empty()) {
            // Takes one line's worth and leaves the rest for the next pass: "abcdefgh" at width 3
            // becomes "abc|def|gh".
            line = word.substr(0, width);
            i += width;
        } else {
            // i does not move here, so the same word is tried again on the empty line.
            lines.push_back(std::move(line));
            line.clear();
        }
        if (line.size() == width) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    if (int(lines.size()) > max_lines) lines.resize(std::size_t(std::max(max_lines, 0)));
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k) joined += '|';
        joined += lines[k];
    }
    return joined;
}

std::string box_with_reason(std::string_view box, std::string_view reason) {
    constexpr std::size_t REASON_WIDTH = 70;
    constexpr int REASON_LINES = 4;
    std::string words(reason);
    for (char& c : words)
        if (c == '|') c = ' ';  // would start a line of its own
    const std::string wrapped = wrap_text(words, REASON_WIDTH, REASON_LINES);
    const std::size_t last = box.rfind('|');
    if (wrapped.empty() || last == std::string_view::npos) return std::string(box);
    // With SAVE_ERROR_BOX and the reason "disk full", the text ends "||disk full||Press Any Key to
    // Cancel Request."
    return std::string(box.substr(0, last + 1)) + wrapped + "||" +
           std::string(box.substr(last + 1));
}

std::string printable_text(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as control codes;
        // as unsigned they are kept.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return text;
}

}  // namespace qn

namespace qn {

std::string path_for_screen(std::string_view path) {
    return platform::utf8_to_cp437(path);
}

}  // namespace qn
