// Bytes the terminal renderer sends for typical screen changes, captured from
// curses on a pipe as xterm-256color at 80 x 25. The counters are per
// iteration: "bytes" sent, "cells" changed on the screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace {

using qn::platform::ScreenState;

// Read end of the pipe that stands in for the terminal; -1 until start_terminal() has made it.
int output_read_fd = -1;

// Empties the pipe and returns how many bytes were in it. The contents are dropped, so each byte
// is counted by one call only, and a call also marks where the next measurement begins.
long drain_output() {
    long total = 0;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(output_read_fd, buf, sizeof buf);
        // The read end is non-blocking, so an empty pipe gives -1 here instead of waiting for more
        // output.
        if (n <= 0) return total;
        total += n;
    }
}

// Keys for the message box come from here; each wait is the moment the box
// is on the terminal.
long box_open_bytes = 0;
long box_cells = 0;
ScreenState before_box;
int changed_cells(const ScreenState& before, const ScreenState& after);
// Counts the opening of the box while it is still up, then closes it with ENTER. Because the pipe
// is drained here, whatever is in it afterwards belongs to the closing.
int scripted_key() {
    box_open_bytes += drain_output();
    box_cells += changed_cells(before_box, qn::platform::screen_state());
    return qn::key::ENTER;
}
bool nothing_waiting() {
    return false;
}
void nothing_to_discard() {}
const qn::platform::KeyboardBackend script{scripted_key, nothing_waiting, nothing_to_discard,
                                           nullptr};

bool start_terminal() {
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0) return false;
    // One thread both writes the screen and drains it, so output larger than the pipe holds would
    // block with nobody left to read. This asks for 1 MiB.
    fcntl(output[1], F_SETPIPE_SZ, 1 << 20);
    fcntl(output[0], F_SETFL, O_NONBLOCK);
    output_read_fd = output[0];
    // A pipe has no window size to ask for, so curses takes it from these variables; they must be
    // set before the terminal starts.
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    std::string error;
    if (!qn::platform::terminal_start_on(input[0], output[1], "xterm-256color", &error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return false;
    }
    // Nothing is ever written to the input pipe; the message box gets its key from scripted_key().
    qn::platform::use_keyboard(script);
    return true;
}

// A main menu as the program draws it.
void draw_main_screen() {
    qn::draw_screen_frame();
    qn::show_screen_title("MAIN MENU");
    qn::show_key_list({"HELP", "SERVICE", "GET/SAVE", "CHANGE", "FEATURE LIST", "SETUP", "", "", "",
                       "EXIT PROGRAM"});
    qn::show_key_labels(
        {"HELP", "SERVICE", "GET/|SAVE", "CHANGE", "FEATURE|LIST", "SETUP", "", "", "", "EXIT"});
    qn::show_prompt("Select a function key.");
    qn::platform::present_screen();
    // The bytes of this setup drawing are thrown away so that the first iteration of the caller
    // does not count them.
    drain_output();
}

// Counts the cells that differ between two states, each once however much of it changed.
int changed_cells(const ScreenState& before, const ScreenState& after) {
    int n = 0;
    for (int r = 0; r < qn::SCREEN_ROWS; ++r)
        for (int c = 0; c < qn::SCREEN_COLS; ++c) n += !(before.cells[r][c] == after.cells[r][c]);
    return n;
}

// Takes totals over the whole run; kAvgIterations divides them, so 3000 bytes in 10 iterations
// show as 300.
void report(benchmark::State& state, long bytes, long cells) {
    state.counters["bytes"] = benchmark::Counter(double(bytes), benchmark::Counter::kAvgIterations);
    state.counters["cells"] = benchmark::Counter(double(cells), benchmark::Counter::kAvgIterations);
}

void first_full_screen(benchmark::State& state) {
    draw_main_screen();
    long bytes = 0, cells = 0;
    for (auto _ : state) {
        qn::platform::terminal_repaint();
        qn::platform::present_screen();
        bytes += drain_output();
        // The contents stay the same from pass to pass, so a comparison would give 0; a repaint is
        // counted as the whole screen.
        cells += qn::SCREEN_ROWS * qn::SCREEN_COLS;
    }
    report(state, bytes, cells);
}

void keystroke_changing_nothing(benchmark::State& state) {
    draw_main_screen();
    long bytes = 0;
    for (auto _ : state) {
        qn::platform::present_screen();
        qn::platform::present_screen();
        bytes += drain_output();
    }
    report(state, bytes, 0);
}

void keystroke_changing_one_field(benchmark::State& state) {
    draw_main_screen();
    // A ten-character text field, its whole value retyped.
    qn::print_at(8, 30, "CHANNEL 01");
    // One column wider than the text on each side: the text fills columns 30 to 39, the highlight
    // 29 to 40.
    qn::highlight_field(8, 29, 12);
    qn::platform::present_screen();
    drain_output();
    // The two values differ in all ten positions, so each retyping changes the full field.
    const char* values[2] = {"REPEATER 2", "CHANNEL 01"};
    long bytes = 0, cells = 0;
    int k = 0;
    for (auto _ : state) {
        // This has to be a copy: a reference would follow the print below and the comparison would
        // find no change.
        const ScreenState before = qn::platform::screen_state();
        // k flips before it is used, so the first pass prints REPEATER 2 over the CHANNEL 01
        // already shown, and the values alternate from there.
        qn::print_at(8, 30, values[k ^= 1]);
        cells += changed_cells(before, qn::platform::screen_state());
        qn::platform::present_screen();
        bytes += drain_output();
    }
    report(state, bytes, cells);
}

void message_box_open_and_close(benchmark::State& state) {
    draw_main_screen();
    long close_bytes = 0;
    // The library may call this function several times with different iteration counts, and these
    // globals would carry sums over from the earlier calls.
    box_open_bytes = box_cells = 0;
    for (auto _ : state) {
        before_box = qn::platform::screen_state();
        // Returns after scripted_key() has taken the opening bytes, so the drain below sees only
        // the closing.
        qn::show_message_box(qn::ScreenTexts{}, "Radio is not answering now.",
                             "*");  // a 5 x 31 box
        qn::platform::present_screen();
        close_bytes += drain_output();
    }
    const double n = double(state.iterations());
    state.counters["open_bytes"] = double(box_open_bytes) / n;
    state.counters["close_bytes"] = double(close_bytes) / n;
    state.counters["cells"] = double(box_cells) / n;
}

BENCHMARK(first_full_screen);
BENCHMARK(keystroke_changing_nothing);
BENCHMARK(keystroke_changing_one_field);
BENCHMARK(message_box_open_and_close);

}  // namespace

int main(int argc, char** argv) {
    // Comes before the benchmarks because they all draw to this terminal and drain its pipe.
    // Curses writes to the pipe, so the results on standard output stay free of screen codes.
    if (!start_terminal()) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    qn::platform::terminal_stop();
    benchmark::Shutdown();
    return 0;
}
