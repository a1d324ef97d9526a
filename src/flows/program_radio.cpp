// PROGRAM RADIO: the checks against the radio, then the workspace encoded
// and written block by block to the controller and word by word to the front
// cover, paced as the radio needs.
#include <cstdio>
#include <cstring>
#include <string>

#include "codeplug/controller_codec.h"
#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_codec.h"
#include "flows/flows.h"
#include "flows/interrupted_transfer.h"
#include "flows/presenter.h"
#include "flows/radio_hooks.h"
#include "platform/endings.h"
#include "platform/serial.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "radiolink/service_log.h"
#include "ui/frame.h"
#include "ui/prompts.h"
#include "ui/screen.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/channels.h"
#include "workspace/defaults.h"

namespace qn {

bool verify_after_programming = true;

namespace {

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

constexpr std::string_view VERIFY_FAILED = "Radio Codeplug NOT as Programmed:|";
constexpr std::string_view NOT_COMPATIBLE = "Programmer Not Compatible|With This Radio.";

// How far the writes got, for a transfer a signal stops between two of them.
struct Sent {
    int blocks = 0, of_blocks = 0;
    int words = 0, of_words = 0;
    bool stopped = false;
};
Sent sent;

// True once an ending is due: the block or word before has gone out whole,
// and no other is begun.
bool stop_here() {
    if (platform::held_ending() != 0) sent.stopped = true;
    return sent.stopped;
}

bool enabled(const Workspace& ws, Field f) {
    return field_char(ws, f) == 'E';
}

// False when the user cancelled at a warning. A radio whose checks cannot be
// read is programmed without them.
bool check_before_programming(ScreenTexts& texts, const Workspace& ws) {
    std::uint8_t version = 0, second_byte = 0;
    if (read_rom_version(&version, &second_byte) != BusResult::ok) return true;
    if (version >= 0xF5 && second_byte != 0) {
        // These ROMs know their own programmer; the other checks do not apply.
        if (second_byte == 1) return true;
        return flow_ask(texts, Question::kx_programmer_needed);
    }
    if (enabled(ws, wsf::sx_dual_call) && !flow_ask(texts, Question::dual_call_not_fitted))
        return false;
    if (enabled(ws, wsf::man_down) && !flow_ask(texts, Question::man_down_needs_front_cover))
        return false;
    std::uint8_t radio_bandsplit = 0;
    if (read_radio_bandsplit(&radio_bandsplit) != BusResult::ok) return true;
    if (bandsplit_number(field_char(ws, wsf::bandsplit)) != radio_bandsplit)
        return flow_ask(texts, Question::bandsplit_mismatch);
    return true;
}

int channel_count_to_program(const Workspace& ws) {
    const int count = field_number(ws, wsf::channel_count);
    return count >= 1 && count <= MAX_CHANNEL_SLOTS ? count : 0;
}

int program_controller(ScreenTexts& texts, Workspace& ws, int* blocks_written,
                       std::string* message) {
    const int count = channel_count_to_program(ws);
    if (count == 0) {
        *message = NO_CHANNEL_DATA;
        return result_code(ScreenResult::nothing_to_do);
    }
    char size_class = 'N';
    std::uint8_t version = 0;
    if (BusResult r = probe_codeplug_size(&size_class, &version); r != BusResult::ok) {
        reset_radio();
        return bus_code(r);
    }
    if (version == 0) {
        reset_radio();
        *message = NOT_COMPATIBLE;
        return result_code(ScreenResult::nothing_to_do);
    }
    set_field_char(ws, wsf::channel_capacity, size_class);
    set_field_number(ws, wsf::channel_count, count);
    int blocks = CONTROLLER_BLOCKS;
    if (size_class == 'S') {
        blocks = SMALL_CONTROLLER_BLOCKS;
        fit_channels_to_small_radio(texts, ws);
    }

    // The serial number, model number and wide deviations are the radio's own.
    if (BusResult r = read_controller_block(3); r != BusResult::ok) return bus_code(r);
    std::uint8_t kept[ctl::RADIO_KEPT_LAST - ctl::RADIO_KEPT_FIRST + 1];
    std::memcpy(kept, controller_image + ctl::RADIO_KEPT_FIRST, sizeof kept);
    std::memset(controller_image, 0, CONTROLLER_IMAGE_SIZE);
    std::memcpy(controller_image + ctl::RADIO_KEPT_FIRST, kept, sizeof kept);
    encode_controller_codeplug();

    *blocks_written = blocks;
    sent.of_blocks = blocks;
    flow_progress({Phase::programming_controller, 0, 0, blocks});
    for (int b = 0; b < blocks; ++b) {
        if (stop_here()) break;
        set_block_header(b, BLOCK_WRITE);
        std::memcpy(bus_message.data() + 4, controller_image + b * CONTROLLER_BLOCK_SIZE,
                    CONTROLLER_BLOCK_SIZE);
        flow_progress({Phase::programming_controller, b, b, blocks});
        if (BusResult r = send_with_retries(BLOCK_ATTEMPTS); r != BusResult::ok) return bus_code(r);
        sent.blocks = b + 1;
        flow_progress({Phase::programming_controller, b, b + 1, blocks});
        // From when the radio heard the header, not from when we began: a
        // PC held up before its claim would otherwise send the next one early.
        // The next header cannot leave sooner than the least lead after.
        wait_for_deadline(
            deadline_from(bus_header_left_us() - bus_least_header_lead_us(), BLOCK_PACE));
    }
    return result_code(ScreenResult::ok);
}

// *words_sent: the front cover answered and its words were sent (all or
// some), so that the power-cycle box is due.
BusResult program_front_cover(ScreenTexts& texts, const Workspace& ws, bool* words_sent) {
    *words_sent = false;
    send_fe_58_pair();
    std::uint8_t version = 0;
    if (read_front_cover_version(&version) != BusResult::ok) {
        // No front cover: the controller is programmed, the features that
        // need one are only pointed out.
        if (field_char(ws, wsf::signalling_type) != 'N')
            flow_tell(texts, Notice::no_signalling_front_cover);
        if (enabled(ws, wsf::singletone)) flow_tell(texts, Notice::no_singletone_front_cover);
        if (enabled(ws, wsf::dtmf)) flow_tell(texts, Notice::no_dtmf_front_cover);
        return BusResult::ok;
    }
    if (version < LIVE_MIC_FRONT_COVER) {
        if (enabled(ws, wsf::singletone)) flow_tell(texts, Notice::no_singletone_front_cover);
        if (enabled(ws, wsf::live_mic)) flow_tell(texts, Notice::no_live_mic_front_cover);
    }
    encode_front_cover_codeplug(version, ws,
                                FrontCoverImage(front_cover_image, FRONT_COVER_IMAGE_SIZE));

    if (stop_here()) return BusResult::ok;
    flow_progress({Phase::programming_front_cover, 0, 0, LAST_WORD_BYTE});
    *words_sent = true;
    sent.of_words = FRONT_COVER_WORDS;
    BusResult r = BusResult::ok;
    for (int i = 0; i <= LAST_WORD_BYTE && r == BusResult::ok; i += 2) {
        if (stop_here()) break;
        bus_message[0] = std::uint8_t(i / 2);
        bus_message[1] = front_cover_image[i];
        bus_message[2] = front_cover_image[i + 1];
        bus_message[3] = FRONT_COVER_WORD_WRITE;
        r = send_with_retries(WORD_ATTEMPTS);
        if (r == BusResult::ok) sent.words = i / 2 + 1;
        const platform::Micros deadline = deadline_after(WORD_PACE);
        if (i != 0 && i % BYTES_PER_STEP == 0)
            flow_progress({Phase::programming_front_cover, 0, i, LAST_WORD_BYTE});
        wait_for_deadline(deadline);
    }
    return r;
}

// Reads back what was written and compares it with what was sent: a radio
// can accept a message and still not keep it. A difference is put in
// *message, naming the block or word, and gives result_code(ScreenResult::nothing_to_do); a read
// that fails gives its bus code.
int verify_programming(int blocks, bool front_cover, std::string* message) {
    flow_progress({Phase::verifying_controller, 0, 0, blocks});
    for (int b = 0; b < blocks; ++b) {
        if (stop_here()) return result_code(ScreenResult::ok);  // written whole already
        flow_progress({Phase::verifying_controller, b, b, blocks});
        if (BusResult r = read_controller_block(b, second_controller_image); r != BusResult::ok)
            return bus_code(r);
        const std::uint8_t* sent = controller_image + b * CONTROLLER_BLOCK_SIZE;
        const std::uint8_t* kept = second_controller_image + b * CONTROLLER_BLOCK_SIZE;
        for (int i = 0; i < CONTROLLER_BLOCK_SIZE; ++i) {
            if (sent[i] == kept[i]) continue;
            char text[64];  // room for any int, as the compiler counts
            std::snprintf(text, sizeof text, "PAGE %d BLOCK %d Byte %02X Differs.", b / 2, b % 2,
                          i);
            *message = std::string(VERIFY_FAILED) + "Controller " + text;
            return result_code(ScreenResult::nothing_to_do);
        }
        flow_progress({Phase::verifying_controller, b, b + 1, blocks});
    }
    if (!front_cover) return result_code(ScreenResult::ok);

    send_fe_58_pair();
    flow_progress({Phase::verifying_front_cover, 0, 0, FRONT_COVER_WORDS - 1});
    for (int i = 0; i < FRONT_COVER_WORDS; ++i) {
        if (stop_here()) return result_code(ScreenResult::ok);
        bus_message[0] = 0x00;
        bus_message[1] = std::uint8_t(i);
        bus_message[2] = 0x00;
        bus_message[3] = FRONT_COVER_WORD_READ;
        if (BusResult r = send_with_retries(WORD_ATTEMPTS); r != BusResult::ok) return bus_code(r);
        if (bus_reply[1] != front_cover_image[2 * i] ||
            bus_reply[2] != front_cover_image[2 * i + 1]) {
            char text[40];
            std::snprintf(text, sizeof text, "Front Cover Word %d Differs.", i);
            *message = std::string(VERIFY_FAILED) + text;
            return result_code(ScreenResult::nothing_to_do);
        }
        if (i != 0 && i % WORDS_PER_STEP == 0)
            flow_progress({Phase::verifying_front_cover, 0, i, FRONT_COVER_WORDS - 1});
    }
    return result_code(ScreenResult::ok);
}

std::string image_serial() {
    return std::string(reinterpret_cast<const char*>(controller_image) + ctl::SERIAL_NUMBER,
                       ctl::SERIAL_NUMBER_LENGTH);
}

// The service log's line, the record the next start reads (unless nothing
// was written: the radio then holds what it held), and the words of it.
void record_interrupted_program(ScreenTexts& texts, const Workspace& ws) {
    InterruptedTransfer stop;
    stop.operation = "program";
    char progress[80];
    if (sent.words > 0)
        std::snprintf(progress, sizeof progress, "block %d of %d and front-cover word %d of %d",
                      sent.blocks, sent.of_blocks, sent.words, sent.of_words);
    else
        std::snprintf(progress, sizeof progress, "block %d of %d", sent.blocks, sent.of_blocks);
    stop.progress = progress;
    const bool anything_written = sent.blocks > 0;
    if (anything_written) stop.serial = image_serial();
    radio_program_interrupted(stop);
    log_radio_interruption({"program", stop.serial, stop.model, stop.backup, PROGRAM_INTERRUPTED},
                           stop.progress);
    std::string words;
    if (!anything_written) {
        words = "Programming was interrupted before the first block: the radio is as it was.";
    } else {
        std::string error;
        if (!mark_interrupted_transfer(stop, ws, &error))
            words = "The record of the interrupted program could not be written (" + error + "). ";
        words += interrupted_transfer_words(stop);
    }
    flow_tell(texts, Notice::transfer_interrupted, {words});
}

}  // namespace

int small_radio_slot_count(const Workspace& ws) {
    // The low-band 16-slot models have six channel positions, as the warning
    // they get says; fitting to more would put channels 7 and 8 where the
    // radio never shows them, and with no warning.
    return field_char(ws, wsf::band) == 'L' ? LOW_BAND_SMALL_RADIO_SLOTS : SMALL_RADIO_SLOTS;
}

void fit_channels_to_small_radio(ScreenTexts& texts, Workspace& ws) {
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
        flow_tell(texts, field_char(ws, wsf::band) == 'L'
                             ? Notice::low_band_channels_not_programmed
                             : Notice::small_radio_channels_not_programmed);
}

ProgramResult program_codeplug(ScreenTexts& texts, std::string_view title_prefix) {
    const KeysTypedMeanwhileDropped keys;
    ProgramResult result;
    Workspace& ws = *workspace;
    if (channel_count_to_program(ws) == 0) {
        result.code = result_code(ScreenResult::nothing_to_do);
        result.message = NO_CHANNEL_DATA;
        return result;
    }
    if (!flow_ask(texts, Question::program_whole_codeplug)) return result;
    draw_transfer_screen(make_title(title_prefix, "/PROGRAM RADIO"));
    if (!check_before_programming(texts, ws)) return result;  // the radio is left as it is, unreset

    // From here a signal waits for the block or word in progress; the
    // program then ends once the radio is reset and the stop is recorded.
    const platform::EndingsHeld hold;
    sent = Sent{};
    // A bus code or one of the refusals.
    int r = bus_code(radio_program_starting(texts));
    int blocks = 0;
    bool words_sent = false;
    if (r == result_code(ScreenResult::ok)) {
        r = program_controller(texts, ws, &blocks, &result.message);
        if (!sent.stopped) wait_for_deadline(deadline_after(FRONT_COVER_GAP));
        if (r == result_code(ScreenResult::ok))
            r = bus_code(program_front_cover(texts, ws, &words_sent));
        result.interrupted = sent.stopped;
        result.written = r == result_code(ScreenResult::ok) && !sent.stopped;
        if (r == result_code(ScreenResult::ok) && verify_after_programming && !stop_here()) {
            r = verify_programming(blocks, words_sent, &result.message);
            result.verify_failed = r == result_code(ScreenResult::nothing_to_do);
        }
    }
    // Told whether or not every word went through; not while the program ends.
    if (words_sent && !sent.stopped) flow_tell(texts, Notice::power_cycle_radio);
    reset_radio();
    if (result.interrupted) {
        record_interrupted_program(texts, ws);
        result.code = r;
        return result;
    }
    if (result.written) clear_interrupted_transfer(image_serial(), "program");
    radio_program_finished(result.verify_failed ? PROGRAM_VERIFY_FAILED : r);
    // A port that failed says why, as COM TEST does; the code alone does not.
    const std::string reason = platform::serial_last_error();
    if (r > 0 && !reason.empty()) flow_tell(texts, Notice::serial_port_error, {reason});
    result.code = r;
    return result;
}

int program_radio(ScreenTexts& texts, std::string_view title_prefix) {
    ProgramResult result = program_codeplug(texts, title_prefix);
    if (!result.message.empty()) texts.message = std::move(result.message);
    return result.code;
}

int program_alignment_values(ScreenTexts& texts, std::uint8_t* image, int* blocks_written) {
    if (!flow_ask(texts, Question::program_alignment_values)) return RADIO_CANCELLED;
    return bus_code(write_alignment_blocks(image, blocks_written));
}

}  // namespace qn
