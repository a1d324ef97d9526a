// The messages the program sends to the radio's controller and front cover:
// how each is built, how often it is tried, where its reply goes, and the
// pacing between messages. Every command returns a bus result code
// (serial_bus.h), 0 on success.
#pragma once
#include <cstdint>

#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_layout.h"
#include "platform/clock.h"
#include "radiolink/serial_bus.h"
#include "workspace/record.h"

namespace qn {

// What an alignment write returns when the user did not confirm it.
inline constexpr int RADIO_CANCELLED = 20;

// Pacing and retries.
// bus_transact on bus_message up to `attempts` times, pausing 0.5 s after
// every failed attempt, the last one included.
BusResult send_with_retries(int attempts);
// Copies the message, pauses 0.15 s, then 3 attempts.
BusResult send_message_template(const std::uint8_t* message);
// Up to 6 immediate attempts. On success returns reply byte k (2 for a
// register read) with bus_result 0; otherwise the last result code, which
// bus_result also holds: tell the two apart by bus_result.
int exchange_register_message(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
                              std::uint8_t opcode, int k);
void pause_hundredths(int n);
// Instants on the monotonic clock seam, in microseconds: n hundredths of a
// second from now, exactly.
platform::Micros deadline_after(int n);
// The same, counted from `from` rather than from now.
platform::Micros deadline_from(platform::Micros from, int n);
int deadline_passed(platform::Micros deadline);
// Sleeps until deadline_passed(deadline).
void wait_for_deadline(platform::Micros deadline);

// The 128 data bytes of a block-read reply (groups 1 to 32, CRCs dropped).
void copy_block_reply(const BusReply& reply, std::uint8_t* data);
// Fills bus_message bytes 0-3 with the header of a 128-byte transfer of block b.
void set_block_header(int b, std::uint8_t opcode);

// Controller commands.
// Versions other than 0xE3 and 0xF0..0xFF come back as 0; the second byte
// (register 0x4E) as read.
BusResult read_rom_version(std::uint8_t* version, std::uint8_t* second_byte);
// 'N' when the radio answers a read at 0x0200 (12 blocks), 'S' when not.
BusResult probe_codeplug_size(char* size_class, std::uint8_t* version);
// Block 0 lands in `second_image`; *value is its bandsplit byte.
BusResult read_radio_bandsplit(std::uint8_t* value, std::uint8_t* second_image);
BusResult read_controller_block(int b, std::uint8_t* image);
// Pauses 0.5 s afterwards, whatever the outcome.
BusResult write_controller_block(int b, const std::uint8_t* image);
BusResult send_fe_58_pair();
// One attempt; its outcome is nobody's business.
void reset_radio();
BusResult read_front_cover_version(std::uint8_t* version);

// Block sequences of alignment and Modify Radio ID; each ends with a 0.3 s
// pause and reset_radio.
BusResult read_alignment_blocks(std::uint8_t* image);
// Recomputes the checks over blocks 3, 10 and 11, then writes them; a
// signal held meanwhile (platform/endings.h) stops it between two blocks.
// *written, when given, counts the blocks written.
BusResult write_alignment_blocks(std::uint8_t* image, int* written = nullptr);
BusResult write_radio_id(const Workspace& ws, std::uint8_t* image);

// The same commands on the process buffers (workspace/buffers.h).
BusResult read_radio_bandsplit(std::uint8_t* value);
BusResult read_controller_block(int b);
BusResult write_controller_block(int b);

}  // namespace qn
