// The channel deviation screen: one channel's transmit and reference (CG
// tone) deviation levels, aligned at that channel's own transmit frequency.
// Whenever the technician keys the radio it is tuned to the channel; every
// change is sent at once; F8 writes the channel's pair into the radio.
#include <string>

#include "alignment/alignment_field.h"
#include "alignment/on_air.h"
#include "alignment/screens.h"
#include "codeplug/alignment_bytes.h"
#include "codeplug/block_checks.h"
#include "codeplug/controller_layout.h"
#include "core/results.h"
#include "flows/presenter.h"
#include "radiolink/alignment_commands.h"
#include "radiolink/radio_commands.h"
#include "ui/channel_select.h"
#include "ui/displays.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"

namespace qn {
namespace {

// highlight_only and draw_screen loop from the first to the last of these, and draw_screen takes
// its label at field - 1, so the numbers must stay consecutive from 1.
constexpr int CHANNEL_FIELD = 1, TRANSMIT_FIELD = 2, REFERENCE_FIELD = 3;
constexpr int CHANNEL_ROW = 7, TRANSMIT_ROW = 9, REFERENCE_ROW = 11;
constexpr int LABEL_COLUMN = 28, VALUE_COLUMN = 45;
constexpr int INSTRUCTION_ROW = 19, INSTRUCTION_COLUMN = 2;
// Rows 15 to 19: the slider's three rows and the instruction row, none of which the channel field
// uses.
constexpr int SLIDER_FIRST_ROW = 15, CLEARED_ROWS = 5;

// While the radio is not keyed it is asked every 0.3 s instead of every 5 s, so that keying is
// noticed soon.
constexpr std::int64_t NOT_KEYED_POLL_US = 300'000;
constexpr int AFTER_PROGRAMMING_PAUSE = 200;  // hundredths
constexpr int CLOSING_PAUSE = 30;

constexpr std::string_view NO_VALID_CHANNELS = "No Valid Transmitting Channels.";
constexpr std::string_view NOT_TRANSMITTING =
    "Channel does not have TRANSMIT FREQ|or Channel is Receive Only.";

constexpr std::string_view NARROW_TRANSMIT =
    "Inject 1 KHz Tone and adjust Transmit Deviation between 2.3 KHz and 2.5 KHz.";

constexpr KeyTexts LABELS = {
    "HELP", "", "DECR| CHANNEL", "INCR| CHANNEL", "", "", "", " PROGRAM| CHANNEL", "", "  EXIT"};

// PgUp and PgDn are given no stepping action here, so the deviation fields move by one step at a
// time or by a typed number.
KeyActionTables make_key_tables() {
    return screen_key_tables({{key::F3, Action::key_f3},
                              {key::F4, Action::key_f4},
                              {key::F8, Action::commit},
                              {key::PAGE_UP, Action::not_defined},
                              {key::PAGE_DOWN, Action::not_defined}});
}
// Built at the first call and kept, so each field can ask for the tables freely.
const KeyActionTables& key_tables() {
    static const KeyActionTables tables = make_key_tables();
    return tables;
}

// Kept between fields so that coming back to a field resends nothing.
struct ScreenState {
    std::string title;
    int slot = 0;
    int transmit = 0, reference = 0;
    int field = CHANNEL_FIELD;
    // The field whose screen and radio set-up is done, 0 for none. Setting it to 0 makes the next
    // field run draw itself and send again.
    int prepared = 0;
    // Read by the channel field only: a different slot there also calls for a redraw.
    int prepared_slot = 0;
    AlignmentPoll poll;
    std::string line = std::string(TX_FREQUENCY_TEMPLATE);
    ScreenTexts texts;  // the run's message and status
};

// The transmit frequency line the screen last showed: it comes back on
// the next visit unless that one was left with Esc.
std::string kept_line = std::string(TX_FREQUENCY_TEMPLATE);

Field channel_level(int slot, Field f) {
    return channel_field(slot, f);
}

bool is_receive_only(int slot) {
    return field_char(*workspace, channel_field(slot, chf::receive_only)) == 'E';
}
// Both are needed: a channel may hold a transmit frequency and still be marked receive-only.
bool can_transmit(int slot) {
    return channel_has_tx_frequency(*workspace, slot) && !is_receive_only(slot);
}

int row_of(int field) {
    return field == CHANNEL_FIELD    ? CHANNEL_ROW
           : field == TRANSMIT_FIELD ? TRANSMIT_ROW
                                     : REFERENCE_ROW;
}

// The line keeps the last channel's frequency when this one has none.
void fill_line(ScreenState& screen, int slot) {
    // A line emptied by leaving with Esc starts again from the template, whose length the fixed
    // positions below rely on.
    if (screen.line.size() != TX_FREQUENCY_TEMPLATE.size()) screen.line = TX_FREQUENCY_TEMPLATE;
    const std::string_view f = field_text(*workspace, channel_field(slot, chf::tx_frequency));
    if (f.size() < 8 || f[0] < '0' || f[0] > '9') return;
    // Eight digits in units of 10 Hz: "15525000" puts 155 before the point and 25000 after it.
    screen.line.replace(10, 3, f.substr(0, 3));
    screen.line[13] = '.';
    screen.line.replace(14, 5, f.substr(3, 5));
}

// Takes the levels from the workspace into the numbers that are edited and sent. The masks keep
// them within 0 to 31 and 0 to 15, so a stored 35 for transmit becomes 3. It must run after every
// change of slot, before anything is sent.
void load_levels(ScreenState& screen) {
    screen.transmit =
        workspace_value(*workspace, channel_level(screen.slot, chf::tx_deviation_level)) & 0x1F;
    screen.reference =
        workspace_value(*workspace, channel_level(screen.slot, chf::cg_deviation_level)) & 0x0F;
}

// Shows the workspace's own text for the slot, not the numbers in `screen`, so it does not depend
// on load_levels having run.
void show_values(ScreenState& screen) {
    show_channel_label(CHANNEL_ROW, VALUE_COLUMN, screen.slot);
    show_channel_text(TRANSMIT_ROW, VALUE_COLUMN, screen.slot, chf::tx_deviation_level);
    show_channel_text(REFERENCE_ROW, VALUE_COLUMN, screen.slot, chf::cg_deviation_level);
}

// The highlight takes one cell on each side of the two digits.
void highlight_only(int field) {
    for (int f = CHANNEL_FIELD; f <= REFERENCE_FIELD; ++f) {
        if (f == field)
            highlight_field(row_of(f), VALUE_COLUMN - 1, 4);
        else
            unhighlight_field(row_of(f), VALUE_COLUMN - 1, 4);
    }
}

// The reference target depends on two workspace settings: narrow or wide deviation, and the CG
// level, where anything but 'H' or 'M' gets the lowest range.
std::string_view instruction(int field) {
    const bool narrow = field_char(*workspace, wsf::narrow_deviation) == 'E';
    if (field == TRANSMIT_FIELD) return narrow ? NARROW_TRANSMIT : WIDE_TRANSMIT;
    const char cg = field_char(*workspace, wsf::cg_deviation);
    if (narrow) {
        if (cg == 'H')
            return "         Adjust 30 Hz Tone to between 450 Hz and 490 Hz Deviation.          ";
        if (cg == 'M')
            return "         Adjust 30 Hz Tone to between 330 Hz and 370 Hz Deviation.          ";
        return "         Adjust 30 Hz Tone to between 215 Hz and 260 Hz Deviation.          ";
    }
    if (cg == 'H')
        return "         Adjust 30 Hz Tone to between 920 Hz and 960 Hz Deviation.          ";
    if (cg == 'M')
        return "         Adjust 30 Hz Tone to between 680 Hz and 720 Hz Deviation.          ";
    return "         Adjust 30 Hz Tone to between 450 Hz and 500 Hz Deviation.          ";
}

void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_alignment_line(screen.line);
    show_message(screen.texts.message);
    static constexpr std::string_view labels[] = {"CHANNEL.........", "TRANSMIT DEV....",
                                                  "REFERENCE DEV..."};
    for (int f = CHANNEL_FIELD; f <= REFERENCE_FIELD; ++f) {
        put_text_raw(row_of(f), LABEL_COLUMN, labels[f - 1]);
        // Placeholders: the field that runs next finds prepared at 0 and shows the real values
        // over them.
        put_text_raw(row_of(f), VALUE_COLUMN, "00");
    }
    show_key_labels(LABELS);
    show_transmitter_row();
    screen.prepared = 0;
}

// F3 and F4 pass over receive-only channels; the opening made sure one
// that is not exists.
void step_channel(ScreenState& screen, Action action) {
    int slot = screen.slot;
    // The bound ends the search even if every channel met is receive-only.
    for (int n = 0; n < MAX_CHANNEL_SLOTS; ++n) {
        slot = action == Action::key_f3 ? previous_channel(*workspace, slot, TRANSMIT_CHANNELS)
                                        : next_channel(*workspace, slot, TRANSMIT_CHANNELS);
        if (slot == 0 || !is_receive_only(slot)) break;
    }
    // Slot 0 means no neighbour was found, and the current channel stays.
    if (slot != 0) screen.slot = slot;
}

// Both levels go out on every send, whichever was changed; the flag tells whether the reference
// field is the one being aligned.
void send_field_values(ScreenState& screen, int field) {
    send_deviation_values(screen.reference, screen.transmit, field == REFERENCE_FIELD);
}

// Tuning, preparation and values, when the radio is (or may be) keyed: a
// failed read counts as keyed, and the next poll shows the failure.
void apply_channel(ScreenState& screen, int field) {
    // keyed starts at 1 so that a read which fails without setting it still goes on to the
    // preparation.
    int keyed = 1, reload = 0;
    watch_transmit_state(&keyed, &reload);
    if (keyed != 1) return;
    // Frequency first, then the preparation for the kind of alignment, then the levels.
    // tune_channel_frequency asks for the keyed state once more and leaves the frequency alone if
    // that read fails.
    tune_channel_frequency(screen.slot);
    if (field == TRANSMIT_FIELD)
        prepare_transmit_alignment();
    else
        prepare_reference_alignment();
    send_field_values(screen, field);
}

// The same limits as the masks in load_levels. They also choose the slider's form: 63 cells for
// 31, 61 cells for 15.
int maximum_of(int field) {
    return field == TRANSMIT_FIELD ? 31 : 15;
}
// Returns a reference so that edit_alignment_value can write straight into the screen's state.
int& value_of(ScreenState& screen, int field) {
    return field == TRANSMIT_FIELD ? screen.transmit : screen.reference;
}

void show_slider(ScreenState& screen, int field) {
    show_value_slider(value_of(screen, field), 0, maximum_of(field));
}

// Programs the channel from the workspace digits, then puts back what the question and the bus
// work may have written over: prompt, frequency line, message and highlight. A cancelled question
// gets no status, as nothing was attempted.
void program_sequence(ScreenState& screen, int field) {
    const int r = program_channel_deviation(screen.texts, screen.slot);
    if (field != CHANNEL_FIELD) show_prompt(ALIGNMENT_PROMPT);  // the selector shows its own
    show_alignment_line(screen.line);
    show_message(" ");
    if (r == 0) {
        screen.texts.status = DEVIATION_PROGRAMMED_OK;
        show_status(screen.texts.status);
    } else if (r != RADIO_CANCELLED) {
        show_serial_bus_error(screen.texts, r);
    }
    // Two seconds, so the outcome can be read before the field goes on.
    pause_hundredths(AFTER_PROGRAMMING_PAUSE);
    highlight_field(row_of(field), VALUE_COLUMN - 1, 4);
}

// The help viewer's result: 46 leaves the screen as Esc would.
ScreenResult help_sequence(ScreenState& screen) {
    const ScreenResult r = show_help(screen.texts, "SVCCDM.HLP", "NOMORE.HLP", "SVCCDK.HLP",
                                     "OTHER.HLP", "/HELP", screen.title);
    // The redraw also sets prepared to 0, so after help the field sets up its screen again, and a
    // deviation field its radio values too.
    draw_screen(screen);
    return r;
}

bool leaves(Action action) {
    return action == Action::exit || action == Action::escape;
}
bool leaves(ScreenResult r) {
    return r == ScreenResult::exit || r == ScreenResult::escape;
}

// The channel field; returns 20 or 46 to leave, else 0 with the next field set.
ScreenResult run_channel_field(ScreenState& screen) {
    // Done on every entry, because F3, F4 and the selector may have changed the slot since the
    // last one.
    fill_line(screen, screen.slot);
    show_alignment_line(screen.line);
    load_levels(screen);
    // Skipped when the same channel comes round again, for example after programming, so the rows
    // are not redrawn for nothing.
    if (screen.prepared != CHANNEL_FIELD || screen.prepared_slot != screen.slot) {
        screen.prepared = CHANNEL_FIELD;
        screen.prepared_slot = screen.slot;
        hide_cursor();
        clear_work_rows(SLIDER_FIRST_ROW, CLEARED_ROWS);
        highlight_only(CHANNEL_FIELD);
        show_values(screen);
    }
    for (;;) {
        const Action action = select_transmit_channel(screen.texts, CHANNEL_ROW, VALUE_COLUMN,
                                                      screen.slot, key_tables());
        show_alignment_line(screen.line);
        show_message(" ");
        // Checked after every return of the selector, before its action is looked at. On a channel
        // that cannot transmit, only leaving is carried out: moving to a level field, stepping or
        // programming is answered with the message and a beep.
        if (can_transmit(screen.slot)) {
            fill_line(screen, screen.slot);
            show_alignment_line(screen.line);
            load_levels(screen);
            show_values(screen);
        } else if (!leaves(action)) {
            show_message(NOT_TRANSMITTING);
            beep();
            highlight_field(CHANNEL_ROW, VALUE_COLUMN - 1, 4);
            continue;
        }
        switch (action) {
            case Action::up:
            case Action::down:
                // Stays in the selector: the values of the chosen channel have just been shown.
                continue;
            case Action::next_field:
                screen.field = TRANSMIT_FIELD;
                return ScreenResult::ok;
            case Action::previous_field:
            case Action::end:
                // Going back from the first field wraps round to the last.
                screen.field = REFERENCE_FIELD;
                return ScreenResult::ok;
            case Action::key_f3:
            case Action::key_f4:
                step_channel(screen, action);
                // Returning ok makes the screen's loop enter this field again, where the new slot
                // differs from prepared_slot and the values are redrawn.
                return ScreenResult::ok;
            case Action::commit:
                program_sequence(screen, CHANNEL_FIELD);
                return ScreenResult::ok;
            case Action::help: {
                const ScreenResult r = help_sequence(screen);
                return leaves(r) ? r : ScreenResult::ok;
            }
            case Action::exit:
            case Action::escape:
                return as_result(action);
            default:
                screen.texts.status = NOT_VALID_ENTRY;
                // Falls out of the switch and back to the selector, with the status left on the
                // screen.
                show_status(screen.texts.status);
                highlight_field(CHANNEL_ROW, VALUE_COLUMN - 1, 4);
        }
    }
}

// Runs once on entering a level field: it draws the prompt, values, slider and instruction, then
// sets up the radio if it is keyed. The levels must already be loaded; the channel field and the
// F3 and F4 steps see to that.
void prepare_deviation_field(ScreenState& screen, int field) {
    screen.prepared = field;
    hide_cursor();
    show_prompt(ALIGNMENT_PROMPT);
    highlight_only(field);
    show_values(screen);
    show_slider(screen, field);
    clear_work_rows(INSTRUCTION_ROW, 1);
    put_text_raw(INSTRUCTION_ROW, INSTRUCTION_COLUMN, instruction(field));
    apply_channel(screen, field);
    // Restarted after the bus work, so the first poll comes a full interval later.
    screen.poll.restart();
}

// Returns only when a key is waiting. Until then each poll that falls due reads the transmit state
// and, when the radio is keyed and asks for a reload, sends everything again.
void wait_watching_key(ScreenState& screen, int field) {
    while (!screen.poll.wait_for_key()) {
        // Set before the read, so a failing bus is tried again after 5 s rather than at once.
        screen.poll.restart();
        int keyed = 0, reload = 0;
        const BusResult r = watch_transmit_state(&keyed, &reload);
        screen.poll.show_result(screen.texts, r);
        if (r != BusResult::ok) continue;
        if (!keyed) {
            screen.poll.restart(NOT_KEYED_POLL_US);
        } else if (reload) {
            // The full order of apply_channel, without its first look at the keyed state, which
            // this poll has just read. A radio that is keyed but asks for no reload is sent
            // nothing.
            tune_channel_frequency(screen.slot);
            if (field == TRANSMIT_FIELD)
                prepare_transmit_alignment();
            else
                prepare_reference_alignment();
            send_field_values(screen, field);
        }
    }
}

// A deviation field; F10 and Esc are refused here: the screen is left from
// the channel field.
ScreenResult run_deviation_field(ScreenState& screen) {
    // A copy, because the switch below changes screen.field while this run still belongs to the
    // old one.
    const int field = screen.field;
    if (screen.prepared != field) prepare_deviation_field(screen, field);
    wait_watching_key(screen, field);
    // Fixed to the slot before any step, so a number typed and ended with F3 or F4 is stored under
    // the channel it was typed for.
    const Field text = channel_level(
        screen.slot, field == TRANSMIT_FIELD ? chf::tx_deviation_level : chf::cg_deviation_level);
    // Must be read before the edit, which overwrites the value in place; alignment_value_sent
    // compares the two.
    const int before = value_of(screen, field);
    const Action action = edit_alignment_value(screen.texts,
                                               {.row = row_of(field),
                                                .column = VALUE_COLUMN,
                                                .width = 2,
                                                .minimum = 0,
                                                .maximum = maximum_of(field),
                                                .text = &text},
                                               &value_of(screen, field), key_tables());
    // Sent before the action is carried out, so with F3 or F4 the old channel's value goes out
    // before the screen moves on.
    if (alignment_value_sent(action, before, value_of(screen, field))) {
        send_field_values(screen, field);
        screen.poll.restart();
    }
    switch (action) {
        case Action::up:
        case Action::down:
            // The same field runs again; as it is still prepared, it goes straight to waiting for
            // a key.
            return ScreenResult::ok;
        case Action::next_field:
            screen.field = field == TRANSMIT_FIELD ? REFERENCE_FIELD : CHANNEL_FIELD;
            return ScreenResult::ok;
        case Action::previous_field:
            screen.field = field == TRANSMIT_FIELD ? CHANNEL_FIELD : TRANSMIT_FIELD;
            return ScreenResult::ok;
        case Action::home:
            screen.field = CHANNEL_FIELD;
            return ScreenResult::ok;
        case Action::end:
            if (field == TRANSMIT_FIELD) {
                screen.field = REFERENCE_FIELD;
                return ScreenResult::ok;
            }
            // Already on the last field, so End is answered as an invalid entry.
            break;
        case Action::out_of_range:
            // The editor has already beeped and set its status; going on below would replace it
            // with the invalid entry text.
            return ScreenResult::ok;
        case Action::key_f3:
        case Action::key_f4:
            step_channel(screen, action);
            fill_line(screen, screen.slot);
            show_alignment_line(screen.line);
            show_message(" ");
            show_values(screen);
            highlight_field(row_of(field), VALUE_COLUMN - 1, 4);
            // Must come before apply_channel, which sends these numbers, and before show_slider,
            // which draws them. Otherwise the new channel would be given the old one's levels.
            load_levels(screen);
            apply_channel(screen, field);
            // prepared stays set, so prepare_deviation_field does not run again and the poll has
            // to be restarted here.
            screen.poll.restart();
            show_slider(screen, field);
            return ScreenResult::ok;
        case Action::commit:
            program_sequence(screen, field);
            return ScreenResult::ok;
        case Action::help: {
            const ScreenResult r = help_sequence(screen);
            return leaves(r) ? r : ScreenResult::ok;
        }
        default:
            break;
    }
    screen.texts.status = NOT_VALID_ENTRY;
    show_status(screen.texts.status);
    return ScreenResult::ok;
}

// The first slot in use that transmits and is not receive-only.
int first_channel() {
    // The slot must also have a receive frequency. 0 means none was found, and the screen then
    // refuses to open.
    for (int slot = 1; slot <= usable_slot_count(*workspace); ++slot)
        if (channel_has_rx_frequency(*workspace, slot) && can_transmit(slot)) return slot;
    return 0;
}

}  // namespace

// Turns the channel's stored text into the numbers needed for tuning, reading the given workspace
// and changing nothing.
ChannelSynthesizer channel_synthesizer(const Workspace& ws, int slot) {
    ChannelSynthesizer s{};
    const std::string_view f = field_text(ws, channel_field(slot, chf::tx_frequency));
    double weight = 100.0;
    // Each digit is worth a tenth of the one before, starting at 100 MHz: "15525000" adds 100, 50,
    // 5, 0.2 and 0.05 to give 155.25. A character that is not a digit adds nothing but keeps its
    // place.
    for (std::size_t k = 0; k < 8 && k < f.size(); ++k, weight /= 10.0)
        if (f[k] >= '0' && f[k] <= '9') s.mhz += (f[k] - '0') * weight;
    s.step_hz = field_char(ws, channel_field(slot, chf::tx_step)) == 'L' ? 5000 : 6250;
    const char k = field_char(ws, channel_field(slot, chf::tx_range));
    // Text other than a digit gives range code 0.
    s.range_code = k >= '0' && k <= '9' ? k - '0' : 0;
    s.prescaler = prescaler_modulus(bandsplit_band_or_vhf(field_char(ws, wsf::bandsplit)),
                                    field_char(ws, channel_field(slot, chf::prescaler)));
    return s;
}

// Tunes only when a fresh read succeeds and says the radio is keyed; otherwise it returns
// silently, and callers go on with their preparation.
void tune_channel_frequency(int slot) {
    int keyed = 0, reload = 0;
    if (watch_transmit_state(&keyed, &reload) != BusResult::ok || keyed != 1) return;
    const ChannelSynthesizer s = channel_synthesizer(*workspace, slot);
    set_alignment_frequency(s.mhz, s.step_hz, s.range_code, s.prescaler);
}

// Changes only the image in memory: it puts in the slot's two levels and renews the checks that
// belong to that half of the slots. Writing the blocks is left to the caller.
void put_channel_deviation_pair(const Workspace& ws, int slot, std::uint8_t* image) {
    const int t = workspace_value(ws, channel_field(slot, chf::tx_deviation_level)) & 0x1F;
    const int r = workspace_value(ws, channel_field(slot, chf::cg_deviation_level));
    put_deviation_pair(ImageSpan(image, CONTROLLER_IMAGE_SIZE), slot, t, r);
    // The checks are worked out from the image, so they have to follow put_deviation_pair; taken
    // earlier they would describe the old levels.
    if (slot < ctl::FIRST_HIGH_SLOT) {
        image[ctl::IDENTITY_CHECK.at] = identity_check(image);
        image[ctl::LOW_DEVIATION_CHECK.at] = low_deviation_check(image);
    } else {
        image[ctl::HIGH_DEVIATION_CHECK.at] = high_deviation_check(image);
    }
}

// Asks first, so a refusal leaves the radio untouched. Then it reads the blocks concerned, changes
// the one pair and writes them back, so the rest of each block keeps what the radio held. Returns
// a bus code, or RADIO_CANCELLED.
int program_channel_deviation(ScreenTexts& texts, int slot) {
    if (!flow_ask(texts, Question::program_channel_deviation)) return RADIO_CANCELLED;
    BusResult r = BusResult::ok;
    // Holds back an ending from here until the function returns. The count is the number of blocks
    // to write: one for a low slot, two for a high one.
    AlignmentWrite write(slot < ctl::FIRST_HIGH_SLOT ? 1 : 2);
    if (slot < ctl::FIRST_HIGH_SLOT) {
        r = read_controller_block(3);
        if (r == BusResult::ok) {
            put_channel_deviation_pair(*workspace, slot, controller_image);
            if (write.next()) r = write_controller_block(3);
        }
    } else if (ctl::has_twelve_blocks(controller_image)) {
        r = read_controller_block(10);
        // Both blocks are read before either is written, so a failed read leaves the radio's data
        // as it was.
        if (r == BusResult::ok) r = read_controller_block(11);
        if (r == BusResult::ok) {
            put_channel_deviation_pair(*workspace, slot, controller_image);
            if (write.next()) r = write_controller_block(10);
            // Left out if block 10 failed or an ending is due. In the second case finished()
            // records "block 1 of 2".
            if (r == BusResult::ok && write.next()) r = write_controller_block(11);
        }
    } else {
        // The image says the radio has no blocks for this slot: nothing
        // is written, and that is no success.
        r = BusResult::refused;
    }
    if (r == BusResult::ok) r = send_fe_58_pair();
    pause_hundredths(CLOSING_PAUSE);
    // Done after a failure too, and before finished(), so the log is written once the radio is
    // reset.
    reset_radio();
    write.finished(bus_code(r));
    return bus_code(r);
}

ScreenOutcome run_channel_deviation_screen(std::string_view title_prefix, ScreenTexts texts) {
    ScreenState screen{};
    screen.texts = std::move(texts);
    screen.line = kept_line;
    screen.title = make_title(title_prefix, "/CHAN DEV ALIGNMENT");
    // first_channel also fills in the starting slot, and runs only when the count is not zero. On
    // refusal nothing has been drawn and the radio has not been addressed.
    if (count_transmit_channels(*workspace) == 0 || (screen.slot = first_channel()) == 0) {
        screen.texts.message = NO_VALID_CHANNELS;
        return {ScreenResult::refused, std::move(screen.texts)};
    }
    draw_screen(screen);
    ScreenResult result = ScreenResult::ok;
    // Each pass runs one field, which sets screen.field for the next. Anything but ok, from a
    // field or from help, ends the loop.
    while (result == ScreenResult::ok)
        result =
            screen.field == CHANNEL_FIELD ? run_channel_field(screen) : run_deviation_field(screen);
    // Runs on both ways out, F10 and Esc, before the texts are handed back.
    leave_transmitter();
    // The screen's status notes end with it; they would only puzzle on the
    // menu.
    screen.texts.status.clear();
    if (result == ScreenResult::escape) {
        screen.texts.message.clear();
        // The empty line is replaced by the template when fill_line next runs. Levels already put
        // into the workspace are not taken back here.
        kept_line.clear();
        return {ScreenResult::escape, std::move(screen.texts)};
    }
    kept_line = screen.line;
    // F10 comes back to the caller as ok, with the message kept; only Esc is reported as such.
    return {ScreenResult::ok, std::move(screen.texts)};
}

}  // namespace qn
