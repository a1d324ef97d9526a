#include "ui/help.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/configuration.h"
#include "platform/files.h"
#include "ui/frame.h"
#include "ui/help_print.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr int MAX_PAGES = 99;
constexpr int PAGE_ROWS = 15;
constexpr int FIRST_ROW = 6;
constexpr int TEXT_COLUMN = 1;
constexpr int TEXT_WIDTH = 78;  // inside the frame
constexpr int MAX_OPEN_VIEWERS = 2;

constexpr std::string_view READ_ERROR_BOX = "ERROR Reading Help File.|Press Any Key to Continue.";

int open_viewers = 0;

// Holds one of the viewers and its file for as long as the viewer runs, so
// that neither stays taken when the viewer is left in any way.
struct OpenViewer {
    std::FILE* file;
    OpenViewer(std::FILE* f) : file(f) { ++open_viewers; }
    ~OpenViewer() {
        if (file) std::fclose(file);
        --open_viewers;
    }
    OpenViewer(const OpenViewer&) = delete;
    OpenViewer& operator=(const OpenViewer&) = delete;
};

// Where each page starts: page 1 at the start, then after every page mark,
// 99 pages at most.
std::vector<long> index_pages(std::FILE* file) {
    std::vector<long> starts{std::ftell(file)};
    std::string line;
    while (int(starts.size()) < MAX_PAGES && read_help_line(file, line))
        if (is_page_mark(line)) starts.push_back(std::ftell(file));
    return starts;
}

// A line as the work area shows it: without its line end, tabs to the next
// stop of eight, cut at the frame so it never runs over the border.
std::string displayed(const std::string& line) {
    std::string text;
    for (const char c : line) {
        if (c == '\n' || c == '\r') continue;
        if (c == '\t')
            text.append(8 - text.size() % 8, ' ');
        else
            text.push_back(c);
    }
    if (text.size() > std::size_t(TEXT_WIDTH)) text.resize(TEXT_WIDTH);
    return text;
}

void show_page(ScreenTexts& texts, std::FILE* file, long start) {
    if (std::fseek(file, start, SEEK_SET) != 0) {
        show_message_box(texts, READ_ERROR_BOX, "*");
        return;
    }
    std::string line;
    for (int row = 0; row < PAGE_ROWS && read_help_line(file, line) && !is_page_mark(line); ++row)
        put_text_raw(FIRST_ROW + row, TEXT_COLUMN, displayed(line));
}

}  // namespace

ScreenResult show_help(ScreenTexts& texts, std::string_view main_file, std::string_view more_file,
                       std::string_view keyboard_file, std::string_view other_file,
                       std::string_view suffix, std::string_view title) {
    if (open_viewers >= MAX_OPEN_VIEWERS) return ScreenResult::refused;
    const OpenViewer viewer(open_help_file(texts, main_file));
    std::FILE* const file = viewer.file;
    if (!file) return ScreenResult::file_error;

    draw_screen_frame();
    const std::string viewer_title = make_title(title, suffix);
    const std::vector<long> starts = index_pages(file);
    const int pages = int(starts.size());
    KeyTexts labels{};
    if (!more_file.empty()) labels[0] = "MORE|HELP";
    if (!keyboard_file.empty()) labels[1] = "KEYBOARD|HELP";
    labels[4] = " PRINT|HELP";
    if (!other_file.empty()) labels[8] = " OTHER|HELP";
    labels[9] = "EXIT|HELP";

    int page = 1;
    ScreenResult result = ScreenResult::ok;
    texts.message.clear();
    for (;;) {
        show_page_indicator(page, pages);
        show_screen_title(viewer_title);
        clear_work_area();
        show_page(texts, file, starts[page - 1]);
        show_prompt("Use Pg Up / Pg Down Keys to View Help.|Press F10 to Return to Last Screen.");
        show_message(texts.message);
        texts.message.clear();
        show_key_labels(labels);

        const int key_code = get_key();
        if (key_code == key::PAGE_UP) {
            if (page > 1) --page;
        } else if (key_code == key::PAGE_DOWN) {
            if (page < pages) ++page;
        } else if (key_code == key::HOME) {
            page = 1;
        } else if (key_code == key::END) {
            page = pages;
        } else if (key_code == key::F1 && !more_file.empty()) {
            result = show_help(texts, more_file, "", "", "", "/MORE", viewer_title);
        } else if (key_code == key::F2 && !keyboard_file.empty()) {
            result = show_help(texts, keyboard_file, "", "", "", "/KEYBOARD", viewer_title);
        } else if (key_code == key::F9 && !other_file.empty()) {
            result = show_help(texts, other_file, "", "", "", "/OTHER", viewer_title);
        } else if (key_code == key::F5) {
            print_help_file(texts, main_file);
        } else if (key_code == key::F10) {
            result = ScreenResult::ok;
            break;
        } else if (key_code == key::ESC) {
            result = ScreenResult::escape;
            break;
        } else {
            // Shown by the next pass, so that it stays until the next key.
            texts.message = NOT_VALID_ENTRY;
        }
        if (result == ScreenResult::escape) break;
    }
    return result;
}

}  // namespace qn
