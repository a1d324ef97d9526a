// Argument parsing, platform set-up, then the system's own start-up.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/terminal.h"
#include "radiolink/flows.h"
#include "shell/startup.h"
#include "sim/sim.h"
#include "ui/frame.h"

namespace {

constexpr const char* USAGE =
    "Usage: qn3300 [OPTION]...\n"
    "Field tuning workbench for QN3300 handheld FM radios: read a radio's\n"
    "codeplug through the radio interface box, edit it, keep it in archive\n"
    "files, program it back, print its feature list and align the radio.\n"
    "\n"
    "Options:\n"
    "  --com1 DEV          serial device of COM1 (default /dev/ttyS0)\n"
    "  --com2 DEV          serial device of COM2 (default /dev/ttyS1)\n"
    "  --trace FILE        record every byte on the radio bus, both ways, with\n"
    "                      timestamps\n"
    "  --printer DEST      where printouts go: lp (the default spooler),\n"
    "                      lp:QUEUE, '|COMMAND ARGS', a device such as\n"
    "                      /dev/usb/lp0, or a file that each printout is\n"
    "                      appended to\n"
    "  --no-verify         do not read the radio back after programming it\n"
    "  --simulate[=IMAGE]  use the simulated interface box and radio on both\n"
    "                      COM ports; IMAGE (1536 controller bytes, then 128\n"
    "                      front-cover bytes) is loaded and kept up to date\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Keys: F1-F10 as labelled at the bottom of the screen; where the terminal\n"
    "keeps them, press Esc then a digit (1-9, 0 for F10), or Alt+digit.\n";

struct Options {
    bool simulate = false;
    std::string simulate_image;
    qn::platform::SerialOptions serial;
    std::string printer;
};

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool option_value(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "qn3300: %s needs a value\n", argv[i]);
            value.clear();
            return true;
        }
        value = argv[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
        value = std::string(arg.substr(name.size() + 1));
        return true;
    }
    return false;
}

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
        std::string value;
        bool matched = false;
        for (auto [name, target] : {std::pair{"--com1", &options.serial.com1_device},
                                    std::pair{"--com2", &options.serial.com2_device},
                                    std::pair{"--trace", &options.serial.trace_path},
                                    std::pair{"--printer", &options.printer}}) {
            if (!option_value(argc, argv, i, name, value)) continue;
            if (value.empty()) return 2;
            *target = value;
            matched = true;
            break;
        }
        if (matched) continue;
        if (arg == "--no-verify") {
            qn::verify_after_programming = false;
        } else if (arg == "--simulate") {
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
    qn::platform::make_failed_writes_return_errors();
    Options options;
    if (int status = parse_options(argc, argv, options); status >= 0) return status;

    std::string error;
    if (!options.printer.empty() && !qn::platform::select_printer(options.printer, &error)) {
        std::fprintf(stderr, "qn3300: %s\n", error.c_str());
        return 2;
    }
    if (!qn::platform::configure_serial(options.serial, &error) ||
        (options.simulate && !qn::sim::use_simulated_radio(options.simulate_image, &error))) {
        std::fprintf(stderr, "qn3300: %s\n", error.c_str());
        return 1;
    }
    if (!qn::platform::terminal_start(&error)) {
        std::fprintf(stderr, "qn3300: %s\n", error.c_str());
        return 1;
    }
    const int status = qn::run_workbench();
    qn::platform::terminal_stop();
    qn::platform::serial_close();
    qn::platform::serial_trace_close();
    return status;
}
