// Argument parsing, platform set-up, then the system's own start-up.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "platform/terminal.h"
#include "shell/startup.h"
#include "ui/frame.h"

namespace {

constexpr const char* USAGE =
    "Usage: qn3300 [OPTION]...\n"
    "Field tuning workbench for QN3300 handheld FM radios: read a radio's\n"
    "codeplug through the radio interface box, edit it, keep it in archive\n"
    "files, program it back, print its feature list and align the radio.\n"
    "\n"
    "Options:\n"
    "  --simulate[=IMAGE]  use the simulated interface box and radio on both\n"
    "                      COM ports instead of serial devices\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Keys: F1-F10 as labelled at the bottom of the screen; where the terminal\n"
    "keeps them, press Esc then a digit (1-9, 0 for F10), or Alt+digit.\n";

struct Options {
    bool simulate = false;
    std::string simulate_image;
};

// Returns -1 to go on, otherwise the exit status.
int parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("qn3300 %s (%s)\n", QN_VERSION, std::string(qn::RELEASE_DATE).c_str());
            return 0;
        }
        if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg.starts_with("--simulate=")) {
            options.simulate = true;
            options.simulate_image = std::string(arg.substr(std::strlen("--simulate=")));
        } else {
            std::fprintf(stderr, "qn3300: unknown option '%s'\nTry 'qn3300 --help'.\n", argv[i]);
            return 2;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (int status = parse_options(argc, argv, options); status >= 0) return status;

    std::string error;
    if (!qn::platform::terminal_start(&error)) {
        std::fprintf(stderr, "qn3300: %s\n", error.c_str());
        return 1;
    }
    const int status = qn::run_workbench();
    qn::platform::terminal_stop();
    std::fputs(qn::platform::take_console_text().c_str(), stdout);
    return status;
}
