#include "ui/printer.h"

#include <ctime>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "radiolink/service_log.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qn {
namespace {

// A busy printer is asked again after this long rather than in a tight loop.
constexpr platform::Micros BUSY_POLL_US = 1000;
constexpr std::size_t MESSAGE_WIDTH = 38;

bool send_character(std::uint8_t character) {
    for (;;) {
        const int status = platform::printer_status();
        if (!(status & platform::PRINTER_NOT_BUSY)) {
            if (status & (platform::PRINTER_OUT_OF_PAPER | platform::PRINTER_IO_ERROR))
                return false;
        } else {
            const int sent = platform::printer_send(character);
            if (sent == platform::PRINTER_SENT) return true;
            if (sent == platform::PRINTER_FAILED) return false;
        }
        platform::sleep_for_us(BUSY_POLL_US);
    }
}

}  // namespace

ScreenResult printer_ready() {
    const int status = platform::printer_status();
    return status & (platform::PRINTER_OUT_OF_PAPER | platform::PRINTER_IO_ERROR)
               ? ScreenResult::printer_error
               : ScreenResult::ok;
}

ScreenResult print_text_line(std::string_view text) {
    // A slow printer may hold each write: the screen is shown as it is now
    // ("Printing. Please wait.", the page being printed) before the line goes.
    platform::present_screen();
    if (key_waiting()) {
        const int key_code = get_key();
        if (key_code == key::F10 || key_code == key::ESC) return PRINT_STOP_REQUESTED;
        flush_keyboard();  // any other key is dropped with what was typed after it
    }
    text = text.substr(0, text.find('\0'));
    for (const char c : text) {
        std::uint8_t character = static_cast<std::uint8_t>(c);
        if (character == '\r' || character == '\n') {
            if (!send_character('\r') || !send_character('\n')) return ScreenResult::printer_error;
            return ScreenResult::ok;
        }
        if (character == 0x18 || character == 0x19) character = ' ';
        if (!send_character(character)) return ScreenResult::printer_error;
    }
    return ScreenResult::ok;
}

void begin_print_job() {
    platform::printer_begin_job();
}

namespace {

// While a print command takes the job: F10 or Esc stops it; other keys are
// dropped, so that they do not act on the screen after the printout.
bool keep_waiting_for_printer() {
    platform::present_screen();
    while (platform::key_is_waiting()) {
        const int key_code = platform::read_key();
        if (key_code == key::F10 || key_code == key::ESC) return false;
    }
    return true;
}

}  // namespace

ScreenResult end_print_job() {
    // Should the program be ended while the command has the job, the
    // service log says the printout was cut.
    platform::make_directories(platform::user_state_directory(), nullptr);
    platform::set_print_cut_record(
        service_log_path(),
        service_log_line({"print", "", "", "", PRINTOUT_CUT}, std::time(nullptr)));
    // Handing a job to the spooler takes a moment: show what the screen says meanwhile.
    platform::present_screen();
    const KeysTypedMeanwhileDropped keys;
    return platform::printer_end_job(keep_waiting_for_printer) ? ScreenResult::ok
                                                               : ScreenResult::printer_error;
}

std::string printer_problem_text() {
    const std::string problem = platform::printer_problem();
    // Word-wrapped into the two message rows; what does not fit is cut.
    std::string lines[2];
    int line = 0;
    std::size_t i = 0;
    while (i < problem.size() && line < 2) {
        while (i < problem.size() && problem[i] == ' ') ++i;
        std::size_t end = problem.find(' ', i);
        if (end == std::string::npos) end = problem.size();
        const std::string word = problem.substr(i, end - i);
        if (word.empty()) break;
        const std::size_t needed = lines[line].size() + (lines[line].empty() ? 0 : 1) + word.size();
        if (needed <= MESSAGE_WIDTH) {
            if (!lines[line].empty()) lines[line] += ' ';
            lines[line] += word;
            i = end;
        } else if (lines[line].empty()) {
            lines[line] = word.substr(0, MESSAGE_WIDTH);
            i += MESSAGE_WIDTH;
            ++line;
        } else {
            ++line;
        }
    }
    return lines[1].empty() ? lines[0] : lines[0] + "|" + lines[1];
}

}  // namespace qn
