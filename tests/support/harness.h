// Headless harness: scripted keys in, screen cells out, on the virtual clock.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qn::test {

// Thrown when the program waits for a key the script does not have.
struct ScriptExhausted {};

// Fresh screen, empty key script, virtual clock at 0, no renderer.
void start_headless();

// Each key arrives on its own, when the program next waits for one.
void script_keys(std::initializer_list<int> keys);
// Each character of the text as a key.
void script_text(std::string_view text);
// Keys typed together: the first is read, the rest are type-ahead.
void script_burst(std::initializer_list<int> keys);
// Runs when the program waits for this step, then gives the key it returns.
void script_action(std::function<int()> action);
std::size_t keys_left();
// When the program next waits for a key: the check, then the key.
void then(int key_code, std::function<void()> check);

// Runs the function; a script that runs out fails the test with the screen
// printed. Returns false in that case.
bool run_scripted(const std::function<void()>& body);

// The screen: 25 lines of text (UTF-8), and 25 lines of attribute letters.
std::string screen_text();
std::string screen_attributes();
std::string row_text(int row);  // raw code page 437 bytes of one row
// Text of a stretch of a row, raw bytes.
std::string text_at(int row, int column, int width);
// Fails the test unless the screen (text and attributes) equals the golden
// file tests/golden/<name>.txt; QN_UPDATE_GOLDEN=1 writes the file instead.
void expect_golden_screen(const std::string& name);

// A fresh directory made the current one for the test's life, with its own
// HOME and XDG_CONFIG_HOME below it (so the program directory is
// <path>/config/qn3300); everything goes back and is removed at the end.
class IsolatedFiles {
public:
    IsolatedFiles();
    ~IsolatedFiles();
    IsolatedFiles(const IsolatedFiles&) = delete;
    IsolatedFiles& operator=(const IsolatedFiles&) = delete;
    const std::string& path() const { return path_; }
    std::string program_directory() const { return path_ + "/config/qn3300"; }

private:
    std::string path_, old_cwd_, old_home_, old_xdg_;
    bool had_home_ = false, had_xdg_ = false;
};

// The simulated interface box and its default radio on both COM ports.
void use_simulated_radio();

// Attribute letters of the dumps: . 07  g 0A  c 0B  y 0E  W 0F  H 70  B F0  ? others
char attribute_letter(unsigned attribute);

}  // namespace qn::test
