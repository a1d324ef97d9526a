// Recovery of unsaved work: the rescue the hang-up handler runs, and the
// offer at the next start.
#include "shell/recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "flows/interrupted_transfer.h"
#include "platform/files.h"
#include "shell/startup.h"
#include "support/harness.h"
#include "ui/keys.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The order is whatever the directory gives, so this suits comparisons with no entry or a single
// one. A directory that does not exist throws.
std::vector<std::string> names_in(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(directory))
        names.push_back(e.path().filename().string());
    return names;
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::use_simulated_radio();
        state = platform::user_state_directory();
    }
    // Runs after a failed ASSERT as well, so the rescue does not stay armed for the next test.
    void TearDown() override { disarm_workspace_recovery(); }
    fs::path recovery_file() const { return fs::path(state) / RECOVERY_FILE_NAME; }

    test::IsolatedFiles files;
    std::string state;
};

TEST_F(RecoveryTest, TheRescueWritesAChangedWorkspaceAndNothingForAnUnchangedOne) {
    ASSERT_TRUE(allocate_program_buffers());
    init_workspace_defaults(*workspace);
    // With the snapshot equal to the workspace there is nothing unsaved, and the first rescue must
    // write no file.
    save_workspace_snapshot(workspace_snapshot, *workspace);

    ASSERT_TRUE(arm_workspace_recovery(state));
    rescue_workspace();
    EXPECT_TRUE(names_in(state).empty());

    // Armed before the field changes: the rescue compares when it is called, so a later edit still
    // counts.
    ASSERT_TRUE(arm_workspace_recovery(state));
    set_field(*workspace, wsf::customer_id, "CHANGED");
    rescue_workspace();
    rescue_workspace();  // a second signal finds nothing more to do
    EXPECT_EQ(names_in(state), std::vector<std::string>{std::string(RECOVERY_FILE_NAME)});
    EXPECT_EQ(file_bytes(recovery_file()),
              std::string(reinterpret_cast<const char*>(workspace->bytes), WORKSPACE_SIZE));
    free_program_buffers();
}

// Enter typed twice on the title screen: the second, and anything else typed
// before the box has been up a moment, never answers it.
TEST_F(RecoveryTest, TheNextStartRestoresItOrSetsItAsideAndIgnoresKeysTypedAhead) {
    Workspace saved;
    init_workspace_defaults(saved);
    set_field(saved, wsf::serial_number, "7513333333");
    // Mid-edit: a channel the table does not count yet comes back as it was.
    channel_record(saved, 1)[chf::rx_frequency.offset] = '1';
    std::ofstream(fs::path(files.path()) / "W38CONFG.HLV") << files.path() << "\n\n"
                                                           << QN_HELP_DIR << "\nCOM1\n";
    const std::string rescued(reinterpret_cast<const char*>(saved.bytes), WORKSPACE_SIZE);
    for (const int answer : {int(key::F2), int(key::ESC)}) {
        SCOPED_TRACE(answer);
        fs::remove_all(state);
        fs::create_directories(state);
        std::ofstream(recovery_file(), std::ios::binary) << rescued;
        std::string box;
        bool unsaved = false;
        std::string restored;
        test::script_keys({' ', key::ENTER, key::ESC});
        test::script_idle(RECOVERY_BOX_SETTLE_US + 1000);
        test::script_action([&] {
            box = test::screen_text();
            return answer;
        });
        // The main menu, then the exit box.
        test::script_action([&] {
            unsaved = workspace_changed(workspace_snapshot, *workspace);
            restored.assign(reinterpret_cast<const char*>(workspace->bytes), WORKSPACE_SIZE);
            return int(key::F10);
        });
        // A restored workspace is unsaved: leaving it takes F10 at the warning.
        test::script_keys({answer == key::F2 ? key::F10 : key::F2});
        ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
        EXPECT_NE(box.find("Press F2 to RESTORE the Unsaved Workspace."), std::string::npos) << box;
        EXPECT_EQ(unsaved, answer == key::F2);
        EXPECT_EQ(restored == rescued, answer == key::F2);
        EXPECT_FALSE(fs::exists(recovery_file()));
        // Discarded, it is still on disk under its date.
        std::vector<std::string> aside;
        for (const std::string& name : names_in(state))
            if (name.starts_with(RECOVERY_ASIDE_PREFIX)) aside.push_back(name);
        if (answer == key::F2) {
            EXPECT_TRUE(aside.empty());
        } else {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(aside[0].size(), std::string("recovery-20261224-224305.hlv").size());
            EXPECT_EQ(file_bytes(fs::path(state) / aside[0]), rescued);
        }
        free_program_buffers();
    }
}

TEST_F(RecoveryTest, PartialFilesOfProgramsThatAreGoneAreRemovedAtArming) {
    fs::create_directories(state);
    // pid 1 is always there; a pid past the system's limit never is.
    for (const char* name : {".recovery-1.partial", ".recovery-999999999.partial",
                             ".recovery-x.partial", "recovery-1.hlv"})
        std::ofstream(fs::path(state) / name) << "x";
    ASSERT_TRUE(arm_workspace_recovery(state));
    auto names = names_in(state);
    std::sort(names.begin(), names.end());
    const std::string own = ".recovery-" + std::to_string(platform::process_id()) + ".partial";
    std::vector<std::string> expected{".recovery-1.partial", ".recovery-x.partial", own,
                                      "recovery-1.hlv"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// A write stopped part way: the next start says so in a box that fits the
// longest record, names the backup and the workspace, and keeps the record
// when not programmed again. Bytes of the record that would drive a
// terminal are shown as "?".
TEST_F(RecoveryTest, TheNextStartTellsOfAnInterruptedProgram) {
    std::ofstream(fs::path(files.path()) / "W38CONFG.HLV") << files.path() << "\n\n"
                                                           << QN_HELP_DIR << "\nCOM1\n";
    ASSERT_TRUE(allocate_program_buffers());
    init_workspace_defaults(*workspace);
    InterruptedTransfer stop;
    stop.operation = "program";
    stop.progress = "block 12 of 12 and front-cover word 63 of 64";
    stop.serial = "751000\x1b[2J";
    stop.backup =
        "/a/rather/long/path/to/the/backups/folder/qn3300/backups/7510004217/"
        "20270103-112512-00-before-program";
    ASSERT_TRUE(mark_interrupted_transfer(stop, *workspace));
    free_program_buffers();

    std::string box;
    test::script_keys({' '});
    test::script_idle(RECOVERY_BOX_SETTLE_US + 1000);
    test::script_action([&] {
        box = test::screen_text();
        return int(key::ESC);
    });
    test::script_keys({key::F10, key::F2});
    ASSERT_TRUE(test::run_scripted([] { run_workbench(); }));
    for (const std::string_view part :
         {std::string_view("WARNING:  The program of radio 751000?[2J was interrupted"),
          std::string_view("after block 12 of 12 and front-cover word 63 of 64."),
          std::string_view("The Radio May Hold a Partly Written Codeplug."),
          std::string_view("7510004217/20270103-112512-00-before-program"),
          std::string_view("interrupted-program-7510002J.hlv"),
          std::string_view("Press F8 to PROGRAM the Radio Again.")})
        EXPECT_NE(box.find(part), std::string::npos) << part << "\n" << box;
    EXPECT_TRUE(interrupted_transfer());
    free_program_buffers();
}

// Radios stopped at once on several ports each keep their record, and one
// programmed whole takes away its own record only.
TEST_F(RecoveryTest, EachRadioKeepsItsOwnInterruptedRecord) {
    ASSERT_TRUE(allocate_program_buffers());
    init_workspace_defaults(*workspace);
    const struct {
        const char* operation;
        const char* serial;
    } stops[] = {
        {"program", "7510004217"}, {"program", "7510009999"}, {"alignment write", "7510004217"}};
    for (const auto& s : stops) {
        InterruptedTransfer stop;
        stop.operation = s.operation;
        stop.progress = "block 4 of 12";
        stop.serial = s.serial;
        ASSERT_TRUE(mark_interrupted_transfer(stop, *workspace));
    }
    auto serials_of = [](const std::vector<InterruptedTransfer>& all) {
        std::vector<std::string> seen;
        for (const InterruptedTransfer& t : all) seen.push_back(t.operation + " " + t.serial);
        return seen;
    };
    std::vector<InterruptedTransfer> all = interrupted_transfers();
    EXPECT_EQ(serials_of(all),
              (std::vector<std::string>{"alignment write 7510004217", "program 7510004217",
                                        "program 7510009999"}));
    // Each names a workspace of its own.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all[1].workspace, all[2].workspace);
    EXPECT_TRUE(fs::exists(all[1].workspace) && fs::exists(all[2].workspace));

    clear_interrupted_transfer("7510004217", "program");
    all = interrupted_transfers();
    EXPECT_EQ(serials_of(all),
              (std::vector<std::string>{"alignment write 7510004217", "program 7510009999"}));
    EXPECT_TRUE(fs::exists(all[1].workspace));
    free_program_buffers();
}

}  // namespace
}  // namespace qn
