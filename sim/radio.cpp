// The radio's side of the bus: it collects the PC's groups, refuses, answers,
// sends and stores codeplug blocks, and keeps its memory in the image file.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>

#include "sim/default_radio.h"
#include "sim/sim_internal.h"

namespace qn::sim {
namespace detail {
namespace {

// The radio's own timing, all well inside the PC's timeouts.
RadioTiming timing;
// A DTR rise within REPEAT_WINDOW_US of a reply that the PC follows with
// nothing for REPEAT_QUIET_US asks for the reply again; one followed by a
// message was a new claim. The window is wide enough for a USB adapter's
// round trip, by which the PC's request comes late; the quiet time is well
// over the 2.25 ms from a claim to its first byte. A new claim comes at
// least a millisecond after the PC let go of the line.
constexpr Micros REPEAT_WINDOW_US = 60'000;
constexpr Micros REPEAT_QUIET_US = 10'000;
constexpr Micros CLAIM_LOW_US = 900;
constexpr Micros GROUP_GAP_US = 5000;  // a group whose bytes stop this long is dropped
constexpr Micros TRANSFER_TIMEOUT_US = 20000;
constexpr Micros REFUSAL_HOLD_US = 100000;
constexpr std::uint8_t WRITE_ACK = 0x06;
constexpr std::uint8_t READ_ACK = 0x00;

enum class Kind { SEND_ONLY, QUERY, BLOCK_READ, BLOCK_WRITE, UNKNOWN };

constexpr std::uint8_t SEND_ONLY_OPCODES[] = {0x08, 0x17, 0x1C, 0x27, 0x28, 0x32, 0x42, 0x44,
                                              0x45, 0x52, 0x53, 0x55, 0x58, 0x5A, 0xFE};
constexpr std::uint8_t QUERY_OPCODES[] = {0x88, 0xB2, 0xD8, 0xDA};

Kind kind_of(std::uint8_t opcode) {
    auto in = [opcode](const auto& list) {
        return std::find(std::begin(list), std::end(list), opcode) != std::end(list);
    };
    if (in(SEND_ONLY_OPCODES)) return Kind::SEND_ONLY;
    if (in(QUERY_OPCODES)) return Kind::QUERY;
    if (opcode == 0xC3) return Kind::BLOCK_READ;
    if (opcode == 0x43) return Kind::BLOCK_WRITE;
    return Kind::UNKNOWN;
}

enum class State { IDLE, REPLIED, BLOCK_READ, BLOCK_WRITE };

Faults fault_set;
std::uint8_t controller[CONTROLLER_BYTES];
std::uint8_t front_cover[FRONT_COVER_BYTES];
std::uint8_t regs[256];
std::uint8_t front_cover_regs[256];
int blocks = 12;
std::string image_path;
std::string image_write_error;

State state = State::IDLE;
long token = 0;         // timers made for an earlier state are ignored
long repeat_token = 0;  // the last possible repeat request, as a negative timer token
Micros repeat_asked_at = 0;
std::uint8_t group[5];
int group_length = 0;
Micros last_byte_time = 0;
bool holding = false;
std::set<int> blocks_failed_this_claim;
std::uint8_t last_reply[4];
Micros reply_end = 0;
int transfer_address = 0;
int transfer_bytes = 0;
int groups_total = 0;
int groups_done = 0;
// With acks_on_second_try: the group (0 the header, k data group k) whose
// first try went unacknowledged.
int withheld_group = -1;

bool withhold_ack(int group_number) {
    if (fault_set.withheld_acks > 0) {
        --fault_set.withheld_acks;
        return true;
    }
    if (!fault_set.acks_on_second_try || withheld_group == group_number) return false;
    withheld_group = group_number;
    return true;
}
std::uint8_t staging[128];
std::uint8_t deviation_selector = 0x01;
std::uint8_t deviation_value = 0x00;
int live_squelch = -1, live_volume = -1;  // -1: none sent since power-on
std::uint32_t noise = 0x2545F491;

void enter(State s, Micros timeout_at = 0) {
    state = s;
    ++token;
    if (timeout_at) schedule_radio_timer(timeout_at, token);
}

// A refusal is held until the PC answers it, or for REFUSAL_HOLD_US.
void hold_busy(Micros t) {
    holding = true;
    enter(State::IDLE, t + REFUSAL_HOLD_US);
}

std::uint8_t next_noise() {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return std::uint8_t(noise >> 11);
}

// A reply group as the faults let it out.
Micros send_group(Micros start, const std::uint8_t* payload) {
    std::uint8_t g[5];
    std::memcpy(g, payload, 4);
    g[4] = crc8(g, 4);
    if (fault_set.garbage_replies > 0) {
        --fault_set.garbage_replies;
        for (auto& b : g) b = next_noise();
        if (g[4] == crc8(g, 4)) g[4] ^= 0x01;
    } else if (fault_set.bad_crc_replies > 0) {
        --fault_set.bad_crc_replies;
        g[4] ^= 0x5A;
    }
    return radio_transmit(start, g, 5);
}

void send_ack(Micros t) {
    radio_transmit(t + timing.ack_us, &WRITE_ACK, 1);
}

int memory_bytes() {
    return blocks * 128;
}

bool transfer_fits(int address, int n) {
    return n % 4 == 0 && n <= 128 && address + n <= memory_bytes();
}

// The first transfer of a failing block in each claim uses up one failure.
bool block_fails(int address) {
    int b = address / 128;
    auto it = fault_set.failing_blocks.find(b);
    if (blocks_failed_this_claim.count(b)) return true;
    if (it == fault_set.failing_blocks.end() || it->second <= 0) return false;
    --it->second;
    blocks_failed_this_claim.insert(b);
    return true;
}

bool save_image() {
    if (image_path.empty()) return true;
    std::uint8_t image[IMAGE_BYTES];
    std::memcpy(image, controller, CONTROLLER_BYTES);
    std::memcpy(image + CONTROLLER_BYTES, front_cover, FRONT_COVER_BYTES);
    std::string error;
    if (!write_image_file(image_path, image, &error)) {
        image_write_error = error;
        return false;
    }
    image_write_error.clear();
    return true;
}

// Returns false to refuse the message.
bool execute(const std::uint8_t* m) {
    switch (m[3]) {
        case 0x08:
            // The ROM version registers cannot be written.
            if (m[1] != 0x4E && m[1] != 0x4F) regs[m[1]] = m[2];
            return true;
        case 0x27:
            live_volume = m[2];
            return true;
        case 0x28:
            live_squelch = m[2];
            return true;
        case 0x32:
            deviation_selector = m[1];
            deviation_value = m[2];
            return true;
        case 0x5A: {
            if (fault_set.no_front_cover || m[0] >= 64) return true;  // nobody there to refuse
            if (fault_set.dropped_word_write == m[0]) {
                if (!fault_set.word_never_kept) fault_set.dropped_word_write = -1;
                return true;
            }
            std::uint8_t old_high = front_cover[2 * m[0]], old_low = front_cover[2 * m[0] + 1];
            front_cover[2 * m[0]] = m[1];
            front_cover[2 * m[0] + 1] = m[2];
            if ((old_high != m[1] || old_low != m[2]) && !save_image()) {
                front_cover[2 * m[0]] = old_high;
                front_cover[2 * m[0] + 1] = old_low;
                return false;
            }
            return true;
        }
        default:
            return true;
    }
}

void set_reply(std::uint8_t* reply, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2,
               std::uint8_t b3) {
    reply[0] = b0;
    reply[1] = b1;
    reply[2] = b2;
    reply[3] = b3;
}

// False when nobody answers this query.
bool answer(const std::uint8_t* m, std::uint8_t* reply) {
    switch (m[3]) {
        case 0x88:
            set_reply(reply, 0x00, m[1], regs[m[1]], 0x08);
            return true;
        case 0xB2:
            set_reply(reply, 0x00, deviation_selector, deviation_value, 0x32);
            return true;
        case 0xD8:
            if (fault_set.no_front_cover) return false;
            set_reply(reply, 0x00, m[1], front_cover_regs[m[1]], 0xD8);
            return true;
        case 0xDA:
            // In the form of the word-write message, so it can be sent back as one.
            if (fault_set.no_front_cover || m[1] >= 64) return false;
            set_reply(reply, m[1], front_cover[2 * m[1]], front_cover[2 * m[1] + 1], 0x5A);
            return true;
        default:
            return false;
    }
}

void send_next_read_group(Micros start) {
    std::uint8_t payload[4];
    std::memcpy(payload, controller + transfer_address + 4 * (groups_done - 1), 4);
    Micros end = send_group(start, payload);
    ++groups_done;
    enter(State::BLOCK_READ, end + TRANSFER_TIMEOUT_US);
}

// The radio needs 0.5 s between the starts of block writes and 0.1 s
// between front-cover words to store them. A message that comes sooner is
// not answered, and counted, so that a test can fail on it.
constexpr Micros BLOCK_WRITE_SPACING_US = 500'000;
constexpr Micros WORD_WRITE_SPACING_US = 100'000;
constexpr Micros SPACING_SLACK_US = 1'000;  // the PC's claim may vary a little
Micros last_block_write = -1;
Micros last_word_write = -1;
int violations = 0;

bool paced_too_closely(Micros t, const std::uint8_t* m) {
    Micros* last = m[3] == 0x43 ? &last_block_write : m[3] == 0x5A ? &last_word_write : nullptr;
    if (!last) return false;
    const Micros spacing = m[3] == 0x43 ? BLOCK_WRITE_SPACING_US : WORD_WRITE_SPACING_US;
    if (*last >= 0 && t - *last < spacing - SPACING_SLACK_US) {
        ++violations;
        return true;
    }
    return false;
}

// After controller block transfers the front cover is reached only through
// the FF FF FF FE, 00 54 A6 58 pair; front-cover access before it is not
// answered, and counted with the pacing faults. A fresh or reset radio needs
// no pair: the signalling deviation screen reads and writes its words
// without one.
bool front_cover_closed = false;
bool pair_opened = false;  // the last message acted on was the pair's FE

bool front_cover_out_of_order(const std::uint8_t* m) {
    const bool access = m[3] == 0xD8 || m[3] == 0xDA || m[3] == 0x5A;
    if (!access || !front_cover_closed) return false;
    ++violations;
    return true;
}

// Follows the order of the messages the radio acted on.
void acted_on_in_order(const std::uint8_t* m) {
    if (m[3] == 0xC3 || m[3] == 0x43) front_cover_closed = true;
    if (m[3] == 0x44 || (m[3] == 0x58 && pair_opened)) front_cover_closed = false;
    pair_opened = m[3] == 0xFE;
}

bool was_absent = false;

// The radio is off the bus while the switch file exists; the one that comes
// back may be another: its image is read afresh.
bool absent() {
    if (fault_set.absent_while.empty()) return false;
    std::error_code ignored;
    const bool now = std::filesystem::exists(fault_set.absent_while, ignored);
    if (was_absent && !now && !image_path.empty()) {
        std::string error;
        const std::string path = image_path;
        if (!load_image(path, &error)) return true;
    }
    was_absent = now;
    return now;
}

void on_message(Micros t, const std::uint8_t* m) {
    holding = false;
    enter(State::IDLE);
    Kind kind = kind_of(m[3]);
    if (crc8(m, 4) != m[4]) {
        // A damaged message is refused where the bus allows it, else ignored.
        if (kind == Kind::SEND_ONLY && fault_set.ignore_damaged_send_only) return;
        if (kind == Kind::SEND_ONLY || kind == Kind::UNKNOWN) hold_busy(t);
        return;
    }
    if (fault_set.no_answer || absent()) return;
    if (paced_too_closely(t, m)) return;  // the radio's way of reporting it: silence
    if (front_cover_out_of_order(m)) return;
    switch (kind) {
        case Kind::SEND_ONLY:
            if (fault_set.refusals > 0) {
                --fault_set.refusals;
                hold_busy(t);
                return;
            }
            if (!execute(m)) {
                hold_busy(t);
                return;
            }
            acted_on_in_order(m);
            if (m[3] == 0x5A) last_word_write = t;
            log_message(t, m);
            return;
        case Kind::QUERY:
            if (!answer(m, last_reply)) return;
            acted_on_in_order(m);
            if (fault_set.wrong_kind_replies > 0) {
                --fault_set.wrong_kind_replies;
                last_reply[3] ^= 0x01;  // a well-formed reply, but not of the kind asked for
            }
            log_message(t, m);
            reply_end = send_group(t + timing.query_us, last_reply);
            enter(State::REPLIED);
            return;
        case Kind::BLOCK_READ: {
            int address = m[0] * 256 + m[1];
            if (!transfer_fits(address, m[2]) || block_fails(address)) return;
            acted_on_in_order(m);
            log_message(t, m);
            transfer_address = address;
            transfer_bytes = m[2];
            groups_total = m[2] / 4 + 1;
            groups_done = 1;
            Micros end = send_group(t + timing.block_us, m);  // the header comes back first
            enter(State::BLOCK_READ, end + TRANSFER_TIMEOUT_US);
            return;
        }
        case Kind::BLOCK_WRITE: {
            int address = m[0] * 256 + m[1];
            if (!transfer_fits(address, m[2]) || block_fails(address)) return;
            if (withhold_ack(0)) return;
            acted_on_in_order(m);
            last_block_write = t;
            std::memcpy(last_reply, m, 4);  // the header, logged once the block is stored
            transfer_address = address;
            transfer_bytes = m[2];
            groups_total = m[2] / 4;
            groups_done = 0;
            send_ack(t);
            if (groups_total == 0) {
                log_message(t, m);
                return;
            }
            enter(State::BLOCK_WRITE, t + TRANSFER_TIMEOUT_US);
            return;
        }
        case Kind::UNKNOWN:
            hold_busy(t);
            return;
    }
}

void on_write_group(Micros t, const std::uint8_t* g) {
    if (crc8(g, 4) != g[4]) return;  // not acknowledged: the PC sends it again
    if (withhold_ack(groups_done + 1)) return;
    std::memcpy(staging + 4 * groups_done, g, 4);
    if (++groups_done < groups_total) {
        send_ack(t);
        enter(State::BLOCK_WRITE, t + TRANSFER_TIMEOUT_US);
        return;
    }
    std::uint8_t old[128];
    std::memcpy(old, controller + transfer_address, std::size_t(transfer_bytes));
    std::memcpy(controller + transfer_address, staging, std::size_t(transfer_bytes));
    if (std::memcmp(old, staging, std::size_t(transfer_bytes)) != 0 && !save_image()) {
        // A memory that cannot keep the block does not acknowledge it.
        std::memcpy(controller + transfer_address, old, std::size_t(transfer_bytes));
        --groups_done;
        return;
    }
    log_message(t, last_reply);
    send_ack(t);
    enter(State::IDLE);
    if (fault_set.silent_after_blocks_stored > 0 && --fault_set.silent_after_blocks_stored == 0)
        fault_set.no_answer = true;
}

void power_on_memory() {
    std::memcpy(controller, DEFAULT_RADIO_IMAGE, CONTROLLER_BYTES);
    std::memcpy(front_cover, DEFAULT_RADIO_IMAGE + CONTROLLER_BYTES, FRONT_COVER_BYTES);
    std::memset(regs, 0, sizeof regs);
    std::memset(front_cover_regs, 0, sizeof front_cover_regs);
    blocks = (controller[0x074] & 0x40) ? 12 : 4;
    regs[0x4F] = 0xF5;
    regs[0x4E] = 0x00;
    regs[0x54] = 0x01;
    front_cover_regs[0x4F] = 4;
}

}  // namespace

void radio_receives(Micros t, std::uint8_t byte) {
    if (state == State::BLOCK_READ) {
        // The PC's acknowledge of the last group; anything else is not one,
        // and the transfer runs out.
        if (byte != READ_ACK) return;
        if (groups_done == groups_total) {
            enter(State::IDLE);
        } else {
            send_next_read_group(t + timing.next_group_us);
        }
        return;
    }
    // A write transfer lasts while the PC keeps sending: a group it sends
    // again after a missing acknowledge may come well after the last one.
    if (state == State::BLOCK_WRITE) enter(State::BLOCK_WRITE, t + TRANSFER_TIMEOUT_US);
    if (group_length > 0 && t - last_byte_time > GROUP_GAP_US) group_length = 0;
    last_byte_time = t;
    group[group_length++] = byte;
    if (group_length < 5) return;
    group_length = 0;
    if (state == State::BLOCK_WRITE) {
        on_write_group(t, group);
    } else {
        on_message(t, group);
    }
}

bool radio_sees_dtr_rise(Micros t, Micros low_for) {
    if (state == State::REPLIED && t - reply_end <= REPEAT_WINDOW_US) {
        repeat_asked_at = t;
        schedule_radio_timer(t + REPEAT_QUIET_US, -++repeat_token);
    }
    if (holding) {
        holding = false;  // the PC saw the refusal and sends the message again
        return false;
    }
    if (low_for < CLAIM_LOW_US) return false;
    group_length = 0;
    blocks_failed_this_claim.clear();
    withheld_group = -1;
    enter(State::IDLE);
    return true;
}

void radio_timer(Micros now, long t) {
    if (t < 0) {
        // A possible repeat request: answered while nothing else has come.
        if (-t == repeat_token && (state == State::IDLE || state == State::REPLIED) &&
            group_length == 0 && pc_holds_busy() && pc_last_byte_start() < repeat_asked_at) {
            reply_end = send_group(now, last_reply);
            enter(State::REPLIED);
        }
        return;
    }
    if (t != token) return;
    holding = false;
    group_length = 0;
    enter(State::IDLE);
}

bool radio_holds_busy() {
    return holding;
}

void radio_lost_the_bus(Micros t) {
    // A reply can still be asked for again; a block read is over.
    if (state == State::REPLIED) {
        reply_end = t;
        return;
    }
    if (state == State::BLOCK_READ) enter(State::IDLE);
}

void reset_radio_state() {
    fault_set = Faults{};
    was_absent = false;
    power_on_memory();
    image_path.clear();
    image_write_error.clear();
    state = State::IDLE;
    token = 0;
    repeat_token = 0;
    repeat_asked_at = 0;
    group_length = 0;
    holding = false;
    blocks_failed_this_claim.clear();
    withheld_group = -1;
    deviation_selector = 0x01;
    deviation_value = 0x00;
    live_squelch = live_volume = -1;
    noise = 0x2545F491;
    last_block_write = last_word_write = -1;
    violations = 0;
    front_cover_closed = pair_opened = false;
    timing = RadioTiming{};
}

std::uint8_t crc8(const std::uint8_t* bytes, int count) {
    std::uint8_t crc = 0;
    for (int i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xCF : crc >> 1;
    }
    return crc;
}

}  // namespace detail

void reset() {
    detail::reset_box();
    detail::reset_radio_state();
    keep_logs(true);
}

bool load_image(const std::string& path, std::string* error) {
    std::uint8_t image[IMAGE_BYTES];
    bool missing = false;
    if (!detail::read_image_file(path, image, &missing, error)) return false;
    detail::image_path = path;
    if (missing) {
        // A new image file starts as the default radio.
        if (detail::save_image()) return true;
        if (error) *error = detail::image_write_error;
        return false;
    }
    std::memcpy(detail::controller, image, CONTROLLER_BYTES);
    std::memcpy(detail::front_cover, image + CONTROLLER_BYTES, FRONT_COVER_BYTES);
    detail::blocks = (detail::controller[0x074] & 0x40) ? 12 : 4;
    return true;
}

bool use_simulated_radio(const std::string& path, std::string* error) {
    reset();
    keep_logs(false);
    if (!path.empty() && !load_image(path, error)) return false;
    platform::use_serial_backend(serial_backend());
    return true;
}

bool virtual_time_requested() {
    const char* v = std::getenv("QN3300_SIM_VIRTUAL_TIME");
    return v && std::string_view(v) == "1";
}

RadioTiming& radio_timing() {
    return detail::timing;
}

int pacing_violations() {
    return detail::violations;
}

const std::string& image_error() {
    return detail::image_write_error;
}
Faults& faults() {
    return detail::fault_set;
}

void set_rom_version(std::uint8_t version, std::uint8_t second_byte) {
    detail::regs[0x4F] = version;
    detail::regs[0x4E] = second_byte;
}

void set_front_cover_version(std::uint8_t version) {
    detail::front_cover_regs[0x4F] = version;
}
void set_block_count(int b) {
    detail::blocks = b == 4 ? 4 : 12;
}
int block_count() {
    return detail::blocks;
}
std::uint8_t* controller_memory() {
    return detail::controller;
}
std::uint8_t* front_cover_memory() {
    return detail::front_cover;
}
std::uint8_t* registers() {
    return detail::regs;
}

void set_transmit_keyed(bool keyed) {
    auto& r = detail::regs;
    const bool was = (r[KEYED_REGISTER] & 1) != 0;
    for (int reg : {KEYED_REGISTER, KEYED_DUAL_CALL_REGISTER})
        r[reg] = std::uint8_t(keyed ? (r[reg] | 1) : (r[reg] & ~1));
    // Keying up makes the radio forget the frequency it was tuned to.
    if (keyed && !was) r[SYNTH_STEP_REGISTER] &= std::uint8_t(~FREQUENCY_HELD);
}
bool transmit_keyed() {
    return (detail::regs[KEYED_REGISTER] & 1) != 0;
}
void turn_channel_knob(int channel) {
    detail::regs[CHANNEL_REGISTER] = std::uint8_t(channel);
}
int channel_knob() {
    return detail::regs[CHANNEL_REGISTER];
}
int next_knob_channel() {
    const int channels = detail::controller[0x079] + 1;
    const int now = channel_knob();
    return now >= 1 && now < channels && now < 98 ? now + 1 : 1;
}
int live_squelch() {
    return detail::live_squelch;
}
int live_volume() {
    return detail::live_volume;
}
std::uint8_t deviation_selector() {
    return detail::deviation_selector;
}
std::uint8_t deviation_value() {
    return detail::deviation_value;
}

double tuned_frequency_mhz() {
    const auto& r = detail::regs;
    const int b = ((r[0x8D] - 0x28) << 8) | r[0x8E];
    const int a = r[0x8F];
    const int p = (r[0x7B] & 0x80) ? ((r[0x90] & 0x04) ? 123 : 61) : ((r[0x90] & 0x04) ? 127 : 63);
    const int step = r[SYNTH_STEP_REGISTER] == 0x43 ? 6250 : 5000;
    return double(step) * double((p + 1) * a + p * b) / 1e6;
}

}  // namespace qn::sim
