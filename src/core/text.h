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

}  // namespace qn
