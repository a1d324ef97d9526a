// Printer output: plain text lines to the printer, with the stop keys looked
// at between lines. Screens build their own readiness, stop and error boxes
// around these.
#pragma once
#include <string>
#include <string_view>

#include "core/results.h"
#include "ui/frame.h"

namespace qn {

// What print_text_line returns besides 0 and 43 (ScreenResult::printer_error).
inline constexpr ScreenResult PRINT_STOP_REQUESTED = ScreenResult::exit;

// One status query: 43 when the printer is out of paper or reports an I/O
// error, else 0. Busy is not tested here.
ScreenResult printer_ready();
// Sends the text up to its first CR or LF, which becomes CR LF; the arrow
// glyphs 0x18 and 0x19 go as blanks. Before anything is sent, a waiting F10
// or Esc returns 20 (any other waiting key is thrown away). 43 on a printer
// error, else 0.
ScreenResult print_text_line(std::string_view text);

// One print operation of a screen is one job. end_print_job gives 43 when
// the job could not be handed over (printer_problem_text says why).
void begin_print_job();
ScreenResult end_print_job();

// The printer's own account of what is wrong, in two lines of the message
// rows ("|" between them); empty when it has none.
std::string printer_problem_text();

// How a printing screen dresses the boxes: the key labels while printing
// and in the boxes, and whether Esc answers a box as F10 does.
struct PrintBoxStyle {
    std::string_view stop_label = "STOP|PRINTER";
    std::string_view exit_label = "EXIT";
    bool escape_cancels = false;
};

// The boxes of the printing screens. Waits while the printer is not ready;
// false when the user gave up with F10 (the printer's words are left as
// the message).
bool wait_until_printer_ready(ScreenTexts& texts, const PrintBoxStyle& style = {});
// One line with the stop and error boxes: 0 when it was sent, 20 when the
// user stopped printing, 43 after a printer error (its box shown). After F2
// in the stopped box the same line goes again, so none is lost.
ScreenResult print_line_with_boxes(ScreenTexts& texts, std::string_view line,
                                   const PrintBoxStyle& style = {});
// The error box with the printer's own words in the message rows.
void report_printer_error(ScreenTexts& texts, const PrintBoxStyle& style = {});

}  // namespace qn
