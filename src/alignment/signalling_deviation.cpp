// The signalling deviation screen: the two offsets below the lowest channel
// transmit deviation level at which the radio sends digital signalling and
// DTMF. F3 keys the radio on the lowest channel with the field's tone and
// every changed offset is sent at once; F8 writes both into the front cover.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "alignment/alignment_field.h"
#include "alignment/on_air.h"
#include "alignment/screens.h"
#include "codeplug/block_checks.h"
#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "codeplug/front_cover_layout.h"
#include "core/results.h"
#include "flows/flows.h"
#include "flows/presenter.h"
#include "radiolink/known_radios.h"
#include "radiolink/radio_commands.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"

namespace qn {
namespace {

// These index the column pairs and ScreenState::offset, so they must stay 0 and 1: the other field
// is computed as 1 - field.
constexpr int SIG_FIELD = 0, DTMF_FIELD = 1;
constexpr int VALUE_ROW = 8;
constexpr int LABEL_COLUMNS[2] = {9, 46};
// Column of the first digit. The sign stands one column to the left, which is why drawing and
// highlighting start at this value less one.
constexpr int DIGIT_COLUMNS[2] = {33, 70};
constexpr int INSTRUCTION_ROW = 11, INSTRUCTION_COLUMN = 20;
constexpr int SLIDER_ROW = 16;
constexpr int LARGEST_OFFSET = 15, REPLACEMENT_OFFSET = 7;
// 0.4 seconds, waited after the message that names the channel and after every deviation value
// sent, not only at key-up.
constexpr int KEY_UP_PAUSE = 40;  // hundredths

constexpr std::uint8_t DEVIATION_REPLY_KIND = 0x32;
constexpr std::uint8_t FRONT_COVER_WRITE = 0x5A;
// Word n holds front-cover bytes 2n and 2n + 1. Word 0x29 is bytes 0x52 and 0x53, word 0x28 is
// 0x50 and 0x51, and word 0x37 starts at 0x6E.
constexpr int SIG_WORD = 0x29, DTMF_WORD = 0x28, CHECK_WORD = 0x37;

constexpr std::string_view PROMPT =
    "Use \x18\x19 Keys to Adjust Value.|Use <ENTER> to Go to Next Feature.";
constexpr std::string_view NO_FREQUENCY = "Tx FREQ = NONE";
constexpr std::string_view NO_TRANSMIT_CHANNEL = "No transmit channel";
constexpr std::string_view BLANK = " ";
constexpr std::string_view LOWEST_ALLOWED = "Lowest dev adjust allowed.";
constexpr std::string_view DTMF_NOT_ENABLED = "DTMF signalling not enabled.";
constexpr std::string_view CANNOT_PROGRAM = "Can't Program While Transmitting";
constexpr std::string_view PROGRAMMED_OK = "Adj dev values programmed OK.";
constexpr std::string_view RESETTING = "...Resetting radio.";
// After a failed key-up the radio is taken off the air.
constexpr std::string_view KEY_UP_FAILED = "Key-up Failed: Radio Reset, Not Keyed.";

constexpr std::string_view MATCH_WARNING =
    "Values for TX DEV in radio must match values in workspace.|"
    "You may have to read or program radio to insure this.||"
    "             Press any key to continue";

// As wide as TRANSMITTER_ON, 23 characters, so each text fully overwrites the other in the same
// place.
constexpr std::string_view TRANSMITTER_OFF = "  TRANSMITTER IS OFF.  ";
constexpr std::string_view PRESS_F3 = "         Press F3 to Key Radio.              ";
constexpr std::string_view NARROW_ADJUST = "Adjust Deviation Between 1.75 KHz and 2.0 KHz.";
constexpr std::string_view WIDE_ADJUST = "Adjust Deviation Between 3.5 KHz and 4.0 KHz.";

constexpr KeyTexts LABELS = {"HELP", "", "TRANSMIT|ON/OFF", "", "",
                             "",     "", " PROGRAM|VALUES", "", "EXIT"};

// Up and Down, PgUp and PgDn swapped: the down arrow raises the offset.
KeyActionTables make_key_tables() {
    // A larger offset means a lower deviation, so with the swap the up arrow raises the deviation
    // and moves the slider marker right, towards MAX.
    return screen_key_tables({{key::F3, Action::transmit},
                              {key::F8, Action::commit},
                              {key::PAGE_UP, Action::page_down},
                              {key::PAGE_DOWN, Action::page_up},
                              {key::UP, Action::down},
                              {key::DOWN, Action::up}});
}
const KeyActionTables& key_tables() {
    static const KeyActionTables tables = make_key_tables();
    return tables;
}

// Everything one run of the screen carries between key presses. The offsets are held as positive
// numbers and subtracted from the level only when a value is sent.
struct ScreenState {
    std::string title;
    // lowest is the level the offsets are subtracted from and slot the channel to key, 0 for none.
    // largest is the limit of both offsets, and replacement stands in for a stored offset that is
    // not acceptable.
    int lowest = 100, slot = 0, largest = 0, replacement = 0;
    std::string line, frequency_line;
    std::array<int, 2> offset{};
    int field = SIG_FIELD;
    bool transmitting = false;
    // The radio's answer to the 0xB2 message at key-up, kept unmodified because
    // stop_signalling_transmit sends it back as a message of its own.
    std::array<std::uint8_t, 4> kept_reply{};
    // Byte 1 is filled in at key-up from the kept reply, byte 2 anew before each send. Sending it
    // before a successful key-up would carry a zero byte 1.
    std::array<std::uint8_t, 4> value_message{0x00, 0x00, 0x00, 0x32};
    ScreenTexts texts;  // the run's message and status
};

Field offset_field(int field) {
    return field == SIG_FIELD ? wsf::signalling_deviation_c : wsf::signalling_deviation_b;
}

// The workspace form of an offset: 7 becomes "007" and 15 becomes "015". The first digit is a
// literal 0, hence the clamp to 99.
std::string three_digits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "0%02d", std::clamp(n, 0, 99));
    return text;
}

// Sends one four-byte message and returns its bus code. An answer is picked up from bus_reply, so
// a caller that needs it must copy it before sending again.
int send(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t opcode) {
    const std::uint8_t m[4] = {b0, b1, b2, opcode};
    return bus_code(send_message_template(m));
}

// The byte that turns a field's tone on is the one that turns it off plus 0x40: 0x10 and 0x50 for
// signalling, 0x20 and 0x60 for DTMF. The two functions must stay paired.
std::uint8_t tone_on(int field) {
    return field == SIG_FIELD ? 0x50 : 0x60;
}
std::uint8_t tone_off(int field) {
    return field == SIG_FIELD ? 0x10 : 0x20;
}

bool is_receive_only(const Workspace& ws, int slot) {
    return field_char(ws, channel_field(slot, chf::receive_only)) == 'E';
}

struct KeyedChannel {
    int slot = 0;  // 0 when no channel can be keyed
    int level = 0;
};

// The channel keyed: the lowest transmit level among the channels the radio
// may transmit on (receive-only ones never), the first of them on a tie.
KeyedChannel keyed_channel(const Workspace& ws) {
    // best == 0 means nothing found yet, so the first usable channel is taken whatever its level.
    // After that only a strictly lower level wins: with levels 40, 35 and 35 in slots 1 to 3 the
    // result is slot 2.
    int best = 0, best_level = 0;
    for (int slot = 1; slot <= workspace_channel_count(ws); ++slot) {
        // A transmit frequency alone is not enough: a channel without a receive frequency is
        // passed over too.
        if (!channel_has_rx_frequency(ws, slot) || !channel_has_tx_frequency(ws, slot) ||
            is_receive_only(ws, slot))
            continue;
        const int level = workspace_value(ws, channel_field(slot, chf::tx_deviation_level));
        if (best == 0 || level < best_level) {
            best = slot;
            best_level = level;
        }
    }
    return {best, best_level};
}

std::string frequency_text(int slot) {
    if (slot == 0) return std::string(NO_FREQUENCY);
    std::string line(TX_FREQUENCY_TEMPLATE);
    // The field holds the digits without a separator: "15512500" puts "155" at position 10 and
    // "12500" at position 14, and the template's own character at 13 stays between them.
    const std::string_view f = field_text(*workspace, channel_field(slot, chf::tx_frequency));
    line.replace(10, 3, f.substr(0, 3));
    line.replace(14, 5, f.substr(3, 5));
    return line;
}

void show_offsets(ScreenState& screen) {
    for (int f : {SIG_FIELD, DTMF_FIELD}) {
        const int v = screen.offset[std::size_t(f)];
        char text[8];
        // The offset is kept positive but shown as a reduction: 7 prints as "-07" and 0 as " 00".
        // The blank in place of the sign erases an earlier minus.
        std::snprintf(text, sizeof text, "%c%02d", v != 0 ? '-' : ' ', v % 100);
        put_text_raw(VALUE_ROW, DIGIT_COLUMNS[f] - 1, text);
    }
}

void show_slider(ScreenState& screen, int value) {
    constexpr std::uint8_t LEFT = 0xC3, RIGHT = 0xB4, LINE = 0xC4, TICK = 0xC1, MARKER = 0xDB;
    // Four cells for each offset step, plus one: 15 * 4 + 1 = 61. Offset 15 lies at cell 0 and
    // offset 0 at cell 60, so offset 7 lands on (15 - 7) * 4 = 32.
    std::string bar(61, char(LINE));
    for (int c = 4; c <= 56; c += 4) bar[std::size_t(c)] = char(TICK);
    bar.front() = char(LEFT);
    bar.back() = char(RIGHT);
    // The limit mark goes in before the marker, so the marker stays visible when the offset is at
    // the limit.
    bar[std::size_t((15 - std::clamp(screen.largest, 0, 15)) * 4)] = '|';
    bar[std::size_t((15 - std::clamp(value, 0, 15)) * 4)] = char(MARKER);
    clear_work_rows(SLIDER_ROW, 3);
    put_text_raw(SLIDER_ROW, 9, "-15");
    put_text_raw(SLIDER_ROW, 70, "0");
    put_text_raw(SLIDER_ROW + 1, 10, bar);
    put_text_raw(SLIDER_ROW + 2, 9, "MIN");
    put_text_raw(SLIDER_ROW + 2, 69, "MAX");
    // A bus error stays on the status line.
    if (value == screen.largest && screen.texts.status.empty())
        screen.texts.status = LOWEST_ALLOWED;
}

void show_transmitter(ScreenState& screen) {
    if (screen.transmitting) {
        put_text_raw(TRANSMITTER_ROW, TRANSMITTER_COLUMN, TRANSMITTER_ON);
        highlight_field_blinking(TRANSMITTER_ROW, TRANSMITTER_COLUMN, int(TRANSMITTER_ON.size()));
        const bool narrow = field_char(*workspace, wsf::narrow_deviation) == 'E';
        clear_work_rows(INSTRUCTION_ROW, 1);
        put_text_raw(INSTRUCTION_ROW, INSTRUCTION_COLUMN, narrow ? NARROW_ADJUST : WIDE_ADJUST);
    } else {
        put_text_raw(TRANSMITTER_ROW, TRANSMITTER_COLUMN, TRANSMITTER_OFF);
        unhighlight_field(TRANSMITTER_ROW, TRANSMITTER_COLUMN, int(TRANSMITTER_OFF.size()));
        clear_work_rows(INSTRUCTION_ROW, 1);
        put_text_raw(INSTRUCTION_ROW, INSTRUCTION_COLUMN, PRESS_F3);
    }
}

// Redraws what a key press can change. Both offsets are printed, but the slider shows the selected
// field only, so a field change needs this call as much as a value change does.
void display_step(ScreenState& screen) {
    show_offsets(screen);
    show_slider(screen, screen.offset[std::size_t(screen.field)]);
    show_transmitter(screen);
}

void draw_screen(ScreenState& screen) {
    draw_screen_frame();
    show_screen_title(screen.title);
    show_prompt(PROMPT);
    show_message(screen.texts.message);
    show_alignment_line(screen.line);
    put_text_raw(VALUE_ROW, LABEL_COLUMNS[SIG_FIELD], "SIG DEV ADJUST........");
    put_text_raw(VALUE_ROW, LABEL_COLUMNS[DTMF_FIELD], "DTMF DEV ADJUST.......");
    show_key_labels(LABELS);
    display_step(screen);
}

int send_signalling_deviation(ScreenState& screen) {
    // Byte 2 is the level to transmit at: level 60 with offset 7 sends 53. The offset is that of
    // screen.field, so the field must be switched before this is called.
    screen.value_message[2] =
        std::uint8_t((screen.lowest - screen.offset[std::size_t(screen.field)]) & 0xFF);
    const int r = bus_code(send_message_template(screen.value_message.data()));
    // The pause is taken whether or not the send succeeded, so each arrow key costs this time
    // while the radio is keyed.
    pause_hundredths(KEY_UP_PAUSE);
    return r;
}

// Brings the radio up in a fixed order: channel, key-up, tone, then a request for the current
// deviation message, which is modified and sent back with the screen's own level. Each step runs
// only if the one before it succeeded. The caller sets screen.transmitting, while this function
// looks after the on-air state.
int start_signalling_transmit(ScreenState& screen) {
    int r = send(0x00, std::uint8_t(screen.slot & 0xFF), 0x0D, 0x52);
    pause_hundredths(KEY_UP_PAUSE);
    if (r != bus_code(BusResult::ok)) return r;
    // The key-up message. The dekey is the same one with 0 in the third byte.
    r = send(0x00, 0x00, 0x01, 0x42);
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, 0x04, 0x53);
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, tone_on(screen.field), 0x55);
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, 0x00, 0xB2);
    if (r == bus_code(BusResult::ok)) {
        // Copied at once, because the deviation message sent below is followed by its own exchange
        // and the original is needed again when transmission stops.
        std::copy(bus_reply.begin(), bus_reply.begin() + 4, screen.kept_reply.begin());
        if (screen.kept_reply[3] != DEVIATION_REPLY_KIND) {
            r = SIGNALLING_WRONG_REPLY;
        } else {
            // The extra bit goes into the outgoing message only. kept_reply keeps the byte as the
            // radio gave it, so stopping restores the radio's own value.
            screen.value_message[1] = std::uint8_t(screen.kept_reply[1] | 0x02);
            r = send_signalling_deviation(screen);
        }
    }
    // After a key-up gone wrong part way the radio is taken off the air.
    if (r != bus_code(BusResult::ok))
        take_radio_off_air();
    else
        set_radio_on_air(true);
    return r;
}

// Undoes the key-up: the kept deviation message first, then the tone, and the dekey last. A
// failure skips the remaining steps, the dekey included, and leaves the on-air flag and guard as
// they were, so a caller must follow an error with a reset of the radio.
int stop_signalling_transmit(ScreenState& screen) {
    int r = bus_code(send_message_template(screen.kept_reply.data()));
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, tone_off(screen.field), 0x55);
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, 0x02, 0x53);
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, 0x00, 0x42);
    if (r == bus_code(BusResult::ok)) set_radio_on_air(false);
    return r;
}

int switch_signalling_tone(ScreenState& screen) {
    // Expects screen.field to be the new field already, so this is the one being left. When Home
    // or End is pressed on the field it leads to, the other tone is switched off although it was
    // not on.
    const int other = 1 - screen.field;
    if (screen.field == DTMF_FIELD && field_char(*workspace, wsf::dtmf) != 'E')
        screen.texts.status = DTMF_NOT_ENABLED;
    // Four cells: the sign, two digits and the column after them, the same span the main loop
    // highlights.
    unhighlight_field(VALUE_ROW, DIGIT_COLUMNS[other] - 1, 4);
    if (!screen.transmitting) return bus_code(BusResult::ok);
    int r = send(0x00, 0x00, tone_off(other), 0x55);
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, 0x04, 0x53);
    if (r == bus_code(BusResult::ok)) r = send(0x00, 0x00, tone_on(screen.field), 0x55);
    if (r == bus_code(BusResult::ok)) r = send_signalling_deviation(screen);
    return r;
}

// Changes single bytes in words that hold two. Each word is read first, and its reply already has
// the form of the write message, so altering one byte and sending it back preserves the
// neighbouring byte. No write starts until all three reads have answered correctly.
int write_signalling_deviation(int sig_offset, int dtmf_offset, AlignmentWrite& write) {
    std::array<std::array<std::uint8_t, 4>, 3> words{};
    const int index[3] = {SIG_WORD, DTMF_WORD, CHECK_WORD};
    for (int k = 0; k < 3; ++k) {
        const int r = send(0x00, std::uint8_t(index[k]), 0x00, 0xDA);
        if (r != bus_code(BusResult::ok)) return r;
        std::copy(bus_reply.begin(), bus_reply.begin() + 4, words[std::size_t(k)].begin());
        // What is sent back must be the write of this very word.
        if (words[std::size_t(k)][0] != index[k] || words[std::size_t(k)][3] != FRONT_COVER_WRITE)
            return SIGNALLING_WRONG_REPLY;
    }
    auto& r29 = words[0];
    auto& r28 = words[1];
    auto& r37 = words[2];
    // Only the byte that holds each offset is replaced: 0x52 in word 0x29 and 0x51 in word 0x28.
    // Bytes 0x53 and 0x50 stay as read.
    r29[1] = std::uint8_t(sig_offset);
    r28[2] = std::uint8_t(dtmf_offset);
    // The front cover's check over the four bytes, as the encoder makes it.
    std::array<std::uint8_t, FRONT_COVER_IMAGE_SIZE> image{};
    // The image is zero apart from these four bytes and serves only to compute the check. The two
    // unchanged bytes come from the radio, not the workspace, so the check fits what the radio
    // will hold.
    image[fcl::SIGNALLING_DEVIATION_A] = r28[1];
    image[fcl::SIGNALLING_DEVIATION_A + 1] = r28[2];
    image[fcl::SIGNALLING_DEVIATION_A + 2] = r29[1];
    image[fcl::FLAGS_A] = r29[2];
    r37[1] = std::uint8_t(check_byte(image, fcl::DEVIATION_CHECK));
    // The check word goes last, after the values it covers. A failed send returns at once, with
    // any earlier words already written.
    for (const auto* w : {&r28, &r29, &r37}) {
        if (!write.next()) break;
        const int r = bus_code(send_message_template(w->data()));
        if (r != bus_code(BusResult::ok)) return r;
    }
    return bus_code(BusResult::ok);
}

}  // namespace

int program_signalling_deviation(int sig_offset, int dtmf_offset) {
    // Comes before the first write, so a write that fails part way does not leave the remembered
    // contents standing.
    forget_radio_contents();  // three front-cover words change
    AlignmentWrite write(3, "front-cover word");
    const int r = write_signalling_deviation(sig_offset, dtmf_offset, write);
    write.finished(r);
    return r;
}

int signalling_offset_limit(const Workspace& ws) {
    // The front-cover encoder keeps an offset only while it stays below the
    // lowest level, so the offset equal to it is not offered.
    const int lowest = channel_deviation_bounds(ws).lowest;
    // A lowest level of 10 gives 9, one of 40 gives 15, and 0 or 1 gives 0, which leaves no offset
    // but zero.
    return std::clamp(lowest - 1, 0, LARGEST_OFFSET);
}

// Each pass of the loop edits the selected field, stores the offset in the workspace, sends it if
// the radio is keyed, then carries out the action and redraws. The workspace therefore follows
// every accepted change, while the front cover changes only on F8. All exits run through the code
// after the loop, which stops the transmission and resets the radio.
ScreenOutcome run_signalling_deviation_screen(std::string_view title_prefix, ScreenTexts texts) {
    ScreenState screen{};
    screen.texts = std::move(texts);
    screen.title = make_title(title_prefix, "/SIG DEV ALIGN");
    Workspace& ws = *workspace;
    // The values sent are the keyed channel's level less the offset; the
    // limit stays below every channel's level, as programming keeps it.
    const KeyedChannel keyed = keyed_channel(ws);
    screen.slot = keyed.slot;
    screen.lowest = keyed.slot != 0 ? keyed.level : channel_deviation_bounds(ws).lowest;
    screen.largest = signalling_offset_limit(ws);
    // Normally 7, but never above the limit: with a limit of 4 the replacement is 4.
    screen.replacement = std::min(screen.largest, REPLACEMENT_OFFSET);
    screen.frequency_line = frequency_text(screen.slot);
    screen.line = screen.frequency_line;
    screen.texts.message = BLANK;
    screen.texts.status.clear();
    const std::string limit_text = three_digits(screen.largest);
    for (int f : {SIG_FIELD, DTMF_FIELD}) {
        const std::string stored(field_text(ws, offset_field(f)));
        // Three-digit texts of equal length compare in numeric order. With a limit of 15, "007"
        // passes, while "016" and a blank field are replaced.
        if (stored >= "000" && stored <= limit_text) {
            screen.offset[std::size_t(f)] = workspace_value(ws, offset_field(f));
        } else {
            screen.offset[std::size_t(f)] = screen.replacement;
            // The replacement goes into the workspace as well, so merely opening the screen can
            // change a stored offset.
            set_field(ws, offset_field(f), three_digits(screen.replacement));
        }
    }
    draw_screen(screen);
    show_message_box(screen.texts, MATCH_WARNING, "*");

    Action action = Action::none;
    while (action != Action::exit && action != Action::escape) {
        show_message(screen.texts.message);
        show_alignment_line(screen.line);
        // Reset right after being shown, so a message set by an action lasts for one pass and the
        // standing text then returns.
        screen.texts.message = screen.slot != 0 ? std::string(BLANK) : screen.frequency_line;
        screen.line = screen.frequency_line;

        const int f = screen.field;
        // A reference to the field edited in this pass. The switch below may change screen.field,
        // but f and offset still mean the old one.
        int& offset = screen.offset[std::size_t(f)];
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02d", offset % 100);
        // Kept so that alignment_value_sent can compare the offset before and after the edit.
        const int before = offset;
        std::uint16_t value = std::uint16_t(offset);
        highlight_field(VALUE_ROW, DIGIT_COLUMNS[f] - 1, 4);
        action = edit_number_field(
            screen.texts,
            {.row = VALUE_ROW,
             .column = DIGIT_COLUMNS[f],
             .width = 2,
             .minimum = 0,
             .maximum = std::uint16_t(screen.largest),
             .step = 1,
             .radix = 10,
             .flags = NumberFlag::keep_highlight | NumberFlag::clamp | NumberFlag::step_arrows},
            value, digits, key_tables());
        offset = value;
        // Page keys move by two and stop at the ends: 14 becomes 15 with a limit of 15, and 1
        // becomes 0. Because of the swapped keys, page_up arrives from PgDn.
        if (action == Action::page_up) offset = std::min(offset + 2, screen.largest);
        if (action == Action::page_down) offset = std::max(offset - 2, 0);
        // After a rejected entry the workspace keeps the offset stored last.
        if (action == Action::not_defined || action == Action::out_of_range)
            beep();
        else
            set_field(ws, offset_field(f), three_digits(offset));
        // A typed offset goes on the air as a step would, before the field
        // changes tone; the steps are sent below.
        if (screen.transmitting && action != Action::up && action != Action::down &&
            action != Action::page_up && action != Action::page_down &&
            alignment_value_sent(action, before, offset))
            send_signalling_deviation(screen);

        int bus = bus_code(BusResult::ok);
        bool display = true;
        switch (action) {
            case Action::up:
            case Action::down:
            case Action::page_up:
            case Action::page_down:
                if (screen.transmitting) send_signalling_deviation(screen);
                break;
            case Action::none:
                break;
            case Action::next_field:
            case Action::previous_field:  // of two fields, the other one either way
                // The field changes before the tone is switched, since switch_signalling_tone
                // takes its new tone, level and notice from screen.field.
                screen.field = (f + 1) % 2;
                bus = switch_signalling_tone(screen);
                break;
            case Action::home:
                screen.field = SIG_FIELD;
                bus = switch_signalling_tone(screen);
                break;
            case Action::end:
                screen.field = DTMF_FIELD;
                bus = switch_signalling_tone(screen);
                break;
            case Action::transmit:
                if (screen.slot == 0) {
                    beep();
                    screen.line = NO_TRANSMIT_CHANNEL;
                    screen.texts.message = NO_TRANSMIT_CHANNEL;
                    break;
                }
                // Flipped first, so the new value picks starting or stopping. Both failure
                // branches put it back.
                screen.transmitting = !screen.transmitting;
                if (screen.transmitting) {
                    const int r = start_signalling_transmit(screen);
                    if (r != bus_code(BusResult::ok)) {
                        // The key-up has taken the radio off the air again.
                        screen.transmitting = false;
                        screen.texts.message = KEY_UP_FAILED;
                        show_serial_bus_error(screen.texts, r);
                    }
                } else if (const int r = stop_signalling_transmit(screen);
                           r != bus_code(BusResult::ok)) {
                    // Nothing confirms the radio is off: the screen keeps
                    // saying it is on, and the dekey and reset are tried
                    // at once and again on the way out.
                    screen.transmitting = true;
                    // Taking the radio off the air clears the flag and disarms the guard, so the
                    // next call has to come second to arm it again.
                    take_radio_off_air();
                    set_radio_on_air(true);
                    show_serial_bus_error(screen.texts, r);
                }
                break;
            case Action::commit: {
                if (!flow_ask(texts, Question::program_whole_codeplug) || screen.transmitting) {
                    if (screen.transmitting) {
                        screen.texts.status = CANNOT_PROGRAM;
                        beep();
                    }
                    break;
                }
                const int r = program_signalling_deviation(screen.offset[SIG_FIELD],
                                                           screen.offset[DTMF_FIELD]);
                if (r == bus_code(BusResult::ok))
                    screen.texts.status = PROGRAMMED_OK;
                else
                    show_serial_bus_error(screen.texts, r);
                break;
            }
            case Action::help: {
                const bool sig = f == SIG_FIELD;
                // The result of the help replaces the action, so an exit or escape from there also
                // ends the loop.
                action = as_action(show_help(
                    screen.texts, sig ? "SIGDEV0.HLP" : "SIGDEV1.HLP", "SIGDEVM.HLP", "SIGDEVK.HLP",
                    "OTHER.HLP", sig ? "/HELP DIG ADJ" : "/HELP DTMF ADJ", screen.title));
                draw_screen(screen);
                break;
            }
            case Action::exit:
            case Action::escape:
                break;
            default:
                screen.texts.status = NOT_VALID_ENTRY;
                display = false;
        }
        // Comes before the redraw, because show_slider puts its own note only into an empty
        // status.
        if (bus != bus_code(BusResult::ok)) show_serial_bus_error(screen.texts, bus);
        if (display) display_step(screen);
    }
    // The result is not needed, as the reset below follows either way. The guard is released after
    // that reset, so a failed stop leaves it armed until then.
    if (screen.transmitting) stop_signalling_transmit(screen);
    show_message(RESETTING);
    reset_radio();
    set_radio_on_air(false);
    // Its notes ("Lowest dev adjust allowed.", the missing transmit
    // channel) are about this screen and end with it.
    screen.texts.status.clear();
    screen.texts.message.clear();
    return {action == Action::escape ? ScreenResult::escape : ScreenResult::ok,
            std::move(screen.texts)};
}

}  // namespace qn
