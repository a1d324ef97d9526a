#include "radiolink/radio_commands.h"

#include <algorithm>

#include "radiolink/known_radios.h"
#include "workspace/buffers.h"

namespace qn {
namespace {

constexpr int ATTEMPTS = 3;
constexpr int PROBE_PAUSE = 25;        // hundredths
constexpr int BLOCK_WRITE_PAUSE = 50;  // hundredths
constexpr std::uint8_t ROM_VERSION_REGISTER = 0x4F;
constexpr std::uint8_t ROM_SECOND_REGISTER = 0x4E;

void set_message(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t opcode) {
    bus_message[0] = b0;
    bus_message[1] = b1;
    bus_message[2] = b2;
    bus_message[3] = opcode;
}

BusResult read_register(std::uint8_t r, std::uint8_t* value) {
    set_message(0x00, r, 0x00, 0x88);
    BusResult result = send_with_retries(ATTEMPTS);
    if (result == BusResult::ok) *value = bus_reply[2];
    return result;
}

}  // namespace

BusResult read_rom_version(std::uint8_t* version, std::uint8_t* second_byte) {
    std::uint8_t v = 0;
    BusResult r = read_register(ROM_VERSION_REGISTER, &v);
    if (r != BusResult::ok) return r;
    // Only these ROMs speak the protocol this program uses.
    *version = (v == 0xE3 || v >= 0xF0) ? v : 0;
    return read_register(ROM_SECOND_REGISTER, second_byte);
}

BusResult probe_codeplug_size(char* size_class, std::uint8_t* version) {
    std::uint8_t second = 0;
    BusResult r = read_rom_version(version, &second);
    if (r != BusResult::ok) return r;
    pause_hundredths(PROBE_PAUSE);
    // Only a 12-block radio has memory at 0x0200 beyond the first four blocks.
    set_message(0x02, 0x00, 0x04, 0xC3);
    *size_class = bus_transact() == BusResult::ok ? 'N' : 'S';
    pause_hundredths(PROBE_PAUSE);
    return BusResult::ok;
}

BusResult read_radio_bandsplit(std::uint8_t* value, std::uint8_t* second_image) {
    set_block_header(0, 0xC3);
    BusResult r = send_with_retries(ATTEMPTS);
    if (r != BusResult::ok) return r;
    copy_block_reply(bus_reply, second_image);
    *value = second_image[ctl::BANDSPLIT];
    return BusResult::ok;
}

BusResult read_controller_block(int b, std::uint8_t* image) {
    set_block_header(b, 0xC3);
    BusResult r = send_with_retries(ATTEMPTS);
    if (r == BusResult::ok) copy_block_reply(bus_reply, image + b * CONTROLLER_BLOCK_SIZE);
    return r;
}

BusResult write_controller_block(int b, const std::uint8_t* image) {
    // Alignment and Modify Radio ID write here, past what PROGRAM RADIO knows.
    forget_radio_contents();
    set_block_header(b, 0x43);
    const std::uint8_t* block = image + b * CONTROLLER_BLOCK_SIZE;
    std::copy(block, block + CONTROLLER_BLOCK_SIZE, bus_message.begin() + 4);
    BusResult r = send_with_retries(ATTEMPTS);
    pause_hundredths(BLOCK_WRITE_PAUSE);
    return r;
}

BusResult send_fe_58_pair() {
    set_message(0xFF, 0xFF, 0xFF, 0xFE);
    BusResult r = send_with_retries(ATTEMPTS);
    if (r != BusResult::ok) return r;
    set_message(0x00, 0x54, 0xA6, 0x58);
    return send_with_retries(ATTEMPTS);
}

void reset_radio() {
    set_message(0x00, 0x00, 0x00, 0x44);
    bus_transact();
}

BusResult read_front_cover_version(std::uint8_t* version) {
    set_message(0x00, 0x4F, 0x00, 0xD8);
    BusResult r = send_with_retries(ATTEMPTS);
    if (r == BusResult::ok) *version = bus_reply[2];
    return r;
}

BusResult read_radio_bandsplit(std::uint8_t* value) {
    return read_radio_bandsplit(value, second_controller_image);
}
BusResult read_controller_block(int b) {
    return read_controller_block(b, controller_image);
}
BusResult write_controller_block(int b) {
    return write_controller_block(b, controller_image);
}

}  // namespace qn
