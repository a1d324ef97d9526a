#include "shell/startup.h"

#include "archive/archive_store.h"
#include "archive/radio_backups.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "radiolink/serial_bus.h"
#include "shell/configuration.h"
#include "shell/main_menu.h"
#include "shell/recovery.h"
#include "shell/setup_screen.h"
#include "ui/frame.h"
#include "ui/help_print.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {

namespace {

constexpr std::string_view EXIT_BOX =
    "      Press F2 to EXIT PROGRAM.|Press Any Other Key to Cancel Request.";
constexpr std::string_view UNSAVED_EXIT_BOX =
    "WARNING:  Workspace has Not Been Saved !!!||        Press F10 to EXIT PROGRAM.|"
    "  Press Any Other Key to Cancel Request.";

}  // namespace

void run_main_loop() {
    enum class State { Menu, Confirm, Leave } state = State::Menu;
    while (state != State::Leave) {
        if (state == State::Menu) {
            if (run_main_menu("") == ScreenResult::exit) state = State::Confirm;
        } else {
            // Unsaved changes are warned of, and leaving then takes F10.
            const bool changed = workspace_changed(workspace_snapshot, *workspace);
            int key_code = 0;
            // The main menu leaves no status to keep under the box.
            show_message_box(ScreenTexts{}, changed ? UNSAVED_EXIT_BOX : EXIT_BOX, "*", &key_code);
            state = key_code == (changed ? key::F10 : key::F2) ? State::Leave : State::Menu;
        }
    }
}

int run_workbench() {
    // Break and critical errors: the terminal is raw, so Ctrl-C and Ctrl-Break
    // arrive as keys and only beep, and failing file operations simply fail.
    if (!allocate_program_buffers()) {
        beep();
        clear_screen();
        move_cursor(0, 0);
        show_cursor();
        print_at(0, 0, "INSUFFICIENT MEMORY");
        print_at(0, 19, "\nPROGRAM ABORTED\n");
        platform::queue_console_text("INSUFFICIENT MEMORY\nPROGRAM ABORTED\n");
        return 1;
    }
    init_workspace_defaults(*workspace);
    hide_cursor();
    clear_screen();
    show_title_screen();
    // The key lists are constants (ui/keys.h): nothing to fill.
    start_directory = platform::current_directory();
    program_directory = platform::user_program_directory();
    // Until a configuration names other help files, F1 shows the ones that
    // come with the program.
    configuration = Configuration{};
    configuration.help_path = default_help_directory();
    set_shipped_help_directory(configuration.help_path);
    // COM1 is not opened ahead of the configuration: opening a tty disturbs
    // whatever is on it, and a COM TEST on the Setup screen below opens the
    // selected port (COM1 until one is chosen) by itself.
    // A missing or invalid file is not reported: the Setup screen opens, and
    // start-up goes on with whatever it leaves.
    if (read_configuration(CONFIGURATION_FILE_NAME) != ScreenResult::ok) {
        propose_data_directories();
        timer_calibrate();
        // What the screen leaves is not shown: the main menu starts without texts.
        run_setup_screen("", {});
    }
    bus_port = std::uint8_t(configured_port());
    serial_bus_init();
    backup_settings = backup_settings_from_environment();
    install_radio_backups();
    // No setup file, or none readable, silently leaves the defaults.
    (void)load_setup_file(*workspace, program_directory);
    // The setup file does not hold these: they start at their defaults
    // either way (the radio or the alignment screen replaces them).
    init_wide_deviation_defaults();
    save_workspace_snapshot(workspace_snapshot, *workspace);
    const std::string state_directory = platform::user_state_directory();
    offer_workspace_recovery(state_directory);
    arm_workspace_recovery(state_directory);
    offer_interrupted_transfer();

    run_main_loop();
    disarm_workspace_recovery();

    clear_screen();
    move_cursor(0, 0);
    show_cursor();
    return 0;
}

}  // namespace qn
