/*
 * Turns one ServiceRecord into one line of text and appends it to the log file. Both logging calls
 * go through append_record, which makes the state directory, has service_log_line build the line
 * with the current time, and then appends it. They differ in the outcome text: a finished
 * operation passes none and gets the wording from result_meaning, while an interrupted one brings
 * its own. No state is kept between calls.
 */
#include "radiolink/service_log.h"

#include <cstdio>

#include "core/text.h"
#include "platform/files.h"
#include "radiolink/serial_bus.h"

namespace qn {
namespace {

// A '|' would split the line's fields.
std::string field_text(std::string_view bytes) {
    std::string text = printable_ascii(bytes);
    for (char& c : text)
        if (c == '|') c = '?';
    // An empty field still shows as "-", so the fields after it keep their places.
    return text.empty() ? "-" : text;
}

}  // namespace

// Takes a plain int because the bus codes share the number line with the negative program codes. A
// number without a case, such as 10, gives "error". The returned views point at string literals,
// so they stay valid after the call.
std::string_view result_meaning(int result) {
    switch (result) {
        case bus_code(BusResult::ok):
            return "OK";
        case -1:
            return "NOTHING DONE";
        case PROGRAM_VERIFY_FAILED:
            return "the radio does not hold what was programmed (verify)";
        case PRINTOUT_CUT:
            return "printout cut: the program was ended while the print command had it";
        case PROGRAM_INTERRUPTED:
            return "interrupted";
        case bus_code(BusResult::rx_timeout):
            return "no answer from the radio";
        case bus_code(BusResult::tx_not_ready):
            return "interface box not ready to send";
        case bus_code(BusResult::busy_timeout):
            return "bus busy";
        case bus_code(BusResult::echo_mismatch):
            return "echo did not match";
        case bus_code(BusResult::no_echo):
            return "no echo";
        case bus_code(BusResult::refused):
            return "refused by the radio";
        case bus_code(BusResult::bad_crc):
            return "bad CRC";
        case bus_code(BusResult::bad_crc_repeated):
            return "bad CRC, repeated";
        case bus_code(BusResult::no_ack):
            return "no acknowledge";
        case bus_code(BusResult::no_interface):
            return "no interface box";
        case bus_code(BusResult::bad_opcode):
            return "bad opcode";
        default:
            return "error";
    }
}

// The operation and the outcome go in as given, without field_text, so they must not contain "|"
// or a line break. With result 7, no outcome and no detail, the line ends in "7 bad CRC".
std::string service_log_line(const ServiceRecord& record, std::time_t when,
                             std::string_view outcome) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char code[16];
    std::snprintf(code, sizeof code, "%d", record.result);
    return std::string(stamp) + " | " + field_text(record.serial) + " | " +
           field_text(record.model) + " | " + std::string(record.operation) + " | " +
           field_text(record.file) + " | " + code + " " +
           std::string(outcome.empty() ? result_meaning(record.result) : outcome) +
           (record.detail.empty() ? "" : " | " + field_text(record.detail));
}

std::string service_log_path() {
    return platform::join_path(platform::user_state_directory(), SERVICE_LOG_NAME);
}

namespace {

bool append_record(const ServiceRecord& record, std::string_view outcome, std::string* error) {
    const std::string directory = platform::user_state_directory();
    if (!platform::make_directories(directory, error)) return false;
    return platform::append_line(platform::join_path(directory, SERVICE_LOG_NAME),
                                 service_log_line(record, std::time(nullptr), outcome), error);
}

}  // namespace

bool log_radio_operation(const ServiceRecord& record, std::string* error) {
    return append_record(record, {}, error);
}

// The joined string is a temporary that lives until append_record returns, so the view of it stays
// valid while the line is built.
bool log_radio_interruption(const ServiceRecord& record, std::string_view progress,
                            std::string* error) {
    return append_record(record, "interrupted after " + std::string(progress), error);
}

}  // namespace qn
