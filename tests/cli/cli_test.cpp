// The command line: its arguments, and every command on archive fixtures
// and against the simulated radio (virtual clock).
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "archive/archive_file.h"
#include "archive/radio_backups.h"
#include "cli/cli_support.h"
#include "codeplug/controller_layout.h"
#include "core/configuration.h"
#include "editing/screens.h"
#include "flows/flows.h"
#include "flows/presenter.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/serial_tty.h"
#include "shell/user_settings.h"
#include "sim/sim.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/menu.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn::test {
namespace {

using cli::Command;
using cli::Options;

// Runs command lines inside the test process and checks their exit status, both output streams and
// the files they leave. The first tests stop at parsing; the next work on archive fixtures; the
// rest load an image into the simulated radio and read, program or compare it. Most go through
// run(), while run_line() takes the whole path where the settings file, backups, service log or
// trace matter. Archives such as a.arc are written by one command and taken up by the next, so the
// order of commands within a test counts. The simulator's memory, message log and faults are
// global, as is the configuration, and tests set them before the command they concern.
Workspace load(const std::string& path) {
    Workspace ws{};
    EXPECT_EQ(read_archive_file(ws, path), ScreenResult::ok) << path;
    return ws;
}

TEST(CliArguments, Table) {
    struct Case {
        std::vector<std::string> args;
        int status;  // -1: runs
        Command command;
        int port;
        std::string err;  // part of the error, when it fails
    };
    // A device for COM2 alone selects port 2, while devices for both ports leave port 1. The image
    // of --simulate is attached with an equals sign, since the bare option is accepted too, as in
    // the diff row with --radio.
    const Case cases[] = {
        {{"read", "-o", "a.arc"}, -1, Command::read, 1, ""},
        {{"read"}, 2, Command::read, 1, "read needs -o FILE or --store"},
        {{"read", "--store"}, -1, Command::read, 1, ""},
        {{"read", "-o"}, 2, Command::read, 1, "-o needs a value"},
        {{"read", "-o", "a.arc", "--com2", "/dev/ttyUSB1"}, -1, Command::read, 2, ""},
        {{"read", "-o=a.arc", "--com1=/dev/ttyUSB0", "--com2=/dev/ttyUSB1"},
         -1,
         Command::read,
         1,
         ""},
        {{"read", "-o", "a.arc", "extra"}, 2, Command::read, 1, "takes no file operand"},
        {{"program", "a.arc", "--yes", "--simulate=r.img"}, -1, Command::program, 1, ""},
        {{"program"}, 2, Command::program, 1, "takes 1 file"},
        {{"show", "a.arc", "--yes"}, 2, Command::show, 1, "show has no option --yes"},
        {{"show", "a.arc", "--simulate"}, 2, Command::show, 1, "has no option --simulate"},
        {{"export", "a.arc", "--format", "yaml", "-o", "a.yaml"}, -1, Command::export_csv, 1, ""},
        {{"export", "a.arc", "--all"}, 2, Command::export_csv, 1, "export has no option --all"},
        {{"import", "a.yaml", "-o", "a.arc"}, -1, Command::import_file, 1, ""},
        {{"import", "a.csv", "--into", "b.arc", "-o", "a.arc"}, -1, Command::import_file, 1, ""},
        {{"import", "a.yaml"}, 2, Command::import_file, 1, "import needs -o ARCHIVE"},
        {{"export", "a.arc", "--trace", "bus.log"}, -1, Command::export_csv, 1, ""},
        {{"export", "a.arc", "--com1", "/dev/ttyUSB0"},
         2,
         Command::export_csv,
         1,
         "export has no option --com1"},
        {{"diff", "a.arc"}, 2, Command::diff, 1, "takes 2 files"},
        {{"diff", "a.arc", "b.arc"}, -1, Command::diff, 1, ""},
        {{"diff", "a.arc", "--radio", "--simulate"}, -1, Command::diff, 1, ""},
        {{"verify", "a.arc", "--bogus"}, 2, Command::verify, 1, "unknown option '--bogus'"},
        {{"frobnicate"}, 2, Command::none, 1, "unknown command 'frobnicate'"},
        {{"fleet", "program", "t.arc", "--port", "sim:a.img", "--port", "/dev/ttyUSB0"},
         -1,
         Command::fleet,
         1,
         ""},
        {{"fleet", "program", "t.arc"}, 2, Command::fleet, 1, "at least one --port"},
        {{"fleet", "erase", "--port", "a"}, 2, Command::fleet, 1, "program, verify or read"},
        {{"fleet", "program", "--port", "a"}, 2, Command::fleet, 1, "takes one TEMPLATE"},
        {{"fleet", "read", "--port", "a"}, 2, Command::fleet, 1, "fleet read needs --store"},
        {{"fleet", "verify", "t.arc", "--port", "a", "--wait"}, 2, Command::fleet, 1, "--wait is"},
        {{"fleet", "program", "t.arc", "--port", "a", "--port", "a"},
         2,
         Command::fleet,
         1,
         "--port a given twice"},
        {{"fleet", "program", "t.arc", "--port", "a", "--trace", "t"},
         2,
         Command::fleet,
         1,
         "no option --trace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Options options;
        std::string out, err;
        EXPECT_EQ(cli::parse_arguments(c.args, options, out, err), c.status);
        // The command and port columns count just for lines that parse; for the others the status
        // and a part of the error text are compared.
        if (c.status < 0) {
            EXPECT_EQ(options.command, c.command);
            EXPECT_EQ(options.port, c.port);
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
        }
    }
    // "--" ends the options: a file may be named like one.
    {
        Options options;
        std::string out, err;
        // Behind the double dash even --radio is a file name, so two operands are counted and the
        // radio option stays off.
        EXPECT_EQ(cli::parse_arguments({"diff", "--", "-a.arc", "--radio"}, options, out, err), -1)
            << err;
        EXPECT_EQ(options.files, (std::vector<std::string>{"-a.arc", "--radio"}));
        EXPECT_FALSE(options.radio);
        // The first double dash ends the options, which makes the second one and --full two
        // operands where show takes one.
        EXPECT_EQ(cli::parse_arguments({"show", "--", "--", "--full"}, options, out, err), 2);
        EXPECT_NE(err.find("takes 1 file"), std::string::npos) << err;
    }
    Options options;
    std::string out, err;
    EXPECT_EQ(cli::parse_arguments({"program", "a.arc", "--yes", "--force", "--simulate=r.img"},
                                   options, out, err),
              -1);
    EXPECT_TRUE(options.yes && options.force && options.simulate);
    EXPECT_EQ(options.simulate_image, "r.img");
    EXPECT_EQ(options.files, std::vector<std::string>{"a.arc"});
}

TEST(CliArguments, TheSettingsUnderTheOptions) {
    UserSettings settings;
    settings.com1 = "/dev/ttyUSB7";
    settings.com2 = "/dev/ttyUSB8";
    settings.verify = false;
    Options options;
    std::string out, err;
    // The settings are the defaults that options then override, so these values must come through
    // when the command line names no device.
    ASSERT_EQ(cli::parse_arguments({"program", "a.arc", "--yes"}, options, out, err, settings), -1);
    EXPECT_EQ(options.serial.com1_device, "/dev/ttyUSB7");
    EXPECT_EQ(options.serial.com2_device, "/dev/ttyUSB8");
    EXPECT_FALSE(options.verify);
    // The devices in the file choose no port; only the options do.
    EXPECT_EQ(options.port, 1);
    EXPECT_FALSE(options.port_given);

    ASSERT_EQ(cli::parse_arguments({"read", "-o", "a.arc", "--com2", "/dev/x"}, options, out, err,
                                   settings),
              -1);
    // Options override one by one: COM1 still comes from the settings while COM2 comes from the
    // command line, which also selects port 2.
    EXPECT_EQ(options.serial.com1_device, "/dev/ttyUSB7");
    EXPECT_EQ(options.serial.com2_device, "/dev/x");
    EXPECT_EQ(options.port, 2);

    settings.verify = true;
    ASSERT_EQ(
        cli::parse_arguments({"program", "a.arc", "--no-verify"}, options, out, err, settings), -1);
    EXPECT_FALSE(options.verify);
    // The same Options object had verify turned off by the parse before. Getting true here shows
    // that a parse starts again from its settings and not from the last result.
    ASSERT_EQ(cli::parse_arguments({"program", "a.arc"}, options, out, err, {}), -1);
    EXPECT_TRUE(options.verify);
    EXPECT_FALSE(options.write_all);
    ASSERT_EQ(cli::parse_arguments({"program", "a.arc", "--all"}, options, out, err, {}), -1);
    EXPECT_TRUE(options.write_all);
    // The settings alone turn on writing everything; no --all is given in the next line.
    settings.write_all = true;
    ASSERT_EQ(cli::parse_arguments({"program", "a.arc"}, options, out, err, settings), -1);
    EXPECT_TRUE(options.write_all);

    // For read and diff the single file operand is wrong as well, yet the error expected is the
    // one about the option, so options are judged before operands are counted.
    for (std::string command : {"read", "verify", "show", "diff"}) {
        SCOPED_TRACE(command);
        // The error string is shared by the rounds and is emptied so that the text found belongs
        // to this command.
        err.clear();
        EXPECT_EQ(cli::parse_arguments({command, "a.arc", "--no-verify"}, options, out, err),
                  cli::EXIT_USAGE);
        EXPECT_NE(err.find(command + " has no option --no-verify"), std::string::npos) << err;
    }
}

TEST(CliArguments, HelpPerCommandNamesTheExitStatuses) {
    for (std::string command : {"read", "program", "verify", "show", "export", "diff"}) {
        const Result r = run({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_TRUE(r.out.starts_with("Usage: qn3300 " + command)) << r.out;
        EXPECT_NE(r.out.find("\nExit status:\n  0  "), std::string::npos) << r.out;
    }
    EXPECT_EQ(run({"help"}).status, 0);
    EXPECT_TRUE(cli::is_command("diff"));
    // An option in first place must not be taken for a command name.
    EXPECT_FALSE(cli::is_command("--simulate"));
}

TEST(CliFiles, ExportColumnsAndValuesOfAFixture) {
    const Result r = run({"export", ARCHIVES + "v04_three_channels.arc"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    // getline removes the newline but leaves the carriage return, so the expected text ends in
    // one: the CSV lines end in CR LF.
    EXPECT_EQ(header,
              "channel,rx_mhz,tx_mhz,time_out_timer,receive_only,tx_cg,pac_rt,rx_squelch,"
              "cg_entry,cg_kind,cg_tx_hz,cg_rx_hz,dcg_code,sx_code,tx_inhibit_on_busy,"
              "sx_alert_tone,scan_lockout,signalling\r");
    // One value per cell, in words; the options are only in the YAML.
    EXPECT_EQ(first,
              "01,150.12500,155.12500,Disabled,Disabled,Enabled,Disabled,CG,2,none,,,,1,"
              "Disabled,Enabled,Disabled,Enabled\r");
    // The expected number of rows is taken from the archive itself: one for each programmed slot,
    // plus the header.
    const Workspace ws = load(ARCHIVES + "v04_three_channels.arc");
    const std::size_t channels = cli::programmed_slots(ws).size();
    EXPECT_EQ(std::size_t(std::count(r.out.begin(), r.out.end(), '\n')), channels + 1);
}

TEST(CliFiles, DiffNamesExactlyTheChangedChannelFrequencyAndOption) {
    const std::string base = ARCHIVES + "v04_three_channels.arc";
    Workspace ws = load(base);
    const int slot = cli::programmed_slots(ws).at(1);
    const std::string label(field_text(ws, channel_field(slot, chf::label)));
    // The old frequency is taken in the wording of the command before the field is overwritten,
    // because the expected line quotes both values.
    const std::string before = cli::channel_values(ws, slot)[1].value;
    // The field holds eight digits without a point, so 15512500 is printed as 155.12500.
    set_field(ws, channel_field(slot, chf::rx_frequency), "15512500");
    const char saver = field_char(ws, wsf::battery_saver);
    // The option is flipped from whatever the fixture holds, so the two files differ in it for
    // certain.
    set_field_char(ws, wsf::battery_saver, saver == 'E' ? 'D' : 'E');
    ASSERT_EQ(write_archive_file(ws, "changed.arc"), ScreenResult::ok);

    const Result r = run({"diff", base, "changed.arc"});
    // Status 1 means that differences were found; it is not a failure, which has statuses of its
    // own.
    EXPECT_EQ(r.status, 1) << r.err;
    const std::string saver_before = saver == 'E' ? "Enabled" : "Disabled";
    const std::string saver_after = saver == 'E' ? "Disabled" : "Enabled";
    // The whole output is compared, so a further line for an untouched field would fail.
    // Differences of the radio as a whole come before those of its channels.
    EXPECT_EQ(r.out, "radio: BATTERY SAVER: " + base + " \"" + saver_before + "\", changed.arc \"" +
                         saver_after + "\"\nchannel " + label + ": RECEIVE FREQUENCY (MHz): " +
                         base + " \"" + before + "\", changed.arc \"155.12500\"\n");

    const Result same = run({"diff", base, base});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
}

TEST(CliFiles, DiffNamesFieldsNoScreenShows) {
    const std::string base = ARCHIVES + "v04_three_channels.arc";
    const Workspace original = load(base);
    const int slot = cli::programmed_slots(original).at(0);
    const std::string label(field_text(original, channel_field(slot, chf::label)));
    struct Case {
        Field field;
        std::string value;
        std::string line;
    };
    // These fields must still be reported, under a name of their own, or two archives that differ
    // in them would pass as equal.
    const Case cases[] = {
        {wsf::param_44, "77", "radio: PARAM 44: "},
        {wsf::singletone_tone(11), "0999", "radio: SINGLETONE TONE #: "},
        {channel_field(slot, chf::rx_step), "Q", "channel " + label + ": RX STEP: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from an untouched copy; otherwise the change of the case before would
        // add a second line to the output.
        Workspace ws = original;
        set_field(ws, c.field, c.value);
        ASSERT_EQ(write_archive_file(ws, "changed.arc"), ScreenResult::ok);
        const Result r = run({"diff", base, "changed.arc"});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.out.starts_with(c.line)) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(CliFiles, DiffOfAChannelOnlyOneSideHasAndOfMissingFiles) {
    const std::string base = ARCHIVES + "v04_three_channels.arc";
    Workspace ws = load(base);
    const int slot = cli::programmed_slots(ws).back();
    const std::string label(field_text(ws, channel_field(slot, chf::label)));
    // NONE padded to the field's eight characters marks the channel as unused. The diff then
    // reports the channel itself as in use on one side only.
    set_field(ws, channel_field(slot, chf::rx_frequency), "NONE    ");
    ASSERT_EQ(write_archive_file(ws, "fewer.arc"), ScreenResult::ok);
    const Result r = run({"diff", base, "fewer.arc"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("channel " + label + ": CHANNEL: " + base +
                         " \"in use\", fewer.arc \"not in use\""),
              std::string::npos)
        << r.out;

    const Result missing = run({"diff", base, "no-such.arc"});
    // A file that cannot be read has its own status, so a script can tell it from status 1 for
    // archives that differ.
    EXPECT_EQ(missing.status, cli::EXIT_FILE);
    EXPECT_NE(missing.err.find("cannot read archive no-such.arc"), std::string::npos);
}

TEST(CliFiles, ShowPrintsTheFeatureListPages) {
    const std::string path = ARCHIVES + "v04_three_channels.arc";
    const Result brief = run({"show", path});
    ASSERT_EQ(brief.status, 0) << brief.err;
    EXPECT_NE(brief.out.find("--- page 1 of 1 ---"), std::string::npos) << brief.out;
    EXPECT_NE(brief.out.find("SERIAL NUMBER........ 7512345678"), std::string::npos) << brief.out;
    // The same archive fills one page in the brief form and ten with --full.
    const Result full = run({"show", path, "--full"});
    ASSERT_EQ(full.status, 0);
    EXPECT_NE(full.out.find("--- page 10 of 10 ---"), std::string::npos) << full.out;
}

// The simulated radio is put in place before each test, since one of them switches the serial
// backend to the tty one. Its memory is not loaded here: a test that depends on the contents loads
// an image itself.
class CliRadio : public ::testing::Test {
protected:
    void SetUp() override { use_simulated_radio(); }
    IsolatedFiles files;
};

TEST_F(CliRadio, ReadProgramVerify) {
    load_radio("default.img");
    Result r = run({"read", "-o", "a.arc", "--raw", "a.img"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("READING CONTROLLER 100%"), std::string::npos) << r.err;
    // The raw file holds the controller's memory followed by the front cover's, the same layout as
    // the fixture, so the two can be compared byte for byte.
    EXPECT_EQ(file_bytes("a.img"), file_bytes(RADIOS + "default.img"));
    EXPECT_EQ(validate_archive_image(load("a.arc")), ScreenResult::ok);

    EXPECT_EQ(run({"verify", "a.arc"}).status, 0);

    // Another codeplug programmed, then verified; the first no longer matches.
    Workspace ws = load("a.arc");
    const int slot = cli::programmed_slots(ws).at(0);
    // Both frequencies are changed, so a.arc and b.arc differ in a known channel and verify has to
    // tell them apart.
    set_field(ws, channel_field(slot, chf::rx_frequency), "15512500");
    set_field(ws, channel_field(slot, chf::tx_frequency), "15512500");
    ASSERT_EQ(write_archive_file(ws, "b.arc"), ScreenResult::ok);
    r = run({"program", "b.arc", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("PROGRAMMING CONTROLLER 100%"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Please turn the radio off then on to insure proper operation."),
              std::string::npos);
    EXPECT_EQ(run({"verify", "b.arc"}).status, 0);
    // The radio now holds b.arc, so the archive read at first must fail, and the output has to
    // show the archive's value beside the radio's.
    r = run({"verify", "a.arc"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("RECEIVE FREQUENCY (MHz): archive \"151.80500\", radio \"155.12500\""),
              std::string::npos)
        << r.out;
    // The comparison by diff reads the radio as verify does and must come to the same answer.
    r = run({"diff", "b.arc", "--radio"});
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(CliRadio, ReadToStandardOutputAndAWrongPathBeforeTheBus) {
    load_radio("default.img");
    // With a dash for the file name the archive's bytes go to standard output. Progress and
    // messages must then stay on the error stream, or they would end up inside the archive.
    Result r = run({"read", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    // The second read of the same unchanged radio gives the file to compare with; one stray
    // character in the output would show here.
    EXPECT_EQ(r.out, file_bytes("a.arc"));
    EXPECT_NE(r.err.find("into standard output"), std::string::npos) << r.err;
    EXPECT_FALSE(platform::path_exists("-"));

    // A directory that is not there: refused with nothing sent to the radio.
    sim::keep_logs(true);
    // Both the archive's path and that of the raw image are tried, as either could fail after a
    // long read if it were not checked first.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "-o", "no/such/dir/x.arc"},
          std::vector<std::string>{"read", "-o", "a.arc", "--raw", "nowhere/a.img"}}) {
        // The log is emptied for each round so that the messages counted belong to this command
        // alone.
        sim::clear_logs();
        r = run(args);
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find("no directory"), std::string::npos) << r.err;
        EXPECT_TRUE(sim::messages().empty());
    }
}

// A phone number typed with the dash and blanks a technician groups digits
// with is stored as the radio keeps it: programmed and read back it is what
// the screen showed, and neither diff nor verify finds a difference.
TEST_F(CliRadio, APhoneNumberTypedWithDashesComesBackAsTheScreenShowedIt) {
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    // The screen edits the global workspace, which may not exist yet when this test runs alone;
    // buffers allocated earlier are used again.
    if (!controller_image) {
        ASSERT_TRUE(allocate_program_buffers());
    }
    *workspace = load("a.arc");
    // Sixteen deletes empty the sixteen cells of the field before the new number is typed.
    for (int i = 0; i < 16; ++i) script_keys({key::DEL});
    // Fourteen characters are typed; the dash and the blank are dropped, which leaves 5550199*#P12
    // and four cells of padding.
    script_text("5550199*#P-1 2");
    script_keys({key::ENTER});
    then(key::F10, [] {
        EXPECT_EQ(text_at(9, 40, 16), "5550199*#P12    ");
        EXPECT_EQ(message_line(), "The Radio Keeps Only 0-9, *, # and P;");
    });
    ScreenTexts texts;
    ASSERT_TRUE(
        run_scripted([&] { open_screen(run_phone_numbers_screen, "CHANGE/SIGNALLING", texts); }));
    ASSERT_EQ(keys_left(), 0u);
    ASSERT_EQ(write_archive_file(*workspace, "p.arc"), ScreenResult::ok);

    // The number makes the full round trip: out of the workspace into an archive, into the radio
    // and back into a second archive, where the field must read as it did on the screen.
    Result r = run({"program", "p.arc", "--yes"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    r = run({"diff", "p.arc", "--radio"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(run({"verify", "p.arc"}).status, 0);
    ASSERT_EQ(run({"read", "-o", "back.arc"}).status, 0);
    EXPECT_EQ(field_text(load("back.arc"), wsf::phone_number(1)), "5550199*#P12    ");
}

// A command puts in a keyboard that answers no key; after it, the one it
// found is back, so that whatever reads keys next is not left with it.
TEST_F(CliRadio, ACommandGivesBackTheKeyboardItFound) {
    // The address is kept, not a copy, because the very same backend object has to be in use again
    // afterwards.
    const platform::KeyboardBackend* before = &platform::keyboard_in_use();
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    EXPECT_EQ(&platform::keyboard_in_use(), before);
    // A command that fails must put the keyboard back as well, so a missing file is tried too.
    EXPECT_EQ(run({"show", "nothere.arc"}).status, cli::EXIT_FILE);
    EXPECT_EQ(&platform::keyboard_in_use(), before);
}

TEST_F(CliRadio, ReadStoresAsSaveFileDoesWithTheBackupCopy) {
    load_radio("default.img");
    std::filesystem::create_directory("archives");
    std::filesystem::create_directory("backups");
    configuration.archive_path = "archives";
    configuration.backup_path = "backups";
    Result r = run({"read", "--store"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The name comes from the radio's serial number: 7510004217 is split after the seventh digit
    // into A7510004 and 217.
    EXPECT_EQ(r.out, "Saved the radio's codeplug as archives/A7510004.217.\n");
    EXPECT_EQ(file_bytes("archives/A7510004.217"), file_bytes("backups/B7510004.217"));
    EXPECT_EQ(validate_archive_image(load("archives/A7510004.217")), ScreenResult::ok);

    // An archive already there is kept unless the script says --yes, and
    // refused before the radio is read: no front-cover word is asked for.
    std::filesystem::remove("backups/B7510004.217");
    sim::keep_logs(true);
    sim::clear_logs();
    r = run({"read", "--store"});
    EXPECT_EQ(r.status, cli::EXIT_REFUSED);
    EXPECT_NE(r.err.find("File Already Exists for this Radio."), std::string::npos) << r.err;
    // The backup was removed beforehand, so its absence shows that the refused command did not
    // write one.
    EXPECT_FALSE(std::filesystem::exists("backups/B7510004.217"));
    // Some traffic is expected even in a refusal: the file name depends on the serial number,
    // which has to come from the radio.
    EXPECT_FALSE(sim::messages().empty());
    for (const sim::Message& m : sim::messages()) EXPECT_NE(m.bytes[3], 0xDA) << "read on";
    // Asked once on a terminal, before the read.
    r = run({"read", "--store"}, true, "y\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Counting the question marks shows that the replacement is asked about once, not a second
    // time when the file is written.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '?'), 1) << r.err;
    EXPECT_TRUE(r.err.find("Replace it?") < r.err.find("READING CONTROLLER")) << r.err;
    std::filesystem::remove("backups/B7510004.217");
    // The two targets can be combined: one read fills the archive directory, its backup and the
    // file named with -o.
    r = run({"read", "--store", "--yes", "-o", "also.arc"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists("backups/B7510004.217"));
    EXPECT_EQ(file_bytes("also.arc"), file_bytes("archives/A7510004.217"));
}

TEST_F(CliRadio, ExportOfTheReadRadioIsItsChannelTable) {
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    const Workspace ws = load("a.arc");
    const Result r = run({"export", "a.arc"});
    std::istringstream lines(r.out);
    std::string line;
    // The header line is read and dropped so that the loop below meets the first channel's row.
    std::getline(lines, line);
    for (int slot : cli::programmed_slots(ws)) {
        ASSERT_TRUE(std::getline(lines, line));
        const std::string rx(field_text(ws, channel_field(slot, chf::rx_frequency)));
        const std::string label(field_text(ws, channel_field(slot, chf::label)));
        // The expected start is rebuilt from the raw fields: 15180500 is cut after three digits
        // and becomes 151.80500, behind the channel's label.
        EXPECT_TRUE(line.starts_with(label + "," + rx.substr(0, 3) + "." + rx.substr(3) + ","))
            << line;
    }
    // No row may be left over, so unused slots are not exported.
    EXPECT_FALSE(std::getline(lines, line));
    EXPECT_EQ(cli::programmed_slots(ws).size(), 6u);
}

TEST_F(CliRadio, ProgramAsksOnATerminalAndRefusesWithoutOne) {
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    // The read above filled a.arc and used the bus; emptying the log afterwards leaves it to show
    // what program sends.
    sim::clear_logs();
    sim::keep_logs(true);
    // Without a terminal there is nobody to ask, so the command has to refuse and name the option
    // that would answer.
    Result r = run({"program", "a.arc"});
    EXPECT_EQ(r.status, cli::EXIT_REFUSED);
    EXPECT_NE(r.err.find("give --yes"), std::string::npos) << r.err;
    // On a terminal the answer is taken from the input stream; the question names both the port
    // and the file.
    r = run({"program", "a.arc"}, true, "n\n");
    EXPECT_EQ(r.status, cli::EXIT_REFUSED);
    EXPECT_NE(r.err.find("Program the radio on COM1 with a.arc?"), std::string::npos) << r.err;
    EXPECT_TRUE(sim::messages().empty());  // nothing reached the radio
    r = run({"program", "a.arc"}, true, "y\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(sim::messages().empty());
}

TEST_F(CliRadio, AWarningCancelsUnlessForcedAndTheSmallRadioIsFitted) {
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "vhf.arc"}).status, 0);
    load_radio("small16.img");
    // --yes answers the ordinary question before programming but not a warning, so the mismatch of
    // the bandsplit still cancels.
    Result r = run({"program", "vhf.arc", "--yes"});
    EXPECT_EQ(r.status, cli::EXIT_REFUSED);
    EXPECT_NE(r.err.find("WARNING - The workspace bandsplit does not match the radio bandsplit."),
              std::string::npos)
        << r.err;
    // The radio must still differ from the archive, which shows that the refusal came before
    // anything of it was written.
    EXPECT_NE(run({"verify", "vhf.arc"}).status, 0);
    r = run({"program", "vhf.arc", "--yes", "--force"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Verified as the program fitted it to the radio's sixteen slots.
    r = run({"verify", "vhf.arc"});
    EXPECT_EQ(r.status, 0) << r.out;
}

// The radio keeps whatever is in it in place of front-cover word `word`
// whenever it is written.
void spoil_front_cover_word(int word) {
    // A word is two bytes, so word 5 starts at byte 10. Inverting that byte guarantees a
    // difference; a lost write over a word that already held the right value could not be noticed.
    sim::front_cover_memory()[2 * word] ^= 0xFF;
    sim::faults().dropped_word_write = word;
    // Every write of the word is lost, not just the first, so writing it again does not help.
    sim::faults().word_never_kept = true;
}

// Programs the default radio with what it held, front-cover word `dropped`
// spoilt and then accepted but not kept.
Result program_dropping_word(int dropped, std::vector<std::string> options = {}) {
    load_radio("default.img");
    // The archive has to be read before the word is spoilt, or it would hold the spoilt value and
    // match the radio.
    EXPECT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    spoil_front_cover_word(dropped);
    std::vector<std::string> args{"program", "a.arc", "--yes"};
    args.insert(args.end(), options.begin(), options.end());
    return run(args);
}

TEST_F(CliRadio, AWordTheRadioDidNotKeepIsReportedAsSuch) {
    const Result r = program_dropping_word(5);
    // The status is that of a bus failure and not of a refusal, because by now the radio has been
    // written.
    EXPECT_EQ(r.status, cli::EXIT_BUS);
    EXPECT_NE(r.err.find("qn3300: programmed, but the radio does not hold what was sent: Radio "
                         "Codeplug NOT as Programmed: Front Cover Word 5 Differs.\n"),
              std::string::npos)
        << r.err;
    // These words are kept for the case where the radio was left alone; here they would tell the
    // user the opposite of what happened.
    EXPECT_EQ(r.err.find("not programmed"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");

    // Nothing to program is still refused, not a failed read-back.
    Workspace empty{};
    // A default workspace has no programmed channel, so the program stops before it writes.
    init_workspace_defaults(empty);
    ASSERT_EQ(write_archive_file(empty, "empty.arc"), ScreenResult::ok);
    const Result nothing = run({"program", "empty.arc", "--yes"});
    EXPECT_EQ(nothing.status, cli::EXIT_REFUSED);
    EXPECT_NE(nothing.err.find("not programmed: No Valid Channel Data in Workspace."),
              std::string::npos)
        << nothing.err;
}

// A radio that falls silent once the blocks are written: the bus failure is
// in the read-back, and the words say the radio was written; one that falls
// silent sooner was not programmed.
TEST_F(CliRadio, AFailedReadBackSaysTheRadioWasWritten) {
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    // The radio has twelve blocks. Silence after 12 falls into the read-back, silence after 6 into
    // the writing itself.
    for (int stored : {12, 6}) {
        SCOPED_TRACE(stored);
        load_radio("default.img");
        // The round before ended with a silent radio, so answering is switched on again before the
        // next one.
        sim::faults().no_answer = false;
        sim::faults().silent_after_blocks_stored = stored;
        const Result r = run({"program", "a.arc", "--yes"});
        EXPECT_EQ(r.status, cli::EXIT_BUS);
        const bool written = stored == 12;
        // Each message is compared with the flag, so a round must show the one that fits and must
        // not show the other.
        EXPECT_EQ(r.err.find("qn3300: programmed, but reading it back failed: SERIAL BUS ACCESS "
                             "ERROR") != std::string::npos,
                  written)
            << r.err;
        EXPECT_EQ(r.err.find("qn3300: programming the radio: SERIAL BUS ACCESS ERROR") !=
                      std::string::npos,
                  !written)
            << r.err;
        platform::sleep_for_us(1'000'000);  // past the radio's pacing
    }
    // The faults are global and outlast the test, so they are cleared at its end.
    sim::faults() = sim::Faults{};
}

// The commands answer the flows' questions by name, not by their words: the
// boxes worded otherwise (as a translation would have them) are answered as
// before, and their words are what the command prints.
TEST_F(CliRadio, RewordedBoxesAreAnsweredAsBefore) {
    // None of the new texts shares its wording with the box it replaces, so a command that
    // searched the words would no longer find its answer.
    reword_question(Question::program_whole_codeplug, "Go on?");
    reword_question(Question::bandsplit_mismatch, "Not this radio's band.|Red key: on anyway.");
    reword_question(Question::replace_archive, "Already kept.|Red key: keep anew.");
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "vhf.arc"}).status, 0);
    load_radio("small16.img");
    Result r = run({"program", "vhf.arc", "--yes"});
    EXPECT_EQ(r.status, cli::EXIT_REFUSED) << r.err;
    // The bar parts the lines of a box on the screen; on the error stream it becomes a blank.
    EXPECT_NE(r.err.find("qn3300: Not this radio's band. Red key: on anyway.\n"), std::string::npos)
        << r.err;
    EXPECT_NE(run({"verify", "vhf.arc"}).status, 0);
    r = run({"program", "vhf.arc", "--yes", "--force"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(run({"verify", "vhf.arc"}).status, 0);

    std::filesystem::create_directory("archives");
    configuration.archive_path = "archives";
    configuration.backup_path = "";
    // The first store meets no file and asks nothing. The second one meets the file just written
    // and is refused with the new words.
    ASSERT_EQ(run({"read", "--store"}).status, 0);
    r = run({"read", "--store"});
    EXPECT_EQ(r.status, cli::EXIT_REFUSED);
    EXPECT_NE(r.err.find("qn3300: Already kept. Red key: keep anew.\n"), std::string::npos)
        << r.err;
    r = run({"read", "--store", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// What no command can answer stops the command with a failing status and
// says so, whatever the options; it is never taken as a yes nor as a key.
TEST(CliPresenter, WhatNoCommandAnswersFailsTheCommand) {
    // The commands are plain function pointers, so their lambdas cannot capture anything; a static
    // variable carries the answer out.
    static bool went_on;
    struct Case {
        const char* name;
        int (*command)(const Options&, cli::Io&);
        std::string said;
    };
    const Case cases[] = {
        {"a question of a screen's own",
         [](const Options&, cli::Io&) {
             ScreenTexts texts;
             went_on = flow_ask(texts, Question::program_radio_id);
             return cli::EXIT_OK;
         },
         "qn3300: no answer for the question \"PROGRAM ID  Will Program the Radio ID in the "
         "Radio's Codeplug.\"; stopped there, nothing more done\n"},
        {"a box that missed the presenter",
         [](const Options&, cli::Io&) {
             int key = 0;
             // The key starts at 0 and the box may fill it in; either F8 or ENTER would have
             // counted as consent.
             show_message_box(ScreenTexts{}, "Press F8 to PROGRAM", "*", &key);
             went_on = key == key::F8 || key == key::ENTER;
             return cli::EXIT_OK;
         },
         "qn3300: a screen waited for a key; stopped there\n"},
    };
    Options options;
    options.command = Command::program;
    // Both consenting options are set to show that not even they answer a question the commands do
    // not know.
    options.yes = options.force = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // It starts as true so that false can come only from the assignment in the lambda: the
        // command did get past the question, with a no.
        went_on = true;
        std::ostringstream out, err;
        cli::Io io{out, err, nullptr, false};
        // The lambda itself returns EXIT_OK, so the refusal must come from run_headless noticing
        // the unanswered question.
        EXPECT_EQ(cli::run_headless(options, io, c.command), cli::EXIT_REFUSED);
        EXPECT_FALSE(went_on);
        EXPECT_EQ(err.str(), c.said);
    }
}

TEST_F(CliRadio, NoVerifyProgramsWithoutReadingBack) {
    sim::clear_logs();
    sim::keep_logs(true);
    const Result r = program_dropping_word(5, {"--no-verify"});
    EXPECT_EQ(r.status, 0) << r.err;
    // All 12 blocks and 64 words are listed although just one word had been spoilt, and the reason
    // for not verifying is named.
    EXPECT_EQ(r.out,
              "Programmed the radio with a.arc: blocks written: 0-11 (12 of 12); words written: "
              "0-63 (64 of 64); not verified (--no-verify).\n");
    // After the last front-cover word written, no word or block is read.
    const std::vector<sim::Message>& messages = sim::messages();
    // The log is searched from its end, so this finds the last message that writes a front-cover
    // word.
    auto last_write = std::find_if(messages.rbegin(), messages.rend(),
                                   [](const sim::Message& m) { return m.bytes[3] == 0x5A; });
    // Without a write in the log there would be no point from which to look for reads.
    ASSERT_NE(last_write, messages.rend());
    for (auto m = last_write.base(); m != messages.end(); ++m)
        EXPECT_NE(m->bytes[3], 0xDA) << "a front-cover word read after programming";
}

// The whole command line, the settings file included, on the simulated
// radio the harness has on the serial seam unless --simulate is given.
Result run_line(const std::vector<std::string>& args) {
    // Unlike run(), this leaves parsing to the command line's own entry point. The input is empty
    // and no terminal is claimed, so a question gets no answer and needs --yes.
    std::ostringstream o, e;
    std::istringstream in;
    cli::Io io{o, e, &in, false};
    const int status = cli::run_command_line(args, io);
    return {status, o.str(), e.str()};
}

void write_settings(std::string_view content) {
    // The directory may not exist yet in a fresh scratch area, and opening the file would then
    // fail without a message.
    std::filesystem::create_directories(platform::user_program_directory());
    // Opening the stream truncates the file, so each call replaces the settings of the one before.
    // The temporary stream is closed at the end of the statement, before a command reads the file.
    std::ofstream(user_settings_path()) << content;
}

TEST_F(CliRadio, TheSettingsFileChoosesVerify) {
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    // With verify off the lost word 7 goes unnoticed: the command succeeds, and its output says
    // that the settings file and not an option caused this.
    write_settings("verify = off\n");
    spoil_front_cover_word(7);
    Result r = run_line({"program", "a.arc", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "Programmed the radio with a.arc: blocks written: 0-11 (12 of 12); words written: 0-63 (64 "
        "of 64); not verified (the settings file's verify = off).\n");

    // The fault is still set, so the same command now fails as soon as it reads back. The first
    // line shows that a hash sign starts a comment in the file.
    write_settings("# read back\nverify = on\n");
    r = run_line({"program", "a.arc", "--yes"});
    EXPECT_EQ(r.status, cli::EXIT_BUS) << r.err;
    EXPECT_NE(r.err.find("Front Cover Word 7 Differs."), std::string::npos) << r.err;
}

// The read before programming tells what the radio holds: only what differs
// is written, unless the settings file or --all asks for everything.
TEST_F(CliRadio, WhatDiffersIsWrittenUnlessEverythingIsAskedFor) {
    load_radio("default.img");
    ASSERT_EQ(run({"read", "-o", "a.arc"}).status, 0);
    // The radio already holds a.arc in every round, so the block count is 0 when just the
    // differences are written and 12 when all is. The --all option wins over write = changed. A
    // null text means that the count alone is checked.
    const struct {
        const char* settings;
        std::vector<std::string> options;
        std::size_t blocks;
        const char* out;
    } cases[] = {
        {"",
         {},
         0,
         "Programmed the radio with a.arc: blocks written: none (0 of 12); words written: none "
         "(0 of 64); verified.\n"},
        {"write = all\n",
         {},
         12,
         "Programmed the radio with a.arc: blocks written: 0-11 (12 of 12); words written: 0-63 "
         "(64 of 64); verified.\n"},
        {"write = changed\n", {"--all"}, 12, nullptr},
        {"write = changed\n", {}, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings + ::testing::PrintToString(c.options));
        write_settings(c.settings);
        std::vector<std::string> args{"program", "a.arc", "--yes"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        sim::keep_logs(true);
        // The rounds share one log, so it is emptied before each command to keep their counts
        // apart.
        sim::clear_logs();
        const Result r = run_line(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::size_t blocks = 0;
        // The comparison adds 1 for a message that stores a block and 0 for any other.
        for (const auto& m : sim::messages()) blocks += m.bytes[3] == 0x43;
        EXPECT_EQ(blocks, c.blocks);
        if (c.out) {
            EXPECT_EQ(r.out, c.out);
        }
    }
}

TEST_F(CliRadio, TheSettingsFileNamesTheDeviceUnlessAnOptionOrTheSimulatorDoes) {
    write_settings("com1 = /nonexistent/qn-settings-port\nprinter = lp\n");
    // With the tty backend the commands really try to open the named device. Neither path exists,
    // so the path in the error tells which one was chosen.
    platform::use_serial_backend(platform::tty_serial());
    Result r = run_line({"read", "-o", "a.arc"});
    EXPECT_EQ(r.status, cli::EXIT_BUS);
    EXPECT_NE(r.err.find("/nonexistent/qn-settings-port"), std::string::npos) << r.err;

    r = run_line({"read", "-o", "a.arc", "--com1", "/nonexistent/qn-option-port"});
    EXPECT_EQ(r.status, cli::EXIT_BUS);
    EXPECT_NE(r.err.find("/nonexistent/qn-option-port"), std::string::npos) << r.err;
    // The device of the settings file must not be mentioned, not even as one tried before the
    // option's.
    EXPECT_EQ(r.err.find("qn-settings-port"), std::string::npos) << r.err;

    // The simulator needs no device, so the command succeeds although the settings still name one
    // that cannot be opened.
    r = run_line({"read", "-o", "a.arc", "--simulate"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(CliRadio, AWrongSettingsFileStopsTheCommandsButNotTheirHelp) {
    // The first line is valid and the second is not, so the line number in the message has to be
    // counted and cannot just be 1.
    write_settings("com1 = /dev/ttyUSB0\nverify = maybe\n");
    const std::string expected =
        "qn3300: " + user_settings_path() + ", line 2: verify is 'on' or 'off'\n";
    // show neither programs nor verifies, yet it stops too: a wrong file is refused whichever
    // command is given.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "-o", "a.arc"},
          std::vector<std::string>{"show", ARCHIVES + "v04_three_channels.arc"}}) {
        const Result r = run_line(args);
        EXPECT_EQ(r.status, cli::EXIT_FILE) << args[0];
        EXPECT_EQ(r.err, expected);
    }
    EXPECT_FALSE(std::filesystem::exists("a.arc"));
    EXPECT_EQ(run_line({"program", "--help"}).status, 0);
    // The missing operand is reported in place of the wrong settings, so the arguments are judged
    // before the file is read.
    EXPECT_EQ(run_line({"show"}).status, cli::EXIT_USAGE);
}

// The commands keep what each radio held, and log each operation, as the
// workbench does: a read is kept; a program first reads the radio (not read
// in this run) and keeps what it held.
TEST_F(CliRadio, ReadAndProgramKeepBackupsAndLogAsTheWorkbenchDoes) {
    namespace fs = std::filesystem;
    // The radio is simulated on a copy, because programming changes the image file and the fixture
    // must stay as it is.
    const std::string image = (fs::current_path() / "radio.img").string();
    fs::copy_file(RADIOS + "default.img", image);
    Result r = run_line({"read", "-o", "a.arc", "--simulate=" + image});
    ASSERT_EQ(r.status, 0) << r.err;
    Workspace ws = load("a.arc");
    const int slot = cli::programmed_slots(ws).at(0);
    set_field(ws, channel_field(slot, chf::rx_frequency), "15512500");
    set_field(ws, channel_field(slot, chf::tx_frequency), "15512500");
    ASSERT_EQ(write_archive_file(ws, "b.arc"), ScreenResult::ok);
    // If the radio still counted as read in this run, program would not read it first and the
    // second backup would be missing.
    forget_radios_read();  // each command is a process of its own
    r = run_line({"program", "b.arc", "--yes", "--simulate=" + image});
    ASSERT_EQ(r.status, 0) << r.err;

    // The backups lie two levels deep, one directory for each radio and inside it one for each
    // backup, hence the nested loops.
    const fs::path radios = fs::path(platform::user_data_directory()) / "backups";
    std::vector<fs::path> kept;
    for (const auto& radio : fs::directory_iterator(radios))
        for (const auto& backup : fs::directory_iterator(radio.path())) kept.push_back(backup);
    // Directory iteration has no fixed order. After sorting, the read comes first although its
    // suffix is later in the alphabet, so the part of the name before the suffix decides.
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].filename().string().ends_with("-read")) << kept[0];
    EXPECT_TRUE(kept[1].filename().string().ends_with("-before-program")) << kept[1];
    // Both hold the radio as it was before the program.
    const std::string before = file_bytes(RADIOS + "default.img").substr(0, sim::CONTROLLER_BYTES);
    for (const fs::path& backup : kept)
        EXPECT_EQ(file_bytes((backup / "controller.bin").string()), before) << backup;
    // The image did change, so the equal backups above were taken before the write and not after
    // it.
    EXPECT_NE(file_bytes(image).substr(0, sim::CONTROLLER_BYTES), before);

    const std::string log =
        file_bytes((fs::path(platform::user_state_directory()) / "service.log").string());
    EXPECT_NE(log.find("| read |"), std::string::npos) << log;
    EXPECT_NE(log.find("| program |"), std::string::npos) << log;
}

// A trace that cannot be written is refused before the command starts; one
// that stops being written (here at a file-size limit) is said at its first
// failure and when it is closed, and the command does not end as a success.
TEST_F(CliRadio, ATraceThatCannotBeWrittenFailsTheCommand) {
    load_radio("default.img");
    // On Linux every write to /dev/full fails for lack of space, which makes the failure
    // repeatable. One command uses the radio and the other does not.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "-o", "a.arc", "--trace", "/dev/full"},
          std::vector<std::string>{"show", ARCHIVES + "v04_three_channels.arc", "--trace",
                                   "/dev/full"}}) {
        const Result r = run_line(args);
        EXPECT_EQ(r.status, cli::EXIT_FILE) << args[0];
        EXPECT_EQ(r.err,
                  "qn3300: Cannot write the trace file /dev/full: No space left on device.\n");
        // Standard output is empty, so show was stopped before it printed its first page.
        EXPECT_EQ(r.out, "") << args[0];
    }

    // Writing past the file-size limit raises SIGXFSZ, which by default ends the process. This has
    // to come first, so that the write returns an error that can be reported.
    platform::make_failed_writes_return_errors();
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The soft limit alone is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again.
    rlimit small = old;
    small.rlim_cur = 2048;  // the header fits, the read's bytes do not
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result cut = run_line({"read", "-o", "b.arc", "--trace", "cut.trace"});
    // The limit holds for the whole test process, so it is lifted right after the command and
    // before any check can fail and leave the test.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(cut.status, cli::EXIT_FILE) << cut.err;
    const std::string said =
        "qn3300: The trace file cut.trace could not be written: File too large.\n";
    const std::size_t first = cut.err.find(said);
    EXPECT_NE(first, std::string::npos) << cut.err;
    // The second search starts one character past the first find, so it sees just a repetition of
    // the message.
    EXPECT_EQ(cut.err.find(said, first + 1), std::string::npos) << "said more than once";
    EXPECT_TRUE(cut.err.ends_with("qn3300: The trace cut.trace is not complete.\n")) << cut.err;
    // The read itself went through: its archive is whole.
    EXPECT_EQ(validate_archive_image(load("b.arc")), ScreenResult::ok);

    // With the limit lifted the same kind of command succeeds and does not mention the trace, so
    // the messages above came from the failed writes.
    const Result whole = run_line({"read", "-o", "c.arc", "--trace", "whole.trace"});
    EXPECT_EQ(whole.status, cli::EXIT_OK) << whole.err;
    EXPECT_EQ(whole.err.find("trace"), std::string::npos) << whole.err;
    EXPECT_NE(file_bytes("whole.trace").find("message 00 00 00 44: result 000"), std::string::npos);
}

// What a command prints holds no control byte but its line ends, and no C1
// control in UTF-8 either.
std::string control_bytes_in(std::string_view text) {
    // Each find is listed as its hex value and offset, such as 1B@4 for an escape at index 4. An
    // empty result means that none was found.
    std::string found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // UTF-8 encodes U+0080 to U+009F as C2 followed by 80 to 9F. The pair C2 A0 is a no-break
        // space and passes, as does a C2 at the very end.
        const bool c1 = c == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7F || c1) {
            char hex[32];
            std::snprintf(hex, sizeof hex, "%02X@%zu ", c, i);
            found += hex;
        }
    }
    return found;
}

// Escape sequences in the fields of an archive and of a radio: they would
// retitle or reset the terminal, or erase the lines before them.
TEST_F(CliRadio, FieldsFromAFileOrARadioReachTheTerminalOnlyAsGlyphs) {
    const std::string original = ARCHIVES + "v04_three_channels.arc";
    Workspace ws = load(original);
    // The first sequence sets the window title and ends with BEL, the second clears the screen;
    // blanks fill up the field.
    set_field(ws, wsf::customer_id, "\x1b]0;owned\x07\x1b[2J   ");
    // The literal is in pieces because a hex escape takes in every hex digit that follows: written
    // together, the c and the 1A would become part of the numbers before them.
    set_field(ws, wsf::model_number,
              "\x1b"
              "c\x9b"
              "1A\r\x1b[K\x7f     ");
    set_field(ws, wsf::param_44, "\x1b");
    // The reserved field is filled over its whole width with backspaces, which would wipe out text
    // printed before them.
    set_field(ws, wsf::reserved_086, std::string(wsf::reserved_086.width, '\x08'));
    const int slot = cli::programmed_slots(ws).at(0);
    set_field(ws, channel_field(slot, chf::reserved_45), "\x1b");
    set_field(ws, channel_field(slot, chf::tx_deviation_level), "\x1b[");
    // The label is part of how a channel is named in the output, so here the name itself holds an
    // escape.
    set_field(ws, channel_field(cli::programmed_slots(ws).at(1), chf::label), "\x1b[");
    ASSERT_EQ(write_archive_file(ws, "crafted.arc"), ScreenResult::ok);

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // The same crafted archive goes through each form of file output: the differences, the printed
    // pages, the CSV and the YAML.
    const Case cases[] = {
        {{"diff", original, "crafted.arc"}, cli::EXIT_DIFFERENT},
        {{"show", "crafted.arc", "--full"}, cli::EXIT_OK},
        {{"export", "crafted.arc"}, cli::EXIT_OK},
        {{"export", "crafted.arc", "--format", "yaml"}, cli::EXIT_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Result r = run(c.args);
        // The commands must still do their work; refusing such an archive would also print no
        // control bytes but would hide its contents.
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(control_bytes_in(r.out), "") << r.out;
        EXPECT_EQ(control_bytes_in(r.err), "") << r.err;
    }
    // The differences are still there to read, as glyphs.
    const std::string diff = run({"diff", original, "crafted.arc"}).out;
    EXPECT_NE(diff.find("PARAM 44"), std::string::npos) << diff;
    EXPECT_NE(diff.find("channel \u2190[: CHANNEL"), std::string::npos) << diff;  // ESC's glyph

    load_radio("default.img");
    // The literal has nine characters, and its closing NUL is the tenth byte, so the ten bytes of
    // the serial number hold control codes of more than one kind.
    std::memcpy(sim::controller_memory() + ctl::SERIAL_NUMBER, "\x1b[2J\x1b]0;x", 10);
    const Result read = run({"read", "-o", "radio.arc"});
    EXPECT_EQ(read.status, cli::EXIT_OK) << read.err;
    EXPECT_NE(read.out.find("Read the radio (serial number "), std::string::npos) << read.out;
    EXPECT_EQ(control_bytes_in(read.out), "") << read.out;
    EXPECT_EQ(control_bytes_in(read.err), "") << read.err;
}

TEST_F(CliRadio, ABusFailureExitsWithItsCodeInWords) {
    // The fault is set before any of the commands, so each one fails at its first use of the bus.
    sim::faults().no_interface = true;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"read", "-o", "a.arc"},
          std::vector<std::string>{"verify", ARCHIVES + "v04_three_channels.arc"},
          std::vector<std::string>{"program", ARCHIVES + "v04_three_channels.arc", "--yes"}}) {
        const Result r = run(args);
        EXPECT_EQ(r.status, cli::EXIT_BUS) << args[0];
        EXPECT_NE(r.err.find("SERIAL BUS ACCESS ERROR 0"), std::string::npos) << r.err;
    }
    // file_bytes gives an empty string for a file that cannot be opened, so this holds when the
    // failed read left no archive behind.
    EXPECT_EQ(file_bytes("a.arc"), "");  // no archive written
}

}  // namespace
}  // namespace qn::test
