#include "ui/help_print.h"

#include "platform/files.h"
#include "shell/configuration.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/printer.h"

namespace qn {
namespace {

constexpr std::string_view NOT_READY_BOX =
    "    PRINTER NOT READY.||   Press F2 to Continue.|Press F10 to Cancel Request.";
constexpr std::string_view STOPPED_BOX =
    "     PRINTER STOPPED.||   Press F2 to Continue.|Press F10 to Cancel Request.";
constexpr std::string_view ERROR_BOX =
    "             PRINTER ERROR.||Press Any Key to Return to Feature List.";
constexpr std::string_view OPEN_ERROR_BOX = "ERROR Opening Help File.|Press Any Key to Continue.";

const std::string CONTINUE_OR_EXIT_KEYS = {char(key::F2), char(key::F10)};

void show_continue_exit_labels() {
    KeyTexts labels{};
    labels[1] = "CONTINUE";
    labels[9] = "EXIT";
    show_key_labels(labels);
}

// Shows the printer's own words with the error box, and leaves them for the
// screen's next pass.
void report_printer_error() {
    KeyTexts labels{};
    labels[9] = "EXIT";
    show_key_labels(labels);
    pending_message = printer_problem_text();
    show_message(pending_message);
    show_message_box(ERROR_BOX, "*");
}

// One line (or form feed) with its stop and error boxes: 0 when it was
// sent, 20 when the user cancelled, 43 after a printer error.
int send_line(std::string_view line) {
    for (;;) {
        show_prompt("Select F10 or ESC to Stop Printing.");
        show_message("Printing. Please wait.");
        KeyTexts labels{};
        labels[9] = "STOP|PRINTER";
        show_key_labels(labels);
        const int result = print_text_line(line);
        if (result == RESULT_OK) return RESULT_OK;
        if (result == PRINT_STOP_REQUESTED) {
            show_continue_exit_labels();
            int key_code = 0;
            show_message_box(STOPPED_BOX, CONTINUE_OR_EXIT_KEYS, &key_code);
            if (key_code == key::F2) continue;
            return PRINT_STOP_REQUESTED;
        }
        report_printer_error();
        return RESULT_PRINTER_ERROR;
    }
}

}  // namespace

bool read_help_line(std::FILE* file, std::string& line) {
    line.clear();
    while (line.size() < std::size_t(HELP_LINE_LIMIT)) {
        const int c = std::getc(file);
        if (c == EOF) return !line.empty();
        line.push_back(char(c));
        if (c == '\n') return true;
    }
    // A line of exactly the limit keeps its line end.
    const int c = std::getc(file);
    if (c == '\n') line.push_back('\n');
    else if (c != EOF) std::ungetc(c, file);
    return true;
}

bool is_page_mark(std::string_view line) {
    return line.size() >= 2 && line[0] == '.' && (line[1] == 'P' || line[1] == 'p');
}

int print_help_file(std::string_view main_file) {
    while (printer_ready() == RESULT_PRINTER_ERROR) {
        show_continue_exit_labels();
        show_message(printer_problem_text());
        int key_code = 0;
        show_message_box(NOT_READY_BOX, CONTINUE_OR_EXIT_KEYS, &key_code);
        if (key_code == key::F10) {
            pending_message = printer_problem_text();
            return RESULT_PRINTER_ERROR;
        }
    }

    std::FILE* file =
        platform::open_for_reading(platform::join_path(configuration.help_path, main_file));
    if (!file) {
        show_message_box(OPEN_ERROR_BOX, "*");
        return RESULT_FILE_ERROR;
    }

    begin_print_job();
    int result = RESULT_OK;
    int lines = 0;
    std::string line;
    while (result == RESULT_OK && read_help_line(file, line)) {
        result = send_line(line);
        if (result == RESULT_OK && ++lines % PRINTED_LINES_PER_PAGE == 0) result = send_line("\f");
    }
    std::fclose(file);
    // What was sent before a stop is printed, as it would be on a printer
    // attached to the port; a job the spooler refuses is reported here.
    if (end_print_job() != RESULT_OK && result != RESULT_PRINTER_ERROR) {
        report_printer_error();
        result = RESULT_PRINTER_ERROR;
    }
    return result;
}

}  // namespace qn
