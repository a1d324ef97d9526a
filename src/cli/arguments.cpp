// The command line's words: the commands, their options and their help.
#include <string>

#include "cli/cli.h"

namespace qn::cli {
namespace {

// Turns the words after the program name into an Options record and holds the help texts that
// describe them. The COMMANDS table serves both: its entry supplies a command's help text and
// decides which options parse_arguments accepts for it. The words are walked from left to right,
// trying options with a value first, then plain switches, then the special cases, and what remains
// is a file operand. Operand counts and the port are settled only after the walk, when all words
// are known. Nothing is printed here: text goes back in out or err with an exit status, and -1
// means that the command should run.
constexpr std::string_view RADIO_OPTIONS =
    "  --com1 DEV          serial device of COM1 (default: the settings file's\n"
    "                      com1, else /dev/ttyS0); the radio is on COM1 unless\n"
    "                      only --com2 is given\n"
    "  --com2 DEV          serial device of COM2 (default: the settings file's\n"
    "                      com2, else /dev/ttyS1)\n"
    "  --simulate[=IMAGE]  the simulated interface box and radio; IMAGE (1536\n"
    "                      controller bytes, then 128 front-cover bytes) is\n"
    "                      loaded and kept up to date\n"
    "  --trace FILE        record every byte on the radio bus\n";

// The numbers repeat the EXIT_ constants of cli.h by hand, so a change has to be made in both
// places. The general help and the help of each command end with this text.
constexpr std::string_view EXIT_STATUS =
    "Exit status:\n"
    "  0  done; for diff and verify: the two are equal\n"
    "  1  diff, verify: they differ\n"
    "  2  the command line is wrong\n"
    "  3  a file could not be read or written\n"
    "  4  the radio or the interface box failed (the bus result code is shown),\n"
    "     or the programmed radio does not hold what was sent\n"
    "  5  not done: not confirmed, cancelled at a warning, or nothing to program\n";

// The command list is typed out rather than built from COMMANDS, so a new command needs a line
// here as well as a row there. The text ends with a blank line because EXIT_STATUS is appended
// directly to it.
constexpr std::string_view GENERAL_HELP =
    "Usage: qn3300 COMMAND [OPTION]... [FILE]...\n"
    "Without a command the full-screen workbench starts (see qn3300 --help).\n"
    "\n"
    "Commands:\n"
    "  read -o FILE        read the radio into an archive file\n"
    "  program FILE        program an archive file into the radio\n"
    "  verify FILE         tell whether the radio holds what FILE would program\n"
    "  show FILE           print the feature list of an archive file\n"
    "  export FILE         the channels (--all: and the radio-wide options) as CSV\n"
    "  diff A B            compare two archive files (B may be --radio)\n"
    "\n"
    "'qn3300 COMMAND --help' describes each. Progress goes to standard error,\n"
    "results to standard output.\n"
    "\n"
    "The serial devices and the verify choice are read from the workbench's\n"
    "settings file, $XDG_CONFIG_HOME/qn3300/settings (default\n"
    "~/.config/qn3300/settings; see 'qn3300 --help'); the options override it.\n"
    "\n";

struct CommandHelp {
    std::string_view name;
    Command command;
    std::string_view usage;
    // True when the command uses the radio however it is called. It is false for diff, which does
    // so only with --radio, so code that offers the serial options has to test for diff as well.
    bool radio;
};

// The word "help" has no row, since it has no Command value; is_command and parse_arguments handle
// it themselves.
constexpr CommandHelp COMMANDS[] = {
    {"read", Command::read,
     "Usage: qn3300 read -o FILE [--raw IMAGE] [--store [--yes]] [OPTION]...\n"
     "Reads the radio's codeplug (controller, then front cover) into an archive\n"
     "file, with the full-screen READ RADIO's retries. --raw also writes the\n"
     "images as read: 1536 controller bytes, then 128 front-cover bytes.\n"
     "--store also saves it as SAVE FILE does: into the configured archive\n"
     "directory under the radio's serial number, with the backup copy when a\n"
     "backup directory is configured; an archive already there is replaced\n"
     "only with --yes or when you say so on a terminal. Without --com1 or\n"
     "--com2 the radio is on the configured port.\n",
     true},
    {"program", Command::program,
     "Usage: qn3300 program FILE [--yes] [--force] [--no-verify] [OPTION]...\n"
     "Programs an archive file into the radio with the full-screen PROGRAM\n"
     "RADIO's checks, channel fitting, warnings and pauses. Asks first on a\n"
     "terminal; --yes programs without asking (needed without a terminal).\n"
     "A warning that the screen lets you cancel is asked on a terminal and\n"
     "cancels otherwise; --force goes on past it. Once written, the radio is\n"
     "read back and compared with what was sent, unless --no-verify is given\n"
     "or the settings file says 'verify = off'; a radio that does not hold\n"
     "what was sent exits with 4. Before writing, the radio is read and what\n"
     "it held is kept as a backup, as the workbench does\n"
     "(QN3300_READ_BEFORE_PROGRAM=0 leaves that out).\n",
     true},
    {"verify", Command::verify,
     "Usage: qn3300 verify FILE [OPTION]...\n"
     "Reads the radio and tells whether it holds what programming FILE would\n"
     "leave in it; the values that differ are listed.\n",
     true},
    {"show", Command::show,
     "Usage: qn3300 show FILE [--full]\n"
     "Prints the feature list of an archive file as plain text, the pages the\n"
     "screen shows: abbreviated, or with --full the full list.\n",
     false},
    {"export", Command::export_csv,
     "Usage: qn3300 export FILE [--all] [-o CSV]\n"
     "Writes the channels as CSV, a line of column names first, frequencies in\n"
     "MHz and values in words. --all adds the radio-wide options after a blank\n"
     "line. Standard output unless -o names a file.\n",
     false},
    {"diff", Command::diff,
     "Usage: qn3300 diff A B | qn3300 diff A --radio [OPTION]...\n"
     "Compares two archive files, or an archive file and the radio, value by\n"
     "value and channel by channel (channels matched by number), each line\n"
     "naming the value and both sides.\n",
     false},
};

// Matches the whole word, case included. The result points into the constant table and so stays
// valid for the whole run; null means that there is no such command.
const CommandHelp* find_command(std::string_view word) {
    for (const CommandHelp& c : COMMANDS)
        if (c.name == word) return &c;
    return nullptr;
}

std::string command_help(const CommandHelp& c) {
    std::string text(c.usage);
    text += "\nOptions:\n";
    // diff gets the radio options too, because "diff A --radio" reads the radio.
    if (c.radio || c.command == Command::diff)
        text += RADIO_OPTIONS;
    else
        text +=
            "  --trace FILE        accepted as by every command; this one uses no bus,\n"
            "                      so the trace stays empty\n";
    text += "  --help              show this help and exit\n\n";
    text += EXIT_STATUS;
    return text;
}

// "--name VALUE" or "--name=VALUE"; false when the argument is not this option.
bool take_value(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                std::string& value, bool& missing) {
    // This reference keeps naming the option word even after i is advanced below.
    const std::string& arg = args[i];
    if (arg == name) {
        // True is returned although there is no value: the word was recognised, and missing lets
        // the caller say so instead of reporting an unknown option.
        if (i + 1 >= args.size()) {
            missing = true;
            return true;
        }
        // Advancing the caller's index consumes the value, so the loop does not see it again as an
        // operand. The next word is taken whatever it looks like, even when it starts with a dash.
        value = args[++i];
        return true;
    }
    // The size test comes first so that arg[name.size()] exists. Requiring '=' there keeps a
    // longer word from matching: "--rawest" is not "--raw", while "--raw=x" gives "x" and "--raw="
    // gives an empty value, which the caller rejects.
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

bool is_command(std::string_view word) {
    return find_command(word) || word == "help";
}

// Can be called again with the same arguments and other settings, as run_command_line does. The
// settings change only the starting values of the devices and of verify, never whether the
// arguments are accepted.
int parse_arguments(const std::vector<std::string>& args, Options& options, std::string& out,
                    std::string& err, const UserSettings& settings) {
    // Neither out nor err is filled here, so an empty command line yields the status alone.
    if (args.empty()) return EXIT_USAGE;
    if (args[0] == "help") {
        out = std::string(GENERAL_HELP) + std::string(EXIT_STATUS);
        if (args.size() > 1) {
            const CommandHelp* c = find_command(args[1]);
            if (!c) {
                err = "qn3300: unknown command '" + args[1] + "'\n";
                // The general help was already placed in out; it is dropped so that only the error
                // is shown.
                out.clear();
                return EXIT_USAGE;
            }
            out = command_help(*c);
        }
        return EXIT_OK;
    }
    const CommandHelp* c = find_command(args[0]);
    if (!c) {
        err = "qn3300: unknown command '" + args[0] + "'\nTry 'qn3300 help'.\n";
        return EXIT_USAGE;
    }
    // Starting from a fresh record is what makes a second call possible: files is appended to
    // below, so operands left from an earlier call would be counted twice.
    options = Options{};
    options.command = c->command;
    // An empty setting leaves the default device that SerialOptions starts with.
    if (!settings.com1.empty()) options.serial.com1_device = settings.com1;
    if (!settings.com2.empty()) options.serial.com2_device = settings.com2;
    // On unless the settings say otherwise; --no-verify can still turn it off below.
    options.verify = settings.verify.value_or(true);
    const std::string try_help = "Try 'qn3300 " + std::string(c->name) + " --help'.\n";
    bool com1 = false, com2 = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Acts as soon as it is reached, so operands need not be complete, but an error in an
        // earlier word is reported first.
        if (arg == "--help" || arg == "-h") {
            out = command_help(*c);
            return EXIT_OK;
        }
        struct ValueOption {
            std::string_view name;
            std::string* target;
            bool allowed;
        };
        const bool radio = c->radio || (c->command == Command::diff);
        // "-o" and "--output" share one target. When an option is repeated, the last value wins,
        // because each one overwrites the target.
        const ValueOption values[] = {
            {"--com1", &options.serial.com1_device, radio},
            {"--com2", &options.serial.com2_device, radio},
            {"--trace", &options.serial.trace_path, true},
            {"-o", &options.output,
             c->command == Command::read || c->command == Command::export_csv},
            {"--output", &options.output,
             c->command == Command::read || c->command == Command::export_csv},
            {"--raw", &options.raw, c->command == Command::read},
        };
        bool taken = false;
        for (const ValueOption& v : values) {
            std::string value;
            bool missing = false;
            if (!take_value(args, i, v.name, value, missing)) continue;
            // Tested before the missing value, so a command that lacks the option says that rather
            // than asking for a value.
            if (!v.allowed) {
                err = "qn3300: " + std::string(c->name) + " has no option " + std::string(v.name) +
                      "\n" + try_help;
                return EXIT_USAGE;
            }
            if (missing || value.empty()) {
                err = "qn3300: " + std::string(v.name) + " needs a value\n" + try_help;
                return EXIT_USAGE;
            }
            *v.target = value;
            // Noted apart from the device names, which may also come from the settings: only an
            // option on the command line chooses the port.
            if (v.name == "--com1") com1 = true;
            if (v.name == "--com2") com2 = true;
            taken = true;
            break;
        }
        if (taken) continue;
        struct Switch {
            std::string_view name;
            bool* target;
            bool allowed;
        };
        // Each switch can only set its flag to true, and the word must match exactly, so "--yes=1"
        // ends up as an unknown option.
        const Switch switches[] = {
            {"--yes", &options.yes, c->command == Command::program || c->command == Command::read},
            {"--force", &options.force, c->command == Command::program},
            {"--full", &options.full, c->command == Command::show},
            {"--all", &options.all, c->command == Command::export_csv},
            {"--radio", &options.radio, c->command == Command::diff},
            {"--store", &options.store, c->command == Command::read},
        };
        for (const Switch& s : switches) {
            if (arg != s.name) continue;
            if (!s.allowed) {
                err = "qn3300: " + std::string(c->name) + " has no option " + arg + "\n" + try_help;
                return EXIT_USAGE;
            }
            *s.target = true;
            taken = true;
        }
        if (taken) continue;
        // Kept out of the switch table because it clears a flag instead of setting one.
        if (arg == "--no-verify") {
            if (c->command != Command::program) {
                err = "qn3300: " + std::string(c->name) + " has no option --no-verify\n" + try_help;
                return EXIT_USAGE;
            }
            options.verify = false;
            continue;
        }
        if (arg == "--simulate" || arg.starts_with("--simulate=")) {
            if (!radio) {
                err = "qn3300: " + std::string(c->name) + " has no option --simulate\n" + try_help;
                return EXIT_USAGE;
            }
            options.simulate = true;
            // "--simulate" alone is 10 characters long, so anything longer has '=' at index 10 and
            // the image name from index 11. "--simulate=" gives an empty name, the same as no
            // image.
            if (arg.size() > 10) options.simulate_image = arg.substr(11);
            continue;
        }
        // A single "-" is not an option and passes on as an operand.
        if (arg.size() > 1 && arg[0] == '-') {
            err = "qn3300: unknown option '" + arg + "'\n" + try_help;
            return EXIT_USAGE;
        }
        options.files.push_back(arg);
    }
    // COM2 is chosen only when --com2 stands alone; with both options the port stays 1. port_given
    // then keeps the configuration file from replacing the choice.
    if (com2 && !com1) options.port = 2;
    options.port_given = com1 || com2;

    // One file is the normal case. read takes none, since its target is named by -o, and diff
    // takes two unless the radio is the second side.
    std::size_t wanted = 1;
    if (c->command == Command::read) wanted = 0;
    if (c->command == Command::diff) wanted = options.radio ? 1 : 2;
    if (options.files.size() != wanted) {
        err = "qn3300: " + std::string(c->name) + " takes " +
              (wanted == 0 ? std::string("no file operand")
                           : std::to_string(wanted) + " file" + (wanted > 1 ? "s" : "")) +
              "\n" + try_help;
        return EXIT_USAGE;
    }
    // A read without either would have nowhere to put the result.
    if (c->command == Command::read && options.output.empty() && !options.store) {
        err = "qn3300: read needs -o FILE or --store\n" + try_help;
        return EXIT_USAGE;
    }
    return -1;
}

}  // namespace qn::cli
