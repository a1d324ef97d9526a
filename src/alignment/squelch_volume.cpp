// The squelch and volume screen: the three squelch thresholds and the two
// volumes go to the radio as they change, so the technician can watch them
// on a service monitor; F8 writes them into the radio's codeplug. The
// microphone gain and the CG deviation are only kept in the workspace.
#include <array>
#include <string>

#include "alignment/alignment_field.h"
#include "alignment/screens.h"
#include "codeplug/alignment_bytes.h"
#include "codeplug/block_checks.h"
#include "codeplug/controller_layout.h"
#include "core/results.h"
#include "flows/flows.h"
#include "flows/presenter.h"
#include "radiolink/alignment_commands.h"
#include "radiolink/radio_commands.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/buffers.h"

namespace qn {
namespace {

// Runs a seven-field form through the callbacks gathered in FORM. Entering a numeric field
// prepares it once and sends its values; a wait loop then polls the radio for its channel until a
// key arrives, and the edited number is sent in its turn. The two choice fields take a separate
// path that sends nothing. ScreenState::prepared records which field has been set up, so anything
// that spoils the display resets it to -1. The enum order is shared with FIELDS and NUMERIC,
// numeric fields first. Programming reads controller blocks into the shared image, patches them,
// writes them back and resets the radio.
enum FieldIndex { CARRIER, TONE, SCAN, VOLUME, CRA_VOLUME, MIC_GAIN, CG_DEVIATION, FIELD_COUNT };
// MIC_GAIN is the first field that is not a number, so its index, 5, doubles as the count of
// numeric fields. A field below it may index NUMERIC.
constexpr int NUMERIC_FIELDS = MIC_GAIN;

constexpr int LEFT_LABEL_COLUMN = 8, RIGHT_LABEL_COLUMN = 47;

// Passed to workspace_value when a setting is read. Both exceed the largest value the editor
// accepts, 15 for squelch and 255 for volume.
constexpr int SQUELCH_MODULUS = 32, VOLUME_MODULUS = 256;

constexpr std::string_view NO_FREQUENCY = "No Freq in Workspace for this Channel.";
// show_channel_line overwrites this by position: offsets 10 to 12 take the MHz digits, 13 the
// point and 14 to 18 the decimals. A change of wording must keep those offsets.
constexpr std::string_view RX_FREQUENCY_TEMPLATE = "Rx FREQ =   0.00000 MHz";
constexpr std::string_view PROGRAMMED_OK = "Squelch/Volume Values Programmed OK.";

constexpr std::string_view CG_DEVIATION_WARNING =
    "   WARNING:  Changing CG Deviation requires|"
    "  that the radio be reprogramed BEFORE Radio|"
    "   Wide or Chan Dev can be properly aligned||"
    "         Press <RETURN> to CONTINUE.|"
    "Press F10 to CANCEL NEW CG DEVIATION SELECTION.";

constexpr KeyTexts LABELS = {"HELP", "", "", "", "", "", " PROGRAM|SQ-VOL", "", "", "  EXIT"};

constexpr int BEFORE_BLOCK_READ_RESET = 30;  // hundredths
constexpr int AFTER_RESET = 150;             // hundredths

constexpr Choice MIC_GAIN_CHOICES[] = {{'A', "-3"}, {'B', " 0"}, {'C', " 3"}, {'D', " 6"}};
constexpr Choice CG_WIDE_CHOICES[] = {{'L', " 500"}, {'M', " 750"}, {'H', "1000"}};
constexpr Choice CG_NARROW_CHOICES[] = {{'L', " 250"}, {'M', " 375"}, {'H', " 500"}};

// Indexed by FieldIndex. The second number is the column of the value, not of the label. The
// highlight starts one column to its left, so a squelch label of 21 characters from column 8 ends
// at 28, the highlight begins at 29 and the value at 30.
constexpr std::array<FormField, FIELD_COUNT> FIELDS = {{
    {7, 30, "CARRIER SQUELCH......", "SVCSQV0.HLP", "/HELP CARR SQ", ALIGNMENT_PROMPT},
    {9, 30, "TONE SQUELCH.........", "SVCSQV1.HLP", "/HELP TONE SQ", ALIGNMENT_PROMPT},
    {11, 30, "SCAN SQUELCH.........", "SVCSQV2.HLP", "/HELP SCAN SQ", ALIGNMENT_PROMPT},
    {7, 68, "VOLUME..............    ", "SVCSQV3.HLP", "/HELP VOLUME", ALIGNMENT_PROMPT},
    {9, 68, "CRA VOLUME..........    ", "SVCSQV4.HLP", "/HELP CRA VOLUME", ALIGNMENT_PROMPT},
    {11, 66, "MICROPHONE GAIN...    dB", "SVCSQV5.HLP", "/HELP MIC GAIN", ALIGNMENT_PROMPT},
    {13, 64, "CG DEVIATION....      Hz", "SVCSQV6.HLP", "/HELP CG DEV", ALIGNMENT_PROMPT},
}};

// What edit_numeric needs beyond the form's layout: where the number lives in the workspace, its
// width on the screen, its limits and which command carries it to the radio.
struct NumericField {
    Field field;
    int width, minimum, maximum, modulus;
    bool squelch;  // sent with send_squelch_value, else send_volume_value
};
// Same order as the first five entries of FieldIndex, since the field number is used directly as
// the index. CRA volume has the narrower range 160 to 225, which also sets the ends of its slider.
constexpr std::array<NumericField, NUMERIC_FIELDS> NUMERIC = {{
    {wsf::carrier_squelch_setting, 2, 0, 15, SQUELCH_MODULUS, true},
    {wsf::tone_squelch_setting, 2, 0, 15, SQUELCH_MODULUS, true},
    {wsf::scan_squelch_setting, 2, 0, 15, SQUELCH_MODULUS, true},
    {wsf::volume_setting, 3, 0, 255, VOLUME_MODULUS, false},
    {wsf::cra_volume_setting, 3, 160, 225, VOLUME_MODULUS, false},
}};

KeyActionTables make_key_tables() {
    return screen_key_tables({{key::F8, Action::commit},
                              {key::PAGE_UP, Action::not_defined},
                              {key::PAGE_DOWN, Action::not_defined}});
}
const KeyActionTables& key_tables() {
    // Built on the first call and kept from then on, so the reference handed to the editors stays
    // valid between calls.
    static const KeyActionTables tables = make_key_tables();
    return tables;
}

// The radio channel most recently read, kept while the program runs.
int radio_channel = 0;

// Lives for one visit to the screen. Because last_channel starts at 0 while radio_channel outlives
// the visit, the first channel read on a new visit counts as new even if it is the same one as
// before.
struct ScreenState {
    std::string title;
    int prepared = -1;     // the field whose values the radio has
    int last_channel = 0;  // the radio channel last seen on this visit
    char cg_on_entry = 0;  // CG deviation when its field was entered
    int current = -1;      // the field of the last pass
    AlignmentPoll poll;
    ScreenTexts texts;  // the run's message and status
};

// The workspace stores one letter for either deviation mode, and the mode decides the text: 'M'
// shows as 375 when narrow_deviation is 'E' and as 750 otherwise. The value therefore has to be
// drawn with the list chosen here.
Choices cg_choices() {
    return field_char(*workspace, wsf::narrow_deviation) == 'E' ? Choices(CG_NARROW_CHOICES)
                                                                : Choices(CG_WIDE_CHOICES);
}

// Valid for numeric fields alone; a choice field would index past the end of NUMERIC.
int value_of(int field) {
    const NumericField& n = NUMERIC[std::size_t(field)];
    return workspace_value(*workspace, n.field, n.modulus);
}

// The value plus one blank column on either side: a two-digit squelch gives 4, a three-digit
// volume 5, the two-character gain 4 and the four-character CG deviation 6.
int highlight_width(int field) {
    if (field < NUMERIC_FIELDS) return NUMERIC[std::size_t(field)].width + 2;
    return field == MIC_GAIN ? 4 : 6;
}

void show_values() {
    for (int k = 0; k < NUMERIC_FIELDS; ++k) {
        const NumericField& n = NUMERIC[std::size_t(k)];
        const FormField& f = FIELDS[std::size_t(k)];
        put_text_raw(f.row, f.column, format_number(unsigned(value_of(k)), 10, n.width));
    }
    show_choice_value(FIELDS[MIC_GAIN].row, FIELDS[MIC_GAIN].column, wsf::mic_gain.offset,
                      MIC_GAIN_CHOICES);
    show_choice_value(FIELDS[CG_DEVIATION].row, FIELDS[CG_DEVIATION].column,
                      wsf::cg_deviation.offset, cg_choices());
}

// Row 20 and the message rows: what the workspace holds for the channel the
// radio is on; blank until a channel has been read.
void show_channel_line() {
    if (radio_channel == 0) {
        show_alignment_line("");
        return;
    }
    const std::string_view rx =
        field_text(*workspace, channel_field(radio_channel, chf::rx_frequency));
    // Both an empty field and text starting with 'N' count as no frequency. The check also guards
    // rx[0], which must not be read from an empty view.
    if (rx.empty() || rx[0] == 'N') {
        show_alignment_line(NO_FREQUENCY);
        show_message(NO_FREQUENCY);
        return;
    }
    // The stored text has no decimal point: "45112500" is split into "451" and "12500" and shown
    // as 451.12500. Text that gets here needs at least three characters, because substr throws
    // when its start lies past the end.
    std::string line(RX_FREQUENCY_TEMPLATE);
    line.replace(10, 3, rx.substr(0, 3));
    line[13] = '.';
    line.replace(14, 5, rx.substr(3, 5));
    show_alignment_line(line);
    // Blanks the message row, where the notice for a channel without a frequency may still stand.
    show_message(" ");
}

void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(ALIGNMENT_PROMPT);
    show_message(screen.texts.message);
    show_status(screen.texts.status);
    for (int k = 0; k < FIELD_COUNT; ++k) {
        const FormField& f = FIELDS[std::size_t(k)];
        const int column = k < VOLUME ? LEFT_LABEL_COLUMN : RIGHT_LABEL_COLUMN;
        show_field_labels(f.row, column, &f.label, 1, 0);
    }
    show_key_labels(LABELS);
    show_values();
    show_channel_line();
    // The frame has been drawn anew without highlight or slider, so the next edit has to prepare
    // its field again even if the cursor has not moved.
    screen.prepared = -1;
}

// What the field sends: on entry, and again (`knob`) when the radio's
// channel has changed.
void send_field_values(int field, bool knob) {
    // A squelch threshold is sent after the volume setting, a volume field sends its own value
    // instead. With knob set, the volume fields also send the carrier squelch; the squelch fields
    // send the same pair either way. Callers pass numeric fields only, as the default branch uses
    // value_of.
    const Workspace& ws = *workspace;
    const int volume = workspace_value(ws, wsf::volume_setting, VOLUME_MODULUS);
    switch (field) {
        case CARRIER:
        case TONE:
        case SCAN:
            send_volume_value(volume);
            send_squelch_value(value_of(field));
            break;
        default:
            send_volume_value(value_of(field));
            if (knob) send_squelch_value(value_of(CARRIER));
    }
}

// Passing -1 matches no field and so removes the highlight everywhere, which edit_choice relies
// on.
void highlight_only(int field) {
    for (int k = 0; k < FIELD_COUNT; ++k) {
        const FormField& f = FIELDS[std::size_t(k)];
        if (k == field)
            highlight_field(f.row, f.column - 1, highlight_width(k));
        else
            unhighlight_field(f.row, f.column - 1, highlight_width(k));
    }
}

// A channel other than 0 and other than the last one seen is taken.
bool take_channel(ScreenState& screen, int channel) {
    // Returns true once per change, so a caller can redraw or resend on true without repeating it
    // at each poll. A reading of 0 leaves the last known channel in place.
    if (channel == 0 || channel == screen.last_channel) return false;
    screen.last_channel = channel;
    radio_channel = channel;
    return true;
}

// Runs when the cursor comes to a numeric field or after a redraw. The field is marked prepared at
// the start, so a bus error further down does not make the next pass repeat the whole setup.
void prepare_numeric(ScreenState& screen, int field) {
    show_status(screen.texts.status);
    screen.prepared = field;
    send_field_values(field, false);
    screen.poll.restart();
    hide_cursor();
    highlight_only(field);
    const NumericField& n = NUMERIC[std::size_t(field)];
    show_value_slider(value_of(field), n.minimum, n.maximum);
    // The form opens on this field, so the channel is asked for at once and the frequency line
    // need not wait for the first poll. The values went out just above, so a new channel here
    // updates the line without sending them again.
    if (field == CARRIER) {
        int channel = 0;
        const BusResult r = read_radio_channel(&channel);
        if (r != BusResult::ok)
            show_serial_bus_error(screen.texts, bus_code(r));
        else if (take_channel(screen, channel))
            show_channel_line();
    }
    const FormField& f = FIELDS[std::size_t(field)];
    move_cursor(f.row, f.column);
    show_cursor();
}

// Waits for a key, asking the radio for its channel whenever the poll is due.
void wait_watching_knob(ScreenState& screen, int field) {
    while (!screen.poll.wait_for_key()) {
        // Restarted before the radio is asked, so a failed read also waits for the next interval
        // instead of being retried at once.
        screen.poll.restart();
        int channel = 0;
        const BusResult r = read_radio_channel(&channel);
        screen.poll.show_result(screen.texts, r);
        // A failed read must not reach take_channel. A newly seen channel gets the field's values
        // again, now with the knob variant.
        if (r == BusResult::ok && take_channel(screen, channel)) {
            send_field_values(field, true);
            show_channel_line();
        }
    }
}

// One pass over a numeric field: prepare it if needed, poll until a key is there, let the editor
// handle the key, then send the number if alignment_value_sent says so. The action goes back to
// the form, which decides what follows.
Action edit_numeric(ScreenState& screen, int field) {
    if (screen.prepared != field) prepare_numeric(screen, field);
    wait_watching_knob(screen, field);
    show_channel_line();
    const NumericField& n = NUMERIC[std::size_t(field)];
    const FormField& f = FIELDS[std::size_t(field)];
    // Taken before the editor runs, since the decision to send compares the old number with the
    // new one.
    const int before = value_of(field);
    int value = before;
    const Action action = edit_alignment_value(screen.texts,
                                               {.row = f.row,
                                                .column = f.column,
                                                .width = n.width,
                                                .minimum = n.minimum,
                                                .maximum = n.maximum,
                                                .text = &n.field},
                                               &value, key_tables());
    if (alignment_value_sent(action, before, value)) {
        if (n.squelch)
            send_squelch_value(value);
        else
            send_volume_value(value);
        screen.poll.restart();
    }
    return action;
}

// Help and F8 are absent: neither takes the cursor off the field, so the warning waits until the
// technician really moves on or leaves.
bool warns_on_leaving(Action action) {
    return action == Action::next_field || action == Action::previous_field ||
           action == Action::home || action == Action::exit || action == Action::escape;
}

Action edit_choice(ScreenState& screen, int field) {
    const FormField& f = FIELDS[std::size_t(field)];
    if (screen.prepared != field) {
        screen.prepared = field;
        hide_cursor();
        highlight_only(-1);
        // A choice has no slider, so the rows a numeric field may have filled are cleared.
        clear_work_rows(SLIDER_NUMBER_ROW, 3);
        // The note is kept in the texts as well as shown, so a redraw brings it back; after_action
        // removes it when the cursor moves on.
        if (field == MIC_GAIN) {
            screen.texts.status = NOT_IN_A_MODELS;
            show_status(screen.texts.status);
        }
    }
    if (field == MIC_GAIN)
        return cycle_choice_field(screen.texts,
                                  {.row = f.row,
                                   .column = f.column,
                                   .offset = wsf::mic_gain.offset,
                                   .choices = MIC_GAIN_CHOICES},
                                  key_tables());
    const Action action = cycle_choice_field(screen.texts,
                                             {.row = f.row,
                                              .column = f.column,
                                              .offset = wsf::cg_deviation.offset,
                                              .choices = cg_choices()},
                                             key_tables());
    const char now = field_char(*workspace, wsf::cg_deviation);
    // Example: the field held 'M' on entry and was cycled to 'H'. Moving off opens the box; F10
    // puts 'M' back, another accepted key keeps 'H'. Cycling round to 'M' again before moving
    // raises no question.
    if (warns_on_leaving(action) && now != screen.cg_on_entry) {
        int key = 0;
        show_message_box(screen.texts, CG_DEVIATION_WARNING, "\xC4\x0D", &key);
        if (key == key::F10) set_field_char(*workspace, wsf::cg_deviation, screen.cg_on_entry);
        // The outcome becomes the new reference, so an accepted change is not questioned a second
        // time. The action is returned unchanged: F10 cancels the selection, not the move.
        screen.cg_on_entry = field_char(*workspace, wsf::cg_deviation);
        show_choice_value(f.row, f.column, wsf::cg_deviation.offset, cg_choices());
    }
    return action;
}

Action edit_field(ScreenState& screen, int field) {
    return field < NUMERIC_FIELDS ? edit_numeric(screen, field) : edit_choice(screen, field);
}

// The CG deviation the warning compares with is the one the field had when
// the cursor came to it, not after a visit to help.
void before_field(ScreenState& screen, int& field) {
    // After help, current is still CG_DEVIATION and the earlier value stands. On the first pass
    // current is -1, so entering the field always records it.
    if (field == CG_DEVIATION && screen.current != CG_DEVIATION)
        screen.cg_on_entry = field_char(*workspace, wsf::cg_deviation);
    screen.current = field;
}

FormStep act(ScreenState& s, Action action, int&) {
    if (action != Action::commit) return FormStep::stay;  // out of range: said so already
    // Programming replaces the prompt and message with its own, hence the three redraws before the
    // result is looked at.
    const int r = program_squelch_volume(s.texts);
    show_prompt(ALIGNMENT_PROMPT);
    show_message(s.texts.message);
    show_channel_line();
    // A refusal is not an error: the status is emptied so that an earlier success or error does
    // not look like the answer to this attempt.
    if (r == RADIO_CANCELLED) {
        s.texts.status.clear();
        clear_status();
    } else if (r != 0) {
        show_serial_bus_error(s.texts, r);
    } else {
        s.texts.status = PROGRAMMED_OK;
        show_status(s.texts.status);
    }
    return FormStep::stay;
}

// A move leaves the mic gain's note behind it.
void after_action(ScreenState& s, Action, int from, int field) {
    if (from == MIC_GAIN && field != MIC_GAIN) {
        s.texts.status.clear();
        clear_status();
    }
}

// There is no may_leave hook here; the one warning about leaving is raised inside edit_choice,
// where the old CG value is at hand.
const FormDefinition<ScreenState, FormField> FORM{FIELDS,
                                                  "",
                                                  "SVCSQVM.HLP",
                                                  "SVCSQVK.HLP",
                                                  "OTHER.HLP",
                                                  {.draw = draw_screen,
                                                   .before_edit = before_field,
                                                   .edit = edit_field,
                                                   .act = act,
                                                   .after_action = after_action}};

// Puts back the rows the question or the bus notices replaced, for the paths that end before
// anything is written.
void redraw_after_box(ScreenTexts& texts) {
    show_prompt(ALIGNMENT_PROMPT);
    show_message(texts.message);
    show_channel_line();
}

// Stops at the first failing block and returns its result, so ok means that blocks 0 to 3 were all
// read.
BusResult read_blocks_0_to_3() {
    BusResult r = BusResult::ok;
    for (int b = 0; b < 4 && r == BusResult::ok; ++b) r = read_controller_block(b);
    return r;
}

}  // namespace

// Patches a full controller image of CONTROLLER_IMAGE_SIZE bytes in memory, without bus traffic.
// The carrier value is cut to four bits: 0 to 15 pass unchanged, while 18 would become 2.
void put_squelch_volume_bytes(const Workspace& ws, std::uint8_t* image) {
    put_squelch_volume(ImageSpan(image, CONTROLLER_IMAGE_SIZE),
                       {.carrier = workspace_value(ws, wsf::carrier_squelch_setting) & 0x0F,
                        .tone = workspace_value(ws, wsf::tone_squelch_setting),
                        .tone_text = field_text(ws, wsf::tone_squelch_setting),
                        .scan = workspace_value(ws, wsf::scan_squelch_setting),
                        .volume = workspace_value(ws, wsf::volume_setting),
                        .cra_volume = workspace_value(ws, wsf::cra_volume_setting)});
    // Both checks are taken from the image and so must follow the values. Any later change to the
    // bytes they cover would leave them stale.
    put_check_byte(ImageSpan(image, CONTROLLER_IMAGE_SIZE), ctl::LOW_CHANNEL_CHECK);
    image[LOW_DEVIATION_CHECK] = low_deviation_check(image);
}

// Returns RADIO_CANCELLED if the question is declined, before the bus is touched, and otherwise
// the bus code, which act treats as success when 0. The outcome of a read failure is shown and
// logged here; that of a write goes to the AlignmentWrite.
int program_squelch_volume(ScreenTexts& texts) {
    if (!flow_ask(texts, Question::program_whole_codeplug)) {
        redraw_after_box(texts);
        return RADIO_CANCELLED;
    }
    show_prompt(PLEASE_WAIT);
    show_message(ACCESSING_BUS);
    BusResult r = read_blocks_0_to_3();
    // Without a full read the image does not hold the radio's own contents, so writing it back
    // would overwrite good data. The radio is still reset before returning.
    if (r != BusResult::ok) {
        pause_hundredths(BEFORE_BLOCK_READ_RESET);
        reset_radio();
        redraw_after_box(texts);
        show_serial_bus_error(texts, bus_code(r));
        log_alignment_write(bus_code(r));
        return bus_code(r);
    }
    // Must come after the read, which would otherwise replace the patched bytes, and before the
    // first write.
    put_squelch_volume_bytes(*workspace, controller_image);
    AlignmentWrite write(3);
    // Block 2 holds nothing of these and is not written.
    for (int b : {0, 1, 3}) {
        if (!write.next()) break;
        r = write_controller_block(b);
        if (r != BusResult::ok) break;
    }
    // Sent only when no write has failed. The reset below follows in either case, so the radio is
    // restarted after a broken write too.
    if (r == BusResult::ok) r = send_fe_58_pair();
    pause_hundredths(BEFORE_BLOCK_READ_RESET);
    reset_radio();
    pause_hundredths(AFTER_RESET);
    write.finished(bus_code(r));
    return bus_code(r);
}

ScreenOutcome run_squelch_volume_screen(std::string_view title_prefix, ScreenTexts texts) {
    // A fresh state for each visit; the caller's message and status are moved in, shown by the
    // first draw, and handed back emptied at the end.
    ScreenState screen{};
    screen.texts = std::move(texts);
    screen.title = make_title(title_prefix, "/SQUELCH-VOLUME ALIGNMENT");
    draw_screen(screen);
    const ScreenResult result = run_form(screen.texts, FORM, screen, screen.title, CARRIER);
    // The screen's notes end with it; they would only puzzle on the menu.
    screen.texts.message.clear();
    screen.texts.status.clear();
    show_alignment_line("");
    return {result, std::move(screen.texts)};
}

}  // namespace qn
