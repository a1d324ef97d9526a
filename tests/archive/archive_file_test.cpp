// The archive file format: writing, reading, the older versions and their
// upgrades, validation, and saving that never leaves a torn file.
#include "archive/archive_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "archive/archive_support.h"
#include "core/results.h"
#include "platform/files.h"
#include "workspace/channels.h"

namespace qn {
namespace {

using namespace qn::test;

// Header length of a format 02 or 03 file, 771 bytes, and so the offset of its first channel line.
// The current header is 782 bytes, so the lines of such a file land 11 bytes further on in the
// record.
constexpr std::size_t V3_HEADER = 0x303;

// The record a format-04 file of these bytes must load as: the defaults,
// its header and its complete channel lines.
Workspace expected_from_current(std::string_view file, int channels) {
    // Starting from the defaults matters: a slot past `channels` must match what the loader leaves
    // in a slot the file did not fill.
    Workspace ws = default_workspace();
    put_bytes(ws, 0, file.substr(0, HEADER_SIZE));
    // Slots count from 1 but lines in the file from 0: slot 2 is read at 782 + 49 = 831. Nothing
    // is sorted or counted here, so a caller that asks for fewer channels than the header states
    // must run sort_channel_table on the result.
    for (int slot = 1; slot <= channels; ++slot)
        put_bytes(ws, channel_offset(slot),
                  file.substr(HEADER_SIZE + CHANNEL_RECORD_SIZE * std::size_t(slot - 1),
                              CHANNEL_RECORD_SIZE));
    return ws;
}

// Loads over a default workspace, so whatever the bytes do not supply shows up as a default.
// Loading does not judge the record: a version 05 file loads here and is turned down only by
// validate_archive_image.
Workspace loaded(std::string_view bytes) {
    Workspace ws = default_workspace();
    load_archive_bytes(ws, bytes);
    return ws;
}

// Whatever a save writes, reading the file gives the same workspace back;
// a workspace that would not come back is not written at all.
TEST(ArchiveFormat, WhatIsSavedReadsBackOrIsNotWritten) {
    ScratchDirectory dir;
    const std::string path = (dir.path() / "A7510000.000").string();

    // A channel line with a damaged frequency is counted by the sort and
    // written with the others, not dropped.
    Workspace odd = default_workspace();
    program_channel(odd, 1, "01");
    program_channel(odd, 2, "02");
    program_channel(odd, 3, "03");
    // The table offset plus one record is slot 2. The X makes the frequency unreadable as a number
    // while the line keeps its length and line end, so the record still validates.
    put_bytes(odd, CHANNEL_TABLE_OFFSET + CHANNEL_RECORD_SIZE + chf::rx_frequency.offset,
              "1X345678");
    ASSERT_EQ(write_archive_file(odd, path), ScreenResult::ok) << archive_file_error();
    // Begins without the defaults, so the match below cannot come from values that were already in
    // place before the read.
    Workspace back{};
    bool whole = false;
    ASSERT_EQ(read_archive_file(back, path, &whole), ScreenResult::ok);
    EXPECT_TRUE(whole);
    EXPECT_EQ(validate_archive_image(back), ScreenResult::ok);
    EXPECT_TRUE(same_record(odd, back));

    // An old short header (a setup file of an old format) would make a file
    // that Get File refuses: the save fails and leaves nothing.
    fs::remove(path);
    // The file of the first half was removed above, so the empty directory at the end proves that
    // the refused save left neither an archive nor a working file.
    Workspace old = default_workspace();
    program_channel(old, 1, "01");
    put_bytes(old, wsf::header_length.offset, "391");
    EXPECT_EQ(write_archive_file(old, path), ScreenResult::file_error);
    EXPECT_NE(archive_file_error().find("does not make a valid archive file"), std::string::npos);
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(ArchiveFormat, CurrentVersionLoadsByteForByte) {
    const std::string file = archive_fixture("v04_three_channels.arc");
    // 929 is the 782-byte header plus three 49-byte channel lines. A changed fixture stops the
    // test here instead of confusing the comparisons that follow.
    ASSERT_EQ(file.size(), 929u);
    const Workspace ws = loaded(file);
    EXPECT_TRUE(same_record(expected_from_current(file, 3), ws));
    EXPECT_EQ(field_text(ws, wsf::customer_id), "WORKSHOP.FLEET1");
    EXPECT_EQ(field_text(ws, wsf::serial_number), "7512345678");
    EXPECT_EQ(field_text(ws, wsf::unit_id), "0042");
    EXPECT_EQ(field_text(ws, wsf::live_mic), "E");
    EXPECT_EQ(count_programmed_channels(ws), 3);
    EXPECT_EQ(validate_archive_image(ws), ScreenResult::ok);
}

// Builds the expected record by hand from raw offsets, so the upgrade is compared with an
// independent result and not with its own field definitions alone. A 01 header is 0x1C2 = 450
// bytes: the first 0x1BC stay where they are and the last six move to the end of the current
// header, 0x308 to 0x30D.
TEST(ArchiveFormat, Version01GetsFrontCoverDefaultsAndMovesTheGeometry) {
    const std::string file = archive_fixture("v01_small_radio.arc");
    ASSERT_EQ(file.size(), 0x1C2u + 2 * CHANNEL_RECORD_SIZE);
    const Workspace ws = loaded(file);

    Workspace expected = default_workspace();
    put_bytes(expected, 0, file.substr(0, 0x1BC));
    // Version and header length stand side by side at offset 4. They are written after the header
    // copy, which would otherwise put the old 01 values back.
    put_bytes(expected, 4, "04782");
    put_bytes(expected, 0x308, file.substr(0x1BC, 6));
    put_bytes(expected, channel_offset(1), file.substr(0x1C2, 2 * CHANNEL_RECORD_SIZE));
    // The upgrade forces both group calls to E whatever the file held, so these are set after the
    // copied bytes. A 03 file keeps its own value, as the test for that version shows with a D.
    set_field(expected, wsf::group_call_1, "E");
    set_field(expected, wsf::group_call_2, "E");
    EXPECT_TRUE(same_record(expected, ws));

    EXPECT_EQ(field_text(ws, wsf::format_version), "04");
    EXPECT_EQ(field_text(ws, wsf::header_length), "782");
    EXPECT_EQ(field_text(ws, wsf::channel_capacity), "S");
    EXPECT_EQ(field_text(ws, wsf::channel_slots), "16");
    EXPECT_EQ(field_text(ws, wsf::channel_record_width), "49");
    EXPECT_EQ(field_text(ws, wsf::cg_entry(1)), "1000D023");
    // 201 lies within 188 to 225, so the clamp that is part of the upgrade leaves it alone.
    EXPECT_EQ(field_text(ws, wsf::cra_volume_setting), "201");
    // Lines 5 to 10 did not exist: every front-cover setting is the default.
    const Workspace defaults = default_workspace();
    // Compares the 332 bytes between the kept part and the moved six one at a time, so a failure
    // names the first offset that differs.
    for (std::size_t i = 0x1BC; i < 0x308; ++i)
        ASSERT_EQ(ws.bytes[i], defaults.bytes[i]) << "offset " << i;
    EXPECT_EQ(field_text(ws, wsf::phone_number(1)), std::string(16, ' '));
    EXPECT_EQ(field_text(ws, wsf::unit_id), "0001");
    EXPECT_EQ(field_text(ws, wsf::singletone_tone(0)), "1001");
    EXPECT_EQ(validate_archive_image(ws), ScreenResult::ok);
}

// The file's bytes 0x2B9 to 0x2C0 are dropped, and the ten bytes after them move down by eight to
// 0x2B9. Five bytes at 0x2F8 move up by two to 0x2FA. What lies between and after these pieces
// must be the defaults, including the six bytes at 0x308.
TEST(ArchiveFormat, Version02ClampsTheCraVolumeAndMovesTheSignallingWords) {
    const std::string file = archive_fixture("v02_low_cra_volume.arc");
    const Workspace ws = loaded(file);

    Workspace expected = default_workspace();
    put_bytes(expected, 0, file.substr(0, 0x2B9));
    put_bytes(expected, 4, "04782");
    put_bytes(expected, 0x2B9, file.substr(0x2C1, 10));
    put_bytes(expected, 0x2FA, file.substr(0x2F8, 5));
    put_bytes(expected, channel_offset(1), file.substr(V3_HEADER, 3 * CHANNEL_RECORD_SIZE));
    set_field(expected, wsf::group_call_1, "E");
    set_field(expected, wsf::group_call_2, "E");
    // Set last because the volume was copied with the header, and the fixture's own value is below
    // the accepted range.
    set_field(expected, wsf::cra_volume_setting, "188");
    EXPECT_TRUE(same_record(expected, ws));
    EXPECT_EQ(field_text(ws, wsf::cra_volume_setting), "188");
    EXPECT_EQ(field_text(ws, wsf::signalling_word_a), "1234");
    EXPECT_EQ(field_text(ws, wsf::signalling_word_b), "ABCD");
    EXPECT_EQ(field_text(ws, wsf::singletone_tone(0)), "1001");  // the old line 10 is dropped
    EXPECT_EQ(validate_archive_image(ws), ScreenResult::ok);
}

// The range is 188 to 225 with both ends included. A value outside it on either side becomes 188,
// so 226 gives 188 and not 225, and text that is not a number, such as 1X0, does the same.
TEST(ArchiveFormat, Version02CraVolumeInsideTheRangeIsKept) {
    struct Case {
        const char* stored;
        const char* loaded;
    };
    for (const Case c :
         {Case{"150", "188"}, Case{"187", "188"}, Case{"188", "188"}, Case{"200", "200"},
          Case{"225", "225"}, Case{"226", "188"}, Case{"1X0", "188"}}) {
        std::string file = archive_fixture("v02_low_cra_volume.arc");
        // The current offset also fits the old file, because the volume lies in the part of the
        // header that the upgrade does not move.
        file.replace(wsf::cra_volume_setting.offset, 3, c.stored);
        EXPECT_EQ(field_text(loaded(file), wsf::cra_volume_setting), c.loaded) << c.stored;
    }
}

// A 150 volume and a D group call survive here, while the step from 02 would have made them 188
// and E. This pins the upgrade to start at the file's own version instead of running from the
// beginning.
TEST(ArchiveFormat, Version03OnlyMovesTheSignallingWords) {
    const std::string file = archive_fixture("v03_signalling_words.arc");
    const Workspace ws = loaded(file);
    EXPECT_EQ(field_text(ws, wsf::signalling_word_a), "1234");
    EXPECT_EQ(field_text(ws, wsf::signalling_word_b), "ABCD");
    EXPECT_EQ(field_text(ws, wsf::line_end_9), "\r\n");
    EXPECT_EQ(field_text(ws, wsf::reserved_2fa), "000");
    EXPECT_EQ(field_text(ws, wsf::line_end_10), "\r\n");
    // 02 to 03 is not applied to a file that is already 03.
    EXPECT_EQ(field_text(ws, wsf::cra_volume_setting), "150");
    EXPECT_EQ(field_text(ws, wsf::group_call_1), "D");
    EXPECT_EQ(field_text(ws, wsf::emergency_revert_channel), "01");
    EXPECT_EQ(field_text(ws, wsf::format_version), "04");
    EXPECT_EQ(count_programmed_channels(ws), 3);
    EXPECT_EQ(validate_archive_image(ws), ScreenResult::ok);
}

// Whatever version a file was, the loaded record has every line end in place.
TEST(ArchiveFormat, EveryVersionLoadsWithItsLineEndsInPlace) {
    const Field line_ends[] = {wsf::line_end_1, wsf::line_end_2,  wsf::line_end_3, wsf::line_end_4,
                               wsf::line_end_5, wsf::line_end_6,  wsf::line_end_7, wsf::line_end_8,
                               wsf::line_end_9, wsf::line_end_10, wsf::line_end_11};
    for (const char* name : {"v01_small_radio.arc", "v02_low_cra_volume.arc",
                             "v03_signalling_words.arc", "v04_three_channels.arc"}) {
        const Workspace ws = loaded(archive_fixture(name));
        for (const Field end : line_ends)
            EXPECT_EQ(field_text(ws, end), "\r\n") << name << " offset " << end.offset;
        // Runs over the whole table, including slots the file had no line for. Validation also
        // looks at line ends in free slots, so an upgrade that shifted or blanked one would make
        // the record unusable.
        for (int slot = 1; slot <= MAX_CHANNEL_SLOTS; ++slot)
            EXPECT_EQ(field_text(ws, channel_field(slot, chf::line_end)), "\r\n")
                << name << " slot " << slot;
    }
}

// The first digit decides first: anything but 0 means the short 391-byte header, even for 14.
// After a 0, a second character of 1 gives 450, 2 or 3 gives 771, and the others tried, including
// 5 and A, give the current 782.
TEST(ArchiveFormat, HeaderLengthFollowsTheVersionBytes) {
    struct Case {
        char high, low;
        std::size_t length;
    };
    for (const Case c :
         {Case{'0', '1', 450}, Case{'0', '2', 771}, Case{'0', '3', 771}, Case{'0', '4', 782},
          Case{'0', '5', 782}, Case{'0', 'A', 782}, Case{'1', '4', 391}, Case{'X', '0', 391}})
        EXPECT_EQ(archive_header_length(c.high, c.low), c.length) << c.high << c.low;
}

TEST(ArchiveFormat, ShortHeaderChannelsStillGoToTheChannelTable) {
    // A first version digit other than "0": 391 header bytes, then the lines.
    const std::string current = archive_fixture("v04_three_channels.arc");
    std::string file = current.substr(0, 391);
    // Offset 4 is the first version digit, so the version reads 74. That selects the short header
    // on loading and is also a version that validation refuses.
    file[4] = '7';
    file += current.substr(HEADER_SIZE, CHANNEL_RECORD_SIZE);
    const Workspace ws = loaded(file);

    Workspace expected = default_workspace();
    put_bytes(expected, 0, file.substr(0, 391));
    // The line follows byte 391 in the file but belongs at the channel table's fixed offset in the
    // record. Copying the file straight through would leave it in the middle of the header.
    put_bytes(expected, channel_offset(1), current.substr(HEADER_SIZE, CHANNEL_RECORD_SIZE));
    // Loading sorts once the header is complete, which also sets the channel count, so the
    // expected record needs the same treatment.
    sort_channel_table(expected);
    EXPECT_TRUE(same_record(expected, ws));
    EXPECT_EQ(validate_archive_image(ws), ScreenResult::refused);
}

// The cuts at 5 and 6 bytes fall on either side of the second version digit, so both an incomplete
// and a complete version are tried. HEADER_SIZE - 1 is the longest file that still lacks a full
// header.
TEST(ArchiveFormat, TruncatedFilesKeepWhatWasRead) {
    const std::string file = archive_fixture("v04_three_channels.arc");
    for (std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(5), std::size_t(6),
                               std::size_t(100), HEADER_SIZE - 1}) {
        // Ends inside the header: those bytes over the defaults, nothing else.
        Workspace expected = default_workspace();
        put_bytes(expected, 0, file.substr(0, length));
        EXPECT_TRUE(same_record(expected, loaded(file.substr(0, length)))) << length;
    }
    struct Case {
        std::size_t length;
        int channels;
    };
    // Only whole 49-byte lines count. 48 bytes after the header give no channel, 49 give one, and
    // 60 give one with 11 bytes discarded. Taking one byte off the full file loses just the third
    // line's line feed, and with it the third channel.
    for (const Case c : {Case{HEADER_SIZE, 0}, Case{HEADER_SIZE + 48, 0}, Case{HEADER_SIZE + 49, 1},
                         Case{HEADER_SIZE + 60, 1}, Case{file.size() - 1, 2}}) {
        const Workspace ws = loaded(file.substr(0, c.length));
        Workspace expected = expected_from_current(file, c.channels);
        sort_channel_table(expected);  // the channel count follows what was read
        EXPECT_TRUE(same_record(expected, ws)) << c.length;
        EXPECT_EQ(count_programmed_channels(ws), c.channels) << c.length;
        EXPECT_EQ(validate_archive_image(ws), ScreenResult::ok) << c.length;
    }
}

TEST(ArchiveFormat, ALineWithoutItsLineFeedEndsTheChannels) {
    std::string file = archive_fixture("v04_three_channels.arc");
    // 782 + 98 - 1 = 879 is the line feed that closes slot 2. Slot 3 is undamaged in the file, yet
    // the count drops to 1: reading stops at the first bad line and does not look for a later good
    // one.
    file[HEADER_SIZE + 2 * CHANNEL_RECORD_SIZE - 1] = 'X';  // slot 2's last byte
    const Workspace ws = loaded(file);
    EXPECT_EQ(count_programmed_channels(ws), 1);
    EXPECT_FALSE(channel_has_rx_frequency(ws, 2));
    EXPECT_EQ(validate_archive_image(ws), ScreenResult::ok);
}

// Each case changes one thing in a fresh copy of a record known to be valid, so a refusal can only
// come from that change. Version 03 is refused although such files can be read, because loading
// has already turned them into 04 by the time a record is validated.
TEST(ArchiveFormat, ValidationRules) {
    const Workspace valid = loaded(archive_fixture("v04_three_channels.arc"));
    ASSERT_EQ(validate_archive_image(valid), ScreenResult::ok);
    struct Case {
        const char* what;
        std::size_t offset;
        const char* bytes;
        ScreenResult result;
    };
    // The last byte of a slot's line is its line feed. Overwriting it tears the line whether or
    // not the slot holds a channel.
    const std::size_t last_of_99 = channel_offset(99) + CHANNEL_RECORD_SIZE - 1;
    const std::size_t last_of_16 = channel_offset(16) + CHANNEL_RECORD_SIZE - 1;
    for (const Case c : {
             Case{"16-slot radio", wsf::channel_capacity.offset, "S", ScreenResult::ok},
             Case{"capacity X", wsf::channel_capacity.offset, "X", ScreenResult::refused},
             Case{"controller E3", wsf::controller_version.offset, "E3", ScreenResult::ok},
             Case{"controller F9", wsf::controller_version.offset, "F9", ScreenResult::ok},
             Case{"controller 00", wsf::controller_version.offset, "00", ScreenResult::refused},
             Case{"controller FA", wsf::controller_version.offset, "FA", ScreenResult::refused},
             Case{"controller G1", wsf::controller_version.offset, "G1", ScreenResult::refused},
             Case{"version 05", wsf::format_version.offset, "05", ScreenResult::refused},
             Case{"version 03", wsf::format_version.offset, "03", ScreenResult::refused},
             Case{"header length 781", wsf::header_length.offset, "781", ScreenResult::refused},
             Case{"record width 48", wsf::channel_record_width.offset, "48", ScreenResult::refused},
             Case{"slot 99 torn", last_of_99, "X", ScreenResult::refused},
             Case{"slot 16 torn", last_of_16, "X", ScreenResult::refused},
         }) {
        Workspace ws = valid;
        put_bytes(ws, c.offset, c.bytes);
        EXPECT_EQ(validate_archive_image(ws), c.result) << c.what;
    }
    // A 16-slot radio's record is only checked up to slot 16.
    Workspace small = valid;
    put_bytes(small, wsf::channel_capacity.offset, "S");
    put_bytes(small, last_of_99, "X");
    EXPECT_EQ(validate_archive_image(small), ScreenResult::ok);
}

// A version above 04 is read with the 04 layout, which is why its three channels are found. Its
// version bytes are not rewritten to 04, and that is what lets validation turn the record down.
TEST(ArchiveFormat, UnknownVersionLoadsButIsRefused) {
    const std::string file = archive_fixture("v05_unknown_version.arc");
    const Workspace ws = loaded(file);
    EXPECT_EQ(field_text(ws, wsf::format_version), "05");
    EXPECT_EQ(count_programmed_channels(ws), 3);
    EXPECT_EQ(validate_archive_image(ws), ScreenResult::refused);
}

TEST(ArchiveWrite, ThreeChannelsMake929BytesThatReadBackTheSame) {
    ScratchDirectory dir;
    Workspace ws = loaded(archive_fixture("v04_three_channels.arc"));
    // Copied before the save, so the final comparison is with the workspace as it was loaded, even
    // if saving were to alter it.
    const Workspace before = ws;
    ASSERT_EQ(write_archive_file(ws, dir.file("A7512345.678")), ScreenResult::ok);
    const std::string written = read_whole_file(dir.file("A7512345.678"));
    EXPECT_EQ(written, archive_fixture("v04_three_channels.arc"));
    // Besides comparing the bytes, the test lists the directory: a working file left behind by a
    // successful save would show up here.
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"A7512345.678"});

    Workspace back = default_workspace();
    ASSERT_EQ(read_archive_file(back, dir.file("A7512345.678")), ScreenResult::ok);
    EXPECT_TRUE(same_record(before, back));
}

TEST(ArchiveWrite, ChannelsAreSortedAndTheCountMatchesTheFile) {
    Workspace ws = default_workspace();
    program_channel(ws, 1, "05", "15012500");
    program_channel(ws, 3, "01", "15025000");  // slot 2 is free
    const std::string bytes = archive_file_bytes(ws);
    ASSERT_EQ(bytes.size(), HEADER_SIZE + 2 * CHANNEL_RECORD_SIZE);
    EXPECT_EQ(bytes.substr(wsf::channel_count.offset, 2), "02");
    // The twelve characters are the slot number, the label and the receive frequency: 01, 01,
    // 15025000.
    EXPECT_EQ(bytes.substr(HEADER_SIZE, 12), "010115025000");
    EXPECT_EQ(bytes.substr(HEADER_SIZE + CHANNEL_RECORD_SIZE, 12), "020515012500");
}

TEST(ArchiveWrite, ASixteenSlotRadioWritesAtMostSixteenChannels) {
    Workspace ws = default_workspace();
    set_field(ws, wsf::channel_capacity, "S");
    // Programs four more channels than the capacity S allows, so the file must stop at 782 + 16 *
    // 49 = 1566 bytes.
    for (int slot = 1; slot <= 20; ++slot) program_channel(ws, slot, channel_label(slot - 1));
    EXPECT_EQ(archive_file_bytes(ws).size(), HEADER_SIZE + 16 * CHANNEL_RECORD_SIZE);

    Workspace none = default_workspace();
    EXPECT_EQ(archive_file_bytes(none).size(), HEADER_SIZE);
}

// The mode set here is 0640, which a newly created file would not normally get. Since a save
// replaces the file, the old mode has to be carried over to the new one.
TEST(ArchiveWrite, ReplacingKeepsThePermissions) {
    ScratchDirectory dir;
    const std::string path = dir.file("A7510000.000");
    write_whole_file(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Workspace ws = default_workspace();
    ASSERT_EQ(write_archive_file(ws, path), ScreenResult::ok);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(read_whole_file(path).size(), HEADER_SIZE);
}

TEST(ArchiveWrite, FailuresAreReportedAndLeaveNothing) {
    ScratchDirectory dir;
    Workspace ws = default_workspace();
    // The parent directory does not exist here. In the second failure below the target name is
    // taken by a directory, which must survive with nothing added beside it.
    EXPECT_EQ(write_archive_file(ws, dir.file("missing/A7510000.000")), ScreenResult::file_error);
    EXPECT_NE(archive_file_error(), "");
    fs::create_directory(dir.path() / "A7510000.000");
    EXPECT_EQ(write_archive_file(ws, dir.file("A7510000.000")), ScreenResult::file_error);
    EXPECT_TRUE(fs::is_directory(dir.path() / "A7510000.000"));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"A7510000.000"});
}

// The write fails at every byte in turn, then at the final flush: each time
// the old archive is whole and nothing else is in the directory.
TEST(ArchiveWrite, AFailureAtAnyByteLeavesTheOldFileWhole) {
    ScratchDirectory dir;
    const std::string path = dir.file("A7512345.678");
    const std::string old_bytes = archive_fixture("v04_three_channels.arc");
    write_whole_file(path, old_bytes);

    Workspace ws = loaded(old_bytes);
    // The new contents differ from the old in both header and length, so neither a partial
    // overwrite nor a finished one could pass for the old file.
    set_field(ws, wsf::customer_id, "CHANGED.ON.DISK");
    program_channel(ws, 4, "07", "15050000");
    const std::size_t new_size = archive_file_bytes(ws).size();
    ASSERT_EQ(new_size, old_bytes.size() + CHANNEL_RECORD_SIZE);

    // The upper bound is included on purpose. Positions 0 to 977 are the bytes of the 978-byte
    // file, and position 978 stands for the flush after the last of them.
    for (std::size_t fail_at = 0; fail_at <= new_size; ++fail_at) {
        // The hook captures by reference, so it sees the current fail_at in each round. Comparing
        // the path confines the failure to this archive.
        platform::set_write_fault([&](const std::string& p, std::size_t position) {
            return p == path && position == fail_at;
        });
        ASSERT_EQ(write_archive_file(ws, path), ScreenResult::file_error) << fail_at;
        ASSERT_EQ(read_whole_file(path), old_bytes) << fail_at;
        ASSERT_EQ(names_in(dir.path()), std::set<std::string>{"A7512345.678"}) << fail_at;
    }
    // Takes the fault away before the last save, which shows that the repeated failures left
    // nothing that blocks a later good one.
    platform::set_write_fault({});
    ASSERT_EQ(write_archive_file(ws, path), ScreenResult::ok);
    EXPECT_EQ(read_whole_file(path).size(), new_size);
}

// Two workbenches saving the same archive at once: whatever is read at any
// moment, and what is left, is one of the two whole files.
TEST(ArchiveWrite, ConcurrentSavesEachLeaveAWholeFile) {
    ScratchDirectory dir;
    const std::string path = dir.file("A7510000.000");
    Workspace first = default_workspace();
    Workspace second = default_workspace();
    set_field(second, wsf::customer_id, "SECOND.BENCH...");
    for (int slot = 1; slot <= 40; ++slot) program_channel(second, slot, channel_label(slot - 1));
    // The bytes are made before the threads start, so the threads share only constant strings and
    // the atomics. The two files differ in length, 782 against 2742 bytes, so a mixture of them
    // matches neither.
    const std::string first_bytes = archive_file_bytes(first);
    const std::string second_bytes = archive_file_bytes(second);
    // The file must exist before the reader starts, since a read that found nothing would be
    // counted as torn.
    ASSERT_EQ(write_archive_file(first, path), ScreenResult::ok);

    // Each bench is a thread here, so they meet only in the file system.
    std::atomic<bool> done{false};
    std::atomic<int> failures{0}, torn{0};
    auto bench = [&](const std::string& bytes) {
        for (int i = 0; i < 40; ++i)
            if (!platform::replace_file(path, bytes)) ++failures;
    };
    std::thread reader([&] {
        while (!done) {
            const std::string now = read_whole_file(path);
            if (now != first_bytes && now != second_bytes) ++torn;
        }
    });
    std::thread a(bench, first_bytes), b(bench, second_bytes);
    a.join();
    b.join();
    // Set only after both writers have finished, so the reader watches throughout their work. It
    // must come before the join, because the reader loops until it sees the flag.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    const std::string left = read_whole_file(path);
    EXPECT_TRUE(left == first_bytes || left == second_bytes);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"A7510000.000"});
}

TEST(ArchiveRead, MissingOrUnreadableFilesLeaveTheWorkspaceAlone) {
    ScratchDirectory dir;
    Workspace ws = default_workspace();
    // A value that is not the default. Without it, a failed read that reset the workspace to the
    // defaults would go unnoticed.
    set_field(ws, wsf::customer_id, "UNTOUCHED......");
    const Workspace before = ws;
    EXPECT_EQ(read_archive_file(ws, dir.file("A7510000.000")), ScreenResult::file_error);
    EXPECT_EQ(read_archive_file(ws, dir.str()), ScreenResult::file_error);  // a directory
    EXPECT_TRUE(same_record(before, ws));
}

TEST(ArchiveRead, AReadErrorIsAFailureNotAShortFile) {
    // Reading this file's start fails with an I/O error.
    if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
    // The file can be opened, but address 0 of the process is normally not mapped, so the first
    // read fails. Taking that for the end of the file would look like an empty archive, which the
    // loader accepts as a truncated one.
    Workspace ws = default_workspace();
    set_field(ws, wsf::customer_id, "UNTOUCHED......");
    const Workspace before = ws;
    EXPECT_EQ(read_archive_file(ws, "/proc/self/mem"), ScreenResult::file_error);
    EXPECT_TRUE(same_record(before, ws));
}

TEST(ArchiveRead, TheFileIsSortedAfterLoading) {
    // Lines stored out of label order come back sorted, slots renumbered.
    std::string file = archive_fixture("v04_three_channels.arc");
    // Puts the third line first and leaves the header alone. The lines still carry their old slot
    // numbers, so the record can match the ordinary load only if sorting also rewrites those
    // numbers.
    std::string swapped = file.substr(0, HEADER_SIZE) +
                          file.substr(HEADER_SIZE + 2 * CHANNEL_RECORD_SIZE, CHANNEL_RECORD_SIZE) +
                          file.substr(HEADER_SIZE, 2 * CHANNEL_RECORD_SIZE);
    const Workspace ws = loaded(swapped);
    EXPECT_TRUE(same_record(loaded(file), ws));
}

}  // namespace
}  // namespace qn
