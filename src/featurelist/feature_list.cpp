// The feature list viewer: the two views, their pages and keys, and the
// printout that copies each page from the screen as it stands.
#include "featurelist/feature_list.h"

#include <string>

#include "core/results.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/printer.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "ui/screen_text.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"

namespace qn {
namespace {

using feature_list::View;

constexpr std::string_view PROMPT =
    "Use Pg Up/Pg Down Keys to Change Page.|Select Function Key F1 - F10.";
constexpr std::string_view PRINTING_PROMPT = "Select F10 or ESC to Stop Printing.";
constexpr std::string_view PRINTING_MESSAGE = "Printing. Please wait.";

constexpr KeyTexts ABBREVIATED_LABELS = {"HELP", "", "FULL|LIST", "", " PRINT| FEATURE",
                                         "",     "", "",          "", "   EXIT"};
constexpr KeyTexts FULL_LABELS = {"HELP", "", "", "", " PRINT| FEATURE", "", "", "", "", "   EXIT"};

const PrintBoxStyle PRINT_STYLE{"   STOP| PRINTER", "   EXIT", true};

// Rows of the work area a page prints, and how many pages go on a sheet.
constexpr int PRINT_COLUMN = 1, PRINT_WIDTH = 78;
constexpr int ABBREVIATED_PAGES_PER_SHEET = 4, FULL_PAGES_PER_SHEET = 3;
// After page 1 an abbreviated page prints its channel rows only: the
// headings went out once, on page 1.
constexpr int LATER_ABBREVIATED_FIRST_ROW = 9;
constexpr int LINE_ENDS_AFTER_FULL_PAGE = 4;

struct FeatureList {
    std::string_view prefix;
    View view = View::abbreviated;
    int page = 1;
    int abbreviated_pages = 1;
    int full_pages = 8;
    // The printer's own words after a printout that failed, shown once in
    // place of the list's message.
    std::string printer_words;

    int pages() const { return view == View::abbreviated ? abbreviated_pages : full_pages; }
    std::string title() const {
        return make_title(
            prefix, view == View::abbreviated ? "FEATURE-LIST ABBRV" : "FEATURE-LIST ABBRV/FULL");
    }
    const KeyTexts& labels() const {
        return view == View::abbreviated ? ABBREVIATED_LABELS : FULL_LABELS;
    }
    ScreenTexts texts;  // the run's message and status
};

void show_header(const FeatureList& s) {
    show_screen_title(s.title());
    show_page_indicator(s.page, s.pages());
    show_prompt(PROMPT);
    show_message(s.texts.message);
    show_status(s.texts.status);
    show_key_labels(s.labels());
}

void show_page(FeatureList& s) {
    show_page_indicator(s.page, s.pages());
    feature_list::draw_page(s.texts, s.view, s.page);
}

// Each row is lit while it goes out and sent as the screen shows it; a
// byte that would drive the printer (a control code from the radio) goes
// as a blank. After F2 in the stopped box the row goes again. on_sheet
// tells whether anything went out since the last form feed.
ScreenResult print_screen_rows(ScreenTexts& texts, int first_row, int rows, bool form_feed_after,
                               bool& on_sheet) {
    for (int row = first_row; row < first_row + rows; ++row) {
        highlight_field(row, PRINT_COLUMN, PRINT_WIDTH);
        std::string text;
        read_screen_text(row, PRINT_COLUMN, text, PRINT_WIDTH);
        const ScreenResult result =
            print_line_with_boxes(texts, printable_text(text) + '\n', PRINT_STYLE);
        unhighlight_field(row, PRINT_COLUMN, PRINT_WIDTH);
        if (result != ScreenResult::ok) return result;
        on_sheet = true;
    }
    if (!form_feed_after) return ScreenResult::ok;
    const ScreenResult result = print_line_with_boxes(texts, "\f", PRINT_STYLE);
    if (result == ScreenResult::ok) on_sheet = false;
    return result;
}

ScreenResult print_abbreviated_pages(ScreenTexts& texts, int count) {
    ScreenResult result = ScreenResult::ok;
    bool on_sheet = false;
    for (int page = 1; page <= count && result == ScreenResult::ok; ++page) {
        show_page_indicator(page, count);
        feature_list::draw_page(texts, View::abbreviated, page);
        const bool feed = page % ABBREVIATED_PAGES_PER_SHEET == 0;
        result =
            page == 1
                ? print_screen_rows(texts, frame::WORK_FIRST_ROW, frame::WORK_ROWS, feed, on_sheet)
                : print_screen_rows(texts, LATER_ABBREVIATED_FIRST_ROW,
                                    frame::WORK_LAST_ROW - LATER_ABBREVIATED_FIRST_ROW + 1, feed,
                                    on_sheet);
    }
    // However printing ended, a sheet begun comes out, also one stopped on
    // before its first page was done. After a stop or an error no box is
    // shown for it: the user has already had one.
    if (on_sheet) {
        if (result == ScreenResult::ok)
            result = print_line_with_boxes(texts, "\f", PRINT_STYLE);
        else
            print_text_line("\f");
    }
    return result;
}

// The full list feeds by its page count: after every third page, before
// the page's line ends, and at the end unless the last page had its feed.
// A stopped printout gets no closing feed.
ScreenResult print_full_pages(ScreenTexts& texts, int count) {
    ScreenResult result = ScreenResult::ok;
    for (int page = 1; page <= count && result == ScreenResult::ok; ++page) {
        show_page_indicator(page, count);
        feature_list::draw_page(texts, View::full, page);
        bool on_sheet = false;
        result = print_screen_rows(texts, frame::WORK_FIRST_ROW, frame::WORK_ROWS,
                                   page % FULL_PAGES_PER_SHEET == 0, on_sheet);
        for (int i = 0; i < LINE_ENDS_AFTER_FULL_PAGE && result == ScreenResult::ok; ++i)
            result = print_line_with_boxes(texts, "\n", PRINT_STYLE);
    }
    if (result == ScreenResult::ok && count % FULL_PAGES_PER_SHEET != 0)
        result = print_line_with_boxes(texts, "\f", PRINT_STYLE);
    return result;
}

// The current view, every page, as one print job. The list draws its own
// page again afterwards.
ScreenResult print_feature_list(ScreenTexts& texts, View view, int count) {
    texts.status.clear();
    if (!wait_until_printer_ready(texts, PRINT_STYLE)) return ScreenResult::printer_error;
    show_prompt(PRINTING_PROMPT);
    show_message(PRINTING_MESSAGE);
    begin_print_job();
    ScreenResult result = view == View::abbreviated ? print_abbreviated_pages(texts, count)
                                                    : print_full_pages(texts, count);
    // What was sent before a stop is printed; a job the spooler refuses is
    // reported here.
    if (end_print_job() != ScreenResult::ok && result != ScreenResult::printer_error) {
        report_printer_error(texts, PRINT_STYLE);
        result = ScreenResult::printer_error;
    }
    return result;
}

void print_and_redraw(FeatureList& s) {
    const std::string list_message = s.texts.message;
    s.texts.message.clear();
    print_feature_list(s.texts, s.view, s.pages());
    // The boxes leave the printer's words as the message.
    s.printer_words = s.texts.message;
    s.texts.message = list_message;
    show_header(s);
    show_page(s);
}

void show_help_and_redraw(FeatureList& s, ScreenResult& result) {
    const bool abbreviated = s.view == View::abbreviated;
    // The viewer takes the message rows for its own notes; the list's
    // message ("No Valid Channel Data ...") is the list's for as long as it is open.
    const std::string list_message = s.texts.message;
    const ScreenResult help =
        show_help(s.texts, abbreviated ? "ABFEATM.HLP" : "FLFEATM.HLP", "NOMORE.HLP",
                  abbreviated ? "ABFEATK.HLP" : "FLFEATK.HLP", "OTHER.HLP", "/HELP", s.title());
    s.texts.message = list_message;
    if (help == ScreenResult::escape) {
        result = ScreenResult::escape;
        return;
    }
    draw_screen_frame();
    show_header(s);
    show_page(s);
}

void switch_view(FeatureList& s, View view, bool& redraw) {
    s.view = view;
    s.page = 1;
    show_header(s);
    redraw = true;
}

// Home, End, PgUp and PgDn: a key that would leave the page where it is
// does nothing at all.
void go_to_page(FeatureList& s, int page, bool& redraw) {
    if (page < 1 || page > s.pages() || page == s.page) return;
    s.page = page;
    redraw = true;
}

}  // namespace

ScreenOutcome run_feature_list(std::string_view title_prefix, ScreenTexts texts) {
    FeatureList s;
    s.texts = std::move(texts);
    s.prefix = title_prefix;
    const int channels = workspace ? count_programmed_channels(*workspace) : 0;
    s.abbreviated_pages = feature_list::abbreviated_page_count(channels);
    s.full_pages = feature_list::full_page_count(channels);

    s.texts.status.clear();
    s.texts.message = channels == 0 ? std::string(NO_CHANNEL_DATA) : std::string();
    draw_screen_frame();
    show_header(s);

    ScreenResult result = ScreenResult::ok;
    bool redraw = true;
    while (result != ScreenResult::exit && result != ScreenResult::escape) {
        if (redraw) show_page(s);
        redraw = false;
        s.texts.status.clear();
        const int key_code = get_key();
        switch (key_code) {
            case key::F1:
                show_help_and_redraw(s, result);
                break;
            case key::F3:
                if (s.view == View::abbreviated)
                    switch_view(s, View::full, redraw);
                else
                    s.texts.status = NOT_VALID_ENTRY;
                break;
            case key::F5:
                print_and_redraw(s);
                break;
            case key::F10:
                if (s.view == View::full)
                    switch_view(s, View::abbreviated, redraw);
                else
                    result = ScreenResult::exit;
                break;
            case key::ESC:
                result = ScreenResult::escape;
                break;
            case key::PAGE_UP:
                go_to_page(s, s.page - 1, redraw);
                break;
            case key::PAGE_DOWN:
                go_to_page(s, s.page + 1, redraw);
                break;
            case key::HOME:
                go_to_page(s, 1, redraw);
                break;
            case key::END:
                go_to_page(s, s.pages(), redraw);
                break;
            default:
                s.texts.status = NOT_VALID_ENTRY;
                break;
        }
        if (result == ScreenResult::escape) break;
        show_message(s.printer_words.empty() ? std::string_view(s.texts.message)
                                             : std::string_view(s.printer_words));
        s.printer_words.clear();
        show_status(s.texts.status);
    }
    s.texts.message.clear();
    s.texts.status.clear();
    show_message("");
    return {result == ScreenResult::exit ? ScreenResult::ok : ScreenResult::escape,
            std::move(s.texts)};
}

}  // namespace qn
