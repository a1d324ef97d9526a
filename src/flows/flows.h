// READ RADIO and PROGRAM RADIO, the Get/Save menu's two flows that move a
// whole codeplug between the radio and the workspace, each on a screen of its
// own with a progress bar. Both work on the process buffers
// (workspace/buffers.h) and end by resetting the radio.
//
// They speak to the user only through the flow presenter (presenter.h).
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_layout.h"
#include "core/results.h"
#include "radiolink/serial_bus.h"
#include "ui/frame.h"
#include "workspace/record.h"

namespace qn {

// The box of Question::program_whole_codeplug, before anything writes the
// whole codeplug: PROGRAM RADIO and the alignment screens that program it.
inline constexpr std::string_view PROGRAM_CONFIRMATION =
    "PROGRAMMING the Radio Will Replace the Contents of the Radio's|"
    "     Codeplug with the Current Contents of the Workspace.||"
    "          Press F8 to PROGRAM the Radio's Codeplug.|"
    "           Press Any Other Key to Cancel Request.";

// The message row's words when a radio backup could not be written; the
// reason follows.
inline constexpr std::string_view BACKUP_FAILED_MESSAGE = "ERROR Writing Radio Backup: ";

// Slots a 16-slot radio of the low band really has (see
// small_radio_slot_count).
inline constexpr int LOW_BAND_SMALL_RADIO_SLOTS = 6;

// READ RADIO: BusResult::ok on success or when the user cancels, else the bus
// result for the caller to show with show_serial_bus_error. A front cover that does not
// answer is no failure; a front-cover word that fails returns its code, and
// the workspace then holds the decoded controller data, counted as saved.
BusResult read_codeplug(ScreenTexts& texts, std::string_view title_prefix);
// The same for the Get/Save menu, the code as a number.
int read_radio(ScreenTexts& texts, std::string_view title_prefix);

// What PROGRAM RADIO read from the radio just before writing to it, for the
// read before programming to take rather than ask the radio again.
struct ProgramReadings {
    std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE> controller{};
    std::bitset<CONTROLLER_BLOCKS> blocks;  // those of `controller` read
    bool rom_version_read = false;
    std::uint8_t rom_version = 0;  // as read_rom_version gives it
};

// The read flow's transfer alone, into controller_image and
// front_cover_image with the progress bar, nothing decoded; the blocks in
// `readings` are taken from there. *front_cover is false when none
// answered (no failure).
BusResult read_radio_images(ScreenTexts& texts, bool* front_cover,
                            const ProgramReadings* readings = nullptr);

// The read flow's decoding of a controller image it has read: the 2.5 s
// pause, the radio's ROM version asked for over the bus, then the image.
// A ROM version in `readings` was read moments before: neither the pause
// nor the question is repeated.
void decode_controller_from_radio(ConstControllerImage image, Workspace& ws,
                                  const ProgramReadings* readings = nullptr);

// Controller blocks and front-cover words, as a program writes or reads
// back some of them.
struct CodeplugParts {
    std::bitset<CONTROLLER_BLOCKS> blocks;
    std::bitset<FRONT_COVER_WORDS> words;
    bool any() const { return blocks.any() || words.any(); }
};

// What a program wrote: `first` from the workspace, `repair` what the
// read-back then found different and wrote again. `blocks` is the radio's
// block count and `words` whether its front cover answered, so that the
// text can say how much of the radio that was.
struct ProgramWrites {
    CodeplugParts first, repair;
    int blocks = 0;
    bool words = false;
};
// "blocks written: 2-3 (2 of 12); words written: none (0 of 64)", then, when
// the read-back wrote again, "; written again after the read-back: blocks 7,
// words none".
std::string program_writes_text(const ProgramWrites& writes);

// How PROGRAM RADIO ended. `code` is 0 on success or when the user
// cancelled, result_code(ScreenResult::nothing_to_do) (-1) when it refused with the reason in
// `message`, else a bus result code. `written`: every block and word due
// went out (so that a failure after it was in the read-back);
// `verify_failed`: the read-back found the codeplug not kept, even after
// writing again what differed, `message` naming the block or word (its
// result_code(ScreenResult::nothing_to_do) then means programmed, not refused).
struct ProgramResult {
    int code = result_code(ScreenResult::ok);
    std::string message;
    bool written = false;
    bool verify_failed = false;
    ProgramWrites writes;
    // A signal stopped it between two blocks or words; the program ends
    // once the caller lets go of it (platform/endings.h).
    bool interrupted = false;
};
// Leaves the size class, the channel count and, on a 16-slot radio, the
// fitted channel table in the workspace; takes no snapshot.
//
// With verify_after_programming on, a radio whose content this run knows
// (known_radios.h) gets only the blocks and words that differ from it;
// then the whole radio is read back and compared with the workspace's
// images, and whatever differs is written and read back once more. With
// it off, or the content unknown, or program_everything on, every block and
// word is written.
ProgramResult program_codeplug(ScreenTexts& texts, std::string_view title_prefix);
extern bool verify_after_programming;
extern bool program_everything;
// The same for the Get/Save menu: the code, the message put in the screen's
// texts for the menu to show.
int program_radio(ScreenTexts& texts, std::string_view title_prefix);

// PROGRAM VALUES of the alignment screens: asks first (RADIO_CANCELLED,
// nothing sent, unless confirmed), then write_alignment_blocks.
// *blocks_written, when given, counts the blocks that went out.
int program_alignment_values(ScreenTexts& texts, std::uint8_t* image,
                             int* blocks_written = nullptr);

// The bar on rows 14 and 15: cells 0 .. current x 60 / total filled; a
// current of -1 draws it empty.
void show_progress(int current, int total);

// The frame both flows run in: the title, "Please Wait." and "Accessing
// Serial Bus.".
void draw_transfer_screen(std::string_view title);

// The slots a 16-slot radio programs: 16, or on the low band (`band` "L")
// LOW_BAND_SMALL_RADIO_SLOTS.
int small_radio_slot_count(const Workspace& ws);

// Rearranges the channel table of a workspace whose `channel_capacity` is "S"
// for the radio's fixed channel positions: a channel moves up to the slot its
// label names, every slot up to small_radio_slot_count is filled (a gap takes
// a copy of the nearest channel below it, leading gaps the first channel),
// the table is sorted and labelled 1, 2, 3, ...; when channels remain beyond
// those slots the presenter is told they will not be programmed.
void fit_channels_to_small_radio(ScreenTexts& texts, Workspace& ws);

}  // namespace qn
