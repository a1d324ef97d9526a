// Radio backups and the service log around the read and program flows, on
// the simulated radio: what a radio held is kept before anything replaces
// it, and a backup that cannot be written never fails the radio operation.
#include "archive/radio_backups.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "archive/archive_file.h"
#include "archive/archive_store.h"
#include "archive/archive_support.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "flows/interrupted_transfer.h"
#include "platform/endings.h"
#include "platform/files.h"
#include "radiolink/radio_fixtures.h"
#include "radiolink/service_log.h"
#include "ui/frame.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

// The same ten digits name the radio's backup folder and, split after the seventh, its archive
// file: 7510004217 becomes A7510004.217.
constexpr std::string_view RADIO_SERIAL = "7510004217";  // default.img's

// Turns raw memory into a string so that it can be compared directly with what read_whole_file
// returns. The length is passed explicitly, so zero bytes in an image neither end nor shorten the
// comparison.
std::string bytes_of(const std::uint8_t* p, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

// A directory that does not exist gives an empty list instead of an exception, which lets a test
// assert that no backup folder was made. The names are sorted because directory_iterator promises
// no order.
std::vector<std::string> sorted_names(const fs::path& directory) {
    std::vector<std::string> names;
    if (!fs::is_directory(directory)) return names;
    for (const auto& e : fs::directory_iterator(directory))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Splits at newlines. A newline at the very end adds no empty last element, so the size of the
// result is the number of log entries.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RadioBackupTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        old_state = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
        setenv("XDG_STATE_HOME", scratch.file("state").c_str(), 1);
        backup_settings.root = scratch.file("backups");
        install_radio_backups();
        radio = put_in_radio("default.img");
        sim::clear_logs();
        texts.message.clear();
    }
    void TearDown() override {
        platform::set_write_fault({});
        if (old_state.empty())
            unsetenv("XDG_STATE_HOME");
        else
            setenv("XDG_STATE_HOME", old_state.c_str(), 1);
        FlowTest::TearDown();
    }

    int read() {
        return run([this] { return read_radio(texts, "GET-SAVE"); });
    }
    // The confirmation, then the power-cycle box.
    int program() {
        answer_box(key::F8);
        answer_box(key::ENTER);
        return run([this] { return program_radio(texts, "GET-SAVE"); });
    }
    fs::path radio_folder() const { return scratch.path() / "backups" / RADIO_SERIAL; }
    std::vector<std::string> backups() const { return sorted_names(radio_folder()); }
    std::string backup_file(const std::string& backup, std::string_view name) const {
        return read_whole_file(radio_folder() / backup / name);
    }
    std::vector<std::string> log_lines() const {
        return lines_of(read_whole_file(scratch.path() / "state" / "qn3300" / "service.log"));
    }
    // The default radio's codeplug with one channel changed.
    static Workspace changed_codeplug() {
        Workspace w = default_radio_workspace();
        put_channel(w, 6, "14700000", "14700000");
        return w;
    }

    ScratchDirectory scratch;
    std::string old_state;
    // The contents the radio started with. Programming changes the simulator's memory but not this
    // copy, so it stays the reference for what a backup must hold.
    RadioMemory radio;
};

TEST_F(RadioBackupTest, AReadLeavesOneBackupEqualToTheRadio) {
    EXPECT_EQ(read(), bus_code(BusResult::ok));

    const auto names = backups();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with("-00-read")) << names[0];
    EXPECT_EQ(sorted_names(radio_folder() / names[0]),
              (std::vector<std::string>{"A7510004.217", "controller.bin", "front_cover.bin"}));
    EXPECT_EQ(backup_file(names[0], "controller.bin"),
              bytes_of(radio.controller.data(), radio.controller.size()));
    EXPECT_EQ(backup_file(names[0], "front_cover.bin"),
              bytes_of(radio.front_cover.data(), radio.front_cover.size()));

    // The archive file is the workspace the read made, as Get File loads it.
    Workspace loaded{};
    ASSERT_EQ(read_archive_file(loaded, (radio_folder() / names[0] / "A7510004.217").string()),
              ScreenResult::ok);
    Workspace read_in = ws();
    EXPECT_EQ(archive_file_bytes(loaded), archive_file_bytes(read_in));
    EXPECT_EQ(texts.message, "");
}

TEST_F(RadioBackupTest, ProgrammingARadioNotReadFirstReadsAndKeepsItsOldContents) {
    ws() = changed_codeplug();
    EXPECT_EQ(program(), bus_code(BusResult::ok));

    // Every block was read before the first was written.
    const auto reads = blocks_of(0xC3);
    const auto& messages = sim::messages();
    const auto first_write = std::find_if(messages.begin(), messages.end(),
                                          [](const sim::Message& m) { return m.bytes[3] == 0x43; });
    ASSERT_NE(first_write, messages.end());
    int blocks_read_before = 0;
    for (auto m = messages.begin(); m != first_write; ++m)
        blocks_read_before += m->bytes[3] == 0xC3 && m->bytes[2] == 0x80;
    EXPECT_GE(blocks_read_before, 12);

    const auto names = backups();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with("-00-before-program")) << names[0];
    EXPECT_EQ(backup_file(names[0], "controller.bin"),
              bytes_of(radio.controller.data(), radio.controller.size()));
    EXPECT_EQ(backup_file(names[0], "front_cover.bin"),
              bytes_of(radio.front_cover.data(), radio.front_cover.size()));
    // The radio now holds something else.
    EXPECT_NE(bytes_of(sim::controller_memory(), CONTROLLER_IMAGE_SIZE),
              bytes_of(radio.controller.data(), radio.controller.size()));

    // Programmed since, so what it holds now is read again before the next.
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    EXPECT_EQ(backups().size(), 2u);
}

// The read before programming takes what the flow read moments before: each
// block is asked for once, the ROM version twice (the checks, the size
// probe), and without the read flow's pause before it.
TEST_F(RadioBackupTest, TheReadBeforeProgrammingAsksTheRadioForNothingTwice) {
    ws() = changed_codeplug();
    EXPECT_EQ(program(), bus_code(BusResult::ok));

    const auto& messages = sim::messages();
    const auto first_write = std::find_if(messages.begin(), messages.end(),
                                          [](const sim::Message& m) { return m.bytes[3] == 0x43; });
    ASSERT_NE(first_write, messages.end());
    std::vector<int> reads(12);
    int rom_reads = 0;
    platform::Micros longest_gap = 0;
    for (auto m = messages.begin(); m != first_write; ++m) {
        if (m->bytes[3] == 0xC3 && m->bytes[2] == 0x80)
            ++reads[std::size_t(m->bytes[0] * 2 + m->bytes[1] / 0x80)];
        rom_reads += m->bytes[3] == 0x88 && m->bytes[1] == 0x4F;
        if (m != messages.begin()) longest_gap = std::max(longest_gap, m->time - (m - 1)->time);
    }
    EXPECT_EQ(reads, std::vector<int>(12, 1));
    EXPECT_EQ(rom_reads, 2);
    EXPECT_LT(longest_gap, 1'000'000);  // the size probe's 0.25 s pauses are the longest

    // The backup's archive file has the ROM version all the same.
    const auto names = backups();
    ASSERT_EQ(names.size(), 1u);
    Workspace kept{};
    ASSERT_EQ(read_archive_file(kept, (radio_folder() / names[0] / "A7510004.217").string()),
              ScreenResult::ok);
    EXPECT_EQ(std::string(field_text(kept, wsf::controller_version)), "F5");
}

TEST_F(RadioBackupTest, ARadioReadInThisRunOrTheSettingOffIsProgrammedWithoutAReadFirst) {
    verify_after_programming = false;  // its read-back would be counted too
    EXPECT_EQ(read(), bus_code(BusResult::ok));
    ws() = changed_codeplug();
    sim::clear_logs();
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    // The bandsplit check's block, and the program's own block 3, which names the radio.
    EXPECT_EQ(blocks_of(0xC3), (std::vector<int>{0, 3}));
    EXPECT_EQ(backups().size(), 1u);

    forget_radios_read();
    backup_settings.root = scratch.file("other");
    backup_settings.read_before_program = false;
    put_in_radio("default.img");
    ws() = changed_codeplug();
    sim::clear_logs();
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    EXPECT_EQ(blocks_of(0xC3), (std::vector<int>{0, 3}));
    EXPECT_FALSE(fs::exists(scratch.path() / "other"));
}

TEST_F(RadioBackupTest, AFullDiskFailsTheBackupWithAMessageButNeverTheRadioOperation) {
    const std::string root = scratch.file("backups");
    platform::set_write_fault(
        [root](const std::string& path, std::size_t) { return path.starts_with(root); });

    EXPECT_EQ(read(), bus_code(BusResult::ok));
    EXPECT_EQ(std::string(field_text(ws(), wsf::serial_number)), RADIO_SERIAL);
    EXPECT_TRUE(texts.message.starts_with(BACKUP_FAILED_MESSAGE)) << texts.message;
    EXPECT_FALSE(workspace_changed(workspace_snapshot, ws()));
    EXPECT_EQ(backups(), std::vector<std::string>{});  // no empty backup left

    forget_radios_read();  // so that programming reads first
    put_in_radio("default.img");
    ws() = changed_codeplug();
    texts.message.clear();
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    EXPECT_TRUE(texts.message.starts_with(BACKUP_FAILED_MESSAGE)) << texts.message;
    EXPECT_NE(bytes_of(sim::controller_memory(), CONTROLLER_IMAGE_SIZE),
              bytes_of(radio.controller.data(), radio.controller.size()));
}

TEST_F(RadioBackupTest, EachOperationOfASessionLeavesALogLineFailuresWithTheirMeaning) {
    EXPECT_EQ(read(), bus_code(BusResult::ok));
    ws() = changed_codeplug();
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    sim::faults().no_answer = true;
    answer_box(key::F2);   // the workspace has changed: read all the same
    answer_box(key::F10);  // block 0 fails: the retry box, refused
    EXPECT_EQ(read(), bus_code(BusResult::rx_timeout));

    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string backup_root = scratch.file("backups") + "/7510004217/";
    EXPECT_NE(lines[0].find(" | 7510004217 | QN3300-VHF-99   | read | " + backup_root),
              std::string::npos)
        << lines[0];
    EXPECT_TRUE(lines[0].ends_with("-00-read | 0 OK")) << lines[0];
    // Read in this run: the read's backup holds what the radio had.
    EXPECT_NE(lines[1].find(" | 7510004217 | QN3300-VHF-99   | program | " + backup_root),
              std::string::npos)
        << lines[1];
    // Of the radio read, only the changed channel's block and the block of
    // its check were written.
    EXPECT_TRUE(
        lines[1].ends_with("-00-read | 0 OK | blocks written: 2-3 (2 of 12); "
                           "words written: none (0 of 64)"))
        << lines[1];
    EXPECT_TRUE(lines[2].ends_with(" | - | - | read | - | 1 no answer from the radio")) << lines[2];
}

TEST(ServiceLogLine, RadioBytesCannotAddALineOrAField) {
    // The second text is given with its length of 4, since a plain literal would end at the zero
    // byte. Each separator or control byte becomes one question mark, so 75|1, newline, 2, 0x01
    // comes out as 75?1?2?, and the empty backup path becomes a dash.
    const std::string line =
        service_log_line({"read", "75|1\n2\x01", std::string_view("M\r\0X", 4), "", 7}, 0);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_TRUE(line.ends_with(" | 75?1?2? | M??X | read | - | 7 bad CRC")) << line;
}

TEST(RadioBackupFiles, TwoBackupsWithinOneSecondAreBothKept) {
    ScratchDirectory scratch;
    Workspace ws = default_radio_workspace();
    const RadioMemory radio = load_radio_fixture("default.img");
    // One fixed time for all the backups forces their names to collide but for the number.
    const std::time_t now = 1'800'000'000;
    const BackupOutcome first = write_radio_backup(scratch.str(), READ_BACKUP, now,
                                                   radio.controller, radio.front_cover.data(), ws);
    RadioMemory other = radio;
    // Flipping the first byte makes the two images differ, so the comparisons below would show if
    // the second backup had overwritten the first.
    other.controller[0] ^= 0xFF;
    const BackupOutcome second =
        write_radio_backup(scratch.str(), READ_BACKUP, now, other.controller, nullptr, ws);
    ASSERT_TRUE(first.written) << first.error;
    ASSERT_TRUE(second.written) << second.error;
    EXPECT_EQ(fs::path(first.path).filename(), backup_name(now, 0, READ_BACKUP));
    EXPECT_EQ(fs::path(second.path).filename(), backup_name(now, 1, READ_BACKUP));
    EXPECT_EQ(read_whole_file(fs::path(first.path) / "controller.bin"),
              bytes_of(radio.controller.data(), radio.controller.size()));
    EXPECT_EQ(read_whole_file(fs::path(second.path) / "controller.bin"),
              bytes_of(other.controller.data(), other.controller.size()));
    // No front cover given, none kept.
    EXPECT_FALSE(fs::exists(fs::path(second.path) / "front_cover.bin"));

    // Another kind in the same second takes the next number too, so the
    // names still sort in the order made (pruning keeps the last one).
    const BackupOutcome third = write_radio_backup(scratch.str(), BEFORE_PROGRAM_BACKUP, now,
                                                   radio.controller, nullptr, ws);
    ASSERT_TRUE(third.written) << third.error;
    EXPECT_EQ(fs::path(third.path).filename(), backup_name(now, 2, BEFORE_PROGRAM_BACKUP));
}

TEST(RadioBackupFiles, NoSerialNumberNamesAPathOutsideTheBackups) {
    ScratchDirectory scratch;
    const std::string root = scratch.file("backups");
    const RadioMemory radio = load_radio_fixture("default.img");
    // A folder name has ten characters: letters are put in upper case, digits stay, any other byte
    // becomes X, and short input is filled up with X. So ../../etc gives six X, then ETC, then one
    // X of filling.
    const struct {
        std::string_view serial;
        std::string_view folder;
    } cases[] = {
        {"7510004217", "7510004217"},
        {"../../etc", "XXXXXXETCX"},
        {"/tmp/x", "XTMPXXXXXX"},
        {"..", "XXXXXXXXXX"},
        {"", "XXXXXXXXXX"},
        {"a\\b\n*?~$", "AXBXXXXXXX"},
        {std::string_view("7\0./", 4), "7XXXXXXXXX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.serial));
        EXPECT_EQ(backup_folder_name(c.serial), c.folder);
        Workspace ws = default_radio_workspace();
        // Blanks the whole field first, or the end of the default serial number would remain
        // behind a shorter one. The bytes are copied raw so that zeros and control characters get
        // in, and at most ten, the width of the field.
        std::memcpy(ws.bytes + wsf::serial_number.offset, std::string(10, ' ').data(), 10);
        std::memcpy(ws.bytes + wsf::serial_number.offset, c.serial.data(),
                    std::min<std::size_t>(c.serial.size(), 10));
        const BackupOutcome outcome =
            write_radio_backup(root, READ_BACKUP, 1'800'000'000, radio.controller, nullptr, ws);
        // The path from the full write must agree with the name that backup_folder_name gave on
        // its own.
        EXPECT_EQ(fs::path(outcome.path).parent_path(), fs::path(root) / c.folder);
    }
    // Nothing but the radio folders reached the scratch directory.
    EXPECT_EQ(sorted_names(scratch.path()), (std::vector<std::string>{"backups"}));
}

// Limits apply to age and to number, and the newest backup outlives both. With ages 400 and 500
// and a limit of 366 days both are too old, yet 400 stays; with five backups and a count of 2, the
// three oldest go.
TEST(RadioBackupFiles, PruningByAgeAndCountNeverTheNewest) {
    constexpr std::time_t DAY = 24 * 60 * 60;
    const std::time_t now = 1'800'000'000;
    const struct {
        const char* what;
        std::vector<int> ages;  // days, one backup each
        int keep_days;
        int keep_count;
        std::vector<int> kept;
    } cases[] = {
        {"all young, within the count", {0, 1, 2}, 366, 500, {0, 1, 2}},
        {"beyond the count", {0, 1, 2, 3, 4}, 366, 2, {0, 1}},
        {"beyond the age", {1, 10, 400, 800}, 366, 500, {1, 10}},
        {"every one old: the newest stays", {400, 500}, 366, 500, {400}},
        {"a count of one", {5, 6}, 366, 1, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory scratch;
        for (int age : c.ages) {
            // All the folders are created at the same moment, so the age can only come from the
            // time in the name.
            const fs::path backup = scratch.path() / backup_name(now - age * DAY, 0, READ_BACKUP);
            fs::create_directory(backup);
            // Gives each backup some content, so pruning has to remove folders that are not empty.
            write_whole_file(backup / "controller.bin", "x");
        }
        // Must survive every case: pruning leaves alone, and does not count, what is not named
        // like a backup.
        write_whole_file(scratch.path() / "notes.txt", "not a backup");
        BackupSettings settings;
        settings.keep_days = c.keep_days;
        settings.keep_count = c.keep_count;
        EXPECT_EQ(prune_radio_backups(scratch.str(), now, settings),
                  int(c.ages.size() - c.kept.size()));
        std::vector<std::string> expected{"notes.txt"};
        for (int age : c.kept) expected.push_back(backup_name(now - age * DAY, 0, READ_BACKUP));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted_names(scratch.path()), expected);
    }
}

// Links named like old backups, to a directory of someone's files, and a
// link inside an old backup: pruning follows neither.
TEST(RadioBackupFiles, PruningFollowsNoSymbolicLink) {
    constexpr std::time_t DAY = 24 * 60 * 60;
    const std::time_t now = 1'800'000'000;
    ScratchDirectory scratch;
    const fs::path elsewhere = scratch.path() / "elsewhere";
    const fs::path radio = scratch.path() / "radio";
    fs::create_directories(elsewhere / "inner");
    fs::create_directory(radio);
    write_whole_file(elsewhere / "precious.txt", "keep me");
    write_whole_file(elsewhere / "inner" / "deeper.txt", "and me");

    const fs::path newest = radio / backup_name(now, 0, READ_BACKUP);
    fs::create_directory(newest);
    write_whole_file(newest / "controller.bin", "x");
    const std::string linked = backup_name(now - 400 * DAY, 0, READ_BACKUP);
    fs::create_directory_symlink(elsewhere, radio / linked);
    const fs::path holding_link = radio / backup_name(now - 500 * DAY, 0, READ_BACKUP);
    fs::create_directory(holding_link);
    write_whole_file(holding_link / "controller.bin", "x");
    fs::create_symlink(elsewhere / "precious.txt", holding_link / "front_cover.bin");
    const fs::path plain_old = radio / backup_name(now - 600 * DAY, 0, READ_BACKUP);
    fs::create_directory(plain_old);
    write_whole_file(plain_old / "controller.bin", "x");

    BackupSettings settings;
    EXPECT_EQ(prune_radio_backups(radio.string(), now, settings), 1);  // the plain one
    EXPECT_EQ(sorted_names(elsewhere), (std::vector<std::string>{"inner", "precious.txt"}));
    EXPECT_EQ(sorted_names(elsewhere / "inner"), std::vector<std::string>{"deeper.txt"});
    EXPECT_TRUE(fs::is_symlink(radio / linked));
    EXPECT_TRUE(fs::is_symlink(holding_link / "front_cover.bin"));
    EXPECT_FALSE(fs::exists(plain_old));
    EXPECT_TRUE(fs::exists(newest / "controller.bin"));
}

// SIGTERM while the program writes, at every block and at words of the front
// cover: the block or word in progress is finished and nothing after it is
// begun, so every block holds the old bytes or the new, the log says how far
// it got and names the backup, and the record for the next start is left.
TEST_F(RadioBackupTest, ASignalAtAnyBlockOrWordStopsTheProgramBetweenTwo) {
    platform::install_ending_handlers(false);
    const RadioMemory old_radio = radio;
    // The new codeplug, nearly every block of it unlike the old one, as a
    // whole program leaves it.
    Workspace written = changed_codeplug();
    for (int slot = 1; slot <= 99; ++slot) {
        const std::string f = std::to_string(14800000 + slot * 2500);
        put_channel(written, slot, f.c_str(), f.c_str());
        set_field_number(written, channel_field(slot, chf::label), slot);
    }
    set_field_number(written, wsf::channel_count, 99);
    ws() = written;
    ASSERT_EQ(program(), bus_code(BusResult::ok));
    const std::string new_controller = bytes_of(sim::controller_memory(), CONTROLLER_IMAGE_SIZE);
    const std::string old_controller = bytes_of(old_radio.controller.data(), CONTROLLER_IMAGE_SIZE);
    const std::string new_cover = bytes_of(sim::front_cover_memory(), FRONT_COVER_IMAGE_SIZE);
    const std::string old_cover = bytes_of(old_radio.front_cover.data(), FRONT_COVER_IMAGE_SIZE);
    int differing = 0;
    for (int b = 0; b < 12; ++b)
        differing += new_controller.substr(b * 128, 128) != old_controller.substr(b * 128, 128);
    ASSERT_GE(differing, 10);

    struct Point {
        std::uint8_t opcode;  // what has gone out `count` times when the signal comes
        int count;
    };
    std::vector<Point> points;
    points.reserve(16);
    for (int b = 0; b < 12; ++b) points.push_back({0x43, b});
    for (int w : {0, 1, 32, 63}) points.push_back({0x5A, w});
    // Each program writes every block, as on a radio this run does not know.
    program_everything = true;
    for (const Point p : points) {
        SCOPED_TRACE(std::to_string(p.opcode) + " " + std::to_string(p.count));
        put_in_radio("default.img");
        forget_radios_read();
        fs::remove_all(scratch.path() / "state");
        sim::clear_logs();
        texts.message.clear();
        ws() = written;

        bool raised = false;
        ScreenRecorder::hook() = [&] {
            // Past the reads before writing: the size probe at 0x0200 was answered.
            const auto reads = acted_on(0xC3);
            const bool probed = std::any_of(reads.begin(), reads.end(), [](const sim::Message& m) {
                return m.bytes[0] == 0x02 && m.bytes[1] == 0x00;
            });
            const bool in_phase = p.opcode == 0x43 || acted_on(0x43).size() == 12;
            if (!raised && probed && in_phase && int(acted_on(p.opcode).size()) == p.count) {
                raised = true;
                raise(SIGTERM);
            }
        };
        const platform::EndingsHeld test_holds_the_end;
        answer_box(key::F8);
        run([this] { return program_radio(texts, "GET-SAVE"); });
        ScreenRecorder::hook() = nullptr;
        ASSERT_TRUE(raised);
        EXPECT_EQ(platform::held_ending(), SIGTERM);
        platform::forget_held_ending();

        // Whole blocks: the new ones up to where it stopped, the old after.
        const int blocks_new = int(acted_on(0x43).size());
        const int words_new = int(acted_on(0x5A).size());
        EXPECT_TRUE(p.opcode == 0x5A ? blocks_new == 12
                                     : blocks_new == p.count || blocks_new == p.count + 1);
        for (int b = 0; b < 12; ++b) {
            const std::string& source = b < blocks_new ? new_controller : old_controller;
            EXPECT_EQ(bytes_of(sim::controller_memory() + b * 128, 128),
                      source.substr(b * 128, 128))
                << "block " << b;
        }
        EXPECT_TRUE(p.opcode == 0x43 ? words_new == 0
                                     : words_new == p.count || words_new == p.count + 1);
        for (int w = 0; w < 64; ++w) {
            const std::string& source = w < words_new ? new_cover : old_cover;
            EXPECT_EQ(bytes_of(sim::front_cover_memory() + 2 * w, 2), source.substr(2 * w, 2))
                << "word " << w;
        }
        EXPECT_TRUE(acted_on(0x44).size() >= 1) << "the radio is reset";

        // The log and the record name the backup and how far it got.
        const std::string backup = (radio_folder() / backups().back()).string();
        char progress[80];
        if (words_new == 0)
            std::snprintf(progress, sizeof progress, "block %d of 12", blocks_new);
        else
            std::snprintf(progress, sizeof progress, "block 12 of 12 and front-cover word %d of 64",
                          words_new);
        const std::string last = log_lines().back();
        EXPECT_TRUE(
            last.ends_with(" | program | " + backup + " | -4 interrupted after " + progress))
            << last;
        const auto stop = interrupted_transfer();
        if (blocks_new == 0) {
            EXPECT_FALSE(stop);
            continue;
        }
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->progress, progress);
        EXPECT_EQ(stop->backup, backup);
        EXPECT_EQ(stop->serial, RADIO_SERIAL);
        EXPECT_EQ(read_whole_file(stop->workspace), bytes_of(written.bytes, WORKSPACE_SIZE));
        const std::string words = interrupted_transfer_words(*stop);
        EXPECT_NE(words.find("may hold a partly written codeplug"), std::string::npos) << words;
        EXPECT_NE(words.find(backup), std::string::npos) << words;
    }
    // Programmed whole since, the record goes.
    ASSERT_TRUE(interrupted_transfer());
    ws() = written;
    EXPECT_EQ(program(), bus_code(BusResult::ok));
    EXPECT_FALSE(interrupted_transfer());
}

}  // namespace
}  // namespace qn::test
