// The Save File screen: the customer ID and the file name, then the store.
#include <string>

#include "archive/archive_file.h"
#include "archive/archive_path_field.h"
#include "archive/archive_store.h"
#include "archive/screens.h"
#include "core/configuration.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/screen_text.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {
namespace {

constexpr Action ACTION_CHANGE_ARCHIVE = Action::change_archive;

constexpr int PATH_ROW = 6;
constexpr int PATH_COLUMN = 15;
constexpr int CUSTOMER_ROW = 13;
constexpr int NAME_ROW = 15;
constexpr int VALUE_COLUMN = 44;
constexpr std::size_t PREFIX_LENGTH = 3;  // the band's part of the name, not editable
// With the three characters of the prefix this makes a name of ten.
constexpr int NAME_PART_LENGTH = 7;

constexpr std::string_view SAVE_BOX =
    "SAVE Will Store Workspace in an Archive File.||           Press F8 to SAVE File.|"
    "        Press F10 to Cancel Request.";

constexpr KeyTexts LABELS = {"HELP", "CHANGE| ARCHIVE", "", "",      "", "",
                             "",     "SAVE|FILE",       "", "  EXIT"};

bool is_letter_or_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Changes ASCII letters only; anything else passes through.
char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// The archive names the Get File list shows start with the band's serial
// prefix, so a band that is none of the three is saved under the VHF prefix
// rather than under a name the list would never show.
std::string proposed_file_name(const Workspace& ws) {
    std::string name(band_serial_prefix(field_char(ws, wsf::band)));
    // The serial number's own first three characters give way to the band's prefix: "7510004217"
    // contributes "0004217".
    name += field_text(ws, wsf::serial_number).substr(PREFIX_LENGTH);
    return name;
}

KeyActionTables field_tables(bool path_field) {
    KeyActionTables t = screen_key_tables();
    if (!path_field) bind_key(t, key::F2, ACTION_CHANGE_ARCHIVE);
    bind_key(t, key::F8, Action::commit);
    for (int k : {key::PAGE_UP, key::PAGE_DOWN, key::UP, key::DOWN})
        bind_key(t, k, Action::not_defined);
    return t;
}

// Draws only the fixed parts; the values are put in by each pass of the main loop.
void draw_save_file(const std::string& title) {
    draw_screen_frame();
    show_screen_title(title);
    print_at(PATH_ROW, 1, "Archive Path:");
    print_at(CUSTOMER_ROW, 29, "Customer ID...");
    print_at(NAME_ROW, 29, "File Name.....");
    show_key_labels(LABELS);
}

void show_archive_path() {
    std::string shown =
        path_for_screen(configuration.archive_path).substr(0, CONFIGURATION_VALUE_LIMIT);
    // Padded to the full width so that a shorter path wipes out the rest of a longer one.
    shown.resize(CONFIGURATION_VALUE_LIMIT, ' ');
    put_text_raw(PATH_ROW, PATH_COLUMN, shown);
}

void save(ScreenTexts& texts, const std::string& file_name) {
    const std::string keys = {char(key::F8), char(key::F10)};
    int key_code = 0;
    if (show_message_box(texts, SAVE_BOX, keys, &key_code) != ScreenResult::ok ||
        key_code != key::F8)
        return;
    const ScreenResult r = store_archive(texts, file_name);
    if (r == ScreenResult::file_error) {
        texts.message = "Archive NOT Updated.";
        show_message_box(texts, box_with_reason(SAVE_ERROR_BOX, archive_file_error()), "*");
    } else if (r == ScreenResult::ok) {
        save_workspace_snapshot(workspace_snapshot, *workspace);
        texts.message = "Archive Updated OK.";
    }
}

}  // namespace

ScreenOutcome run_save_file_screen(std::string_view title_prefix, ScreenTexts texts) {
    static const KeyActionTables tables = field_tables(false);
    static const KeyActionTables path_tables = field_tables(true);
    const std::string title = make_title(title_prefix, "/SAVE FILE");
    std::string file_name = proposed_file_name(*workspace);
    int field = 0;

    auto open_help = [&] {
        const ScreenResult r = show_help(texts, "SAV_FLM.HLP", "NOMORE.HLP", "SAV_FLK.HLP",
                                         "OTHER.HLP", "/HELP", title);
        draw_save_file(title);
        return r == ScreenResult::escape ? Action::escape : Action::none;
    };

    draw_save_file(title);
    Action action = Action::none;
    while (action != Action::exit && action != Action::escape) {
        show_archive_path();
        put_text_raw(CUSTOMER_ROW, VALUE_COLUMN, field_text(*workspace, wsf::customer_id));
        put_text_raw(NAME_ROW, VALUE_COLUMN, file_name);
        const std::string shown = texts.message;
        show_message(shown);
        texts.message.clear();
        texts.status.clear();
        show_prompt(field == 0 ? "Enter Customer ID (Optional).|Press F8 to Save File."
                               : "Enter Filename (Serial Number).|Press F8 to Save File.");
        if (field == 0) {
            const std::string_view current = field_text(*workspace, wsf::customer_id);
            std::string text;
            action = edit_text_field(texts,
                                     {.row = CUSTOMER_ROW,
                                      .column = VALUE_COLUMN,
                                      .max_length = int(wsf::customer_id.width),
                                      .cursor = int(current.find_last_not_of(' ') + 1)},
                                     text, current, tables);
            for (char& c : text) c = to_upper(c);
            set_field(*workspace, wsf::customer_id, text);
        } else {
            for (std::size_t i = PREFIX_LENGTH; i < file_name.size(); ++i)
                if (!is_letter_or_digit(file_name[i])) file_name[i] = 'X';
            put_text_raw(NAME_ROW, VALUE_COLUMN, file_name);
            highlight_field(NAME_ROW, VALUE_COLUMN - 1, int(PREFIX_LENGTH) + 1);
            std::string part;
            action = edit_text_field(texts,
                                     {.row = NAME_ROW,
                                      .column = VALUE_COLUMN + int(PREFIX_LENGTH),
                                      .max_length = NAME_PART_LENGTH,
                                      .characters = LETTER_DIGIT_CHARS},
                                     part, file_name.substr(PREFIX_LENGTH), tables);
            unhighlight_field(NAME_ROW, VALUE_COLUMN - 1, int(PREFIX_LENGTH) + 1);
            part.resize(NAME_PART_LENGTH, 'X');
            file_name.replace(PREFIX_LENGTH, std::string::npos, part);
        }

        switch (action) {
            case Action::home:
                field = 0;
                break;
            case Action::end:
                field = 1;
                break;
            case Action::next_field:
            case Action::previous_field:
                field = 1 - field;
                break;
            case Action::help:
                action = open_help();
                break;
            case ACTION_CHANGE_ARCHIVE: {
                const Action ended =
                    edit_archive_path(texts, PATH_ROW, PATH_COLUMN, {}, path_tables);
                if (ended == Action::commit)
                    save(texts, file_name);
                else if (ended == Action::help)
                    action = open_help();
                else if (ended == Action::exit || ended == Action::escape)
                    action = ended;
                break;
            }
            case Action::commit:
                save(texts, file_name);
                break;
            case Action::exit:
            case Action::escape:
                break;
            default:
                texts.status = NOT_VALID_ENTRY;
                break;
        }
        // Leaving at once, the message just shown is the menu's to show too.
        if ((action == Action::exit || action == Action::escape) && texts.message.empty())
            texts.message = shown;
    }
    return {action == Action::escape ? ScreenResult::escape : ScreenResult::ok, std::move(texts)};
}

}  // namespace qn
