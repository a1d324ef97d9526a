// The radio-wide deviation screen: transmit deviation at up to five
// alignment points across the band and reference (CG tone) deviation at the
// lowest and highest. Whenever the technician keys the radio it is tuned to
// the point of the field; F8 writes the point values and every channel's
// levels, interpolated between the points, into the radio.
#include <array>
#include <cstdio>
#include <string>

#include "alignment/alignment_field.h"
#include "alignment/alignment_points.h"
#include "alignment/on_air.h"
#include "alignment/screens.h"
#include "codeplug/alignment_bytes.h"
#include "codeplug/controller_layout.h"
#include "core/results.h"
#include "flows/flows.h"
#include "radiolink/alignment_commands.h"
#include "radiolink/radio_commands.h"
#include "ui/editors.h"
#include "ui/form.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

// Keeps seven deviation values in the shared wide_deviation_values and drives a form over them.
// Entering a field shows its frequency and instruction, tunes the radio if it is keyed and sends
// the values; a poll loop repeats the radio part when a keyed radio asks for a reload. Edits go
// into the shared values, the controller image and the radio. Programming first reads the radio's
// blocks into that image, then puts in the point values, then the channel levels derived from
// them, and writes. ScreenState::baseline holds the values to compare with on leaving.
constexpr int FIELD_COUNT = 7;
// Fields 0 to 4 are transmit points 1 to 5, fields 5 and 6 the reference values R1 and R2. The
// same numbers index wide_deviation_values, so the order of the two must stay in step.
constexpr int POINT_5_FIELD = 4, R1_FIELD = 5, R2_FIELD = 6;

constexpr int LEFT_LABEL_COLUMN = 8, RIGHT_LABEL_COLUMN = 48;
constexpr int INSTRUCTION_ROW = 19, INSTRUCTION_COLUMN = 2;
constexpr int HEADING_ROW = 7;

// 0.3 seconds until the next question while the radio is not keyed, in place of the poll's default
// interval.
constexpr std::int64_t NOT_KEYED_POLL_US = 300'000;
constexpr int AFTER_PROGRAMMING_PAUSE = 200;  // hundredths

constexpr std::string_view READ_OK = "Alignment Deviation Values Read OK.";

constexpr std::string_view NARROW_TRANSMIT =
    "Inject 1 KHz Tone and adjust Transmit Deviation between 2.25 KHz and 2.4 KHz.";

constexpr std::string_view LEAVE_WARNING =
    "WARNING:  TRANSMIT and REFERENCE DEVIATION|"
    "         have NOT ben programmed||"
    "   Press <ENTER> to PROGRAM DEV VALUES.|"
    "    Press F10 to leave Radio Dev Menu.";

constexpr KeyTexts LABELS = {"HELP", "", "",      "", "", "READ|VALUES", " PROGRAM|VALUES",
                             "",     "", "  EXIT"};

// Indexed by field number. The second reference field is labelled point 2, yet point_of aligns it
// at the highest point the bandsplit uses.
constexpr std::array<FormField, FIELD_COUNT> FIELDS = {{
    {9, 30, "Alignment Point 1....", "", "/HELP", ALIGNMENT_PROMPT},
    {10, 30, "Alignment Point 2....", "", "/HELP", ALIGNMENT_PROMPT},
    {11, 30, "Alignment Point 3....", "", "/HELP", ALIGNMENT_PROMPT},
    {12, 30, "Alignment Point 4....", "", "/HELP", ALIGNMENT_PROMPT},
    {13, 30, "Alignment Point 5....", "", "/HELP", ALIGNMENT_PROMPT},
    {9, 70, "Alignment Point 1....", "", "/HELP", ALIGNMENT_PROMPT},
    {10, 70, "Alignment Point 2....", "", "/HELP", ALIGNMENT_PROMPT},
}};

KeyActionTables make_key_tables() {
    return screen_key_tables({{key::F6, Action::read_values},
                              {key::F8, Action::commit},
                              {key::PAGE_UP, Action::not_defined},
                              {key::PAGE_DOWN, Action::not_defined}});
}
// The tables are made on first use and shared by later calls.
const KeyActionTables& key_tables() {
    static const KeyActionTables tables = make_key_tables();
    return tables;
}

// One visit's state. Setting prepared to -1 forces the next pass to set the field up again, on the
// screen and in the radio; the deviation values themselves live outside and survive the visit.
struct ScreenState {
    std::string title;
    int prepared = -1;
    Action last_action = Action::none;  // of the pass before, for skipping point 5
    std::array<int, WIDE_DEVIATION_COUNT> baseline{};
    AlignmentPoll poll;
    ScreenTexts texts;  // the run's message and status
};

char bandsplit() {
    return field_char(*workspace, wsf::bandsplit);
}
// Everything that draws, highlights or visits point 5 asks this first, so on a four-point
// bandsplit the field stays hidden although its value still exists.
bool point_5_used() {
    return alignment_points_used(bandsplit()) == ALIGNMENT_POINTS;
}
bool is_reference(int field) {
    return field >= R1_FIELD;
}
// Gives the limit for the editor and the slider alike, so the two agree on the range of a field.
int maximum_of(int field) {
    return is_reference(field) ? REFERENCE_MAXIMUM : TRANSMIT_MAXIMUM;
}

// The point whose frequency the field is aligned at: R2 at the highest
// point the bandsplit uses.
int point_of(int field) {
    // Points count from 1 and fields from 0: transmit field 2 is point 3. R2 gives 5 where five
    // points are used and 4 where there are four.
    if (field == R1_FIELD) return 1;
    if (field == R2_FIELD) return alignment_points_used(bandsplit());
    return field + 1;
}

// What the field sends: its transmit value with R1, or a reference value
// with the transmit value of its point. On the low band R2's point is point
// 4, so it goes with T4, not with the hidden T5.
void send_field_values(int field) {
    // Values are indexed from 0 and points from 1, so with four points R2 is sent with v[3] and
    // with five points with v[4]. The last argument is true for the reference fields.
    const auto& v = wide_deviation_values;
    if (field == R1_FIELD)
        send_deviation_values(v[WIDE_R1], v[0], true);
    else if (field == R2_FIELD)
        send_deviation_values(v[WIDE_R2], v[std::size_t(point_of(field) - 1)], true);
    else
        send_deviation_values(v[WIDE_R1], v[std::size_t(field)], false);
}

// Changes the image in memory, not the radio. Programming puts in the values again, because its
// own read replaces the image.
void store_value(int field) {
    put_wide_deviation(ImageSpan(controller_image, CONTROLLER_IMAGE_SIZE), field,
                       wide_deviation_values[std::size_t(field)]);
}

// Nine characters with five decimals fill the slot exactly: 451.1 becomes "451.10000", and a
// frequency below 100 is padded on the left. Cutting the digits to nine keeps the rest of the line
// in place.
std::string frequency_line(int field) {
    std::string line(TX_FREQUENCY_TEMPLATE);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%9.5f",
                  alignment_point(bandsplit(), point_of(field)).mhz());
    line.replace(10, 9, std::string(digits).substr(0, 9));
    return line;
}

// A transmit field depends on the narrow setting alone, a reference field also on the CG deviation
// letter. Letters other than 'H' and 'M' fall through to the lowest range, so a blank setting
// still yields an instruction.
std::string_view instruction(int field) {
    const bool narrow = field_char(*workspace, wsf::narrow_deviation) == 'E';
    if (!is_reference(field)) return narrow ? NARROW_TRANSMIT : WIDE_TRANSMIT;
    const char cg = field_char(*workspace, wsf::cg_deviation);
    if (narrow) {
        if (cg == 'H')
            return "         Adjust 30 Hz Tone to between 450 Hz and 480 Hz Deviation.          ";
        if (cg == 'M')
            return "         Adjust 30 Hz Tone to between 330 Hz and 360 Hz Deviation.          ";
        return "         Adjust 30 Hz Tone to between 220 Hz and 240 Hz Deviation.          ";
    }
    if (cg == 'H')
        return "         Adjust 30 Hz Tone to between 880 Hz and 970 Hz Deviation.          ";
    if (cg == 'M')
        return "         Adjust 30 Hz Tone to between 670 Hz and 730 Hz Deviation.          ";
    return "         Adjust 30 Hz Tone to between 450 Hz and 480 Hz Deviation.          ";
}

void show_values() {
    for (int k = 0; k < FIELD_COUNT; ++k) {
        if (k == POINT_5_FIELD && !point_5_used()) continue;
        const FormField& f = FIELDS[std::size_t(k)];
        char text[8];
        // The remainder keeps the text to two digits, matching the two columns of the field; 7 is
        // shown as "07".
        std::snprintf(text, sizeof text, "%02d", wide_deviation_values[std::size_t(k)] % 100);
        put_text_raw(f.row, f.column, text);
    }
}

void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(ALIGNMENT_PROMPT);
    show_message(screen.texts.message);
    show_status(screen.texts.status);
    put_text_raw(HEADING_ROW, 11, "TRANSMIT DEVIATION");
    put_text_raw(HEADING_ROW, 49, "REFERENCE DEVIATION");
    for (int k = 0; k < FIELD_COUNT; ++k) {
        if (k == POINT_5_FIELD && !point_5_used()) continue;
        const FormField& f = FIELDS[std::size_t(k)];
        show_field_labels(f.row, is_reference(k) ? RIGHT_LABEL_COLUMN : LEFT_LABEL_COLUMN, &f.label,
                          1, 0);
    }
    show_key_labels(LABELS);
    show_values();
    // No field is active yet, so the slider is drawn without a real value; prepare_field replaces
    // it with the field's own value and maximum.
    show_value_slider(-1, 0, TRANSMIT_MAXIMUM);
    show_transmitter_row();
    // A redraw loses the frequency line, instruction and highlight, which prepare_field alone puts
    // back.
    screen.prepared = -1;
}

// The point supplies the range code and prescaler along with the frequency, so the three always
// belong together. apply_point calls this only for a radio taken as keyed.
void tune_point(int field) {
    const AlignmentPoint p = alignment_point(bandsplit(), point_of(field));
    set_alignment_frequency(p.mhz(), ALIGNMENT_STEP_HZ, p.range_code, p.prescaler);
}

// Steps 4 to 6 of entering a field: the frequency when keyed (asked unless
// `known_keyed`), the preparation and the values; the poll restarts.
void apply_point(ScreenState& screen, int field, bool known_keyed) {
    // Passing true skips the question, for callers that have just learned the state or want the
    // point tuned regardless.
    bool keyed = known_keyed;
    // A failed question counts as not keyed: tuning is left out, but the preparation and the
    // values still go out. wait_watching_key can tune later, once the radio reports itself keyed
    // with a reload due.
    if (!known_keyed) {
        int k = 0, reload = 0;
        keyed = watch_transmit_state(&k, &reload) == BusResult::ok && k == 1;
    }
    if (keyed) tune_point(field);
    if (is_reference(field))
        prepare_reference_alignment();
    else
        prepare_transmit_alignment();
    send_field_values(field);
    screen.poll.restart();
}

void highlight_only(int field) {
    for (int k = 0; k < FIELD_COUNT; ++k) {
        if (k == POINT_5_FIELD && !point_5_used()) continue;
        const FormField& f = FIELDS[std::size_t(k)];
        // The highlight covers the two digits and one column on either side.
        if (k == field)
            highlight_field(f.row, f.column - 1, 4);
        else
            unhighlight_field(f.row, f.column - 1, 4);
    }
}

// Display first, radio last: the technician sees the frequency and the instruction before the bus
// traffic of apply_point starts.
void prepare_field(ScreenState& screen, int field) {
    screen.prepared = field;
    show_alignment_line(frequency_line(field));
    show_message(" ");
    clear_work_rows(INSTRUCTION_ROW, 1);
    put_text_raw(INSTRUCTION_ROW, INSTRUCTION_COLUMN, instruction(field));
    highlight_only(field);
    show_value_slider(wide_deviation_values[std::size_t(field)], 0, maximum_of(field));
    apply_point(screen, field, false);
}

// Returns when a key is waiting. Between keys it asks for the transmit state: keyed with a reload
// due applies the point again, keyed without one does nothing, and unkeyed sets the 0.3 second
// interval.
void wait_watching_key(ScreenState& screen, int field) {
    while (!screen.poll.wait_for_key()) {
        screen.poll.restart();
        int keyed = 0, reload = 0;
        const BusResult r = watch_transmit_state(&keyed, &reload);
        screen.poll.show_result(screen.texts, r);
        // After an error the two flags mean nothing, so the loop goes round with the interval
        // already restarted above.
        if (r != BusResult::ok) continue;
        if (!keyed)
            screen.poll.restart(NOT_KEYED_POLL_US);
        else if (reload)
            apply_point(screen, field, true);
    }
}

// The field is a reference so that it can be redirected. Moving back from R1 arrives at 4 and is
// sent on to 3; other moves go to R1. Without looking at the direction, a step back would land on
// R1 again and the upper fields could not be reached that way.
void before_field(ScreenState& screen, int& field) {
    // Point 5 does not exist on the low band: the cursor passes over it.
    if (field == POINT_5_FIELD && !point_5_used())
        field = screen.last_action == Action::previous_field ? POINT_5_FIELD - 1 : R1_FIELD;
}

Action edit_field(ScreenState& screen, int field) {
    if (screen.prepared != field) prepare_field(screen, field);
    wait_watching_key(screen, field);
    const FormField& f = FIELDS[std::size_t(field)];
    const int before = wide_deviation_values[std::size_t(field)];
    int value = before;
    const Action action = edit_alignment_value(
        screen.texts,
        {.row = f.row, .column = f.column, .width = 2, .minimum = 0, .maximum = maximum_of(field)},
        &value, key_tables());
    // Stored whatever the action was, so the shared values follow the screen even when nothing is
    // sent.
    wide_deviation_values[std::size_t(field)] = value;
    screen.last_action = action;
    // A value that counts as sent goes to the image and the radio. F6 is kept out because act is
    // about to replace the values with the radio's. F8 needs no store of its own, since
    // programming puts all seven values into the image.
    if (action != Action::read_values && alignment_value_sent(action, before, value)) {
        store_value(field);
        send_field_values(field);
        screen.poll.restart();
    } else if (action != Action::read_values && action != Action::commit) {
        // Every move, and leaving, keeps the value in the image.
        store_value(field);
    }
    // Help covers the screen, so the field is prepared afresh on return.
    if (action == Action::help) screen.prepared = -1;
    return action;
}

// Success and failure each leave a status; a cancelled run clears it, so that an older result is
// not taken for the new one.
void show_program_result(ScreenTexts& texts, int r) {
    if (r == 0) {
        texts.status = DEVIATION_PROGRAMMED_OK;
        show_status(texts.status);
    } else if (r != RADIO_CANCELLED) {
        show_serial_bus_error(texts, r);
    } else {
        texts.status.clear();
        clear_status();
    }
}

// Programs from F8 or from the leave warning; only values that reached the
// radio become the baseline.
int program_values(ScreenState& screen) {
    const int r = program_wide_deviation_values(screen.texts);
    show_program_result(screen.texts, r);
    if (r == 0) screen.baseline = wide_deviation_values;
    return r;
}

FormStep act(ScreenState& screen, Action action, int& field) {
    if (action == Action::read_values) {
        // The result is kept across the reset, which is done whether or not the read worked. A
        // failed read leaves the values as they were, so the fields then need no redrawing.
        const BusResult r = read_wide_deviation_values();
        reset_radio();
        show_prompt(ALIGNMENT_PROMPT);
        show_alignment_line(frequency_line(field));
        show_message(screen.texts.message);
        if (r == BusResult::ok) {
            show_values();
            show_value_slider(wide_deviation_values[std::size_t(field)], 0, maximum_of(field));
            screen.texts.status = READ_OK;
            show_status(screen.texts.status);
        } else {
            show_serial_bus_error(screen.texts, bus_code(r));
        }
        return FormStep::stay;
    }
    if (action == Action::commit) {
        // The result is not needed here, as it has been shown and the baseline updated. The rows
        // below are drawn again because programming uses the prompt, message and frequency line
        // for itself.
        program_values(screen);
        clear_work_rows(INSTRUCTION_ROW, 1);
        put_text_raw(INSTRUCTION_ROW, INSTRUCTION_COLUMN, instruction(field));
        show_prompt(ALIGNMENT_PROMPT);
        show_alignment_line(frequency_line(field));
        show_message(screen.texts.message);
        show_status(screen.texts.status);
        show_value_slider(wide_deviation_values[std::size_t(field)], 0, maximum_of(field));
        // Two seconds before the bus is used again. The point is then applied as if keyed, so the
        // frequency is set without asking the radio first.
        pause_hundredths(AFTER_PROGRAMMING_PAUSE);
        apply_point(screen, field, true);
        return FormStep::stay;
    }
    return FormStep::stay;  // refused entries have said why
}

// Compares values, not edits: a number changed and changed back raises no warning. ENTER programs
// and stays on the form whatever the outcome; after success the next attempt to leave passes,
// after a failure the question comes again. Any other accepted key leaves without programming.
bool may_leave(ScreenState& screen, Action, int&) {
    if (wide_deviation_values == screen.baseline) return true;
    int key = 0;
    show_message_box(screen.texts, LEAVE_WARNING, "\x0D\xBC\xC4", &key);
    if (key != key::ENTER) return true;
    program_values(screen);
    show_values();
    show_message(screen.texts.message);
    show_status(screen.texts.status);
    screen.prepared = -1;  // the radio was reset: the point is applied again
    return false;
}

// Unlike an edit callback, may_leave can hold the technician on the form, which is how the warning
// about unprogrammed values takes effect.
const FormDefinition<ScreenState, FormField> FORM{FIELDS,
                                                  "SVCWDM.HLP",
                                                  "NOMORE.HLP",
                                                  "SVCWDK.HLP",
                                                  "OTHER.HLP",
                                                  {.draw = draw_screen,
                                                   .before_edit = before_field,
                                                   .edit = edit_field,
                                                   .may_leave = may_leave,
                                                   .act = act}};

}  // namespace

// Reads block 3 alone. The values change only after both bus steps have succeeded, so a failure at
// either leaves the earlier ones whole. The caller resets the radio and restores the screen rows.
BusResult read_wide_deviation_values() {
    show_prompt(PLEASE_WAIT);
    show_message(ACCESSING_BUS);
    BusResult r = read_controller_block(3);
    if (r == BusResult::ok) r = send_fe_58_pair();
    if (r != BusResult::ok) return r;
    for (int k = 0; k < WIDE_DEVIATION_COUNT; ++k) {
        const int v = controller_image[ctl::WIDE_DEVIATIONS + k];
        const int maximum = k >= WIDE_R1 ? REFERENCE_MAXIMUM : TRANSMIT_MAXIMUM;
        // A byte above the limit becomes 0 rather than the maximum, so an implausible stored value
        // does not start the alignment at full deviation. The limit differs between transmit and
        // reference entries.
        wide_deviation_values[std::size_t(k)] = v <= maximum ? v : 0;
    }
    return BusResult::ok;
}

// Works out both levels for each slot from its transmit frequency and stores them twice, as
// two-digit text in the workspace and as a pair in the image, so the two agree. Levels edited per
// channel before are overwritten.
void interpolate_channel_deviations(Workspace& ws, std::uint8_t* image) {
    const char split = field_char(ws, wsf::bandsplit);
    const char band = field_char(ws, wsf::band);
    for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot) {
        const DeviationLevels d =
            channel_deviation_levels(wide_deviation_values, split, band,
                                     field_text(ws, channel_field(slot, chf::tx_frequency)));
        char text[8];
        std::snprintf(text, sizeof text, "%02d", d.tx % 100);
        set_field(ws, channel_field(slot, chf::tx_deviation_level), text);
        std::snprintf(text, sizeof text, "%02d", d.cg % 100);
        set_field(ws, channel_field(slot, chf::cg_deviation_level), text);
        put_deviation_pair(ImageSpan(image, CONTROLLER_IMAGE_SIZE), slot, d.tx, d.cg);
    }
}

// Blocks 3 and, on a 99-slot radio, 10 and 11 are written whole from the
// image, so they must first be the radio's own: after a failed read nothing
// is written.
int program_wide_deviation_values(ScreenTexts& texts) {
    show_prompt(PLEASE_WAIT);
    show_message(ACCESSING_BUS);
    if (const BusResult read = read_alignment_blocks(controller_image); read != BusResult::ok) {
        log_alignment_write(bus_code(read));
        return bus_code(read);
    }
    // Has to follow the read, which replaced the whole of these blocks in the image, including
    // values that store_value had put there.
    for (int k = 0; k < WIDE_DEVIATION_COUNT; ++k)
        put_wide_deviation(ImageSpan(controller_image, CONTROLLER_IMAGE_SIZE), k,
                           wide_deviation_values[std::size_t(k)]);
    interpolate_channel_deviations(*workspace, controller_image);
    show_prompt(PLEASE_WAIT);
    show_message(ACCESSING_BUS);
    show_alignment_line("");
    // One block is announced normally, or three when the image shows a twelve-block radio. The
    // question is put to the image just read, so it cannot move ahead of the read.
    AlignmentWrite write(ctl::has_twelve_blocks(controller_image) ? 3 : 1);
    int written = 0;
    // The count of blocks written is passed on with the result, so a run that stopped halfway is
    // reported as such.
    const int r = program_alignment_values(texts, controller_image, &written);
    write.finished(r, written);
    return r;
}

ScreenOutcome run_wide_deviation_screen(std::string_view title_prefix, ScreenTexts texts) {
    ScreenState screen{};
    screen.texts = std::move(texts);
    screen.title = make_title(title_prefix, "/RADIO WIDE DEV ALIGNMENT");
    // The baseline is whatever the values are on opening, so the warning concerns changes made
    // during this visit.
    screen.baseline = wide_deviation_values;
    draw_screen(screen);
    const ScreenResult result = run_form(screen.texts, FORM, screen, screen.title, 0);
    // Runs however the form ended, so the transmitter setup is left before the next screen takes
    // over.
    leave_transmitter();
    // The screen's notes end with it; they would only puzzle on the menu.
    screen.texts.message.clear();
    screen.texts.status.clear();
    show_alignment_line("");
    return {result, std::move(screen.texts)};
}

}  // namespace qn
