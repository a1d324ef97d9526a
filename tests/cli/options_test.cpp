// The option table against the parsers and the help printed from it: an
// option is taken by exactly the commands its rows name, and each --help
// lists exactly those.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "cli/cli.h"

namespace qn::test {
namespace {

using cli::Argument;
using cli::Command;
using cli::OptionEntry;
using cli::Parsed;

// Kept by hand: the tests below loop over this array, so a command left out of it goes unchecked.
// Command::none stands for a start without a command word.
constexpr Command EVERY_COMMAND[] = {Command::none,   Command::read,       Command::program,
                                     Command::verify, Command::show,       Command::export_csv,
                                     Command::diff,   Command::import_file};

// Command::none gets a phrase for traces only; where a message or usage line is built, the callers
// branch on none first, so the phrase never lands in expected output.
std::string label(Command command) {
    return command == Command::none ? "the workbench" : std::string(cli::command_name(command));
}

// An option may have just one spelling. The empty one is dropped, or two rows that both lack a
// short name would count as sharing it.
std::vector<std::string_view> spellings(const OptionEntry& entry) {
    std::vector<std::string_view> names;
    for (std::string_view name : {entry.short_name, entry.long_name})
        if (!name.empty()) names.push_back(name);
    return names;
}

// Every spelling in the table, each once.
std::set<std::string_view> all_spellings() {
    std::set<std::string_view> names;
    for (const OptionEntry& entry : cli::option_table())
        for (std::string_view name : spellings(entry)) names.insert(name);
    return names;
}

// The rows with this spelling, whoever takes them.
unsigned takers_of(std::string_view name) {
    // Rows may share a spelling, so their masks are merged: takers 0b001 and 0b100 give 0b101. An
    // unknown name gives 0.
    unsigned takers = 0;
    for (const OptionEntry& entry : cli::option_table())
        for (std::string_view n : spellings(entry))
            if (n == name) takers |= entry.takers;
    return takers;
}

// The first match is enough, since OneRowPerSpellingAndTakerEachWithItsHelp demands that rows
// sharing a spelling have no taker in common. Null means the command does not take the option.
const OptionEntry* row_for(std::string_view name, Command command) {
    for (const OptionEntry& entry : cli::option_table())
        for (std::string_view n : spellings(entry))
            if (n == name && (entry.takers & cli::taker(command))) return &entry;
    return nullptr;
}

TEST(OptionTable, OneRowPerSpellingAndTakerEachWithItsHelp) {
    const auto table = cli::option_table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const OptionEntry& a = table[i];
        SCOPED_TRACE(std::string(a.long_name.empty() ? a.short_name : a.long_name));
        EXPECT_NE(a.takers, 0u);
        EXPECT_FALSE(a.help.empty());
        // A row needs an effect: either it has something to apply, or it ends parsing with a
        // result other than run.
        EXPECT_TRUE(a.apply || a.ends != Parsed::run);
        EXPECT_EQ(a.argument == Argument::none, a.argument_name.empty());
        // The help column starts at 22 and ends by the 80th.
        std::istringstream lines{std::string(a.help)};
        // 58 is 80 less 22. Each line of a multi-line help is measured alone.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 58u) << line;
        // Starting at i + 1 compares each pair once and never a row with itself.
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            const OptionEntry& b = table[j];
            for (std::string_view name : spellings(a))
                for (std::string_view other : spellings(b))
                    if (name == other) {
                        EXPECT_EQ(a.takers & b.takers, 0u) << name;
                    }
        }
    }
}

// Tries every spelling with every command, so refusals are checked as well as acceptances. Options
// and err are new for each pair, so nothing carries over from the last one.
TEST(OptionTable, EachOptionIsTakenByExactlyTheCommandsOfItsRows) {
    for (Command command : EVERY_COMMAND) {
        const std::string try_help = command == Command::none
                                         ? "Try 'qn3300 --help'.\n"
                                         : "Try 'qn3300 " + label(command) + " --help'.\n";
        for (std::string_view name : all_spellings()) {
            SCOPED_TRACE(label(command) + " " + std::string(name));
            const OptionEntry* row = row_for(name, command);
            // Only a required argument is supplied; an option with an optional one is passed bare.
            // The null test comes first because row is null for an option the command refuses.
            const bool valued = row && row->argument == Argument::required;
            std::vector<std::string> args{std::string(name)};
            // The same word serves every valued option, so one whose parsing refuses "value" would
            // fail here.
            if (valued) args.push_back("value");
            cli::Options options;
            std::string err;
            const Parsed parsed = cli::parse_options(command, args, options, err);
            if (row) {
                EXPECT_EQ(parsed, row->ends) << err;
                EXPECT_EQ(err, "");
                EXPECT_TRUE(options.files.empty()) << "the value is taken as an operand";
                if (valued) {
                    // The same option again, now last with nothing after it. Err is cleared so
                    // that only the second parse's message is compared.
                    err.clear();
                    args.pop_back();
                    EXPECT_EQ(cli::parse_options(command, args, options, err), Parsed::wrong);
                    EXPECT_EQ(err, "qn3300: " + std::string(name) + " needs a value\n" + try_help);
                }
                continue;
            }
            EXPECT_EQ(parsed, Parsed::wrong);
            // Named as another command's option; one only the workbench
            // takes is as unknown to a command as any other.
            if (command != Command::none && (takers_of(name) & cli::COMMANDS))
                EXPECT_EQ(err, "qn3300: " + label(command) + " has no option " + std::string(name) +
                                   "\n" + try_help);
            else
                EXPECT_EQ(err, "qn3300: unknown option '" + std::string(name) + "'\n" + try_help);
        }
    }
}

// The spellings on the option lines of a help text: "  -h, --help  ..." and
// "  --com1 DEV  ...", the argument left out.
std::set<std::string> listed_options(const std::string& help) {
    std::set<std::string> names;
    // Without an Options heading, find gives npos and substr throws, which fails the test. The
    // scan runs to the end of the text, so a later line starting with two spaces and a dash counts
    // too.
    std::istringstream lines(help.substr(help.find("\nOptions:\n")));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  -")) continue;
        // The column ends at the first double space after the indent. In "  -h, --help  ..." that
        // is at 12, so 10 characters are taken: "-h, --help".
        std::string column = line.substr(2, line.find("  ", 2) - 2);
        // For "-h, --help" the first pass finds the comma at 2, takes "-h" and moves start to 4;
        // the second finds none, takes "--help" and ends the loop.
        for (std::size_t start = 0; start != std::string::npos;) {
            const std::size_t comma = column.find(", ", start);
            const std::string part = column.substr(start, comma - start);
            // Cuts at a space, as in "--com1 DEV", or at a bracket joined to the name. With
            // neither, the whole part is kept.
            names.insert(part.substr(0, part.find_first_of(" [")));
            start = comma == std::string::npos ? comma : comma + 2;
        }
    }
    return names;
}

TEST(OptionTable, EachHelpListsExactlyTheOptionsOfItsCommand) {
    for (Command command : EVERY_COMMAND) {
        SCOPED_TRACE(label(command));
        const std::string help = cli::help_text(command);
        std::set<std::string> expected;
        for (const OptionEntry& entry : cli::option_table()) {
            if (!(entry.takers & cli::taker(command))) continue;
            for (std::string_view name : spellings(entry)) expected.insert(std::string(name));
            // Only the first line of the help is looked up; a help without a line break is used
            // whole.
            const std::string_view first_line = entry.help.substr(0, entry.help.find('\n'));
            EXPECT_NE(help.find(first_line), std::string::npos) << first_line;
        }
        // Comparing whole sets catches a missing option and an extra one alike.
        EXPECT_EQ(listed_options(help), expected);
        const std::string usage =
            command == Command::none ? "Usage: qn3300 [OPTION]" : "Usage: qn3300 " + label(command);
        EXPECT_TRUE(help.starts_with(usage)) << help;
    }
}

TEST(OptionTable, TheCommandListNamesEveryCommand) {
    std::string out, err;
    cli::Options options;
    ASSERT_EQ(cli::parse_arguments({"help"}, options, out, err), cli::EXIT_OK);
    for (Command command : EVERY_COMMAND) {
        if (command == Command::none) continue;
        const std::string name = label(command);
        EXPECT_TRUE(cli::is_command(name)) << name;
        // The line break, indent and trailing space make this match a whole name at the start of a
        // line, not part of a longer word.
        EXPECT_NE(out.find("\n  " + name + " "), std::string::npos) << name;
        ASSERT_EQ(cli::parse_arguments({"help", name}, options, out, err), cli::EXIT_OK);
        EXPECT_EQ(out, cli::help_text(command));
        // The call above replaced out with one command's help, so the list is fetched again for
        // the next pass to search.
        ASSERT_EQ(cli::parse_arguments({"help"}, options, out, err), cli::EXIT_OK);
    }
}

}  // namespace
}  // namespace qn::test
