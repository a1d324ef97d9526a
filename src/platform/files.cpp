/*
 * Wraps POSIX file calls so that callers get a bool, a null pointer, a number or an empty string
 * on failure, often with a reason in words, and no exception of this code's own. Reads open the
 * path without blocking and then check the opened descriptor, so the file that is checked is the
 * file that is read. Replacement goes through a temporary file in the target's directory, with an
 * injected test fault as the one piece of state its steps share. The rescue calls work in sequence
 * on one descriptor: it is created early, then either written or closed, and both of these end its
 * life.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qn::platform {
namespace {

std::string reason(const std::string& what, int error_number) {
    return what + ": " + std::strerror(error_number);
}

// Works on the text alone: "a/b" gives "a", "/a" gives "/", "a" gives "." and "a/" gives "a". Both
// "/" and "." are their own parent, which is where the recursion in make_directories stops.
std::string parent_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::string current_directory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return buffer.data();
        // ERANGE alone means the buffer was too small, so it is doubled and tried again. Any other
        // error, such as a current directory that has been removed, falls back to ".".
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
}

namespace {

// $<variable>/qn3300 when it is an absolute path, else ~/<fallback>/qn3300.
std::string xdg_directory(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    // A relative value is passed over as if unset, since it would mean a different place in each
    // current directory.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/qn3300";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        // Without HOME the password database is asked; if that has no answer either, the result is
        // the relative name "qn3300".
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return "qn3300";
    return std::string(home) + "/" + fallback + "/qn3300";
}

}  // namespace

std::string user_program_directory() {
    return xdg_directory("XDG_CONFIG_HOME", ".config");
}

std::string user_data_directory() {
    return xdg_directory("XDG_DATA_HOME", ".local/share");
}

std::string user_state_directory() {
    return xdg_directory("XDG_STATE_HOME", ".local/state");
}

std::string program_location() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    // readlink cuts a long target silently and adds no terminating zero. A result that fills the
    // 4095 bytes offered may be cut, so it counts as unknown rather than naming a wrong directory.
    if (n <= 0 || std::size_t(n) >= buffer.size() - 1) return "";
    return parent_of(std::string(buffer.data(), std::size_t(n)));
}

std::string join_path(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // An empty directory adds no slash, otherwise "name" would turn into "/name" at the root.
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

bool directory_exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_directories(const std::string& path, std::string* error) {
    if (directory_exists(path)) return true;
    if (path.empty()) {
        if (error) *error = "no directory named";
        return false;
    }
    const std::string parent = parent_of(path);
    // Parents are made first, and the first one that fails ends the whole chain with its own
    // reason in *error. Directories already made by then stay.
    if (parent != path && !make_directories(parent, error)) return false;
    // EEXIST is let through because another process may have made the directory since the check
    // above. It may also be a plain file of that name, which the check after this one catches.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        if (error) *error = reason(path, errno);
        return false;
    }
    if (!directory_exists(path)) {
        if (error) *error = path + ": not a directory";
        return false;
    }
    return true;
}

std::FILE* open_for_reading(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO. It is cleared
    // again once the descriptor proves to be a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    std::FILE* file = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
        file = ::fdopen(fd, "r");
    // A successful fdopen owns the descriptor, and the caller's fclose closes it. In every other
    // case it is still ours to close.
    if (!file) ::close(fd);
    return file;
}

}  // namespace qn::platform

// ---------------------------------------------------------------------------
// Archive store: whole-file reads, safe replacement, directory listings.
// ---------------------------------------------------------------------------
#include <dirent.h>

#include <atomic>
#include <ctime>
#include <random>

namespace qn::platform {
namespace {

WriteFault write_fault;

std::string describe_failure(const std::string& what, int error_number) {
    return what + ": " + std::strerror(error_number);
}

// "dir/" of "dir/name", empty for a bare name; the temporary file goes there.
std::string directory_prefix(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Writes the content, or as much of it as the injected fault allows. 0, or
// the errno of the failing write.
int write_content(int fd, const std::string& path, std::string_view content) {
    std::size_t allowed = content.size();
    bool faulted = false;
    if (write_fault) {
        // The fault is asked for each position in turn and the first true wins. With 10 bytes of
        // content and a fault at position 4, bytes 0 to 3 are written and EIO is returned.
        for (std::size_t p = 0; p < content.size(); ++p)
            if (write_fault(path, p)) {
                allowed = p;
                faulted = true;
                break;
            }
    }
    std::string_view rest = content.substr(0, allowed);
    // write may take fewer bytes than offered, so the loop goes on with what is left; an
    // interrupted call is simply repeated.
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        rest.remove_prefix(std::size_t(n));
    }
    return faulted ? EIO : 0;
}

// A name that no other process, thread or machine sharing the directory
// picks at the same moment; O_EXCL settles the rest. Hidden, and never of
// an archive name's shape, so listings pass over one a crash left behind.
std::string temporary_name(const std::string& path) {
    // The counter separates threads and repeated attempts, the process id separates processes, and
    // the salt separates machines whose process ids coincide. For "a/log" the name looks like
    // "a/.log.1234-987-0.tmp".
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return directory_prefix(path) + "." + base + "." + std::to_string(::getpid()) + "-" +
           std::to_string(salt) + "-" + std::to_string(counter++) + ".tmp";
}

}  // namespace

// With the signals ignored, write returns EPIPE or EFBIG, which the error paths here can report.
// The setting holds for the whole process and is inherited by programs it starts.
void make_failed_writes_return_errors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void set_write_fault(WriteFault fault) {
    write_fault = std::move(fault);
}

bool read_file_start(const std::string& path, std::size_t limit, std::string& content,
                     std::string* error) {
    content.clear();
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may change errno.
        const int e = errno;
        ::close(fd);
        return fail(std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
    }
    // The full limit is allocated whatever the file's size, so it must be a size the caller can
    // afford. The string is cut to the bytes read afterwards.
    content.resize(limit);
    std::size_t have = 0;
    int read_error = 0;
    while (have < limit) {
        const ssize_t n = ::read(fd, content.data() + have, limit - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            read_error = errno;
            break;
        }
        if (n == 0) break;
        have += std::size_t(n);
    }
    ::close(fd);
    // After a read error the bytes already read are dropped, so a failed call leaves the content
    // empty and never partial.
    content.resize(read_error ? 0 : have);
    if (read_error) return fail(std::strerror(read_error));
    return true;
}

bool replace_file(const std::string& path, std::string_view content, std::string* error) {
    auto fail = [&](const std::string& what, int error_number) {
        if (error) *error = describe_failure(what, error_number);
        return false;
    };
    mode_t mode = 0;
    bool keep_mode = false;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return fail(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // Keeps the permission, set-id and sticky bits and drops the file type.
        mode = st.st_mode & 07777;
        keep_mode = true;
    }

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporary_name(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another attempt; other errors would come back each
        // time.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(path, errno);

    int failure = write_content(fd, path, content);
    // Set on the descriptor because the mode given to open is reduced by the umask. It follows the
    // writing, as a write can clear the set-id bits.
    if (!failure && keep_mode && ::fchmod(fd, mode) != 0) failure = errno;
    if (!failure && write_fault && write_fault(path, content.size())) failure = EIO;
    // The data must be on the disk before the rename; otherwise a power loss could leave the name
    // pointing at an incomplete file.
    if (!failure && ::fsync(fd) != 0) failure = errno;
    // The close happens in any case, but its error counts only when nothing failed earlier, so the
    // first cause is the one reported.
    if (::close(fd) != 0 && !failure) failure = errno;
    if (!failure && ::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) {
        ::unlink(temporary.c_str());
        return fail(path, failure);
    }
    // The rename reaches the disk with the directory. Not every file system
    // can flush a directory; the new file is in place either way.
    const std::string directory = directory_prefix(path);
    const int dir =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool list_directory_names(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
    if (!dir) return false;
    bool ok = true;
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call. After an error the names read so far remain in the
        // list.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            ok = errno == 0;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return ok;
}

bool file_stamp(const std::string& path, FileStamp& stamp) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    // Seconds and nanoseconds become one number: 5 s and 7 ns give 5000000007.
    stamp.mtime_ns = (long long)st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
    stamp.size = st.st_size;
    return true;
}

bool file_modification_date(const std::string& path, FileDate& date) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    std::tm local{};
    if (!::localtime_r(&st.st_mtime, &local)) return false;
    // tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
    date = FileDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    return true;
}

bool path_exists(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, so a link whose target is gone still counts as existing.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

}  // namespace qn::platform

namespace qn::platform {

int create_new_directory(const std::string& path, std::string* error) {
    if (::mkdir(path.c_str(), 0755) == 0) return 1;
    // The 0 covers anything of that name, a plain file included, and leaves *error as it was.
    if (errno == EEXIST) return 0;
    if (error) *error = std::strerror(errno);
    return -1;
}

bool append_line(const std::string& path, std::string_view line, std::string* error) {
    std::string text(line);
    text += '\n';
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // One write: with O_APPEND a line lands whole after every other, even
    // from another program appending at the same moment.
    const ssize_t n = ::write(fd, text.data(), text.size());
    const int write_errno = errno;
    const bool ok = n == ssize_t(text.size());
    // A short write sets no errno, so it gets its own text. The rest is not written afterwards, as
    // another program's line could already stand in between.
    if (!ok && n >= 0 && error)
        *error = "short write";
    else if (!ok && error)
        *error = std::strerror(write_errno);
    ::close(fd);
    return ok;
}

bool remove_file(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool remove_empty_directory(const std::string& path) {
    return ::rmdir(path.c_str()) == 0;
}

bool remove_directory_of_files(const std::string& parent, const std::string& name) {
    // The name must be a single component, so that nothing outside the parent can be reached
    // through it.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    const int parent_fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent_fd < 0) return false;
    // Opened by the descriptor that is checked, so a link put in its place
    // meanwhile is not followed either.
    const int fd =
        ::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        // fdopendir takes over the descriptor on success and closedir then closes it; it is closed
        // here only when there is no stream to do so.
        if (fd >= 0) ::close(fd);
        ::close(parent_fd);
        return false;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(dir);
    // Removes only an empty directory, so anything skipped or not deleted above makes this fail.
    // That is why the single unlinks are not checked.
    const bool removed = ::unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR) == 0;
    ::close(parent_fd);
    return removed;
}

}  // namespace qn::platform

namespace qn::platform {

// Meant for a path that open_for_reading has just refused: if the open succeeds here, the file's
// type is taken as the cause without being looked at.
std::string unreadable_reason(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? "" : std::strerror(errno);
    ::close(fd);
    return "not a regular file";
}

bool standard_input_is_terminal() {
    return ::isatty(STDIN_FILENO) == 1;
}
bool standard_error_is_terminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

int process_id() {
    return int(::getpid());
}

int create_rescue_file(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

bool write_rescue_file(int fd, const void* bytes, std::size_t size) {
    const char* p = static_cast<const char*>(bytes);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing ends the loop as a failure, since repeating it might never
        // finish.
        if (n <= 0) break;
        p += n;
        left -= std::size_t(n);
    }
    // The flush is tried only when every byte was taken. The descriptor is closed below whatever
    // the result, so the caller must not use or close it again.
    const bool whole = left == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return whole;
}

void close_rescue_file(int fd) {
    ::close(fd);
}
void rename_path(const char* from, const char* to) {
    ::rename(from, to);
}
void unlink_path(const char* path) {
    ::unlink(path);
}

}  // namespace qn::platform
