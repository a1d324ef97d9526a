// Looks a terminal type up in the terminfo database, apart from terminal.cpp
// because <term.h> defines a macro for every capability name.
#pragma once

namespace qn::platform {

// True when the database describes the terminal type. Asked before curses
// starts, because a failed start leaves memory behind.
bool terminfo_entry_exists(const char* term_name);
// True when the terminal type can move the cursor anywhere (not "dumb").
bool terminfo_addresses_cursor(const char* term_name);

}  // namespace qn::platform
