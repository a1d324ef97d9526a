// The help viewer.
#pragma once
#include <string_view>

#include "core/results.h"
#include "ui/frame.h"

namespace qn {

// ScreenResult::ok (left with F10), escape, file_error (main file unreadable)
// or refused (nested too deeply).
// The message rows show the run's message once (cleared then), then the
// refusals of keys.
ScreenResult show_help(ScreenTexts& texts, std::string_view main_file, std::string_view more_file,
                       std::string_view keyboard_file, std::string_view other_file,
                       std::string_view suffix, std::string_view title);

}  // namespace qn
