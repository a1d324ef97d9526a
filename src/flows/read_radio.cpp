// READ RADIO: the controller codeplug block by block, then the front cover
// word by word, decoded into the workspace, which then counts as saved.
#include <cstdio>
#include <cstring>
#include <string>

#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "flows/flows.h"
#include "flows/presenter.h"
#include "flows/radio_hooks.h"
#include "platform/serial.h"
#include "radiolink/known_radios.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

constexpr int BLOCK_ATTEMPTS = 3;
constexpr int RETRY_ATTEMPTS = 7;
constexpr int PRESENCE_ATTEMPTS = 2;
constexpr int WORD_ATTEMPTS = 3;
constexpr int LAST_WORD = FRONT_COVER_WORDS - 1;
constexpr int WORDS_PER_STEP = 9;  // of the progress bar
constexpr int ROM_VERSION_PAUSE =
    250;  // hundredths of a second before the ROM version is asked for

constexpr std::uint8_t BLOCK_READ = 0xC3;
constexpr std::uint8_t FRONT_COVER_REGISTER_READ = 0xD8;
constexpr std::uint8_t FRONT_COVER_VERSION_REGISTER = 0x4F;
constexpr std::uint8_t FRONT_COVER_WORD_READ = 0xDA;

void set_message(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t opcode) {
    bus_message[0] = b0;
    bus_message[1] = b1;
    bus_message[2] = b2;
    bus_message[3] = opcode;
}

// After a block failed its three attempts: the user may have the request,
// still in the transmit buffer, tried seven times more.
BusResult ask_retry_read(ScreenTexts& texts, BusResult code) {
    show_serial_bus_error(texts, bus_code(code));
    // A port that failed says why, as COM TEST does.
    const std::string reason = platform::serial_last_error();
    if (!flow_ask(texts, Question::retry_read, {reason})) return code;
    const BusResult r = send_with_retries(RETRY_ATTEMPTS);
    if (r == BusResult::ok) {
        // The error is overcome; the status line should not go on saying otherwise.
        texts.status.clear();
        clear_status();
        return BusResult::ok;
    }
    flow_tell(texts, Notice::fatal_read_error);
    return r;
}

// The reply lands in the second image first, then in block b of the image.
BusResult read_block(ScreenTexts& texts, int b) {
    set_block_header(b, BLOCK_READ);
    BusResult r = send_with_retries(BLOCK_ATTEMPTS);
    if (r != BusResult::ok && (r = ask_retry_read(texts, r)) != BusResult::ok) return r;
    copy_block_reply(bus_reply, second_controller_image);
    std::memcpy(controller_image + b * CONTROLLER_BLOCK_SIZE, second_controller_image,
                CONTROLLER_BLOCK_SIZE);
    return BusResult::ok;
}

// Block b from the radio, or from what was read moments before.
BusResult read_block(ScreenTexts& texts, int b, const ProgramReadings* readings) {
    if (readings == nullptr || !readings->blocks.test(std::size_t(b))) return read_block(texts, b);
    std::memcpy(controller_image + b * CONTROLLER_BLOCK_SIZE,
                readings->controller.data() + b * CONTROLLER_BLOCK_SIZE, CONTROLLER_BLOCK_SIZE);
    return BusResult::ok;
}

// *blocks: how many the radio has, once block 0 told.
BusResult read_controller(ScreenTexts& texts, int* blocks,
                          const ProgramReadings* readings = nullptr) {
    flow_progress({Phase::reading_controller, 0, 0, 1});
    if (BusResult r = read_block(texts, 0, readings); r != BusResult::ok) return r;
    // Block 0 says whether the codeplug has 12 blocks or only 4.
    const int count =
        ctl::has_twelve_blocks(controller_image) ? CONTROLLER_BLOCKS : SMALL_CONTROLLER_BLOCKS;
    *blocks = count;
    flow_progress({Phase::reading_controller, 0, 1, count});
    for (int b = 1; b < count; ++b) {
        flow_progress({Phase::reading_controller, b, b, count});
        if (BusResult r = read_block(texts, b, readings); r != BusResult::ok) return r;
        flow_progress({Phase::reading_controller, b, b + 1, count});
    }
    return BusResult::ok;
}

// What a read found, for programming this radio later in the run.
void remember_read(int blocks, bool front_cover) {
    RadioContent content;
    content.blocks = blocks;
    std::memcpy(content.controller.data(), controller_image, CONTROLLER_IMAGE_SIZE);
    content.front_cover_known = front_cover;
    if (front_cover)
        std::memcpy(content.front_cover.data(), front_cover_image, FRONT_COVER_IMAGE_SIZE);
    remember_radio_content(content);
}

// *present is false when no front cover answers the presence test, which
// is no failure.
BusResult read_front_cover(bool* present) {
    send_fe_58_pair();
    set_message(0x00, FRONT_COVER_VERSION_REGISTER, 0x00, FRONT_COVER_REGISTER_READ);
    *present = send_with_retries(PRESENCE_ATTEMPTS) == BusResult::ok;
    if (!*present) return BusResult::ok;

    flow_progress({Phase::reading_front_cover, 0, 0, LAST_WORD});
    for (int i = 0; i < FRONT_COVER_WORDS; ++i) {
        set_message(0x00, std::uint8_t(i), 0x00, FRONT_COVER_WORD_READ);
        if (BusResult r = send_with_retries(WORD_ATTEMPTS); r != BusResult::ok) return r;
        front_cover_image[2 * i] = bus_reply[1];
        front_cover_image[2 * i + 1] = bus_reply[2];
        if (i != 0 && i % WORDS_PER_STEP == 0)
            flow_progress({Phase::reading_front_cover, 0, i, LAST_WORD});
    }
    return BusResult::ok;
}

}  // namespace

void decode_controller_from_radio(ConstControllerImage image, Workspace& ws,
                                  const ProgramReadings* readings) {
    // A failed read leaves 0, which the workspace shows as "00".
    std::uint8_t version = 0;
    if (readings != nullptr && readings->rom_version_read) {
        version = readings->rom_version;
    } else {
        pause_hundredths(ROM_VERSION_PAUSE);
        std::uint8_t second = 0;
        read_rom_version(&version, &second);
    }
    decode_controller_image(image, version, ws);
}

BusResult read_radio_images(ScreenTexts& texts, bool* front_cover,
                            const ProgramReadings* readings) {
    *front_cover = false;
    int blocks = 0;
    BusResult r = read_controller(texts, &blocks, readings);
    if (r == BusResult::ok) {
        r = read_front_cover(front_cover);
        if (r != BusResult::ok) *front_cover = false;
        remember_read(blocks, *front_cover);
    }
    return r;
}

BusResult read_codeplug(ScreenTexts& texts, std::string_view title_prefix) {
    const KeysTypedMeanwhileDropped keys;
    draw_transfer_screen(make_title(title_prefix, "/READ RADIO"));
    if (workspace_changed(workspace_snapshot, *workspace)) {
        if (!flow_ask(texts, Question::read_over_unsaved_workspace))
            return BusResult::ok;  // nothing sent, not even the reset
    }

    bool front_cover = false;
    int blocks = 0;
    BusResult r = read_controller(texts, &blocks);
    if (r == BusResult::ok) {
        decode_controller_from_radio(ConstControllerImage(controller_image, CONTROLLER_IMAGE_SIZE),
                                     *workspace);
        r = read_front_cover(&front_cover);
        if (r != BusResult::ok) front_cover = false;
        remember_read(blocks, front_cover);
        if (front_cover) decode_front_cover_codeplug();
        // The controller data alone is the radio's codeplug as far as it could be read.
        save_workspace_snapshot(workspace_snapshot, *workspace);
    }
    reset_radio();
    radio_read_finished(texts, r, front_cover);
    return r;
}

int read_radio(ScreenTexts& texts, std::string_view title_prefix) {
    return bus_code(read_codeplug(texts, title_prefix));
}

}  // namespace qn
