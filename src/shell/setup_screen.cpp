#include "shell/setup_screen.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "archive/archive_path_field.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "shell/configuration.h"
#include "shell/startup.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/help.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/screen_text.h"

namespace qn {
namespace {

constexpr Action ACTION_COM_TEST = Action::key_f6;

constexpr int VALUE_COLUMN = 14;
constexpr int ARCHIVE_ROW = 9;
constexpr int BACKUP_ROW = 11;
constexpr int HELP_ROW = 13;
constexpr int PORT_ROW = 18;
constexpr int PORT_COLUMN = 29;
constexpr int FIELD_COUNT = 4;

constexpr Choice PORT_CHOICES[] = {{'1', "COM1"}, {'2', "COM2"}};

// Read controller register 0x4F: the radio's ROM version.
constexpr std::uint8_t COM_TEST_MESSAGE[4] = {0x00, 0x4F, 0x00, 0x88};
constexpr std::size_t REGISTER_VALUE_BYTE = 2;

// Echoes later than this come from an adapter that holds received bytes back
// (an FTDI latency timer left at its 16 ms default): the bus works, slowly.
constexpr long SLOW_ADAPTER_US = 2000;

// Only a USB adapter has a latency timer to blame; the advice names its device.
std::string slow_adapter_warning(const platform::UsbSerialAdapter& adapter) {
    std::string text = "|WARNING - The serial adapter holds received bytes back:|" +
                       adapter.device +
                       "|Set its latency timer to 1 ms: install the udev rule (README)";
    if (adapter.latency_timer_file.empty()) return text + ".|";
    return text + ",|or echo 1 > " + adapter.latency_timer_file + "|";
}

constexpr std::string_view BACKUP_WARNING =
    "WARNING: Backup Path Not Found On|Currently Mounted Disk Drive.";
constexpr std::string_view HELP_WARNING =
    "WARNING: Help Path Not Found On|Currently Mounted Disk Drive.";
constexpr std::string_view SAVE_BOX =
    "SAVE will Replace Current Configuration File.||       Press F8 to SAVE Configuration.|"
    "        Press F10 to Cancel Request.";
constexpr std::string_view FIRST_SAVE_BOX =
    "SAVE will Create the Configuration File.||       Press F8 to SAVE Configuration.|"
    "        Press F10 to Cancel Request.";
// Leaving with nothing saved: without a file the next start opens Setup again.
constexpr std::string_view UNSAVED_BOX =
    " The Configuration is NOT Saved Yet:|Setup Opens Again at the Next Start.||"
    "  Press F8 to SAVE Configuration.| Press F10 to Leave Without Saving.";
// The configuration file keeps a value up to its first blank.
constexpr std::string_view BLANK_REFUSAL = "Config File Paths Cannot Hold Spaces.";
// The viewer adds "/HELP/KEYBOARD" to the title: the full name would be cut.
constexpr std::string_view HELP_TITLE_NAME = "SETUP COMPUTER CONFIG";
constexpr std::string_view SAVED_MESSAGE = "Config File Saved OK.";

constexpr KeyTexts LABELS = {"HELP", "", "COM|TEST", "", "", "", "", "SAVE", "", "  EXIT"};

KeyActionTables setup_tables() {
    return screen_key_tables({{key::F3, ACTION_COM_TEST}, {key::F8, Action::commit}});
}

void show_path(int row, const std::string& path) {
    std::string shown = path_for_screen(path).substr(0, CONFIGURATION_VALUE_LIMIT);
    shown.resize(CONFIGURATION_VALUE_LIMIT, ' ');
    put_text_raw(row, VALUE_COLUMN, shown);
}

void draw_setup(const std::string& title) {
    draw_screen_frame();
    show_screen_title(title);
    show_key_labels(LABELS);
    print_at(8, 4, "DEFAULT PATH NAMES");
    print_at(ARCHIVE_ROW, 5, "Archive:");
    print_at(BACKUP_ROW, 5, "Backup:");
    print_at(HELP_ROW, 5, "Help:");
    print_at(16, 4, "SERIAL PORTS");
    print_at(PORT_ROW, 5, "IFB....................");
    show_path(ARCHIVE_ROW, configuration.archive_path);
    show_path(BACKUP_ROW, configuration.backup_path);
    show_path(HELP_ROW, configuration.help_path);
    put_text_raw(PORT_ROW, PORT_COLUMN, configuration.port_name);
}

// How Setup's path fields take typing: a path shown as the screen opens is
// a proposal until the technician changes it.
PathRules path_rules(bool proposed) {
    return {.proposed = proposed, .blank_refusal = BLANK_REFUSAL};
}

// The backup and help fields. Paths are kept as typed (this system's paths
// are case-sensitive and have no drive letters); only tested, never created.
Action edit_directory(ScreenTexts& texts, int row, std::string& path, bool empty_is_missing,
                      std::string_view warning, const KeyActionTables& tables, bool& proposed) {
    const std::string before = path;
    const Action action = edit_path_field(texts, row, VALUE_COLUMN, ARCHIVE_PATH_FIELD_SIZE, path,
                                          {}, tables, path_rules(proposed));
    if (path != before) proposed = false;
    if ((empty_is_missing || !path.empty()) && !platform::directory_exists(path)) {
        beep();
        texts.message = warning;
    }
    show_path(row, path);
    return action;
}

Action edit_port() {
    show_prompt("Use \x18\x19 Keys to Select.");
    std::string& name = configuration.port_name;
    char code = name.size() > 3 ? name[3] : '1';
    const Action action =
        edit_list_field(PORT_ROW, PORT_COLUMN, PORT_CHOICES, code, ListFlag::f3 | ListFlag::f8);
    // The field shows COM1 for anything but a '2', and that is the port
    // used: store the name shown, so that a saved file reads back valid.
    name = code == '2' ? "COM2" : "COM1";
    put_text_raw(PORT_ROW, PORT_COLUMN, name);
    bus_port = std::uint8_t(configured_port());
    serial_bus_init();
    return action;
}

void com_test(ScreenTexts& texts) {
    bus_remeasure_round_trip();
    if (send_message_template(COM_TEST_MESSAGE) == BusResult::ok) {
        // How late the echoes come: a USB adapter's latency timer shows here.
        const long round_trip = bus_round_trip_us();
        char head[128];
        std::snprintf(
            head, sizeof head, "COM TEST Passed!|ROM Version = %02X|Echo Round Trip = %ld.%ld ms|",
            unsigned(bus_reply[REGISTER_VALUE_BYTE]), round_trip / 1000, round_trip % 1000 / 100);
        std::string text = head;
        if (round_trip > SLOW_ADAPTER_US) {
            if (const auto adapter = platform::usb_serial_adapter(bus_port))
                text += slow_adapter_warning(*adapter);
        }
        text += "|Press Any Key To Continue";
        show_message_box(texts, text, "*");
        return;
    }
    // A port that would not open says why, in words.
    show_message_box(texts,
                     box_with_reason("COM TEST Failed!|Check Setup||Press Any Key To Continue",
                                     platform::serial_last_error()),
                     "*");
}

// F8 in the box saves: true when the file was written (or, with allow_leave,
// when F10 or Esc chose to leave it as it is).
bool save_in_box(ScreenTexts& texts, std::string_view box, bool allow_leave) {
    const std::string keys = {char(key::F8), char(key::F10), char(key::ESC)};
    int key_code = 0;
    if (show_message_box(texts, box, keys, &key_code) != ScreenResult::ok) return false;
    if (key_code != key::F8) return allow_leave;
    if (write_configuration(CONFIGURATION_FILE_NAME) != ScreenResult::ok) {
        show_message("Config File NOT Saved.");
        show_message_box(texts, box_with_reason(SAVE_ERROR_BOX, configuration_write_error()), "*");
        return false;
    }
    texts.message = SAVED_MESSAGE;
    return true;
}

void save_configuration(ScreenTexts& texts) {
    const bool replaces = platform::path_exists(configuration_file_path(CONFIGURATION_FILE_NAME));
    save_in_box(texts, replaces ? SAVE_BOX : FIRST_SAVE_BOX, false);
}

}  // namespace

void propose_data_directories() {
    // Without a home the directory would be relative: the start directory again.
    const std::string data = platform::user_data_directory();
    if (data.empty() || data[0] != '/') return;
    for (auto [path, name] : {std::pair{&configuration.archive_path, "archives"},
                              std::pair{&configuration.backup_path, "backups"}}) {
        if (!path->empty()) continue;
        const std::string proposed = platform::join_path(data, name);
        // A path the file could not keep is not proposed: the field stays empty.
        if (!configuration_value_storable(proposed)) continue;
        std::string error;
        if (platform::make_directories(proposed, &error)) *path = proposed;
    }
}

ScreenOutcome run_setup_screen(std::string_view title_prefix, ScreenTexts texts) {
    static const KeyActionTables tables = setup_tables();
    const std::string title = make_title(title_prefix, "SETUP COMPUTER CONFIGURATION");
    const std::string help_title = make_title(title_prefix, HELP_TITLE_NAME);
    draw_setup(title);
    texts.message.clear();
    texts.status.clear();
    start_directory = platform::current_directory();

    int field = 0;
    bool proposed[FIELD_COUNT - 1] = {true, true, true};  // the three paths
    Action action = Action::none;
    while (action != Action::exit && action != Action::escape) {
        show_prompt("Use <ENTER> to Advance to Next Field.|Or Use Edit Keys to Change Entry.");
        const std::string shown = texts.message;
        show_message(shown);
        texts.message.clear();
        switch (field) {
            case 0: {
                const std::string before = configuration.archive_path;
                action = edit_archive_path(texts, ARCHIVE_ROW, VALUE_COLUMN, {}, tables,
                                           path_rules(proposed[0]));
                if (configuration.archive_path != before) proposed[0] = false;
                break;
            }
            case 1:
                action = edit_directory(texts, BACKUP_ROW, configuration.backup_path, false,
                                        BACKUP_WARNING, tables, proposed[1]);
                break;
            case 2:
                action = edit_directory(texts, HELP_ROW, configuration.help_path, true,
                                        HELP_WARNING, tables, proposed[2]);
                break;
            default:
                action = edit_port();
                break;
        }

        switch (action) {
            case Action::next_field:
                field = (field + 1) % FIELD_COUNT;
                break;
            case Action::previous_field:
                field = (field + FIELD_COUNT - 1) % FIELD_COUNT;
                break;
            case Action::home:
                field = 0;
                break;
            case Action::end:
                field = FIELD_COUNT - 1;
                break;
            case Action::help: {
                const ScreenResult r = show_help(texts, "SETUPM.HLP", "NOMORE.HLP", "SETUPK.HLP",
                                                 "OTHER.HLP", "/HELP", help_title);
                if (r != ScreenResult::ok) action = as_action(r);
                if (r != ScreenResult::escape) draw_setup(title);
                break;
            }
            case ACTION_COM_TEST:
                com_test(texts);
                break;
            case Action::commit:
                save_configuration(texts);
                break;
            default:
                break;  // PgUp, PgDn and the rest stay on the field
        }
        // A failed save in the box stays on the screen: nothing typed is lost.
        if ((action == Action::exit || action == Action::escape) && !configuration_on_file() &&
            !save_in_box(texts, UNSAVED_BOX, true)) {
            if (action == Action::escape) draw_setup(title);  // help's Esc left its screen
            action = Action::none;
        }
        // Leaving at once after a save, the main menu shows "Config File
        // Saved OK." too; a warning already seen is not passed on.
        if ((action == Action::exit || action == Action::escape) && texts.message.empty() &&
            shown == SAVED_MESSAGE)
            texts.message = shown;
    }
    texts.status.clear();
    return {action == Action::escape ? ScreenResult::escape : ScreenResult::ok, std::move(texts)};
}

}  // namespace qn
