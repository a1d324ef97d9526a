// The simulated interface box and radio, installed on the serial seam in place
// of a tty. The box carries the single bus wire (every PC byte comes back as
// its echo, a byte takes 1.04 ms) and the busy line (the PC's DTR, and the
// radio's hold, read back at RI). The radio answers every message of the
// program's command set from its controller memory, its registers and its
// front cover. All timing is on the clock seam, so under the virtual clock a
// whole read or program flow takes milliseconds of real time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/serial.h"

namespace qn::sim {

inline constexpr std::size_t CONTROLLER_BYTES = 1536;
inline constexpr std::size_t FRONT_COVER_BYTES = 128;
// An image file: the controller memory, then the front-cover memory.
inline constexpr std::size_t IMAGE_BYTES = CONTROLLER_BYTES + FRONT_COVER_BYTES;
inline constexpr platform::Micros BYTE_TIME_US = 1042;  // ten bits at 9600 baud

// Faults for tests. Counters count down as the fault is used.
struct Faults {
    // The interface box.
    bool no_interface = false;  // absent or unpowered: no echo, RI never follows DTR
    bool bus_held = false;      // another bus member holds the busy line
    bool tx_stuck = false;      // the PC's transmitter never becomes ready
    // PC bytes number lost_from .. lost_from + lost_count - 1, counted from 1
    // at each bus claim, never reach the wire: no echo, the radio misses them.
    int lost_from = 0;
    int lost_count = 0;
    int lost_claims = -1;  // only in the next n claims; -1: in every claim
    int corrupt_byte = 0;  // PC byte number n since the claim is damaged on the wire
    // PC byte number n since the claim reaches the radio damaged while its
    // echo comes back intact (noise at the radio's end).
    int damaged_at_radio = 0;
    // Another bus member, heedless of the busy line, starts a byte
    // `other_member_offset_us` after the PC's byte number n since the claim
    // begins: a collision (see collisions()).
    int other_member_at = 0;
    std::uint8_t other_member_byte = 0x00;
    platform::Micros other_member_offset_us = 0;

    // The radio.
    bool no_answer = false;             // silent: queries and blocks time out, nothing is refused
    int refusals = 0;                   // the next n send-only messages are refused
    int bad_crc_replies = 0;            // the next n reply groups carry a wrong CRC
    int garbage_replies = 0;            // the next n reply groups are noise
    int wrong_kind_replies = 0;         // the next n query replies carry another reply kind
    int withheld_acks = 0;              // the next n block-write groups are not acknowledged
    bool acks_on_second_try = false;    // each block-write group is acknowledged only when resent
    int reply_byte_limit = -1;          // after this many more bytes the radio falls silent
    std::map<int, int> failing_blocks;  // block -> the next n transfers of it get no answer
    bool no_front_cover = false;
    // A damaged send-only message is ignored, as a radio may do, instead of
    // refused: the PC then finds the line clear and takes it as accepted.
    bool ignore_damaged_send_only = false;
    // The next write of this front-cover word is accepted but not kept;
    // with word_never_kept, every write of it.
    int dropped_word_write = -1;
    bool word_never_kept = false;
    // After storing this many more blocks the radio falls silent (no_answer),
    // as one whose battery is pulled.
    int silent_after_blocks_stored = 0;
    // While a file of this name exists the radio is not on the bus (silent);
    // once it is gone, the radio then there is the image file's (reloaded),
    // as when one radio is taken off the box and the next put on.
    std::string absent_while;
};

// The adapter between the PC and the box, as a USB serial adapter behaves:
// every byte the PC receives (its echoes and the radio's bytes) reaches the
// program `echo_delay_us` after it was on the wire, plus up to `jitter_us`
// more (uniform, order kept). Zero for both is a local UART. And the host:
// every `stall_every`-th write or busy-line change holds the program up for
// `stall_us` once it is done, as a busy machine does.
//
// With `latency_timer_us` set, the adapter's chip holds received bytes until
// the next tick of a timer of that period (ticks at latency_phase_us plus
// whole periods; a negative phase is drawn at random when the port opens)
// and hands everything it holds over at once, in order: bursts, each byte
// 0 to one period late, as FTDI-type chips do. The delay and jitter above
// come on top. The port then reports the period (and the delay and jitter)
// as how long it may hold received bytes; without it, it reports 0.
struct Adapter {
    platform::Micros echo_delay_us = 0;
    platform::Micros jitter_us = 0;
    int stall_every = 0;
    platform::Micros stall_us = 0;
    platform::Micros latency_timer_us = 0;
    platform::Micros latency_phase_us = -1;
};
Adapter& adapter();

// How long the radio takes before it answers, from the last byte it heard.
// The defaults are well inside the PC's limits; a test may set them up to the
// limits (20 ms for a query reply, n + 6 ms for a block read's first group,
// 6 ms for later groups and acknowledges) to exercise those timeouts.
struct RadioTiming {
    platform::Micros query_us = 2000;
    platform::Micros block_us = 3000;
    platform::Micros next_group_us = 600;
    platform::Micros ack_us = 500;
};
RadioTiming& radio_timing();

// A message the radio acted on (accepted, answered or, for a block write,
// stored), with the time its last byte arrived.
struct Message {
    platform::Micros time;
    std::uint8_t bytes[4];
};

struct WireEvent {
    // COLLISION comes just before the ECHO or RADIO_BYTE that two bytes on
    // the wire at once made.
    enum Kind { PC_BYTE, ECHO, RADIO_BYTE, DTR, COLLISION };
    platform::Micros time;
    Kind kind;
    std::uint8_t value;  // the byte, or 0/1 for DTR
};

// Power-on state: the default radio (12 blocks, ROM version 0xF5, front cover
// version 4), no faults, empty logs, no image file. Does not install anything.
void reset();

// reset(), then loads `image_path` (empty: the default radio; a missing file
// is created from the default radio) and keeps it as the file written back
// whenever the radio's memory changes; installs the simulation on the serial
// seam for both COM ports. False with the reason in *error.
bool use_simulated_radio(const std::string& image_path, std::string* error);
// QN3300_SIM_VIRTUAL_TIME=1 in the environment: a command on the simulated
// radio runs on virtual time, so tests of whole commands take no wall time.
bool virtual_time_requested();

// Loads an image file into the radio's memory and remembers the path.
bool load_image(const std::string& path, std::string* error);
// The last failure to write the image back; empty when none.
const std::string& image_error();

const platform::SerialBackend& serial_backend();

Faults& faults();
// Block writes closer than 0.5 s, front-cover words closer than 0.1 s, and
// front-cover access (D8, DA, 5A) after controller block transfers without
// the FE/58 pair since: the radio ignored them (as a real one would not
// store or answer them) and counts them.
int pacing_violations();
void set_rom_version(std::uint8_t version, std::uint8_t second_byte = 0);
void set_front_cover_version(std::uint8_t version);
// 4 or 12; a 4-block radio has nothing beyond 0x01FF.
void set_block_count(int blocks);
int block_count();
std::uint8_t* controller_memory();   // CONTROLLER_BYTES
std::uint8_t* front_cover_memory();  // FRONT_COVER_BYTES
std::uint8_t* registers();           // the 256 controller registers

// Alignment. The radio's transmit key (bit 0 of registers 0x70 and 0x72):
// keying it clears bit 6 of register 0x8C, the radio's "still tuned" mark,
// as a real radio forgets its alignment frequency. The channel knob is
// register 0x54 as the radio reports it.
inline constexpr int KEYED_DUAL_CALL_REGISTER = 0x70, KEYED_REGISTER = 0x72;
inline constexpr int SYNTH_STEP_REGISTER = 0x8C, CHANNEL_REGISTER = 0x54;
inline constexpr std::uint8_t FREQUENCY_HELD = 0x40;
void set_transmit_keyed(bool keyed);
bool transmit_keyed();
void turn_channel_knob(int channel);  // any byte, as the register reports it
int channel_knob();
// The knob one click on: 1 .. the radio's channel count, then 1 again.
int next_knob_channel();
// The last squelch (opcode 28) and volume (27) values, -1 before any.
int live_squelch();
int live_volume();
// The last deviation message (opcode 32): selector and value.
std::uint8_t deviation_selector();
std::uint8_t deviation_value();
// What a service monitor would read as the transmit frequency, from the
// synthesizer registers (the prescaler guessed from the range register's
// UHF bit and the band registers' top bit).
double tuned_frequency_mhz();

// Bytes on the wire at once. The wire is open-collector: every receiver
// reads one byte, sampled in the bit cells of the byte that began first,
// with a 0 from either winning; the radio stops a reply it was talked over
// in (it can be asked for again), or a block read.
int collisions();

const std::vector<Message>& messages();
const std::vector<WireEvent>& wire_log();
void clear_logs();
// Logs are kept after reset(); use_simulated_radio turns them off.
void keep_logs(bool keep);

}  // namespace qn::sim
