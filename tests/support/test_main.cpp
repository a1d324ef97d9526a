// The main of every test program: the whole run inside a scratch directory
// that is also its HOME and XDG directories, so no test can read or write
// the user's configuration, and the program state reset around every test.
#include <gtest/gtest.h>

#include "support/harness.h"

namespace {

class ResetAroundEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { qn::test::reset_program_state(); }
    void OnTestEnd(const ::testing::TestInfo&) override { qn::test::reset_program_state(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const qn::test::IsolatedFiles whole_run;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEachTest);
    return RUN_ALL_TESTS();
}
