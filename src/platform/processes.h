// Child processes that report to their parent through a pipe: the fleet
// runs each port in one, so that nothing of one port's bus driver, clock or
// simulated radio is shared with another's.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qn::platform {

struct ChildProcess {
    int pid = -1;
    int fd = -1;  // the parent's end: what the child writes with write_to_parent
};

// Forks; the child runs `job` with the pipe's writing end and ends with its
// return value, running no exit handler of the parent's. Buffered standard
// streams are flushed first so that nothing is written twice. False with
// the reason in *error when no child could be made.
bool start_child(const std::function<int(int fd)>& job, ChildProcess& child, std::string* error);

// Writes all of `text`, through interruptions; false when the reader is gone.
bool write_to_parent(int fd, std::string_view text);

// Waits up to `timeout_ms` for any of `fds` to have something to read (or
// its writer gone); the result has a flag per fd. -1 fds are left out.
std::string readable(std::span<const int> fds, int timeout_ms);

// What is there to read now; empty once the writer has closed it (*closed).
std::string read_available(int fd, bool* closed);

// Sends the child a signal (the fleet passes an ending on to its ports).
void signal_child(const ChildProcess& child, int sig);

// Closes the parent's end and reaps the child: its exit status, or 128 +
// the signal that ended it.
int finish_child(ChildProcess& child);

}  // namespace qn::platform
