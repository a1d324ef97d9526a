// Modify Radio ID: the three fields and their rules on screen, and what
// programming the ID does to the simulated radio and to the workspace.
#include "archive/modify_radio_id.h"

#include <gtest/gtest.h>

#include <cstring>

#include "archive/archive_support.h"
#include "codeplug/block_checks.h"
#include "core/configuration.h"
#include "flows/flow_support.h"
#include "platform/files.h"
#include "radiolink/serial_bus.h"
#include "radiolink/service_log.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

// Runs the Modify Radio ID screen with scripted keys against a simulated radio. Each test sets the
// identity in the workspace, queues its keys and then calls modify(), which plays them all. On the
// way the helpers note the prompt, the cursor row and the message rows in vectors, which are
// compared after the screen has ended. Programming is then judged by its traces: the memory of the
// simulated controller, the blocks sent, the workspace and the service log.
constexpr std::string_view CUSTOMER_PROMPT = "Modify Customer ID (Optional)";
constexpr std::string_view MODEL_PROMPT = "Modify Model Number (Optional)";
constexpr std::string_view SERIAL_PROMPT = "Correct INVALID Serial Number";
// The bars separate the lines of the box. The text goes through normalised() before it is compared
// with what answer_box collected.
constexpr std::string_view PROGRAM_BOX =
    "PROGRAM ID  Will Program the Radio ID in the Radio's Codeplug.||"
    "Press F8 to PROGRAM the RADIO ID in the Codeplug.|Press Any Other Key to Cancel Request.";

// Where the editor is: the prompt's first line and the cursor's row.
struct Place {
    std::string prompt;
    int row;
    // Equality lets a whole vector of places be compared in one EXPECT_EQ, and the stream operator
    // below makes a mismatch readable.
    bool operator==(const Place&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Place& p) {
    return o << p.prompt << " @" << p.row;
}

// Prompt and row are read separately, so a cursor that moves without its prompt shows up. The
// customer ID is on row 10, the model number on row 12 and the serial number on row 14.
Place place() {
    return {prompt_line(0), platform::screen_state().cursor_row};
}

class ModifyRadioIdTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        configuration.help_path = QN_HELP_DIR;
        radio = put_in_radio("default.img");
        // Cleared last, so that pc_bytes() and blocks_of() count what the test itself causes and
        // nothing from the setup.
        sim::clear_logs();
    }

    ScreenResult modify() {
        return run(
            [this] { return open_screen(run_modify_radio_id, "GET-SAVE", FlowTest::texts); });
    }
    // Notes where the editor is, then gives the key.
    void at(int key_code) {
        script_action([this, key_code] {
            places.push_back(place());
            return key_code;
        });
    }
    // Notes the message rows (the second is the status line), then gives the key.
    void texts_then(int key_code) {
        script_action([this, key_code] {
            texts.push_back(message_line() + "|" + status_line());
            return key_code;
        });
    }
    // Notes where the editor is and the message rows, then gives the key.
    void note(int key_code) {
        script_action([this, key_code] {
            const Place p = place();
            notes.push_back(p.prompt + " @" + std::to_string(p.row) + " [" + message_line() + "|" +
                            status_line() + "]");
            return key_code;
        });
    }
    void set_identity(std::string_view customer, std::string_view model, std::string_view serial) {
        set_field(ws(), wsf::customer_id, customer);
        set_field(ws(), wsf::model_number, model);
        set_field(ws(), wsf::serial_number, serial);
    }
    std::string radio_text(int at, int length) const {
        return std::string(reinterpret_cast<const char*>(sim::controller_memory()) + at,
                           std::size_t(length));
    }
    std::string workspace_text(Field f) { return std::string(field_text(ws(), f)); }

    RadioMemory radio;
    std::vector<Place> places;
    std::vector<std::string> texts;
    std::vector<std::string> notes;
};

TEST(SerialNumberValid, TenLettersOrDigitsWithAKnownPrefix) {
    struct Case {
        std::string_view serial;
        bool valid;
    };
    const Case cases[] = {
        {"7510000000", true},
        {"7490000000", true},
        {"5460000001", true},
        {"751ABCDEFG", true},
        {"751abcdefg", true},
        {"751000000", false},
        {"75100000000", false},
        {"7520000000", false},
        {"751000000 ", false},
        {"751-000000", false},
        {"", false},
        {"          ", false},
        {std::string_view("751000\0"
                          "000",
                          10),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(serial_number_valid(c.serial), c.valid) << c.serial;
}

// The service log's newest line.
std::string last_log_line() {
    const std::string log = read_whole_file(service_log_path());
    // The last line break ends the newest line and the one before it marks the start. In "a\nbc\n"
    // the breaks are at 1 and 4, so the result is the two characters from 2, "bc". Text after the
    // last break is not counted as a line.
    const std::size_t end = log.find_last_of('\n');
    if (end == std::string::npos) return "";
    // With a single line in the log there is no earlier break, and the line starts at 0.
    const std::size_t start = log.find_last_of('\n', end - 1);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1));
}

TEST_F(ModifyRadioIdTest, AValidSerialNumberIsReadOnly) {
    set_identity("ACME", "MODEL", "7510000000");
    at(key::ENTER);
    script_action([] {
        expect_golden_screen("modify_radio_id");
        return key::ENTER;
    });
    at(key::SHIFT_TAB);
    at(key::END);
    at(key::HOME);
    at(key::F10);
    EXPECT_EQ(modify(), ScreenResult::ok);
    const std::vector<Place> expected = {
        {std::string(CUSTOMER_PROMPT), 10}, {std::string(CUSTOMER_PROMPT), 10},
        {std::string(MODEL_PROMPT), 12},    {std::string(MODEL_PROMPT), 12},
        {std::string(CUSTOMER_PROMPT), 10},
    };
    EXPECT_EQ(places, expected);
    EXPECT_EQ(pc_bytes(), 0);
}

TEST_F(ModifyRadioIdTest, AnInvalidSerialNumberHoldsTheCursorUntilItHasTenCharacters) {
    const std::string serial_field = std::string(SERIAL_PROMPT) + " @14 ";
    const std::string customer_field = std::string(CUSTOMER_PROMPT) + " @10 ";

    set_identity("", "", "");
    note(key::F10);  // not even F10 leaves it
    note('7');
    script_text("51123");
    script_keys({key::ENTER});
    // Each edit starts after the prefix.
    script_keys({key::RIGHT, key::RIGHT, key::RIGHT});
    script_text("4567");
    script_keys({key::ENTER});
    note(key::F10);
    EXPECT_EQ(modify(), ScreenResult::ok);
    EXPECT_EQ(notes,
              (std::vector<std::string>{serial_field + "[|]",
                                        serial_field + "[Serial Number Must Be 10 Digits Long.|]",
                                        customer_field + "[|]"}));
    EXPECT_EQ(workspace_text(wsf::serial_number), "7511234567");

    notes.clear();
    set_identity("", "", "751 234567");
    note(key::ENTER);
    note('9');
    script_keys({key::ENTER});
    note(key::ESC);
    EXPECT_EQ(modify(), ScreenResult::escape);
    EXPECT_EQ(notes,
              (std::vector<std::string>{serial_field + "[|]",
                                        serial_field + "[Serial Number Must Not Contain Blanks.|]",
                                        customer_field + "[|]"}));
    EXPECT_EQ(workspace_text(wsf::serial_number), "7519234567");
}

TEST_F(ModifyRadioIdTest, ACorrectedSerialNumberCannotBeChangedAgain) {
    set_identity("", "", "");
    script_text("7510001111");
    script_keys({key::END});  // stays on the serial field, now valid
    script_text("999");
    note(key::ENTER);
    note(key::F10);
    EXPECT_EQ(modify(), ScreenResult::ok);
    EXPECT_EQ(notes, (std::vector<std::string>{std::string(SERIAL_PROMPT) + " @14 [|]",
                                               std::string(CUSTOMER_PROMPT) + " @10 [|]"}));
    EXPECT_EQ(workspace_text(wsf::serial_number), "7510001111");
}

TEST_F(ModifyRadioIdTest, ProgrammingARadioThatHasAValidSerialNumberKeepsIt) {
    set_identity("", "", "7519999999");
    script_text("Fleet 7");
    script_keys({key::ENTER});
    script_text("qn-model");
    script_keys({key::F8});
    std::vector<std::string> boxes;
    answer_box(key::F8, &boxes);
    texts_then(key::F10);
    const std::string before = radio_text(0, CONTROLLER_IMAGE_SIZE);
    EXPECT_EQ(modify(), ScreenResult::ok);

    EXPECT_EQ(boxes, (std::vector<std::string>{normalised(PROGRAM_BOX)}));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Radio ID Programmed OK.|Serial Number Not Programmed."}));
    EXPECT_EQ(workspace_text(wsf::serial_number), "7510004217");  // the radio's
    // The field upper-cases letters as they are typed.
    EXPECT_EQ(workspace_text(wsf::customer_id), "FLEET 7        ");
    EXPECT_EQ(workspace_text(wsf::model_number), "QN-MODEL       ");
    EXPECT_EQ(radio_text(0x1C4, 15) + radio_text(0x1D4, 10) + radio_text(0x1DE, 15),
              "FLEET 7        7510004217QN-MODEL       ");
    EXPECT_EQ(sim::controller_memory()[CUSTOMER_ID_CHECK],
              customer_id_check(sim::controller_memory()));
    EXPECT_EQ(sim::controller_memory()[IDENTITY_CHECK], identity_check(sim::controller_memory()));
    // Nothing else of the codeplug changed.
    const std::string after = radio_text(0, CONTROLLER_IMAGE_SIZE);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const bool identity =
            (i >= 0x1C4 && i <= 0x1D3) || (i >= 0x1DE && i <= 0x1EC) || i == 0x1F4;
        if (!identity) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(blocks_of(0x43), std::vector<int>{3});
    EXPECT_TRUE(ends_with_reset());
    EXPECT_TRUE(workspace_changed(workspace_snapshot, ws()));  // no snapshot taken
    EXPECT_TRUE(
        last_log_line().ends_with(" | 7510004217 | QN-MODEL        | modify radio id | - | 0 OK"))
        << last_log_line();
}

TEST_F(ModifyRadioIdTest, ARadioWithoutAValidSerialNumberGetsTheWorkspaces) {
    std::memset(sim::controller_memory() + 0x1D4, ' ', 10);
    set_identity("CUSTOMER", "MODEL", "5460001111");
    script_keys({key::F8});
    answer_box(key::F8);
    texts_then(key::F10);
    EXPECT_EQ(modify(), ScreenResult::ok);
    EXPECT_EQ(texts, (std::vector<std::string>{"Radio ID Programmed OK.|"}));
    EXPECT_EQ(radio_text(0x1D4, 10), "5460001111");
    EXPECT_EQ(sim::controller_memory()[IDENTITY_CHECK], identity_check(sim::controller_memory()));
}

TEST_F(ModifyRadioIdTest, ProgrammingThatDoesNotHappen) {
    // Cancelled in the box: nothing sent.
    set_identity("CUSTOMER", "MODEL", "7510000000");
    script_keys({key::F8, key::F10});
    texts_then(key::F10);
    EXPECT_EQ(modify(), ScreenResult::ok);
    EXPECT_EQ(pc_bytes(), 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"|"}));

    // A serial number of the right form with another prefix, on a radio
    // that has none: refused, nothing written, the serial field stays.
    std::memset(sim::controller_memory() + 0x1D4, ' ', 10);
    set_identity("CUSTOMER", "MODEL", "1234567890");
    script_keys({key::F8});
    answer_box(key::F8);
    note(key::F10);
    EXPECT_EQ(modify(), ScreenResult::ok);
    // The second line of the message shares its row with the status line,
    // whose clearing by the field's edit gives it back.
    EXPECT_EQ(notes, (std::vector<std::string>{std::string(SERIAL_PROMPT) +
                                               " @14 [Invalid SERIAL NUMBER.|(749/751 + seven "
                                               "digits)]"}));
    EXPECT_TRUE(acted_on(0x43).empty());
    EXPECT_TRUE(ends_with_reset());

    // The radio does not answer: the bus error on the status line.
    set_identity("CUSTOMER", "MODEL", "7510000000");
    sim::clear_logs();
    sim::faults().no_answer = true;
    texts.clear();
    script_keys({key::F8});
    answer_box(key::F8);
    texts_then(key::F10);
    EXPECT_EQ(modify(), ScreenResult::ok);
    EXPECT_EQ(texts, (std::vector<std::string>{"|SERIAL BUS ACCESS ERROR 001!!!"}));
    EXPECT_TRUE(acted_on(0x43).empty());
}

TEST_F(ModifyRadioIdTest, AWriteThatFailsSaysSo) {
    set_identity("CUSTOMER", "MODEL", "7510000000");
    sim::faults().withheld_acks = 1000;  // reads go through, writes are never acknowledged
    std::vector<std::string> boxes;
    script_keys({key::F8});
    answer_box(key::F8);
    answer_box(key::ENTER, &boxes);
    texts_then(key::F10);
    const long bells = platform::bell_count();
    EXPECT_EQ(modify(), ScreenResult::ok);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"PROGRAM RADIO ID FAILED||Press Any Key for Menu."}));
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{"SERIAL BUS ACCESS ERROR!!!|Data Transfer Not Completed."}));
    EXPECT_GT(platform::bell_count(), bells);
    EXPECT_TRUE(ends_with_reset());
    EXPECT_TRUE(last_log_line().ends_with(" | modify radio id | - | 9 no acknowledge"))
        << last_log_line();
}

TEST_F(ModifyRadioIdTest, HelpAndKeysWithoutUse) {
    set_identity("CUSTOMER", "MODEL", "7510000000");
    script_keys({key::PAGE_DOWN});
    texts_then(key::F1);
    script_action([] {
        EXPECT_EQ(trimmed(text_at(6, 1, 20)), "MODIFY RADIO ID");
        EXPECT_EQ(title_text(), "GET-SAVE/MODIFY RADIO ID/HELP");
        return key::F10;
    });
    texts_then(key::F1);
    script_keys({key::ESC});  // Esc in the help leaves the screen too
    EXPECT_EQ(modify(), ScreenResult::escape);
    EXPECT_EQ(texts, (std::vector<std::string>{"|Not a Valid Entry.", "|"}));
}

}  // namespace
}  // namespace qn::test
