/*
 * Routes each printing call through one pointer to the active backend, a set of five functions,
 * and turns the destination text into a choice of backend. Until something is selected the pointer
 * names the spooler backend. select_printer only inspects the text and the path, then hands over
 * to the matching use_ function. The capture backend records into a single shared Capture, which
 * the scripting and query functions change and read.
 */
#include "platform/printer.h"

#include <sys/stat.h>

#include <deque>
#include <utility>

namespace qn::platform {

// The spooler backend, defined with the other real backends.
extern const PrinterBackend command_printer;

namespace {

const PrinterBackend* active = &command_printer;

// --- Capture ---

struct Capture {
    std::string bytes;
    std::vector<std::string> jobs;
    bool job_open = false;
    std::deque<int> scripted;
    int steady = PRINTER_STATUS_READY;
    int queries = 0;
    bool fail_next_end = false;
    std::string problem;
    std::function<void(std::uint8_t)> hook;
};
Capture capture;

int capture_status() {
    ++capture.queries;
    if (capture.scripted.empty()) return capture.steady;
    const int status = capture.scripted.front();
    capture.scripted.pop_front();
    return status;
}

int capture_send(std::uint8_t character) {
    capture.bytes.push_back(char(character));
    // A byte sent outside a job is kept in bytes only. The hook runs last, so it already sees this
    // byte recorded.
    if (capture.job_open) capture.jobs.back().push_back(char(character));
    if (capture.hook) capture.hook(character);
    return PRINTER_SENT;
}

void capture_begin_job() {
    capture.jobs.emplace_back();
    capture.job_open = true;
}

bool capture_end_job(bool (*)()) {
    // The job closes even when it is made to fail, and its bytes stay in jobs. The flag is cleared
    // below, so one request causes one failure.
    capture.job_open = false;
    if (!capture.fail_next_end) return true;
    capture.fail_next_end = false;
    return false;
}

std::string capture_problem() {
    return capture.problem;
}

const PrinterBackend capture_printer{capture_status, capture_send, capture_begin_job,
                                     capture_end_job, capture_problem};

// Splits at runs of spaces and tabs and never gives an empty word; quotes are ordinary characters
// here. "lpr -P office" gives three words.
std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

void use_printer_backend(const PrinterBackend& backend) {
    // Only the address is kept, so the backend object must live as long as it is active.
    active = &backend;
}

bool select_printer(std::string_view dest, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (dest.empty()) return fail("the printer destination is empty");
    if (dest == "lp") {
        use_command_printer({"lp"});
        return true;
    }
    if (dest.starts_with("lp:")) {
        const std::string queue(dest.substr(3));
        if (queue.empty()) return fail("no printer queue named after \"lp:\"");
        use_command_printer({"lp", "-d", queue});
        return true;
    }
    if (dest.starts_with("|")) {
        std::vector<std::string> command = split_words(dest.substr(1));
        if (command.empty()) return fail("no command named after \"|\"");
        use_command_printer(std::move(command));
        return true;
    }
    const std::string path(dest);
    struct stat st;
    // A missing path is not an error yet: it may be a device, or a file still to be made.
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // A device may be switched off or unplugged now; it is tried when printing.
    if (path.starts_with("/dev/") || (exists && S_ISCHR(st.st_mode))) {
        use_device_printer(path);
        return true;
    }
    if (exists && S_ISDIR(st.st_mode))
        return fail(path + " is a directory, not a file to print to");
    const std::size_t slash = path.find_last_of('/');
    // A file that does not exist yet needs a directory to be made in. For "out/a.txt" that is
    // "out", for "/a.txt" the root; a bare name goes to the current directory and needs no check.
    if (!exists && slash != std::string::npos) {
        const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
        struct stat dir_st;
        if (::stat(directory.c_str(), &dir_st) != 0 || !S_ISDIR(dir_st.st_mode))
            return fail("no directory " + directory + " for the print file");
    }
    use_file_printer(path);
    return true;
}

int printer_status() {
    return active->status();
}
int printer_send(std::uint8_t character) {
    return active->send(character);
}
void printer_begin_job() {
    active->begin_job();
}
bool printer_end_job(bool (*keep_waiting)()) {
    return active->end_job(keep_waiting);
}
std::string printer_problem() {
    return active->problem();
}

void use_capture_printer() {
    // Starting from a fresh Capture also drops the scripted statuses, the hook and a pending
    // failure, so those have to be set after this call.
    capture = Capture{};
    active = &capture_printer;
}

const std::string& captured_printer_bytes() {
    return capture.bytes;
}
const std::vector<std::string>& captured_print_jobs() {
    return capture.jobs;
}
bool capture_job_open() {
    return capture.job_open;
}

void script_printer_status(std::vector<int> statuses) {
    capture.scripted.assign(statuses.begin(), statuses.end());
}

void set_steady_printer_status(int status) {
    capture.steady = status;
}
int printer_status_queries() {
    return capture.queries;
}

void fail_next_print_job(std::string problem) {
    capture.fail_next_end = true;
    capture.problem = std::move(problem);
}

void on_captured_byte(std::function<void(std::uint8_t)> hook) {
    capture.hook = std::move(hook);
}

}  // namespace qn::platform
