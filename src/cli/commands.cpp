// The commands: the read and program flows run headless, the archive codec
// for files, and the plain-words forms for show, export and diff.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

#include "archive/archive_file.h"
#include "archive/archive_store.h"
#include "archive/radio_backups.h"
#include "cli/cli.h"
#include "cli/command_parts.h"
#include "cli/report.h"
#include "cli/text_codeplug.h"
#include "codeplug/controller_codec.h"
#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_codec.h"
#include "core/configuration.h"
#include "core/text.h"
#include "flows/flows.h"
#include "flows/interrupted_transfer.h"
#include "flows/presenter.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "radiolink/known_radios.h"
#include "radiolink/radio_commands.h"
#include "radiolink/serial_bus.h"
#include "shell/configuration.h"
#include "sim/sim.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "workspace/bandsplit.h"
#include "workspace/buffers.h"
#include "workspace/defaults.h"

namespace qn::cli {
namespace {

constexpr std::string_view TITLE_PREFIX = "QN3300";

// --- The flows with no one at the screen ---

// The one command running; the presenter below is plain functions.
struct Session {
    Io* io = nullptr;
    const Options* options = nullptr;
    bool cancelled = false;   // a warning was answered "no"
    bool unanswered = false;  // a flow asked what this command cannot answer
    std::string phase;
    int percent = -1;
    bool bar_shown = false;
    std::size_t bar_width = 0;       // of the bar last drawn, which a shorter one must cover
    std::string power_cycle_note;    // said once programming, verify included, is over
    bool replace_confirmed = false;  // asked before the radio was read
};
void (*progress_hook)(std::string_view phase, int percent) = nullptr;
Session session;

// Harmless to call repeatedly, since the break is written once for each bar. Output to err that
// should not land on the bar's line has to call this first. It needs a live session.
void end_bar() {
    if (session.bar_shown) session.io->err << "\n";
    session.bar_shown = false;
}

// Said whatever -q asks: a question's words, before it is asked.
void say(std::string_view text) {
    end_bar();
    session.io->err << "qn3300: " << text << "\n";
}

// What went wrong: said, and the document's message.
void error(std::string_view text) {
    say(text);
    report::add_error(text);
}

// What went otherwise than asked but is no failure (a backup not written,
// channels a small radio cannot hold): said even with -q.
void warn(std::string_view text) {
    say(text);
    report::add_note(text);
}

// The rest: left out with -q.
void note(std::string_view text) {
    if (!session.options->quiet) say(text);
    report::add_note(text);
}

// The power-cycle request comes last, after the read-back.
void say_held_notes() {
    if (session.power_cycle_note.empty()) return;
    note(session.power_cycle_note);
    session.power_cycle_note.clear();
}

// A command's closing sentence: not with -q, and in the document with --json.
void result_line(std::ostream& stream, std::string_view text) {
    if (session.options->quiet || session.options->json) return;
    stream << text << "\n";
}

bool ask_yes(std::string_view question) {
    end_bar();
    session.io->err << question << " [y/N] " << std::flush;
    std::string answer;
    // No input stream, end of input and a read error all count as "no", so nothing is confirmed by
    // accident. So does any answer other than the four spellings below, "Yes" included.
    if (!session.io->in || !std::getline(*session.io->in, answer)) return false;
    answer = trim(answer);
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES";
}

// The progress bar's steps as the screen's bar counts them: 60 cells.
int percent_done(const FlowProgress& p) {
    constexpr int BAR_FULL = 60;
    const int total = p.total <= 0 ? 1 : p.total;
    const int done = std::clamp(p.done, 0, total);
    return done * BAR_FULL / total * 100 / BAR_FULL;
}

// On a terminal one line redrawn in place; otherwise a line per phase and
// per quarter.
void show_progress(const FlowProgress& p) {
    const std::string phase(phase_name(p.phase));
    const int percent = percent_done(p);
    if (progress_hook) {
        if (phase != session.phase || percent != session.percent) progress_hook(phase, percent);
        session.phase = phase;
        session.percent = percent;
        return;
    }
    if (session.options->quiet || (phase == session.phase && percent == session.percent)) return;
    std::ostream& err = session.io->err;
    if (session.io->terminal) {
        const int marks = percent * 30 / 100;
        char figure[16];
        std::snprintf(figure, sizeof figure, "%3d%%", percent);
        std::string line = phase + std::string(24 - std::min<std::size_t>(24, phase.size()), ' ') +
                           " [" + std::string(std::size_t(marks), '#') +
                           std::string(std::size_t(30 - marks), '.') + "] " + figure;
        const std::size_t width = line.size();
        // Blanks over what a longer line left; a line ended since starts afresh.
        if (session.bar_shown && width < session.bar_width)
            line.append(session.bar_width - width, ' ');
        err << "\r" << line << std::flush;
        session.bar_shown = true;
        session.bar_width = width;
    } else if (phase != session.phase || percent / 25 != session.percent / 25) {
        err << phase << " " << percent << "%\n";
    }
    session.phase = phase;
    session.percent = percent;
}

// A question this command has no answer for: said, and the command fails.
bool unanswered(Question question) {
    error("no answer for the question \"" + flow_words(question) +
          "\"; stopped there, nothing more done");
    session.unanswered = true;
    return false;
}

// A warning before programming: --force, or the user on a terminal, goes on.
bool go_past_warning(Question question) {
    const std::string words = flow_words(question);
    if (session.options->force) {
        note(words);
        return true;
    }
    if (session.io->terminal) {
        say(words);
        if (ask_yes("Continue programming?")) return true;
    } else {
        error(words);
        error("cancelled at the warning; --force programs anyway");
    }
    session.cancelled = true;
    return false;
}

bool replace_archive(Question question, const FlowDetail& detail) {
    const std::string words = flow_words(question, detail);
    if (session.options->yes) {
        note(words);
        return true;
    }
    if (session.io->terminal) {
        say(words);
        if (ask_yes("Replace it?")) return true;
        error("not replaced");
    } else {
        error(words);
        error("not replaced; --yes replaces it");
    }
    return false;
}

bool answer(ScreenTexts&, Question question, const FlowDetail& detail) {
    switch (question) {
        // The commands read into a workspace of their own, and program has
        // asked already or was given --yes.
        case Question::read_over_unsaved_workspace:
        case Question::program_whole_codeplug:
            return true;
        case Question::retry_read:
            note(flow_words(question, detail) + " Trying again.");
            return true;
        case Question::kx_programmer_needed:
        case Question::dual_call_not_fitted:
        case Question::man_down_needs_front_cover:
        case Question::bandsplit_mismatch:
            return go_past_warning(question);
        case Question::replace_archive:
        case Question::replace_changed_archive:
            return session.replace_confirmed || replace_archive(question, detail);
        case Question::program_alignment_values:
        case Question::program_channel_deviation:
        case Question::program_radio_id:
            return unanswered(question);
    }
    return unanswered(question);
}

void tell(ScreenTexts&, Notice notice, const FlowDetail& detail) {
    switch (notice) {
        case Notice::fatal_read_error:
        case Notice::serial_port_error:
        case Notice::archive_path_not_found:
            error(flow_words(notice, detail));
            return;
        case Notice::power_cycle_radio:
            session.power_cycle_note = flow_words(notice, detail);
            return;
        case Notice::no_signalling_front_cover:
        case Notice::no_singletone_front_cover:
        case Notice::no_dtmf_front_cover:
        case Notice::no_live_mic_front_cover:
        case Notice::low_band_channels_not_programmed:
        case Notice::small_radio_channels_not_programmed:
        case Notice::radio_id_not_programmed:
        case Notice::archive_backup_not_written:
        // A backup that could not be written never fails the read or the
        // program, as on the screen.
        case Notice::radio_backup_not_written:
        case Notice::transfer_interrupted:
            warn(flow_words(notice, detail));
            return;
    }
}

const FlowPresenter HEADLESS_PRESENTER{show_progress, answer, tell};

// Nothing waits for a key with no one at the screen: whatever does is a
// question that missed the presenter, and fails the command.
int no_key() {
    error("a screen waited for a key; stopped there");
    session.unanswered = true;
    return key::ESC;
}
bool no_key_waiting() {
    return false;
}
void discard_nothing() {}

const platform::KeyboardBackend NO_KEYBOARD{no_key, no_key_waiting, discard_nothing, nullptr};

// Installs the headless presenter for one command.
class Headless {
public:
    Headless(Io& io, const Options& options) : keyboard_before(&platform::keyboard_in_use()) {
        session = Session{};
        session.io = &io;
        session.options = &options;
        use_flow_presenter(&HEADLESS_PRESENTER);
        platform::use_keyboard(NO_KEYBOARD);
    }
    ~Headless() {
        say_held_notes();
        end_bar();
        use_flow_presenter(nullptr);
        // The keyboard of the command's session answers nothing once it is over.
        platform::use_keyboard(*keyboard_before);
        session = Session{};
    }
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

private:
    const platform::KeyboardBackend* keyboard_before;
};

// A path as a shell reads it back, whatever it holds.
std::string shell_quoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int bus_failure(std::string_view what, BusResult code) {
    error(std::string(what) + ": " + bus_error_text(code));
    return EXIT_BUS;
}

// --- Files ---

// "cannot read archive F: why", the file named once though the reason may
// start with it too.
std::string file_failure(std::string_view what, const std::string& path, std::string why) {
    if (why.starts_with(path + ": ")) why.erase(0, path.size() + 2);
    std::string text = std::string(what) + " " + path;
    if (!why.empty()) text += ": " + why;
    return text;
}

}  // namespace

int load_archive(const std::string& path, Workspace& ws, Io&) {
    bool whole = false;
    if (read_archive_file(ws, path, &whole) != ScreenResult::ok) {
        error(file_failure("cannot read archive", path, archive_file_error()));
        return EXIT_FILE;
    }
    if (!whole || validate_archive_image(ws) != ScreenResult::ok) {
        error(path + " is not a whole archive file of a format this program reads");
        return EXIT_FILE;
    }
    return EXIT_OK;
}

namespace {

std::string serial_of(const Workspace& ws) {
    return trim(field_text(ws, wsf::serial_number));
}

bool write_file(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the test, because closing flushes the buffer and a full disk may show only
    // then. A failed open also ends up as false, since the stream keeps its error state.
    file.close();
    return bool(file);
}

// --- The radio ---

}  // namespace

BusResult read_from_radio(RadioContents& radio) {
    const Workspace kept = *workspace;
    std::memset(controller_image, 0, CONTROLLER_IMAGE_SIZE);
    std::memset(front_cover_image, 0, FRONT_COVER_IMAGE_SIZE);
    init_workspace_defaults(*workspace);
    // Nothing here is unsaved: the read replaces a scratch workspace.
    save_workspace_snapshot(workspace_snapshot, *workspace);
    ScreenTexts texts;  // no screen to show them on
    const BusResult r = read_codeplug(texts, TITLE_PREFIX);
    end_bar();
    radio.ws = *workspace;
    std::memcpy(radio.controller, controller_image, CONTROLLER_IMAGE_SIZE);
    std::memcpy(radio.front_cover, front_cover_image, FRONT_COVER_IMAGE_SIZE);
    *workspace = kept;
    return r;
}

void command_error(std::string_view text) {
    error(text);
}
void command_note(std::string_view text) {
    note(text);
}
void set_progress_hook(void (*hook)(std::string_view phase, int percent)) {
    progress_hook = hook;
}

namespace {

// What a program of `archive` would leave in this radio, compared with what
// it holds: the same fitting, the radio's own identity bytes, the encoders.
int verify_against_radio(const Workspace& archive, Io& io, const std::string& name,
                         const std::function<bool(Workspace&, const RadioContents&)>& adjust = {}) {
    RadioContents radio;
    if (BusResult r = read_from_radio(radio); r != BusResult::ok)
        return bus_failure("reading the radio", r);
    report::set("serial_number", serial_of(radio.ws));
    Workspace adjusted = archive;
    if (adjust && !adjust(adjusted, radio)) return EXIT_REFUSED;

    std::uint8_t rom = 0, second = 0, front_cover_version = 0;
    const BusResult rom_result = read_rom_version(&rom, &second);
    send_fe_58_pair();
    const bool has_front_cover = read_front_cover_version(&front_cover_version) == BusResult::ok;
    reset_radio();
    if (rom_result != BusResult::ok) return bus_failure("reading the ROM version", rom_result);

    Workspace expected = adjusted;
    const char size_class = ctl::has_twelve_blocks(radio.controller) ? 'N' : 'S';
    set_field_char(expected, wsf::channel_capacity, size_class);
    const int blocks = size_class == 'S' ? SMALL_CONTROLLER_BLOCKS : CONTROLLER_BLOCKS;
    ScreenTexts texts;  // no screen to show them on
    if (size_class == 'S') fit_channels_to_small_radio(texts, expected);
    std::uint8_t image[CONTROLLER_IMAGE_SIZE]{};
    std::memcpy(image + ctl::RADIO_KEPT_FIRST, radio.controller + ctl::RADIO_KEPT_FIRST,
                ctl::RADIO_KEPT_LAST - ctl::RADIO_KEPT_FIRST + 1);
    encode_controller_codeplug(expected, ControllerImage(image, CONTROLLER_IMAGE_SIZE));
    std::uint8_t cover[FRONT_COVER_IMAGE_SIZE]{};
    if (has_front_cover)
        encode_front_cover_codeplug(front_cover_version, expected,
                                    FrontCoverImage(cover, FRONT_COVER_IMAGE_SIZE));

    bool same =
        std::memcmp(image, radio.controller, std::size_t(blocks) * CONTROLLER_BLOCK_SIZE) == 0;
    if (has_front_cover)
        same = same && std::memcmp(cover, radio.front_cover, FRONT_COVER_IMAGE_SIZE) == 0;
    report::set("same", same);
    if (same) {
        report::set_differences("differences", {});
        result_line(io.out, "The radio holds what " + name + " would program.");
        return EXIT_OK;
    }
    // Named the way the screens would show them: both sides decoded alike.
    Workspace programmed{};
    decode_controller_image(ConstControllerImage(image, CONTROLLER_IMAGE_SIZE), rom, programmed);
    if (has_front_cover)
        decode_front_cover_codeplug(ConstFrontCoverImage(cover, FRONT_COVER_IMAGE_SIZE),
                                    ConstControllerImage(image, CONTROLLER_IMAGE_SIZE), programmed);
    result_line(io.out, "The radio does not hold what " + name + " would program.");
    // Old: what the radio holds; new: what programming the archive would put there.
    const std::vector<Difference> differences = compare_workspaces(radio.ws, programmed);
    report::set_differences("differences", differences);
    if (!session.options->json) {
        io.out << format_differences(compare_workspaces(programmed, radio.ws), "archive", "radio");
        if (differences.empty()) io.out << "(the images differ in bytes no value shows)\n";
    } else if (differences.empty()) {
        report::add_note("the images differ in bytes no value shows");
    }
    return EXIT_DIFFERENT;
}

// --- The commands ---

// Where a file can be written: its directory exists. Checked before the bus
// is touched, so that a wrong path costs no read of the radio.
bool output_directory_missing(const std::string& path, Io&) {
    if (path.empty() || path == "-") return false;
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path.substr(0, slash);
    if (platform::directory_exists(directory)) return false;
    error("cannot write " + path + ": no directory " + directory);
    return true;
}

// The name --store saves under, as the Save File screen proposes it: the
// band's prefix, then the serial number.
std::string store_name(const Workspace& ws) {
    const std::string_view serial = field_text(ws, wsf::serial_number);
    return std::string(band_serial_prefix(field_char(ws, wsf::band))) +
           std::string(serial.substr(std::min<std::size_t>(3, serial.size())));
}

// --store without --yes onto an archive already there: the name needs only
// the two blocks holding the band and the serial number, so the question is
// put (or the store refused) before the whole radio is read. True to go on;
// a failed peek goes on too and lets the read say what failed.
bool may_store(const Options& options) {
    if (!options.store || options.yes) return true;
    std::uint8_t image[CONTROLLER_IMAGE_SIZE]{};
    BusResult r = read_controller_block(0, image);
    if (r == BusResult::ok) r = read_controller_block(3, image);
    reset_radio();
    if (r != BusResult::ok) return true;
    Workspace ws{};  // the ROM version changes neither
    decode_controller_image(ConstControllerImage(image, CONTROLLER_IMAGE_SIZE), 0, ws);
    const std::string path =
        platform::join_path(configuration.archive_path, archive_file_name(store_name(ws)));
    if (!platform::path_exists(path)) return true;
    session.replace_confirmed = replace_archive(Question::replace_archive, {});
    return session.replace_confirmed;
}

int command_read(const Options& options, Io& io) {
    auto path_or_null = [](std::string_view key, const std::string& path) {
        if (path.empty())
            report::set_null(key);
        else
            report::set(key, path);
    };
    path_or_null("output", options.output);
    path_or_null("raw", options.raw);
    report::set_null("stored");
    report::set_null("serial_number");
    if (output_directory_missing(options.output, io) || output_directory_missing(options.raw, io))
        return EXIT_FILE;
    if (!may_store(options)) return EXIT_REFUSED;
    RadioContents radio;
    if (BusResult r = read_from_radio(radio); r != BusResult::ok)
        return bus_failure("reading the radio", r);
    report::set("serial_number", serial_of(radio.ws));
    if (options.store) {
        const std::string name = store_name(radio.ws);
        const std::string path =
            platform::join_path(configuration.archive_path, archive_file_name(name));
        ScreenTexts texts;  // no screen to show them on
        switch (store_archive(texts, radio.ws, name, configuration.archive_path,
                              configuration.backup_path)) {
            case ScreenResult::ok:
                report::set("stored", path);
                result_line(io.out, "Saved the radio's codeplug as " + path + ".");
                break;
            case ScreenResult::file_error:
                error(file_failure("cannot write", path, archive_file_error()));
                return EXIT_FILE;
            default:
                return EXIT_REFUSED;
        }
        if (options.output.empty()) return EXIT_OK;
    }
    if (options.output == "-") {
        // The archive on standard output; what is said goes to standard error.
        io.out << archive_file_bytes(radio.ws) << std::flush;
        if (!io.out) {
            error("cannot write the archive to standard output");
            return EXIT_FILE;
        }
    } else if (write_archive_file(radio.ws, options.output) != ScreenResult::ok) {
        error(file_failure("cannot write", options.output, archive_file_error()));
        return EXIT_FILE;
    }
    if (!options.raw.empty()) {
        std::string bytes(reinterpret_cast<const char*>(radio.controller), CONTROLLER_IMAGE_SIZE);
        bytes.append(reinterpret_cast<const char*>(radio.front_cover), FRONT_COVER_IMAGE_SIZE);
        if (!write_file(options.raw, bytes)) {
            error("cannot write " + options.raw);
            return EXIT_FILE;
        }
    }
    result_line(options.output == "-" ? io.err : io.out,
                "Read the radio (serial number " + shown_text(serial_of(radio.ws)) + ") into " +
                    (options.output == "-" ? std::string("standard output") : options.output) +
                    ".");
    return EXIT_OK;
}

// For --json: the radio's serial number and what changed in it, old (as
// read before programming) against new (as written).
void report_programmed(const ProgramResult& result) {
    const RadioBeforeProgram* before = radio_before_program();
    if (result.written) {
        report::set("serial_number", trim(radio_serial(controller_image)));
    } else if (before) {
        report::set("serial_number", serial_of(before->ws));
    } else {
        report::set_null("serial_number");
    }
    if (!result.written || !before) {
        report::set_null("changes");
        return;
    }
    Workspace written{};
    init_workspace_defaults(written);
    const ConstControllerImage controller(controller_image, CONTROLLER_IMAGE_SIZE);
    decode_controller_from_radio(controller, written);
    if (before->front_cover)
        decode_front_cover_codeplug(ConstFrontCoverImage(front_cover_image, FRONT_COVER_IMAGE_SIZE),
                                    controller, written);
    report::set_differences("changes", compare_workspaces(before->ws, written));
}

int command_program(const Options& options, Io& io) {
    const std::string& path = options.files[0];
    report::set("archive", path);
    report::set("programmed", false);
    report::set_null("verify");
    report::set_null("serial_number");
    report::set_null("changes");
    if (int r = load_archive(path, *workspace, io); r != EXIT_OK) return r;
    return program_loaded(options, io, path, nullptr);
}

}  // namespace

int program_loaded(const Options& options, Io& io, const std::string& path, std::string* written) {
    if (!options.yes) {
        if (!io.terminal) {
            error("program replaces the radio's codeplug; give --yes to do it without a terminal");
            return EXIT_REFUSED;
        }
        const std::string question = "Program the radio on COM" + std::to_string(options.port) +
                                     " with " + path + "? This replaces its codeplug.";
        if (!ask_yes(question)) {
            error("not programmed");
            return EXIT_REFUSED;
        }
    }
    save_workspace_snapshot(workspace_snapshot, *workspace);
    verify_after_programming = options.verify;
    program_everything = options.write_all;
    ScreenTexts texts;  // no screen to show them on
    const ProgramResult result = program_codeplug(texts, TITLE_PREFIX);
    const int r = result.code;
    end_bar();
    say_held_notes();
    report::set("programmed", result.written);
    if (result.written)
        report::set("verify", !options.verify        ? "off"
                              : result.verify_failed ? "different"
                              : r == EXIT_OK         ? "same"
                                                     : "failed");
    if (options.json) report_programmed(result);
    if (session.unanswered) return EXIT_REFUSED;
    // A lone command has ended by now; a process that outlives the ending
    // (a fleet's port) says so rather than call the radio programmed.
    if (result.interrupted) {
        error(
            "programming was stopped between two blocks or words by a signal; the radio may "
            "hold part of the new codeplug");
        return EXIT_BUS;
    }
    // Above zero the code is the bus's.
    if (r > 0 && result.written)
        return bus_failure("programmed, but reading it back failed", BusResult(r));
    if (r > 0) return bus_failure("programming the radio", BusResult(r));
    if (r == result_code(ScreenResult::nothing_to_do) && result.verify_failed) {
        // Written, so not refused; and the radio needs programming again.
        error("programmed, but the radio does not hold what was sent: " +
              flow_message_line(result.message));
        return EXIT_BUS;
    }
    if (r == result_code(ScreenResult::nothing_to_do)) {
        error("not programmed: " + flow_message_line(result.message));
        return EXIT_REFUSED;
    }
    if (session.cancelled) {
        error("not programmed");
        return EXIT_REFUSED;
    }
    // A log of the run says what was written and whether it was read back.
    result_line(io.out,
                "Programmed the radio with " + path + ": " + program_writes_text(result.writes) +
                    (options.verify      ? "; verified."
                     : options.no_verify ? "; not verified (--no-verify)."
                                         : "; not verified (the settings file's verify = off)."));
    if (written) *written = program_writes_text(result.writes);
    return EXIT_OK;
}

int read_command(const Options& options, Io& io) {
    return command_read(options, io);
}

int verify_radio(const Workspace& archive, Io& io, const std::string& name,
                 const std::function<bool(Workspace&, const RadioContents&)>& adjust) {
    return verify_against_radio(archive, io, name, adjust);
}

namespace {

int command_verify(const Options& options, Io& io) {
    report::set("archive", options.files[0]);
    report::set_null("serial_number");
    report::set_null("same");
    report::set_null("differences");
    Workspace archive{};
    if (int r = load_archive(options.files[0], archive, io); r != EXIT_OK) return r;
    return verify_against_radio(archive, io, options.files[0]);
}

int command_show(const Options& options, Io& io) {
    report::set("archive", options.files[0]);
    report::set_null("serial_number");
    report::set_null("feature_list");
    Workspace ws{};
    if (int r = load_archive(options.files[0], ws, io); r != EXIT_OK) return r;
    const std::string text = feature_list_text(ws, options.full);
    if (options.json) {
        report::set("serial_number", serial_of(ws));
        report::set("feature_list", text);
    } else {
        io.out << text;
    }
    return EXIT_OK;
}

int command_export(const Options& options, Io& io) {
    return command_export_text(options, io);
}

int command_diff(const Options& options, Io& io) {
    Workspace a{}, b{};
    const std::string& a_name = options.files[0];
    report::set("a.file", a_name);
    report::set_null("a.serial_number");
    if (options.radio)
        report::set("b.radio", true);
    else
        report::set("b.file", options.files[1]);
    report::set_null("b.serial_number");
    report::set_null("differences");
    if (int r = load_archive(a_name, a, io); r != EXIT_OK) return r;
    report::set("a.serial_number", serial_of(a));
    std::string b_name;
    if (options.radio) {
        RadioContents radio;
        if (BusResult r = read_from_radio(radio); r != BusResult::ok)
            return bus_failure("reading the radio", r);
        b = radio.ws;
        b_name = "radio";
    } else {
        b_name = options.files[1];
        if (int r = load_archive(b_name, b, io); r != EXIT_OK) return r;
    }
    report::set("b.serial_number", serial_of(b));
    const std::vector<Difference> differences = compare_workspaces(a, b);
    report::set_differences("differences", differences);
    if (!options.json) io.out << format_differences(differences, a_name, b_name);
    return differences.empty() ? EXIT_OK : EXIT_DIFFERENT;
}

}  // namespace

std::string bus_error_text(BusResult code) {
    const char* words = "unknown failure";
    switch (code) {
        case BusResult::rx_timeout:
            words = "the radio did not answer in time";
            break;
        case BusResult::tx_not_ready:
            words = "the serial port's transmitter never became ready";
            break;
        case BusResult::busy_timeout:
            words = "the bus stayed busy (another bus member holds it)";
            break;
        case BusResult::echo_mismatch:
            words = "a byte came back from the bus damaged";
            break;
        case BusResult::no_echo:
            words = "no echo from the bus (interface box or radio not connected?)";
            break;
        case BusResult::refused:
            words = "the radio refused the message";
            break;
        case BusResult::bad_crc:
            words = "a reply failed its CRC";
            break;
        case BusResult::bad_crc_repeated:
            words = "replies failed their CRC again and again";
            break;
        case BusResult::no_ack:
            words = "the radio did not acknowledge a block";
            break;
        case BusResult::no_interface:
            words = "no interface box on the serial port";
            break;
        case BusResult::bad_opcode:
            words = "a message the bus driver does not know";
            break;
        case BusResult::ok:
            break;
    }
    char text[160];
    std::snprintf(text, sizeof text, "SERIAL BUS ACCESS ERROR %03d: %s", bus_code(code), words);
    std::string result = text;
    if (code == BusResult::no_interface && !platform::serial_last_error().empty())
        result += " (" + platform::serial_last_error() + ")";
    return result;
}

int run_command(const Options& options, Io& io) {
    if (!controller_image && !allocate_program_buffers()) {
        io.err << "qn3300: out of memory\n";
        return EXIT_FILE;
    }
    init_workspace_defaults(*workspace);
    init_wide_deviation_defaults();
    save_workspace_snapshot(workspace_snapshot, *workspace);
    // A command is a run of the program of its own: it knows no radio yet.
    forget_radio_contents();
    return run_headless(options, io, [](const Options& o, Io& i) {
        switch (o.command) {
            case Command::read:
                return command_read(o, i);
            case Command::program:
                return command_program(o, i);
            case Command::verify:
                return command_verify(o, i);
            case Command::show:
                return command_show(o, i);
            case Command::export_csv:
                return command_export(o, i);
            case Command::diff:
                return command_diff(o, i);
            case Command::import_file:
                return command_import(o, i);
            case Command::fleet:
                return command_fleet(o, i);
            case Command::none:
                break;
        }
        return EXIT_USAGE;
    });
}

int run_headless(const Options& options, Io& io, int (*command)(const Options&, Io&)) {
    report::start(options.command);
    int status = EXIT_OK;
    {
        const Headless headless(io, options);
        status = command(options, io);
        if (session.unanswered) status = EXIT_REFUSED;
    }
    if (options.json) io.out << report::document(status) << std::flush;
    return status;
}

namespace {

// Where a trace write failure is said at once: the running command's errors.
std::ostream* trace_failure_stream = nullptr;

void say_trace_failure(std::string_view) {
    if (trace_failure_stream)
        *trace_failure_stream << "qn3300: " << platform::serial_trace_failure() << "\n";
}

// For the command's life, however it returns.
struct TraceFailuresSaid {
    explicit TraceFailuresSaid(std::ostream& err) {
        trace_failure_stream = &err;
        platform::set_trace_failure_hook(say_trace_failure);
    }
    ~TraceFailuresSaid() {
        platform::set_trace_failure_hook(nullptr);
        trace_failure_stream = nullptr;
    }
    TraceFailuresSaid(const TraceFailuresSaid&) = delete;
    TraceFailuresSaid& operator=(const TraceFailuresSaid&) = delete;
};

// A command whose trace is not whole has not done all it was asked.
int close_trace(int status, const Options& options, Io& io) {
    if (platform::serial_trace_close()) return status;
    io.err << "qn3300: The trace " << options.serial.trace_path << " is not complete.\n";
    return status == EXIT_OK ? EXIT_FILE : status;
}

// A failure before the command starts: said, and with --json the document too.
int failed_to_start(const Options& options, Io& io, const std::string& text, int status) {
    io.err << "qn3300: " << text << "\n";
    if (options.json) {
        report::start(options.command);
        report::add_error(text);
        io.out << report::document(status) << std::flush;
    }
    return status;
}

}  // namespace

bool connect_radio(const Options& options, std::string* error) {
    if (options.simulate && !sim::use_simulated_radio(options.simulate_image, error)) return false;
    if (options.simulate && sim::virtual_time_requested())
        platform::use_clock(platform::virtual_clock());
    timer_calibrate();
    bus_port = std::uint8_t(options.port);
    serial_bus_init();
    // Backups of what each radio held, and the service log, as the
    // workbench keeps them.
    backup_settings = backup_settings_from_environment();
    install_radio_backups();
    return true;
}

int run_command_line(const std::vector<std::string>& args, Io& io) {
    Options options;
    std::string out, err;
    // The arguments first on their own, so that the help and a wrong
    // argument need no settings file; then again over the settings.
    if (int status = parse_arguments(args, options, out, err); status >= 0) {
        io.out << out;
        io.err << err;
        return status;
    }
    UserSettings settings;
    std::string error;
    if (!read_user_settings(user_settings_path(), settings, error))
        return failed_to_start(options, io, error, EXIT_FILE);
    (void)parse_arguments(args, options, out, err, settings);
    const bool uses_radio =
        options.command == Command::read || options.command == Command::program ||
        options.command == Command::verify || (options.command == Command::diff && options.radio);
    const TraceFailuresSaid trace_failures(io.err);
    if (!platform::configure_serial(options.serial, &error))
        return failed_to_start(options, io, error, EXIT_FILE);
    // The workbench's own configuration: the port, and the directories --store saves into.
    start_directory = platform::current_directory();
    program_directory = platform::user_program_directory();
    if (read_configuration(CONFIGURATION_FILE_NAME) == ScreenResult::ok && !options.port_given)
        options.port = configured_port();
    if (uses_radio && !connect_radio(options, &error))
        return failed_to_start(options, io, error, EXIT_FILE);
    // Said by every command until that radio is programmed whole.
    for (const InterruptedTransfer& stop : interrupted_transfers()) {
        io.err << "qn3300: warning: " << interrupted_transfer_words(stop);
        if (stop.operation == "program")
            io.err << " To program it again: qn3300 program " << shell_quoted(stop.workspace)
                   << " --yes";
        io.err << "\n";
    }
    const int status = run_command(options, io);
    io.out.flush();
    if (uses_radio) platform::serial_close();
    return close_trace(status, options, io);
}

int run_command_line(int argc, char** argv) {
    Io io{std::cout, std::cerr, &std::cin,
          platform::standard_input_is_terminal() && platform::standard_error_is_terminal()};
    return run_command_line(std::vector<std::string>(argv + 1, argv + argc), io);
}

}  // namespace qn::cli
