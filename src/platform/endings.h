// How the program ends when it is told to (a signal whose default ends it, a
// terminal that is gone): whatever arrives first, and however many follow,
// the rescue and the terminal's restore run to their end exactly once, and
// the program then ends as that first signal would have ended it. During a
// write to the radio that must not be cut, the ending waits.
#pragma once

namespace qn::platform {

// Installs the handlers of every signal whose default ends the program;
// `interrupt_too` makes SIGINT one of them (the commands: a Ctrl-C ends them,
// as any command; on the workbench it arrives as a key). Idempotent.
void install_ending_handlers(bool interrupt_too);

// Run once as the program ends (nullptr: nothing). Must be
// async-signal-safe: it may run inside a handler.
void set_ending_rescue(void (*rescue)());
void set_ending_restore(void (*restore)());

// Ends the program now as the signal would: the rescue and restore first,
// once; any signal that comes meanwhile waits for them.
[[noreturn]] void end_program(int sig);
// The same, unless a hold is on: then the ending waits as a held signal.
void ask_to_end(int sig);

// Held for the length of a transfer to the radio: a signal that would end the
// program only marks the ending as due (held_ending), so that the block or
// word in progress is finished and the flow stops on its own. When the last
// hold goes with an ending due, the program ends then.
class EndingsHeld {
public:
    EndingsHeld();
    ~EndingsHeld();
    EndingsHeld(const EndingsHeld&) = delete;
    EndingsHeld& operator=(const EndingsHeld&) = delete;
};
// The signal that is waiting for the holds to go; 0 when none is.
int held_ending();
// True while any hold is on.
bool endings_held();
// For tests: the waiting ending is dropped.
void forget_held_ending();

// True while a process of that id exists (this user's or another's).
bool process_exists(int pid);

}  // namespace qn::platform
