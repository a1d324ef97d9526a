#include "ui/printer.h"

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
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

int printer_ready() {
    const int status = platform::printer_status();
    return status & (platform::PRINTER_OUT_OF_PAPER | platform::PRINTER_IO_ERROR)
               ? RESULT_PRINTER_ERROR
               : RESULT_OK;
}

int print_text_line(std::string_view text) {
    if (key_waiting()) {
        const int key_code = get_key();
        if (key_code == key::F10 || key_code == key::ESC) return PRINT_STOP_REQUESTED;
    }
    text = text.substr(0, text.find('\0'));
    for (const char c : text) {
        std::uint8_t character = static_cast<std::uint8_t>(c);
        if (character == '\r' || character == '\n') {
            if (!send_character('\r') || !send_character('\n')) return RESULT_PRINTER_ERROR;
            return RESULT_OK;
        }
        if (character == 0x18 || character == 0x19) character = ' ';
        if (!send_character(character)) return RESULT_PRINTER_ERROR;
    }
    return RESULT_OK;
}

void begin_print_job() { platform::printer_begin_job(); }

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

int end_print_job() {
    // Handing a job to the spooler takes a moment: show what the screen says meanwhile.
    platform::present_screen();
    return platform::printer_end_job(keep_waiting_for_printer) ? RESULT_OK : RESULT_PRINTER_ERROR;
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
