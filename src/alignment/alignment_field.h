// What every alignment screen shares: the value field with its slider, the
// idle poll that keeps watching the radio while a field waits for a key,
// the line under the slider and the screens' common texts and keys.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/endings.h"
#include "radiolink/serial_bus.h"
#include "ui/frame.h"
#include "ui/keys.h"
#include "workspace/record.h"

namespace qn {

// How long a field may wait before the radio is asked for its state again.
inline constexpr std::int64_t ALIGNMENT_POLL_INTERVAL_US = 5'000'000;

inline constexpr std::string_view ALIGNMENT_PROMPT =
    "Use \x18\x19 Keys to Adjust Value.|Use <ENTER> Key to Go to Next Feature.";

// The texts of the bus work and the transmit line that several screens share.
inline constexpr std::string_view PLEASE_WAIT = "Please Wait.";
inline constexpr std::string_view ACCESSING_BUS = "Accessing Serial Bus.";
inline constexpr std::string_view DEVIATION_PROGRAMMED_OK = "Deviation Values Programmed OK.";
inline constexpr std::string_view TX_FREQUENCY_TEMPLATE = "Tx FREQ =   0.00000 MHz";
inline constexpr std::string_view WIDE_TRANSMIT =
    "Inject 1 KHz Tone and adjust Transmit Deviation between 4.5 KHz and 4.8 KHz.";

// The row the radio channel and alignment frequency lines are shown on.
inline constexpr int ALIGNMENT_LINE_ROW = 20;

// The slider's rows and its bar's cells (code page 437).
inline constexpr int SLIDER_NUMBER_ROW = 15, SLIDER_BAR_ROW = 16, SLIDER_LABEL_ROW = 17;
struct SliderForm {
    int cells;       // bar cells, 0 .. cells - 1
    int tick_every;  // a tick on every n-th cell ...
    int first_tick, last_tick;
    int scale;   // marker = ((value - minimum) x scale + 1) / range / 2
    int column;  // of cell 0
};
SliderForm slider_form(int maximum);
// The cell the marker goes in; negative draws none.
int slider_marker_cell(int value, int minimum, int maximum);
// Draws the slider for the value; a value of -1 draws it empty.
void show_value_slider(int value, int minimum, int maximum);

// A number of `width` digits at (row, column) between minimum and maximum,
// kept also in the workspace digits of `text` when one is given.
struct AlignmentField {
    int row = 0, column = 0, width = 0;
    int minimum = 0, maximum = 0;
    const Field* text = nullptr;
};

// Edits the number: Up and Down step by one, PgUp and PgDn by maximum / 10 (when the
// tables give them those actions), a typed number is taken when in range.
// The new value goes into *value, into the workspace digits of `text`, on
// the screen and on the slider. A typed number out of
// range keeps the old value, beeps, says "Value Out of Range." and returns
// Action::out_of_range, except with F10 and Esc, which leave with the old
// value; a stored value left untouched is never refused. The caller sends
// the value when alignment_value_sent says so.
Action edit_alignment_value(ScreenTexts& texts, const AlignmentField& field, int* value,
                            const KeyActionTables& tables);

// Whether the value a field ended with goes to the radio: after every step
// of the arrows, and after a typed value was taken while the screen stays,
// so the radio always runs on the value the field shows.
bool alignment_value_sent(Action action, int before, int after);

// The poll of an idle field: when the radio is next to be asked.
struct AlignmentPoll {
    std::int64_t next_us = 0;
    bool error_shown = false;  // a failed poll's bus error is on the status line

    // The next poll `interval` from now (every value sent restarts it).
    void restart(std::int64_t interval = ALIGNMENT_POLL_INTERVAL_US);
    // Waits on the keyboard until a key is waiting (true) or the poll is
    // due (false). Never spins: the wait blocks with the poll as deadline.
    bool wait_for_key() const;
    // Shows a failing poll's bus error, or clears one shown before.
    void show_result(ScreenTexts& texts, BusResult result);
};

// Row 20: blanked from column 20 over 39 cells, then the text centred on
// column 39.
void show_alignment_line(std::string_view text);

// A number kept as decimal digits in the workspace, modulo `modulus`
// (0: as read).
int workspace_value(const Workspace& ws, Field f, int modulus = 0);

// The service log's line for an alignment write into the codeplug (F8),
// with the workspace's serial and model numbers.
void log_alignment_write(int result);

// One F8 write, block after block or word after word: a signal that comes
// meanwhile waits for the one in progress (platform/endings.h), and no other
// is begun. Held from construction; once the radio is reset, finished()
// logs it, and the program ends when the write goes out of scope.
class AlignmentWrite {
public:
    explicit AlignmentWrite(int count, std::string_view unit = "block");
    // Before each block or word: false once an ending is due.
    bool next();
    // The log line, and for a write stopped part way the record the next
    // start reads. `done`, when given, counts the blocks written elsewhere.
    void finished(int result, int done = -1);

private:
    platform::EndingsHeld hold_;
    int count_;
    std::string_view unit_;
    int begun_ = 0;
    bool stopped_ = false;
};

}  // namespace qn
