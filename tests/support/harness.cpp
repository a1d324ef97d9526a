/*
 * Runs the program without a terminal: keys come from a queue of scripted steps, time from a
 * virtual clock, and the screen is read back from the cell buffer. A test resets the state, queues
 * its steps, then runs the program under run_scripted; each wait for a key takes the next step,
 * and an action step can inspect the screen at that moment. A run that asks for more than was
 * queued is ended by an exception. The script, the burst and the pastes are global, so
 * start_headless must clear them between tests. Alongside are a second, hook-driven keyboard,
 * golden-screen comparison and a temporary home for files.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "sim/sim.h"

namespace qn::test {
namespace {

// A step is one of three kinds: idle when `idle` is above zero, an action when `action` is set,
// otherwise keys. A keys step must hold at least one key, because scripted_wait_key takes the
// front without looking.
struct Step {
    std::vector<int> keys;        // a burst: the first is read, the rest wait
    std::function<int()> action;  // or an action giving the key
    // Or no key for this long: the virtual clock runs through it while the
    // program waits, after `at_start` has run once.
    platform::Micros idle = 0;
    // Cleared once called, so it does not run again when a deadline splits the idle time into
    // several pieces.
    std::function<void()> at_start;
};

std::deque<Step> script;
std::deque<int> typed_ahead;          // keys of the current burst not yet discarded
std::deque<std::vector<int>> pastes;  // what each key::PASTE of the script stands for

// Runs the idle step at the front up to the deadline; true when it is over.
bool run_idle(platform::Micros deadline) {
    // A reference into the deque: `at_start` may queue more steps, since push_back keeps it valid,
    // but must not clear the script.
    Step& step = script.front();
    if (step.at_start) {
        auto f = std::move(step.at_start);
        step.at_start = nullptr;
        f();
    }
    // Read after `at_start`, so time that the callback itself spends is taken into account.
    const platform::Micros now = platform::now_us();
    // An idle step of 50 ms with the deadline 20 ms away runs 20 ms and keeps 30 for the next
    // wait. The lower bound of 0 stops a deadline already past from turning the clock back.
    const platform::Micros run = std::max<platform::Micros>(0, std::min(step.idle, deadline - now));
    platform::set_virtual_time(now + run);
    step.idle -= run;
    if (step.idle > 0) return false;
    script.pop_front();
    return true;
}

// Order matters: the rest of a burst comes before any new step, and idle steps are run out in
// full, since this wait has no deadline.
int scripted_wait_key() {
    while (typed_ahead.empty() && !script.empty() && script.front().idle > 0)
        run_idle(std::numeric_limits<platform::Micros>::max());
    if (!typed_ahead.empty()) {
        int k = typed_ahead.front();
        typed_ahead.pop_front();
        return k;
    }
    // Thrown through the program's own code up to run_scripted; otherwise a program waiting for
    // one key too many would never end.
    if (script.empty()) throw ScriptExhausted{};
    // Taken off the queue before it runs, so an action that calls keys_left does not count itself
    // and one that queues more steps does not disturb it.
    Step step = std::move(script.front());
    script.pop_front();
    if (step.action) return step.action();
    int first = step.keys.front();
    // For a burst of A, B, C this call returns A, while B and C wait as keys typed ahead.
    typed_ahead.assign(step.keys.begin() + 1, step.keys.end());
    return first;
}

// Only the rest of a burst counts as waiting. Later steps stay invisible to a program that polls,
// as keys not yet typed.
bool scripted_key_waiting() {
    return !typed_ahead.empty();
}
// Drops the rest of the burst but no queued step, so a program that discards type-ahead does not
// lose the keys meant for its next screens.
void scripted_discard() {
    typed_ahead.clear();
}
// Texts are handed out in the order they were queued, one for each call. With none left the caller
// gets an empty list, not the codes it passed in.
void scripted_take_paste(std::vector<int>* codes) {
    codes->clear();
    if (pastes.empty()) return;
    *codes = std::move(pastes.front());
    pastes.pop_front();
}

// A key step is a key typed as soon as the program looks; an empty script
// answers true, so that the read that follows ends the run.
bool scripted_wait_key_until(platform::Micros deadline) {
    for (;;) {
        if (!typed_ahead.empty() || script.empty()) return true;
        // Tested before the deadline, so a key following an idle step that ends exactly at the
        // deadline still arrives in time.
        if (script.front().idle <= 0) return true;
        if (platform::now_us() >= deadline) return false;
        if (!run_idle(deadline)) return false;
    }
}

const platform::KeyboardBackend scripted{scripted_wait_key, scripted_key_waiting, scripted_discard,
                                         scripted_wait_key_until, scripted_take_paste};

// The variables that lead the program (or anything it runs) to the user's
// own files, and where IsolatedFiles points each of them.
const std::pair<const char*, const char*> USER_DIRECTORIES[] = {
    {"HOME", "home"},
    {"XDG_CONFIG_HOME", "config"},
    {"XDG_DATA_HOME", "data"},
    {"XDG_STATE_HOME", "state"},
    {"XDG_CACHE_HOME", "cache"},
};

// Null until a test layer registers its own reset. It is not cleared by reset_program_state, so
// one registration serves all later resets.
void (*layer_reset)() = nullptr;

}  // namespace

void use_layer_reset(void (*reset)()) {
    layer_reset = reset;
}

void reset_program_state() {
    // Goes first, so that everything below already runs on the virtual clock and the scripted
    // keyboard.
    start_headless();
    platform::use_capture_printer();
    platform::set_write_fault(nullptr);
    (void)platform::take_console_text();
    // Closed through the backend that opened it, before the simulator takes
    // the seam; a test wanting the tty backend installs it itself.
    platform::serial_close();
    platform::configure_serial(platform::SerialOptions{}, nullptr);
    sim::reset();
    platform::use_serial_backend(sim::serial_backend());
    // Called last, when the simulator and the other replacements are in place, so the layer may
    // build on them or override them.
    if (layer_reset) layer_reset();
}

// Drops leftovers of an earlier script, sets the virtual clock to 0 and blanks the screen to
// spaces in attribute 0x07, so that screen checks cannot match old text.
void start_headless() {
    script.clear();
    typed_ahead.clear();
    pastes.clear();
    platform::use_renderer(nullptr);
    platform::use_keyboard(scripted);
    platform::use_clock(platform::virtual_clock());
    platform::set_virtual_time(0);
    auto& s = platform::screen_state();
    for (auto& row : s.cells)
        for (auto& cell : row) cell = {' ', 0x07};
    s.cursor_row = s.cursor_col = 0;
    s.cursor_visible = true;
}

// One step for each key, so none is typed ahead and a discard in between loses nothing. Use
// script_burst for keys that should arrive together.
void script_keys(std::initializer_list<int> keys) {
    for (int k : keys) script.push_back(Step{{k}, {}, 0, {}});
}

void script_text(std::string_view text) {
    // Through unsigned char because plain char may be signed: the byte 0xE1 has to become 225, not
    // -31.
    for (char c : text) script.push_back(Step{{static_cast<unsigned char>(c)}, {}, 0, {}});
}

void script_idle(platform::Micros duration, std::function<void()> at_start) {
    // A step with zero idle time would be taken for a keys step with no keys in it.
    if (duration <= 0) duration = 1;
    Step step;
    step.idle = duration;
    step.at_start = std::move(at_start);
    script.push_back(std::move(step));
}

void script_burst(std::initializer_list<int> keys) {
    // An empty burst is left out, because a keys step needs a first key.
    if (keys.size()) script.push_back(Step{std::vector<int>(keys), {}, 0, {}});
}

void script_burst_text(std::string_view text) {
    std::vector<int> keys;
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    if (!keys.empty()) script.push_back(Step{std::move(keys), {}, 0, {}});
}

void script_paste(std::string_view text) {
    std::vector<int> codes;
    // A line break in the pasted text reaches the program as the Enter key.
    for (char c : text) codes.push_back(c == '\n' ? key::ENTER : static_cast<unsigned char>(c));
    pastes.push_back(std::move(codes));
    script.push_back(Step{{key::PASTE}, {}, 0, {}});
}

void script_action(std::function<int()> action) {
    script.push_back(Step{{}, std::move(action), 0, {}});
}

// The check runs when the program next waits for a key, after it has drawn its screen; then
// `key_code` is returned as the key pressed.
void then(int key_code, std::function<void()> check) {
    script_action([key_code, check = std::move(check)] {
        check();
        return key_code;
    });
}

// Counts steps, not keys, until a burst is begun: a burst of three counts as 1 while queued and as
// 2 once its first key is read. Idle steps count as well.
std::size_t keys_left() {
    return script.size() + typed_ahead.size();
}

// Only the end of the script is caught and turned into a test failure showing the screen; any
// other exception passes through.
bool run_scripted(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const ScriptExhausted&) {
        ADD_FAILURE() << "the key script ran out; the screen was:\n" << screen_text();
        return false;
    }
}

// One raw CP437 byte for each cell, so an offset in the string is a screen column. The row is not
// range-checked.
std::string row_text(int row) {
    std::string text;
    for (const auto& cell : platform::screen_state().cells[row]) text.push_back(char(cell.ch));
    return text;
}

std::string text_at(int row, int column, int width) {
    // A width past the end of the row is cut short, but a column beyond it makes substr throw.
    return row_text(row).substr(column, width);
}

// Converted to UTF-8, where a character may take several bytes, so offsets here are not columns;
// use text_at for positions.
std::string screen_text() {
    std::string out;
    for (int r = 0; r < platform::SCREEN_ROWS; ++r) {
        out += platform::cp437_to_utf8(row_text(r));
        out += '\n';
    }
    return out;
}

// Attributes outside this list all become '?', so a golden screen cannot tell them from one
// another.
char attribute_letter(unsigned attribute) {
    switch (attribute) {
        case 0x07:
            return '.';
        case 0x0A:
            return 'g';
        case 0x0B:
            return 'c';
        case 0x0E:
            return 'y';
        case 0x0F:
            return 'W';
        case 0x70:
            return 'H';
        case 0xF0:
            return 'B';
        default:
            return '?';
    }
}

std::string screen_attributes() {
    std::string out;
    for (const auto& row : platform::screen_state().cells) {
        for (const auto& cell : row) out.push_back(attribute_letter(cell.attr));
        out += '\n';
    }
    return out;
}

std::string trimmed(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    // For a text of spaces alone, find_last_not_of gives npos; erasing from 0 empties it, and the
    // search below then returns "".
    text.erase(end == std::string::npos ? 0 : end + 1);
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? "" : text.substr(start);
}

std::string box_on_screen() {
    std::vector<std::string> lines;
    for (int row = 6; row <= 20; ++row) {
        const std::string line = text_at(row, 1, 78);
        const std::size_t left = line.find('\xBA');
        const std::size_t right = line.rfind('\xBA');
        // A row needs two separate border characters; with a single one, left and right are the
        // same position and the row is skipped.
        if (left == std::string::npos || right == left) continue;
        lines.push_back(trimmed(line.substr(left + 1, right - left - 1)));
    }
    // Drops the first and last rows found inside the frame. Rows "", "Save?", "Y/N", "" come out
    // as "Save?|Y/N".
    if (lines.size() >= 2) lines = std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "|" : "") + lines[i];
    return out;
}

// Brings an expected text into the form box_on_screen returns: " Save? | Y/N " becomes
// "Save?|Y/N".
std::string box_lines(std::string_view text) {
    std::string out, line;
    for (char c : text) {
        if (c == '|') {
            out += trimmed(line) + "|";
            line.clear();
        } else {
            line += c;
        }
    }
    return out + trimmed(line);
}

std::string title_text() {
    return trimmed(text_at(4, 1, 39));
}
std::string prompt_line(int k) {
    return trimmed(text_at(1 + k, 41, 38));
}
std::string message_line() {
    return trimmed(text_at(3, 41, 38));
}
std::string status_line() {
    return trimmed(text_at(4, 41, 38));
}

std::string key_label(int f) {
    // Each label is centred on column 3 + 8 * (f - 1) of the 79-column bar.
    const int centre = 3 + 8 * (f - 1);
    // For f = 1 the centre is 3, so the label is cut at the left edge: columns 0 to 6. For f = 10
    // the centre is 75 and columns 71 to 78 are read.
    const int first = std::max(0, centre - 4);
    const int width = std::min(79, centre + 4) - first;
    const std::string top = trimmed(text_at(23, first, width));
    const std::string bottom = trimmed(text_at(24, first, width));
    return bottom.empty() ? top : top + "|" + bottom;
}

// Matches within one row only, as rows are separated by newlines, and characters beyond ASCII must
// be given in UTF-8.
bool screen_shows(std::string_view text) {
    return screen_text().find(text) != std::string::npos;
}

void expect_golden_screen(const std::string& name) {
    const std::string actual = screen_text() + "--\n" + screen_attributes();
    const std::string path = std::string(QN_GOLDEN_DIR) + "/" + name + ".txt";
    // In update mode the file is overwritten and nothing is compared, so the test passes whatever
    // the screen shows.
    if (const char* update = std::getenv("QN_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden screen " << path << " (QN_UPDATE_GOLDEN=1 writes it); actual:\n"
                    << actual;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "screen differs from " << path;
}

IsolatedFiles::IsolatedFiles() {
    namespace fs = std::filesystem;
    std::random_device random;
    fs::path dir;
    do {
        // create_directory returns false when the name already exists, so the loop draws another
        // and never shares a directory.
        dir = fs::temp_directory_path() / ("qn_test_" + std::to_string(random()));
    } while (!fs::create_directory(dir));
    path_ = dir.string();
    old_cwd_ = fs::current_path().string();
    for (const auto& [name, below] : USER_DIRECTORIES) {
        const char* old = std::getenv(name);
        // Copied before setenv, which may invalidate the pointer from getenv. An unset variable is
        // kept as nullopt, distinct from one set to an empty value.
        old_environment_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        fs::create_directories(dir / below);
        setenv(name, (dir / below).c_str(), 1);
    }
    fs::current_path(dir);
}

IsolatedFiles::~IsolatedFiles() {
    namespace fs = std::filesystem;
    // The error_code overloads keep a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    // Leaves the temporary directory before it is deleted, so the process is not left in a
    // directory that no longer exists.
    fs::current_path(old_cwd_, ignored);
    for (const auto& [name, old] : old_environment_) {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    fs::remove_all(path_, ignored);
}

void use_simulated_radio() {
    std::string error;
    // A non-fatal failure, so the calling test carries on and its later checks still report.
    if (!sim::use_simulated_radio("", &error)) ADD_FAILURE() << error;
}

// A single object shared by the tests and the backend functions below. It keeps its contents from
// one test to the next unless they are cleared.
HookedKeys& hooked_keys() {
    static HookedKeys keys;
    return keys;
}

namespace {
// Keys in `waiting` go first, then one step is called for its key. The step is removed before the
// call, so it may queue others.
int hooked_wait_key() {
    HookedKeys& k = hooked_keys();
    if (!k.waiting.empty()) {
        const int code = k.waiting.front();
        k.waiting.pop_front();
        return code;
    }
    if (k.steps.empty()) throw ScriptExhausted{};
    auto step = std::move(k.steps.front());
    k.steps.pop_front();
    return step();
}
bool hooked_key_waiting() {
    return !hooked_keys().waiting.empty();
}
void hooked_discard() {
    hooked_keys().waiting.clear();
}
}  // namespace

// The timed wait is null and no paste function is given, unlike the scripted backend, which
// supplies both.
const platform::KeyboardBackend& hooked_keyboard() {
    static const platform::KeyboardBackend backend{hooked_wait_key, hooked_key_waiting,
                                                   hooked_discard, nullptr};
    return backend;
}

}  // namespace qn::test
