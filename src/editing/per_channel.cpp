// The per-channel screen: the workspace's channels one at a time, with
// adding, duplicating and deleting channels, the receiver's injection side,
// and on exit the removal of channels that never got a receive frequency.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "editing/per_channel_fields.h"
#include "editing/screens.h"
#include "ui/channel_select.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {

using namespace per_channel;

namespace {

constexpr std::string_view NO_RX_FREQUENCY = "00000000";

constexpr std::string_view SPACE_FULL_BOX = "Channel Space Full|Press Any Key to Cancel Request.";
constexpr std::string_view CANNOT_DUPLICATE_BOX =
    "          CANNOT DUPLICATE CHANNEL.||"
    "     Current Channel Has No Rx Frequency.||"
    "Press Any Key to Return to Per-Channel Screen.";
constexpr std::string_view EXIT_BOX =
    "One or More Channels Do Not Have a Rx Frequency.||"
    " Press <F10> to Exit. Channels Will Be Deleted.|"
    "          Press Any Other Key to Stay.";
constexpr std::string_view HIGH_SIDE_BOX =
    "      Second Injection = HIGH Side.||"
    "  Press \x18\x19 Keys to Toggle Rx Injection.|"
    "Press F10 to Return to Per-Channel Screen.";
constexpr std::string_view LOW_SIDE_BOX =
    "      Second Injection = LOW Side.||"
    "  Press \x18\x19 Keys to Toggle Rx Injection.|"
    "Press F10 to Return to Per-Channel Screen.";

constexpr KeyTexts LABELS = {"HELP",
                             "",
                             "DECR| CHANNEL",
                             "INCR| CHANNEL",
                             " DUPLICATE| CHANNEL",
                             " ADD| CHANNEL",
                             " DELETE| CHANNEL",
                             "",
                             " CHANGE| RX INJ",
                             "  EXIT"};

// The channel label field is what find_channel_by_label compares.
constexpr std::size_t LABEL_OFFSET = 2;
constexpr std::size_t LABEL_WIDTH = 2;

Workspace& ws() {
    return *workspace;
}

bool lacks_rx_frequency(const Workspace& w, int slot) {
    return field_text(w, channel_field(slot, chf::rx_frequency)).starts_with("00");
}

std::string label_of(int slot) {
    return std::string(field_text(ws(), channel_field(slot, chf::label)));
}

// After a sort: the slot now holding the channel with this label.
int slot_of(const std::string& label) {
    return std::abs(find_channel_by_label(ws(), label));
}

// The channels in use, first to last: the walk stops where stepping no
// longer moves forward.
std::vector<int> channels_in_use() {
    std::vector<int> slots;
    for (int slot = nth_programmed_channel(ws(), 1); slot != 0;) {
        slots.push_back(slot);
        const int next = next_programmed_channel(ws(), slot);
        if (next <= slot) break;
        slot = next;
    }
    return slots;
}

struct ScreenState {
    std::string title;
    int slot = 0;
    int field = FIRST_FIELD;
    bool keep_warning = false;  // the bandsplit warning stays on the status line
    std::string kept_warning;
    ScreenTexts texts = {};  // the run's message and status
};

const FormDefinition<ScreenState, FormField>& per_channel_form();

void draw_per_channel_screen(const ScreenState& s) {
    draw_screen_frame();
    show_screen_title(s.title);
    show_prompt(field_prompt(s.field));
    show_form_labels(per_channel_form(), LABEL_COLUMN, 0);
    show_key_labels(LABELS);
    show_message(s.texts.message);
    show_status(s.texts.status);
    show_channel_values(s.slot);
}

// A new channel: an empty record under the number given, waiting for its
// receive frequency.
void add_channel(ScreenState& s) {
    int slot = 0;
    const int r = ask_new_channel_number(s.texts, slot);
    if (r == NO_FREE_CHANNEL) {
        show_message_box(s.texts, SPACE_FULL_BOX, "*");
        return;
    }
    if (r != NEW_CHANNEL_CREATED) return;
    const std::string label = label_of(slot);
    reset_channel_record(slot, channel_record(ws(), slot));
    set_field(ws(), channel_field(slot, chf::label), label);
    set_field(ws(), channel_field(slot, chf::rx_frequency), NO_RX_FREQUENCY);
    sort_channel_table(ws());
    s.slot = slot_of(label);
    s.field = FIRST_FIELD;
}

// A copy of the current channel under a new number.
void duplicate_channel(ScreenState& s) {
    if (lacks_rx_frequency(ws(), s.slot)) {
        beep();
        show_message_box(s.texts, CANNOT_DUPLICATE_BOX, "*");
        return;
    }
    int slot = 0;
    const int r = ask_new_channel_number(s.texts, slot);
    if (r == NO_FREE_CHANNEL) {
        beep();
        show_message_box(s.texts, SPACE_FULL_BOX, "*");
        return;
    }
    if (r != NEW_CHANNEL_CREATED) return;
    const std::string label = label_of(slot);
    const std::uint8_t* from = channel_record(ws(), s.slot);
    std::uint8_t* to = channel_record(ws(), slot);
    // Everything after the slot number and the new channel number.
    const std::size_t rest = LABEL_OFFSET + LABEL_WIDTH;
    std::memcpy(to + rest, from + rest, CHANNEL_RECORD_SIZE - rest);
    sort_channel_table(ws());
    s.slot = slot_of(label);
    s.field = FIRST_FIELD;
}

// The receiver's second injection by hand. The injection switch follows as
// the frequency rules set it: off for low side below 300 MHz and for high
// side from 300 MHz.
void change_injection(ScreenTexts& texts, int slot) {
    const Field side = channel_field(slot, chf::second_injection);
    const Field switch_field = channel_field(slot, chf::injection_switch);
    const std::string keys = {char(key::F9), char(key::F10), char(key::UP), char(key::DOWN)};
    for (;;) {
        const bool high = field_char(ws(), side) == 'H';
        int pressed = 0;
        if (show_message_box(texts, high ? HIGH_SIDE_BOX : LOW_SIDE_BOX, keys, &pressed) !=
                ScreenResult::ok ||
            pressed == key::F10)
            return;
        if (pressed != key::UP && pressed != key::DOWN) continue;
        const bool uhf = field_char(ws(), channel_field(slot, chf::rx_frequency)) >= '3';
        set_field_char(ws(), side, high ? 'L' : 'H');
        set_field_char(ws(), switch_field, (high ? !uhf : uhf) ? 'D' : 'E');
    }
}

// F10 or Esc: channels without a receive frequency are deleted, or the
// user stays to give them one. True when the screen ends.
bool exit_check(ScreenState& s) {
    s.keep_warning = false;
    const int first = first_channel_without_rx_frequency();
    bool leave = true;
    std::string stay_on;
    if (first != 0) {
        beep();
        int pressed = 0;
        show_message_box(s.texts, EXIT_BOX, "*", &pressed);
        if (pressed == key::F10) {
            delete_channels_without_rx_frequency();
        } else {
            leave = false;
            stay_on = label_of(first);
        }
    }
    sort_channel_table(ws());
    if (!leave) {
        s.slot = slot_of(stay_on);
        s.field = FIRST_FIELD;
    }
    return leave;
}

// Leaving a frequency field that just warned of the bandsplit keeps the
// warning in view; leaving it mended drops its own warning.
void note_bandsplit_warning(ScreenState& s, int left_field) {
    if (s.texts.status == RX_OUTSIDE_BANDSPLIT || s.texts.status == TX_OUTSIDE_BANDSPLIT) {
        s.keep_warning = true;
        s.kept_warning = s.texts.status;
        return;
    }
    const std::string_view own =
        left_field == RX_FREQUENCY_FIELD ? RX_OUTSIDE_BANDSPLIT : TX_OUTSIDE_BANDSPLIT;
    if (s.keep_warning && s.kept_warning == own) s.keep_warning = false;
}

// The fields as the form runner takes them; their values are edited at
// VALUE_COLUMN.
std::array<FormField, FIELD_COUNT> form_fields() {
    std::array<FormField, FIELD_COUNT> fields{};
    for (int k = 0; k < FIELD_COUNT; ++k) {
        const ChannelField& f = FIELDS[k];
        fields[std::size_t(k)] = {f.row, VALUE_COLUMN, f.label, f.help_file, f.help_suffix};
    }
    return fields;
}

// The screen's state while it runs; run_per_channel_screen starts it afresh.

void draw_screen(ScreenState& screen) {
    draw_per_channel_screen(screen);
}

void before_field(ScreenState& screen, int& field) {
    screen.field = field;
    show_channel_values(screen.slot);
    if (screen.keep_warning && screen.texts.status.empty()) {
        screen.texts.status = screen.kept_warning;
        show_status(screen.texts.status);
    }
}

Action edit_field(ScreenState& screen, int field) {
    return run_field(screen.texts, field, screen.slot);
}

bool may_leave(ScreenState& screen, Action, int& field) {
    const bool leave = exit_check(screen);
    field = screen.field;
    return leave;
}

FormStep act(ScreenState& screen, Action action, int& field) {
    Workspace& w = ws();
    switch (action) {
        case ACTION_PREVIOUS_CHANNEL:
            screen.slot = previous_channel(w, screen.slot, CHANNELS_IN_USE);
            break;
        case ACTION_NEXT_CHANNEL:
            screen.slot = next_channel(w, screen.slot, CHANNELS_IN_USE);
            break;
        case ACTION_DUPLICATE_CHANNEL:
            duplicate_channel(screen);
            break;
        case ACTION_ADD_CHANNEL:
            add_channel(screen);
            break;
        case ACTION_DELETE_CHANNEL:
            delete_channel(screen.texts, screen.slot);
            screen.field = FIRST_FIELD;
            break;
        case ACTION_CHANGE_INJECTION:
            change_injection(screen.texts, screen.slot);
            return FormStep::done;
        case Action::not_defined:
        case Action::page_up:
        case Action::page_down:
            if (screen.texts.status != NOT_VALID_ENTRY) {
                screen.texts.status = NOT_VALID_ENTRY;
                show_status(screen.texts.status);
            }
            return FormStep::stay;
        default:
            return FormStep::stay;  // a value changed, or refused
    }
    screen.keep_warning = false;
    field = screen.field;
    return FormStep::done;
}

void after_action(ScreenState& screen, Action action, int from, int field) {
    // Only a move to another field carries the warning along; add,
    // duplicate, delete and the exit check put the cursor on field 0 of
    // another channel, which the warning is not about.
    const bool field_move = action == Action::next_field || action == Action::previous_field ||
                            action == Action::home || action == Action::end;
    if ((from == RX_FREQUENCY_FIELD || from == TX_FREQUENCY_FIELD) && field != from && field_move)
        note_bandsplit_warning(screen, from);
    if (action == Action::end) screen.keep_warning = false;
    show_prompt(field_prompt(field));
    screen.texts.message.clear();
    show_message(screen.texts.message);
    if (screen.keep_warning)
        screen.texts.status = screen.kept_warning;
    else
        screen.texts.status.clear();
    show_status(screen.texts.status);
}

const FormDefinition<ScreenState, FormField>& per_channel_form() {
    static const std::array<FormField, FIELD_COUNT> fields = form_fields();
    static const FormDefinition<ScreenState, FormField> form{fields,
                                                             "",
                                                             "CHGPCM.HLP",
                                                             "CHGPCK.HLP",
                                                             "OTHER.HLP",
                                                             {.draw = draw_screen,
                                                              .before_edit = before_field,
                                                              .edit = edit_field,
                                                              .may_leave = may_leave,
                                                              .act = act,
                                                              .after_action = after_action}};
    return form;
}

}  // namespace

ScreenOutcome run_per_channel_screen(std::string_view title_prefix, ScreenTexts texts) {
    Workspace& w = ws();
    ScreenState screen{};
    ScreenState& s = screen;
    s.texts = std::move(texts);
    s.title = make_title(title_prefix, "/PER-CHANNEL");
    s.texts.status.clear();
    s.texts.message.clear();

    s.slot = nth_programmed_channel(w, 1);
    if (s.slot == 0) {
        s.slot = 1;
        reset_channel_record(1, channel_record(w, 1));
        set_field(w, channel_field(1, chf::rx_frequency), NO_RX_FREQUENCY);
    }
    draw_per_channel_screen(s);
    enforce_tx_inhibit_rule(s.texts, s.slot);

    const ScreenResult result = run_form(s.texts, per_channel_form(), s, s.title, FIRST_FIELD);
    s.texts.status.clear();
    s.texts.message.clear();
    return {result, std::move(s.texts)};
}

int first_channel_without_rx_frequency() {
    for (int slot : channels_in_use())
        if (lacks_rx_frequency(ws(), slot)) return slot;
    return 0;
}

int delete_channels_without_rx_frequency() {
    int removed = 0;
    for (int slot : channels_in_use()) {
        if (!lacks_rx_frequency(ws(), slot)) continue;
        reset_channel_record(slot, channel_record(ws(), slot));
        ++removed;
    }
    if (removed > 0) sort_channel_table(ws());
    return removed;
}

}  // namespace qn
