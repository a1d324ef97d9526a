// How much time the bus driver and the simulated radio cost.
//
// BM_BusCrc8 and BM_ReadCodeplugOverSim run on the virtual clock: the CPU
// cost alone, the figure that keeps end-to-end flow tests fast.
//
// BM_ReadRadio, BM_ProgramRadio and BM_ProgramRadioAndVerify run the whole
// flows against the simulated radio on the real clock, as `--simulate` does,
// on an idle machine (/0), with every core busy (/1) and through a slow
// adapter (/2), and set the wall
// time beside the least the wire and the mandated pauses allow (see
// measure() for the counters). The simulated radio's own turnaround is
// shown apart (radio_ms) and counted in the ratio.
//
// BM_ProgramRadio and BM_ProgramRadioAndVerify write every block and word
// (program_everything); BM_ProgramOneChannel programs, with the verify, a
// radio read in this run after one channel was changed, which writes only
// what differs (its x_full: the wall time over BM_ProgramRadioAndVerify's
// on the same machine load). BM_ProgramUnreadRadio programs a radio not
// read in this run, everything written, with the read and backup made
// before, as the workbench makes them; BM_ProgramUnreadRadioOneChannel the
// same after a one-channel change, which that read lets it write alone.
// These run idle (/0) and with every core busy (/1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "archive/radio_backups.h"
#include "flows/flows.h"
#include "flows/radio_hooks.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "sim/sim.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"
#include "workspace/frequency.h"

namespace {

void BM_BusCrc8(benchmark::State& state) {
    std::uint8_t crc = 0;
    std::uint8_t byte = 0;
    for (auto _ : state) {
        crc = qn::bus_crc8(crc, byte++);
        benchmark::DoNotOptimize(crc);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusCrc8);

void BM_ReadCodeplugOverSim(benchmark::State& state) {
    qn::platform::use_clock(qn::platform::virtual_clock());
    std::string error;
    qn::sim::use_simulated_radio("", &error);
    qn::serial_bus_init();
    qn::timer_calibrate();
    std::uint8_t image[1536];
    for (auto _ : state) {
        for (int b = 0; b < qn::CONTROLLER_BLOCKS; ++b) {
            if (qn::read_controller_block(b, image) != qn::BusResult::ok)
                state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(state.iterations() * 1536);
}
BENCHMARK(BM_ReadCodeplugOverSim)->Unit(benchmark::kMillisecond);

// The claim of every transaction: the idle line confirmed after 1 ms, the
// busy input checked 0.25 ms after our own, then 2 ms before the first byte.
constexpr double CLAIM_MS = 1.0 + 0.25 + 2.0;
constexpr double BYTE_MS = double(qn::sim::BYTE_TIME_US) / 1000.0;
constexpr double REFUSAL_WAIT_MS = 3.0;
// The simulated radio's delays before it answers (sim/radio.cpp).
constexpr double QUERY_TURNAROUND_MS = 2.0;
constexpr double BLOCK_TURNAROUND_MS = 3.0;
constexpr double NEXT_GROUP_TURNAROUND_MS = 0.6;
constexpr double ACK_TURNAROUND_MS = 0.5;
// The flows' mandated pauses.
constexpr double BLOCK_PACE_MS = 500.0;
constexpr double WORD_PACE_MS = 100.0;
constexpr double PROBE_PAUSE_MS = 250.0;
constexpr double FRONT_COVER_GAP_MS = 500.0;
constexpr double ROM_VERSION_PAUSE_MS = 2500.0;

// The least a message can take, from the bus and pauses alone (`bus`) and
// from the simulated radio's turnaround (`radio`).
struct Cost {
    double bus = 0, radio = 0;
};

Cost cost_of(const qn::sim::Message& m) {
    const int op = m.bytes[3];
    const int groups = m.bytes[2] / 4 + 1;
    switch (op) {
        case 0x88:
        case 0xB2:
        case 0xD8:
        case 0xDA:
            return {CLAIM_MS + 10 * BYTE_MS, QUERY_TURNAROUND_MS};
        case 0xC3:  // header, the groups and an acknowledge for each
            return {CLAIM_MS + (5 + groups * 6) * BYTE_MS,
                    BLOCK_TURNAROUND_MS + (groups - 1) * NEXT_GROUP_TURNAROUND_MS};
        case 0x43:  // the groups and the radio's acknowledge of each
            return {CLAIM_MS + groups * 6 * BYTE_MS, groups * ACK_TURNAROUND_MS};
        default:
            return {CLAIM_MS + 5 * BYTE_MS + REFUSAL_WAIT_MS, 0};
    }
}

// The minimum of a whole flow from what the radio acted on: every message's
// cost, except that a block write is paced to BLOCK_PACE_MS from its start
// (its transfer lies inside that), and each word write is followed by
// WORD_PACE_MS; plus the flow's own pauses.
Cost minimum_of_flow(double pauses_ms) {
    Cost total{pauses_ms, 0};
    for (const auto& m : qn::sim::messages()) {
        Cost c = cost_of(m);
        if (m.bytes[3] == 0x43) c = {BLOCK_PACE_MS, 0};
        if (m.bytes[3] == 0x5A) c.bus += WORD_PACE_MS;
        total.bus += c.bus;
        total.radio += c.radio;
    }
    return total;
}

// Answers every box of the flows with F8.
int key_f8() {
    return qn::key::F8;
}
bool no_key_waiting() {
    return false;
}
void no_keys_to_drop() {}
const qn::platform::KeyboardBackend F8_KEYBOARD{key_f8, no_key_waiting, no_keys_to_drop, nullptr};

void start_real_time_sim() {
    static bool buffers = qn::allocate_program_buffers();
    (void)buffers;
    qn::platform::use_keyboard(F8_KEYBOARD);
    qn::platform::use_clock(qn::platform::real_clock());
    std::string error;
    qn::sim::use_simulated_radio("", &error);
    qn::sim::keep_logs(true);
    qn::serial_bus_init();
    qn::timer_calibrate();
    qn::install_radio_hooks({});
}

// Every core busy with arithmetic for the life of the object: the loaded machine.
class Load {
public:
    explicit Load(bool on) {
        if (!on) return;
        const unsigned n = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i) {
            threads_.emplace_back([this] {
                volatile std::uint64_t x = 1;
                while (!stop_.load(std::memory_order_relaxed)) x = x * 6364136223846793005u + 1;
            });
        }
    }
    ~Load() {
        stop_ = true;
        for (auto& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// Runs `flow` once per iteration on the real clock, beside the minimum;
// `prepare` runs before each, outside the measurement.
//   minimum_ms   wire bytes, claims, refusal waits and mandated pauses
//   radio_ms     the simulated radio's modelled turnaround
//   wall_ms      measured wall time
//   ratio        wall / (minimum + radio): 1.00 is the wire's own speed
//   cpu_ms       CPU time of the process per transfer (the load threads' own
//                time is not counted: measured on this thread)
//   collisions   bytes the driver put on the wire over another's, per transfer
//   violations   messages the radio ignored for coming too soon or out of order
//   blocks, words  controller blocks and front-cover words written
template <typename Prepare, typename Flow>
void measure(benchmark::State& state, double pauses_ms, Prepare prepare, Flow flow) {
    start_real_time_sim();
    Load load(state.range(0) == 1);
    double wall_ms = 0, cpu_ms = 0, min_ms = 0, radio_ms = 0, collisions = 0, violations = 0;
    double blocks = 0, words = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qn::sim::reset();
        if (state.range(0) == 2) qn::sim::adapter() = qn::sim::Adapter{2500, 1000};
        qn::serial_bus_init();
        qn::init_workspace_defaults(*qn::workspace);
        qn::save_workspace_snapshot(qn::workspace_snapshot, *qn::workspace);
        prepare(state);
        qn::sim::keep_logs(true);
        state.ResumeTiming();
        auto wall0 = std::chrono::steady_clock::now();
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        if (!flow()) state.SkipWithError("flow failed");
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        auto wall1 = std::chrono::steady_clock::now();
        wall_ms += std::chrono::duration<double, std::milli>(wall1 - wall0).count();
        cpu_ms += (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6;
        Cost m = minimum_of_flow(pauses_ms);
        min_ms += m.bus;
        radio_ms += m.radio;
        collisions += qn::sim::collisions();
        violations += qn::sim::pacing_violations();
        for (const auto& m : qn::sim::messages()) {
            blocks += m.bytes[3] == 0x43;
            words += m.bytes[3] == 0x5A;
        }
    }
    const double n = double(state.iterations());
    state.counters["minimum_ms"] = min_ms / n;
    state.counters["radio_ms"] = radio_ms / n;
    state.counters["wall_ms"] = wall_ms / n;
    state.counters["ratio"] = wall_ms / (min_ms + radio_ms);
    state.counters["cpu_ms"] = cpu_ms / n;
    state.counters["collisions"] = collisions / n;
    state.counters["violations"] = violations / n;
    state.counters["blocks"] = blocks / n;
    state.counters["words"] = words / n;
    qn::platform::use_clock(qn::platform::virtual_clock());
}

// READ RADIO of the default radio: 12 blocks, the 2.5 s pause before the
// ROM version, the front cover's 64 words.
void BM_ReadRadio(benchmark::State& state) {
    measure(
        state, ROM_VERSION_PAUSE_MS, [](benchmark::State&) {},
        [] {
            qn::ScreenTexts texts;
            return qn::read_codeplug(texts, "") == qn::BusResult::ok;
        });
}

// The wall time of the full program with the verify, by machine load, for
// the one-channel program's ratio.
double full_program_ms[3] = {};

// PROGRAM RADIO of what was just read, without and with the verify, every
// block and word written. The workspace is read first, outside the
// measurement.
template <bool VERIFY>
void BM_ProgramRadio(benchmark::State& state) {
    measure(
        state, 2 * PROBE_PAUSE_MS + FRONT_COVER_GAP_MS,
        [](benchmark::State& s) {
            qn::sim::keep_logs(false);
            qn::ScreenTexts texts;
            if (qn::read_codeplug(texts, "") != qn::BusResult::ok) s.SkipWithError("read failed");
        },
        [] {
            qn::verify_after_programming = VERIFY;
            qn::program_everything = true;
            qn::ScreenTexts texts;
            const bool ok =
                qn::program_codeplug(texts, "").code == qn::result_code(qn::ScreenResult::ok);
            qn::verify_after_programming = true;
            qn::program_everything = false;
            return ok;
        });
    if (VERIFY) full_program_ms[state.range(0)] = state.counters["wall_ms"];
}

// Fills the workspace from the radio, outside the measurement.
void read_workspace(benchmark::State& state) {
    qn::sim::keep_logs(false);
    qn::ScreenTexts texts;
    if (qn::read_codeplug(texts, "") != qn::BusResult::ok) state.SkipWithError("read failed");
}

// Channel 1 moved by 25 kHz: the bytes of one channel, and a check over
// them, differ from the radio's.
void change_one_channel(benchmark::State& state) {
    qn::Workspace& ws = *qn::workspace;
    std::uint8_t* record = qn::channel_record(ws, 1);
    const std::string rx(qn::field_text(ws, qn::channel_field(1, qn::chf::rx_frequency)));
    const std::string moved = std::to_string(std::stol(rx) + 2500);
    if (qn::check_frequency_rules(std::stod(moved) / 1e5, moved, false, record,
                                  qn::field_char(ws, qn::wsf::bandsplit)) != qn::FREQUENCY_ACCEPTED)
        state.SkipWithError("the moved frequency was refused");
    qn::set_field(ws, qn::channel_field(1, qn::chf::rx_frequency), moved);
}

bool program_with_verify() {
    qn::ScreenTexts texts;
    return qn::program_codeplug(texts, "").code == qn::result_code(qn::ScreenResult::ok);
}

// Backups and the service log into a scratch directory of this run.
void install_backups() {
    static const std::string root = [] {
        char name[] = "/tmp/qn3300-bench-XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made ? made : "/tmp");
    }();
    setenv("XDG_STATE_HOME", root.c_str(), 1);
    qn::backup_settings = qn::BackupSettings{};
    qn::backup_settings.root = root + "/backups";
    qn::install_radio_backups();
    qn::forget_radios_read();
}

void BM_ProgramOneChannel(benchmark::State& state) {
    measure(
        state, 2 * PROBE_PAUSE_MS + FRONT_COVER_GAP_MS,
        [](benchmark::State& s) {
            read_workspace(s);
            change_one_channel(s);
        },
        program_with_verify);
    const double full = full_program_ms[state.range(0)];
    if (full > 0) state.counters["x_full"] = state.counters["wall_ms"] / full;
}

// The read before programming needs no pause of its own: the ROM version
// it decodes with was read moments before.
template <bool ONE_CHANNEL>
void BM_ProgramUnreadRadio(benchmark::State& state) {
    constexpr bool one_channel = ONE_CHANNEL;
    measure(
        state, 2 * PROBE_PAUSE_MS + FRONT_COVER_GAP_MS,
        [](benchmark::State& s) {
            read_workspace(s);
            if (one_channel) change_one_channel(s);
            install_backups();
        },
        [] {
            qn::program_everything = !one_channel;
            const bool ok = program_with_verify();
            qn::program_everything = false;
            qn::install_radio_hooks({});
            return ok;
        });
}

void idle_and_busy(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

// Argument 0: an idle machine; 1: every core busy; 2: idle, through a USB
// adapter whose bytes come 2.5 to 3.5 ms late (the minimum does not count
// that, so the ratio shows what such an adapter costs).
void on_each_machine(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}
BENCHMARK(BM_ReadRadio)->Apply(on_each_machine);

// READ RADIO through an adapter whose latency timer (the argument, in
// microseconds) hands received bytes over in bursts at its ticks, at a random
// phase each time; vs_1ms is the wall time against the 1 ms timer's in the
// same run. Every acknowledged group of a block read costs at least one tick.
void BM_ReadRadioThroughLatencyTimer(benchmark::State& state) {
    static double wall_at_1ms = 0;
    measure(
        state, ROM_VERSION_PAUSE_MS,
        [](benchmark::State& s) {
            static std::random_device random;
            const qn::platform::Micros period = s.range(0);
            qn::sim::adapter().latency_timer_us = period;
            qn::sim::adapter().latency_phase_us = qn::platform::Micros(random() % period);
        },
        [] {
            qn::ScreenTexts texts;
            return qn::read_codeplug(texts, "") == qn::BusResult::ok;
        });
    const double wall = state.counters["wall_ms"];
    if (state.range(0) == 1000) wall_at_1ms = wall;
    if (wall_at_1ms > 0) state.counters["vs_1ms"] = wall / wall_at_1ms;
}
BENCHMARK(BM_ReadRadioThroughLatencyTimer)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_ProgramRadio<false>)->Name("BM_ProgramRadio")->Apply(on_each_machine);
BENCHMARK(BM_ProgramRadio<true>)->Name("BM_ProgramRadioAndVerify")->Apply(on_each_machine);
BENCHMARK(BM_ProgramOneChannel)->Apply(idle_and_busy);
BENCHMARK(BM_ProgramUnreadRadio<false>)->Name("BM_ProgramUnreadRadio")->Apply(idle_and_busy);
BENCHMARK(BM_ProgramUnreadRadio<true>)
    ->Name("BM_ProgramUnreadRadioOneChannel")
    ->Apply(idle_and_busy);

}  // namespace

BENCHMARK_MAIN();
