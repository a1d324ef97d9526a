/*
 * Looks entries up through setupterm, which replaces the global cur_term that curses also uses, so
 * both functions save that pointer first and put it back on every path.
 */
#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace qn::platform {

bool terminfo_entry_exists(const char* term_name) {
    TERMINAL* const previous = cur_term;
    int status = 0;
    // fd -1: only the database entry is wanted, not a terminal's modes.
    const bool found = setupterm(term_name, -1, &status) == OK && status == 1;
    // After a failure cur_term may still be the previous terminal, which must not be freed.
    if (found) del_curterm(cur_term);
    set_curterm(previous);
    return found;
}

bool terminfo_addresses_cursor(const char* term_name) {
    TERMINAL* const previous = cur_term;
    int status = 0;
    bool addresses = false;
    if (setupterm(term_name, -1, &status) == OK && status == 1) {
        const char* cup = tigetstr("cup");
        // tigetstr gives null for an absent capability and -1 for a name that is no string
        // capability.
        addresses = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
        del_curterm(cur_term);
    }
    set_curterm(previous);
    return addresses;
}

}  // namespace qn::platform
