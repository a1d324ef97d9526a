// Headless harness: scripted keys in, screen cells out, on the virtual clock.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace qn::test {

// Thrown when the program waits for a key the script does not have.
struct ScriptExhausted {};

// Every test starts and ends with this (the test main calls it): the program
// state as a fresh start has it, with the headless screen and scripted keys,
// the capture printer and the simulated radio at power-on on the serial seam
// (the ports closed, default serial options), no file-write fault, then the
// globals of the layers the test program links. A test may call it again
// midway.
void reset_program_state();
// The harness sees only the platform and the simulator; the layers above
// reset their own globals, each with a reset_<layer>_state() in
// src/<layer>/reset.h that also resets the layers below it. The test main
// gives the one of the layer under test here.
void use_layer_reset(void (*reset)());

// Fresh screen, empty key script, virtual clock at 0, no renderer.
void start_headless();

// Each key arrives on its own, when the program next waits for one.
void script_keys(std::initializer_list<int> keys);
// Each character of the text as a key.
void script_text(std::string_view text);
// Keys typed together (a paste, a burst over a slow link): the first is
// read, the rest are type-ahead, read in turn unless the program drops them.
void script_burst(std::initializer_list<int> keys);
void script_burst_text(std::string_view text);
// A bracketed paste of the text, taken whole by an editor that takes pastes
// (a "\n" in it is a line end), otherwise typed character by character.
void script_paste(std::string_view text);
// No key for `duration` microseconds: a program waiting with a deadline sees
// the virtual clock run to it (what it does then happens inside the idle
// time); a plain wait for a key lets the whole time pass. at_start runs when
// the program first waits in it (e.g. the radio's channel knob is turned).
void script_idle(std::int64_t duration, std::function<void()> at_start = nullptr);
// Runs when the program waits for this step, then gives the key it returns.
void script_action(std::function<int()> action);
std::size_t keys_left();
// When the program next waits for a key: the check, then the key.
void then(int key_code, std::function<void()> check);

// A keyboard of its own, for a key that must be waiting at a moment a test
// chooses (e.g. while a printer line goes out, from the printer's hook):
// keys pushed on `waiting` count as typed and are read first; otherwise
// each wait takes the next of `steps`, and none left throws ScriptExhausted.
// Installed with platform::use_keyboard(hooked_keyboard()).
struct HookedKeys {
    std::deque<std::function<int()>> steps;
    std::deque<int> waiting;
};
HookedKeys& hooked_keys();
const platform::KeyboardBackend& hooked_keyboard();

// Runs the function; a script that runs out fails the test with the screen
// printed. Returns false in that case.
bool run_scripted(const std::function<void()>& body);

// The screen: 25 lines of text (UTF-8), and 25 lines of attribute letters.
std::string screen_text();
std::string screen_attributes();
std::string row_text(int row);  // raw code page 437 bytes of one row
// Text of a stretch of a row, raw bytes.
std::string text_at(int row, int column, int width);
// The frame's fixed rows as the user reads them, blanks trimmed both ends:
// the title (row 4, columns 1-39), the two prompt lines (rows 1-2), the two
// message lines (rows 3-4; the second is the status line), all three at
// column 41, 38 wide, and the function-key labels of rows 23-24.
std::string trimmed(std::string text);
std::string title_text();
std::string prompt_line(int k);  // k = 0 or 1
std::string message_line();      // row 3
std::string status_line();       // row 4
// The label of function key 1..10 as the bar shows it: its top line, then
// "|" and its bottom line when it has one.
std::string key_label(int f);
bool screen_shows(std::string_view text);
// The message box on the screen (rows 6-20): its text lines, each trimmed,
// joined with "|", the blank line above and below the text left out.
std::string box_on_screen();
// A box text as box_on_screen reads it back: each line trimmed.
std::string box_lines(std::string_view text);

// Fails the test unless the screen (text and attributes) equals the golden
// file tests/golden/<name>.txt; QN_UPDATE_GOLDEN=1 writes the file instead.
void expect_golden_screen(const std::string& name);

// A fresh directory made the current one for the test's life, with its own
// HOME and XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME and XDG_CACHE_HOME
// below it (so the program directory is <path>/config/qn3300); everything
// goes back and is removed at the end. The test main runs the whole test
// program inside one of these, so no test sees the user's own files even
// without one of its own.
class IsolatedFiles {
public:
    IsolatedFiles();
    ~IsolatedFiles();
    IsolatedFiles(const IsolatedFiles&) = delete;
    IsolatedFiles& operator=(const IsolatedFiles&) = delete;
    const std::string& path() const { return path_; }
    std::string program_directory() const { return path_ + "/config/qn3300"; }

private:
    std::string path_, old_cwd_;
    std::vector<std::pair<std::string, std::optional<std::string>>> old_environment_;
};

// The simulated interface box and its default radio on both COM ports.
void use_simulated_radio();

// Attribute letters of the dumps: . 07  g 0A  c 0B  y 0E  W 0F  H 70  B F0  ? others
char attribute_letter(unsigned attribute);

}  // namespace qn::test
