// The options of the workbench and of every command, in one table: each
// row gives an option's spellings, its argument, who takes it and its help
// line. Both parsers read it and every --help is printed from it.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial.h"

namespace qn::cli {

// Command::none is the full-screen workbench, which takes options too.
enum class Command { none, read, program, show, export_csv, diff, verify, import_file, fleet };

// Everything the options can set, for the workbench and the commands alike.
struct Options {
    Command command = Command::none;
    std::vector<std::string> files;  // the operands
    std::string output;              // read -o
    std::string raw;                 // read --raw
    bool store = false;              // read --store: into the archive directory, as Save File
    bool yes = false;                // program: no confirmation asked
    bool force = false;              // program: go on past the warnings that would cancel
    bool verify = true;              // program: read back and compare after writing
    bool write_all = false;          // program: every block and word, not only those that differ
    bool no_verify = false;          // program --no-verify (else the settings file turned it off)
    bool full = false;               // show --full
    std::string format = "csv";      // export --format: csv or yaml
    std::string into;                // import --into: the archive a CSV plan goes into
    bool radio = false;              // diff A --radio
    bool json = false;               // the result as one JSON document on standard output
    bool quiet = false;              // errors only
    bool simulate = false;
    std::string simulate_image;
    platform::SerialOptions serial;
    int port = 1;                    // --com2 alone selects COM2
    bool port_given = false;         // else the configuration file's port, when there is one
    std::string printer;             // workbench --printer
    bool ascii = false;              // workbench --ascii
    std::vector<std::string> ports;  // fleet --port, one radio each
    std::string manifest;            // fleet --manifest: the per-radio values
    bool wait = false;               // fleet --wait: radio after radio on each port
};

// Who takes an option: a bit per Command.
constexpr unsigned taker(Command command) {
    return 1u << static_cast<unsigned>(command);
}
inline constexpr unsigned WORKBENCH = taker(Command::none);
inline constexpr unsigned READ = taker(Command::read);
inline constexpr unsigned PROGRAM = taker(Command::program);
inline constexpr unsigned VERIFY = taker(Command::verify);
inline constexpr unsigned SHOW = taker(Command::show);
inline constexpr unsigned EXPORT = taker(Command::export_csv);
inline constexpr unsigned DIFF = taker(Command::diff);
inline constexpr unsigned IMPORT = taker(Command::import_file);
inline constexpr unsigned FLEET = taker(Command::fleet);
inline constexpr unsigned RADIO_COMMANDS = READ | PROGRAM | VERIFY | DIFF;
inline constexpr unsigned COMMANDS = RADIO_COMMANDS | SHOW | EXPORT | IMPORT | FLEET;
inline constexpr unsigned JSON_COMMANDS = RADIO_COMMANDS | SHOW | FLEET;

// What reading the options ends in.
enum class Parsed { run, help, version, wrong };

enum class Argument {
    none,      // --name
    required,  // --name VALUE or --name=VALUE, not empty
    optional,  // --name or --name=VALUE
};

// One option for the commands in `takers`. An option whose argument or help
// differs between commands has a row for each; no two rows with a spelling
// in common share a taker.
struct OptionEntry {
    std::string_view short_name;  // "-o", or empty
    std::string_view long_name;   // "--output", or empty
    Argument argument;
    std::string_view argument_name;  // "FILE" in the help
    unsigned takers;
    std::string_view help;  // lines of the help column, split by '\n'
    void (*apply)(Options& options, const std::string& value) = nullptr;
    Parsed ends = Parsed::run;  // --help and --version end the reading
};

std::span<const OptionEntry> option_table();

// Reads the options and operands in `args` (the program or command name
// left out) into `options`, whose other fields stay as they are. On
// Parsed::wrong `err` holds the message and the pointer to the help.
Parsed parse_options(Command command, std::span<const std::string> args, Options& options,
                     std::string& err);

// The "Options:" lines of the help of `command`, in table order.
std::string options_help(Command command);
// The line after a command-line error: where that command's help is.
std::string try_help(Command command);

// "read", or "" for the workbench.
std::string_view command_name(Command command);

}  // namespace qn::cli
