// What the box, the radio and the image file of the simulation tell each other.
#pragma once
#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "sim/sim.h"

namespace qn::sim::detail {

using platform::Micros;

// Box -> radio, each at the instant it happens on the wire.
void radio_receives(Micros t, std::uint8_t byte);
// DTR went up after being down for `low_for`; true when the radio takes it as
// a new bus claim (rather than a refusal being answered or a repeat request).
bool radio_sees_dtr_rise(Micros t, Micros low_for);
void radio_timer(Micros t, long token);
bool radio_holds_busy();
// Another member's byte came over one of the radio's own: it stopped sending.
void radio_lost_the_bus(Micros t);
void reset_radio_state();

// Radio -> box.
// Puts bytes on the wire from `start`, after anything the radio is still
// sending; returns when the last one has arrived.
Micros radio_transmit(Micros start, const std::uint8_t* bytes, int count);
void schedule_radio_timer(Micros t, long token);
bool pc_holds_busy();
Micros pc_last_byte_start();  // far in the past before any
void reset_box();
bool logging();
void log_wire(Micros t, WireEvent::Kind kind, std::uint8_t value);
void log_message(Micros t, const std::uint8_t* bytes);

// The bus CRC, bit by bit.
std::uint8_t crc8(const std::uint8_t* bytes, int count);

// Image files. read_image_file: false with *error, or true with *missing set
// when there is no file yet.
bool read_image_file(const std::string& path, std::uint8_t* image, bool* missing,
                     std::string* error);
// Through a temporary file and a rename, so a reader never sees half an image.
bool write_image_file(const std::string& path, const std::uint8_t* image, std::string* error);

}  // namespace qn::sim::detail
