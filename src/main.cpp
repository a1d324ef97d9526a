// Argument parsing, platform set-up, then the system's own start-up.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "flows/flows.h"
#include "platform/endings.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/terminal.h"
#include "shell/startup.h"
#include "shell/user_settings.h"
#include "sim/sim.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace {

using qn::cli::Options;

constexpr int KEY_SIMULATED_PTT = 0x0B;   // Ctrl-K
constexpr int KEY_SIMULATED_KNOB = 0x0E;  // Ctrl-N

// The simulated radio's transmit key and channel knob, on two keys the
// workbench has no use for.
bool simulated_radio_key(int code) {
    // Installed as the terminal's key hook only under --simulate. Returns true for the two keys it
    // has acted on and false for the rest.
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

// The workbench's screen is the terminal: a trace that stops being written
// is said on the message rows, and again on stderr once the screen is gone.
void show_trace_failure(std::string_view cause) {
    qn::show_message("The trace file could not be written:|" + std::string(cause) + ".");
    qn::beep();
    qn::platform::present_screen();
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
    options.write_all = settings.write_all.value_or(options.write_all);
    return -1;
}

// Returns -1 to go on, otherwise the exit status.
int parse_options(int argc, char** argv, Options& options) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    switch (qn::cli::parse_options(qn::cli::Command::none, args, options, error)) {
        case qn::cli::Parsed::run:
            return -1;
        case qn::cli::Parsed::help:
            std::fputs(qn::cli::help_text(qn::cli::Command::none).c_str(), stdout);
            return 0;
        case qn::cli::Parsed::version:
            std::printf("qn3300 %s (%s)\n", QN_VERSION, std::string(qn::RELEASE_DATE).c_str());
            return 0;
        case qn::cli::Parsed::wrong:
            break;
    }
    std::fputs(error.c_str(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    qn::platform::make_failed_writes_return_errors();
    if (argc > 1 && qn::cli::is_command(argv[1])) {
        // Ctrl-C ends a command as any signal does: after the block it is writing.
        qn::platform::install_ending_handlers(true);
        return qn::cli::run_command_line(argc, argv);
    }
    Options options;
    // The options first on their own, so that --help and a wrong option need
    // no settings file; then again over the settings, which they override.
    Options scratch;
    if (int status = parse_options(argc, argv, scratch); status >= 0) return status;
    if (int status = read_settings(options); status >= 0) return status;
    (void)parse_options(argc, argv, options);
    qn::verify_after_programming = options.verify;
    qn::program_everything = options.write_all;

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
    qn::platform::set_trace_failure_hook(show_trace_failure);
    const int status = qn::run_workbench();
    qn::platform::terminal_stop();
    qn::platform::serial_close();
    qn::platform::set_trace_failure_hook(nullptr);
    if (!qn::platform::serial_trace_close()) {
        std::fprintf(stderr, "qn3300: %s\nqn3300: The trace %s is not complete.\n",
                     qn::platform::serial_trace_failure().c_str(),
                     options.serial.trace_path.c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}
