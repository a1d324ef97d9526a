// PROGRAM RADIO: the checks against the radio, then the workspace encoded
// and written block by block to the controller and word by word to the front
// cover, paced as the radio needs; only the blocks and words that differ
// when this run knows what the radio holds. Then the whole radio is read
// back, and what differs written once more.
#include <cstdio>
#include <cstring>
#include <optional>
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
#include "radiolink/known_radios.h"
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
bool program_everything = false;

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

// One PROGRAM RADIO: what it read from the radio, what it knows the radio
// holds, what it wrote.
struct Programming {
    ProgramReadings readings;
    int blocks = 0;            // once the images are encoded
    bool front_cover = false;  // answered: its words are part of the codeplug
    // What the radio holds, when this run knows it and a read-back follows.
    std::optional<RadioContent> known;
    ProgramWrites writes;
};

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

bool differs(const std::uint8_t* a, const std::uint8_t* b, int n) {
    return std::memcmp(a, b, std::size_t(n)) != 0;
}

// False when the user cancelled at a warning. A radio whose checks cannot be
// read is programmed without them.
bool check_before_programming(ScreenTexts& texts, const Workspace& ws, ProgramReadings* readings) {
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
    std::memcpy(readings->controller.data(), second_controller_image, CONTROLLER_BLOCK_SIZE);
    readings->blocks.set(0);
    if (bandsplit_number(field_char(ws, wsf::bandsplit)) != radio_bandsplit)
        return flow_ask(texts, Question::bandsplit_mismatch);
    return true;
}

int channel_count_to_program(const Workspace& ws) {
    const int count = field_number(ws, wsf::channel_count);
    return count >= 1 && count <= MAX_CHANNEL_SLOTS ? count : 0;
}

// The blocks in `which`, from controller_image, each paced from the last.
int write_blocks(const std::bitset<CONTROLLER_BLOCKS>& which) {
    const int total = int(which.count());
    int done = 0;
    for (int b = 0; b < CONTROLLER_BLOCKS; ++b) {
        if (!which.test(std::size_t(b))) continue;
        if (stop_here()) break;
        set_block_header(b, BLOCK_WRITE);
        std::memcpy(bus_message.data() + 4, controller_image + b * CONTROLLER_BLOCK_SIZE,
                    CONTROLLER_BLOCK_SIZE);
        flow_progress({Phase::programming_controller, b, done, total});
        if (BusResult r = send_with_retries(BLOCK_ATTEMPTS); r != BusResult::ok) return bus_code(r);
        sent.blocks = b + 1;
        flow_progress({Phase::programming_controller, b, ++done, total});
        // From when the radio heard the header, not from when we began: a
        // PC held up before its claim would otherwise send the next one early.
        // The next header cannot leave sooner than the least lead after.
        wait_for_deadline(
            deadline_from(bus_header_left_us() - bus_least_header_lead_us(), BLOCK_PACE));
    }
    return result_code(ScreenResult::ok);
}

// The words in `which`, from front_cover_image, each followed by its pause;
// stops after a word that failed. All 64 fill the bar as the radio's own
// flow does, fewer a step each.
BusResult write_words(const std::bitset<FRONT_COVER_WORDS>& which) {
    const int total = int(which.count());
    if (total == 0) return BusResult::ok;
    sent.of_words = FRONT_COVER_WORDS;
    const bool every_word = total == FRONT_COVER_WORDS;
    flow_progress({Phase::programming_front_cover, 0, 0, every_word ? LAST_WORD_BYTE : total});
    BusResult r = BusResult::ok;
    int done = 0;
    for (int w = 0; w < FRONT_COVER_WORDS && r == BusResult::ok; ++w) {
        if (!which.test(std::size_t(w))) continue;
        if (stop_here()) break;
        const int i = 2 * w;
        bus_message[0] = std::uint8_t(w);
        bus_message[1] = front_cover_image[i];
        bus_message[2] = front_cover_image[i + 1];
        bus_message[3] = FRONT_COVER_WORD_WRITE;
        r = send_with_retries(WORD_ATTEMPTS);
        if (r == BusResult::ok) sent.words = w + 1;
        const platform::Micros deadline = deadline_after(WORD_PACE);
        ++done;
        if (!every_word)
            flow_progress({Phase::programming_front_cover, 0, done, total});
        else if (i != 0 && i % BYTES_PER_STEP == 0)
            flow_progress({Phase::programming_front_cover, 0, i, LAST_WORD_BYTE});
        wait_for_deadline(deadline);
    }
    return r;
}

int program_controller(ScreenTexts& texts, Workspace& ws, Programming& job, std::string* message) {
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
    job.readings.rom_version_read = true;
    job.readings.rom_version = version;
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
    constexpr int BLOCK_3 = 3 * CONTROLLER_BLOCK_SIZE;
    if (BusResult r = read_controller_block(3); r != BusResult::ok) return bus_code(r);
    std::memcpy(job.readings.controller.data() + BLOCK_3, controller_image + BLOCK_3,
                CONTROLLER_BLOCK_SIZE);
    job.readings.blocks.set(3);
    // What the radio holds is kept (the hook's backup) before anything replaces it.
    if (BusResult r = radio_program_starting(texts, job.readings); r != BusResult::ok)
        return bus_code(r);

    std::memset(controller_image, 0, CONTROLLER_IMAGE_SIZE);
    std::memcpy(controller_image + ctl::RADIO_KEPT_FIRST,
                job.readings.controller.data() + ctl::RADIO_KEPT_FIRST,
                ctl::RADIO_KEPT_LAST - ctl::RADIO_KEPT_FIRST + 1);
    encode_controller_codeplug();
    job.blocks = blocks;
    job.writes.blocks = blocks;
    sent.of_blocks = blocks;

    // Only a read-back can prove that blocks left alone hold what they should.
    if (verify_after_programming && !program_everything) {
        const RadioContent* known = known_radio_content(radio_serial(controller_image));
        if (known != nullptr && known->blocks == blocks) job.known = *known;
    }
    auto& first = job.writes.first.blocks;
    for (int b = 0; b < blocks; ++b) {
        const int at = b * CONTROLLER_BLOCK_SIZE;
        first.set(std::size_t(b),
                  !job.known || differs(job.known->controller.data() + at, controller_image + at,
                                        CONTROLLER_BLOCK_SIZE));
    }
    return write_blocks(first);
}

BusResult program_front_cover(ScreenTexts& texts, const Workspace& ws, Programming& job) {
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

    job.front_cover = true;
    job.writes.words = true;
    const bool known = job.known && job.known->front_cover_known;
    auto& first = job.writes.first.words;
    for (int w = 0; w < FRONT_COVER_WORDS; ++w)
        first.set(std::size_t(w), !known || differs(job.known->front_cover.data() + 2 * w,
                                                    front_cover_image + 2 * w, 2));
    return write_words(first);
}

// Reads back the parts in `which` and compares them with what the images
// hold: a radio can accept a message and still not keep it, or hold other
// than this run knew. Those that differ go in *differ, the first named in
// *message. A read that fails gives its bus code.
int read_back(const CodeplugParts& which, CodeplugParts* differ, std::string* message) {
    const int blocks = int(which.blocks.count());
    int done = 0;
    for (int b = 0; b < CONTROLLER_BLOCKS; ++b) {
        if (!which.blocks.test(std::size_t(b))) continue;
        if (stop_here()) return result_code(ScreenResult::ok);  // written whole already
        flow_progress({Phase::verifying_controller, b, done, blocks});
        if (BusResult r = read_controller_block(b, second_controller_image); r != BusResult::ok)
            return bus_code(r);
        const std::uint8_t* sent = controller_image + b * CONTROLLER_BLOCK_SIZE;
        const std::uint8_t* kept = second_controller_image + b * CONTROLLER_BLOCK_SIZE;
        for (int i = 0; i < CONTROLLER_BLOCK_SIZE; ++i) {
            if (sent[i] == kept[i]) continue;
            differ->blocks.set(std::size_t(b));
            if (!message->empty()) break;
            char text[64];  // room for any int, as the compiler counts
            std::snprintf(text, sizeof text, "PAGE %d BLOCK %d Byte %02X Differs.", b / 2, b % 2,
                          i);
            *message = std::string(VERIFY_FAILED) + "Controller " + text;
            break;
        }
        flow_progress({Phase::verifying_controller, b, ++done, blocks});
    }
    if (which.words.none()) return result_code(ScreenResult::ok);

    send_fe_58_pair();
    const int words = int(which.words.count());
    const bool every_word = words == FRONT_COVER_WORDS;
    flow_progress({Phase::verifying_front_cover, 0, 0, every_word ? FRONT_COVER_WORDS - 1 : words});
    done = 0;
    for (int i = 0; i < FRONT_COVER_WORDS; ++i) {
        if (!which.words.test(std::size_t(i))) continue;
        if (stop_here()) return result_code(ScreenResult::ok);  // written whole already
        bus_message[0] = 0x00;
        bus_message[1] = std::uint8_t(i);
        bus_message[2] = 0x00;
        bus_message[3] = FRONT_COVER_WORD_READ;
        if (BusResult r = send_with_retries(WORD_ATTEMPTS); r != BusResult::ok) return bus_code(r);
        if (bus_reply[1] != front_cover_image[2 * i] ||
            bus_reply[2] != front_cover_image[2 * i + 1]) {
            differ->words.set(std::size_t(i));
            if (message->empty()) {
                char text[40];
                std::snprintf(text, sizeof text, "Front Cover Word %d Differs.", i);
                *message = std::string(VERIFY_FAILED) + text;
            }
        }
        ++done;
        if (!every_word)
            flow_progress({Phase::verifying_front_cover, 0, done, words});
        else if (i != 0 && i % WORDS_PER_STEP == 0)
            flow_progress({Phase::verifying_front_cover, 0, i, FRONT_COVER_WORDS - 1});
    }
    return result_code(ScreenResult::ok);
}

// The whole radio read back; what differs is written again, once, and read
// back again. A difference that stays is put in result->message and gives
// result_code(ScreenResult::nothing_to_do).
int verify_and_repair(Programming& job, ProgramResult* result) {
    CodeplugParts whole;
    for (int b = 0; b < job.blocks; ++b) whole.blocks.set(std::size_t(b));
    if (job.front_cover) whole.words.set();
    CodeplugParts differ;
    std::string message;
    if (int r = read_back(whole, &differ, &message);
        r != result_code(ScreenResult::ok) || !differ.any())
        return r;

    job.writes.repair = differ;
    int r = write_blocks(differ.blocks);
    if (r == result_code(ScreenResult::ok) && differ.words.any()) {
        if (differ.blocks.any()) wait_for_deadline(deadline_after(FRONT_COVER_GAP));
        send_fe_58_pair();
        r = bus_code(write_words(differ.words));
    }
    if (r != result_code(ScreenResult::ok)) {
        result->written = false;  // failed while writing, not reading back
        return r;
    }
    CodeplugParts still;
    message.clear();
    r = read_back(differ, &still, &message);
    if (r != result_code(ScreenResult::ok) || !still.any()) return r;
    result->message = message;
    result->verify_failed = true;
    return result_code(ScreenResult::nothing_to_do);
}

// "0-11", "2 5 7-9", "none".
template <std::size_t N>
std::string numbers_text(const std::bitset<N>& set) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (!set.test(i)) continue;
        std::size_t last = i;
        while (last + 1 < N && set.test(last + 1)) ++last;
        if (!text.empty()) text += ' ';
        text += std::to_string(i);
        if (last > i) text += '-' + std::to_string(last);
        i = last;
    }
    return text.empty() ? "none" : text;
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
    const bool anything_written = sent.blocks > 0 || sent.words > 0;
    if (anything_written) stop.serial = radio_serial(controller_image);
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

std::string program_writes_text(const ProgramWrites& writes) {
    std::string text = "blocks written: " + numbers_text(writes.first.blocks) + " (" +
                       std::to_string(writes.first.blocks.count()) + " of " +
                       std::to_string(writes.blocks) + "); words written: ";
    if (writes.words)
        text += numbers_text(writes.first.words) + " (" +
                std::to_string(writes.first.words.count()) + " of " +
                std::to_string(FRONT_COVER_WORDS) + ")";
    else
        text += "none (no front cover)";
    if (writes.repair.any())
        text += "; written again after the read-back: blocks " +
                numbers_text(writes.repair.blocks) + ", words " + numbers_text(writes.repair.words);
    return text;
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
    Programming job;
    if (!check_before_programming(texts, ws, &job.readings))
        return result;  // the radio is left as it is, unreset

    // From here a signal waits for the block or word in progress; the
    // program then ends once the radio is reset and the stop is recorded.
    const platform::EndingsHeld hold;
    sent = Sent{};
    // A bus code or one of the refusals.
    int r = program_controller(texts, ws, job, &result.message);
    if (!sent.stopped) wait_for_deadline(deadline_after(FRONT_COVER_GAP));
    if (r == result_code(ScreenResult::ok)) r = bus_code(program_front_cover(texts, ws, job));
    result.interrupted = sent.stopped;
    result.written = r == result_code(ScreenResult::ok) && !sent.stopped;
    if (r == result_code(ScreenResult::ok) && verify_after_programming && !stop_here())
        r = verify_and_repair(job, &result);
    result.writes = job.writes;

    if (job.blocks > 0) {
        // Proved by the read-back, the radio holds the images; otherwise
        // nobody knows what it holds now.
        if (r == result_code(ScreenResult::ok) && verify_after_programming && !sent.stopped) {
            RadioContent content;
            content.blocks = job.blocks;
            std::memcpy(content.controller.data(), controller_image, CONTROLLER_IMAGE_SIZE);
            content.front_cover_known = job.front_cover;
            std::memcpy(content.front_cover.data(), front_cover_image, FRONT_COVER_IMAGE_SIZE);
            remember_radio_content(content);
        } else {
            forget_radio_content(radio_serial(controller_image));
        }
    }
    // Told whether or not every word went through; not while the program ends.
    if (job.front_cover && !sent.stopped) flow_tell(texts, Notice::power_cycle_radio);
    reset_radio();
    if (result.interrupted) {
        record_interrupted_program(texts, ws);
        result.code = r;
        return result;
    }
    if (result.written) clear_interrupted_transfer(radio_serial(controller_image), "program");
    radio_program_finished(result.verify_failed ? PROGRAM_VERIFY_FAILED : r, result.writes);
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
