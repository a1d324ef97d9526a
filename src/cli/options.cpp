// The option table, its parser and its help lines.
#include "cli/options.h"

namespace qn::cli {
namespace {

using Value = const std::string&;

// The radio's options, each with a row for the workbench and one for the
// commands. --com2 chooses COM2 only when no --com1 is given, before or
// after it.
void set_com1(Options& o, Value v) {
    // The device is stored whether or not this port ends up as the radio's. The port is then set
    // without a look at port_given, so "--com2 B --com1 A" first gives port 2 and then 1.
    o.serial.com1_device = v;
    o.port = 1;
    o.port_given = true;
}
void set_com2(Options& o, Value v) {
    o.serial.com2_device = v;
    // Once --com1 has set port_given, the port stays 1 and only the COM2 device changes. With no
    // --com1, the first --com2 makes it 2, and a repeated one replaces just the device.
    if (!o.port_given) o.port = 2;
    o.port_given = true;
}
void set_simulate(Options& o, Value v) {
    // The value is empty when --simulate comes without "=IMAGE", so this flag, not the image name,
    // tells that simulation was asked for. A later bare --simulate also clears an image named by
    // an earlier one.
    o.simulate = true;
    o.simulate_image = v;
}
void set_trace(Options& o, Value v) {
    o.serial.trace_path = v;
}
void set_output(Options& o, Value v) {
    o.output = v;
}
void set_yes(Options& o, Value) {
    o.yes = true;
}

// One spelling may have several rows, each with its own takers, so that its help can differ from
// command to command. Give a command only one row per spelling: with two, the parser would use the
// later and the help would show both. The order here is the order of the help. A row with a null
// setter must have an ending other than Parsed::run, because the parser calls the setter of each
// row that lacks one.
constexpr OptionEntry OPTIONS[] = {
    // The commands' own.
    {"-o", "--output", Argument::required, "FILE", READ, "the archive file to write", set_output},
    {"-o", "--output", Argument::required, "FILE", EXPORT,
     "the file to write, in place of standard output", set_output},
    {"", "--format", Argument::required, "FORMAT", EXPORT,
     "csv: the channel plan (the default); yaml: the whole\n"
     "codeplug",
     [](Options& o, Value v) { o.format = v; }},
    {"-o", "--output", Argument::required, "ARCHIVE", IMPORT, "the archive file to write",
     set_output},
    {"", "--into", Argument::required, "BASE", IMPORT,
     "the archive a CSV channel plan goes into: all but\n"
     "the channel table comes from it",
     [](Options& o, Value v) { o.into = v; }},
    {"", "--raw", Argument::required, "IMAGE", READ,
     "also write the images as read: 1536 controller\n"
     "bytes, then 128 front-cover bytes",
     [](Options& o, Value v) { o.raw = v; }},
    {"", "--store", Argument::none, "", READ,
     "also save it as SAVE FILE does, into the configured\n"
     "archive directory",
     [](Options& o, Value) { o.store = true; }},
    {"", "--store", Argument::none, "", FLEET,
     "fleet read: save each radio as SAVE FILE does, into\n"
     "the configured archive directory",
     [](Options& o, Value) { o.store = true; }},
    {"", "--port", Argument::required, "DEV", FLEET,
     "a serial device with an interface box and a radio;\n"
     "once per port. sim:IMAGE is a simulated radio with\n"
     "that image file",
     [](Options& o, Value v) { o.ports.push_back(v); }},
    {"", "--manifest", Argument::required, "FILE.csv", FLEET,
     "the per-radio values: a 'serial' column, then a\n"
     "column per value, named as the YAML codeplug's keys",
     [](Options& o, Value v) { o.manifest = v; }},
    {"", "--wait", Argument::none, "", FLEET,
     "a production line: on each port, wait for a radio,\n"
     "do it, wait until it is taken off, then the next;\n"
     "Ctrl-C ends the run",
     [](Options& o, Value) { o.wait = true; }},
    {"", "--force", Argument::none, "", FLEET, "go on past a warning that would cancel",
     [](Options& o, Value) { o.force = true; }},
    {"", "--yes", Argument::none, "", READ | FLEET,
     "replace an archive already stored without asking", set_yes},
    {"", "--yes", Argument::none, "", PROGRAM, "program without asking (needed without a terminal)",
     set_yes},
    {"", "--force", Argument::none, "", PROGRAM, "go on past a warning that would cancel",
     [](Options& o, Value) { o.force = true; }},
    {"", "--full", Argument::none, "", SHOW, "the full feature list, not the abbreviated one",
     [](Options& o, Value) { o.full = true; }},
    {"", "--radio", Argument::none, "", DIFF, "compare A with the radio in place of B",
     [](Options& o, Value) { o.radio = true; }},
    {"", "--json", Argument::none, "", JSON_COMMANDS,
     "the result as one JSON document on standard output;\n"
     "progress and errors still go to standard error",
     [](Options& o, Value) { o.json = true; }},
    {"-q", "--quiet", Argument::none, "", COMMANDS,
     "errors only: no progress, notes or result sentence",
     [](Options& o, Value) { o.quiet = true; }},

    // The radio, the printer and the screen.
    {"", "--com1", Argument::required, "DEV", WORKBENCH,
     "serial device of COM1 (default /dev/ttyS0)", set_com1},
    {"", "--com1", Argument::required, "DEV", RADIO_COMMANDS,
     "serial device of COM1 (default: the settings file's\n"
     "com1, else /dev/ttyS0); the radio is on COM1 unless\n"
     "only --com2 is given",
     set_com1},
    {"", "--com2", Argument::required, "DEV", WORKBENCH,
     "serial device of COM2 (default /dev/ttyS1)", set_com2},
    {"", "--com2", Argument::required, "DEV", RADIO_COMMANDS,
     "serial device of COM2 (default: the settings file's\n"
     "com2, else /dev/ttyS1)",
     set_com2},
    {"", "--trace", Argument::required, "FILE", WORKBENCH,
     "record every byte on the radio bus, both ways, with\n"
     "timestamps",
     set_trace},
    {"", "--printer", Argument::required, "DEST", WORKBENCH,
     "where printouts go: lp (the default spooler),\n"
     "lp:QUEUE, '|COMMAND ARGS', a device such as\n"
     "/dev/usb/lp0, or a file that each printout is\n"
     "appended to",
     [](Options& o, Value v) { o.printer = v; }},
    {"", "--no-verify", Argument::none, "", WORKBENCH | PROGRAM,
     "do not read the radio back after programming it",
     [](Options& o, Value) {
         o.verify = false;
         o.no_verify = true;
     }},
    {"", "--all", Argument::none, "", WORKBENCH | PROGRAM,
     "program every block and word, also those the radio\n"
     "is known to hold already ('write = all')",
     [](Options& o, Value) { o.write_all = true; }},
    {"", "--simulate", Argument::optional, "IMAGE", WORKBENCH,
     "use the simulated interface box and radio on both\n"
     "COM ports; IMAGE (1536 controller bytes, then 128\n"
     "front-cover bytes) is loaded and kept up to date;\n"
     "Ctrl-K keys and unkeys the simulated radio and\n"
     "Ctrl-N turns its channel knob one channel on",
     set_simulate},
    {"", "--simulate", Argument::optional, "IMAGE", RADIO_COMMANDS,
     "the simulated interface box and radio; IMAGE (1536\n"
     "controller bytes, then 128 front-cover bytes) is\n"
     "loaded and kept up to date",
     set_simulate},
    {"", "--trace", Argument::required, "FILE", RADIO_COMMANDS,
     "record every byte on the radio bus", set_trace},
    {"", "--trace", Argument::required, "FILE", SHOW | EXPORT | IMPORT,
     "accepted as by every command; this one uses no bus,\n"
     "so the trace stays empty",
     set_trace},
    {"", "--ascii", Argument::none, "", WORKBENCH,
     "draw with plain ASCII (+ - |) for a terminal that is not\n"
     "UTF-8; chosen by itself when the locale names another\n"
     "character set",
     [](Options& o, Value) { o.ascii = true; }},

    {"-h", "--help", Argument::none, "", WORKBENCH | COMMANDS, "show this help and exit", nullptr,
     Parsed::help},
    {"", "--version", Argument::none, "", WORKBENCH, "show the version and exit", nullptr,
     Parsed::version},
};

// How an argument names this spelling: exactly, or with "=VALUE" for an
// option that has an argument.
enum class Match { no, bare, with_value };

Match match(const OptionEntry& entry, std::string_view spelling, std::string_view arg) {
    // Many rows have no short name, and an empty spelling is a prefix of every argument, so it is
    // ruled out first.
    if (spelling.empty() || !arg.starts_with(spelling)) return Match::no;
    if (arg.size() == spelling.size()) return Match::bare;
    // The argument is longer than the spelling here, so the index is in range. The '=' test keeps
    // "--com10" from passing for --com1, and "-oFILE" is no match either, though "-o=FILE" is. An
    // option without an argument rejects "=VALUE", so "--yes=1" ends up as an unknown option.
    if (entry.argument != Argument::none && arg[spelling.size()] == '=') return Match::with_value;
    return Match::no;
}

}  // namespace

std::string try_help(Command command) {
    if (command == Command::none) return "Try 'qn3300 --help'.\n";
    return "Try 'qn3300 " + std::string(command_name(command)) + " --help'.\n";
}

// The span refers to the static table itself, so it stays valid for the whole run and shows the
// same rows that the parser and the help use.
std::span<const OptionEntry> option_table() {
    return OPTIONS;
}

// Goes through the arguments once, left to right, and applies each option as it is met; args must
// not hold the program's or the command's name. A repeated option overrides its earlier value,
// except --port, which adds to a list. On Parsed::wrong, err holds the message, and options keeps
// what was applied before the mistake. The first help, version or mistake ends the parse, so
// "--help --bogus" gives help but "--bogus --help" an error.
Parsed parse_options(Command command, std::span<const std::string> args, Options& options,
                     std::string& err) {
    const unsigned me = taker(command);
    bool options_ended = false;  // after "--" every argument is a file
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only the first "--" is dropped; a second one is a file name. For the workbench it has no
        // special meaning and is reported as an unknown option.
        if (arg == "--" && !options_ended && command != Command::none) {
            options_ended = true;
            continue;
        }
        // The workbench takes no operands, and calls even a lone "-" an option.
        const bool option_like =
            !options_ended &&
            (command == Command::none ? arg.starts_with('-') : arg.size() > 1 && arg[0] == '-');
        if (!option_like) {
            if (command == Command::none) {
                err = "qn3300: unexpected argument '" + arg +
                      "': the program takes only options\n" + try_help(command);
                return Parsed::wrong;
            }
            // Files and options may be mixed in any order. A lone "-" and an empty argument also
            // land here; how many files a command needs is not checked in this function.
            options.files.push_back(arg);
            continue;
        }
        const OptionEntry* found = nullptr;
        std::string_view spelling;
        Match how = Match::no;
        unsigned takers = 0;  // of every row with this spelling
        // The search does not stop at a hit or at another command's row, because the error message
        // below depends on the takers of all matching rows.
        for (const OptionEntry& entry : OPTIONS) {
            for (std::string_view name : {entry.short_name, entry.long_name}) {
                const Match m = match(entry, name, arg);
                if (m == Match::no) continue;
                takers |= entry.takers;
                if (entry.takers & me) {
                    found = &entry;
                    spelling = name;
                    how = m;
                } else if (!found) {
                    // Kept for the error message only, which names the option without its
                    // "=VALUE". The view points into the static table, so it outlives the loop.
                    spelling = name;
                }
            }
        }
        if (!found) {
            // An option of the other commands is named so; one only the
            // workbench takes is as unknown to a command as any other.
            if (command != Command::none && (takers & COMMANDS)) {
                // For example, --manifest given to SHOW matches only the FLEET row: found stays
                // null, takers holds FLEET, and the message says that the command has no such
                // option.
                err = "qn3300: " + std::string(command_name(command)) + " has no option " +
                      std::string(spelling) + "\n" + try_help(command);
            } else {
                err = "qn3300: unknown option '" + arg + "'\n" + try_help(command);
            }
            return Parsed::wrong;
        }
        // This must come before the setter is called, since the help and version rows have none.
        if (found->ends != Parsed::run) return found->ends;
        std::string value;
        if (how == Match::with_value) {
            // For "--com1=/dev/ttyS4" the spelling has 6 characters, so the value starts at index
            // 7, just after the '='.
            value = arg.substr(spelling.size() + 1);
        } else if (found->argument == Argument::required && i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even "--" or another option:
            // "--output --yes" writes to a file named "--yes". Advancing i keeps it from being
            // parsed again. An optional argument is never taken this way, so in "--simulate IMAGE"
            // the second word is an operand.
            value = args[++i];
        }
        // Catches three cases at once: nothing follows the option, the next argument is empty, or
        // the text ends at the '='.
        if (found->argument == Argument::required && value.empty()) {
            err = "qn3300: " + std::string(spelling) + " needs a value\n" + try_help(command);
            return Parsed::wrong;
        }
        // The string lasts only for this pass of the loop, so a setter must copy what it keeps. An
        // option without an argument gets an empty one.
        found->apply(options, value);
    }
    return Parsed::run;
}

// Builds the text from the rows that this command takes, in table order, with the help in a column
// of its own. It is empty if no row applies.
std::string options_help(Command command) {
    constexpr std::size_t COLUMN = 22;  // where the help lines start
    std::string text;
    for (const OptionEntry& entry : OPTIONS) {
        if (!(entry.takers & taker(command))) continue;
        std::string line = "  ";
        line += entry.short_name;
        if (!entry.short_name.empty() && !entry.long_name.empty()) line += ", ";
        line += entry.long_name;
        if (entry.argument == Argument::required)
            line += " " + std::string(entry.argument_name);
        else if (entry.argument == Argument::optional)
            line += "[=" + std::string(entry.argument_name) + "]";
        // At least two blanks must separate the option from its help. "  -o, --output FILE" has 19
        // characters and shares its line; "  -o, --output ARCHIVE" has 22 and gets a line to
        // itself, with the help starting below.
        if (line.size() + 2 > COLUMN) {
            text += line + "\n";
            line.clear();
        }
        // Pads a short option up to the column, or makes a blank margin if the option was already
        // written out.
        line.resize(COLUMN, ' ');
        for (std::string_view help = entry.help;;) {
            const std::size_t end = help.find('\n');
            text += line;
            text += help.substr(0, end);
            text += '\n';
            // The last piece must leave the loop here: npos + 1 wraps to 0, so nothing would be
            // removed and the same text would repeat for ever. A help text should not end in a
            // newline, which would add a line of blanks.
            if (end == std::string_view::npos) break;
            help.remove_prefix(end + 1);
            line.assign(COLUMN, ' ');
        }
    }
    return text;
}

}  // namespace qn::cli
