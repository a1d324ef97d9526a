// The service log: one line of text per radio operation, appended to
// service.log in the per-user state directory, for the shop's records.
//
//   2026-12-24 22:43:05 | 7510004217 | H46QAN7139AN    | read | <file> | 0 OK
//
// A program adds what it wrote: "... | 0 OK | blocks written: 2 (1 of 12); ...".
//
// The serial and model numbers are the radio's bytes: anything but printable
// ASCII, and "|", becomes "?", so a radio can never add a line or a field.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace qn {

inline constexpr std::string_view SERVICE_LOG_NAME = "service.log";

struct ServiceRecord {
    // "read", "program", "modify radio id", "alignment write", "print"
    std::string_view operation;
    std::string_view serial;
    std::string_view model;
    std::string_view file;         // the archive or backup involved, or empty
    int result;                    // a bus result code, or -1 when nothing was done
    std::string_view detail = {};  // a last field when not empty: what a program wrote
};

// What the program flow tells its finishing hook (the service log) when the
// read-back after programming found the radio not holding what was sent.
inline constexpr int PROGRAM_VERIFY_FAILED = -2;
// A printout the print command had not taken whole when the program was
// ended (the command is ended with it).
inline constexpr int PRINTOUT_CUT = -3;
// A write a signal stopped between two blocks or words.
inline constexpr int PROGRAM_INTERRUPTED = -4;

// "OK", "NOTHING DONE", the verify failure, the cut printout, or the bus
// code's meaning.
std::string_view result_meaning(int result);

// The line for the record at local time `when`, without its newline;
// `outcome`, when given, says more than the result's meaning.
std::string service_log_line(const ServiceRecord& record, std::time_t when,
                             std::string_view outcome = {});

// The log's path: service.log in platform::user_state_directory().
std::string service_log_path();

// Appends the record's line now, making the directory first. False, the
// reason in *error, when the line could not be written; the operation
// itself is never failed by it.
bool log_radio_operation(const ServiceRecord& record, std::string* error = nullptr);
// The line of a write stopped by a signal: "... | -4 interrupted after
// block 4 of 12", `progress` saying what went out whole.
bool log_radio_interruption(const ServiceRecord& record, std::string_view progress,
                            std::string* error = nullptr);

}  // namespace qn
