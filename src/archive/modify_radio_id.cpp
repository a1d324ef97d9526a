// The Modify Radio ID screen. Every field edit goes into the workspace at
// once; F8 programs the three fields into the radio. A radio that already
// holds a valid serial number keeps it, and the workspace takes it over.
#include "archive/modify_radio_id.h"

#include <array>
#include <string>

#include "codeplug/controller_layout.h"
#include "flows/presenter.h"
#include "platform/endings.h"
#include "radiolink/radio_commands.h"
#include "radiolink/service_log.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/record.h"

namespace qn {
namespace {

// These three numbers index FIELDS, FORM_FIELDS and Buffers alike, so the rows of both tables must
// stay in this order.
constexpr int CUSTOMER = 0;
constexpr int MODEL = 1;
constexpr int SERIAL = 2;
constexpr int FIELD_COUNT = 3;

struct IdField {
    Field field;
    int row;
    std::string_view label;
    std::string_view prompt;
};

constexpr std::array<IdField, FIELD_COUNT> FIELDS = {{
    {wsf::customer_id, 10, "Customer ID",
     "Modify Customer ID (Optional)|Press F8 to Program Radio ID."},
    {wsf::model_number, 12, "    Model #",
     "Modify Model Number (Optional)|Press F8 to Program Radio ID."},
    {wsf::serial_number, 14, "   Serial #",
     "Correct INVALID Serial Number|Press F8 to Program Radio ID."},
}};

// Labels, colons and values share the row held in FIELDS; only the column differs.
constexpr int LABEL_COLUMN = 28;
constexpr int COLON_COLUMN = 40;
constexpr int VALUE_COLUMN = 42;
// Serves both as the cursor's starting place in the serial number, just past the prefix, and as
// the length of the prefix that serial_number_valid checks.
constexpr int SERIAL_PREFIX_LENGTH = 3;
constexpr int CLOSING_PAUSE = 30;  // hundredths, before the reset

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "PROGRAM|ID", "", "EXIT"};

constexpr std::string_view INVALID_SERIAL = "Invalid SERIAL NUMBER.|(749/751 + seven digits)";
constexpr std::string_view SERIAL_HAS_BLANKS = "Serial Number Must Not Contain Blanks.";
constexpr std::string_view SERIAL_WRONG_LENGTH = "Serial Number Must Be 10 Digits Long.";

using Buffers = std::array<std::string, FIELD_COUNT>;

bool is_letter_or_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Works on its own copy and changes ASCII letters only, so digits, blanks and the length stay as
// they were.
std::string upper_case(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

KeyActionTables make_tables() {
    return screen_key_tables({{key::F8, Action::commit}});
}

// Every field has the screen's one help.
const std::array<FormField, FIELD_COUNT> FORM_FIELDS = {{
    {FIELDS[CUSTOMER].row, VALUE_COLUMN, FIELDS[CUSTOMER].label, "", "/HELP",
     FIELDS[CUSTOMER].prompt},
    {FIELDS[MODEL].row, VALUE_COLUMN, FIELDS[MODEL].label, "", "/HELP", FIELDS[MODEL].prompt},
    {FIELDS[SERIAL].row, VALUE_COLUMN, FIELDS[SERIAL].label, "", "/HELP", FIELDS[SERIAL].prompt},
}};

struct ScreenState;
void draw_screen(ScreenState& screen);
void before_field(ScreenState& screen, int& field);
Action edit_id_field(ScreenState& screen, int field);
int last_field(ScreenState& screen);
bool may_leave(ScreenState& s, Action, int&);
FormStep act(ScreenState& screen, Action action, int&);
void after_action(ScreenState& s, Action, int, int);

const FormDefinition<ScreenState, FormField> FORM{FORM_FIELDS,
                                                  "MODIFYM.HLP",
                                                  "NOMORE.HLP",
                                                  "MODIFYK.HLP",
                                                  "OTHER.HLP",
                                                  {.draw = draw_screen,
                                                   .before_edit = before_field,
                                                   .edit = edit_id_field,
                                                   .last_field = last_field,
                                                   .may_leave = may_leave,
                                                   .act = act,
                                                   .after_action = after_action}};

void draw_modify_radio_id(const std::string& title) {
    draw_screen_frame();
    show_screen_title(title);
    show_key_labels(LABELS);
    show_form_labels(FORM, LABEL_COLUMN, COLON_COLUMN);
}

// Copies the texts out of the workspace, so an edit stays in the buffers until store_buffers
// writes it back.
Buffers load_buffers(const Workspace& ws) {
    Buffers b;
    for (int k = 0; k < FIELD_COUNT; ++k) b[k] = std::string(field_text(ws, FIELDS[k].field));
    return b;
}

// Writes all three fields, not just the edited one. The others go back unchanged because
// before_field has loaded them from the same workspace.
void store_buffers(Workspace& ws, const Buffers& b) {
    for (int k = 0; k < FIELD_COUNT; ++k) set_field(ws, FIELDS[k].field, b[k]);
}

// The position after the last character that is not a blank: "AB  " gives 2, and an empty or
// all-blank text gives 0. The optional fields start their cursor there.
int text_end(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? 0 : int(end + 1);
}

Action edit_field(ScreenTexts& texts, int k, std::string& buffer, std::string_view initial,
                  int cursor, const CharacterClass& characters, const KeyActionTables& tables) {
    return edit_text_field(texts,
                           {.row = FIELDS[k].row,
                            .column = VALUE_COLUMN,
                            .max_length = int(FIELDS[k].field.width),
                            .cursor = cursor,
                            .characters = characters},
                           buffer, initial, tables);
}

// An invalid serial number holds the cursor until it has ten characters and
// no blank, whatever key ended the edit; its prefix is then checked by F8.
Action correct_serial(ScreenTexts& texts, std::string& serial, const KeyActionTables& tables) {
    for (;;) {
        const Action action = edit_field(texts, SERIAL, serial, serial, SERIAL_PREFIX_LENGTH,
                                         LETTER_DIGIT_CHARS, tables);
        if (serial.find(' ') != std::string::npos) {
            show_message(SERIAL_HAS_BLANKS);
        } else if (serial.size() != std::size_t(FIELDS[SERIAL].field.width)) {
            show_message(SERIAL_WRONG_LENGTH);
        } else {
            show_message("");
            serial = upper_case(serial);
            return action;
        }
    }
}

// Ends the two early exits of program_radio_id that come after the radio was addressed but before
// anything was programmed.
void finish_radio_use() {
    pause_hundredths(CLOSING_PAUSE);
    reset_radio();
}

void program_radio_id(ScreenTexts& texts, Buffers& buffers) {
    show_message("");
    if (!flow_ask(texts, Question::program_radio_id)) return;

    if (BusResult r = read_controller_block(3); r != BusResult::ok) {
        texts.message.clear();
        show_serial_bus_error(texts, bus_code(r));
        finish_radio_use();
        return;
    }
    const std::string radio_serial(
        reinterpret_cast<const char*>(controller_image) + ctl::SERIAL_NUMBER,
        FIELDS[SERIAL].field.width);
    if (serial_number_valid(radio_serial)) {
        buffers[SERIAL] = radio_serial;
        texts.status = "Serial Number Not Programmed.";
    }
    if (!serial_number_valid(buffers[SERIAL])) {
        texts.message = INVALID_SERIAL;
        finish_radio_use();
        return;
    }

    store_buffers(*workspace, buffers);
    // One block: a signal waits for it, and for the line in the log.
    const platform::EndingsHeld hold;
    const BusResult r = write_radio_id(*workspace, controller_image);
    log_radio_operation({"modify radio id", field_text(*workspace, wsf::serial_number),
                         field_text(*workspace, wsf::model_number), "", bus_code(r)});
    if (r == BusResult::ok) {
        texts.message = "Radio ID Programmed OK.";
        return;
    }
    flow_tell(texts, Notice::radio_id_not_programmed);
    texts.message = "SERIAL BUS ACCESS ERROR!!!";
    texts.status = "Data Transfer Not Completed.";
}

void clear_texts(ScreenTexts& texts) {
    texts.message.clear();
    texts.status.clear();
}

// The screen's state while it runs; run_modify_radio_id starts it afresh.
struct ScreenState {
    std::string title;
    const KeyActionTables* tables = nullptr;
    Buffers buffers;
    bool serial_valid = false;
    ScreenTexts texts;  // the run's message and status
};

void draw_screen(ScreenState& screen) {
    draw_modify_radio_id(screen.title);
}

void before_field(ScreenState& screen, int& field) {
    Workspace& ws = *workspace;
    screen.buffers = load_buffers(ws);
    // The serial number must be put right before anything else; once
    // valid it is the radio's and cannot be changed here.
    screen.serial_valid = serial_number_valid(screen.buffers[SERIAL]);
    if (!screen.serial_valid) field = SERIAL;
    for (int k = 0; k < FIELD_COUNT; ++k)
        put_text_raw(FIELDS[k].row, VALUE_COLUMN, screen.buffers[k]);
    show_model_and_serial(field_text(ws, wsf::model_number), field_text(ws, wsf::serial_number));
    show_prompt(FIELDS[field].prompt);
    show_message(screen.texts.message);
    show_status(screen.texts.status);
}

Action edit_id_field(ScreenState& screen, int field) {
    Buffers& b = screen.buffers;
    const KeyActionTables& tables = *screen.tables;
    Action action;
    if (field == CUSTOMER) {
        action = edit_field(screen.texts, CUSTOMER, b[CUSTOMER], b[CUSTOMER], text_end(b[CUSTOMER]),
                            PRINTABLE_CHARS, tables);
    } else if (field == MODEL) {
        action = edit_field(screen.texts, MODEL, b[MODEL], b[MODEL], text_end(b[MODEL]),
                            PRINTABLE_CHARS, tables);
        b[MODEL] = upper_case(b[MODEL]);
    } else if (!screen.serial_valid) {
        action = correct_serial(screen.texts, b[SERIAL], tables);
    } else {
        std::string ignored;
        action = edit_field(screen.texts, SERIAL, ignored, b[SERIAL], SERIAL_PREFIX_LENGTH,
                            LETTER_DIGIT_CHARS, tables);
    }
    store_buffers(*workspace, b);
    return action;
}

int last_field(ScreenState& screen) {
    return screen.serial_valid ? MODEL : SERIAL;
}

bool may_leave(ScreenState& s, Action, int&) {
    clear_texts(s.texts);
    return true;
}

FormStep act(ScreenState& screen, Action action, int&) {
    if (action == Action::commit)
        program_radio_id(screen.texts, screen.buffers);
    else
        screen.texts.status = NOT_VALID_ENTRY;
    // Both are shown before the next pass.
    return FormStep::stay;
}

void after_action(ScreenState& s, Action, int, int) {
    clear_texts(s.texts);
}

}  // namespace

// The length is tested first, so taking the prefix is within range. "7510004217" passes, while
// "751 004217" fails at the blank. Lower-case letters are accepted.
bool serial_number_valid(std::string_view text) {
    if (text.size() != 10) return false;
    for (char c : text)
        if (!is_letter_or_digit(c)) return false;
    const std::string_view prefix = text.substr(0, SERIAL_PREFIX_LENGTH);
    return is_band_serial_prefix(prefix);
}

ScreenOutcome run_modify_radio_id(std::string_view title_prefix, ScreenTexts texts) {
    static const KeyActionTables tables = make_tables();
    const std::string title = make_title(title_prefix, "/MODIFY RADIO ID");
    ScreenState screen{};
    screen.texts = std::move(texts);
    screen.texts.message.clear();
    screen.texts.status.clear();
    screen.title = title;
    screen.tables = &tables;
    draw_modify_radio_id(title);
    const ScreenResult ended = run_form(screen.texts, FORM, screen, title, CUSTOMER);
    return {ended, std::move(screen.texts)};
}

}  // namespace qn
