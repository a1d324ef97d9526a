// The boxes every printing screen puts around the printer: not ready, stopped
// by the user, printer error.
#include <string>

#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/printer.h"

namespace qn {
namespace {

// A "|" ends a line of the box, so "||" leaves an empty line under the heading; the leading blanks
// are part of the text and centre the heading over the lines below.
constexpr std::string_view NOT_READY_BOX =
    "    PRINTER NOT READY.||   Press F2 to Continue.|Press F10 to Cancel Request.";
constexpr std::string_view STOPPED_BOX =
    "     PRINTER STOPPED.||   Press F2 to Continue.|Press F10 to Cancel Request.";
constexpr std::string_view ERROR_BOX =
    "             PRINTER ERROR.||Press Any Key to Return to Feature List.";

// ESC joins the accepted keys only when the style asks for it. The callers test for F2 alone, so
// ESC then cancels just as F10 does, with no branch of its own.
std::string continue_or_exit_keys(const PrintBoxStyle& style) {
    std::string keys = {char(key::F2), char(key::F10)};
    if (style.escape_cancels) keys += char(key::ESC);
    return keys;
}

void show_continue_exit_labels(const PrintBoxStyle& style) {
    KeyTexts labels{};
    // Labels are indexed from 0, so F2 is entry 1 and F10 is entry 9.
    labels[1] = "CONTINUE";
    labels[9] = style.exit_label;
    show_key_labels(labels);
}

}  // namespace

bool wait_until_printer_ready(ScreenTexts& texts, const PrintBoxStyle& style) {
    // The printer is asked again after each F2, so the box comes back while the fault lasts. A
    // printer that is merely busy passes, since printer_ready looks only at paper and I/O errors.
    while (printer_ready() == ScreenResult::printer_error) {
        show_continue_exit_labels(style);
        show_message(printer_problem_text());
        int key_code = 0;
        show_message_box(texts, NOT_READY_BOX, continue_or_exit_keys(style), &key_code);
        if (key_code != key::F2) {
            texts.message = printer_problem_text();
            return false;
        }
    }
    return true;
}

void report_printer_error(ScreenTexts& texts, const PrintBoxStyle& style) {
    KeyTexts labels{};
    labels[9] = style.exit_label;
    show_key_labels(labels);
    texts.message = printer_problem_text();
    show_message(texts.message);
    show_message_box(texts, ERROR_BOX, "*");
}

ScreenResult print_line_with_boxes(ScreenTexts& texts, std::string_view line,
                                   const PrintBoxStyle& style) {
    // Each pass draws the prompt, message and labels again, because the stopped box has put its
    // own labels up. Sending the whole line again after F2 prints nothing twice: print_text_line
    // looks for the stop keys before it sends the first character.
    for (;;) {
        show_prompt("Select F10 or ESC to Stop Printing.");
        show_message("Printing. Please wait.");
        KeyTexts labels{};
        labels[9] = style.stop_label;
        show_key_labels(labels);
        const ScreenResult result = print_text_line(line);
        if (result == ScreenResult::ok) return ScreenResult::ok;
        if (result == PRINT_STOP_REQUESTED) {
            show_continue_exit_labels(style);
            int key_code = 0;
            show_message_box(texts, STOPPED_BOX, continue_or_exit_keys(style), &key_code);
            if (key_code == key::F2) continue;
            return PRINT_STOP_REQUESTED;
        }
        report_printer_error(texts, style);
        return ScreenResult::printer_error;
    }
}

}  // namespace qn
