// qn3300 fleet program on simulated radios in real time: three radios on
// three ports against one radio on one port, in the same run. The ports run
// in processes of their own, so three should take barely longer than one;
// "vs_one" is the three-port time over the one-port time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory, also the HOME of the runs (their backups and log).
struct Scratch {
    fs::path path;
    std::string template_path;
    Scratch() {
        path = fs::temp_directory_path() /
               ("qn_fleet_bench_" + std::to_string(std::random_device{}()));
        fs::create_directories(path / "home");
        ::setenv("HOME", (path / "home").c_str(), 1);
        ::unsetenv("QN3300_SIM_VIRTUAL_TIME");
        // The template: the default radio with one channel moved, so that
        // every radio has blocks to write.
        const std::string image = (path / "source.img").string();
        const std::string archive = (path / "source.arc").string();
        const std::string yaml = (path / "template.yaml").string();
        run({"read", "-o", archive, "--simulate=" + image});
        run({"export", archive, "--format", "yaml", "-o", yaml});
        std::ifstream in(yaml);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::size_t at; (at = text.find("146.52000")) != std::string::npos;)
            text.replace(at, 9, "147.00000");
        std::ofstream(yaml, std::ios::trunc) << text;
        template_path = yaml;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    static int run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        qn::cli::Io io{out, err, nullptr, false};
        return qn::cli::run_command_line(args, io);
    }
};

double one_port_seconds = 0;

void BM_FleetProgram(benchmark::State& state) {
    static Scratch scratch;
    const int ports = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> args{"fleet", "program", scratch.template_path};
        for (int p = 0; p < ports; ++p) {
            const fs::path image = scratch.path / ("radio" + std::to_string(p) + ".img");
            fs::remove(image);  // each run starts from the default radio
            args.push_back("--port");
            args.push_back("sim:" + image.string());
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (Scratch::run(args) != 0) state.SkipWithError("a radio was not verified");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ports == 1) one_port_seconds = seconds;
        if (ports > 1 && one_port_seconds > 0)
            state.counters["vs_one"] = seconds / one_port_seconds;
    }
}
BENCHMARK(BM_FleetProgram)->Arg(1)->Arg(3)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
