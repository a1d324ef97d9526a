/*
 * Draws the value slider, edits one alignment number, and keeps the log and restart record of an
 * F8 write. A screen waits on the poll, lets edit_alignment_value change the number in memory, in
 * the workspace digits, in the field and on the slider, then asks alignment_value_sent whether the
 * radio must hear of it. Nothing here sends a value: that stays with the screen. An AlignmentWrite
 * must be asked through next() before each block, and told through finished() how the write ended.
 */
#include "alignment/alignment_field.h"

#include <algorithm>
#include <string>

#include "flows/interrupted_transfer.h"
#include "platform/clock.h"
#include "radiolink/service_log.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "workspace/buffers.h"

namespace qn {
namespace {

constexpr std::uint8_t BAR_LEFT = 0xC3, BAR_RIGHT = 0xB4, BAR_LINE = 0xC4, BAR_TICK = 0xC1;
constexpr std::uint8_t BAR_MARKER = 0xDB;

constexpr int LINE_BLANK_COLUMN = 20, LINE_BLANK_WIDTH = 39, LINE_CENTRE = 39;

// An empty or reversed range becomes one step wide, so slider_marker_cell never divides by zero.
int effective_maximum(int minimum, int maximum) {
    return maximum - minimum <= 0 ? minimum + 1 : maximum;
}

}  // namespace

SliderForm slider_form(int maximum) {
    // Scale is twice the last cell's index, so the maximum lands on the right end: for 15, (15 x
    // 120 + 1) / 15 / 2 is cell 60 of 61, and each step moves 4 cells.
    if (maximum == 15) return {61, 4, 4, 56, 120, 9};
    if (maximum == 31) return {63, 2, 2, 60, 124, 9};
    return {65, 4, 4, 60, 128, 7};
}

int slider_marker_cell(int value, int minimum, int maximum) {
    const SliderForm form = slider_form(maximum);
    maximum = effective_maximum(minimum, maximum);
    // A value above the maximum is drawn at the right end. One below the minimum is not raised: -1
    // on a range of 0 to 15 gives cell -3, which show_value_slider leaves out.
    value = std::min(value, maximum);
    return ((value - minimum) * form.scale + 1) / (maximum - minimum) / 2;
}

void show_value_slider(int value, int minimum, int maximum) {
    const SliderForm form = slider_form(maximum);
    std::string bar(std::size_t(form.cells), char(BAR_LINE));
    for (int c = form.first_tick; c <= form.last_tick; c += form.tick_every)
        bar[std::size_t(c)] = char(BAR_TICK);
    // The ends go over the line and ticks, and the marker goes in last, so it stays visible on a
    // tick or an end.
    bar.front() = char(BAR_LEFT);
    bar.back() = char(BAR_RIGHT);
    const int marker = slider_marker_cell(value, minimum, maximum);
    if (marker >= 0 && marker < form.cells) bar[std::size_t(marker)] = char(BAR_MARKER);

    const int last = form.column + form.cells - 1;
    const std::string low = std::to_string(minimum);
    const std::string high = std::to_string(effective_maximum(minimum, maximum));
    clear_work_rows(SLIDER_NUMBER_ROW, 3);
    put_text_raw(SLIDER_NUMBER_ROW, form.column, low);
    // Right-aligned, so the last digit of the maximum stands over the last cell of the bar.
    put_text_raw(SLIDER_NUMBER_ROW, last + 1 - int(high.size()), high);
    put_text_raw(SLIDER_BAR_ROW, form.column, bar);
    put_text_raw(SLIDER_LABEL_ROW, form.column, "MIN");
    put_text_raw(SLIDER_LABEL_ROW, last - 2, "MAX");
}

Action edit_alignment_value(ScreenTexts& texts, const AlignmentField& field, int* value,
                            const KeyActionTables& tables) {
    const auto [row, column, width, minimum, maximum, text] = field;
    show_status(texts.status);
    // A negative value is shown as 0, since the digits are made from an unsigned number.
    const std::string old_digits = format_number(unsigned(std::max(*value, 0)), 10, width);
    std::string typed;
    Action action = edit_text_field(texts,
                                    {.row = row,
                                     .column = column,
                                     .max_length = width,
                                     .characters = DECIMAL_DIGIT_CHARS,
                                     .flags = TextFlag::keep_highlight},
                                    typed, old_digits, tables);
    int next = *value;
    bool take = true;
    switch (action) {
        case Action::up:
            next = *value + 1;
            break;
        case Action::down:
            next = *value - 1;
            break;
        case Action::page_up:
            // With a maximum of 31 this is 3, with 15 it is 1.
            next = *value + maximum / 10;
            break;
        case Action::page_down:
            next = *value - maximum / 10;
            break;
        default: {
            const auto typed_number = parse_number(typed, 10);
            // Text that is not a number is refused like one out of range. A step never gets here,
            // so its `take` stays true.
            take = typed_number && *typed_number >= minimum && *typed_number <= maximum;
            if (take) next = int(*typed_number);
        }
    }
    // Only a value typed is checked, and F10 and Esc always leave: the
    // stored value stays as it is.
    const bool untouched = typed == old_digits.substr(0, std::size_t(std::max(width, 0)));
    // Must come before the refusal below: a stored value that is itself out of range would
    // otherwise hold the user in the field.
    if (!take && (untouched || action == Action::exit || action == Action::escape)) {
        put_text_raw(row, column, old_digits);
        show_number_status(texts, action);
        return action;
    }
    // Steps stop at the ends: PgUp from 30 with a maximum of 31 asks for 33 and gets 31.
    if (action == Action::up || action == Action::down || action == Action::page_up ||
        action == Action::page_down)
        next = std::clamp(next, minimum, maximum);
    if (take) {
        *value = next;
        const std::string digits = format_number(unsigned(next), 10, width);
        if (text) set_field(*workspace, *text, digits);
        put_text_raw(row, column, digits);
        show_value_slider(next, minimum, maximum);
    } else {
        put_text_raw(row, column, old_digits);
        action = Action::out_of_range;
        beep();
    }
    show_number_status(texts, action);
    return action;
}

bool alignment_value_sent(Action action, int before, int after) {
    switch (action) {
        case Action::up:
        case Action::down:
        case Action::page_up:
        case Action::page_down:
            // True also when the step was stopped at an end and the value did not change.
            return true;
        case Action::exit:
        case Action::escape:
            return false;  // the screen is left and the radio reset
        default:
            return after != before;
    }
}

void AlignmentPoll::restart(std::int64_t interval) {
    next_us = platform::now_us() + interval;
}

bool AlignmentPoll::wait_for_key() const {
    return key_arrives_before(next_us);
}

void AlignmentPoll::show_result(ScreenTexts& texts, BusResult result) {
    if (result != BusResult::ok) {
        show_serial_bus_error(texts, qn::bus_code(result));
        error_shown = true;
    } else if (error_shown) {
        // Clears only an error this poll put up, so a status from elsewhere survives a good poll.
        texts.status.clear();
        clear_status();
        error_shown = false;
    }
}

void show_alignment_line(std::string_view text) {
    // Blanks columns 20 to 58, so a shorter text leaves nothing of a longer one. A text of 23
    // characters starts at column 28.
    repeat_char(ALIGNMENT_LINE_ROW, LINE_BLANK_COLUMN, ' ', LINE_BLANK_WIDTH);
    put_text_raw(ALIGNMENT_LINE_ROW, LINE_CENTRE - int(text.size()) / 2, text);
}

int workspace_value(const Workspace& ws, Field f, int modulus) {
    const auto n = parse_number(field_text(ws, f), 10);
    const int v = n ? int(*n) : 0;
    // The second addition keeps a negative number in range: -1 modulo 32 gives 31. Text that does
    // not parse counts as 0.
    return modulus > 0 ? ((v % modulus) + modulus) % modulus : v;
}

void log_alignment_write(int result) {
    log_radio_operation({"alignment write", field_text(*workspace, wsf::serial_number),
                         field_text(*workspace, wsf::model_number), "", result});
}

AlignmentWrite::AlignmentWrite(int count, std::string_view unit) : count_(count), unit_(unit) {}

bool AlignmentWrite::next() {
    // Once seen, an ending stays in stopped_, so every later call also refuses.
    if (platform::held_ending() != 0) stopped_ = true;
    if (stopped_) return false;
    ++begun_;
    return true;
}

void AlignmentWrite::finished(int result, int done) {
    const std::string_view serial = field_text(*workspace, wsf::serial_number);
    // begun_ counts the blocks let through by next(), including one whose write failed.
    if (done < 0) done = begun_;
    // An ending that comes after the last block was begun is no interruption: with 2 of 2 begun,
    // the write is logged with its own result.
    if (done < count_ && (stopped_ || platform::held_ending() != 0)) {
        const std::string progress =
            std::string(unit_) + " " + std::to_string(done) + " of " + std::to_string(count_);
        log_radio_interruption({"alignment write", serial,
                                field_text(*workspace, wsf::model_number), "", PROGRAM_INTERRUPTED},
                               progress);
        if (done == 0) return;  // the radio holds what it held
        InterruptedTransfer stop;
        stop.operation = "alignment write";
        stop.progress = progress;
        stop.serial = serial;
        stop.model = field_text(*workspace, wsf::model_number);
        mark_interrupted_transfer(stop, *workspace);
        return;
    }
    log_alignment_write(result);
    // Only a complete success removes an earlier record for this radio; a failed write leaves it
    // in place.
    if (result == bus_code(BusResult::ok)) clear_interrupted_transfer(serial, "alignment write");
}

}  // namespace qn
