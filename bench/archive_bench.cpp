// The archive scan behind the Get File list, on the directory of a large
// service shop: 100,000 archive files among 10,000 others; and the Get File
// screen up to its first page on the same directory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "archive/archive_file.h"
#include "archive/archive_store.h"
#include "archive/screens.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "shell/configuration.h"
#include "ui/keys.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace {

namespace fs = std::filesystem;

constexpr int ARCHIVE_FILES = 100000;
constexpr int OTHER_FILES = 10000;
constexpr int TOTAL_FILES = ARCHIVE_FILES + OTHER_FILES;

struct Directory {
    fs::path path;
    Directory() {
        path = fs::temp_directory_path() /
               ("qn_archive_bench_" + std::to_string(std::random_device{}()));
        fs::create_directory(path);
        qn::Workspace ws;
        qn::init_workspace_defaults(ws);
        // Made once from a default workspace and written unchanged to every archive file, so those
        // files differ only in name.
        const std::string archive = qn::archive_file_bytes(ws);
        char name[32];
        for (int i = 0; i < ARCHIVE_FILES; ++i) {
            // The last three digits of the index become the extension and the rest the number
            // before it: i = 12345 gives A7510012.345, so all 100,000 names differ.
            std::snprintf(name, sizeof name, "A751%04d.%03d", i / 1000, i % 1000);
            std::ofstream(path / name, std::ios::binary) << archive;
        }
        for (int i = 0; i < OTHER_FILES; ++i) {
            std::snprintf(name, sizeof name, "OTHER%05d.DAT", i);
            std::ofstream(path / name, std::ios::binary) << "x";
        }
    }
    ~Directory() {
        // Given an error code, remove_all reports file system errors there instead of throwing; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Made once, on first use, for every benchmark here.
const Directory& directory() {
    // Building this writes 110,000 files, so the benchmarks call for it before their timed loops.
    // Being static, it is removed at normal program exit.
    static const Directory made;
    return made;
}

void BM_ScanArchiveDirectory(benchmark::State& state) {
    const std::string path = directory().path.string();
    qn::ArchiveTable table;
    qn::ScreenTexts texts;
    for (auto _ : state) {
        const int count = qn::scan_archive_directory(texts, path, table);
        // The count must be exact: taking in one OTHER file or missing one archive file fails the
        // benchmark.
        if (count != ARCHIVE_FILES) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(table);
    }
    // The rate is in directory entries, the 10,000 other files included, since the scan has to
    // pass over them too.
    state.SetItemsProcessed(state.iterations() * TOTAL_FILES);
}
BENCHMARK(BM_ScanArchiveDirectory)->Unit(benchmark::kMillisecond);

void BM_ReadArchiveFile(benchmark::State& state) {
    // The name the constructor gives to i = 0; it has to follow any change to the name format
    // there.
    const std::string path = (directory().path / "A7510000.000").string();
    qn::Workspace ws;
    for (auto _ : state) {
        if (qn::read_archive_file(ws, path) != qn::ScreenResult::ok)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(ws);
    }
}
BENCHMARK(BM_ReadArchiveFile)->Unit(benchmark::kMicrosecond);

// F10 as soon as the screen waits: one run draws the frame, scans the
// directory, shows the first page of 40 and leaves.
int leave_at_once() {
    return qn::key::F10;
}
bool nothing_waiting() {
    return false;
}
void discard_nothing() {}
const qn::platform::KeyboardBackend leaving_keyboard{leave_at_once, nothing_waiting,
                                                     discard_nothing, nullptr};

void BM_GetFileFirstPage(benchmark::State& state) {
    qn::platform::use_renderer(nullptr);
    qn::platform::use_keyboard(leaving_keyboard);
    qn::Workspace ws;
    qn::init_workspace_defaults(ws);
    // The screen gets no workspace as an argument, so the global is pointed at this local one for
    // the length of the run.
    qn::workspace = &ws;
    qn::configuration.archive_path = directory().path.string();
    for (auto _ : state) {
        if (qn::run_get_file_screen("GET-SAVE", {}).result != qn::ScreenResult::ok)
            state.SkipWithError("screen failed");
    }
    // Cleared before ws goes out of scope, or the global would be left dangling.
    qn::workspace = nullptr;
    state.SetItemsProcessed(state.iterations() * TOTAL_FILES);
}
BENCHMARK(BM_GetFileFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
