// Codeplugs as text: the YAML codeplug and the CSV channel plan, their
// round trips, their checks and the import command.
#include "cli/text_codeplug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "archive/archive_file.h"
#include "support/harness.h"
#include "workspace/channels.h"
#include "workspace/frequency.h"

namespace qn::test {
namespace {

// Names are appended to this directly, so it ends in a slash. QN_FIXTURE_DIR has to be defined by
// the build as a string.
const std::string ARCHIVES = std::string(QN_FIXTURE_DIR) + "/archive/";

// Read in binary, so that line ends and odd bytes arrive unchanged on each platform. A file that
// cannot be opened gives "", not an error, so callers that compare contents see a mismatch.
std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The workspace Get File makes of a fixture, when it takes it.
bool get_file(const std::string& path, Workspace& ws) {
    // Stays false unless the read sets it, and a read that succeeds without it does not count. The
    // validation runs last, only on a workspace that was read whole.
    bool whole = false;
    return read_archive_file(ws, path, &whole) == ScreenResult::ok && whole &&
           validate_archive_image(ws) == ScreenResult::ok;
}

// The archive the YAML makes, or "" with the errors in the failure.
std::string through_yaml(const Workspace& ws) {
    const std::string yaml = cli::codeplug_yaml(ws);
    if (yaml.empty()) return {};
    Workspace back{};
    std::vector<std::string> errors, warnings;
    // EXPECT and not ASSERT, since gtest's ASSERT macros cannot be used in a function that returns
    // a value. After a failure the bytes of whatever `back` holds are still returned.
    EXPECT_TRUE(cli::workspace_from_yaml(yaml, "t.yaml", back, errors, warnings))
        << (errors.empty() ? "" : errors[0]);
    return archive_file_bytes(back);
}

// Gives the line of the first occurrence, counted from 1 as the error messages count: a needle on
// the third line has two line breaks before it, so the result is 1 + 2 = 3.
int line_of(const std::string& text, std::string_view needle) {
    const std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

// The first line "KEY: VALUE  # NAME" that starts with `key` gets `value`.
void set_value(std::string& yaml, std::string_view key, std::string_view value) {
    // This is a plain substring search, so `key` is given with its indentation, and with "- "
    // where it opens a list item. A short indent also matches within a deeper one; the first match
    // in the text wins.
    const std::size_t at = yaml.find(std::string(key) + ": ");
    ASSERT_NE(at, std::string::npos) << key;
    const std::size_t from = at + key.size() + 2;
    // The value ends at the two spaces and "#" before the name, so the line must have them. With "
    // pretime" and "505" only the text between "  pretime: " and "  #" changes. The name stays,
    // and so do the line numbers as long as the value has no line break.
    const std::size_t to = yaml.find("  #", from);
    yaml.replace(from, to - from, value);
}

struct Outcome {
    int status;
    std::string out, err;
};

// Runs a command inside the test process, with string streams in place of standard output and
// error, so both can be compared as text.
Outcome run(const std::vector<std::string>& args) {
    cli::Options options;
    std::string out, err;
    // A status of 0 or more means the arguments alone settled the outcome, such as a usage error,
    // and no command runs. A negative one means go on to run_command.
    if (int status = cli::parse_arguments(args, options, out, err); status >= 0)
        return {status, out, err};
    std::ostringstream o, e;
    cli::Io io{o, e, nullptr, false};
    const int status = cli::run_command(options, io);
    return {status, o.str(), e.str()};
}

// Gives each test an empty directory of its own for the files it writes and removes it afterwards.
// The checks that out.arc does not exist rely on this: an archive left by an earlier test would
// make them fail.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's directory.
        // Tests within one process share the name, but run one after another with TearDown between
        // them.
        dir_ =
            std::filesystem::temp_directory_path() / ("qn3300-text-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(std::string_view name) const { return (dir_ / name).string(); }
    void write(std::string_view name, const std::string& text) const {
        // Binary keeps "\r\n" and the byte order mark as the test spells them. Opening truncates,
        // so a loop can write the same name again for each case.
        std::ofstream(path(name), std::ios::binary) << text;
    }

private:
    std::filesystem::path dir_;
};

TEST(YamlCodeplug, EveryFixtureGetFileReadsComesBackByteForByte) {
    // Counts the fixtures really compared. Those get_file refuses are skipped, so without the
    // count the test would pass even if it refused them all.
    int taken = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ARCHIVES)) {
        if (entry.path().extension() != ".arc") continue;
        Workspace ws{};
        if (!get_file(entry.path().string(), ws)) continue;
        ++taken;
        // Saving works on a copy, so the YAML is made from the workspace exactly as it was read,
        // whatever saving does to its argument.
        Workspace copy = ws;
        const std::string saved = archive_file_bytes(copy);
        EXPECT_EQ(through_yaml(ws), saved) << entry.path();
        // A file of the current format, as the program saves it, is itself.
        const std::string file = file_bytes(entry.path().string());
        // The five characters from offset 4 pick the files that must equal their saved form. The
        // other fixtures are compared only with what saving makes of them, in the check above.
        if (file.substr(4, 5) == "04782") {
            EXPECT_EQ(saved, file) << entry.path();
        }
    }
    EXPECT_GE(taken, 4);  // versions 01 to 04
}

TEST(YamlCodeplug, OddBytesAnywhereComeBackByteForByte) {
    Workspace base{};
    ASSERT_TRUE(get_file(ARCHIVES + "v04_three_channels.arc", base));
    const int channels = field_number(base, wsf::channel_count);
    // What Get File requires stays; every other byte of the file may be odd.
    auto kept = [](std::size_t offset) {
        // Fields of the header that must keep their values, each covering offset up to but not
        // including offset + width.
        for (Field f : {wsf::controller_version, wsf::format_version, wsf::header_length,
                        wsf::channel_capacity, wsf::channel_record_width, wsf::channel_count})
            if (offset >= f.offset && offset < std::size_t(f.offset + f.width)) return true;
        if (offset < CHANNEL_TABLE_OFFSET) return false;
        // The remainder turns a file offset into a position within one channel record, so one rule
        // serves each channel. Kept are the line end with whatever follows it, and the first byte
        // of the receive frequency; the rest of that frequency may change.
        const std::size_t in_line = (offset - CHANNEL_TABLE_OFFSET) % CHANNEL_RECORD_SIZE;
        return in_line >= chf::line_end.offset || in_line == chf::rx_frequency.offset;
    };
    // The fixed seed gives the same sequence on each run, as the standard defines mt19937's output
    // exactly. A failure can therefore be repeated, and the round number in its message tells
    // which one it was.
    std::mt19937 random(3300);
    const std::string plausible = "EDNSPCQLH0123456789 ";
    for (int round = 0; round < 60; ++round) {
        Workspace ws = base;
        // Just past the last channel in use, so no draw falls on the unused part of the channel
        // table.
        const std::size_t end = CHANNEL_TABLE_OFFSET + std::size_t(channels) * CHANNEL_RECORD_SIZE;
        // Round 0 makes 1 draw, round 24 makes 25, and round 25 starts again at 1. A draw that
        // hits a kept byte is used up, so a round may change fewer bytes than it draws, or none.
        for (int n = 0; n < 1 + round % 25; ++n) {
            const std::size_t offset = random() % end;
            if (kept(offset)) continue;
            // Half the time a byte of the kind the fields hold, so the words
            // and the rules between fields are tried, not only raw values.
            ws.bytes[offset] = random() % 2 ? std::uint8_t(plausible[random() % plausible.size()])
                                            : std::uint8_t(random() % 256);
        }
        Workspace copy = ws;
        const std::string saved = archive_file_bytes(copy);
        EXPECT_EQ(through_yaml(ws), saved) << "round " << round;
    }
}

TEST(YamlCodeplug, ValuesAreInWordsWithTheScreensNames) {
    Workspace ws{};
    ASSERT_TRUE(get_file(ARCHIVES + "v04_three_channels.arc", ws));
    const std::string yaml = cli::codeplug_yaml(ws);
    // Each text runs to the end of its line, so value, quoting and name are all checked. Where the
    // lines stand in relation to each other is not.
    for (std::string_view expected : {
             "  serial_number: \"7512345678\"  # SERIAL NUMBER\n",
             "  bandsplit: \"146.0 - 174.0 MHz\"  # BANDSPLIT\n",
             "  display_flip: true  # DISPLAY FLIP\n",
             "  mic_gain: \"0 dB\"  # MIC GAIN\n",
             "  - channel: \"01\"  # CHANNEL\n",
             "    rx_mhz: 150.12500  # RECEIVE FREQUENCY (MHz)\n",
             "    tx_mhz: \"none\"  # TRANSMIT FREQUENCY (MHz)\n",
             // A TCG transmit half with a DCG receive half is no kind of entry.
             "  cg_entry_01: {raw: \"1000D023\"}  # CG TABLE ENTRY 01\n",
         })
        EXPECT_NE(yaml.find(expected), std::string::npos) << expected;
}

TEST_F(TextFiles, HandEditedYamlGivesEveryErrorWithItsLineAndWritesNothing) {
    Workspace ws{};
    ASSERT_TRUE(get_file(ARCHIVES + "v04_three_channels.arc", ws));
    std::string yaml = cli::codeplug_yaml(ws);
    // The text must be found, or the edit fails the test: an edit that silently did nothing would
    // leave no error to look for.
    auto replace = [&yaml](std::string_view from, std::string_view to) {
        const std::size_t at = yaml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        yaml.replace(at, from.size(), to);
    };
    replace("rx_mhz: 150.12500", "rx_mhz: 180.00000");  // bandsplit 146 - 174 MHz
    replace("  scan_hang_time:", "  scan_hang_tme:");
    set_value(yaml, "  sx_code2_tone_a_hz", "123.4");
    // Lines as they stand in the edited text.
    const int frequency = line_of(yaml, "rx_mhz: 180.00000");
    const int unknown = line_of(yaml, "scan_hang_tme");
    const int tone = line_of(yaml, "sx_code2_tone_a_hz: 123.4");
    write("edited.yaml", yaml);
    const Outcome r = run({"import", path("edited.yaml"), "-o", path("out.arc")});
    EXPECT_EQ(r.status, cli::EXIT_FILE);
    EXPECT_FALSE(std::filesystem::exists(path("out.arc")));
    const std::string name = path("edited.yaml");
    // The three messages are looked for one by one, so their order is free. The total checked
    // after the loop rules out further errors, such as a second one for the misspelled key.
    for (const std::string& expected :
         {name + ":" + std::to_string(unknown) + ": scan_hang_tme: unknown key",
          name + ":" + std::to_string(tone) +
              ": sx_code2_tone_a_hz: not a tone of the two-tone paging table",
          name + ":" + std::to_string(frequency) +
              ": rx_mhz: Frequency Out of Range. (bandsplit 146.0 - 174.0 MHz)"})
        EXPECT_NE(r.err.find(expected), std::string::npos) << expected << "\n" << r.err;
    EXPECT_NE(r.err.find("3 errors; nothing written"), std::string::npos) << r.err;
}

TEST(YamlCodeplug, EachValueIsCheckedByItsScreensRule) {
    Workspace base{};
    ASSERT_TRUE(get_file(ARCHIVES + "v04_three_channels.arc", base));
    const std::string yaml = cli::codeplug_yaml(base);
    // One or two edits to a fresh copy of the YAML and a part of the message they must bring. An
    // empty key2 means a single edit; the second is for rules that join two fields.
    struct Case {
        std::string_view key, value, rule;
        std::string_view key2 = {}, value2 = {};
    };
    // The values sit just outside their rule. 150.12600 MHz is 150126000 Hz, which leaves a
    // remainder of 1000 with both 5000 and 6250, while 256 is one past the limit of 255. Changing
    // the first channel's label to "02" collides with the channel 02 already in the archive.
    const Case cases[] = {
        {"    rx_mhz", "150.12600", "Freq Must be Divisible by 5000 or 6250"},
        {"    rx_mhz", "150.1250001", "at most 5 decimals"},
        {"  time_out_timer", "256", "from 0 to 255"},
        {"  cg_entry_02", "{kind: dcg, code: \"024\"}", "not a code of the DCG code list"},
        {"  cg_entry_02", "{kind: tcg, tx_hz: 100.0}", "rx_hz: not a tone of the CG tone table"},
        {"  singletone_tone_2", "1501", "not a key tone"},
        {"  display_flip", "maybe", "true or false"},
        {"    tx_inhibit_on_busy", "true", "Tx INH ON BUSY CH Cannot Be Enabled", "    rx_squelch",
         "CS"},
        {"  - channel", "\"02\"", "channel 02 is given twice"},
        {"  - channel", "\"C7\"", "not a channel number"},
        {"  channel_capacity", "12", "99 or 16"},
        {"  pretime", "505", "must be divisible by 10"},
        {"  dtmf_tone_on_time", "900", "from 100 to 850"},
        {"  unit_id", "\"F000\"", "UNIT ID Range:  0001 - DEEE."},
        // The type comes after the unit ID in the file; the ID is checked against it.
        {"  unit_id", "\"9000\"", "UNIT ID Range:  0001 - 8191.", "  signalling_type",
         "\"NOVA400\""},
        {"  channel_count", "3", "follows from the channels"},
        {"  model_number", "{raw_hex: \"4\"}", "pairs of hex digits"},
    };
    for (const Case& c : cases) {
        std::string edited = yaml;
        // The line is put in first because set_value can only change a line that exists. It ends
        // in "  #" because that is where set_value stops replacing.
        if (c.key == "  channel_count")
            edited.insert(edited.find("  scan_hang"), "  channel_count: 3  #\n");
        set_value(edited, c.key, c.value);
        if (!c.key2.empty()) set_value(edited, c.key2, c.value2);
        Workspace ws{};
        std::vector<std::string> errors, warnings;
        EXPECT_FALSE(cli::workspace_from_yaml(edited, "t.yaml", ws, errors, warnings)) << c.value;
        bool named = false;
        // One message with the rule is enough, as an edit may bring other errors along with it.
        for (const std::string& e : errors) named = named || e.find(c.rule) != std::string::npos;
        EXPECT_TRUE(named) << c.value << ": " << (errors.empty() ? "no error" : errors[0]);
    }
}

TEST(YamlCodeplug, KeysTwiceAndControlBytesAreNamedSafely) {
    const std::string yaml =
        "radio:\n"
        "  display_flip: true\n"
        "  display_flip: false\n"
        "  \"bad\\e[31m\": 1\n"
        "channels:\n"
        "  - channel: {raw: \"\\e]\"}\n"
        "  - channel: {raw: \"\\e]\"}\n"
        "    channel: \"02\"\n";
    Workspace ws{};
    std::vector<std::string> errors, warnings;
    EXPECT_FALSE(cli::workspace_from_yaml(yaml, "t.yaml", ws, errors, warnings));
    const std::vector<std::string> expected = {
        "t.yaml:3: display_flip: given twice",
        "t.yaml:4: bad\\x1B[31m: unknown key",
        "t.yaml:8: channel: given twice",
    };
    EXPECT_EQ(errors, expected);
}

TEST_F(TextFiles, CsvPlanEditedInASpreadsheetChangesExactlyWhatWasEdited) {
    const std::string base = ARCHIVES + "v04_three_channels.arc";
    ASSERT_EQ(run({"export", base, "-o", path("plan.csv")}).status, 0);
    std::string csv = file_bytes(path("plan.csv"));
    auto replace = [&csv](std::string_view from, std::string_view to) {
        const std::size_t at = csv.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        csv.replace(at, from.size(), to);
    };
    // The label is part of the searched text, so the edit lands in the row of that channel and not
    // in another with the same frequency.
    replace("01,150.12500,", "01,150.13750,");
    replace("05,150.37500,155.37500,", "05,150.37500,155.50000,");
    // Appended straight to the export, which needs the last row there to end with a line break.
    // The empty cells are columns this channel gives no value for.
    csv +=
        "07,151.00000,none,Disabled,Disabled,Disabled,Disabled,CS,3,,,,,2,Disabled,Enabled,"
        "Enabled,Enabled\r\n";
    write("edited.csv", csv);
    const Outcome r = run({"import", path("edited.csv"), "--into", base, "-o", path("out.arc")});
    ASSERT_EQ(r.status, 0) << r.err;

    Workspace before{}, after{};
    ASSERT_TRUE(get_file(base, before));
    ASSERT_TRUE(get_file(path("out.arc"), after));
    // The header is BASE's but for the count; channels 01 and 05 are as the
    // per-channel screen leaves them after entering the new frequency.
    EXPECT_EQ(field_number(after, wsf::channel_count), 4);
    // The count was checked above and is put back, so that the whole header can be compared in one
    // go.
    set_field_number(after, wsf::channel_count, 3);
    EXPECT_EQ(std::memcmp(after.bytes, before.bytes, HEADER_SIZE), 0);
    // What typing the frequency into the per-channel screen does.
    auto enter = [&before](std::string_view label, Field field, const std::string& digits) {
        // Turns `before` into the expected result by the screen's own route: store the digits,
        // then apply the frequency rules to the record. The digits have five decimals and no
        // point, so 150.13750 is "15013750".
        const int slot = find_channel_by_label(before, label);
        set_field(before, channel_field(slot, field), digits);
        EXPECT_EQ(
            check_frequency_rules(frequency_of_text(digits).mhz(), digits,
                                  field.offset == chf::tx_frequency.offset,
                                  channel_record(before, slot), field_char(before, wsf::bandsplit)),
            FREQUENCY_ACCEPTED);
    };
    enter("01", chf::rx_frequency, "15013750");
    enter("05", chf::tx_frequency, "15550000");
    // Slots count from 1. Channel 02 was not edited and is compared as well, so a change that
    // spilled over into it would show.
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(std::memcmp(channel_record(after, slot), channel_record(before, slot),
                              CHANNEL_RECORD_SIZE),
                  0)
            << "slot " << slot;
    const int slot_07 = find_channel_by_label(after, "07");
    // The new channel takes the slot after the three already there. An ASSERT, since the values
    // below are read from this slot.
    ASSERT_EQ(slot_07, 4);
    // The new channel as the per-channel screen shows it.
    const std::vector<cli::NamedValue> shown = cli::channel_values(after, slot_07);
    EXPECT_EQ(shown[0].value, "07");
    EXPECT_EQ(shown[1].value, "151.00000");
    EXPECT_EQ(shown[2].value, "NONE");
}

TEST_F(TextFiles, CsvImportRefusesFormulasUnknownColumnsAndBadRowsAndWritesNothing) {
    const std::string base = ARCHIVES + "v04_three_channels.arc";
    struct Case {
        std::string csv, error;
    };
    // The first four cases cover the characters that open a formula: =, @, + and -. A signed
    // number such as -150 is therefore refused as a formula, not as a bad frequency. Rows count
    // the header as row 1, so the second channel row is row 3, and columns are found by name in
    // whatever order they come.
    const Case cases[] = {
        {"channel,rx_mhz\r\n01,=150+1\r\n",
         "row 2, column rx_mhz: a spreadsheet formula is refused"},
        {"channel,rx_mhz\r\n@SUM(A1),150.0\r\n", "row 2, column channel: a spreadsheet formula"},
        {"channel,rx_mhz\r\n01,+150\r\n", "a spreadsheet formula"},
        {"channel,rx_mhz\r\n01,-150\r\n", "a spreadsheet formula"},
        {"channel,colour\r\n01,red\r\n", "column 2 \"colour\": unknown column"},
        {"channel,rx_mhz\r\n01,180.0\r\n", "row 2, column rx_mhz: Frequency Out of Range."},
        {"rx_mhz,channel\r\n150.0,01\r\n150.0,01\r\n",
         "row 3, column channel: channel 01 is given twice"},
        {"channel,rx_mhz,cg_entry,cg_kind\r\n01,150.0,2,tcg\r\n",
         "column cg_kind: CG table entry 02 holds \"none\""},
        {"channel,tx_mhz\r\n09,155.0\r\n", "row 2: a channel needs its rx_mhz"},
        // Channel 01 has CG squelch and Tx inhibit on busy channel off.
        {"channel,tx_inhibit_on_busy,rx_squelch\r\n01,Enabled,CS\r\n",
         "row 2, column tx_inhibit_on_busy: Tx INH ON BUSY CH Cannot Be Enabled"},
    };
    for (const Case& c : cases) {
        write("plan.csv", c.csv);
        const Outcome r = run({"import", path("plan.csv"), "--into", base, "-o", path("out.arc")});
        EXPECT_EQ(r.status, cli::EXIT_FILE) << c.csv;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.csv << "\n" << r.err;
        // out.arc is never written by an earlier case, so finding it here means that this one
        // wrote it.
        EXPECT_FALSE(std::filesystem::exists(path("out.arc"))) << c.csv;
    }
    // The apostrophe a spreadsheet guard puts before a formula is taken off.
    write("plan.csv", "channel,rx_mhz,tx_mhz\r\n01,150.12500,'-\r\n");
    // Without its apostrophe the cell is "-". The message must call it no frequency, which shows
    // that the formula check did not refuse the cell first.
    const Outcome r = run({"import", path("plan.csv"), "--into", base, "-o", path("out.arc")});
    EXPECT_NE(r.err.find("column tx_mhz: not a frequency"), std::string::npos) << r.err;
}

TEST_F(TextFiles, CsvMissingColumnsKeepTheArchivesValues) {
    const std::string base = ARCHIVES + "v04_three_channels.arc";
    // Only the channels and one frequency: all else of each channel stays.
    // 150.25 is 150.25000 in other words: nothing of channel 02 changes.
    // A spreadsheet's byte order mark before the first column name is no part of it.
    write("plan.csv", "\xEF\xBB\xBFrx_mhz,channel\n150.12500,01\n150.25,02\n150.40000,05\n");
    const Outcome r = run({"import", path("plan.csv"), "--into", base, "-o", path("out.arc")});
    ASSERT_EQ(r.status, 0) << r.err;
    Workspace before{}, after{};
    ASSERT_TRUE(get_file(base, before));
    ASSERT_TRUE(get_file(path("out.arc"), after));
    const std::vector<cli::Difference> d = cli::compare_workspaces(before, after);
    ASSERT_FALSE(d.empty());
    // Channel 01 is given the frequency it already has, so only channel 05 may differ. Other
    // fields of channel 05 may follow from its new frequency, so the number of differences is left
    // open, but the frequency must come first.
    for (const cli::Difference& x : d) EXPECT_EQ(x.where, "channel 05") << x.name;
    EXPECT_EQ(d[0].name, "RECEIVE FREQUENCY (MHz)");
    EXPECT_EQ(d[0].b, "150.40000");
}

TEST_F(TextFiles, ImportNeedsTheRightOperands) {
    write("plan.csv", "channel\n01\n");
    // A CSV plan holds channels only and needs a base archive for the header, so leaving out
    // --into is a usage error, found whatever the plan contains.
    Outcome r = run({"import", path("plan.csv"), "-o", path("out.arc")});
    EXPECT_EQ(r.status, cli::EXIT_USAGE);
    EXPECT_NE(r.err.find("--into"), std::string::npos);
    r = run({"export", ARCHIVES + "v04_three_channels.arc", "--format", "xml"});
    EXPECT_EQ(r.status, cli::EXIT_USAGE);
    EXPECT_NE(r.err.find("csv or yaml"), std::string::npos);
}

}  // namespace
}  // namespace qn::test
