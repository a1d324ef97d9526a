// The Save File screen: the proposed name, the two fields, the store with
// its boxes and the snapshot it takes.
#include <gtest/gtest.h>

#include "archive/screen_support.h"
#include "archive/screens.h"
#include "ui/keys.h"
#include "workspace/channels.h"

namespace qn {
namespace {

using namespace qn::test;

// Plays scripted keys into the Save File screen and checks what it shows, which files it writes
// and whether the workspace snapshot is renewed. A test first sets fields of ws, which the base
// fixture makes the global workspace, then queues keys, and run() opens the screen to consume
// them. Checks passed to then() run when the screen asks for that key, so they see the effect of
// the keys before it, not of the key itself. Queue order is therefore the order of events, and
// state that a later key changes has to be captured inside the script.
class SaveFileTest : public ArchiveScreenTest {
protected:
    ScreenResult run(std::string_view prefix = "GET-SAVE") {
        // The start value is no real result, so a screen that never returns cannot pass for one
        // that ended with ok or escape.
        ScreenResult result{-1};
        EXPECT_TRUE(
            run_scripted([&] { result = open_screen(run_save_file_screen, prefix, texts); }));
        // A screen that closes too early leaves keys in the queue, and the checks tied to them
        // would be skipped without a word.
        EXPECT_EQ(keys_left(), 0u);
        return result;
    }
    // The ten cells hold the three of the band's prefix and the seven of the editable field.
    std::string file_name_shown() const { return text_at(15, 44, 10); }
};

TEST_F(SaveFileTest, TheProposedNameTakesItsPrefixFromTheBand) {
    struct Case {
        char band;
        const char* serial;
        const char* name;
    };
    // Each serial starts with a prefix other than the one expected, so a name merely copied from
    // the serial would fail. For V, 7492345678 keeps its last seven digits and becomes 7512345678.
    for (const Case c :
         {Case{'U', "7510000000", "7490000000"}, Case{'V', "7492345678", "7512345678"},
          Case{'L', "7512345678", "5462345678"},
          Case{'?', "5462345678", "7512345678"}}) {  // none of the three
        SCOPED_TRACE(c.band);
        set_field_char(ws, wsf::band, c.band);
        set_field(ws, wsf::serial_number, c.serial);
        then(key::F10, [&] { EXPECT_EQ(file_name_shown(), c.name); });
        EXPECT_EQ(run(), ScreenResult::ok);
    }
}

TEST_F(SaveFileTest, SaveWritesTheNamedFileAndTakesTheSnapshot) {
    const std::string backup = files.path() + "/backup";
    fs::create_directory(backup);
    configuration.backup_path = backup;
    set_field_char(ws, wsf::band, 'U');
    set_field(ws, wsf::customer_id, "OLD");
    program_channel(ws, 3, "07");  // the save sorts it to slot 1
    // The snapshot must differ beforehand, or the check after the save that it matches would hold
    // even if nothing was taken.
    ASSERT_TRUE(workspace_changed(workspace_snapshot, ws));

    then(key::END, [&] {
        EXPECT_EQ(title_text(), "GET-SAVE/SAVE FILE");
        EXPECT_EQ(prompt_line(0), "Enter Customer ID (Optional).");
        EXPECT_EQ(text_at(13, 29, 14), "Customer ID...");
        EXPECT_EQ(text_at(13, 44, 15), "OLD            ");
        EXPECT_EQ(file_name_shown(), "7490000000");
    });
    then(key::HOME, [&] {
        EXPECT_EQ(prompt_line(0), "Enter Filename (Serial Number).");
        // The band's prefix is highlighted but not part of the field.
        EXPECT_EQ(screen_cell(15, 44).attr, ATTR_HIGHLIGHT);
        // The name starts at column 44 and its prefix takes three cells, so typing begins at 47.
        EXPECT_EQ(platform::screen_state().cursor_col, 47);
    });
    // Three backspaces remove the three letters of OLD before the new customer ID is typed in
    // small letters; the field stores capitals.
    for (int i = 0; i < 3; ++i) script_keys({key::BACKSPACE});
    script_text("acme radio co");
    script_keys({key::ENTER});
    // Seven characters fill the field behind the prefix 749, giving 74912X4567.
    script_text("12x4567");
    then(key::F8, [&] { EXPECT_EQ(file_name_shown(), "74912X4567"); });
    then(key::F10,
         [&] { EXPECT_TRUE(screen_shows("SAVE Will Store Workspace in an Archive File.")); });
    then(key::F8, [&] {
        EXPECT_FALSE(screen_shows("SAVE Will Store"));  // F10 in the box: nothing saved
        EXPECT_TRUE(names_in(archive).empty());
    });
    then(key::F8, [] {});
    then(key::F10, [&] {
        EXPECT_EQ(message_text(), "Archive Updated OK.|");
        EXPECT_EQ(prompt_line(0), "Enter Filename (Serial Number).");
    });
    EXPECT_EQ(run(), ScreenResult::ok);

    EXPECT_EQ(field_text(ws, wsf::customer_id), "ACME RADIO CO  ");
    EXPECT_EQ(field_text(ws, wsf::serial_number), "7510000000");  // not the file name
    EXPECT_FALSE(workspace_changed(workspace_snapshot, ws));
    // The ten characters are split after the seventh: A and 74912X4, then 567 as the extension.
    // The backup copy has the same name with B in front.
    EXPECT_EQ(names_in(archive), std::set<std::string>{"A74912X4.567"});
    EXPECT_EQ(read_whole_file(platform::join_path(archive, "A74912X4.567")),
              archive_file_bytes(ws));
    EXPECT_EQ(read_whole_file(platform::join_path(backup, "B74912X4.567")), archive_file_bytes(ws));
    // The channel was programmed in slot 3, so finding it in slot 1 shows that the save sorted the
    // workspace itself and not just the bytes written.
    EXPECT_TRUE(channel_has_rx_frequency(ws, 1));
}

TEST_F(SaveFileTest, AnExistingFileIsReplacedOnlyWhenConfirmed) {
    const std::string path = add_archive("7510000000", "EARLIER");
    const std::string earlier = read_whole_file(path);
    // The changed customer makes the two versions differ in bytes, so the comparisons at the end
    // can tell which one is on disk.
    set_field(ws, wsf::customer_id, "LATER");

    std::string after_declining;
    // The first F8 asks for the save and the second confirms the usual box; the question about the
    // existing file comes after that.
    script_keys({key::F8, key::F8});
    then(key::F10, [] { EXPECT_TRUE(screen_shows("File Already Exists for this Radio.")); });
    script_action([&] {  // declined: nothing said, the earlier file kept
        EXPECT_EQ(message_text(), "|");
        // The file has to be read here, in mid-script, because the second attempt replaces it
        // before run() returns.
        after_declining = read_whole_file(path);
        return int(key::F8);
    });
    script_keys({key::F8});
    then(key::F8, [] { EXPECT_TRUE(screen_shows("File Already Exists for this Radio.")); });
    then(key::F10, [] { EXPECT_EQ(message_text(), "Archive Updated OK.|"); });
    EXPECT_EQ(run(), ScreenResult::ok);
    EXPECT_EQ(after_declining, earlier);
    EXPECT_EQ(read_whole_file(path), archive_file_bytes(ws));
    EXPECT_NE(earlier, archive_file_bytes(ws));
}

TEST_F(SaveFileTest, AFailedSaveSaysSoAndKeepsTheSnapshot) {
    // This directory is never created, so both the scan and the write meet a missing path.
    configuration.archive_path = archive + "/gone";
    set_field(ws, wsf::customer_id, "UNSAVED");
    const Workspace snapshot_before = workspace_snapshot;

    script_keys({key::F8, key::F8});
    // The scan warns of the missing directory before the write fails.
    then(' ', [] { EXPECT_TRUE(screen_shows("Archive Path Not Found")); });
    then(' ', [] {
        EXPECT_TRUE(screen_shows("ERROR OPENING SAVE FILE."));
        EXPECT_TRUE(screen_shows("A7510000.000: No such file or"));  // and why
        EXPECT_TRUE(screen_shows("Press Any Key to Cancel Request."));
    });
    then(key::F10, [] { EXPECT_EQ(message_text(), "Archive NOT Updated.|"); });
    EXPECT_EQ(run(), ScreenResult::ok);
    // The snapshot is what unsaved changes are measured against; renewing it after a failed save
    // would make the workspace look saved.
    EXPECT_TRUE(same_record(snapshot_before, workspace_snapshot));
    EXPECT_TRUE(workspace_changed(workspace_snapshot, ws));
    EXPECT_EQ(tree_of(files.path()).count("archive/gone"), 0u);
}

// Whatever bytes the serial number holds, the file stays in the archive
// directory: the name field turns anything but letters and digits into X.
TEST_F(SaveFileTest, AnySerialNumberGivesANameInsideTheArchive) {
    for (const std::string& serial :
         {std::string("../../etc/x"), std::string("a/b"), std::string("\x01\xff", 2),
          std::string(10, ' '), std::string("751\0\0\0\0\0\0\0", 10)}) {
        SCOPED_TRACE(serial);
        // One test covers several serials, so the fixture is set up again to give every round a
        // default workspace.
        TearDown();
        SetUp();
        set_field(ws, wsf::serial_number, serial);
        // The whole scratch tree is compared, so a file written beside the archive directory would
        // show up as well.
        const std::set<std::string> before = tree_of(files.path());
        script_keys({key::END});
        then(key::F8, [] {
            const std::string name = text_at(15, 44, 10);
            // The first three characters come from the band; the other seven are derived from the
            // serial.
            for (char c : name.substr(3))
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << name;
        });
        script_keys({key::F8});
        then(key::ESC, [] { EXPECT_EQ(message_text(), "Archive Updated OK.|"); });
        EXPECT_EQ(run(), ScreenResult::escape);
        std::set<std::string> added;
        for (const std::string& name : tree_of(files.path()))
            if (!before.count(name)) added.insert(name);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added.begin()->substr(0, 8), "archive/");
        EXPECT_TRUE(is_archive_name(added.begin()->substr(8))) << *added.begin();
        for (const std::string& name : names_in(archive))
            fs::remove(platform::join_path(archive, name));
    }
}

TEST_F(SaveFileTest, KeysOfTheFieldsAndThePathField) {
    const std::string other = files.path() + "/other";
    fs::create_directory(other);
    long bells = 0;
    then(key::PAGE_DOWN, [&] { bells = platform::bell_count(); });
    then(key::SHIFT_TAB, [&] {
        EXPECT_EQ(text_at(4, 41, 18), "Not a Valid Entry.");  // and still in the field
        EXPECT_EQ(platform::bell_count(), bells + 1);
        EXPECT_EQ(prompt_line(0), "Enter Customer ID (Optional).");
    });
    then(key::TAB, [&] { EXPECT_EQ(prompt_line(0), "Enter Filename (Serial Number)."); });  // wraps
    then(key::F2, [&] { EXPECT_EQ(prompt_line(0), "Enter Customer ID (Optional)."); });
    // F2 edits the archive path; F8 there takes it and starts the save.
    then(key::BACKSPACE, [&] { EXPECT_EQ(prompt_line(0), "Enter Path Name."); });
    // The loop starts at 1 because the key that carried the prompt check was already the first
    // backspace.
    for (std::size_t i = 1; i < archive.size(); ++i) script_keys({key::BACKSPACE});
    script_text(other);
    then(key::F8, [] {});
    then(key::F8, [] { EXPECT_TRUE(screen_shows("SAVE Will Store Workspace")); });
    then(key::F1, [] { EXPECT_EQ(message_text(), "Archive Updated OK.|"); });
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "GET-SAVE/SAVE FILE/HELP");
        EXPECT_TRUE(screen_shows("SAVE FILE"));
    });
    then(key::ESC, [] { EXPECT_EQ(title_text(), "GET-SAVE/SAVE FILE"); });
    EXPECT_EQ(run(), ScreenResult::escape);
    // The new path stays in the configuration even though the screen was left with ESC.
    EXPECT_EQ(configuration.archive_path, other);
    EXPECT_EQ(names_in(other), std::set<std::string>{"A7510000.000"});
}

TEST_F(SaveFileTest, GoldenScreen) {
    // A fixed path replaces the scratch directory's, so that a path on the screen does not depend
    // on where the test runs.
    configuration.archive_path = "archive";
    set_field_char(ws, wsf::band, 'U');
    set_field(ws, wsf::customer_id, "ACME RADIO");
    set_field(ws, wsf::model_number, "H33UHF");
    then(key::F10, [] { expect_golden_screen("save_file_screen"); });
    EXPECT_EQ(run(), ScreenResult::ok);
}

}  // namespace
}  // namespace qn
