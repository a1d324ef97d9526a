// Whatever a help file holds and whatever keys are pressed (printing too),
// the help viewer ends once the keys run out and F10 / Esc are pressed, and
// it never draws over the lines of the screen frame. Input: the printer's
// state, a key count, that many keys, then the help files' text (all four
// files of the request hold it).
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/configuration.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"
#include "ui/frame.h"
#include "ui/help.h"

namespace {

using namespace qn;
using platform::ScreenState;

constexpr int KEYS[] = {key::PAGE_UP, key::PAGE_DOWN, key::HOME, key::END, key::F1,    key::F2,
                        key::F5,      key::F9,        key::F10,  key::ESC, key::ENTER, 'x',
                        key::UP,      key::DOWN,      key::F3,   key::TAB};
constexpr int KEY_KINDS = sizeof KEYS / sizeof KEYS[0];
// Keys asked for after the script: far more than any depth of nested viewers
// needs to be left with F10 and Esc.
constexpr int SPARE_KEYS = 64;

std::string directory;
const std::uint8_t* script = nullptr;
std::size_t script_left = 0;
int spare_keys = 0;
int printer_state = platform::PRINTER_STATUS_READY;
// The frame's line cells as draw_screen_frame leaves them.
bool is_frame_line[platform::SCREEN_ROWS][platform::SCREEN_COLS];
ScreenState frame;

bool is_line_character(std::uint8_t c) {
    return c >= 0xB3 && c <= 0xDA;
}

void check_frame() {
    const ScreenState& now = platform::screen_state();
    for (int r = 0; r < platform::SCREEN_ROWS; ++r) {
        for (int c = 0; c < platform::SCREEN_COLS; ++c) {
            if (is_frame_line[r][c] && !(now.cells[r][c] == frame.cells[r][c])) {
                std::fprintf(stderr,
                             "the frame's line at row %d, column %d was overwritten with 0x%02X\n",
                             r, c, now.cells[r][c].ch);
                std::abort();
            }
        }
    }
}

int wait_key() {
    check_frame();
    if (script_left > 0) {
        --script_left;
        return KEYS[*script++ % KEY_KINDS];
    }
    if (++spare_keys > SPARE_KEYS) {
        std::fprintf(stderr, "the viewer does not end with F10 and Esc\n");
        std::abort();
    }
    return spare_keys % 2 ? key::F10 : key::ESC;
}
bool key_waiting() {
    return false;
}
void discard_waiting() {}

int printer_status() {
    return printer_state;
}
int printer_send(std::uint8_t) {
    return printer_state == platform::PRINTER_STATUS_READY ? platform::PRINTER_SENT
                                                           : platform::PRINTER_FAILED;
}
void printer_begin_job() {}
bool printer_end_job(bool (*)()) {
    return printer_state == platform::PRINTER_STATUS_READY;
}
std::string printer_problem() {
    return printer_state == platform::PRINTER_STATUS_READY ? "" : "out of paper";
}

void set_up() {
    char pattern[] = "/tmp/qn_help_fuzz_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    directory = pattern;
    configuration.help_path = directory + "/";
    platform::use_clock(platform::virtual_clock());
    // Both seams keep the backend they are given.
    static const platform::KeyboardBackend keyboard{wait_key, key_waiting, discard_waiting,
                                                    nullptr};
    static const platform::PrinterBackend printer{printer_status, printer_send, printer_begin_job,
                                                  printer_end_job, printer_problem};
    platform::use_keyboard(keyboard);
    platform::use_printer_backend(printer);
    draw_screen_frame();
    frame = platform::screen_state();
    for (int r = 0; r < platform::SCREEN_ROWS; ++r) {
        for (int c = 0; c < platform::SCREEN_COLS; ++c)
            is_frame_line[r][c] = is_line_character(frame.cells[r][c].ch);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (directory.empty()) set_up();
    if (size < 2) return 0;
    printer_state = data[0] % 2 ? platform::PRINTER_STATUS_READY : platform::PRINTER_OUT_OF_PAPER;
    script_left = std::min<std::size_t>(data[1], size - 2);
    script = data + 2;
    spare_keys = 0;
    const std::size_t text = 2 + script_left;
    for (const char* name : {"MAINM.HLP", "MOREM.HLP", "MAINK.HLP", "OTHER.HLP"}) {
        std::ofstream(directory + "/" + name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + text),
                   static_cast<std::streamsize>(size - text));
    }
    ScreenTexts texts;
    show_help(texts, "MAINM.HLP", "MOREM.HLP", "MAINK.HLP", "OTHER.HLP", "MAIN/HELP", "");
    check_frame();
    return 0;
}
