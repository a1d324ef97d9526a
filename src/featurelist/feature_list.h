// The feature list: the whole workspace on read-only pages, abbreviated (a
// line per channel under the radio's identity) or full (every radio-wide
// feature, the CG table and a column per channel), and on paper.
#pragma once
#include <string_view>

#include "core/results.h"
#include "ui/menu.h"

namespace qn {

// Returns 0 when left with F10 from the abbreviated list, 46 when left with
// Esc from either list (or when the help viewer gave 46).
ScreenOutcome run_feature_list(std::string_view title_prefix, ScreenTexts texts);

namespace feature_list {

enum class View { abbreviated, full };

// Five channels on the first abbreviated page, twelve on each after it.
inline constexpr int FIRST_PAGE_CHANNELS = 5, LATER_PAGE_CHANNELS = 12;
// Six feature pages and two CG table pages come before the channel pages,
// which hold two channels each.
inline constexpr int FEATURE_PAGES = 6, CG_TABLE_PAGES = 2;
inline constexpr int FIRST_CHANNEL_PAGE = FEATURE_PAGES + CG_TABLE_PAGES + 1;

constexpr int abbreviated_page_count(int channels) {
    if (channels < FIRST_PAGE_CHANNELS) return 1;
    return 1 + (channels - FIRST_PAGE_CHANNELS + LATER_PAGE_CHANNELS - 1) / LATER_PAGE_CHANNELS;
}
constexpr int full_page_count(int channels) {
    return FEATURE_PAGES + CG_TABLE_PAGES + (channels + 1) / 2;
}

// The columns of the two channels on a full list channel page.
inline constexpr int LEFT_CHANNEL_COLUMN = 30, RIGHT_CHANNEL_COLUMN = 56;

// Draws the page into a cleared work area. An abbreviated page with no
// channel in use leaves "No Valid Channel Data in Workspace." as the message.
void draw_page(ScreenTexts& texts, View view, int page);

}  // namespace feature_list
}  // namespace qn
