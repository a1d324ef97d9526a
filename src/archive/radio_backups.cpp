#include "archive/radio_backups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "archive/archive_file.h"
#include "archive/archive_store.h"
#include "codeplug/front_cover_codec.h"
#include "flows/flows.h"
#include "flows/presenter.h"
#include "flows/radio_hooks.h"
#include "platform/files.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "radiolink/service_log.h"
#include "ui/frame.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn {

// The hooks look at this each time they run, so a change takes effect with the next read or
// programming.
BackupSettings backup_settings;

namespace {

// The sequence has two digits in the name, so it runs from 00 to 99.
constexpr int SEQUENCES_PER_SECOND = 100;
constexpr std::size_t STAMP_LENGTH = 18;  // "YYYYMMDD-HHMMSS-NN"
constexpr std::time_t SECONDS_PER_DAY = 24 * 60 * 60;

// The radios whose present contents a backup of this run holds (read, and
// not programmed since), by serial number, with that backup.
std::map<std::string, std::string> radios_read;
// The radio being programmed, from the block read before it, and the
// backup made of it.
std::string programming_serial, programming_model, programming_backup;
// What the radio held when the last program began, when it was read then.
std::unique_ptr<RadioBeforeProgram> held_before_program;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The time a backup name starts with; false for any other name.
bool backup_time(const std::string& name, std::time_t& when) {
    // The length test comes first so that the positions read below exist. In
    // "20261224-224305-00-read" the dashes stand at 8, 15 and 18.
    if (name.size() <= STAMP_LENGTH || name[8] != '-' || name[15] != '-' ||
        name[STAMP_LENGTH] != '-')
        return false;
    // The positions left out, 8 and 15, are the dashes already checked.
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17})
        if (!is_digit(name[i])) return false;
    auto number = [&](std::size_t at, std::size_t n) {
        return std::atoi(name.substr(at, n).c_str());
    };
    std::tm local{};
    // The library counts years from 1900 and months from 0: "20261224" gives 126, 11 and 24.
    local.tm_year = number(0, 4) - 1900;
    local.tm_mon = number(4, 2) - 1;
    local.tm_mday = number(6, 2);
    local.tm_hour = number(9, 2);
    local.tm_min = number(11, 2);
    local.tm_sec = number(13, 2);
    // The name does not say whether daylight saving time applied, so mktime is left to work it
    // out.
    local.tm_isdst = -1;
    when = std::mktime(&local);
    return when != std::time_t(-1);
}

// The number after the highest that a backup of this second already has.
int first_free_sequence(const std::string& folder, std::time_t now) {
    // Sixteen characters, date, time and both dashes: "20261224-224305-". The kind is left out so
    // that backups of every kind share one numbering.
    const std::string stamp = backup_name(now, 0, "").substr(0, STAMP_LENGTH - 2);
    std::vector<std::string> names;
    if (!platform::list_directory_names(folder, names)) return 0;
    int next = 0;
    for (const auto& name : names) {
        std::time_t when = 0;
        if (!name.starts_with(stamp) || !backup_time(name, when)) continue;
        // Goes past the highest number and fills no gaps: with 00 and 02 present the result is 3.
        // If 99 is taken the result is 100, and write_radio_backup then has no number left to try.
        next = std::max(next, std::atoi(name.substr(STAMP_LENGTH - 2, 2).c_str()) + 1);
    }
    return next;
}

// A link named like a backup, or one inside a backup, is never followed:
// the files it leads to are not the radio's backups.
bool remove_backup(const std::string& folder, const std::string& name) {
    return platform::remove_directory_of_files(folder, name);
}

// Takes exactly the given number of bytes, with no stop at a zero byte.
std::string image_text(const std::uint8_t* image, int at, int length) {
    return std::string(reinterpret_cast<const char*>(image) + at, std::size_t(length));
}

std::string radio_text(const Workspace& ws, Field f) {
    return std::string(field_text(ws, f));
}

// Keeps what the process buffers hold for the workspace, prunes the radio's
// folder, and says so on the message row when it failed.
std::string keep_backup(ScreenTexts& texts, std::string_view kind, bool front_cover,
                        Workspace& ws) {
    const std::string root = backups_directory(backup_settings);
    const BackupOutcome outcome =
        write_radio_backup(root, kind, std::time(nullptr),
                           ConstControllerImage(controller_image, CONTROLLER_IMAGE_SIZE),
                           front_cover ? front_cover_image : nullptr, ws);
    if (!outcome.written) flow_tell(texts, Notice::radio_backup_not_written, {outcome.error});
    prune_radio_backups(
        platform::join_path(root, backup_folder_name(field_text(ws, wsf::serial_number))),
        std::time(nullptr), backup_settings);
    return outcome.path;
}

void after_read(ScreenTexts& texts, BusResult result, bool front_cover) {
    std::string serial, model, path;
    if (result == BusResult::ok) {
        serial = radio_text(*workspace, wsf::serial_number);
        model = radio_text(*workspace, wsf::model_number);
        // A copy: the archive file sorts the channel table.
        auto copy = std::make_unique<Workspace>(*workspace);
        path = keep_backup(texts, READ_BACKUP, front_cover, *copy);
        radios_read[serial] = path;
    }
    log_radio_operation({"read", serial, model, path, bus_code(result)});
}

BusResult before_program(ScreenTexts& texts, const ProgramReadings& readings) {
    // Block 3 names the radio.
    programming_serial =
        image_text(readings.controller.data(), ctl::SERIAL_NUMBER, ctl::SERIAL_NUMBER_LENGTH);
    programming_model =
        image_text(readings.controller.data(), ctl::MODEL_NUMBER, ctl::MODEL_NUMBER_LENGTH);
    programming_backup.clear();
    held_before_program.reset();
    if (!backup_settings.read_before_program) return BusResult::ok;
    if (const auto known = radios_read.find(programming_serial); known != radios_read.end()) {
        programming_backup = known->second;
        return BusResult::ok;
    }

    // What the flow has just read is not asked for again.
    bool front_cover = false;
    if (BusResult r = read_radio_images(texts, &front_cover, &readings); r != BusResult::ok)
        return r;
    auto old = std::make_unique<Workspace>();
    init_workspace_defaults(*old);
    const ConstControllerImage controller(controller_image, CONTROLLER_IMAGE_SIZE);
    decode_controller_from_radio(controller, *old, &readings);
    if (front_cover)
        decode_front_cover_codeplug(ConstFrontCoverImage(front_cover_image, FRONT_COVER_IMAGE_SIZE),
                                    controller, *old);
    programming_backup = keep_backup(texts, BEFORE_PROGRAM_BACKUP, front_cover, *old);
    held_before_program =
        std::make_unique<RadioBeforeProgram>(RadioBeforeProgram{*old, front_cover});
    return BusResult::ok;
}

void after_program(int result, const ProgramWrites& writes) {
    std::string serial = programming_serial, model = programming_model;
    if (serial.empty() && result == bus_code(BusResult::ok)) {
        // The programmed image keeps the radio's own serial and model numbers.
        serial = image_text(controller_image, ctl::SERIAL_NUMBER, ctl::SERIAL_NUMBER_LENGTH);
        model = image_text(controller_image, ctl::MODEL_NUMBER, ctl::MODEL_NUMBER_LENGTH);
    }
    // What the radio holds now is in no backup: the next program reads it.
    radios_read.erase(serial);
    const std::string written = writes.blocks > 0 ? program_writes_text(writes) : "";
    log_radio_operation({"program", serial, model, programming_backup, result, written});
    // The next program may end before it learns which radio it is on.
    programming_serial.clear();
    programming_model.clear();
    programming_backup.clear();
}

void program_interrupted(InterruptedTransfer& stop) {
    if (!programming_serial.empty()) {
        stop.serial = programming_serial;
        stop.model = programming_model;
    }
    stop.backup = programming_backup;
    radios_read.erase(programming_serial);
    radios_read.erase(stop.serial);
}

}  // namespace

BackupSettings backup_settings_from_environment() {
    BackupSettings settings;
    // Only the exact text "0" turns the read off; any other value leaves it on.
    if (const char* v = std::getenv("QN3300_READ_BEFORE_PROGRAM"); v && std::string_view(v) == "0")
        settings.read_before_program = false;
    auto limit = [](const char* name, int& value) {
        const char* v = std::getenv(name);
        if (!v) return;
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        // The whole text must be a number from 1 to 999999. "30" is taken, while "30d", "0" and an
        // empty text leave the default in place.
        if (end != v && *end == 0 && n > 0 && n < 1'000'000) value = int(n);
    };
    limit("QN3300_BACKUP_KEEP_DAYS", settings.keep_days);
    limit("QN3300_BACKUP_KEEP_COUNT", settings.keep_count);
    return settings;
}

std::string backups_directory(const BackupSettings& settings) {
    if (!settings.root.empty()) return settings.root;
    return platform::join_path(platform::user_data_directory(), "backups");
}

std::string backup_folder_name(std::string_view serial) {
    // The archive name's rule: "A", seven, ".", three.
    const std::string name = archive_file_name(serial);
    // Drops the leading letter and the dot: "A7510004.217" gives "7510004" and "217", together
    // "7510004217".
    return name.substr(1, 7) + name.substr(9, 3);
}

std::string backup_name(std::time_t when, int sequence, std::string_view kind) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char text[48];
    // The remainder keeps the sequence at two digits, which backup_time and the sorting by name
    // depend on.
    std::snprintf(text, sizeof text, "%s-%02d-", stamp, sequence % SEQUENCES_PER_SECOND);
    return text + std::string(kind);
}

BackupOutcome write_radio_backup(const std::string& root, std::string_view kind, std::time_t now,
                                 ConstControllerImage controller, const std::uint8_t* front_cover,
                                 Workspace& ws) {
    BackupOutcome outcome;
    const std::string serial(field_text(ws, wsf::serial_number));
    const std::string folder = platform::join_path(root, backup_folder_name(serial));
    if (!platform::make_directories(folder, &outcome.error)) return outcome;
    // mkdir decides: a second backup in the same second, from this program
    // or another, takes the next number, past those of every kind, so that
    // the names still sort in the order the backups were made.
    std::string name;
    for (int sequence = first_free_sequence(folder, now);
         sequence < SEQUENCES_PER_SECOND && outcome.path.empty(); ++sequence) {
        name = backup_name(now, sequence, kind);
        const std::string path = platform::join_path(folder, name);
        const int made = platform::create_new_directory(path, &outcome.error);
        if (made < 0) return outcome;
        if (made == 1) outcome.path = path;
    }
    if (outcome.path.empty()) {
        outcome.error = "too many backups within one second";
        return outcome;
    }
    auto bytes = [](const std::uint8_t* p, std::size_t n) {
        return std::string_view(reinterpret_cast<const char*>(p), n);
    };
    if (!platform::replace_file(platform::join_path(outcome.path, CONTROLLER_BACKUP_NAME),
                                bytes(controller.data(), controller.size()), &outcome.error)) {
        // An empty backup would pass for the radio's newest when pruning.
        remove_backup(folder, name);
        outcome.path.clear();
        return outcome;
    }
    if (front_cover &&
        !platform::replace_file(platform::join_path(outcome.path, FRONT_COVER_BACKUP_NAME),
                                bytes(front_cover, FRONT_COVER_IMAGE_SIZE), &outcome.error))
        return outcome;
    if (write_archive_file(ws, platform::join_path(outcome.path, archive_file_name(serial))) !=
        ScreenResult::ok) {
        outcome.error = archive_file_error();
        return outcome;
    }
    outcome.error.clear();
    outcome.written = true;
    return outcome;
}

int prune_radio_backups(const std::string& radio_directory, std::time_t now,
                        const BackupSettings& settings) {
    std::vector<std::string> names;
    if (!platform::list_directory_names(radio_directory, names)) return 0;
    std::vector<std::pair<std::string, std::time_t>> backups;
    for (const auto& name : names) {
        std::time_t when = 0;
        if (backup_time(name, when)) backups.emplace_back(name, when);
    }
    std::sort(backups.begin(), backups.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::time_t oldest = now - std::time_t(settings.keep_days) * SECONDS_PER_DAY;
    int removed = 0;
    for (std::size_t i = 1; i < backups.size(); ++i) {
        if (int(i) < settings.keep_count && backups[i].second >= oldest) continue;
        removed += remove_backup(radio_directory, backups[i].first);
    }
    return removed;
}

void install_radio_backups() {
    RadioHooks hooks;
    hooks.after_read = after_read;
    hooks.before_program = before_program;
    hooks.after_program = after_program;
    hooks.program_interrupted = program_interrupted;
    install_radio_hooks(hooks);
}

const RadioBeforeProgram* radio_before_program() {
    return held_before_program.get();
}

void forget_radios_read() {
    radios_read.clear();
    held_before_program.reset();
    programming_serial.clear();
    programming_model.clear();
    programming_backup.clear();
}

}  // namespace qn
