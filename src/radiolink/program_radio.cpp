// PROGRAM RADIO: the checks against the radio, then the workspace encoded
// and written block by block to the controller and word by word to the front
// cover, paced as the radio needs.
#include <cstdio>
#include <cstring>
#include <string>

#include "codeplug/controller_codec.h"
#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_codec.h"
#include "platform/serial.h"
#include "radiolink/flows.h"
#include "radiolink/radio_commands.h"
#include "radiolink/radio_hooks.h"
#include "radiolink/serial_bus.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "ui/screen_text.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"

namespace qn {

bool verify_after_programming = true;

namespace {

ProgramOutcome outcome;

constexpr int TEXT_ROW = 9;
constexpr int DETAIL_ROW = 10;
constexpr int TEXT_COLUMN = 29;

constexpr int BLOCK_ATTEMPTS = 3;
constexpr int WORD_ATTEMPTS = 3;
constexpr int BLOCK_PACE = 50;       // hundredths between the headers of block writes
constexpr int FRONT_COVER_GAP = 50;  // hundredths between the controller and the front cover
constexpr int WORD_PACE = 10;        // hundredths after each front-cover word
constexpr int LAST_WORD_BYTE = 2 * (FRONT_COVER_WORDS - 1);
constexpr int BYTES_PER_STEP = 9;        // of the progress bar
constexpr int LIVE_MIC_FRONT_COVER = 3;  // the first version with Live Mic and singletone

constexpr std::uint8_t BLOCK_WRITE = 0x43;
constexpr std::uint8_t FRONT_COVER_WORD_WRITE = 0x5A;
constexpr std::uint8_t FRONT_COVER_WORD_READ = 0xDA;
constexpr int WORDS_PER_STEP = 9;  // of the verify's progress bar

constexpr std::string_view PORT_FAILURE_BOX = "SERIAL PORT ERROR:||Press Any Key To Continue";
constexpr std::string_view VERIFY_FAILED = "Radio Codeplug NOT as Programmed:|";
constexpr std::string_view NOT_COMPATIBLE = "Programmer Not Compatible|With This Radio.";

constexpr std::string_view KX_WARNING =
    "WARNING - An KX programmer is required to program this radio.|"
    "     Programming may cause the radio to be inoperative.||"
    "              Press F8 to continue programming.|"
    "           Press any other key to cancel request.";
constexpr std::string_view DUAL_CALL_WARNING =
    "WARNING - Dual Call is selected but this is not a Dual Call radio||"
    "        Programming may cause the radio to be inoperative.||"
    "                Press F8 to continue programming.||"
    "              Press any other key to cancel request.";
constexpr std::string_view MAN_DOWN_WARNING =
    "WARNING - MAN DOWN requires a special front cover. ||"
    "         Press F8 to continue programming.||"
    "        Press any other key to cancel request.";
constexpr std::string_view BANDSPLIT_WARNING =
    "WARNING - The workspace bandsplit does not match the radio bandsplit. ||"
    "    Press F8 to continue programming.||"
    "    Press any other key to cancel request.";
constexpr std::string_view NO_SIGNALLING_WARNING =
    "WARNING - This front cover version is not capable of Digital Signalling.||"
    "                       Press any key to continue.";
constexpr std::string_view NO_SINGLETONE_WARNING =
    "WARNING - This front cover version is not capable of Singletone.||"
    "                   Press any key to continue.";
constexpr std::string_view NO_DTMF_WARNING =
    "WARNING - This front cover version is not capable of DTMF.||"
    "                Press any key to continue.";
constexpr std::string_view NO_LIVE_MIC_WARNING =
    "WARNING - This front cover version is not capable of Live Mic. ||"
    "                  Press any key to continue.";
constexpr std::string_view POWER_CYCLE_BOX =
    "Please turn the radio off then on |"
    "   to insure proper operation.||"
    "    Press any KEY to Continue.";
constexpr std::string_view LOW_BAND_FIT_WARNING =
    "WARNING - Channels 7 - 99 will not be|"
    "programmed into a 6 channel radio.||"
    "Press any key to continue.";
constexpr std::string_view SMALL_RADIO_FIT_WARNING =
    "WARNING - Channels 17 - 99 will not be|"
    "programmed into a 16 channel radio.||"
    "Press any key to continue.";

int ask_key(std::string_view text) {
    int key_code = 0;
    show_message_box(text, "*", &key_code);
    return key_code;
}

// A warning that F8 passes and any other key turns into a cancel.
bool passed(std::string_view warning) {
    return ask_key(warning) == key::F8;
}

bool enabled(const Workspace& ws, Field f) {
    return field_char(ws, f) == 'E';
}

// False when the user cancelled at a warning. A radio whose checks cannot be
// read is programmed without them.
bool check_before_programming(const Workspace& ws) {
    std::uint8_t version = 0, second_byte = 0;
    if (read_rom_version(&version, &second_byte) != BUS_OK) return true;
    if (version >= 0xF5 && second_byte != 0) {
        // These ROMs know their own programmer; the other checks do not apply.
        if (second_byte == 1) return true;
        return passed(KX_WARNING);
    }
    if (enabled(ws, wsf::sx_dual_call) && !passed(DUAL_CALL_WARNING)) return false;
    if (enabled(ws, wsf::man_down) && !passed(MAN_DOWN_WARNING)) return false;
    std::uint8_t radio_bandsplit = 0;
    if (read_radio_bandsplit(&radio_bandsplit) != BUS_OK) return true;
    if (bandsplit_number(field_char(ws, wsf::bandsplit)) != radio_bandsplit)
        return passed(BANDSPLIT_WARNING);
    return true;
}

int channel_count_to_program(const Workspace& ws) {
    const int count = field_number(ws, wsf::channel_count);
    return count >= 1 && count <= MAX_CHANNEL_SLOTS ? count : 0;
}

void show_writing_block(int b) {
    print_at(TEXT_ROW, TEXT_COLUMN, "PROGRAMMING CONTROLLER ");
    char text[32];
    std::snprintf(text, sizeof text, "  PAGE: %d   BLOCK: %d", b / 2, b % 2);
    print_at(DETAIL_ROW, TEXT_COLUMN, text);
}

int program_controller(Workspace& ws, int* blocks_written) {
    const int count = channel_count_to_program(ws);
    if (count == 0) {
        pending_message = NO_CHANNEL_DATA;
        return RESULT_NOTHING_TO_DO;
    }
    char size_class = 'N';
    std::uint8_t version = 0;
    if (int r = probe_codeplug_size(&size_class, &version); r != BUS_OK) {
        reset_radio();
        return r;
    }
    if (version == 0) {
        reset_radio();
        pending_message = NOT_COMPATIBLE;
        return RESULT_NOTHING_TO_DO;
    }
    set_field_char(ws, wsf::channel_capacity, size_class);
    set_field_number(ws, wsf::channel_count, count);
    int blocks = CONTROLLER_BLOCKS;
    if (size_class == 'S') {
        blocks = SMALL_CONTROLLER_BLOCKS;
        fit_channels_to_small_radio(ws);
    }

    // The serial number, model number and wide deviations are the radio's own.
    if (int r = read_controller_block(3); r != BUS_OK) return r;
    std::uint8_t kept[ctl::RADIO_KEPT_LAST - ctl::RADIO_KEPT_FIRST + 1];
    std::memcpy(kept, controller_image + ctl::RADIO_KEPT_FIRST, sizeof kept);
    std::memset(controller_image, 0, CONTROLLER_IMAGE_SIZE);
    std::memcpy(controller_image + ctl::RADIO_KEPT_FIRST, kept, sizeof kept);
    encode_controller_codeplug();

    *blocks_written = blocks;
    show_progress(-1, blocks);
    for (int b = 0; b < blocks; ++b) {
        set_block_header(b, BLOCK_WRITE);
        std::memcpy(bus_message.data() + 4, controller_image + b * CONTROLLER_BLOCK_SIZE,
                    CONTROLLER_BLOCK_SIZE);
        show_writing_block(b);
        if (int r = send_with_retries(BLOCK_ATTEMPTS); r != BUS_OK) return r;
        show_progress(b + 1, blocks);
        // From when the radio heard the header, not from when we began: a
        // PC held up before its claim would otherwise send the next one early.
        // The next header cannot leave sooner than the least lead after.
        wait_for_deadline(
            deadline_from(bus_header_left_us() - bus_least_header_lead_us(), BLOCK_PACE));
    }
    return BUS_OK;
}

// *words_sent: the front cover answered and its words were sent (all or
// some), so that the power-cycle box is due.
int program_front_cover(const Workspace& ws, bool* words_sent) {
    *words_sent = false;
    send_fe_58_pair();
    std::uint8_t version = 0;
    if (read_front_cover_version(&version) != BUS_OK) {
        // No front cover: the controller is programmed, the features that
        // need one are only pointed out.
        if (field_char(ws, wsf::signalling_type) != 'N') ask_key(NO_SIGNALLING_WARNING);
        if (enabled(ws, wsf::singletone)) ask_key(NO_SINGLETONE_WARNING);
        if (enabled(ws, wsf::dtmf)) ask_key(NO_DTMF_WARNING);
        return BUS_OK;
    }
    if (version < LIVE_MIC_FRONT_COVER) {
        if (enabled(ws, wsf::singletone)) ask_key(NO_SINGLETONE_WARNING);
        if (enabled(ws, wsf::live_mic)) ask_key(NO_LIVE_MIC_WARNING);
    }
    encode_front_cover_codeplug(version, ws,
                                FrontCoverImage(front_cover_image, FRONT_COVER_IMAGE_SIZE));

    show_progress(-1, LAST_WORD_BYTE);
    print_at(TEXT_ROW, TEXT_COLUMN, "PROGRAMMING FRONT COVER         ");
    print_at(DETAIL_ROW, TEXT_COLUMN, std::string(32, ' '));
    *words_sent = true;
    int r = BUS_OK;
    for (int i = 0; i <= LAST_WORD_BYTE && r == BUS_OK; i += 2) {
        bus_message[0] = std::uint8_t(i / 2);
        bus_message[1] = front_cover_image[i];
        bus_message[2] = front_cover_image[i + 1];
        bus_message[3] = FRONT_COVER_WORD_WRITE;
        r = send_with_retries(WORD_ATTEMPTS);
        const platform::Micros deadline = deadline_after(WORD_PACE);
        if (i != 0 && i % BYTES_PER_STEP == 0) show_progress(i, LAST_WORD_BYTE);
        wait_for_deadline(deadline);
    }
    return r;
}

// Reads back what was written and compares it with what was sent: a radio
// can accept a message and still not keep it. A difference is posted as the
// pending message, naming the block or word, and gives RESULT_NOTHING_TO_DO;
// a read that fails gives its bus code.
int verify_programming(int blocks, bool front_cover) {
    show_progress(-1, blocks);
    for (int b = 0; b < blocks; ++b) {
        print_at(TEXT_ROW, TEXT_COLUMN, "VERIFYING CONTROLLER   ");
        char text[64];  // room for any int, as the compiler counts
        std::snprintf(text, sizeof text, "  PAGE: %d   BLOCK: %d", b / 2, b % 2);
        print_at(DETAIL_ROW, TEXT_COLUMN, text);
        if (int r = read_controller_block(b, second_controller_image); r != BUS_OK) return r;
        const std::uint8_t* sent = controller_image + b * CONTROLLER_BLOCK_SIZE;
        const std::uint8_t* kept = second_controller_image + b * CONTROLLER_BLOCK_SIZE;
        for (int i = 0; i < CONTROLLER_BLOCK_SIZE; ++i) {
            if (sent[i] == kept[i]) continue;
            std::snprintf(text, sizeof text, "PAGE %d BLOCK %d Byte %02X Differs.", b / 2, b % 2,
                          i);
            pending_message = std::string(VERIFY_FAILED) + "Controller " + text;
            return RESULT_NOTHING_TO_DO;
        }
        show_progress(b + 1, blocks);
    }
    if (!front_cover) return BUS_OK;

    send_fe_58_pair();
    print_at(TEXT_ROW, TEXT_COLUMN, "VERIFYING FRONT COVER           ");
    print_at(DETAIL_ROW, TEXT_COLUMN, std::string(32, ' '));
    show_progress(-1, FRONT_COVER_WORDS - 1);
    for (int i = 0; i < FRONT_COVER_WORDS; ++i) {
        bus_message[0] = 0x00;
        bus_message[1] = std::uint8_t(i);
        bus_message[2] = 0x00;
        bus_message[3] = FRONT_COVER_WORD_READ;
        if (int r = send_with_retries(WORD_ATTEMPTS); r != BUS_OK) return r;
        if (bus_reply[1] != front_cover_image[2 * i] ||
            bus_reply[2] != front_cover_image[2 * i + 1]) {
            char text[40];
            std::snprintf(text, sizeof text, "Front Cover Word %d Differs.", i);
            pending_message = std::string(VERIFY_FAILED) + text;
            return RESULT_NOTHING_TO_DO;
        }
        if (i != 0 && i % WORDS_PER_STEP == 0) show_progress(i, FRONT_COVER_WORDS - 1);
    }
    return BUS_OK;
}

}  // namespace

int small_radio_slot_count(const Workspace& ws) {
    // The low-band 16-slot models have six channel positions, as the warning
    // they get says; fitting to more would put channels 7 and 8 where the
    // radio never shows them, and with no warning.
    return field_char(ws, wsf::band) == 'L' ? LOW_BAND_SMALL_RADIO_SLOTS : SMALL_RADIO_SLOTS;
}

void fit_channels_to_small_radio(Workspace& ws) {
    const int slots = small_radio_slot_count(ws);
    auto in_use = [&](int slot) { return channel_has_rx_frequency(ws, slot); };
    auto copy_slot = [&](int from, int to) {
        std::memcpy(channel_record(ws, to), channel_record(ws, from), CHANNEL_RECORD_SIZE);
    };

    // A channel goes to the position its label names, the highest first so
    // that none lands on one not yet moved.
    for (int k = slots; k >= 1; --k) {
        const int c = nth_programmed_channel(ws, k);
        if (c == 0) break;  // nothing in use within the radio's slots
        const int v = field_number(ws, channel_field(c, chf::label));
        if (c < v) {
            copy_slot(c, v);
            reset_channel_record(c, channel_record(ws, c));
        }
    }

    // Every position of the radio holds a channel: a gap the nearest one
    // below it, leading gaps the first.
    int p = nth_programmed_channel(ws, 1);
    if (p != 0) {
        for (int k = 1; k <= slots; ++k) {
            if (in_use(k))
                p = k;
            else
                copy_slot(p, k);
        }
    }

    sort_channel_table(ws);
    for (int k = 1; k <= slots; ++k) set_field_number(ws, channel_field(k, chf::label), k);

    set_field_char(ws, wsf::channel_capacity, 'N');
    const int beyond = nth_programmed_channel(ws, slots + 1);
    set_field_char(ws, wsf::channel_capacity, 'S');
    if (beyond > slots)
        ask_key(field_char(ws, wsf::band) == 'L' ? LOW_BAND_FIT_WARNING : SMALL_RADIO_FIT_WARNING);
}

ProgramOutcome last_program_outcome() {
    return outcome;
}

int program_radio(std::string_view title_prefix) {
    const KeysTypedMeanwhileDropped keys;
    outcome = ProgramOutcome{};
    Workspace& ws = *workspace;
    if (channel_count_to_program(ws) == 0) {
        pending_message = NO_CHANNEL_DATA;
        return RESULT_NOTHING_TO_DO;
    }
    if (ask_key(PROGRAM_CONFIRMATION) != key::F8) return RESULT_OK;
    draw_transfer_screen(make_title(title_prefix, "/PROGRAM RADIO"));
    if (!check_before_programming(ws)) return RESULT_OK;  // the radio is left as it is, unreset

    int r = radio_program_starting();
    int blocks = 0;
    bool words_sent = false;
    if (r == BUS_OK) {
        r = program_controller(ws, &blocks);
        wait_for_deadline(deadline_after(FRONT_COVER_GAP));
        if (r == BUS_OK) r = program_front_cover(ws, &words_sent);
        outcome.written = r == BUS_OK;
        if (r == BUS_OK && verify_after_programming) {
            r = verify_programming(blocks, words_sent);
            outcome.verify_failed = r == RESULT_NOTHING_TO_DO;
        }
    }
    // Asked for whether or not every word went through.
    if (words_sent) ask_key(POWER_CYCLE_BOX);
    reset_radio();
    radio_program_finished(outcome.verify_failed ? PROGRAM_VERIFY_FAILED : r);
    // A port that failed says why, as COM TEST does; the code alone does not.
    const std::string reason = platform::serial_last_error();
    if (r > 0 && !reason.empty()) ask_key(box_with_reason(PORT_FAILURE_BOX, reason));
    return r;
}

}  // namespace qn
