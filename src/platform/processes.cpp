/*
 * Runs a job in a forked child that reports back through a close-on-exec pipe. The ChildProcess
 * filled by start_child carries the pid and the reading end through the other calls. The parent
 * waits with readable, takes bytes with read_available until that reports the end, and calls
 * finish_child last, because it closes the descriptor and blocks until the child has exited.
 */
#include "platform/processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace qn::platform {

bool start_child(const std::function<int(int fd)>& job, ChildProcess& child, std::string* error) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        if (error) *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        if (error) *error = std::string("fork: ") + std::strerror(errno);
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    // Each side closes the end it does not use. If the parent kept its copy of the writing end,
    // its reads would never see end of file.
    if (pid == 0) {
        ::close(ends[0]);
        const int status = job(ends[1]);
        // _exit does not flush the C++ streams, so what the job printed must go out here.
        std::cout.flush();
        std::cerr.flush();
        ::close(ends[1]);
        ::_exit(status & 0xFF);
    }
    ::close(ends[1]);
    child.pid = pid;
    child.fd = ends[0];
    return true;
}

bool write_to_parent(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may take only part of the text; the rest goes round again.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(std::size_t(n));
    }
    return true;
}

std::string readable(std::span<const int> fds, int timeout_ms) {
    std::vector<pollfd> polled;
    for (int fd : fds) polled.push_back({fd, POLLIN, 0});
    std::string flags(fds.size(), '\0');
    // A timeout and a failed poll look alike to the caller: every flag is 0.
    if (::poll(polled.data(), nfds_t(polled.size()), timeout_ms) <= 0) return flags;
    // A hang-up or error counts as readable, so that the caller goes on to read and learns of the
    // end.
    for (std::size_t k = 0; k < polled.size(); ++k)
        flags[k] = fds[k] >= 0 && (polled[k].revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
    return flags;
}

std::string read_available(int fd, bool* closed) {
    char buffer[4096];
    for (;;) {
        // The pipe is a blocking one, so this waits when it is empty. A read error other than an
        // interruption is reported as closed too.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        *closed = n <= 0;
        return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
    }
}

void signal_child(const ChildProcess& child, int sig) {
    // kill with 0 or -1 would reach a whole process group or every permitted process.
    if (child.pid > 0) ::kill(child.pid, sig);
}

int finish_child(ChildProcess& child) {
    // Closed before the wait: a child still writing to a full pipe then fails instead of blocking
    // forever.
    if (child.fd >= 0) ::close(child.fd);
    child.fd = -1;
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0)
        if (errno != EINTR) return 128;
    child.pid = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by SIGTERM (15) gives 143.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 128;
}

}  // namespace qn::platform
