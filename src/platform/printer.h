// Printer seam: where printed text goes. One backend is active at a time,
// chosen once at start-up: the print spooler through a command (`lp` by
// default), a printer device, a plain file, or a capture for tests.
//
// The status is reported in the bits of the PC printer service, so the
// screens' rules read the same on every backend. Text is sent one character
// at a time inside a job; each print operation of a screen is one job, so
// through the spooler it comes out as one print job.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qn::platform {

inline constexpr int PRINTER_NOT_BUSY = 0x80;
inline constexpr int PRINTER_OUT_OF_PAPER = 0x20;
inline constexpr int PRINTER_SELECTED = 0x10;
inline constexpr int PRINTER_IO_ERROR = 0x08;
inline constexpr int PRINTER_STATUS_READY = PRINTER_NOT_BUSY | PRINTER_SELECTED;

// What sending one character came to.
inline constexpr int PRINTER_SENT = 0;
inline constexpr int PRINTER_BUSY = 1;    // not taken now; ask the status again
inline constexpr int PRINTER_FAILED = 2;  // the printer or the job failed

// The parallel port's status register, as the LPGETSTATUS request gives it,
// in the bits above: the port's error line is active low, the service's
// error bit is set on error.
int printer_status_from_port(int port_status);

struct PrinterBackend {
    int (*status)();
    int (*send)(std::uint8_t character);
    void (*begin_job)();
    // Hands the job over (the spooler prints it now); false when that failed.
    // While it waits for a command to take the job, keep_waiting (when
    // given) is asked every tenth of a second: false stops the command.
    bool (*end_job)(bool (*keep_waiting)());
    // Why the printer is not ready or why the last job failed, in words for
    // the screen; empty when there is nothing to say.
    std::string (*problem)();
};

void use_printer_backend(const PrinterBackend& backend);
// The backends behind select_printer. The command is run without a shell;
// its first word is looked for on PATH.
void use_command_printer(std::vector<std::string> command);
void use_device_printer(std::string path);
void use_file_printer(std::string path);

// Selects the printer named by --printer DEST:
//   lp            the default destination of the print spooler (the default)
//   lp:QUEUE      the spooler's destination QUEUE (lp -d QUEUE)
//   |COMMAND ...  a command, run without a shell, that takes each job on its
//                 standard input (for example "|lpr -P office")
//   /dev/...      a printer device such as /dev/lp0 or /dev/usb/lp0
//   PATH          any other path: a file that each job is appended to
// False, with the reason in *error, when DEST is not one of these.
bool select_printer(std::string_view dest, std::string* error);

int printer_status();
int printer_send(std::uint8_t character);
void printer_begin_job();
// keep_waiting: see PrinterBackend::end_job. A command that has not taken the
// job after PRINT_COMMAND_LIMIT_US is stopped and reported.
bool printer_end_job(bool (*keep_waiting)() = nullptr);
inline constexpr long long PRINT_COMMAND_LIMIT_US = 60'000'000;
std::string printer_problem();

// A print command still taking a job when the program is ended is ended
// with it, its whole process group, and `line` is appended to the file at
// `path` to say the printout was cut. Both are given before the job is
// handed over (the ending runs in a signal handler, which cannot build them).
void set_print_cut_record(const std::string& path, const std::string& line);
// Ends the running print command, if any, and writes the record: for the
// ending handlers (async-signal-safe).
void end_running_print_command();

// --- The capture backend, for tests ---

// Installs the capture, empty, always ready.
void use_capture_printer();
// Every byte sent since use_capture_printer, in or out of a job.
const std::string& captured_printer_bytes();
// The bytes of each job begun, in order; the last may still be open.
const std::vector<std::string>& captured_print_jobs();
bool capture_job_open();
// Statuses for the next queries, one each; afterwards the steady status.
void script_printer_status(std::vector<int> statuses);
void set_steady_printer_status(int status);
int printer_status_queries();
// The next end_job fails, with this problem text.
void fail_next_print_job(std::string problem);
// Runs after each byte is taken (a test can make a key wait meanwhile).
void on_captured_byte(std::function<void(std::uint8_t)> hook);

}  // namespace qn::platform
