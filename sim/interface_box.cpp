// The interface box and the wire: the PC's side of the serial seam.
#include <algorithm>
#include <deque>
#include <limits>
#include <queue>
#include <vector>

#include "sim/sim_internal.h"

namespace qn::sim {
namespace detail {
namespace {

enum class EventKind {
    FRAME_ENDS,           // a byte's stop bit is over: both ends take what the wire carried
    PC_PROGRAM_RECEIVES,  // through the adapter, late
    RADIO_TIMER
};

struct Event {
    Micros time;
    long sequence;  // keeps events of one instant in the order they were made
    EventKind kind;
    long value;  // the byte, the frame's number or the timer's token
    bool operator>(const Event& o) const {
        return time != o.time ? time > o.time : sequence > o.sequence;
    }
};

std::priority_queue<Event, std::vector<Event>, std::greater<Event>> events;
long next_sequence = 0;
// What the program has received and not yet read, with when it arrived.
struct Received {
    std::uint8_t byte;
    Micros arrived;
};
std::deque<Received> pc_rx;
Micros last_arrival = -1;
bool port_open = false;
bool pc_dtr = false;
Micros dtr_low_since = std::numeric_limits<Micros>::min() / 2;
Micros pc_tx_free = 0;     // the PC's shift register is busy until then
Micros radio_tx_free = 0;  // the radio's likewise
int bytes_since_claim = 0;
bool claim_loses_bytes = true;  // Faults::lost_claims had not run out at the claim
// A byte already on its way when the PC claims the bus belongs to the
// exchange before; the radio does not take it as the start of a new group.
Micros last_claim = std::numeric_limits<Micros>::min() / 2;

Adapter adapter_model;
Micros last_delivery = 0;  // the adapter keeps the order of bytes
std::uint32_t jitter_state = 0x9E3779B9;
std::uint32_t phase_state = 0x2545F491;
std::uint32_t drawn_phase = 0;  // the latency timer's phase when none is set

std::uint32_t next_random(std::uint32_t* state) {
    *state ^= *state << 13;
    *state ^= *state >> 17;
    *state ^= *state << 5;
    return *state;
}

// When a byte that was on the wire at `t` reaches the program.
Micros delivery_time(Micros t) {
    const Micros period = adapter_model.latency_timer_us;
    if (period > 0) {
        const Micros phase = adapter_model.latency_phase_us >= 0
                                 ? adapter_model.latency_phase_us % period
                                 : Micros(drawn_phase % std::uint32_t(period));
        // The first tick at or after t.
        const Micros since = ((t - phase) % period + period) % period;
        if (since != 0) t += period - since;
    }
    t += adapter_model.echo_delay_us;
    if (adapter_model.jitter_us > 0)
        t += Micros(next_random(&jitter_state) % std::uint32_t(adapter_model.jitter_us + 1));
    return t;
}

bool keep = true;
std::vector<WireEvent> wire;
std::vector<Message> acted_on;

void schedule(Micros t, EventKind kind, long value) {
    events.push(Event{t, next_sequence++, kind, value});
}

// The wire. Members drive it open-collector: a 0 from anyone wins, so two
// bytes on it at once reach every receiver as one damaged byte, sampled in
// the bit cells of the one that began first; the later one's start bit is
// lost in it. Frames are kept until no new one can overlap them.
enum class Sender { PC, RADIO, OTHER };
struct Frame {
    Micros start;
    std::uint8_t value;
    Sender sender;
    std::uint8_t radio_hears_xor;  // noise at the radio's end only
    bool cancelled;                // the radio stopped before this byte
};
std::deque<Frame> frames;
long first_frame = 0;  // the number of frames.front()
int collision_count = 0;

void put_on_wire(Micros start, std::uint8_t value, Sender sender, std::uint8_t radio_xor = 0) {
    frames.push_back(Frame{start, value, sender, radio_xor, false});
    schedule(start + BYTE_TIME_US, EventKind::FRAME_ENDS, first_frame + long(frames.size()) - 1);
}

Frame& frame(long number) {
    return frames[std::size_t(number - first_frame)];
}

// A frame's level at `t`: idle high outside it, the start bit low, the data
// least significant bit first, the stop bit high.
int level(const Frame& f, Micros t) {
    if (f.cancelled || t < f.start || t >= f.start + BYTE_TIME_US) return 1;
    const Micros cell = (t - f.start) * 10 / BYTE_TIME_US;
    if (cell == 0) return 0;
    if (cell == 9) return 1;
    return (f.value >> (cell - 1)) & 1;
}

bool overlap(const Frame& a, const Frame& b) {
    return !b.cancelled && a.start < b.start + BYTE_TIME_US && b.start < a.start + BYTE_TIME_US;
}

// What a receiver synchronised on frame `number` reads: false when another
// byte began before it, so that it is part of that byte's reading.
bool read_wire(long number, std::uint8_t* value, bool* collided) {
    const Frame& f = frame(number);
    *collided = false;
    for (long n = first_frame; n < first_frame + long(frames.size()); ++n) {
        if (n == number || !overlap(f, frame(n))) continue;
        if (frame(n).start < f.start || (frame(n).start == f.start && n < number)) return false;
        *collided = true;
    }
    if (!*collided) {
        *value = f.value;
        return true;
    }
    std::uint8_t v = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const Micros mid = f.start + (2 * (bit + 1) + 1) * BYTE_TIME_US / 20;
        int wire_level = 1;
        for (long n = first_frame; n < first_frame + long(frames.size()); ++n)
            if (overlap(f, frame(n))) wire_level &= level(frame(n), mid);
        v = std::uint8_t(v | (wire_level << bit));
    }
    *value = v;
    return true;
}

// The radio hears its own bytes too; one that came back different was
// talked over, and it stops sending.
void radio_talked_over(Micros t) {
    for (Frame& f : frames)
        if (f.sender == Sender::RADIO && f.start >= t) f.cancelled = true;
    radio_tx_free = std::min(radio_tx_free, t);
    radio_lost_the_bus(t);
}

void frame_ends(Micros t, long number) {
    Frame& f = frame(number);
    if (f.cancelled) return;
    std::uint8_t value = 0;
    bool collided = false;
    if (!read_wire(number, &value, &collided)) {
        if (f.sender == Sender::RADIO) radio_talked_over(t);
        return;
    }
    if (collided) {
        ++collision_count;
        log_wire(t, WireEvent::COLLISION, value);
    }
    log_wire(t, f.sender == Sender::PC ? WireEvent::ECHO : WireEvent::RADIO_BYTE, value);
    const Micros at = delivery_time(t);
    if (at == t && last_delivery <= t) {
        pc_rx.push_back(Received{value, t});
    } else {
        last_delivery = std::max(at, last_delivery);
        schedule(last_delivery, EventKind::PC_PROGRAM_RECEIVES, value);
    }
    if (f.sender == Sender::RADIO) {
        if (value != f.value) radio_talked_over(t);
    } else if (f.start >= last_claim) {
        radio_receives(t, std::uint8_t(value ^ f.radio_hears_xor));
    }
}

void forget_old_frames(Micros now) {
    while (!frames.empty() && frames.front().start + 3 * BYTE_TIME_US < now) {
        frames.pop_front();
        ++first_frame;
    }
}

// Runs everything on the wire up to `now`, in order.
void run_until(Micros now) {
    while (!events.empty() && events.top().time <= now) {
        Event e = events.top();
        events.pop();
        switch (e.kind) {
            case EventKind::FRAME_ENDS:
                frame_ends(e.time, e.value);
                break;
            case EventKind::PC_PROGRAM_RECEIVES:
                pc_rx.push_back(Received{std::uint8_t(e.value), e.time});
                break;
            case EventKind::RADIO_TIMER:
                radio_timer(e.time, e.value);
                break;
        }
    }
    forget_old_frames(now);
}

Micros now() {
    Micros t = platform::now_us();
    run_until(t);
    return t;
}

bool box_open(int) {
    now();
    drawn_phase = next_random(&phase_state);
    port_open = true;
    pc_dtr = false;
    return true;
}

void box_close() {
    now();
    port_open = false;
    pc_dtr = false;
}

bool box_is_open() {
    return port_open;
}

void put_pc_byte(std::uint8_t byte) {
    Micros t = now();
    log_wire(t, WireEvent::PC_BYTE, byte);
    int index = ++bytes_since_claim;
    Micros start = std::max(t, pc_tx_free);
    pc_tx_free = start + BYTE_TIME_US;
    const Faults& f = faults();
    if (f.no_interface) return;
    if (claim_loses_bytes && index >= f.lost_from && index < f.lost_from + f.lost_count) return;
    const std::uint8_t on_wire = index == f.corrupt_byte ? std::uint8_t(byte ^ 0x10) : byte;
    put_on_wire(start, on_wire, Sender::PC, index == f.damaged_at_radio ? 0x10 : 0);
    if (index == f.other_member_at)
        put_on_wire(start + f.other_member_offset_us, f.other_member_byte, Sender::OTHER);
}

int writes_since_stall = 0;

void host_stall() {
    if (adapter_model.stall_every <= 0 || ++writes_since_stall < adapter_model.stall_every) return;
    writes_since_stall = 0;
    platform::sleep_until_us_quietly(platform::now_us() + adapter_model.stall_us);
}

void box_write_one(std::uint8_t byte) {
    put_pc_byte(byte);
    host_stall();
}

int box_write_bytes(const std::uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) put_pc_byte(bytes[i]);
    host_stall();
    return count;
}

// Bytes written that have not begun on the wire are dropped; the one being
// shifted out finishes.
void box_flush_output() {
    const Micros t = now();
    Micros busy_until = t;
    for (Frame& f : frames) {
        if (f.sender != Sender::PC || f.cancelled) continue;
        if (f.start > t)
            f.cancelled = true;
        else
            busy_until = std::max(busy_until, f.start + BYTE_TIME_US);
    }
    pc_tx_free = std::min(pc_tx_free, busy_until);
}

Micros box_receive_hold() {
    if (adapter_model.latency_timer_us <= 0) return 0;
    return adapter_model.latency_timer_us + adapter_model.echo_delay_us + adapter_model.jitter_us;
}

bool box_wait_rx(Micros deadline) {
    for (;;) {
        Micros t = now();
        if (!pc_rx.empty()) return true;
        if (t >= deadline) return false;
        Micros next = events.empty() ? deadline : std::min(deadline, events.top().time);
        platform::sleep_until_us_quietly(next);
    }
}

int box_read_byte() {
    now();
    if (pc_rx.empty()) return -1;
    const Received r = pc_rx.front();
    pc_rx.pop_front();
    last_arrival = r.arrived;
    return r.byte;
}

Micros box_last_arrival() {
    return last_arrival;
}

bool box_tx_ready() {
    Micros t = now();
    // The holding register empties as soon as the shift register takes the byte.
    return !faults().tx_stuck && t >= pc_tx_free - BYTE_TIME_US;
}

void box_set_dtr(bool asserted) {
    Micros t = now();
    if (asserted == pc_dtr) return;
    pc_dtr = asserted;
    log_wire(t, WireEvent::DTR, asserted);
    if (!asserted) {
        dtr_low_since = t;
    } else if (!faults().no_interface && radio_sees_dtr_rise(t, t - dtr_low_since)) {
        bytes_since_claim = 0;
        last_claim = t;
        Faults& f = faults();
        claim_loses_bytes = f.lost_claims != 0;
        if (f.lost_claims > 0) --f.lost_claims;
    }
    host_stall();
}

bool box_read_ri() {
    now();
    if (faults().no_interface) return false;
    return pc_dtr || radio_holds_busy() || faults().bus_held;
}

std::string box_last_error() {
    return {};
}

const platform::SerialBackend backend{
    box_open,        box_close,        box_is_open,      box_write_one,   box_wait_rx,
    box_read_byte,   box_tx_ready,     box_set_dtr,      box_read_ri,     box_last_error,
    box_write_bytes, box_last_arrival, box_flush_output, box_receive_hold};

}  // namespace

Micros radio_transmit(Micros start, const std::uint8_t* bytes, int count) {
    start = std::max(start, radio_tx_free);
    Faults& f = faults();
    for (int k = 0; k < count; ++k) {
        if (f.reply_byte_limit == 0) break;
        if (f.reply_byte_limit > 0) --f.reply_byte_limit;
        put_on_wire(start + k * BYTE_TIME_US, bytes[k], Sender::RADIO);
    }
    radio_tx_free = start + count * BYTE_TIME_US;
    return radio_tx_free;
}

void schedule_radio_timer(Micros t, long token) {
    schedule(t, EventKind::RADIO_TIMER, token);
}

bool pc_holds_busy() {
    return pc_dtr;
}

Micros pc_last_byte_start() {
    return pc_tx_free - BYTE_TIME_US;
}

void reset_box() {
    events = {};
    pc_rx.clear();
    last_arrival = -1;
    port_open = false;
    pc_dtr = false;
    dtr_low_since = std::numeric_limits<Micros>::min() / 2;
    pc_tx_free = radio_tx_free = 0;
    bytes_since_claim = 0;
    last_claim = std::numeric_limits<Micros>::min() / 2;
    adapter_model = Adapter{};
    last_delivery = 0;
    jitter_state = 0x9E3779B9;
    phase_state = 0x2545F491;
    drawn_phase = 0;
    claim_loses_bytes = true;
    writes_since_stall = 0;
    frames.clear();
    first_frame = 0;
    collision_count = 0;
    wire.clear();
    acted_on.clear();
}

bool logging() {
    return keep;
}

void log_wire(Micros t, WireEvent::Kind kind, std::uint8_t value) {
    if (keep) wire.push_back(WireEvent{t, kind, value});
}

void log_message(Micros t, const std::uint8_t* bytes) {
    if (keep) acted_on.push_back(Message{t, {bytes[0], bytes[1], bytes[2], bytes[3]}});
}

}  // namespace detail

const platform::SerialBackend& serial_backend() {
    return detail::backend;
}
Adapter& adapter() {
    return detail::adapter_model;
}
const std::vector<Message>& messages() {
    return detail::acted_on;
}
const std::vector<WireEvent>& wire_log() {
    return detail::wire;
}
int collisions() {
    return detail::collision_count;
}

void clear_logs() {
    detail::wire.clear();
    detail::acted_on.clear();
}

void keep_logs(bool k) {
    detail::keep = k;
    if (!k) clear_logs();
}

}  // namespace qn::sim
