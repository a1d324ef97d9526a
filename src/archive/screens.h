// The Get/Save menu and its two file screens: Get File (browse the archive,
// Show Info, Find File, print the list, load a file) and Save File (customer
// ID and file name, then store).
#pragma once
#include <string_view>

#include "core/results.h"
#include "ui/menu.h"

namespace qn {

// Each returns 46 after Esc; the menu returns 20 after F10, the file
// screens 0.
ScreenOutcome run_get_save_menu(std::string_view title_prefix, ScreenTexts texts);
ScreenOutcome run_get_file_screen(std::string_view title_prefix, ScreenTexts texts);
ScreenOutcome run_save_file_screen(std::string_view title_prefix, ScreenTexts texts);

// What the menu shows after the read-radio screen returned r: a non-zero r
// as a serial bus error, otherwise the message the screen left.
void show_read_radio_result(ScreenResult result, ScreenTexts& texts);
// After the program-radio screen: a positive r as a serial bus error,
// otherwise the message it left (why nothing was programmed).
void show_program_radio_result(ScreenResult result, ScreenTexts& texts);

}  // namespace qn
