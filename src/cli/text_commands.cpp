// export and import of codeplugs as text: nothing is written until the
// whole input has passed every check, and an output file is replaced whole
// or not at all.
#include <ostream>
#include <string>
#include <vector>

#include "archive/archive_file.h"
#include "cli/text_codeplug.h"
#include "platform/files.h"

namespace qn::cli {
namespace {

bool ends_with(std::string_view s, std::string_view tail) {
    // The length test must come first: with a shorter s the subtraction would wrap and substr
    // would throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

void say_all(Io& io, const std::vector<std::string>& lines, std::string_view kind) {
    for (const std::string& l : lines) io.err << "qn3300: " << kind << l << "\n";
}

}  // namespace

int command_export_text(const Options& options, Io& io) {
    // The format is checked before the archive is opened, so a wrong one is a usage error whatever
    // the file holds. After this test, anything but "yaml" means CSV.
    if (options.format != "csv" && options.format != "yaml") {
        io.err << "qn3300: export --format is csv or yaml, not '" << options.format << "'\n"
               << try_help(Command::export_csv);
        return EXIT_USAGE;
    }
    Workspace ws{};
    if (int r = load_archive(options.files[0], ws, io); r != EXIT_OK) return r;
    const std::string text = options.format == "yaml" ? codeplug_yaml(ws) : channel_plan_csv(ws);
    // codeplug_yaml reports failure by an empty text, so this must come before any output is
    // opened.
    if (text.empty()) {
        io.err << "qn3300: " << options.files[0]
               << ": its YAML would not read back as the same archive; nothing written\n";
        return EXIT_FILE;
    }
    // No output name, or "-", means standard output.
    if (options.output.empty() || options.output == "-") {
        io.out << text;
        return EXIT_OK;
    }
    std::string error;
    if (!platform::replace_file(options.output, text, &error)) {
        io.err << "qn3300: cannot write " << error << "\n";
        return EXIT_FILE;
    }
    return EXIT_OK;
}

int command_import(const Options& options, Io& io) {
    const std::string& in = options.files[0];
    // The name alone decides the format: "plan.csv" and "PLAN.CSV" are plans, while "Plan.Csv" is
    // taken as YAML.
    const bool csv = ends_with(in, ".csv") || ends_with(in, ".CSV");
    if (csv && options.into.empty()) {
        io.err << "qn3300: a CSV channel plan goes --into an archive: the rest of the codeplug "
                  "comes from it\n"
               << try_help(Command::import_file);
        return EXIT_USAGE;
    }
    // Past this test, csv and a given --into go together, so the code below tests csv alone.
    if (!csv && !options.into.empty()) {
        io.err << "qn3300: --into takes a CSV channel plan; a YAML codeplug is whole by itself\n"
               << try_help(Command::import_file);
        return EXIT_USAGE;
    }
    std::string text, error;
    // Far more than any codeplug in words; a larger file is not one.
    constexpr std::size_t TEXT_LIMIT = 4 << 20;
    // One byte over the limit is asked for so that the size shows which case it is: a file of
    // exactly 4194304 bytes passes, a larger one fills 4194305 and is refused below.
    if (!platform::read_file_start(in, TEXT_LIMIT + 1, text, &error)) {
        io.err << "qn3300: cannot read " << error << "\n";
        return EXIT_FILE;
    }
    if (text.size() > TEXT_LIMIT) {
        io.err << "qn3300: " << in << " is too large to be a codeplug (over 4 MiB)\n";
        return EXIT_FILE;
    }
    Workspace ws{};
    std::vector<std::string> errors, warnings;
    bool read = false;
    if (csv) {
        // The archive is loaded first because the plan replaces its channel table and leaves the
        // rest. The archive named by --into is not the output; the result goes to options.output.
        if (int r = load_archive(options.into, ws, io); r != EXIT_OK) return r;
        read = channel_plan_into(text, in, ws, errors, warnings);
    } else {
        read = workspace_from_yaml(text, in, ws, errors, warnings);
    }
    // Warnings are printed whether or not the reading succeeded, and ahead of the errors.
    say_all(io, warnings, "warning: ");
    if (!read) {
        say_all(io, errors, "");
        io.err << "qn3300: " << errors.size() << (errors.size() == 1 ? " error" : " errors")
               << "; nothing written\n";
        return EXIT_FILE;
    }
    // Reached only with a workspace that was read without errors, so a rejected input leaves the
    // output file untouched.
    if (write_archive_file(ws, options.output) != ScreenResult::ok) {
        io.err << "qn3300: cannot write " << archive_file_error() << "\n";
        return EXIT_FILE;
    }
    io.out << "Wrote " << options.output << " from " << in
           << (csv ? " into a copy of " + options.into : std::string()) << ".\n";
    return EXIT_OK;
}

}  // namespace qn::cli
