// The SEQUITONE-XT screen: the two two-tone paging codes, their tones typed
// in hertz or stepped through the standard paging tones, and the group-call
// switches unless the radio decodes both codes as one dual call. A code
// leaves the screen with both its tones or neither.
#include <array>
#include <cstring>
#include <string>

#include "editing/screens.h"
#include "ui/displays.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/record.h"
#include "workspace/sx_codes.h"
#include "workspace/tones.h"

namespace qn {
namespace {

constexpr int TONE_INTEGER_DIGITS = 4;
constexpr int TONE_FRACTION_DIGITS = 1;
constexpr int TONE_DIGITS = TONE_INTEGER_DIGITS + TONE_FRACTION_DIGITS;
// The highlight of a tone: the field and a cell either side.
constexpr int TONE_HIGHLIGHT_WIDTH = TONE_DIGITS + 3;

constexpr int HEADING_ROW = 9;
constexpr int COLUMN_HEADING_ROW = 12;
constexpr int TONE_A_ROW = 15;
constexpr int TONE_B_ROW = 17;
constexpr int GROUP_CALL_ROW = 19;

// Where each code's texts go.
struct CodeLayout {
    std::string_view heading;
    int heading_column;  // also the tone values
    int label_column;
    int code_column;
    int group_call_column;
};
constexpr CodeLayout CODES[SX_CODE_COUNT] = {
    {"SEQUITONE-XT CODE #1", 15, 7, 32, 29},
    {"SEQUITONE-XT CODE #2", 53, 45, 70, 67},
};

constexpr std::string_view INCOMPLETE_BOX =
    "            INCOMPLETE SEQUITONE-XT!!!||"
    "  Press <ENTER> to Enter missing Sequitone-XT Tone.|"
    "Press F10 to Reset Sequitone-XT and Leave this Screen.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "EXIT"};

// Fields of the screen, in the order Enter walks them.
constexpr int CODE1_TONE_A = 0;
[[maybe_unused]] constexpr int CODE1_TONE_B = 1;  // only walked past
constexpr int CODE1_GROUP_CALL = 2;
constexpr int CODE2_TONE_A = 3;
constexpr int CODE2_TONE_B = 4;
constexpr int CODE2_GROUP_CALL = 5;
constexpr int FIELD_COUNT = 6;

// Code 1 or 2 of a field.
int code_of(int field) {
    return field < CODE2_TONE_A ? 1 : 2;
}
bool is_group_call(int field) {
    return field == CODE1_GROUP_CALL || field == CODE2_GROUP_CALL;
}
Field tone_of(int field) {
    const SxCodeFields& c = SX_CODE_FIELDS[code_of(field) - 1];
    return field % 3 == 0 ? c.tone_a : c.tone_b;
}
int row_of(int field) {
    return is_group_call(field) ? GROUP_CALL_ROW : field % 3 == 0 ? TONE_A_ROW : TONE_B_ROW;
}

Workspace& ws() {
    return *workspace;
}

bool dual_call() {
    return field_char(ws(), wsf::sx_dual_call) == 'E';
}

std::string tone_text(Field f) {
    return std::string(field_text(ws(), f));
}

const KeyActionTables& key_tables() {
    return form_key_tables();
}

struct ScreenState {
    std::string title;
    Action last_move = Action::next_field;  // carries the cursor over hidden fields
    ScreenTexts texts = {};                 // the run's message and status
};

void show_values() {
    for (int k = 0; k < SX_CODE_COUNT; ++k) {
        const CodeLayout& c = CODES[k];
        const SxCodeFields& f = SX_CODE_FIELDS[k];
        for (const auto& [row, tone] : {std::pair{TONE_A_ROW, f.tone_a}, {TONE_B_ROW, f.tone_b}}) {
            show_sx_tone(row, c.heading_column, field_text(ws(), tone));
            show_sx_tone_code(row, c.code_column, field_text(ws(), tone));
        }
        if (!dual_call()) show_enabled_disabled(GROUP_CALL_ROW, c.group_call_column, f.group_call);
    }
}

void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_key_labels(LABELS);
    show_status(screen.texts.status);
    for (const CodeLayout& c : CODES) {
        print_at(HEADING_ROW, c.heading_column, c.heading);
        print_at(COLUMN_HEADING_ROW, c.heading_column, "FREQUENCY     HALVERIN");
        print_at(COLUMN_HEADING_ROW + 1, c.heading_column, "                CODE");
        print_at(TONE_A_ROW, c.label_column, "TONE A          Hz");
        print_at(TONE_B_ROW, c.label_column, "TONE B          Hz");
        if (!dual_call()) print_at(GROUP_CALL_ROW, c.label_column, "GROUP CALL.........");
    }
    // Drawn again after help, perhaps under the completeness box.
    show_values();
    show_prompt(SCROLL_PROMPT);
}

void before_field(ScreenState& s, int&) {
    show_values();
    show_prompt(SCROLL_PROMPT);
    show_message(s.texts.message);
    s.texts.message.clear();
}

Action edit_field(ScreenState& screen, int field) {
    Action action;
    if (!is_group_call(field)) {
        action = edit_sx_tone(screen.texts, field);
    } else if (dual_call()) {
        // Not shown: the move that led here goes on past it.
        action = screen.last_move;
    } else {
        const CodeLayout& c = CODES[code_of(field) - 1];
        action =
            toggle_choice_field(screen.texts,
                                {.row = GROUP_CALL_ROW,
                                 .column = c.group_call_column,
                                 .offset = SX_CODE_FIELDS[code_of(field) - 1].group_call.offset,
                                 .choices = ENABLED_DISABLED_CHOICES},
                                key_tables());
    }
    if (action == Action::next_field || action == Action::previous_field) screen.last_move = action;
    return action;
}

int last_field(ScreenState&) {
    return dual_call() ? CODE2_TONE_B : CODE2_GROUP_CALL;
}

// The field of the code's missing tone.
int missing_tone_field(int code) {
    const int tone_a = code == 1 ? CODE1_TONE_A : CODE2_TONE_A;
    return sx_tone_missing(field_text(ws(), tone_of(tone_a))) ? tone_a : tone_a + 1;
}

// Every way out of the screen, help's Esc included, comes here: a code
// with one tone is either completed or both codes are cleared.
bool may_leave(ScreenState& s, Action, int& field) {
    const bool code1 = sx_code_incomplete(ws(), 1);
    const bool code2 = sx_code_incomplete(ws(), 2);
    if (!code1 && !code2) return true;
    const std::string keys = {char(key::ENTER), char(key::F10)};
    int pressed = 0;
    show_message_box(s.texts, INCOMPLETE_BOX, keys, &pressed);
    if (pressed == key::F10) {
        clear_sx_tones(ws());
        return true;
    }
    // Code 1 first; when it is whole (both tones or none), code 2's gap.
    field = missing_tone_field(code1 ? 1 : 2);
    return false;
}

FormStep act(ScreenState& s, Action action, int&) {
    switch (action) {
        case Action::none:
        case Action::up:
        case Action::down:
        case Action::page_up:
        case Action::page_down:
            break;
        default:
            s.texts.message = NOT_VALID_ENTRY;
            break;
    }
    return FormStep::stay;
}

const FormDefinition<ScreenState, FormField>& sx_table_form() {
    static const std::array<FormField, FIELD_COUNT> fields = [] {
        std::array<FormField, FIELD_COUNT> f{};
        for (int k = 0; k < FIELD_COUNT; ++k) {
            const CodeLayout& c = CODES[code_of(k) - 1];
            f[std::size_t(k)] = {row_of(k),
                                 is_group_call(k) ? c.group_call_column : c.heading_column, "", ""};
        }
        return f;
    }();
    static const FormDefinition<ScreenState, FormField> form{fields,
                                                             "CHGSXM.HLP",
                                                             "NOMORE.HLP",
                                                             "CHGSXK.HLP",
                                                             "OTHER.HLP",
                                                             {.draw = draw_screen,
                                                              .before_edit = before_field,
                                                              .edit = edit_field,
                                                              .last_field = last_field,
                                                              .may_leave = may_leave,
                                                              .act = act}};
    return form;
}

// The digits typed, the dashes not typed counting as 0; 0 when nothing was.
int typed_tenths(const char* digits) {
    int value = 0;
    for (int i = 0; i < TONE_DIGITS; ++i)
        value = value * 10 + (digits[i] >= '0' && digits[i] <= '9' ? digits[i] - '0' : 0);
    return value;
}

}  // namespace

Action edit_sx_tone(ScreenTexts& texts, int field) {
    const int code = code_of(field);
    const CodeLayout& c = CODES[code - 1];
    const int row = row_of(field);
    const Field tone = tone_of(field);
    // Older controllers have no code 2, but a workspace may be made for a
    // newer radio, so the tone is taken all the same.
    if (code == 2 && !sx_code2_available(ws()))
        texts.status = NOT_IN_A_MODELS;
    else if (texts.status == NOT_IN_A_MODELS)
        texts.status.clear();
    show_status(texts.status);

    for (;;) {
        show_sx_tone(row, c.heading_column, field_text(ws(), tone));
        show_sx_tone_code(row, c.code_column, field_text(ws(), tone));
        double number = 0;
        char digits[TONE_DIGITS];
        std::memset(digits, '0', sizeof digits);
        Action action =
            edit_decimal_field(texts,
                               {.row = row,
                                .column = c.heading_column,
                                .integer_digits = TONE_INTEGER_DIGITS,
                                .fraction_digits = TONE_FRACTION_DIGITS,
                                .flags = DecimalFlag::arrows | DecimalFlag::keep_highlight},
                               number, digits);
        // Whatever key ended the field, a tone typed is stored only when it
        // is in range; 0000.0 or 0000.1 counts as nothing typed. A stored
        // tone is checked only when it is stepped.
        const int typed = typed_tenths(digits);
        std::string text = typed > 1 ? sx_tone_text(typed) : tone_text(tone);
        if (typed > 1 || action == Action::up || action == Action::down) {
            if (parse_sx_tone(text) < 0) {
                texts.message = VALUE_OUT_OF_RANGE;
                beep();
                action = Action::none;
            } else {
                set_field(ws(), tone, text);
                if (action == Action::up || action == Action::down) {
                    set_field(ws(), tone,
                              step_sx_tone(text, action == Action::up ? SxStep::up : SxStep::down));
                    continue;
                }
            }
        }
        unhighlight_field(row, c.heading_column - 1, TONE_HIGHLIGHT_WIDTH);
        return action;
    }
}

ScreenOutcome run_sx_table_screen(std::string_view title_prefix, ScreenTexts texts) {
    ScreenState screen{make_title(title_prefix, "/SEQUITONE-XT")};
    screen.texts = std::move(texts);
    screen.texts.message.clear();
    draw_screen(screen);
    const ScreenResult result =
        run_form(screen.texts, sx_table_form(), screen, screen.title, CODE1_TONE_A);
    screen.texts.message.clear();
    screen.texts.status.clear();
    return {result, std::move(screen.texts)};
}

}  // namespace qn
