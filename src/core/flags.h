// A set of flags of one family: an editor takes only its own family's
// flags, so a flag meant for another editor does not compile.
#pragma once
#include <type_traits>

namespace qn {

template <class Flag>
class Flags {
    static_assert(std::is_enum_v<Flag>);
    using Bits = std::underlying_type_t<Flag>;

public:
    constexpr Flags() = default;
    constexpr Flags(Flag flag) : bits_(static_cast<Bits>(flag)) {}

    constexpr bool has(Flag flag) const { return (bits_ & static_cast<Bits>(flag)) != 0; }
    constexpr Flags operator|(Flags other) const { return from_bits(Bits(bits_ | other.bits_)); }
    constexpr bool operator==(const Flags&) const = default;

private:
    static constexpr Flags from_bits(Bits bits) {
        Flags f;
        f.bits_ = bits;
        return f;
    }
    Bits bits_ = 0;
};

// Declares `a | b` for a flag enum, giving its Flags. Flag names a type,
// which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QN_FLAG_FAMILY(Flag)                          \
    constexpr Flags<Flag> operator|(Flag a, Flag b) { \
        return Flags<Flag>(a) | b;                    \
    }
// NOLINTEND(bugprone-macro-parentheses)

}  // namespace qn
