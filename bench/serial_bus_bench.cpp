// How much real time the bus driver and the simulated radio cost: the CRC per
// byte, and a whole 12-block codeplug read on the virtual clock (the figure
// that keeps end-to-end flow tests fast).
#include <benchmark/benchmark.h>

#include <cstdint>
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

}  // namespace

BENCHMARK_MAIN();
