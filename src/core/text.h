// Small text helpers every layer may use.
#pragma once
#include <string>
#include <string_view>

namespace qn {

// The text without the leading and trailing characters of `blanks`.
inline std::string trim(std::string_view text, std::string_view blanks = " ") {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// Printable ASCII only: every other byte (a control, or beyond 0x7E) as
// `instead`, so that bytes from a radio can neither drive a terminal nor
// break a line-based file.
inline std::string printable_ascii(std::string_view bytes, char instead = '?') {
    std::string text(bytes);
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) c = instead;
    }
    return text;
}

}  // namespace qn
