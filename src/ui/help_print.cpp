#include "ui/help_print.h"

#include "core/configuration.h"
#include "core/results.h"
#include "platform/files.h"
#include "ui/frame.h"
#include "ui/printer.h"

namespace qn {
namespace {

constexpr int BOX_PATH_WIDTH = 60;

std::string shipped_help_directory;
std::string warned_directory;  // the fallback is told once for each path

// A long path keeps its end, which names the file.
std::string shortened(std::string path) {
    // With 70 characters, the first 13 go and the last 57 follow the three dots, which makes 60
    // again.
    if (path.size() > std::size_t(BOX_PATH_WIDTH))
        path = "..." + path.substr(path.size() - (BOX_PATH_WIDTH - 3));
    return path;
}

}  // namespace

void set_shipped_help_directory(std::string directory) {
    shipped_help_directory = std::move(directory);
    // Forgetting the last notice lets the fallback box appear again for the new directory.
    warned_directory.clear();
}

std::FILE* open_help_file(const ScreenTexts& texts, std::string_view name) {
    const std::string configured = platform::join_path(configuration.help_path, name);
    if (std::FILE* f = platform::open_for_reading(configured)) return f;
    if (!shipped_help_directory.empty() && shipped_help_directory != configuration.help_path) {
        if (std::FILE* f =
                platform::open_for_reading(platform::join_path(shipped_help_directory, name))) {
            if (warned_directory != configuration.help_path) {
                warned_directory = configuration.help_path;
                show_message_box(texts,
                                 "Help File Not Found:|" + shortened(configured) +
                                     "|Showing the Help That Came with the Program.|"
                                     "Check the Help Path on the SETUP Screen.||"
                                     "Press Any Key to Continue.",
                                 "*");
            }
            return f;
        }
    }
    show_message_box(
        texts, "ERROR Opening Help File.|" + shortened(configured) + "|Press Any Key to Continue.",
        "*");
    return nullptr;
}

// A 300-character line comes back as pieces of 131, 131 and 38, the last with its line end. A
// final line without a line end still returns true; false means nothing at all was left.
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
    // Left in the file, this line end would come back from the next call as an extra blank line.
    if (c == '\n')
        line.push_back('\n');
    else if (c != EOF)
        std::ungetc(c, file);
    return true;
}

bool is_page_mark(std::string_view line) {
    return line.size() >= 2 && line[0] == '.' && (line[1] == 'P' || line[1] == 'p');
}

ScreenResult print_help_file(ScreenTexts& texts, std::string_view main_file) {
    if (!wait_until_printer_ready(texts)) return ScreenResult::printer_error;

    std::FILE* file = open_help_file(texts, main_file);
    if (!file) return ScreenResult::file_error;

    begin_print_job();
    ScreenResult result = ScreenResult::ok;
    int lines = 0;
    std::string line;
    while (result == ScreenResult::ok && read_help_line(file, line)) {
        result = print_line_with_boxes(texts, line);
        if (result == ScreenResult::ok && ++lines % PRINTED_LINES_PER_PAGE == 0)
            result = print_line_with_boxes(texts, "\f");
    }
    std::fclose(file);
    // What was sent before a stop is printed, as it would be on a printer
    // attached to the port; a job the spooler refuses is reported here.
    if (end_print_job() != ScreenResult::ok && result != ScreenResult::printer_error) {
        report_printer_error(texts);
        result = ScreenResult::printer_error;
    }
    return result;
}

}  // namespace qn
