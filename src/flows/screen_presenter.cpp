// The screen presenter: the flows' questions and notices as message boxes,
// their progress as the transfer screen's text rows and bar.
#include <cstdio>
#include <map>
#include <string>

#include "core/text.h"
#include "flows/flows.h"
#include "flows/presenter.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "ui/screen.h"
#include "ui/screen_text.h"

namespace qn {
namespace {

// The transfer screen's two text rows: the read flow's start two columns
// further right than the program flow's.
constexpr int TEXT_ROW = 9;
constexpr int DETAIL_ROW = 10;
constexpr int READ_COLUMN = 31;
constexpr int PROGRAM_COLUMN = 29;

// What one message box shows and how its answer is judged. It holds views and owns no text, so
// whatever text and keys point to must outlive the box; string literals and namespace constants
// do.
struct Box {
    std::string_view text;
    // Handed to show_message_box as it stands. The questions that offer "any other key" use "*",
    // while those that name two keys pass a list of just these two.
    std::string_view keys = "*";
    int yes = 0;  // the key that goes on; 0 for a notice
    bool beep = false;
};

// The array has no terminating zero, so the view below must be given its length of 2; built from
// the pointer alone it would run on past the F10 entry.
constexpr char F8_OR_F10_KEYS[] = {char(key::F8), char(key::F10)};
constexpr std::string_view F8_OR_F10(F8_OR_F10_KEYS, 2);

// The built-in wording of a question, with its accepted keys and the key that means yes. A
// rewording replaces the text alone, so keys and yes are still taken from here.
Box question_box(Question question) {
    switch (question) {
        case Question::read_over_unsaved_workspace:
            return {
                " WARNING:  Workspace has Not Been Saved !!!||"
                "READING the Radio Will Replace the Workspace|"
                " with the Contents of the Radio's Codeplug.||"
                "   Press F2 to Read the Radio's Codeplug.|"
                "   Press Any Other Key to Cancel Request.",
                "*", key::F2};
        case Question::retry_read:
            return {
                "   SERIAL BUS COMMUNICATIONS ERROR.||"
                "          Press F2 to Retry.|"
                "Press Any Other Key to Cancel Request.",
                "*", key::F2};
        case Question::program_whole_codeplug:
            return {PROGRAM_CONFIRMATION, "*", key::F8};
        case Question::kx_programmer_needed:
            return {
                "WARNING - An KX programmer is required to program this radio.|"
                "     Programming may cause the radio to be inoperative.||"
                "              Press F8 to continue programming.|"
                "           Press any other key to cancel request.",
                "*", key::F8};
        case Question::dual_call_not_fitted:
            return {
                "WARNING - Dual Call is selected but this is not a Dual Call radio||"
                "        Programming may cause the radio to be inoperative.||"
                "                Press F8 to continue programming.||"
                "              Press any other key to cancel request.",
                "*", key::F8};
        case Question::man_down_needs_front_cover:
            return {
                "WARNING - MAN DOWN requires a special front cover. ||"
                "         Press F8 to continue programming.||"
                "        Press any other key to cancel request.",
                "*", key::F8};
        case Question::bandsplit_mismatch:
            return {
                "WARNING - The workspace bandsplit does not match the radio bandsplit. ||"
                "    Press F8 to continue programming.||"
                "    Press any other key to cancel request.",
                "*", key::F8};
        // The text names two keys, so F8_OR_F10 takes the place of "*". F10 differs from yes and
        // therefore makes ask_on_screen return false.
        case Question::replace_archive:
            return {
                "File Already Exists for this Radio.||   Press F8 to SAVE File ANYWAY.|   "
                "Press F10 to Cancel Request.",
                F8_OR_F10, key::F8};
        // This text is a printf format: question_text fills the first %s from detail.first and the
        // second from detail.second. A text set through reword_question goes through the same
        // call, so it must keep the two placeholders in this order and double a literal percent
        // sign.
        case Question::replace_changed_archive:
            return {
                "WARNING: This Archive File Was Changed on Disk|"
                "   Since This Workspace Was Loaded or Saved.||"
                "   Loaded or Saved:  %s|"
                "   Changed on Disk:  %s||"
                "   Press F8 to SAVE File ANYWAY.|"
                "   Press F10 to Cancel Request.",
                F8_OR_F10, key::F8};
        case Question::program_alignment_values:
            return {
                "PROGRAM VALUES Will Replace the Tx and Ref Dev Values in the Radio|"
                "   with the Transmit and Reference Dev Values in the Workspace|"
                "                        for All Channels.||"
                "             Press F8 to PROGRAM the Radio's Codeplug.|"
                "              Press Any Other Key to Cancel Request.",
                "*", key::F8};
        case Question::program_channel_deviation:
            return {
                "PROGRAM VALUES Will Replace the Tx and Ref Dev Values in the Radio|"
                "    with the Transmit and Reference Dev Values in the Workspace|"
                "                      for the Current Channel.||"
                "             Press F8 to PROGRAM the Radio's Codeplug.|"
                "              Press Any Other Key to Cancel Request.",
                "*", key::F8};
        case Question::program_radio_id:
            return {
                "PROGRAM ID  Will Program the Radio ID in the Radio's Codeplug.||"
                "        Press F8 to PROGRAM the RADIO ID in the Codeplug.|"
                "             Press Any Other Key to Cancel Request.",
                "*", key::F8};
    }
    // A value without a case above gets an empty text, so a new Question needs its own case here.
    return {};
}

// The notices' counterpart of question_box. yes stays 0 because a notice has no answer, and the
// texts here cannot be reworded: the map of replacements is keyed by Question.
Box notice_box(Notice notice) {
    switch (notice) {
        case Notice::fatal_read_error:
            return {
                "   FATAL SERIAL BUS COMMUNICATIONS ERROR.||"
                "Press Any Key to Return to the GET-SAVE Menu."};
        case Notice::no_signalling_front_cover:
            return {
                "WARNING - This front cover version is not capable of Digital Signalling.||"
                "                       Press any key to continue."};
        case Notice::no_singletone_front_cover:
            return {
                "WARNING - This front cover version is not capable of Singletone.||"
                "                   Press any key to continue."};
        case Notice::no_dtmf_front_cover:
            return {
                "WARNING - This front cover version is not capable of DTMF.||"
                "                Press any key to continue."};
        case Notice::no_live_mic_front_cover:
            return {
                "WARNING - This front cover version is not capable of Live Mic. ||"
                "                  Press any key to continue."};
        case Notice::power_cycle_radio:
            return {
                "Please turn the radio off then on |"
                "   to insure proper operation.||"
                "    Press any KEY to Continue."};
        case Notice::low_band_channels_not_programmed:
            return {
                "WARNING - Channels 7 - 99 will not be|"
                "programmed into a 6 channel radio.||"
                "Press any key to continue."};
        case Notice::small_radio_channels_not_programmed:
            return {
                "WARNING - Channels 17 - 99 will not be|"
                "programmed into a 16 channel radio.||"
                "Press any key to continue."};
        case Notice::serial_port_error:
            // Not shown as it stands: flow_box_text passes it through box_with_reason together
            // with detail.first.
            return {"SERIAL PORT ERROR:||Press Any Key To Continue"};
        case Notice::radio_id_not_programmed:
            // The "*" and 0 repeat the defaults because the initialisers go by position, and beep,
            // the last field, can be reached in no other way here.
            return {"PROGRAM RADIO ID FAILED||Press Any Key for Menu.", "*", 0, true};
        case Notice::archive_path_not_found:
            return {
                "WARNING:  Archive Path Not Found|on Currently Mounted Disk Drive.||   Press "
                "Any Key to Continue.",
                "*", 0, true};
        case Notice::archive_backup_not_written:
            return {"ERROR Writing to BACKUP Archive.", "*", 0, true};
        case Notice::radio_backup_not_written:
            // Like the text of transfer_interrupted below, this is just the beginning of the
            // message; flow_box_text appends detail.first to it, and tell_on_screen puts the
            // result in texts.message instead of a box.
            return {BACKUP_FAILED_MESSAGE};
        case Notice::transfer_interrupted:
            return {""};
    }
    return {};
}

// Texts that take the place of the built-in ones, by question. A question without an entry keeps
// its wording from question_box. The map lasts for the whole run, until reword_question or
// restore_question_texts removes entries.
std::map<Question, std::string> reworded;

// Picks the replacement text if there is one, otherwise the built-in one, and then works the
// detail into it. Doing it in this order gives a reworded question its reason or dates too.
// Questions other than the two cases below ignore the detail.
std::string question_text(Question question, const FlowDetail& detail) {
    const auto own = reworded.find(question);
    std::string text =
        own == reworded.end() ? std::string(question_box(question).text) : own->second;
    switch (question) {
        case Question::retry_read:
            return box_with_reason(text, detail.first);
        case Question::replace_changed_archive: {
            char box[512];
            // The std::string temporaries give snprintf zero-terminated text and live until the
            // call has ended, so the c_str() pointers stay valid. The result is cut after 511
            // characters, as the last byte of the buffer is kept for the terminating zero.
            std::snprintf(box, sizeof box, text.c_str(), std::string(detail.first).c_str(),
                          std::string(detail.second).c_str());
            return box;
        }
        default:
            return text;
    }
}

// Turns a box text into one line: splits it at '|', trims the pieces, leaves out empty ones and,
// unless keep_key_lines is set, those that tell which key to press, then joins the rest with
// single blanks. "PROGRAM RADIO ID FAILED||Press Any Key for Menu." becomes "PROGRAM RADIO ID
// FAILED".
std::string words_of(std::string_view text, bool keep_key_lines = false) {
    std::string words;
    std::size_t start = 0;
    // The last piece sets end to the text's size and start to one more, which ends the loop. With
    // <= an empty text, or one that ends in '|', still makes a final pass, whose empty piece is
    // then left out.
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = trim(text.substr(start, end - start));
        // Tested on the trimmed line because the boxes indent these lines to centre them. The
        // match is on the beginning and on these two spellings, so a line that mentions a key
        // further on is kept.
        const bool key_line = line.starts_with("Press") || line.starts_with("press");
        if (!line.empty() && (keep_key_lines || !key_line)) {
            // The blank goes in front of every piece but the first kept one, so the result has
            // none at its end.
            if (!words.empty()) words += ' ';
            words += line;
        }
        start = end + 1;
    }
    return words;
}

// True when the box ended with ScreenResult::ok and the key was the question's yes key. Any other
// key or result counts as a no, so a flow goes on only after a definite answer.
bool ask_on_screen(ScreenTexts& texts, Question question, const FlowDetail& detail) {
    const Box box = question_box(question);
    int key_code = 0;
    // The order matters: && runs the left side first, and it is that call which fills key_code for
    // the comparison on the right.
    return show_message_box(texts, question_text(question, detail), box.keys, &key_code) ==
               ScreenResult::ok &&
           key_code == box.yes;
}

// Two notices are left in texts.message and return before any beep or box; the others are shown as
// a box. The key that closes the box is not asked for, since the caller gets no answer.
void tell_on_screen(ScreenTexts& texts, Notice notice, const FlowDetail& detail) {
    // The program ends right after this one: no key is waited for, and the
    // next start says it again.
    if (notice == Notice::radio_backup_not_written || notice == Notice::transfer_interrupted) {
        // Not worth a box: the message row says it once the flow is over.
        texts.message = flow_box_text(notice, detail);
        return;
    }
    const Box box = notice_box(notice);
    if (box.beep) beep();
    show_message_box(texts, flow_box_text(notice, detail), box.keys);
}

// The phase's name on the transfer screen's text row, padded over what an
// earlier phase left there; a controller phase also names its block below.
void progress_on_screen(const FlowProgress& p) {
    // The two flags are independent: reading chooses the column and the indent of the detail,
    // controller chooses the padding and whether the second row names a block or is blanked.
    const bool reading =
        p.phase == Phase::reading_controller || p.phase == Phase::reading_front_cover;
    const bool controller = p.phase == Phase::reading_controller ||
                            p.phase == Phase::programming_controller ||
                            p.phase == Phase::verifying_controller;
    const int column = reading ? READ_COLUMN : PROGRAM_COLUMN;
    std::string name(phase_name(p.phase));
    // The longest name, PROGRAMMING FRONT COVER, has 23 characters, so both widths cover an
    // earlier name at the same column. VERIFYING CONTROLLER, with 20, gets three blanks. A name
    // longer than the width would be cut by resize.
    name.resize(controller ? 23 : 32, ' ');
    print_at(TEXT_ROW, column, name);
    if (controller) {
        // Both flows put the page at the same column.
        char detail[40];
        // A page is two blocks: block 7 shows as PAGE: 3 BLOCK: 1, from 7 / 2 and 7 % 2. When not
        // reading, two leading blanks move PAGE from column 29 to 31, where the read flow's row
        // begins.
        std::snprintf(detail, sizeof detail, "%sPAGE: %d   BLOCK: %d", reading ? "" : "  ",
                      p.block / 2, p.block % 2);
        print_at(DETAIL_ROW, column, detail);
    } else {
        // Front cover phases have no page or block, so the row is blanked to remove what the
        // controller phase before them wrote there.
        print_at(DETAIL_ROW, column, std::string(32, ' '));
    }
    // Nothing done is an empty bar; 0 of a bar's steps would fill its first cell.
    show_progress(p.done > 0 ? p.done : -1, p.total);
}

// The entries go by position: progress, ask, tell.
const FlowPresenter SCREEN_PRESENTER{progress_on_screen, ask_on_screen, tell_on_screen};
// Never null: it starts at the screen presenter, and use_flow_presenter turns null back into that.
// The flow_ functions below therefore call through it without a test.
const FlowPresenter* presenter = &SCREEN_PRESENTER;

}  // namespace

// Keeps the pointer and does not copy the table, so *p must live as long as it is in use.
// progress, ask and tell must all be set, because they are called untested. Null brings the screen
// presenter back, as reset_flows_state does.
void use_flow_presenter(const FlowPresenter* p) {
    presenter = p ? p : &SCREEN_PRESENTER;
}

void flow_progress(const FlowProgress& progress) {
    presenter->progress(progress);
}

// True means the flow may go on. On false the caller has to stop by itself: read_codeplug, for
// one, returns before it has sent anything to the radio.
bool flow_ask(ScreenTexts& texts, Question question, const FlowDetail& detail) {
    return presenter->ask(texts, question, detail);
}

void flow_tell(ScreenTexts& texts, Notice notice, const FlowDetail& detail) {
    presenter->tell(texts, notice, detail);
}

// The full text with any rewording and detail applied, still with its '|' line breaks and key
// lines; flow_words gives the same without them.
std::string flow_box_text(Question question, const FlowDetail& detail) {
    return question_text(question, detail);
}

// Three notices make use of detail.first, the others ignore the detail. For the two that append it
// nothing is put in between, so a separator has to be part of one of the two pieces.
std::string flow_box_text(Notice notice, const FlowDetail& detail) {
    const std::string_view text = notice_box(notice).text;
    switch (notice) {
        case Notice::serial_port_error:
            return box_with_reason(text, detail.first);
        case Notice::radio_backup_not_written:
        case Notice::transfer_interrupted:
            return std::string(text) + std::string(detail.first);
        default:
            return std::string(text);
    }
}

// For replace_archive with its built-in text this gives "File Already Exists for this Radio.", as
// both lines about F8 and F10 begin with "Press".
std::string flow_words(Question question, const FlowDetail& detail) {
    return words_of(flow_box_text(question, detail));
}

std::string flow_words(Notice notice, const FlowDetail& detail) {
    // These two end in the caller's own detail and are returned unchanged: words_of would break
    // them at a '|' and drop a piece that begins with "Press".
    if (notice == Notice::radio_backup_not_written || notice == Notice::transfer_interrupted)
        return flow_box_text(notice, detail);
    return words_of(flow_box_text(notice, detail));
}

// Joins the lines of a message that has '|' breaks but keeps those that begin with "Press", unlike
// flow_words.
std::string flow_message_line(std::string_view message) {
    return words_of(message, true);
}

// The views point to string literals and stay valid for the whole run. progress_on_screen relies
// on the lengths: a controller phase's name has room for 23 characters, a front cover phase's for
// 32.
std::string_view phase_name(Phase phase) {
    switch (phase) {
        case Phase::reading_controller:
            return "READING CONTROLLER";
        case Phase::reading_front_cover:
            return "READING FRONT COVER";
        case Phase::programming_controller:
            return "PROGRAMMING CONTROLLER";
        case Phase::programming_front_cover:
            return "PROGRAMMING FRONT COVER";
        case Phase::verifying_controller:
            return "VERIFYING CONTROLLER";
        case Phase::verifying_front_cover:
            return "VERIFYING FRONT COVER";
    }
    // An empty name, which progress_on_screen pads to a blank row.
    return {};
}

// An empty text removes the replacement, so the built-in wording returns; for a question that has
// none this changes nothing. The new text should name the same keys as the built-in one, since the
// keys that count do not change with it.
void reword_question(Question question, std::string text) {
    if (text.empty())
        reworded.erase(question);
    else
        reworded[question] = std::move(text);
}

// Drops every replacement at once; from the next call on question_text finds no entry and uses the
// built-in texts.
void restore_question_texts() {
    reworded.clear();
}

}  // namespace qn
