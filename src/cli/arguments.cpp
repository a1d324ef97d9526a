// The command line's words: the commands, their help and their operands;
// the options are in the option table.
#include <algorithm>
#include <span>
#include <string>

#include "cli/cli.h"

namespace qn::cli {
namespace {

// Printed by help_text for Command::none, before the option list and WORKBENCH_NOTES. The command
// names here are plain text, so a new row in COMMAND_TABLE does not show up in this list by
// itself.
constexpr std::string_view WORKBENCH_USAGE =
    "Usage: qn3300 [OPTION]...\n"
    "  or:  qn3300 COMMAND [OPTION]... [FILE]...  (read, program, verify, show,\n"
    "       export, import, diff, fleet: see 'qn3300 help')\n"
    "Field tuning workbench for QN3300 handheld FM radios: read a radio's\n"
    "codeplug through the radio interface box, edit it, keep it in archive\n"
    "files, program it back, print its feature list and align the radio.\n";

// The tail of the workbench help. Its com1, com2, verify and write settings are the ones
// parse_arguments copies from UserSettings, so a changed default there needs a changed text here.
constexpr std::string_view WORKBENCH_NOTES =
    "The devices, the printer and the programming choices can be kept in\n"
    "$XDG_CONFIG_HOME/qn3300/settings (default ~/.config/qn3300/settings), one\n"
    "'com1 = DEV', 'com2 = DEV', 'printer = DEST', 'verify = on|off' or\n"
    "'write = changed|all' a line, '#' starting a comment; the options\n"
    "override it. The commands read it too.\n"
    "\n"
    "PROGRAM RADIO writes only the blocks and words that differ from what the\n"
    "radio is known to hold (read in this run, or just before programming),\n"
    "then reads the whole radio back; 'write = all' or --all writes them all,\n"
    "as does --no-verify.\n"
    "\n"
    "Keys: F1-F10 as labelled at the bottom of the screen; where the terminal\n"
    "keeps them, press Esc then a digit within about a second (1-9, 0 for F10),\n"
    "or Alt+digit. Esc Esc is Esc at once; Ctrl-L redraws the screen.\n";

// The exit statuses, each with the commands that can end with it.
struct ExitLine {
    // A set of command bits, tested with & in exit_status, so one line can serve several commands;
    // COMMANDS marks a line meant for the whole set.
    unsigned takers;
    std::string_view text;
};

// The order of the rows is the order of the printed lines, so the rows that one command takes must
// stand in rising status. The fleet row that starts with a bracket has no number of its own: for
// fleet the row printed just before it is status 3, and it reads as the continuation of that line.
// Moving either row would attach the remark to another status.
constexpr ExitLine EXIT_LINES[] = {
    {READ | PROGRAM | SHOW | EXPORT, "  0  done\n"},
    {FLEET, "  0  every radio done (program, verify: verified, the same)\n"},
    {VERIFY, "  0  the radio holds what FILE would program\n"},
    {VERIFY, "  1  it does not\n"},
    {DIFF, "  0  the two are equal\n"},
    {DIFF, "  1  they differ\n"},
    {COMMANDS, "  2  the command line is wrong\n"},
    {COMMANDS, "  3  a file could not be read or written\n"},
    {READ | VERIFY, "  4  the radio or the interface box failed (the bus result code is shown)\n"},
    {DIFF,
     "  4  --radio: the radio or the interface box failed (the bus result code is\n"
     "     shown)\n"},
    {PROGRAM,
     "  4  the radio or the interface box failed (the bus result code is shown),\n"
     "     or the programmed radio does not hold what was sent\n"},
    {READ, "  5  not done: an archive already stored was not replaced\n"},
    {PROGRAM, "  5  not done: not confirmed, cancelled at a warning, or nothing to program\n"},
    {FLEET, "     (or the template or the manifest has an error: then no radio is written)\n"},
    {FLEET, "  4  a radio failed (or differs, for verify)\n"},
    {FLEET, "  5  none failed, but a radio was skipped\n"},
};

// The lines for the commands in `takers`, once each: 'qn3300 help' has them all.
std::string exit_status(unsigned takers) {
    // The heading is shared by both ways out: the merged list for 'qn3300 help' and the lines
    // picked for a single command.
    std::string text = "Exit status:\n";
    // The full set is caught before the table is walked, because with all bits set the rows of
    // several commands would match and status 0 alone would be explained four times, in different
    // words. These merged lines are a second copy of the statuses and have to be kept in step with
    // EXIT_LINES.
    if (takers == COMMANDS) {
        return text +
               "  0  done; for diff and verify: the two are equal\n"
               "  1  diff, verify: they differ\n"
               "  2  the command line is wrong\n"
               "  3  a file could not be read or written\n"
               "  4  the radio or the interface box failed (the bus result code is shown),\n"
               "     or the programmed radio does not hold what was sent\n"
               "  5  not done: not confirmed, cancelled at a warning, nothing to program,\n"
               "     or an archive already stored not replaced\n";
    }
    // One shared bit is enough for a line to be taken. For DIFF this gives its two lines for 0 and
    // 1, the common lines for 2 and 3, and its own --radio line for 4.
    for (const ExitLine& line : EXIT_LINES)
        if (line.takers & takers) text += line.text;
    return text;
}

// Ends in an empty line, since general_help puts the "Commands:" heading straight after it.
constexpr std::string_view GENERAL_HELP =
    "Usage: qn3300 COMMAND [OPTION]... [FILE]...\n"
    "Without a command the full-screen workbench starts (see qn3300 --help).\n"
    "\n";

// Follows the command list in general_help; its own last empty line separates it from the exit
// statuses.
constexpr std::string_view GENERAL_NOTES =
    "'qn3300 COMMAND --help' describes each. Progress goes to standard error,\n"
    "results to standard output. Every command takes -q (--quiet): errors\n"
    "only, and the data asked for; read, program, verify, show, diff and fleet\n"
    "take --json: the result as one JSON document on standard output, errors\n"
    "also in its \"message\". A file named '-' is standard output (read -o -,\n"
    "export -o -); '--' ends the options.\n"
    "\n"
    "The serial devices and the programming choices are read from the\n"
    "workbench's settings file, $XDG_CONFIG_HOME/qn3300/settings (default\n"
    "~/.config/qn3300/settings; see 'qn3300 --help'); the options override it.\n"
    "\n";

// A command: its name, the operands and summary that 'qn3300 help' lists,
// and the usage its --help starts with; its options are in the option table.
struct CommandEntry {
    // The word matched on the command line, exactly and with case, and also the name put into
    // error messages.
    std::string_view name;
    // The key for the way back, from the parsed command to its name and help.
    Command command;
    std::string_view synopsis;
    std::string_view summary;
    // Ends in a newline, so that the "\nOptions:\n" added by help_text leaves one empty line
    // between.
    std::string_view usage;
};

// The rows appear in 'qn3300 help' in this order. Both lookups return the first match, so a name
// or a Command must not occur twice. There is no row for Command::none or for the word "help"; the
// functions below treat these two themselves.
constexpr CommandEntry COMMAND_TABLE[] = {
    {"read", Command::read, "-o FILE|--store", "read the radio into an archive file",
     "Usage: qn3300 read -o FILE [--raw IMAGE] [OPTION]...\n"
     "  or:  qn3300 read --store [--yes] [-o FILE] [--raw IMAGE] [OPTION]...\n"
     "Reads the radio's codeplug (controller, then front cover) into an archive\n"
     "file, with the full-screen READ RADIO's retries. --raw also writes the\n"
     "images as read: 1536 controller bytes, then 128 front-cover bytes.\n"
     "--store also saves it as SAVE FILE does: into the configured archive\n"
     "directory under the radio's serial number, with the backup copy when a\n"
     "backup directory is configured; an archive already there is replaced\n"
     "only with --yes or when you say so on a terminal. Without --com1 or\n"
     "--com2 the radio is on the configured port.\n"},
    {"program", Command::program, "FILE", "program an archive file into the radio",
     "Usage: qn3300 program FILE [--yes] [--force] [--no-verify] [--all] [OPTION]...\n"
     "Programs an archive file into the radio with the full-screen PROGRAM\n"
     "RADIO's checks, channel fitting, warnings and pauses. Asks first on a\n"
     "terminal; --yes programs without asking (needed without a terminal).\n"
     "A warning that the screen lets you cancel is asked on a terminal and\n"
     "cancels otherwise; --force goes on past it. Before writing, the radio is\n"
     "read and what it held is kept as a backup, as the workbench does\n"
     "(QN3300_READ_BEFORE_PROGRAM=0 leaves that out); only the blocks and\n"
     "words that differ from what it held are then written. Once written, the\n"
     "whole radio is read back and compared with the file, and what differs is\n"
     "written and compared once more; a radio that still does not hold it\n"
     "exits with 4. --no-verify, or 'verify = off' in the settings file, leaves\n"
     "the read-back out and writes every block and word; so does --all, or\n"
     "'write = all', with the read-back.\n"},
    {"verify", Command::verify, "FILE", "tell whether the radio holds what FILE would program",
     "Usage: qn3300 verify FILE [OPTION]...\n"
     "Reads the radio and tells whether it holds what programming FILE would\n"
     "leave in it; the values that differ are listed.\n"},
    {"show", Command::show, "FILE", "print the feature list of an archive file",
     "Usage: qn3300 show FILE [--full] [OPTION]...\n"
     "Prints the feature list of an archive file as plain text, the pages the\n"
     "screen shows: abbreviated, or with --full the full list.\n"},
    {"export", Command::export_csv, "FILE",
     "the channel plan as CSV, or the whole codeplug as YAML",
     "Usage: qn3300 export FILE [--format csv|yaml] [-o OUT]\n"
     "Writes an archive file as text, values in words. csv (the default): the\n"
     "channel plan, a line of column names (listed in qn3300(1)), then a line\n"
     "per channel, one value per cell, frequencies in MHz. yaml: every value of\n"
     "the codeplug by name, with the screen's name beside it; what words cannot\n"
     "say is kept raw, so 'qn3300 import' makes the same archive again.\n"
     "Standard output unless -o names a file.\n"},
    {"import", Command::import_file, "IN -o ARCHIVE",
     "an archive from a YAML codeplug, or a CSV plan --into one",
     "Usage: qn3300 import IN.yaml -o ARCHIVE\n"
     "  or:  qn3300 import IN.csv --into BASE -o ARCHIVE\n"
     "Makes an archive file from text that export wrote and someone edited.\n"
     "A YAML codeplug gives every value (one left out keeps a new workspace's\n"
     "default). A CSV channel plan gives the channel table, with BASE's other\n"
     "values: its alignment, serial number and options. Each value is checked\n"
     "as the screen that edits it checks it; every error is listed with its\n"
     "line or row and the rule, and then nothing is written.\n"},
    {"fleet", Command::fleet, "program|read|verify ...", "many radios at once, one per --port",
     "Usage: qn3300 fleet program TEMPLATE --port DEV [--port DEV]... [--manifest FILE.csv]\n"
     "                    [--wait] [OPTION]...\n"
     "  or:  qn3300 fleet verify TEMPLATE --port DEV... [--manifest FILE.csv] [OPTION]...\n"
     "  or:  qn3300 fleet read --store --port DEV... [OPTION]...\n"
     "Does one job on the radio of every port at the same time, each port in a\n"
     "process of its own, so that a port that fails never stops the others.\n"
     "program: TEMPLATE (an archive or a YAML codeplug) into every radio, read\n"
     "first (its backup kept, as 'program' does), each radio keeping its own:\n"
     "block 3's serial and model numbers and radio-wide deviations, its squelch\n"
     "and volume settings, and its channel deviation levels for each channel on\n"
     "a transmit frequency it already held (other channels get levels from its\n"
     "radio-wide deviations, as the service screen's F8 gives them); then the\n"
     "radio's row of the manifest; then it is written, only what differs, read\n"
     "back and logged. The manifest is checked whole first: a bad value, or a\n"
     "unit ID or serial used twice, and nothing is written to any radio. With a\n"
     "manifest, a radio it has no row for is skipped. verify: tells of each\n"
     "radio whether it holds what program would leave in it. read: saves each\n"
     "radio as SAVE FILE does. A port sim:IMAGE is a simulated radio with its\n"
     "own image file, off the bus while IMAGE.absent exists.\n"
     "On a terminal a line per port shows its progress; a table of the radios\n"
     "ends the run. --wait: each port does radio after radio, waiting for the\n"
     "next to answer once one is taken off, until Ctrl-C ends the run after\n"
     "the blocks in progress.\n"},
    {"diff", Command::diff, "A B", "compare two archive files (B may be --radio)",
     "Usage: qn3300 diff A B | qn3300 diff A --radio [OPTION]...\n"
     "Compares two archive files, or an archive file and the radio, value by\n"
     "value and channel by channel (channels matched by number), each line\n"
     "naming the value and both sides.\n"},
};

// A linear search that hands out a pointer into the constant table, so the result stays valid for
// the whole run and is not to be freed; nullptr means the word is no command.
const CommandEntry* find_command(std::string_view word) {
    for (const CommandEntry& c : COMMAND_TABLE)
        if (c.name == word) return &c;
    return nullptr;
}

// The same search by enumerator. Command::none has no row and gives nullptr, which callers have to
// check.
const CommandEntry* find_command(Command command) {
    for (const CommandEntry& c : COMMAND_TABLE)
        if (c.command == command) return &c;
    return nullptr;
}

// 'qn3300 help': the commands, each with what it does.
std::string general_help() {
    std::string text(GENERAL_HELP);
    text += "Commands:\n";
    for (const CommandEntry& c : COMMAND_TABLE) {
        std::string line = "  " + std::string(c.name) + " " + std::string(c.synopsis);
        // Pads to column 24 but keeps at least two blanks before the summary. "  show FILE" has 11
        // characters and grows to 24; the fleet line has 31 already and grows to 33, so its
        // summary starts further right instead of touching the synopsis.
        line.resize(std::max<std::size_t>(line.size() + 2, 24), ' ');
        text += line + std::string(c.summary) + "\n";
    }
    text += "\n";
    text += GENERAL_NOTES;
    // The full mask selects the merged status list rather than the rows of EXIT_LINES.
    text += exit_status(COMMANDS);
    return text;
}

}  // namespace

// Gives an empty view when the command has no row, as for Command::none. The view points at the
// constant table, so it may be kept.
std::string_view command_name(Command command) {
    const CommandEntry* c = find_command(command);
    return c ? c->name : std::string_view();
}

std::string help_text(Command command) {
    // Handled before the lookup because the workbench has no row in the table; it gets the notes
    // on settings and keys in place of exit statuses.
    if (command == Command::none) {
        return std::string(WORKBENCH_USAGE) + "\nOptions:\n" + options_help(command) + "\n" +
               std::string(WORKBENCH_NOTES);
    }
    const CommandEntry* c = find_command(command);
    // A command without a row falls back to the general help, so the pointer is not followed when
    // it is null.
    if (!c) return general_help();
    return std::string(c->usage) + "\nOptions:\n" + options_help(command) + "\n" +
           exit_status(taker(command));
}

// "help" has to be accepted separately: it has no table row, yet parse_arguments answers it.
bool is_command(std::string_view word) {
    return find_command(word) || word == "help";
}

// Works in a fixed order: the word "help", the command lookup, defaults from the settings, the
// options, then the operand checks for that command. The first check that fails writes its message
// and ends the parse. `options` is left untouched until the command is known.
int parse_arguments(const std::vector<std::string>& args, Options& options, std::string& out,
                    std::string& err, const UserSettings& settings) {
    if (args.empty()) return EXIT_USAGE;
    if (args[0] == "help") {
        out = general_help();
        if (args.size() > 1) {
            const CommandEntry* c = find_command(args[1]);
            if (!c) {
                err = "qn3300: unknown command '" + args[1] + "'\n";
                // The general help was already put in `out`, so it is removed again; an error must
                // not come with help text.
                out.clear();
                return EXIT_USAGE;
            }
            out = help_text(c->command);
        }
        return EXIT_OK;
    }
    const CommandEntry* c = find_command(args[0]);
    if (!c) {
        err = "qn3300: unknown command '" + args[0] + "'\nTry 'qn3300 help'.\n";
        return EXIT_USAGE;
    }
    // Resets what the caller passed in, then lays the settings over the built-in defaults.
    // parse_options must come after both, or the settings would override the command line.
    options = Options{};
    options.command = c->command;
    // An empty device name means that the settings do not give one, and the default in Options
    // stays.
    if (!settings.com1.empty()) options.serial.com1_device = settings.com1;
    if (!settings.com2.empty()) options.serial.com2_device = settings.com2;
    // With neither setting present the read-back is on and only what differs is written.
    options.verify = settings.verify.value_or(true);
    options.write_all = settings.write_all.value_or(false);
    // The first word is the command itself, so the options start at index 1.
    switch (parse_options(c->command, std::span(args).subspan(1), options, err)) {
        case Parsed::run:
            break;
        case Parsed::help:
        // Asking for the version after a command gives that command's help, the same as asking for
        // help.
        case Parsed::version:
            out = help_text(c->command);
            return EXIT_OK;
        case Parsed::wrong:
            return EXIT_USAGE;
    }

    // The number of file operands the command must have; this value stands for program, verify,
    // show, export and import.
    std::size_t wanted = 1;
    if (c->command == Command::fleet) {
        // For fleet the first operand is not a file but the job, read here with an empty list
        // giving an empty word that the next test refuses.
        const std::string job = options.files.empty() ? "" : options.files[0];
        if (job != "program" && job != "verify" && job != "read") {
            err = "qn3300: fleet needs program, verify or read\n" + try_help(c->command);
            return EXIT_USAGE;
        }
        // The job word is counted along with the files: 'fleet program T' leaves two entries in
        // options.files, 'fleet read' one.
        wanted = job == "read" ? 1 : 2;
        std::string wrong;
        // The chain reports one mistake at a time, a missing port before the rest.
        if (options.ports.empty())
            wrong = "fleet needs at least one --port";
        else if (job == "read" && !options.store)
            wrong = "fleet read needs --store";
        else if (job == "read" && !options.manifest.empty())
            wrong = "fleet read takes no --manifest";
        else if (job != "program" && options.wait)
            wrong = "--wait is for fleet program";
        else if (options.files.size() != wanted)
            wrong =
                "fleet " + job + (wanted == 1 ? " takes no file operand" : " takes one TEMPLATE");
        // Compares every pair of ports as text, and only when the chain found nothing. With ports
        // A, B, A the first and third match and the outer loop stops. Every port is worked at the
        // same time, so the same one must not be given twice.
        for (std::size_t a = 0; a < options.ports.size() && wrong.empty(); ++a)
            for (std::size_t b = a + 1; b < options.ports.size(); ++b)
                if (options.ports[a] == options.ports[b])
                    wrong = "--port " + options.ports[a] + " given twice";
        if (!wrong.empty()) {
            err = "qn3300: " + wrong + "\n" + try_help(c->command);
            return EXIT_USAGE;
        }
        // Fleet leaves here, so the operand counts and output checks below do not apply to it.
        return -1;
    }
    // read takes its file through -o, not as an operand, and with --radio the radio stands in for
    // diff's second file.
    if (c->command == Command::read) wanted = 0;
    if (c->command == Command::diff) wanted = options.radio ? 1 : 2;
    // Too many operands are refused as well as too few. The message reads "read takes no file
    // operand", "show takes 1 file" or "diff takes 2 files".
    if (options.files.size() != wanted) {
        err = "qn3300: " + std::string(c->name) + " takes " +
              (wanted == 0 ? std::string("no file operand")
                           : std::to_string(wanted) + " file" + (wanted > 1 ? "s" : "")) +
              "\n" + try_help(c->command);
        return EXIT_USAGE;
    }
    // Unlike export, import does not fall back to standard output, so the archive must be named.
    if (c->command == Command::import_file && options.output.empty()) {
        err = "qn3300: import needs -o ARCHIVE\n" + try_help(c->command);
        return EXIT_USAGE;
    }
    // Either destination will do, and both together are allowed; with neither, the data read would
    // go nowhere.
    if (c->command == Command::read && options.output.empty() && !options.store) {
        err = "qn3300: read needs -o FILE or --store\n" + try_help(c->command);
        return EXIT_USAGE;
    }
    // The JSON document also goes to standard output, and mixed with the file's bytes neither
    // could be read back.
    if (options.json && options.output == "-") {
        err =
            "qn3300: --json and -o - would both write to standard output\n" + try_help(c->command);
        return EXIT_USAGE;
    }
    return -1;
}

}  // namespace qn::cli
