#include "shell/recovery.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "archive/archive_file.h"
#include "flows/flows.h"
#include "flows/interrupted_transfer.h"
#include "platform/endings.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {
namespace {

// Everything the rescue needs, made before any signal can come.
int rescue_fd = -1;
char partial_path[PATH_MAX];
char recovery_path[PATH_MAX];

bool copy_path(char (&to)[PATH_MAX], const std::string& from) {
    if (from.size() >= PATH_MAX) return false;
    std::memcpy(to, from.c_str(), from.size() + 1);
    return true;
}

// The partial files of programs that are gone (SIGKILL, a power cut): the
// pid in the name no longer runs.
void remove_stale_partial_files(const std::string& directory) {
    std::vector<std::string> names;
    if (!platform::list_directory_names(directory, names)) return;
    constexpr std::string_view lead = ".recovery-", tail = ".partial";
    for (const std::string& name : names) {
        if (name.size() <= lead.size() + tail.size() || !name.starts_with(lead) ||
            !name.ends_with(tail))
            continue;
        const std::string digits =
            name.substr(lead.size(), name.size() - lead.size() - tail.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int pid = std::stoi(digits);
        if (pid != platform::process_id() && !platform::process_exists(pid))
            platform::remove_file(platform::join_path(directory, name));
    }
}

// A discarded recovery is kept under the date it was written, never lost to
// a key pressed by mistake: recovery-20261224-224305.hlv, or -2, -3, ...
void set_recovery_aside(const std::string& directory, const std::string& path) {
    platform::FileStamp stamp;
    std::time_t when = std::time(nullptr);
    if (platform::file_stamp(path, stamp)) when = std::time_t(stamp.mtime_ns / 1'000'000'000);
    std::tm local{};
    localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < 100; ++n) {
        const std::string name = std::string(RECOVERY_ASIDE_PREFIX) + date +
                                 (n == 1 ? "" : "-" + std::to_string(n)) + ".hlv";
        const std::string aside = platform::join_path(directory, name);
        if (platform::path_exists(aside)) continue;
        platform::rename_path(path.c_str(), aside.c_str());
        return;
    }
}

// A path as a box line: its end, which names it, when all of it is too long.
std::string box_path(const std::string& path) {
    constexpr std::size_t room = 58;
    if (path.size() <= room) return path;
    return "..." + path.substr(path.size() - (room - 3));
}

}  // namespace

bool arm_workspace_recovery(const std::string& directory) {
    disarm_workspace_recovery();
    if (!platform::make_directories(directory, nullptr)) return false;
    remove_stale_partial_files(directory);
    // Named for this process: two programs of one user each have their own.
    const std::string partial = platform::join_path(
        directory, ".recovery-" + std::to_string(platform::process_id()) + ".partial");
    if (!copy_path(partial_path, partial) ||
        !copy_path(recovery_path, platform::join_path(directory, RECOVERY_FILE_NAME)))
        return false;
    rescue_fd = platform::create_rescue_file(partial_path);
    if (rescue_fd < 0) return false;
    platform::set_ending_rescue(rescue_workspace);
    return true;
}

void disarm_workspace_recovery() {
    platform::set_ending_rescue(nullptr);
    if (rescue_fd < 0) return;
    platform::close_rescue_file(rescue_fd);
    rescue_fd = -1;
    platform::unlink_path(partial_path);
}

void rescue_workspace() {
    const int fd = rescue_fd;
    if (fd < 0 || workspace == nullptr) return;
    rescue_fd = -1;
    if (std::memcmp(workspace->bytes, workspace_snapshot.bytes, WORKSPACE_SIZE) == 0) {
        platform::close_rescue_file(fd);
        platform::unlink_path(partial_path);
        return;
    }
    const bool whole = platform::write_rescue_file(fd, workspace->bytes, WORKSPACE_SIZE);
    // Only a whole workspace takes the name: the next start never offers a torn one.
    if (whole)
        platform::rename_path(partial_path, recovery_path);
    else
        platform::unlink_path(partial_path);
}

bool offer_workspace_recovery(const std::string& directory) {
    const std::string path = platform::join_path(directory, RECOVERY_FILE_NAME);
    std::string bytes;
    if (!platform::read_file_start(path, WORKSPACE_SIZE + 1, bytes)) return false;
    int key_code = 0;
    // Before any screen: no status to keep under the box.
    show_message_box(ScreenTexts{}, RECOVERY_BOX, "*", &key_code, RECOVERY_BOX_SETTLE_US);
    const bool restore = key_code == key::F2;
    if (restore) {
        // The bytes are from outside the program now: read as any archive
        // file. A whole workspace that passes as an archive image is what the
        // rescue wrote, and comes back byte for byte (a channel table in the
        // middle of an edit is not sorted on the way).
        load_archive_bytes(*workspace, bytes);
        if (bytes.size() == WORKSPACE_SIZE) {
            auto raw = std::make_unique<Workspace>(*workspace);
            std::memcpy(raw->bytes, bytes.data(), WORKSPACE_SIZE);
            if (validate_archive_image(*raw) == ScreenResult::ok) *workspace = *raw;
        }
        platform::remove_file(path);
    } else {
        set_recovery_aside(directory, path);
    }
    return restore;
}

namespace {

void offer_one_interrupted_transfer(const InterruptedTransfer* stop) {
    std::string box =
        "WARNING:  The " + stop->operation.substr(0, 16) + " of radio " +
        stop->serial.substr(0, 10) + " was interrupted|at " + stop->when.substr(0, 19) +
        ",|after " + stop->progress.substr(0, 60) + ".|" +
        "The Radio May Hold a Partly Written Codeplug.||Before:  " +
        (stop->backup.empty() ? std::string("no backup was kept") : box_path(stop->backup)) +
        "|Written: " + box_path(stop->workspace) + "||";
    const bool program = stop->operation == "program";
    box += program ? "    Press F8 to PROGRAM the Radio Again.|    Press Any Other Key to Continue."
                   : "    Press Any Key to Continue.";
    int key_code = 0;
    show_message_box(ScreenTexts{}, box, "*", &key_code, RECOVERY_BOX_SETTLE_US);
    if (!program || key_code != key::F8) return;
    std::string bytes;
    if (!platform::read_file_start(stop->workspace, WORKSPACE_SIZE + 1, bytes)) {
        show_message_box(ScreenTexts{},
                         "The Workspace That Was Being Written Cannot Be Read:|" +
                             box_path(stop->workspace) + "||Press Any Key to Continue.",
                         "*");
        return;
    }
    load_archive_bytes(*workspace, bytes);
    ScreenTexts texts;
    const ProgramResult result = program_codeplug(texts, "MAIN");
    std::string outcome;
    if (result.written && !result.verify_failed)
        outcome = "The Radio Has Been Programmed Again.";
    else if (result.code == 0)
        outcome = "The Radio Was Not Programmed.";
    else
        outcome =
            "PROGRAM RADIO Did Not Complete: The Radio May Still|Hold a Partly Written "
            "Codeplug.";
    show_message_box(ScreenTexts{}, outcome + "||Press Any Key to Continue.", "*");
}

}  // namespace

void offer_interrupted_transfer() {
    for (const InterruptedTransfer& stop : interrupted_transfers())
        offer_one_interrupted_transfer(&stop);
}

}  // namespace qn
