// The main of every test program: the whole run inside a scratch directory
// that is also its HOME and XDG directories, and each test inside one of its
// own, so no test can read or write the user's files or find what another
// test left; the program state is reset around every test. The build names
// the reset of the layer the program tests (QN_LAYER_RESET, declared in
// QN_LAYER_RESET_HEADER); the platform's tests have none.
#include <gtest/gtest.h>

#include <optional>

#include "support/harness.h"
#ifdef QN_LAYER_RESET_HEADER
#include QN_LAYER_RESET_HEADER
#endif

namespace {

class EachTestOnItsOwn : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        files_.emplace();
        qn::test::reset_program_state();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        qn::test::reset_program_state();
        files_.reset();
    }
    std::optional<qn::test::IsolatedFiles> files_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const qn::test::IsolatedFiles whole_run;
#ifdef QN_LAYER_RESET
    qn::test::use_layer_reset(QN_LAYER_RESET);
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestOnItsOwn);
    return RUN_ALL_TESTS();
}
