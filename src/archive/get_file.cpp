// The Get File screen: the archive in pages of 40 serial numbers, Show Info,
// Find File, Change Archive, the printed archive list and Get Selected.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_path_field.h"
#include "archive/archive_store.h"
#include "archive/screens.h"
#include "core/configuration.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/help_print.h"
#include "ui/keys.h"
#include "ui/printer.h"
#include "ui/screen.h"
#include "ui/screen_text.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

// Five columns of LIST_ROWS serials fill a page, 5 * 8 = 40. Change one of these and the others
// must follow, as must the width of 75 (5 * 15) cleared in show_list_page.
constexpr int PAGE_SIZE = 40;
constexpr int LIST_ROW = 11;
constexpr int LIST_ROWS = 8;
constexpr int LIST_COLUMN = 3;
constexpr int LIST_COLUMN_WIDTH = 15;
constexpr int INFO_ROW = 9;
constexpr int MODEL_COLUMN = 11;
constexpr int CUSTOMER_COLUMN = 41;
constexpr int DATE_COLUMN = 66;
constexpr int SUMMARY_WIDTH = 15;
constexpr int PATH_ROW = 6;
constexpr int PATH_COLUMN = 15;

// Actions of this screen's own keys.
constexpr Action ACTION_SHOW_INFO = Action::key_f6;
constexpr Action ACTION_PRINT_ARCHIVE = Action::key_f7;
constexpr Action ACTION_CHANGE_ARCHIVE = Action::change_archive;
constexpr Action ACTION_FIND_FILE = Action::find_file;

constexpr std::string_view EMPTY_BOX = "    ARCHIVE IS EMPTY.||Press Any Key to Continue.";
constexpr std::string_view INVALID_FILE_BOX = "INVALID PERSONALITY FILE|Press Any Key to Continue.";
// The read-radio warning, for a file in place of the radio.
constexpr std::string_view UNSAVED_WARNING =
    " WARNING:  Workspace has Not Been Saved !!!||"
    "LOADING the File Will Replace the Workspace|"
    "   with the Contents of the Archive File.||"
    "   Press F2 to Load the Archive File.|"
    "   Press Any Other Key to Cancel Request.";
constexpr std::string_view READ_ERROR_BOX =
    "ERROR Reading Archive File.|Press Any Key to Continue.";
constexpr std::string_view NOT_FOUND_BOX = "     FILE NOT FOUND.||Press Any Key to Continue.";
constexpr std::string_view FIND_BOX =
    " FILE NAME  :  ||    Type in File Name.|    (10 Digits/Letters)||"
    "Press <ENTER> to Find File.|Press F10 to Cancel Request.";
constexpr int FIND_FIELD_OFFSET = 15;  // after " FILE NAME  :  "

constexpr KeyTexts LABELS = {
    "HELP", "CHANGE| ARCHIVE", "SHOW|INFO", "",      "PRINT|ARCHIVE", "FIND|FILE",
    "",     " GET|  SELECTED", "",          "  EXIT"};

const std::string BLANK_SUMMARY(SUMMARY_WIDTH, ' ');

struct GetFile {
    std::string title;
    ArchiveTable table;
    int page = 1;
    int selection = 0;
    std::string model = BLANK_SUMMARY;
    std::string customer = BLANK_SUMMARY;
    // Set by Show Info for one pass of the main loop, which highlights the summary and clears it
    // at the next key.
    bool info_shown = false;
    std::string find_text;  // what Find File offers next

    int pages() const { return table.count / PAGE_SIZE + 1; }
    // -1 on an empty page.
    int last_index() const { return page == pages() ? table.count % PAGE_SIZE - 1 : PAGE_SIZE - 1; }
    int selected_index() const { return (page - 1) * PAGE_SIZE + selection; }
    // False on an empty page: the selection then names no file.
    bool has_selection() const { return last_index() >= 0 && selected_index() < table.count; }
    const ArchiveEntry& selected() const { return table.entries[std::size_t(selected_index())]; }
    std::string path_of(const ArchiveEntry& entry) const {
        return archive_entry_path(configuration.archive_path, entry);
    }
    ScreenTexts texts;  // the run's message and status
};

// The list fills downwards first. Entry 17 of a page stands in row 11 + 17 % 8 = 12 and column 3 +
// 15 * (17 / 8) = 33.
int list_row(int k) {
    return LIST_ROW + k % LIST_ROWS;
}
int list_column(int k) {
    return LIST_COLUMN + LIST_COLUMN_WIDTH * (k / LIST_ROWS);
}

// Twelve wide from one column to the left: a serial of ten characters with a blank on each side.
void highlight_entry(int k) {
    highlight_field(list_row(k), list_column(k) - 1, 12);
}
void unhighlight_entry(int k) {
    unhighlight_field(list_row(k), list_column(k) - 1, 12);
}

// Cut and padded to one fixed width, so a shorter path wipes out the rest of a longer one shown
// before.
void show_archive_path() {
    std::string shown =
        path_for_screen(configuration.archive_path).substr(0, CONFIGURATION_VALUE_LIMIT);
    shown.resize(CONFIGURATION_VALUE_LIMIT, ' ');
    put_text_raw(PATH_ROW, PATH_COLUMN, shown);
}

void draw_get_file(const GetFile& s) {
    draw_screen_frame();
    show_screen_title(s.title);
    show_key_labels(LABELS);
    print_at(PATH_ROW, 1, "Archive Path:");
    show_archive_path();
    print_at(INFO_ROW, 1, "Model #:              ");
    print_at(INFO_ROW, 30, "Customer:              ");
    print_at(INFO_ROW, 60, "Date:           ");
}

// The window is cleared first because the last page may hold fewer serials than the one it
// replaces. On an empty page last_index is -1 and the loop does not run.
void show_list_page(const GetFile& s) {
    clear_window(LIST_ROW, LIST_COLUMN, LIST_ROWS, 75, ATTR_WORK);
    const int first = (s.page - 1) * PAGE_SIZE;
    for (int k = 0; k <= s.last_index(); ++k)
        put_text_raw(list_row(k), list_column(k),
                     serial_from_archive_name(s.table.entries[std::size_t(first + k)]));
    show_page_indicator(s.page, s.pages());
}

void show_summary(const std::string& model, const std::string& customer, std::string_view date) {
    put_text_raw(INFO_ROW, MODEL_COLUMN, model);
    put_text_raw(INFO_ROW, CUSTOMER_COLUMN, customer);
    std::string shown(date);
    // Padded to the longest text this field shows, so a date of eight characters leaves nothing of
    // "unreadable" behind, and an empty date blanks the field.
    shown.resize(UNREADABLE_DATE.size(), ' ');
    put_text_raw(INFO_ROW, DATE_COLUMN, shown);
}

// Covers each value with one extra column on both sides, and so must be called with the same
// geometry for on and off.
void highlight_summary(bool on) {
    auto paint = on ? highlight_field : unhighlight_field;
    paint(INFO_ROW, MODEL_COLUMN - 1, SUMMARY_WIDTH + 2);
    paint(INFO_ROW, CUSTOMER_COLUMN - 1, SUMMARY_WIDTH + 2);
}

Action action_of_key(int key_code) {
    static const KeyActionTables tables = screen_key_tables({{key::F2, ACTION_CHANGE_ARCHIVE},
                                                             {key::F3, ACTION_SHOW_INFO},
                                                             {key::F5, ACTION_PRINT_ARCHIVE},
                                                             {key::F6, ACTION_FIND_FILE},
                                                             {key::F8, Action::commit},
                                                             {key::UP, Action::not_defined},
                                                             {key::DOWN, Action::not_defined}});
    return key_to_action(key_code, tables, Action::not_defined);
}

void scan(GetFile& s) {
    if (scan_archive_directory(s.texts, configuration.archive_path, s.table) == 0)
        show_message_box(s.texts, EMPTY_BOX, "*");
    s.page = 1;
    s.selection = 0;
}

// --- Find File ---

// Only Enter and F10 end the field; every other key of the lists is not a
// valid entry here.
KeyActionTables find_field_tables() {
    KeyActionTables t;
    init_function_key_actions(t);
    t.special_key_actions.fill(Action::not_defined);
    bind_key(t, key::F10, Action::exit);
    bind_key(t, key::ENTER, Action::next_field);
    return t;
}

void find_file(GetFile& s) {
    static const KeyActionTables tables = find_field_tables();
    const BoxLayout box = box_layout(FIND_BOX);
    open_box(box);
    std::string text;
    const Action action = edit_text_field(s.texts,
                                          {.row = box.text_row(0),
                                           .column = box.text_column() + FIND_FIELD_OFFSET,
                                           .max_length = int(SERIAL_NUMBER_LENGTH),
                                           .characters = LETTER_DIGIT_CHARS},
                                          text, s.find_text, tables);
    show_status(s.texts.status);
    close_box(box);
    if (action != Action::next_field) return;
    for (int i = 0; i < s.table.count; ++i) {
        s.find_text = serial_from_archive_name(s.table.entries[std::size_t(i)]);
        if (s.find_text == text) {
            s.page = i / PAGE_SIZE + 1;
            s.selection = i % PAGE_SIZE;
            return;
        }
    }
    beep();
    show_message_box(s.texts, NOT_FOUND_BOX, "*");
}

// --- The printed archive list ---

// Columns of a list line, counted from 0.
constexpr std::size_t PRINT_LINE_WIDTH = 78;
// These match the heading texts sent below. Model and customer take 15 characters and the date at
// most 10, so the last column ends at 70, inside the line width.
constexpr std::size_t PRINT_SERIAL = 2, PRINT_MODEL = 20, PRINT_CUSTOMER = 40, PRINT_DATE = 60;

// Overwrites in place, so the line must already be padded past the column; std::string::replace
// throws when the position lies beyond the end.
void put_column(std::string& line, std::size_t column, std::string_view text) {
    line.replace(column, text.size(), printable_text(text));
}

// The list goes out as one print job; the screen pages along with it.
void print_archive_list(GetFile& s) {
    s.page = 1;
    s.selection = 0;
    show_list_page(s);
    if (!wait_until_printer_ready(s.texts)) return;

    begin_print_job();
    ScreenResult result = ScreenResult::ok;
    int lines = 0;
    auto send = [&](std::string line) {
        if (result != ScreenResult::ok) return;
        line += '\n';
        result = print_line_with_boxes(s.texts, line);
        if (result == ScreenResult::ok && ++lines % PRINTED_LINES_PER_PAGE == 0)
            result = print_line_with_boxes(s.texts, "\f");
    };
    send("  ARCHIVE FILE LIST");
    send("  -----------------");
    send("  Archive Path: " + printable_text(path_for_screen(configuration.archive_path)));
    send("");
    send("  SERIAL #          MODEL #             CUSTOMER            DATE");
    send("  --------          -------             --------            ----");
    for (int i = 0; i < s.table.count && result == ScreenResult::ok; ++i) {
        if (i > 0 && i % PAGE_SIZE == 0) {
            ++s.page;
            show_list_page(s);
        }
        s.selection = i % PAGE_SIZE;
        const ArchiveEntry& entry = s.table.entries[std::size_t(i)];
        const ArchiveSummary summary = read_archive_summary(s.path_of(entry));
        const std::string date = archive_date_text(entry);
        show_summary(summary.model_number, summary.customer_id, date);
        highlight_entry(s.selection);

        std::string line(PRINT_LINE_WIDTH, ' ');
        put_column(line, PRINT_SERIAL, serial_from_archive_name(entry));
        put_column(line, PRINT_MODEL, summary.model_number);
        put_column(line, PRINT_CUSTOMER, summary.customer_id);
        put_column(line, PRINT_DATE, date);
        send(line);
        unhighlight_entry(s.selection);
    }
    show_summary(BLANK_SUMMARY, BLANK_SUMMARY, "");
    // What was sent before a stop is printed; a job the spooler refuses is
    // reported here.
    if (end_print_job() != ScreenResult::ok && result != ScreenResult::printer_error)
        report_printer_error(s.texts);
}

// --- Show Info and Get Selected ---

void show_info(GetFile& s) {
    if (s.table.count == 0) return;
    if (!s.has_selection()) {
        s.texts.status = NOT_VALID_ENTRY;
        return;
    }
    const ArchiveSummary summary = read_archive_summary(s.path_of(s.selected()));
    if (summary.result != ScreenResult::ok) {
        beep();
        show_message_box(s.texts, INVALID_FILE_BOX, "*");
        return;
    }
    s.model = summary.model_number;
    s.customer = summary.customer_id;
    s.info_shown = true;
}

// True when the workspace now holds the file.
bool get_selected(GetFile& s) {
    if (s.table.count == 0) {
        beep();
        show_message_box(s.texts, EMPTY_BOX, "*");
        return false;
    }
    if (!s.has_selection()) {
        s.texts.status = NOT_VALID_ENTRY;
        return false;
    }
    Workspace image;
    std::memset(image.bytes, 0, sizeof image.bytes);
    bool whole = false;
    // Stamped before the read: a change while it reads is taken as a change.
    platform::FileStamp stamp;
    const bool stamped = platform::file_stamp(s.path_of(s.selected()), stamp);
    if (read_archive_file(image, s.path_of(s.selected()), &whole) != ScreenResult::ok) {
        beep();
        show_message_box(s.texts, box_with_reason(READ_ERROR_BOX, archive_file_error()), "*");
        return false;
    }
    // A file cut short, or with a damaged channel line, would load as the
    // defaults or drop channels without a word.
    if (!whole || validate_archive_image(image) != ScreenResult::ok) {
        beep();
        show_message_box(s.texts, INVALID_FILE_BOX, "*");
        return false;
    }
    if (workspace_changed(workspace_snapshot, *workspace)) {
        int key_code = 0;
        show_message_box(s.texts, UNSAVED_WARNING, "*", &key_code);
        if (key_code != key::F2) return false;
    }
    copy_workspace_record(workspace_snapshot, image);
    copy_workspace_record(*workspace, workspace_snapshot);
    if (stamped)
        remember_archive_origin(s.path_of(s.selected()), stamp);
    else
        forget_archive_origin();
    s.texts.message = "Archive File Loaded OK.";
    return true;
}

KeyActionTables archive_path_tables() {
    return screen_key_tables({{key::F5, ACTION_PRINT_ARCHIVE}});
}

}  // namespace

ScreenOutcome run_get_file_screen(std::string_view title_prefix, ScreenTexts texts) {
    static const KeyActionTables path_tables = archive_path_tables();
    GetFile s;
    s.texts = std::move(texts);
    s.title = make_title(title_prefix, "/GET FILE");
    draw_get_file(s);
    scan(s);

    auto open_help = [&] {
        const ScreenResult r = show_help(s.texts, "GETSVGFM.HLP", "NOMORE.HLP", "GETSVGFK.HLP",
                                         "OTHER.HLP", "/HELP", s.title);
        draw_get_file(s);
        return r == ScreenResult::escape ? Action::escape : Action::none;
    };

    Action action = Action::none;
    while (action != Action::exit && action != Action::escape) {
        show_list_page(s);
        const std::string shown = s.texts.message;
        show_message(shown);
        show_status(s.texts.status);
        s.texts.message.clear();
        s.texts.status.clear();
        show_prompt("Use <ENTER> Key to Go to Next File.|Select Function Key F1 - F10.");
        show_summary(s.model, s.customer,
                     s.has_selection() ? archive_date_text(s.selected()) : std::string());
        if (s.info_shown) highlight_summary(true);
        highlight_entry(s.selection);
        action = action_of_key(get_key());
        unhighlight_entry(s.selection);
        s.model = s.customer = BLANK_SUMMARY;
        if (s.info_shown) highlight_summary(false);
        s.info_shown = false;

        const int last = s.last_index();
        switch (action) {
            case Action::page_down:
                if (s.page < s.pages()) ++s.page;
                s.selection = 0;
                break;
            case Action::page_up:
                if (s.page > 1) --s.page;
                s.selection = 0;
                break;
            case Action::home:
                s.selection = 0;
                break;
            case Action::end:
                if (last >= 0) s.selection = last;
                break;
            case Action::next_field:
                if (last >= 0) s.selection = (s.selection + 1) % (last + 1);
                break;
            case Action::previous_field:
                if (last >= 0) s.selection = (s.selection + last) % (last + 1);
                break;
            case ACTION_SHOW_INFO:
                show_info(s);
                break;
            case ACTION_FIND_FILE:
                find_file(s);
                break;
            case ACTION_CHANGE_ARCHIVE: {
                const Action ended =
                    edit_archive_path(s.texts, PATH_ROW, PATH_COLUMN, {}, path_tables);
                if (ended == Action::exit || ended == Action::escape) {
                    action = ended;
                    break;
                }
                scan(s);
                if (ended == ACTION_PRINT_ARCHIVE && s.table.count > 0) {
                    print_archive_list(s);
                    show_key_labels(LABELS);
                } else if (ended == Action::help) {
                    action = open_help();
                }
                break;
            }
            case ACTION_PRINT_ARCHIVE:
                if (s.table.count > 0) {
                    print_archive_list(s);
                    show_key_labels(LABELS);
                }
                break;
            case Action::commit:
                if (get_selected(s)) draw_get_file(s);
                break;
            case Action::help:
                action = open_help();
                break;
            case Action::exit:
            case Action::escape:
                break;
            default:
                s.texts.status = NOT_VALID_ENTRY;
                break;
        }
        // Leaving at once, the message just shown is the menu's to show too.
        if ((action == Action::exit || action == Action::escape) && s.texts.message.empty())
            s.texts.message = shown;
    }
    return {action == Action::escape ? ScreenResult::escape : ScreenResult::ok, std::move(s.texts)};
}

}  // namespace qn
