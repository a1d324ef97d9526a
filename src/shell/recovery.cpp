#include "shell/recovery.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "archive/archive_file.h"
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

}  // namespace

bool arm_workspace_recovery(const std::string& directory) {
    disarm_workspace_recovery();
    if (!platform::make_directories(directory, nullptr)) return false;
    // Named for this process: two programs of one user each have their own.
    const std::string partial = platform::join_path(
        directory, ".recovery-" + std::to_string(platform::process_id()) + ".partial");
    if (!copy_path(partial_path, partial) ||
        !copy_path(recovery_path, platform::join_path(directory, RECOVERY_FILE_NAME)))
        return false;
    rescue_fd = platform::create_rescue_file(partial_path);
    if (rescue_fd < 0) return false;
    platform::set_hangup_rescue(rescue_workspace);
    return true;
}

void disarm_workspace_recovery() {
    platform::set_hangup_rescue(nullptr);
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
    show_message_box(ScreenTexts{}, RECOVERY_BOX, "*", &key_code);
    const bool restore = key_code == key::F2;
    // Read as any archive file: the bytes are from outside the program now.
    if (restore) load_archive_bytes(*workspace, bytes);
    platform::remove_file(path);
    return restore;
}

}  // namespace qn
