// Argument parsing, platform set-up, then the system's own start-up.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "flows/flows.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/terminal.h"
#include "shell/startup.h"
#include "shell/user_settings.h"
#include "sim/sim.h"
#include "ui/frame.h"

namespace {

constexpr const char* USAGE =
    "Usage: qn3300 [OPTION]...\n"
    "  or:  qn3300 COMMAND [OPTION]... [FILE]...  (read, program, verify, show,\n"
    "       export, diff: see 'qn3300 help')\n"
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
    "                      front-cover bytes) is loaded and kept up to date;\n"
    "                      Ctrl-K keys and unkeys the simulated radio and\n"
    "                      Ctrl-N turns its channel knob one channel on\n"
    "  --ascii             draw with plain ASCII (+ - |) for a terminal that is not\n"
    "                      UTF-8; chosen by itself when the locale names another\n"
    "                      character set\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "The devices, the printer and the verify choice can be kept in\n"
    "$XDG_CONFIG_HOME/qn3300/settings (default ~/.config/qn3300/settings), one\n"
    "'com1 = DEV', 'com2 = DEV', 'printer = DEST' or 'verify = on|off' a line,\n"
    "'#' starting a comment; the options override it. The commands read it\n"
    "too.\n"
    "\n"
    "Keys: F1-F10 as labelled at the bottom of the screen; where the terminal\n"
    "keeps them, press Esc then a digit within about a second (1-9, 0 for F10),\n"
    "or Alt+digit. Esc Esc is Esc at once; Ctrl-L redraws the screen.\n";

struct Options {
    bool simulate = false;
    std::string simulate_image;
    qn::platform::SerialOptions serial;
    std::string printer;
    bool ascii = false;
    bool verify = true;
};

constexpr int KEY_SIMULATED_PTT = 0x0B;   // Ctrl-K
constexpr int KEY_SIMULATED_KNOB = 0x0E;  // Ctrl-N

// The simulated radio's transmit key and channel knob, on two keys the
// workbench has no use for.
bool simulated_radio_key(int code) {
    if (code == KEY_SIMULATED_PTT) {
        qn::sim::set_transmit_keyed(!qn::sim::transmit_keyed());
        return true;
    }
    if (code == KEY_SIMULATED_KNOB) {
        qn::sim::turn_channel_knob(qn::sim::next_knob_channel());
        return true;
    }
    return false;
}

// The value of an option given as "--name VALUE" or "--name=VALUE".
bool option_value(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    std::string_view arg = argv[i];
    if (arg == name) {
        if (i + 1 >= argc) {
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

// The per-user settings file, read before the options. Returns -1 to go on,
// otherwise the exit status.
int read_settings(Options& options) {
    qn::UserSettings settings;
    std::string error;
    if (!qn::read_user_settings(qn::user_settings_path(), settings, error)) {
        std::fprintf(stderr, "qn3300: %s\n", error.c_str());
        return 2;
    }
    if (!settings.com1.empty()) options.serial.com1_device = settings.com1;
    if (!settings.com2.empty()) options.serial.com2_device = settings.com2;
    if (!settings.printer.empty()) options.printer = settings.printer;
    options.verify = settings.verify.value_or(options.verify);
    return -1;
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
            if (value.empty()) {
                std::fprintf(stderr, "qn3300: %s needs a value\nTry 'qn3300 --help'.\n", name);
                return 2;
            }
            *target = value;
            matched = true;
            break;
        }
        if (matched) continue;
        if (arg == "--ascii") {
            options.ascii = true;
        } else if (arg == "--no-verify") {
            options.verify = false;
        } else if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg.starts_with("--simulate=")) {
            options.simulate = true;
            options.simulate_image = std::string(arg.substr(std::strlen("--simulate=")));
        } else if (!arg.starts_with("-")) {
            std::fprintf(stderr,
                         "qn3300: unexpected argument '%s': the program takes only options\n"
                         "Try 'qn3300 --help'.\n",
                         argv[i]);
            return 2;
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
    if (argc > 1 && qn::cli::is_command(argv[1])) return qn::cli::run_command_line(argc, argv);
    Options options;
    // The options first on their own, so that --help and a wrong option need
    // no settings file; then again over the settings, which they override.
    Options scratch;
    if (int status = parse_options(argc, argv, scratch); status >= 0) return status;
    if (int status = read_settings(options); status >= 0) return status;
    (void)parse_options(argc, argv, options);
    qn::verify_after_programming = options.verify;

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
    qn::platform::terminal_prefer_ascii(options.ascii);
    if (!qn::platform::terminal_start(&error)) {
        std::fprintf(stderr, "qn3300: %s\n", error.c_str());
        return 1;
    }
    if (options.simulate) qn::platform::set_terminal_key_hook(simulated_radio_key);
    const int status = qn::run_workbench();
    qn::platform::terminal_stop();
    qn::platform::serial_close();
    qn::platform::serial_trace_close();
    return status;
}
