// The flow presenter: how the flows that move a codeplug between the radio
// and the workspace show their progress, ask the user and tell him things.
// Questions and notices are named, never texts: the screen presenter draws
// them as boxes with their texts, the command line answers them from its
// options. One presenter is in use at a time; the screen's unless another
// is installed.
//
// A new question (or notice): its value below, its box in
// screen_presenter.cpp and its answer in the command line's presenter. Both
// are switches without a default, so the compiler names whichever is missing.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/frame.h"

namespace qn {

enum class Phase : std::uint8_t {
    reading_controller,
    reading_front_cover,
    programming_controller,
    programming_front_cover,
    verifying_controller,
    verifying_front_cover,
};

// Where a transfer is: the block it is on (controller phases), and `done`
// of `total` steps.
struct FlowProgress {
    Phase phase;
    int block = 0;
    int done = 0;
    int total = 1;
};

// Each question has one answer that goes on; anything else stops.
enum class Question : std::uint8_t {
    read_over_unsaved_workspace,  // READ RADIO over a changed workspace
    retry_read,                   // a block failed its attempts; detail: the port's reason
    program_whole_codeplug,       // PROGRAM RADIO and the alignment screens
    kx_programmer_needed,         // the radio's ROM wants another programmer
    dual_call_not_fitted,
    man_down_needs_front_cover,
    bandsplit_mismatch,
    replace_archive,          // the radio's archive file exists
    replace_changed_archive,  // and changed on disk; detail: then, now
    program_alignment_values,
    program_channel_deviation,
    program_radio_id,
};

// Told, then the flow goes on whatever the user does.
enum class Notice : std::uint8_t {
    fatal_read_error,
    no_signalling_front_cover,
    no_singletone_front_cover,
    no_dtmf_front_cover,
    no_live_mic_front_cover,
    power_cycle_radio,
    low_band_channels_not_programmed,
    small_radio_channels_not_programmed,
    serial_port_error,  // detail: the port's reason
    radio_id_not_programmed,
    archive_path_not_found,
    archive_backup_not_written,
    radio_backup_not_written,  // detail: the reason
    transfer_interrupted,      // detail: what the radio was left with
};

// What some questions and notices carry besides their name.
struct FlowDetail {
    std::string_view first = {}, second = {};
};

// Questions and notices come with the texts of the screen the flow runs on:
// the status line it keeps under a box, the message left for after the flow.
struct FlowPresenter {
    void (*progress)(const FlowProgress& progress);
    // True for the answer that goes on.
    bool (*ask)(ScreenTexts& texts, Question question, const FlowDetail& detail);
    void (*tell)(ScreenTexts& texts, Notice notice, const FlowDetail& detail);
};

// nullptr puts the screen presenter back.
void use_flow_presenter(const FlowPresenter* presenter);

// The calls the flows make.
void flow_progress(const FlowProgress& progress);
bool flow_ask(ScreenTexts& texts, Question question, const FlowDetail& detail = {});
void flow_tell(ScreenTexts& texts, Notice notice, const FlowDetail& detail = {});

// The screen presenter's box texts ('|' between lines), for a presenter that
// words them otherwise.
std::string flow_box_text(Question question, const FlowDetail& detail = {});
std::string flow_box_text(Notice notice, const FlowDetail& detail = {});
// The same as one sentence, without the lines that only say which key to
// press: what a presenter without boxes prints.
std::string flow_words(Question question, const FlowDetail& detail = {});
std::string flow_words(Notice notice, const FlowDetail& detail = {});
// A flow's '|'-separated message (a refusal, a verify difference) as one line.
std::string flow_message_line(std::string_view message);
// The phase as the transfer screen names it.
std::string_view phase_name(Phase phase);

// Another text for a question's box, as a translation would have it; an
// empty text puts the shipped one back. For tests.
void reword_question(Question question, std::string text);
void restore_question_texts();

}  // namespace qn
