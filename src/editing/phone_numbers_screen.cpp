// The DTMF phone numbers screen: the nine numbers the radio dials from its
// keypad, the first two also sent as its ANI. A number goes into the
// workspace, as the radio keeps it, whatever key leaves it.
#include <algorithm>
#include <array>
#include <string>

#include "editing/screens.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/dtmf.h"
#include "workspace/record.h"

namespace qn {
namespace {

constexpr std::string_view PROMPT =
    "Enter Phone Number, 1 - 16 digits.|Press <ENTER> to Go to Next Phone Num.";
constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "  EXIT"};

// The editor turns the p into P.
constexpr CharacterClass TYPED_CHARACTERS = make_character_class("0123456789*#Pp- ");

// Said as a number is left that lost characters on the way into the
// workspace, which holds it as the radio will.
constexpr std::string_view NOT_KEPT = "The Radio Keeps Only 0-9, *, # and P;|Number ";

// Dropped from the end of the opener's title: CHANGE/SIGNALLING becomes
// CHANGE/SIG.
constexpr std::size_t OPENER_CUT = 7;

constexpr int HEADING_ROW = 7;
constexpr int LABEL_COLUMN = 26;
constexpr int FIRST_ROW = 9;
constexpr int VALUE_COLUMN = 40;

constexpr std::array<std::string_view, DIALLED_NUMBER_COUNT> NUMBER_LABELS = {
    "1 (ANI1)..... ", "2 (ANI2)..... ", "3 ........... ", "4 ........... ", "5 ........... ",
    "6 ........... ", "7 ........... ", "8 ........... ", "9 ........... ",
};

// The global pointer is followed at each call and not checked, so a workspace must be in place
// before anything here runs.
Workspace& ws() {
    return *workspace;
}
// Turns the screen's index, counted from 0, into the record's own numbering. The dialled numbers
// there start at FIRST_DIALLED_NUMBER, so index 0 is that entry and index 8 the one eight further
// on.
Field number_field(int index) {
    return wsf::phone_number(FIRST_DIALLED_NUMBER + index);
}

const KeyActionTables& key_tables() {
    static const KeyActionTables tables = screen_key_tables({{key::PAGE_UP, Action::not_defined},
                                                             {key::PAGE_DOWN, Action::not_defined},
                                                             {key::UP, Action::not_defined},
                                                             {key::DOWN, Action::not_defined}});
    return tables;
}

struct ScreenState {
    std::string title;
    std::array<std::string, DIALLED_NUMBER_COUNT> numbers;  // what the screen shows
    ScreenTexts texts = {};                                 // the run's message and status
};

void load_number(ScreenState& screen, int index) {
    screen.numbers[std::size_t(index)] = std::string(field_text(ws(), number_field(index)));
}

void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    const std::string_view heading[] = {"        PHONE NUMBERS", ""};
    show_field_labels(HEADING_ROW, LABEL_COLUMN, heading, 2, 0);
    show_field_labels(FIRST_ROW, LABEL_COLUMN, NUMBER_LABELS.data(), DIALLED_NUMBER_COUNT, 0);
    show_key_labels(LABELS);
}

// The message's second row is the status line, which the editor and the
// menus show after the message: a note's second line is kept there too,
// until a key.
void keep_second_line(ScreenTexts& texts) {
    const std::size_t bar = texts.message.find('|');
    texts.status = bar == std::string::npos ? std::string() : texts.message.substr(bar + 1);
}

void before_field(ScreenState& screen, int&) {
    for (int i = 0; i < DIALLED_NUMBER_COUNT; ++i) {
        load_number(screen, i);
        put_text_raw(FIRST_ROW + i, VALUE_COLUMN, screen.numbers[std::size_t(i)]);
    }
    show_prompt(PROMPT);
    show_message(screen.texts.message);
    keep_second_line(screen.texts);
    screen.texts.message.clear();
}

// Said through the next pass: shown now, the pass would wipe it before the
// user could read it.
FormStep act(ScreenState& s, Action action, int&) {
    if (action != Action::none) s.texts.message = NOT_VALID_ENTRY;
    return FormStep::stay;
}

Action edit_phone_number(ScreenState& screen, int index) {
    std::string& number = screen.numbers[std::size_t(index)];
    load_number(screen, index);
    std::string edited;
    const Action action = edit_text_field(screen.texts,
                                          {.row = FIRST_ROW + index,
                                           .column = VALUE_COLUMN,
                                           .max_length = PHONE_NUMBER_LENGTH,
                                           .characters = TYPED_CHARACTERS},
                                          edited, number, key_tables());
    const std::string as_typed = edited.substr(0, edited.find_last_not_of(' ') + 1);
    clean_phone_number(edited);
    number = edited;
    if (action == Action::not_defined || action == Action::out_of_range) return action;
    set_field(ws(), number_field(index), number);
    const std::string kept = number.substr(0, number.find_last_not_of(' ') + 1);
    if (kept != as_typed)
        screen.texts.message = std::string(NOT_KEPT) + std::to_string(index + 1) +
                               (kept.empty() ? " Stored Blank." : " Stored as " + kept + ".");
    return action;
}

std::array<FormField, DIALLED_NUMBER_COUNT> form_fields() {
    std::array<FormField, DIALLED_NUMBER_COUNT> fields{};
    for (int i = 0; i < DIALLED_NUMBER_COUNT; ++i)
        fields[std::size_t(i)] = {FIRST_ROW + i, VALUE_COLUMN, NUMBER_LABELS[std::size_t(i)], ""};
    return fields;
}

const FormDefinition<ScreenState, FormField>& phone_numbers_form() {
    static const std::array<FormField, DIALLED_NUMBER_COUNT> fields = form_fields();
    static const FormDefinition<ScreenState, FormField> form{
        fields,
        "CHGPHNM.HLP",
        "NOMORE.HLP",
        "CHGPHNK.HLP",
        "OTHER.HLP",
        {.draw = draw_screen, .before_edit = before_field, .edit = edit_phone_number, .act = act}};
    return form;
}

}  // namespace

ScreenOutcome run_phone_numbers_screen(std::string_view title_prefix, ScreenTexts texts) {
    const std::string_view stem =
        title_prefix.substr(0, title_prefix.size() - std::min(title_prefix.size(), OPENER_CUT));
    ScreenState screen{make_title(stem, "/PHONE NUMBERS"), {}};
    screen.texts = std::move(texts);
    screen.texts.status.clear();
    screen.texts.message.clear();
    draw_screen(screen);
    const ScreenResult ended =
        run_form(screen.texts, phone_numbers_form(), screen, screen.title, 0);
    // A note on the number left with F10 is shown by the menu.
    keep_second_line(screen.texts);
    return {ended, std::move(screen.texts)};
}

}  // namespace qn
