// The prompts and notes that several screens show alike.
#pragma once
#include <string_view>

namespace qn {

// The "|" separates the two rows of the prompt; it is not printed as text.
inline constexpr std::string_view CHANNEL_PROMPT =
    "Enter or Scroll Channel Number.|Press <ENTER> to Go to Next Feature.";
// "\x18" and "\x19" are the up and down arrows in code page 437. A hex escape takes in every hex
// digit that follows, so the blank after "\x19" also ends the escape.
inline constexpr std::string_view ENABLE_PROMPT =
    "Use \x18\x19 Keys to Enable/Disable Feature.|Use <ENTER> to Go to Next Feature.";
inline constexpr std::string_view SCROLL_PROMPT =
    "Enter or Use \x18\x19 Keys to Scroll Value.|Use <ENTER> to Go to Next Feature.";
inline constexpr std::string_view SELECT_TYPE_PROMPT =
    "Use \x18\x19 Keys to Select Type.|Use <ENTER> to Go to Next Feature.";

inline constexpr std::string_view NOT_IN_A_MODELS = "NOT AVAILABLE IN \"A\" MODEL RADIOS.";
inline constexpr std::string_view NO_VALID_CHANNELS = "No Valid Channels in Workspace.";
inline constexpr std::string_view NO_CHANNEL_DATA = "No Valid Channel Data in Workspace.";

}  // namespace qn
