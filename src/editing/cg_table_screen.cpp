// The CG table screen: the 30 coded-squelch entries that channels point at,
// on two pages. On an entry the arrows choose its kind (none, TCG, DCG);
// Enter goes on to its tones or its code. Every change is in the workspace
// as soon as the entry's editing returns.
#include <algorithm>
#include <array>
#include <string>

#include "editing/screens.h"
#include "ui/displays.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/cg_table.h"
#include "workspace/record.h"
#include "workspace/tones.h"

namespace qn {
namespace {

constexpr int PAGE_COUNT = 2;
// Entries count from 1 and page indexes from 0: entry 17 is index 0 of page 2, entry 30 is index
// 13.
constexpr int ENTRIES_PER_PAGE = 16;  // page 2 has the last 14
constexpr int FIRST_ENTRY_ROW = 11;
constexpr int LEFT_COLUMN = 2;
constexpr int RIGHT_COLUMN = 42;

// From an entry's base column.
constexpr int KIND_HIGHLIGHT = 5, KIND_HIGHLIGHT_WIDTH = 5, KIND_CELL = 6;
constexpr int TX_TONE = 12, RX_TONE = 26;
// The two highlighted cells lie inside the shown code, which show_tone starts two cells further
// left.
constexpr int TONE_CODE = 9, TONE_CODE_WIDTH = 2;  // from the tone
constexpr int TONE_HIGHLIGHT_WIDTH = 7;            // from one left of the tone
// For both codes the highlight starts one cell left of the code's own column, as show_codes does;
// the unhighlighting in edit_dcg_entry must use the same start and widths.
constexpr int TX_CODE = 20, TX_CODE_HIGHLIGHT_WIDTH = 5;
constexpr int RX_CODE = 34, RX_CODE_HIGHLIGHT_WIDTH = 4;

constexpr std::string_view KIND_PROMPT =
    "Use \x18\x19 Keys to Select Type.|Use Pg Up/Pg Dn to Change Page.";
constexpr std::string_view VALUE_PROMPT =
    "Use \x18\x19 Keys to Scroll Value.|Use Pg Up/Pg Dn to Change Page.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", "", "", "", "  EXIT"};

struct EntryPlace {
    int row, column;
};

// Each page in two columns of entries; page 2's columns are a row shorter.
EntryPlace entry_place(int entry) {
    // Entries run from 1 to 30. Entry 16 has index 15 and a half of 8, so it stands in row 18 of
    // the right column; entry 24 has index 7 and a half of 7, so it opens page 2's right column in
    // row 11.
    const bool first_page = entry <= ENTRIES_PER_PAGE;
    const int index = first_page ? entry - 1 : entry - 1 - ENTRIES_PER_PAGE;
    const int half = first_page ? 8 : 7;
    return {FIRST_ENTRY_ROW + index % half, index < half ? LEFT_COLUMN : RIGHT_COLUMN};
}

int first_entry_of(int page) {
    return (page - 1) * ENTRIES_PER_PAGE + 1;
}

int last_index_of(int page) {
    // Page 1 gives min(16, 30) - 1 = 15 and page 2 gives min(16, 14) - 1 = 13, the index of the
    // last entry that exists there.
    return std::min(ENTRIES_PER_PAGE, wsf::CG_TABLE_ENTRIES - (page - 1) * ENTRIES_PER_PAGE) - 1;
}

// The tables are built on the first call and shared by later ones; the DCG code field reads its
// keys through them.
const KeyActionTables& table_keys() {
    static const KeyActionTables tables = screen_key_tables();
    return tables;
}

// F10, Esc and F1 get out of a tone or code whatever its state: edit_tone returns on them before
// it checks anything, edit_dcg_entry first puts back a refused code.
bool leaves_the_entry(Action action) {
    return action == Action::exit || action == Action::escape || action == Action::help;
}

void refuse_value(ScreenTexts& texts) {
    // The text is just left in texts here. The editing loop shows it on its next pass and clears
    // it, so a refusal is seen until the next key is handled.
    texts.message = VALUE_OUT_OF_RANGE;
    beep();
}

void show_tone(int row, int column, const char* half) {
    // The half is four characters within a longer text with no terminator after them, so the
    // length has to be given.
    const std::string_view four(half, 4);
    show_cg_tone_frequency(row, column, four);
    show_cg_tone_code(row, column + TONE_CODE - 2, four);
}

void show_codes(int row, int c, const std::string& entry) {
    // A DCG entry holds the transmit code in characters 1 to 3 and the receive code in 5 to 7;
    // characters 0 and 4 are not part of the shown codes.
    show_dcg_code(row, c + TX_CODE - 1, std::string_view(entry).substr(1, 3));
    show_dcg_code(row, c + RX_CODE - 1, std::string_view(entry).substr(5, 3));
}

// One tone of a TCG entry until a key leaves it; the action.
Action edit_tone(ScreenTexts& texts, int row, int k, char* half) {
    for (;;) {
        highlight_field(row, k + TONE_CODE, TONE_CODE_WIDTH);
        // A refusal restores this copy. The outer loop takes it anew after each step, so a bad
        // entry typed after stepping goes back to the stepped tone, not to the one first found.
        const std::string remembered(half, 4);
        for (;;) {
            show_message(texts.message);
            texts.message.clear();
            show_tone(row, k, half);
            // Zero must be set before each pass: it is how an entry without typed digits is told
            // from a typed one below.
            double number = 0;
            char digits[4];
            const Action action =
                edit_decimal_field(texts,
                                   {.row = row,
                                    .column = k,
                                    .integer_digits = 3,
                                    .fraction_digits = 1,
                                    .flags = DecimalFlag::arrows | DecimalFlag::keep_highlight},
                                   number, digits);
            // The typed digits have not been copied yet, so a tone half typed when one of these
            // keys comes is dropped and the stored one stays.
            if (leaves_the_entry(action)) return action;
            // Nothing typed, or 000.0, leaves the tone as it was, and a
            // stored tone is checked only when it is stepped.
            const bool typed = number > 0.1;
            const bool stepped = action == Action::down || action == Action::up;
            // Copied before the check, so that an arrow pressed after typing steps from the typed
            // tone; a tone that parses to 0 is undone from the remembered copy.
            if (typed) std::copy(digits, digits + 4, half);
            if ((typed || stepped) && parse_cg_tone(std::string_view(half, 4)) == 0) {
                std::copy(remembered.begin(), remembered.end(), half);
                refuse_value(texts);
                continue;
            }
            if (stepped) {
                step_cg_tone(half, action == Action::up ? StepDirection::up : StepDirection::down);
                break;  // the stepped tone is the one a refusal brings back
            }
            return action;
        }
    }
}

// The form hands this to each of its callbacks. The last index belongs to the page, so whoever
// sets one must set the other, as turn_to does.
struct TableScreen {
    std::string title;
    int page = 1;
    int last_index = 15;
    ScreenTexts texts = {};  // the run's message and status
};

void draw_table_screen(TableScreen& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_page_indicator(screen.page, PAGE_COUNT);
    show_key_labels(LABELS);
    show_cg_table_page(first_entry_of(screen.page));
}

// Runs before each entry is edited. A message left by the previous edit is shown here once and
// then cleared, so it does not follow the cursor further down the table.
void before_row(TableScreen& s, int&) {
    show_prompt(KIND_PROMPT);
    show_message(s.texts.message);
    s.texts.message.clear();
}

Action edit_row(TableScreen& screen, int index) {
    return edit_cg_table_row(screen.texts, index, screen.last_index, screen.page);
}

// The field table has 16 rows for both pages; this answer keeps the cursor off the last two while
// page 2 is up.
int last_row(TableScreen& screen) {
    return screen.last_index;
}

// The frame, title and key labels stay; the page number and the entries are drawn again. The
// cursor goes to the first entry, since an index of 14 or 15 from page 1 has no entry on page 2.
void turn_to(TableScreen& screen, int page, int& index) {
    screen.page = page;
    screen.last_index = last_index_of(page);
    index = 0;
    show_page_indicator(page, PAGE_COUNT);
    show_cg_table_page(first_entry_of(page));
}

// Enter on the last entry of a page comes back to its first: only PgUp and
// PgDn turn the page.
FormStep act(TableScreen& screen, Action action, int& index) {
    // PgDn on page 2 and PgUp on page 1 match neither test, so the pages do not wrap round.
    if (action == Action::page_down && screen.page == 1) {
        turn_to(screen, 2, index);
        return FormStep::done;
    }
    if (action == Action::page_up && screen.page == 2) {
        turn_to(screen, 1, index);
        return FormStep::done;
    }
    return FormStep::stay;
}

// The positions follow page 1, eight entries to a column. The editing itself takes its cells from
// entry_place, which knows the shorter columns of page 2.
constexpr std::array<FormField, ENTRIES_PER_PAGE> ROWS = [] {
    std::array<FormField, ENTRIES_PER_PAGE> rows{};
    for (int i = 0; i < ENTRIES_PER_PAGE; ++i)
        rows[std::size_t(i)] = {FIRST_ENTRY_ROW + i % 8,
                                (i < 8 ? LEFT_COLUMN : RIGHT_COLUMN) + KIND_CELL,
                                "",
                                "",
                                "/HELP",
                                KIND_PROMPT};
    return rows;
}();

const FormDefinition<TableScreen, FormField> FORM{ROWS,
                                                  "CHGCGTM.HLP",
                                                  "NOMORE.HLP",
                                                  "CHGCGTK.HLP",
                                                  "OTHER.HLP",
                                                  {.draw = draw_table_screen,
                                                   .before_edit = before_row,
                                                   .edit = edit_row,
                                                   .last_field = last_row,
                                                   .act = act}};

}  // namespace

// Edits one entry, from its kind down to its values, and returns the action that ended it. The
// index counts from 0 within the page; the third argument is not used.
Action edit_cg_table_row(ScreenTexts& texts, int index, int, int page) {
    Workspace& ws = *workspace;
    const int entry = first_entry_of(page) + index;
    const Field field = wsf::cg_entry(entry);
    const auto [row, c] = entry_place(entry);
    // One text for each kind lasts as long as this call, so going from TCG to DCG and back brings
    // the tones back. Once the entry is left, just the text of the chosen kind is in the
    // workspace.
    CgWorkingCopies copies = make_cg_working_copies(field_text(ws, field));
    CgKind kind = cg_entry_kind(field_text(ws, field));
    move_cursor(row, c + KIND_CELL);

    Action action = Action::none;
    for (bool editing = true; editing;) {
        highlight_field(row, c + KIND_HIGHLIGHT, KIND_HIGHLIGHT_WIDTH);
        show_prompt(KIND_PROMPT);
        const int key_code = get_key();
        // One key ends the loop unless it is an arrow, which sets the flag again after changing
        // the kind.
        editing = false;
        switch (key_code) {
            case key::DOWN:
            case key::UP:
                kind = key_code == key::DOWN ? next_cg_kind(kind) : previous_cg_kind(kind);
                show_cg_table_entry(entry, copies.of(kind));
                // Stored at every arrow, so the kind on the screen is already in the workspace
                // when F10 or Esc follows.
                set_field(ws, field, copies.of(kind));
                editing = true;
                break;
            case key::ENTER:
            case key::TAB:
                // An entry of no kind has no tones or code to go into, so Enter moves straight on
                // to the next entry.
                if (kind == CgKind::none) {
                    action = Action::next_field;
                    break;
                }
                unhighlight_field(row, c + KIND_HIGHLIGHT, KIND_HIGHLIGHT_WIDTH);
                show_prompt(VALUE_PROMPT);
                action = kind == CgKind::tcg ? edit_tcg_entry(texts, entry, copies)
                                             : edit_dcg_entry(texts, entry, copies);
                // Stored whatever key ended the values: Esc and F10 leave the screen but do not
                // undo a tone or code already accepted.
                set_field(ws, field, copies.of(kind));
                break;
            case key::SHIFT_TAB:
                show_prompt(KIND_PROMPT);
                action = Action::previous_field;
                break;
            case key::F1:
                action = Action::help;
                break;
            case key::F10:
                action = Action::exit;
                break;
            case key::ESC:
                action = Action::escape;
                break;
            case key::HOME:
                action = Action::home;
                break;
            case key::END:
                action = Action::end;
                break;
            case key::PAGE_UP:
                action = Action::page_up;
                break;
            case key::PAGE_DOWN:
                action = Action::page_down;
                break;
            default:
                texts.message = NOT_VALID_ENTRY;
                action = Action::none;
                break;
        }
    }
    unhighlight_field(row, c + KIND_HIGHLIGHT, KIND_HIGHLIGHT_WIDTH);
    return action;
}

// The text is eight digits, four for the transmit tone and four for the receive tone, each with
// its last digit as tenths: 1273 is 127.3. Both are edited in place in the working copy, and the
// caller stores it.
Action edit_tcg_entry(ScreenTexts& texts, int entry, CgWorkingCopies& copies) {
    const auto [row, c] = entry_place(entry);
    std::string& text = copies.of(CgKind::tcg);
    bool receive = false;
    for (;;) {
        // In the left column the transmit tone stands at 2 + 12 = 14 and the receive tone at 2 +
        // 26 = 28.
        const int k = c + (receive ? RX_TONE : TX_TONE);
        char* const half = text.data() + (receive ? 4 : 0);
        const Action action = edit_tone(texts, row, k, half);
        // The tone field leaves its highlight on when it returns, so it comes off here whichever
        // way the cursor goes next.
        unhighlight_field(row, k - 1, TONE_HIGHLIGHT_WIDTH);
        unhighlight_field(row, k + TONE_CODE, TONE_CODE_WIDTH);
        show_tone(row, k, half);
        switch (action) {
            case Action::exit:
            case Action::escape:
            case Action::help:
                return action;
            case Action::next_field:
                if (receive) return Action::next_field;
                receive = true;
                break;
            case Action::previous_field:
                // Back on the kind of the same entry.
                if (!receive) return Action::none;
                receive = false;
                break;
            default:
                break;  // Home, End, PgUp, PgDn: the same tone again
        }
    }
}

// One code serves both directions: the transmit cells take the typing, and the receive half is
// made equal after each entry and each step. Both are drawn as edited together.
Action edit_dcg_entry(ScreenTexts& texts, int entry, CgWorkingCopies& copies) {
    const auto [row, c] = entry_place(entry);
    std::string& text = copies.of(CgKind::dcg);
    // The number field works on the transmit cells alone, so the receive cells are highlighted
    // here.
    highlight_field(row, c + RX_CODE - 1, RX_CODE_HIGHLIGHT_WIDTH);
    std::string remembered = text;
    Action action;
    for (;;) {
        show_message(texts.message);
        texts.message.clear();
        show_codes(row, c, text);
        std::uint16_t value = 0;
        // The arrows are returned instead of adding 1, because the next valid code is seldom the
        // next number; step_dcg_code finds it.
        action =
            edit_number_field(texts,
                              {.row = row,
                               .column = c + TX_CODE,
                               .width = 3,
                               .minimum = 0,
                               .maximum = 999,
                               .step = 1,
                               .radix = 10,
                               .flags = NumberFlag::return_arrows | NumberFlag::keep_highlight},
                              value, text.data() + 1, table_keys());
        make_dcg_halves_equal(text);
        // The number field takes any three digits, and takes them on F10,
        // Esc and F1 too: a code typed outside the list is refused on every
        // key, so that only codes the radio knows are stored. A stored code
        // is checked only when it is stepped.
        const bool valid = parse_dcg_code(std::string_view(text).substr(1, 3)) != 0;
        const bool touched = text.compare(1, 3, remembered, 1, 3) != 0 || action == Action::up ||
                             action == Action::down;
        if (!valid && touched) {
            text = remembered;
            refuse_value(texts);
            // After a refusal these keys still leave, with the old code back in place; any other
            // key stays on the field to try again.
            if (leaves_the_entry(action)) break;
            continue;
        }
        if (leaves_the_entry(action)) break;
        if (action != Action::up && action != Action::down) break;
        step_dcg_code(text.data() + 1,
                      action == Action::up ? StepDirection::up : StepDirection::down);
        make_dcg_halves_equal(text);
        // The stepped code becomes the one that a later refusal restores.
        remembered = text;
    }
    // Back on the kind of the same entry.
    if (action == Action::previous_field) action = Action::none;
    show_codes(row, c, text);
    unhighlight_field(row, c + TX_CODE - 1, TX_CODE_HIGHLIGHT_WIDTH);
    unhighlight_field(row, c + RX_CODE - 1, RX_CODE_HIGHLIGHT_WIDTH);
    return action;
}

ScreenOutcome run_cg_table_screen(std::string_view title_prefix, ScreenTexts texts) {
    // The title, page and last index must agree from the start, since the table is drawn before
    // the form runs.
    TableScreen screen{make_title(title_prefix, "/CG TABLE"), 1, last_index_of(1)};
    screen.texts = std::move(texts);
    screen.texts.message.clear();
    draw_table_screen(screen);
    const ScreenResult ended = run_form(screen.texts, FORM, screen, screen.title, 0);
    // A refusal on the key that left the screen was for the screen: the
    // menu it returns to shows nothing of it.
    screen.texts.message.clear();
    screen.texts.status.clear();
    return {ended, std::move(screen.texts)};
}

}  // namespace qn
