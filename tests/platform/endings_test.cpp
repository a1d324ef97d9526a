// Endings by signal: the rescue runs to its end once, whatever follows it,
// and a hold makes the ending wait for the transfer in progress.
#include "platform/endings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace qn::platform {
namespace {

int record_fd = -1;

// What ran, in order, in a file the parent reads once the child has ended.
void note(const char* what) {
    const std::size_t n = std::strlen(what);
    if (::write(record_fd, what, n) != ssize_t(n)) std::_Exit(99);
}

// The kernel's order on a hang-up: SIGHUP and SIGCONT come while the rescue
// started by the lost input (or a first signal) is still writing.
void rescue_interrupted_by_more_signals() {
    note("rescue-begun ");
    raise(SIGHUP);
    raise(SIGCONT);
    raise(SIGHUP);
    raise(SIGTERM);
    note("rescue-done ");
}
void restore() {
    note("restored ");
}

class Endings : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        record_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
        ASSERT_GE(record_fd, 0);
    }
    void TearDown() override { ::close(record_fd); }
    std::string record() const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The child sets itself up: handlers, rescue and restore.
    static void arm(bool interrupt_too) {
        install_ending_handlers(interrupt_too);
        set_ending_rescue(rescue_interrupted_by_more_signals);
        set_ending_restore(restore);
    }
    const std::string path = "endings.record";
};

TEST_F(Endings, EverySignalThatEndsTheProgramRescuesOnceAndEndsAsTheFirst) {
    struct Case {
        int sig;
        bool interrupt_too;
    };
    for (const Case c :
         {Case{SIGHUP, false}, Case{SIGTERM, false}, Case{SIGQUIT, false}, Case{SIGUSR1, false},
          Case{SIGUSR2, false}, Case{SIGALRM, false}, Case{SIGINT, true}}) {
        SCOPED_TRACE(c.sig);
        ASSERT_EQ(::ftruncate(record_fd, 0), 0);
        EXPECT_EXIT(
            {
                arm(c.interrupt_too);
                raise(c.sig);
                note("went-on ");
                std::_Exit(0);
            },
            testing::KilledBySignal(c.sig), "");
        EXPECT_EQ(record(), "rescue-begun rescue-done restored ");
    }
}

TEST_F(Endings, TheLostTerminalEndsAsAHangUpAfterTheWholeRescue) {
    EXPECT_EXIT(
        {
            arm(false);
            end_program(SIGHUP);
        },
        testing::KilledBySignal(SIGHUP), "");
    EXPECT_EQ(record(), "rescue-begun rescue-done restored ");
}

TEST_F(Endings, UnderAHoldTheEndingWaitsForTheLastHoldToGo) {
    EXPECT_EXIT(
        {
            arm(true);
            {
                const EndingsHeld transfer;
                {
                    const EndingsHeld block;
                    raise(SIGINT);
                    raise(SIGTERM);
                }
                note(held_ending() == SIGINT ? "block-done " : "wrong ");
            }
            note("went-on ");
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
    EXPECT_EQ(record(), "block-done rescue-begun rescue-done restored ");
}

}  // namespace
}  // namespace qn::platform
