// What the commands say: the --json document of each, -q leaving all but
// errors and data out, the progress bar on a terminal and the order of the
// last lines of program.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "archive/archive_file.h"
#include "archive/radio_backups.h"
#include "cli/cli.h"
#include "cli/cli_support.h"
#include "codeplug/controller_layout.h"
#include "sim/sim.h"
#include "support/harness.h"
#include "workspace/buffers.h"

namespace qn::test {
namespace {

using nlohmann::json;

// The whole of standard output is one document (parse throws on anything
// before or after it) agreeing with the exit status.
json document(const Result& r) {
    json doc;
    try {
        doc = json::parse(r.out);
    } catch (const json::exception& e) {
        ADD_FAILURE() << e.what() << "\n" << r.out;
        return json::object();
    }
    EXPECT_EQ(doc.value("status", -1), r.status) << r.out;
    return doc;
}

class CliReport : public ::testing::Test {
protected:
    void SetUp() override {
        use_simulated_radio();
        load_radio("default.img");
        ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
        // b.arc: the first channel moved to 155.125 MHz.
        Workspace ws{};
        ASSERT_EQ(read_archive_file(ws, "a.arc"), ScreenResult::ok);
        slot = cli::programmed_slots(ws).at(0);
        label = std::string(field_text(ws, channel_field(slot, chf::label)));
        set_field(ws, channel_field(slot, chf::rx_frequency), "15512500");
        ASSERT_EQ(write_archive_file(ws, "b.arc"), ScreenResult::ok);
        // Each command is a process of its own: program reads the radio first.
        install_radio_backups();
        forget_radios_read();
    }
    IsolatedFiles files;
    int slot = 0;
    std::string label;
};

const json RX_CHANGE_FIELD = "RECEIVE FREQUENCY (MHz)";

TEST_F(CliReport, EachCommandsDocument) {
    Result r = run({"read", "-o", "c.arc", "--json"});
    json doc = document(r);
    EXPECT_EQ(doc["command"], "read");
    EXPECT_EQ(doc["result"], "done");
    EXPECT_EQ(doc["serial_number"], "7510004217");
    EXPECT_EQ(doc["output"], "c.arc");
    EXPECT_TRUE(doc["raw"].is_null());
    EXPECT_EQ(doc["message"], "");
    EXPECT_NE(r.err.find("READING CONTROLLER 100%"), std::string::npos);  // progress stays

    forget_radios_read();  // a process of its own
    r = run({"program", "b.arc", "--yes", "--json"});
    doc = document(r);
    EXPECT_EQ(doc["result"], "done") << r.err;
    EXPECT_EQ(doc["programmed"], true);
    EXPECT_EQ(doc["verify"], "same");
    EXPECT_EQ(doc["serial_number"], "7510004217");
    // What was written: exactly the one field, the radio's old value and the new.
    const json change = {
        {"channel", label}, {"field", RX_CHANGE_FIELD}, {"old", "151.80500"}, {"new", "155.12500"}};
    EXPECT_EQ(doc["changes"], json::array({change})) << doc.dump(1);
    EXPECT_EQ(doc["notes"].back(), "Please turn the radio off then on to insure proper operation.");

    r = run({"verify", "a.arc", "--json"});
    doc = document(r);
    EXPECT_EQ(r.status, cli::EXIT_DIFFERENT);
    EXPECT_EQ(doc["result"], "different");
    EXPECT_EQ(doc["same"], false);
    EXPECT_EQ(doc["serial_number"], "7510004217");
    // Old: what the radio holds; new: what the archive would put there.
    const json back = {
        {"channel", label}, {"field", RX_CHANGE_FIELD}, {"old", "155.12500"}, {"new", "151.80500"}};
    EXPECT_EQ(doc["differences"], json::array({back})) << doc.dump(1);
    doc = document(run({"verify", "b.arc", "--json"}));
    EXPECT_EQ(doc["result"], "same");
    EXPECT_EQ(doc["differences"], json::array());

    r = run({"diff", "a.arc", "b.arc", "--json"});
    doc = document(r);
    EXPECT_EQ(doc["a"], json({{"file", "a.arc"}, {"serial_number", "7510004217"}}));
    EXPECT_EQ(doc["b"], json({{"file", "b.arc"}, {"serial_number", "7510004217"}}));
    EXPECT_EQ(doc["differences"], json::array({change}));
    doc = document(run({"diff", "b.arc", "--radio", "--json"}));
    EXPECT_EQ(doc["result"], "same");
    EXPECT_EQ(doc["b"]["radio"], true);

    r = run({"show", ARCHIVES + "v04_three_channels.arc", "--json", "--full"});
    doc = document(r);
    EXPECT_EQ(doc["serial_number"], "7512345678");
    const std::string list = doc.value("feature_list", "");
    EXPECT_NE(list.find("--- page 10 of 10 ---"), std::string::npos) << list;
}

TEST_F(CliReport, FailuresInTheDocumentAndOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string result;
        std::string message;  // the whole of it, or with "..." the start
    };
    const Case cases[] = {
        {{"diff", "a.arc", "nothere.arc", "--json"},
         cli::EXIT_FILE,
         "file error",
         "cannot read archive nothere.arc: No such file or directory"},
        {{"program", "a.arc", "--json"},
         cli::EXIT_REFUSED,
         "not done",
         "program replaces the radio's codeplug; give --yes to do it without a terminal"},
        {{"read", "-o", "no/such/x.arc", "--json"},
         cli::EXIT_FILE,
         "file error",
         "cannot write no/such/x.arc: no directory no/such"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        const json doc = document(r);
        EXPECT_EQ(doc["result"], c.result);
        EXPECT_EQ(doc["message"], c.message);
        EXPECT_EQ(r.err, "qn3300: " + c.message + "\n");
    }

    // A radio that does not keep what was written: programmed, verify different.
    sim::front_cover_memory()[2 * 5] ^= 0xFF;
    sim::faults().dropped_word_write = 5;
    sim::faults().word_never_kept = true;  // written again after the read-back: still not kept
    const Result r = run({"program", "b.arc", "--yes", "--json"});
    EXPECT_EQ(r.status, cli::EXIT_BUS);
    const json doc = document(r);
    EXPECT_EQ(doc["programmed"], true);
    EXPECT_EQ(doc["verify"], "different");
    EXPECT_NE(doc.value("message", "").find("Front Cover Word 5 Differs."), std::string::npos)
        << doc.dump(1);
    sim::faults() = sim::Faults{};

    // Standard output has room for one of the two.
    EXPECT_EQ(run({"read", "-o", "-", "--json"}).status, cli::EXIT_USAGE);
}

TEST_F(CliReport, QuietSaysNothingOnSuccessButTheDataAndTheErrors) {
    const std::vector<std::vector<std::string>> silent = {
        {"program", "b.arc", "--yes", "--quiet"},
        {"program", "b.arc", "--yes", "--no-verify", "-q"},
        {"verify", "b.arc", "-q"},
        {"diff", "a.arc", "a.arc", "-q"},
        {"read", "-o", "c.arc", "-q"},
    };
    for (const std::vector<std::string>& args : silent) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const Result r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
    // The data asked for still goes out.
    Result r = run({"read", "-o", "-", "-q"});
    EXPECT_EQ(r.out, file_bytes("c.arc"));
    EXPECT_EQ(r.err, "");
    r = run({"show", "a.arc", "-q"});
    EXPECT_NE(r.out.find("SERIAL NUMBER"), std::string::npos);
    r = run({"export", "a.arc", "-q"});
    EXPECT_TRUE(r.out.starts_with("channel,")) << r.out;
    r = run({"diff", "a.arc", "b.arc", "-q"});
    EXPECT_EQ(r.status, cli::EXIT_DIFFERENT);
    EXPECT_NE(r.out.find("RECEIVE FREQUENCY (MHz)"), std::string::npos);
    // An error is said all the same.
    r = run({"verify", "nothere.arc", "-q"});
    EXPECT_EQ(r.status, cli::EXIT_FILE);
    EXPECT_EQ(r.err, "qn3300: cannot read archive nothere.arc: No such file or directory\n");
}

// On a terminal the bar is redrawn in place: no redraw is narrower than
// what it covers. The power-cycle request is the last note, after the
// read-back, and the result line says it was verified.
TEST_F(CliReport, TheEndOfProgramOnATerminal) {
    const Result r = run({"program", "b.arc", "--yes"}, true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Programmed the radio with b.arc: blocks written: ")) << r.out;
    EXPECT_TRUE(r.out.ends_with("; verified.\n")) << r.out;
    std::size_t covered = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= r.err.size(); ++i) {
        if (i < r.err.size() && r.err[i] != '\r' && r.err[i] != '\n') continue;
        const std::size_t width = i - start;
        if (start > 0 && r.err[start - 1] == '\r') {
            EXPECT_GE(width, covered) << r.err.substr(start, width);
        }
        covered = i < r.err.size() && r.err[i] == '\r' ? width : 0;
        start = i + 1;
    }
    const std::size_t verified = r.err.rfind("VERIFYING FRONT COVER");
    const std::size_t request = r.err.find("qn3300: Please turn the radio off then on");
    ASSERT_NE(verified, std::string::npos) << r.err;
    EXPECT_GT(request, verified) << r.err;
    EXPECT_TRUE(r.err.ends_with("to insure proper operation.\n")) << r.err;
}

TEST(CliHelp, EachCommandListsOnlyItsExitStatuses) {
    struct Case {
        std::string command;
        std::string codes;  // the statuses the help lists, in order
    };
    const Case cases[] = {
        {"read", "02345"}, {"program", "02345"}, {"verify", "01234"},
        {"show", "023"},   {"export", "023"},    {"diff", "01234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Result r = run({c.command, "--help"});
        ASSERT_EQ(r.status, 0);
        const std::string table = r.out.substr(r.out.find("Exit status:\n"));
        std::string codes;
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);)
            if (line.size() > 3 && line.starts_with("  ") && line[2] != ' ') codes += line[2];
        EXPECT_EQ(codes, c.codes) << table;
    }
}

}  // namespace
}  // namespace qn::test
