// How much time the bus driver and the simulated radio cost.
//
// BM_BusCrc8 and BM_ReadCodeplugOverSim run on the virtual clock: the CPU
// cost alone, the figure that keeps end-to-end flow tests fast.
//
// BM_*CodeplugRealTime run the simulated radio on the real clock, as
// `--simulate` does, and set the wall and CPU time of one 12-block codeplug
// transfer beside the least time the wire allows: every byte on the wire
// (the PC's, echoed, and the radio's) takes 1042 us, and each transaction
// waits 3.25 ms to claim the bus; a block write adds its 0.5 s pause. The
// radio's own turnaround (the simulator's choice) is shown apart. Counters:
//   wire_ms      bytes on the wire x 1042 us
//   mandated_ms  claim waits and block pauses
//   radio_ms     the simulated radio's turnaround before its replies
//   minimum_ms   wire_ms + mandated_ms
//   wall_ms      measured wall time
//   over_pct     wall time over the minimum, in per cent
//   overhead_pct wall time over the minimum and the radio's turnaround: what
//                the driver and the simulator's machinery add
//   cpu_pct      CPU time as a share of wall time, in per cent
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "sim/sim.h"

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
            if (qn::read_controller_block(b, image) != qn::BUS_OK)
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
constexpr double BLOCK_WRITE_PAUSE_MS = 500.0;
// The simulated radio's delays before it answers (sim/radio.cpp).
constexpr double BLOCK_TURNAROUND_MS = 3.0;
constexpr double NEXT_GROUP_TURNAROUND_MS = 0.6;
constexpr double ACK_TURNAROUND_MS = 0.5;

struct Figures {
    double wire_ms = 0, mandated_ms = 0, radio_ms = 0, wall_ms = 0, cpu_ms = 0;
};

double wire_ms_of_log() {
    int bytes = 0;
    for (const auto& e : qn::sim::wire_log()) {
        bytes += e.kind == qn::sim::WireEvent::PC_BYTE || e.kind == qn::sim::WireEvent::RADIO_BYTE;
    }
    return bytes * double(qn::sim::BYTE_TIME_US) / 1000.0;
}

void report(benchmark::State& state, const Figures& f) {
    double n = double(state.iterations());
    double minimum = (f.wire_ms + f.mandated_ms) / n;
    double wall = f.wall_ms / n;
    state.counters["wire_ms"] = f.wire_ms / n;
    state.counters["mandated_ms"] = f.mandated_ms / n;
    state.counters["radio_ms"] = f.radio_ms / n;
    state.counters["minimum_ms"] = minimum;
    state.counters["wall_ms"] = wall;
    state.counters["over_pct"] = 100.0 * (wall - minimum) / minimum;
    double with_radio = minimum + f.radio_ms / n;
    state.counters["overhead_pct"] = 100.0 * (wall - with_radio) / with_radio;
    state.counters["cpu_pct"] = 100.0 * f.cpu_ms / f.wall_ms;
}

void start_real_time_sim() {
    qn::platform::use_clock(qn::platform::real_clock());
    std::string error;
    qn::sim::use_simulated_radio("", &error);
    qn::sim::keep_logs(true);
    qn::serial_bus_init();
    qn::timer_calibrate();
}

// Runs `transfer` once per iteration, measuring it and the wire it used.
template <typename Transfer>
void measure(benchmark::State& state, Transfer transfer, double mandated_ms, double radio_ms) {
    start_real_time_sim();
    Figures f;
    for (auto _ : state) {
        qn::sim::clear_logs();
        auto wall0 = std::chrono::steady_clock::now();
        std::clock_t cpu0 = std::clock();
        if (!transfer()) state.SkipWithError("transfer failed");
        std::clock_t cpu1 = std::clock();
        auto wall1 = std::chrono::steady_clock::now();
        f.wall_ms += std::chrono::duration<double, std::milli>(wall1 - wall0).count();
        f.cpu_ms += 1000.0 * double(cpu1 - cpu0) / CLOCKS_PER_SEC;
        f.wire_ms += wire_ms_of_log();
        f.mandated_ms += mandated_ms;
        f.radio_ms += radio_ms;
    }
    report(state, f);
    qn::platform::use_clock(qn::platform::virtual_clock());
}

void BM_ReadCodeplugRealTime(benchmark::State& state) {
    static std::uint8_t image[1536];
    auto read_all = [] {
        for (int b = 0; b < qn::CONTROLLER_BLOCKS; ++b) {
            if (qn::read_controller_block(b, image) != qn::BUS_OK) return false;
        }
        return true;
    };
    const int blocks = qn::CONTROLLER_BLOCKS;
    measure(state, read_all, blocks * CLAIM_MS,
            blocks * (BLOCK_TURNAROUND_MS + 32 * NEXT_GROUP_TURNAROUND_MS));
}
BENCHMARK(BM_ReadCodeplugRealTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WriteCodeplugRealTime(benchmark::State& state) {
    static std::uint8_t image[1536];
    for (int i = 0; i < 1536; ++i) image[i] = std::uint8_t(i * 7);
    auto write_all = [] {
        for (int b = 0; b < qn::CONTROLLER_BLOCKS; ++b) {
            if (qn::write_controller_block(b, image) != qn::BUS_OK) return false;
        }
        return true;
    };
    const int blocks = qn::CONTROLLER_BLOCKS;
    measure(state, write_all, blocks * (CLAIM_MS + BLOCK_WRITE_PAUSE_MS),
            blocks * 33 * ACK_TURNAROUND_MS);
}
BENCHMARK(BM_WriteCodeplugRealTime)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
