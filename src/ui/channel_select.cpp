#include "ui/channel_select.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/displays.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"

namespace qn {
namespace {

constexpr std::string_view LAST_CHANNEL_BOX =
    "THE LAST CHANNEL IN THE WORKSPACE MAY NOT BE DELETED.||"
    "   Press Any Key to Return to Per-Channel Screen.";
constexpr std::string_view DELETE_FEATURE_CHANNEL_BOX =
    "THIS CHANNEL IS BEING USED AS THE EMERGENCY REVERT CHANNEL|"
    "               and/or THE PRIORITY CHANNEL.|"
    " If DELETED, the EMERGENCY REVERT and/or PRIORITY CHANNEL|"
    "               Feature(s) will be DISABLED.||"
    "              Press F7 to DELETE the Channel.|"
    "     Press F10 to CANCEL Request to DELETE the Channel.";
constexpr std::string_view DELETE_CHANNEL_BOX =
    "DELETE Will Erase Channel from Workspace.||"
    "            Press F7 to DELETE.|"
    "        Press F10 to Cancel Request.";
constexpr char DELETE_KEYS[] = {char(key::F7), char(key::F10)};

constexpr std::string_view NEW_CHANNEL_BOX =
    "   NEW CHANNEL NUMBER :||"
    "TYPE IN NEW CHANNEL NUMBER|"
    "OR USE UP/DN ARROW KEYS TO SELECT||"
    "HIT <ENTER> TO CREATE CHANNEL|"
    "HIT F10 TO CANCEL";

int channel_count_for(const Workspace& ws, int mode) {
    return mode == TRANSMIT_CHANNELS ? count_transmit_channels(ws) : count_programmed_channels(ws);
}

// What the field starts from: the slot's label, "00" for no slot.
std::string starting_label(const Workspace& ws, int slot) {
    if (slot == 0) return "00";
    if (slot < 1 || slot > usable_slot_count(ws)) return "??";
    return std::string(field_text(ws, channel_field(slot, chf::label)));
}

// Function keys that leave the field as it started, whatever was typed.
bool keeps_starting_label(Action action) {
    return action == Action::key_f6 || action == Action::key_f7 || action == Action::key_f5 ||
           action == Action::commit || action == Action::key_f9;
}

// The screen goes on editing this field, so it stays lit.
bool field_stays(Action action) {
    return action == Action::commit || action == Action::key_f9 || action == Action::down ||
           action == Action::up || action == Action::not_defined || action == Action::none;
}

// A label carried by two channels names the lowest of them.
int slot_of_label(const Workspace& ws, std::string_view label) {
    return std::abs(find_channel_by_label(ws, label));
}

// Only F10, Enter and the arrows mean anything in the box; every other key
// of the lists is refused with "Not a Valid Entry." by the editor.
KeyActionTables new_channel_keys() {
    KeyActionTables tables{};
    tables.function_key_actions.fill(Action::not_defined);
    tables.special_key_actions.fill(Action::not_defined);
    bind_key(tables, key::F10, Action::exit);
    bind_key(tables, key::ENTER, Action::next_field);
    bind_key(tables, key::UP, Action::up);
    bind_key(tables, key::DOWN, Action::down);
    return tables;
}

int label_index(std::string_view label) {
    for (int i = 0; i < CHANNEL_LABEL_COUNT; ++i)
        if (channel_label(i) == label) return i;
    return -1;
}

// The next label of the list after `from` (before it, for direction -1),
// wrapping, that the radio takes and no channel carries; -1 when none.
// Unlike next_free_label, which stops at the first capacity entries, the
// box walks every valid label of the list: Enter accepts any valid label,
// so the arrows offer the same ones, "B0".."9B" too on a 99-slot radio and
// only "01".."16" on a 16-slot one, where proposing a label that Enter
// then refuses would help nobody.
int step_to_free_label(const Workspace& ws, int from, int direction) {
    for (int step = 1; step <= CHANNEL_LABEL_COUNT; ++step) {
        const int i = ((from + direction * step) % CHANNEL_LABEL_COUNT + CHANNEL_LABEL_COUNT) %
                      CHANNEL_LABEL_COUNT;
        if (label_is_valid(ws, channel_label(i)) && label_is_free(ws, channel_label(i))) return i;
    }
    return -1;
}

int first_free_slot(const Workspace& ws) {
    for (int slot = 1; slot <= usable_slot_count(ws); ++slot)
        if (channel_is_free(ws, slot)) return slot;
    return 0;
}

}  // namespace

Action select_channel_field(ScreenTexts& texts, int row, int column, int& slot, int mode,
                            const KeyActionTables& tables) {
    const Workspace& ws = *workspace;
    const int qualifying = channel_count_for(ws, mode);

    std::string typed;
    Action action = edit_text_field(texts,
                                    {.row = row,
                                     .column = column,
                                     .max_length = 2,
                                     .characters = CHANNEL_LABEL_CHARS,
                                     .flags = TextFlag::keep_highlight},
                                    typed, starting_label(ws, slot), tables);
    int taken = 0;
    std::string_view refusal;
    if (action == Action::up || action == Action::down) {
        const int candidate =
            action == Action::up ? next_channel(ws, slot, mode) : previous_channel(ws, slot, mode);
        if (candidate != 0 && candidate != slot) taken = candidate;
    } else if (!keeps_starting_label(action)) {
        const int found = slot_of_label(ws, typed);
        if (!label_is_valid(ws, typed))
            refusal = ILLEGAL_CHANNEL_NUMBER;
        else if (found == 0)
            refusal = CHANNEL_NUMBER_NOT_USED;
        else if (mode == TRANSMIT_CHANNELS && !channel_has_tx_frequency(ws, found))
            refusal = INVALID_TX_FREQUENCY;
        else
            taken = found;
        if (!refusal.empty()) {
            beep();
            action = Action::not_defined;
        }
    }

    texts.status = qualifying == 1 ? NO_MORE_VALID_CHANNELS : refusal;
    if (taken != 0) slot = taken;
    show_channel_label(row, column, slot);
    if (field_stays(action))
        show_status(texts.status);
    else
        unhighlight_field(row, column - 1, 4);
    return action;
}

Action edit_channel_reference(ScreenTexts& texts, int row, int column, Field reference, int mode,
                              const KeyActionTables& tables) {
    Workspace& ws = *workspace;
    const Field label_field = field_at(reference.offset, 2);
    int slot = slot_of_label(ws, field_text(ws, label_field));
    Action action;
    do {
        action = select_channel_field(texts, row, column, slot, mode, tables);
        if (action != Action::not_defined && slot >= 1)
            set_field(ws, label_field,
                      std::string(field_text(ws, channel_field(slot, chf::label))));
    } while (action == Action::up || action == Action::down);
    return action;
}

Action select_transmit_channel(ScreenTexts& texts, int row, int column, int& slot,
                               const KeyActionTables& tables) {
    show_prompt(CHANNEL_PROMPT);
    texts.status.clear();
    clear_status();
    Action action;
    do {
        int chosen = slot;
        action = select_channel_field(texts, row, column, chosen, TRANSMIT_CHANNELS, tables);
        if (action != Action::not_defined) slot = chosen;
    } while (action == Action::not_defined);
    return action;
}

bool delete_channel(ScreenTexts& texts, int& slot) {
    Workspace& ws = *workspace;
    if (count_programmed_channels(ws) <= 1) {
        show_message_box(texts, LAST_CHANNEL_BOX, "*");
        return false;
    }
    const std::string_view text =
        deleting_disables_features(ws, slot) ? DELETE_FEATURE_CHANNEL_BOX : DELETE_CHANNEL_BOX;
    int pressed = 0;
    // A box that cannot be shown confirms nothing.
    if (show_message_box(texts, text, std::string_view(DELETE_KEYS, 2), &pressed) !=
        ScreenResult::ok)
        return false;
    if (pressed != key::F7) return false;
    return remove_channel(ws, slot);
}

int ask_new_channel_number(ScreenTexts& texts, int& slot) {
    Workspace& ws = *workspace;
    int index = step_to_free_label(ws, -1, +1);
    if (index < 0) return NO_FREE_CHANNEL;

    const BoxLayout box = box_layout(NEW_CHANNEL_BOX);
    const int field_row = box.text_row(0);
    const int field_column = box.column + box.width / 2 + 8;
    const KeyActionTables tables = new_channel_keys();
    open_box(box);

    std::string label{channel_label(index)};
    int result;
    for (;;) {
        std::string typed;
        const Action action = edit_text_field(texts,
                                              {.row = field_row,
                                               .column = field_column,
                                               .max_length = 2,
                                               .characters = CHANNEL_LABEL_CHARS,
                                               .flags = TextFlag::keep_highlight,
                                               .blank_as_b = true},
                                              typed, label, tables);
        // The rows show the status too: a refusal must not come back later.
        texts.status.clear();
        show_message("");
        if (action == Action::exit) {
            result = NEW_CHANNEL_CANCELLED;
            break;
        }
        if (action == Action::up || action == Action::down) {
            // From the label in the field when the user typed one of the list.
            const int typed_index = label_index(typed);
            const int next = step_to_free_label(ws, typed_index >= 0 ? typed_index : index,
                                                action == Action::up ? +1 : -1);
            if (next < 0) {
                result = NO_FREE_CHANNEL;
                break;
            }
            index = next;
            label = channel_label(index);
            continue;
        }
        if (action != Action::next_field) continue;
        label = typed;  // a refused label stays in the field to be corrected
        if (!label_is_valid(ws, typed)) {
            show_message(ILLEGAL_CHANNEL_NUMBER);
            continue;
        }
        if (!label_is_free(ws, typed)) {
            show_message(CHANNEL_NUMBER_IN_USE);
            continue;
        }
        const int free_slot = first_free_slot(ws);
        if (free_slot == 0) {
            result = NO_FREE_CHANNEL;
            break;
        }
        set_field(ws, channel_field(free_slot, chf::label), typed);
        slot = free_slot;
        result = NEW_CHANNEL_CREATED;
        break;
    }

    unhighlight_field(field_row, field_column - 1, 4);
    hide_cursor();
    close_box(box);
    return result;
}

}  // namespace qn
