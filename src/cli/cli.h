// The command line: `qn3300 COMMAND [options]` for scripts and fleets. Each
// command runs the system's own flows and codecs with no one at the screen:
// the flows' questions are answered from the options (or put to the user
// in words) and their progress is printed, through the flow presenter.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "radiolink/serial_bus.h"
#include "shell/user_settings.h"
#include "workspace/record.h"

namespace qn::cli {

// Exit statuses, documented in the help, the README and the man page.
inline constexpr int EXIT_OK = 0;         // done; for diff and verify: equal
inline constexpr int EXIT_DIFFERENT = 1;  // diff, verify: they differ
inline constexpr int EXIT_USAGE = 2;      // bad command line
inline constexpr int EXIT_FILE = 3;       // a file could not be read or written
inline constexpr int EXIT_BUS = 4;        // the radio or the interface box failed
inline constexpr int EXIT_REFUSED = 5;  // not confirmed, cancelled at a warning, nothing to program

// True when the word names a command (the workbench starts without one).
bool is_command(std::string_view word);

// The whole --help of the workbench (Command::none) or of a command.
std::string help_text(Command command);

// args[0] is the command. Returns -1 to run it, else the exit status, with
// the help in `out` or the error in `err`. The devices and the verify
// choice start from `settings`; the options override them.
int parse_arguments(const std::vector<std::string>& args, Options& options, std::string& out,
                    std::string& err, const UserSettings& settings = {});

// Where a command writes and whom it may ask. `terminal` is true when a
// person can answer on `in` (and sees `err`).
struct Io {
    std::ostream& out;
    std::ostream& err;
    std::istream* in = nullptr;
    bool terminal = false;
};

// Runs a parsed command on the serial seam as it is configured; allocates
// the program buffers when they are not.
int run_command(const Options& options, Io& io);

// Runs `command` with the flows' questions answered from `options`, their
// progress on io.err. A question the options cannot answer is said on
// io.err and gives EXIT_REFUSED, whatever the command returned.
int run_headless(const Options& options, Io& io, int (*command)(const Options&, Io&));

// The whole command line from main(): parsing, the settings file, the
// serial ports (or the simulated radio), the command.
int run_command_line(int argc, char** argv);
// The same with args[0] the command, on the given streams.
int run_command_line(const std::vector<std::string>& args, Io& io);

// Reads a whole archive file of a format Get File reads into `ws`; else
// says why on io.err and gives EXIT_FILE.
int load_archive(const std::string& path, Workspace& ws, Io& io);

// --- The plain-words forms, for show, export and diff ---

// Bytes from a file or a radio as the screens show them: every byte its code
// page 437 glyph (NUL a blank), so no control byte reaches the terminal.
std::string shown_text(std::string_view raw);

struct NamedValue {
    std::string name;
    std::string value;
};

// The radio-wide options by name, as the screens show them.
std::vector<NamedValue> radio_options(const Workspace& ws);
// The channel's values by the per-channel screen's names, as it shows them.
std::vector<NamedValue> channel_values(const Workspace& ws, int slot);
// The slots in use, in table order.
std::vector<int> programmed_slots(const Workspace& ws);

struct Difference {
    std::string where;  // "" for the radio-wide options, else "channel NN"
    std::string name;
    std::string a, b;
};
// Field by field: the options, then the channels matched by their label.
std::vector<Difference> compare_workspaces(const Workspace& a, const Workspace& b);
std::string format_differences(const std::vector<Difference>& differences, std::string_view a_name,
                               std::string_view b_name);

// The feature list's pages as text, one after another.
std::string feature_list_text(const Workspace& ws, bool full);

// The bus result code in words: "SERIAL BUS ACCESS ERROR 005: ...".
std::string bus_error_text(BusResult code);

}  // namespace qn::cli
