// PROGRAM VALUES of the alignment screens: the question first, then the
// blocks with their checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug/block_checks.h"
#include "flows/flows.h"
#include "flows/presenter.h"
#include "radiolink/radio_commands.h"
#include "radiolink/sim_fixture.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

class AlignmentValuesTest : public SimBusTest {
protected:
    ScreenTexts texts;  // the texts the test runs the screen parts with
    std::uint8_t image[1536]{};
};

TEST_F(AlignmentValuesTest, AskedFirstAndNothingSentUnlessConfirmed) {
    sim::controller_memory()[0x74] = 0x40;
    ASSERT_EQ(read_alignment_blocks(image), BusResult::ok);
    sim::clear_logs();
    texts.status = "Value Out of Range.";
    script_keys({key::F2});
    int r = -1;
    ASSERT_TRUE(run_scripted([&] { r = program_alignment_values(texts, image); }));
    EXPECT_EQ(r, RADIO_CANCELLED);
    EXPECT_TRUE(sim::wire_log().empty());
    // The question's box gives the screen's status line back.
    EXPECT_EQ(status_line(), "Value Out of Range.");
}

TEST_F(AlignmentValuesTest, ConfirmedTheChecksAreRecomputedAndTheBlocksWritten) {
    sim::controller_memory()[0x74] = 0x40;
    ASSERT_EQ(read_alignment_blocks(image), BusResult::ok);
    image[0x1A5] = 0x21;  // a slot-3 deviation
    image[0x1ED] = 0x13;  // a wide deviation value
    image[0x545] = 0x0C;  // a slot-20 deviation
    sim::clear_logs();
    std::string box;
    script_action([&] {
        box = screen_text();
        return key::F8;
    });
    int r = -1;
    ASSERT_TRUE(run_scripted([&] { r = program_alignment_values(texts, image); }));
    EXPECT_NE(box.find("PROGRAM VALUES Will Replace the Tx and Ref Dev Values in the Radio"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("Press F8 to PROGRAM the Radio's Codeplug."), std::string::npos);
    EXPECT_EQ(r, bus_code(BusResult::ok));
    EXPECT_EQ(blocks_moved(0x43), (std::vector<int>{3, 10, 11}));
    const std::uint8_t* radio = sim::controller_memory();
    EXPECT_EQ(radio[0x1A5], 0x21);
    EXPECT_EQ(radio[0x545], 0x0C);
    EXPECT_EQ(radio[0x1C3], low_deviation_check(radio));
    EXPECT_EQ(radio[0x1F4], identity_check(radio));
    EXPECT_EQ(radio[0x5E5], high_deviation_check(radio));
    auto ops = opcodes_acted_on();
    EXPECT_EQ(std::vector<std::uint8_t>(ops.end() - 3, ops.end()),
              (std::vector<std::uint8_t>{0xFE, 0x58, 0x44}));
}

// The screen presenter draws a question in the words it is given; the key
// that goes on stays the question's own.
TEST_F(AlignmentValuesTest, AQuestionWordedOtherwiseKeepsItsKey) {
    reword_question(Question::program_alignment_values, "All deviations into the radio?");
    sim::controller_memory()[0x74] = 0x00;
    ASSERT_EQ(read_alignment_blocks(image), BusResult::ok);
    for (int key : {key::ENTER, key::F8}) {
        SCOPED_TRACE(key);
        sim::clear_logs();
        std::string box;
        script_action([&] {
            box = screen_text();
            return key;
        });
        int r = -1;
        ASSERT_TRUE(run_scripted([&] { r = program_alignment_values(texts, image); }));
        EXPECT_NE(box.find("All deviations into the radio?"), std::string::npos) << box;
        EXPECT_EQ(box.find("PROGRAM VALUES"), std::string::npos) << box;
        EXPECT_EQ(r, key == key::F8 ? bus_code(BusResult::ok) : RADIO_CANCELLED);
        EXPECT_EQ(blocks_moved(0x43), key == key::F8 ? std::vector<int>{3} : std::vector<int>{});
    }
}

}  // namespace
}  // namespace qn::test
