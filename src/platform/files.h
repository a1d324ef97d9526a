// Files and directories as the system sees them.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace qn::platform {

// The current directory at the time of the call.
std::string current_directory();
// Where the configuration and setup files are looked for after the current
// directory, and where the configuration is written:
// $XDG_CONFIG_HOME/qn3300, else ~/.config/qn3300. Not created here.
std::string user_program_directory();
// Where the program keeps what it makes for the user: radio backups under
// $XDG_DATA_HOME/qn3300 (else ~/.local/share/qn3300), the service log and
// the recovery file under $XDG_STATE_HOME/qn3300 (else
// ~/.local/state/qn3300). Not created here.
std::string user_data_directory();
std::string user_state_directory();

// The directory that holds the running program, links resolved; empty when
// the system cannot tell.
std::string program_location();

// The directory joined with the name by "/", unless the directory is empty
// or already ends in "/".
std::string join_path(std::string_view directory, std::string_view name);
// True when the path names a directory (or a link to one). The current
// directory is not changed.
bool directory_exists(const std::string& path);
// Creates the directory and any missing parents. False, with the reason in
// *error, when it does not exist afterwards.
bool make_directories(const std::string& path, std::string* error);
// Opens a regular file for reading; nullptr when it cannot be opened or is
// anything else (a directory, a device, a FIFO, which would never end).
std::FILE* open_for_reading(const std::string& path);

}  // namespace qn::platform

// ---------------------------------------------------------------------------
// Archive store: whole-file reads, safe replacement, directory listings.
// ---------------------------------------------------------------------------
#include <cstddef>
#include <functional>
#include <vector>

namespace qn::platform {

// Reads at most `limit` bytes from the start of a regular file into
// `content`; a shorter file is not a failure. False when the path is not a
// regular file, cannot be opened or a read fails, with the reason in *error
// when given. Never waits on a FIFO.
bool read_file_start(const std::string& path, std::size_t limit, std::string& content,
                     std::string* error = nullptr);

// A write past a file-size limit, or into a pipe nobody reads any more,
// fails with its error instead of ending the program: called once at start.
void make_failed_writes_return_errors();

// Replaces the file so that the name holds either the old content or the
// whole new content at every moment, whatever fails and whoever else writes
// it at the same time: the content goes to a new hidden file in the same
// directory, reaches the disk, and is renamed over the name; the directory
// is then flushed. An existing file's permissions are kept. On failure the
// temporary file is gone, the old file is untouched, and *error (when given)
// says why.
bool replace_file(const std::string& path, std::string_view content, std::string* error = nullptr);

// For tests: asked for every byte position of the content replace_file is
// writing; true makes the write fail there (the bytes before it are
// written). The position equal to the content's size stands for the final
// flush and rename. An empty function (the default) injects nothing.
using WriteFault = std::function<bool(const std::string& path, std::size_t position)>;
void set_write_fault(WriteFault fault);

// The names in a directory in the order the file system gives them,
// without "." and "..". False when it cannot be read as a directory.
bool list_directory_names(const std::string& path, std::vector<std::string>& names);

struct FileDate {
    int year;   // e.g. 2026
    int month;  // 1..12
    int day;    // 1..31
};
// The local date of the file's last modification. False when there is no
// such file.
bool file_modification_date(const std::string& path, FileDate& date);

// What tells one version of a file from another: a file replaced by rename
// has another inode, one rewritten in place another time or size.
struct FileStamp {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long mtime_ns = 0;  // since the epoch
    long long size = -1;
    bool operator==(const FileStamp&) const = default;
};
// False when there is no such file.
bool file_stamp(const std::string& path, FileStamp& stamp);

// True when anything, of any kind, exists under the name.
bool path_exists(const std::string& path);

}  // namespace qn::platform

namespace qn::platform {

// mkdir of one directory: 1 when this call made it, 0 when something of
// that name was already there, -1 (the reason in *error) otherwise. Lets two
// writers racing for the same name each end up with a name of their own.
int create_new_directory(const std::string& path, std::string* error = nullptr);

// Appends the line and a newline with one write to a file opened for
// appending (made when missing, never through a link). False, the reason in
// *error, when the whole line was not written.
bool append_line(const std::string& path, std::string_view line, std::string* error = nullptr);

// unlink and rmdir; false when nothing was removed.
bool remove_file(const std::string& path);
bool remove_empty_directory(const std::string& path);
// Removes the directory `name` in `parent` with the plain files in it,
// following no symbolic link: `name` being one, it is left alone; one inside
// is left, and so the directory too. False when anything stays.
bool remove_directory_of_files(const std::string& parent, const std::string& name);

}  // namespace qn::platform

namespace qn::platform {

// Why open_for_reading refused the path: empty when nothing of that name
// exists, else the reason (a file that is there but unreadable must not
// pass for absent).
std::string unreadable_reason(const std::string& path);

// Whether standard input and standard error are terminals: someone is there
// to answer a question and to see progress.
bool standard_input_is_terminal();
bool standard_error_is_terminal();

int process_id();

// A file made ahead of time for a signal handler to fill: created empty
// (truncated), readable by the user alone, never through a link; -1 when it
// cannot be. Every call after it is async-signal-safe.
int create_rescue_file(const char* path);
// Writes all the bytes and flushes them to the disk; false when any part
// did not get there. Closes the file either way.
bool write_rescue_file(int fd, const void* bytes, std::size_t size);
void close_rescue_file(int fd);
// rename and unlink on names kept ready as C strings.
void rename_path(const char* from, const char* to);
void unlink_path(const char* path);

}  // namespace qn::platform
