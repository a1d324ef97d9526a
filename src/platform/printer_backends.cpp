// The real printer backends: the spooler command, a printer device, a file.
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/cp437.h"
#include "platform/printer.h"

// Implements three ways of printing behind one table of functions: a spawned command, a printer
// device and an appended file. Each keeps its own file-wide state, which carries the open job from
// begin through the single characters to the end, with a problem text for the screen. The
// command's job is gathered in a temporary file and handed over as standard input only when it
// ends, while the device and the file are written to directly. The handler that ends a running
// command shares just a process number and prepared buffers with the rest.
extern char** environ;

namespace qn::platform {

// A const at namespace scope is private to its file by default; extern lets others refer to this
// one.
extern const PrinterBackend command_printer;

namespace {

// The error number is a parameter because not every caller has it in errno: posix_spawnp returns
// it instead.
std::string os_words(const std::string& what, int error_number) {
    return what + ": " + std::strerror(error_number);
}

// --- A command that takes each job on its standard input (lp by default) ---

struct CommandState {
    // The program and its arguments, one word each. Must not be empty, as command[0] is used
    // without a check; use_command_printer sees to that.
    std::vector<std::string> command{"lp"};
    std::FILE* job = nullptr;  // the job's text until it is handed over
    // Counts characters taken, not the bytes of their UTF-8 form; its one use is to tell an empty
    // job from one with text.
    long job_bytes = 0;
    std::string problem;
};
CommandState spool;

// Directories carry the execute permission too, so the test for a regular file is needed. stat
// follows links, so a link to a program counts.
bool executable_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Follows the search that posix_spawnp makes later: a name with a slash is a path as it stands,
// any other is tried in each PATH directory in order. An empty entry means the current directory,
// so "/usr/bin::/bin" tries /usr/bin, then ".", then /bin.
bool command_found(const std::string& name) {
    if (name.find('/') != std::string::npos) return executable_file(name);
    const char* search = std::getenv("PATH");
    std::string_view rest = search ? search : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        const std::size_t colon = rest.find(':');
        std::string directory(rest.substr(0, colon));
        if (directory.empty()) directory = ".";
        if (executable_file(directory + "/" + name)) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

// Looks the command up afresh on each query. When it is found, spool.problem is left alone, so the
// last job's failure can still be read after a ready status.
int command_status() {
    if (!command_found(spool.command[0])) {
        spool.problem = "Print command \"" + spool.command[0] + "\" not found" +
                        (spool.command[0] == "lp" ? " (is cups-client installed?)" : "");
        return PRINTER_NOT_BUSY | PRINTER_IO_ERROR;
    }
    return PRINTER_STATUS_READY;
}

// A job still open is thrown away: closing a tmpfile deletes it. If no new file can be made, job
// stays null and command_send then refuses every character.
void command_begin_job() {
    if (spool.job) std::fclose(spool.job);
    spool.job = std::tmpfile();
    spool.job_bytes = 0;
    spool.problem = spool.job ? "" : os_words("temporary file for printing", errno);
}

int command_send(std::uint8_t character) {
    if (!spool.job) return PRINTER_FAILED;
    // The spooler's text filters expect UTF-8; the screens' texts are code
    // page 437. Control characters (line ends, form feeds) pass as they are.
    std::string text;
    if (character < 0x80)
        text.push_back(char(character));
    else
        append_utf8(text, cp437_to_unicode(character));
    // This fills a stdio buffer, so a full disk may show only at the fflush in command_end_job.
    if (std::fwrite(text.data(), 1, text.size(), spool.job) != text.size()) {
        spool.problem = os_words("temporary file for printing", errno);
        return PRINTER_FAILED;
    }
    ++spool.job_bytes;
    return PRINTER_SENT;
}

// The first line of what the command said on its error output.
std::string first_line(const std::string& text) {
    // Blank lines and leading spaces are skipped: "\n lp: error\nmore" gives "lp: error". Text of
    // nothing but white space gives an empty string, which run_command replaces with the exit
    // status.
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    std::size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The print command taking a job now, and what to say if the program is
// ended meanwhile: kept ready for the ending handlers.
volatile pid_t running_command = -1;
char cut_record_path[4096];
char cut_record_line[1024];
// Zero means there is no record to write. The handler relies on this, so it is nonzero only while
// both buffers are complete.
std::size_t cut_record_length = 0;

// Runs the command with the job on its standard input; false with the
// reason in spool.problem when it could not run or reported failure.
bool run_command(int input_fd, bool (*keep_waiting)()) {
    int error_pipe[2];
    // Close-on-exec keeps the pipe's own descriptors out of the command. The copy made on
    // descriptor 2 below does not inherit the flag and stays open.
    if (::pipe2(error_pipe, O_CLOEXEC) != 0) {
        spool.problem = os_words("pipe", errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input_fd, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, error_pipe[1], 2);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    // Must come last: the actions run in order, and this one closes the descriptors the copies
    // above are made from.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // A session of its own: the command has no terminal to ask questions on
    // (a password prompt would hang the screen).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    // The empty set becomes the command's signal mask, so nothing blocked here stays blocked
    // there. The same variable is then filled for the defaults.
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    // Ignored signals would stay ignored in the new program. With these back at their defaults,
    // the SIGTERM sent below can end it.
    sigaddset(&signals, SIGPIPE);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGQUIT);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The pointers lead into spool.command itself, which must not change until the spawn has
    // returned.
    std::vector<char*> argv;
    for (std::string& word : spool.command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go as well, or the read loop would never see the
    // end of the output.
    posix_spawnattr_destroy(&attributes);
    ::close(error_pipe[1]);
    if (spawned != 0) {
        ::close(error_pipe[0]);
        spool.problem = os_words("print command " + spool.command[0], spawned);
        return false;
    }
    // From here on end_running_print_command can find the command.
    running_command = pid;

    // The command's error output ends when it does; meanwhile the user may
    // stop it, and one that never finishes is stopped at the limit.
    std::string said;
    char buffer[512];
    // Real time, as poll waits in it (a virtual clock would never get there).
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(PRINT_COMMAND_LIMIT_US);
    std::string stopped;
    for (;;) {
        pollfd p{error_pipe[0], POLLIN, 0};
        // A quiet tenth of a second ends the poll and leads to the two checks below.
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            const ssize_t n = ::read(error_pipe[0], buffer, sizeof buffer);
            if (n > 0) {
                // Beyond about 4 KB the output is still read but dropped, since a command facing a
                // full pipe would block. The last piece may overshoot: 4095 bytes held plus 512
                // make 4607 at most.
                if (said.size() < 4096) said.append(buffer, std::size_t(n));
                continue;
            }
            // Zero bytes is the end of the output, the usual way out of the loop.
            if (n == 0 || errno != EINTR) break;
            continue;
        }
        if (keep_waiting && !keep_waiting()) {
            stopped = "Printing stopped: " + spool.command[0] + " was ended";
        } else if (std::chrono::steady_clock::now() >= deadline) {
            stopped = spool.command[0] + " did not take the job within " +
                      std::to_string(PRINT_COMMAND_LIMIT_US / 1'000'000) + " s and was ended";
        }
        if (!stopped.empty()) {
            // Its own session, so its own process group: end it and its children.
            ::kill(-pid, SIGTERM);
            break;
        }
    }
    ::close(error_pipe[0]);
    // Collects the exit status and blocks until the command is gone; a signal arriving meanwhile
    // only restarts the wait.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            running_command = -1;
            spool.problem = os_words("print command " + spool.command[0], errno);
            return false;
        }
    }
    // Once collected, the process number may be given to another process, so it must not stay on
    // record.
    running_command = -1;
    // Comes before the exit status, which would only tell of the SIGTERM sent above.
    if (!stopped.empty()) {
        spool.problem = stopped;
        return false;
    }
    // Status 0 is success even if the command wrote warnings; they are dropped.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    spool.problem = first_line(said);
    if (spool.problem.empty()) {
        spool.problem =
            spool.command[0] + (WIFEXITED(status)
                                    ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                    : " was stopped by signal " + std::to_string(WTERMSIG(status)));
    }
    return false;
}

// With no job open, the result rests on the problem text: after a failed tmpfile it is set, so the
// failure is reported here too.
bool command_end_job(bool (*keep_waiting)()) {
    if (!spool.job) return spool.problem.empty();
    std::FILE* job = std::exchange(spool.job, nullptr);
    bool ok = true;
    // A job with nothing in it (stopped before the first line) is not handed over.
    if (spool.job_bytes > 0) {
        // The command reads through the descriptor, not this stream. Text left in the buffer would
        // be missing, and without the rewind it would start reading at the end, as both share one
        // file position.
        if (std::fflush(job) != 0) {
            spool.problem = os_words("temporary file for printing", errno);
            ok = false;
        } else {
            std::rewind(job);
            ok = run_command(fileno(job), keep_waiting);
        }
    }
    // Deletes the temporary file, so it waits until the command has finished.
    std::fclose(job);
    return ok;
}

std::string command_problem() {
    return spool.problem;
}

// --- A printer device: /dev/lp*, /dev/usb/lp* ---

struct DeviceState {
    std::string path;
    int fd = -1;
    std::string problem;
};
DeviceState device;

std::string open_failure(const std::string& path, int error_number) {
    std::string words = os_words(path, error_number);
    if (error_number == EACCES || error_number == EPERM)
        words += " (printer devices usually belong to the group lp)";
    else if (error_number == EBUSY)
        words += " (another program is using it)";
    return words;
}

// O_NONBLOCK makes a write to a full printer return at once, which device_send reports as busy,
// instead of freezing the screen. Returns -1 with the problem set on failure.
int open_device() {
    const int fd = ::open(device.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) device.problem = open_failure(device.path, errno);
    return fd;
}

// A device without the status request counts as ready.
int device_status_of(int fd) {
    int raw = 0;
    if (::ioctl(fd, LPGETSTATUS, &raw) != 0) return PRINTER_STATUS_READY;
    const int status = printer_status_from_port(raw);
    // Paper is tested first, so with both bits set the user reads about the paper.
    if (status & PRINTER_OUT_OF_PAPER)
        device.problem = "The printer is out of paper.";
    else if (status & PRINTER_IO_ERROR)
        device.problem = "The printer reports an error (offline?).";
    return status;
}

// During a job its own descriptor is asked; otherwise the device is opened just for the question
// and closed again.
int device_status() {
    if (device.fd >= 0) return device_status_of(device.fd);
    device.problem.clear();
    const int fd = open_device();
    if (fd < 0) return PRINTER_NOT_BUSY | PRINTER_IO_ERROR;
    const int status = device_status_of(fd);
    ::close(fd);
    return status;
}

void device_begin_job() {
    if (device.fd >= 0) ::close(device.fd);
    device.problem.clear();
    device.fd = open_device();
}

// Sends the byte unconverted, unlike command_send. Busy means the character was not taken and has
// to be offered again.
int device_send(std::uint8_t character) {
    if (device.fd < 0) return PRINTER_FAILED;
    const ssize_t n = ::write(device.fd, &character, 1);
    if (n == 1) return PRINTER_SENT;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return PRINTER_BUSY;
    if (n == 0) return PRINTER_BUSY;
    device.problem = os_words(device.path, errno);
    return PRINTER_FAILED;
}

bool device_end_job(bool (*)()) {
    if (device.fd < 0) return false;
    // The descriptor is marked closed whatever close returns, so it cannot be closed twice.
    const int result = ::close(std::exchange(device.fd, -1));
    if (result != 0) device.problem = os_words(device.path, errno);
    return result == 0;
}

std::string device_problem() {
    return device.problem;
}

// Filled by position: the order must match the fields of PrinterBackend.
const PrinterBackend device_printer{device_status, device_send, device_begin_job, device_end_job,
                                    device_problem};

// --- A plain file that each job is appended to ---

struct FileState {
    std::string path;
    std::FILE* file = nullptr;
    std::string problem;
};
FileState print_file;

int file_status() {
    if (print_file.file) return PRINTER_STATUS_READY;
    print_file.problem.clear();
    std::string target = print_file.path;
    // The file need not exist yet; then its directory must be writable. "out.txt" checks ".",
    // "/out.txt" checks "/", and "/tmp/out.txt" checks "/tmp".
    if (::access(target.c_str(), F_OK) != 0) {
        const std::size_t slash = target.find_last_of('/');
        target = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    }
    if (::access(target.c_str(), W_OK) == 0) return PRINTER_STATUS_READY;
    print_file.problem = os_words(target, errno);
    return PRINTER_NOT_BUSY | PRINTER_IO_ERROR;
}

void file_begin_job() {
    if (print_file.file) std::fclose(print_file.file);
    print_file.problem.clear();
    // Append mode creates a missing file and keeps earlier jobs.
    print_file.file = std::fopen(print_file.path.c_str(), "ab");
    if (!print_file.file) print_file.problem = os_words(print_file.path, errno);
}

int file_send(std::uint8_t character) {
    if (!print_file.file) return PRINTER_FAILED;
    if (std::fputc(character, print_file.file) == EOF) {
        print_file.problem = os_words(print_file.path, errno);
        return PRINTER_FAILED;
    }
    return PRINTER_SENT;
}

bool file_end_job(bool (*)()) {
    if (!print_file.file) return false;
    // Closing writes out what is still buffered, so an error that file_send could not see shows
    // here.
    const bool ok = std::fclose(std::exchange(print_file.file, nullptr)) == 0;
    if (!ok) print_file.problem = os_words(print_file.path, errno);
    return ok;
}

std::string file_problem() {
    return print_file.problem;
}

const PrinterBackend file_printer{file_status, file_send, file_begin_job, file_end_job,
                                  file_problem};

}  // namespace

int printer_status_from_port(int port_status) {
    // These three bits have the same values in both layouts and are copied as they are. A port
    // value of 0xD8 gives 0x90, ready; 0x90, with the error line low, gives 0x98.
    int status = port_status & (LP_PBUSY | LP_POUTPA | LP_PSELECD);
    if (!(port_status & LP_PERRORP)) status |= PRINTER_IO_ERROR;
    return status;
}

extern const PrinterBackend command_printer{command_status, command_send, command_begin_job,
                                            command_end_job, command_problem};

void set_print_cut_record(const std::string& path, const std::string& line) {
    // Cleared first and set last, so a handler running in between finds no record rather than half
    // of one. A path that does not fit leaves it at zero.
    cut_record_length = 0;
    if (path.size() >= sizeof cut_record_path) return;
    std::memcpy(cut_record_path, path.c_str(), path.size() + 1);
    // Keeps one place for the newline: a longer line is cut to 1023 characters.
    const std::size_t n = std::min(line.size(), sizeof cut_record_line - 1);
    line.copy(cut_record_line, n);  // a line, not a C string: its newline ends it
    cut_record_line[n] = '\n';
    cut_record_length = n + 1;
}

void end_running_print_command() {
    // Copied once, as the variable can change between uses. The check matters because kill with a
    // negated 0 would signal this program's own group.
    const pid_t pid = running_command;
    if (pid <= 0) return;
    // Cleared before anything else, so a second call neither signals again nor writes a second
    // record.
    running_command = -1;
    // Its own session, so its own process group: it and its children. A
    // stopped one is woken to hear it.
    ::kill(-pid, SIGTERM);
    ::kill(-pid, SIGCONT);
    if (cut_record_length == 0) return;
    const int fd = ::open(cut_record_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    // A write may take only part of the line; the loop goes on from there and gives up on a real
    // error.
    while (done < cut_record_length) {
        const ssize_t w = ::write(fd, cut_record_line + done, cut_record_length - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += std::size_t(w);
    }
    ::close(fd);
}

// The command is set before the backend is installed, so its first status query already looks for
// the right program.
void use_command_printer(std::vector<std::string> command) {
    if (command.empty()) command = {"lp"};
    spool.command = std::move(command);
    use_printer_backend(command_printer);
}

void use_device_printer(std::string path) {
    device.path = std::move(path);
    use_printer_backend(device_printer);
}

// Nothing is opened or created yet; that waits for the first job.
void use_file_printer(std::string path) {
    print_file.path = std::move(path);
    use_printer_backend(file_printer);
}

}  // namespace qn::platform
