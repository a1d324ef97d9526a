// edit_number_field and edit_decimal_field.
#include "editor_fixture.h"

namespace qn {
namespace {

using test::status_line;

// Checks how the two numeric editors turn typed digits into a value, and when they refuse one. The
// tests queue keys and then call the edit helper of their class, which runs the editor in the
// scripted environment and returns the action, the number and the digit text together. The integer
// field checks range and step as it is left, and its arrows can step the value. The decimal field
// keeps its digits without the point and lets flags decide which extra keys end it.
constexpr int ROW = 12, COL = 30;

struct NumberSetup {
    int width = 3;
    std::uint16_t minimum = 0, maximum = 255, step = 1;
    int radix = 10;
    Flags<NumberFlag> flags = {};
    std::string_view step_message = "";
};

struct NumberEdit {
    Action action{-1};
    std::uint16_t value = 0;
    std::string digits;
};

class NumberFieldTest : public test::EditorTest {
protected:
    // Runs the field on a copy of the digits; value starts as a sentinel so a
    // test sees whether the field read the text.
    NumberEdit edit(const NumberSetup& n, std::string_view digits) {
        NumberEdit e;
        e.digits = std::string(digits);
        e.value = 0xEEEE;
        put_text_raw(ROW, COL, digits);
        EXPECT_TRUE(test::run_scripted([&] {
            e.action = edit_number_field(texts,
                                         {.row = ROW,
                                          .column = COL,
                                          .width = n.width,
                                          .minimum = n.minimum,
                                          .maximum = n.maximum,
                                          .step = n.step,
                                          .radix = n.radix,
                                          .flags = n.flags,
                                          .step_message = n.step_message},
                                         e.value, e.digits.data(), tables);
        }));
        EXPECT_EQ(e.digits.size(), digits.size()) << "digit text overrun";
        return e;
    }
};

TEST_F(NumberFieldTest, TypedNumberTakenInRange) {
    struct Case {
        NumberSetup setup;
        std::string_view old_digits;
        std::string_view typed;
        std::uint16_t value;
        std::string_view digits;
    };
    const Case cases[] = {
        {{}, "100", "255", 255, "255"},
        {{}, "100", "0", 0, "000"},    // overwrite: "000"
        {{}, "100", "2", 200, "200"},  // only the first digit changes
        {{2, 0, 99, 5}, "10", "45", 45, "45"},
        {{3, 0, 0777, 1, 8}, "017", "7", 0717, "717"},
        {{4, 0, 0xFFFF, 1, 16}, "0000", "beef", 0xBEEF, "BEEF"},  // upper case stored
        {{4, 142, 9940, 142, 10}, "0142", "0284", 284, "0284"},
    };
    for (const Case& c : cases) {
        test::start_headless();
        test::script_text(c.typed);
        keys({key::ENTER});
        const NumberEdit e = edit(c.setup, c.old_digits);
        EXPECT_EQ(e.action, Action::next_field) << c.typed;
        EXPECT_EQ(e.value, c.value) << c.typed;
        EXPECT_EQ(e.digits, c.digits) << c.typed;
        EXPECT_EQ(test::text_at(ROW, COL, int(c.digits.size())), c.digits) << c.typed;
        EXPECT_EQ(status_line(), "") << c.typed;
    }
}

TEST_F(NumberFieldTest, OutOfRangeRestoresTheOldValueWithoutBeep) {
    const long bells = platform::bell_count();
    test::script_text("300");
    keys({key::ENTER});
    const NumberEdit e = edit({}, "100");
    EXPECT_EQ(e.action, Action::out_of_range);
    EXPECT_EQ(e.digits, "100");
    EXPECT_EQ(e.value, 100);  // read from the digit text on entry
    EXPECT_EQ(test::text_at(ROW, COL, 3), "100");
    EXPECT_EQ(status_line(), VALUE_OUT_OF_RANGE);
    EXPECT_EQ(texts.status, VALUE_OUT_OF_RANGE);
    EXPECT_EQ(platform::bell_count(), bells);
}

TEST_F(NumberFieldTest, OnlyATypedNumberIsRefusedAndF10AndEscAlwaysLeave) {
    // A stored number the range or step refuses is left as it is by any
    // key; a typed one is refused by Tab and Enter, dropped by F10 and Esc.
    struct Case {
        NumberSetup setup;
        std::string_view stored, typed;
        int key;
        Action action;
        std::string_view status;
    };
    const NumberSetup unit_id{4, 1, 9999, 1}, fives{2, 0, 95, 5};
    const Case cases[] = {
        {unit_id, "0000", "", key::TAB, Action::next_field, ""},
        {unit_id, "0000", "", key::ENTER, Action::next_field, ""},
        {unit_id, "0000", "", key::F10, Action::exit, ""},
        {unit_id, "0000", "", key::ESC, Action::escape, ""},
        {fives, "12", "", key::TAB, Action::next_field, ""},
        {{3, 0, 255, 1, 10, NumberFlag::step_arrows},
         "300",
         "",
         key::ENTER,
         Action::next_field,
         ""},
        {unit_id, "0000", "000", key::ENTER, Action::next_field, ""},  // the same number again
        {unit_id, "0001", "0000", key::TAB, Action::out_of_range, VALUE_OUT_OF_RANGE},
        {unit_id, "0001", "0000", key::ENTER, Action::out_of_range, VALUE_OUT_OF_RANGE},
        {unit_id, "0001", "0000", key::F10, Action::exit, ""},
        {unit_id, "0001", "0000", key::ESC, Action::escape, ""},
        {fives, "10", "12", key::TAB, Action::not_a_step, "Must Be Divisible by 5."},
        {fives, "10", "12", key::F10, Action::exit, ""},
    };
    for (const Case& c : cases) {
        test::start_headless();
        test::script_text(c.typed);
        keys({c.key});
        NumberSetup setup = c.setup;
        setup.step_message = "Must Be Divisible by 5.";
        const NumberEdit e = edit(setup, c.stored);
        const std::string what = std::string(c.stored) + " typed " + std::string(c.typed) +
                                 " key " + std::to_string(c.key);
        EXPECT_EQ(e.action, c.action) << what;
        EXPECT_EQ(e.digits, c.stored) << what;
        EXPECT_EQ(test::text_at(ROW, COL, int(c.stored.size())), c.stored) << what;
        EXPECT_EQ(status_line(), c.status) << what;
    }
}

TEST_F(NumberFieldTest, NotAMultipleOfTheStepShowsTheStepMessage) {
    test::script_text("12");
    keys({key::ENTER});
    const NumberEdit e = edit({2, 0, 95, 5, 10, {}, "Must Be Divisible by 5."}, "10");
    EXPECT_EQ(e.action, Action::not_a_step);
    EXPECT_EQ(e.digits, "10");
    EXPECT_EQ(e.value, 10);
    EXPECT_EQ(status_line(), "Must Be Divisible by 5.");
}

TEST_F(NumberFieldTest, OctalFieldRefusesEightAndNine) {
    const long bells = platform::bell_count();
    test::script_text("89");
    test::script_action([&] {
        EXPECT_EQ(status_line(), NOT_VALID_ENTRY);
        return int(key::ENTER);
    });
    const NumberEdit e = edit({3, 0, 0777, 1, 8}, "017");
    EXPECT_EQ(e.action, Action::next_field);
    EXPECT_EQ(e.value, 017);
    EXPECT_EQ(e.digits, "017");
    EXPECT_EQ(platform::bell_count(), bells + 2);
}

TEST_F(NumberFieldTest, ArrowsStepWithWrapOrClamp) {
    constexpr Flags<NumberFlag> STEP = NumberFlag::step_arrows,
                                CLAMP = NumberFlag::step_arrows | NumberFlag::clamp;
    struct Case {
        NumberSetup setup;
        std::string_view start;
        int key;
        std::string_view digits;
    };
    const Case cases[] = {
        {{3, 0, 255, 1, 10, STEP}, "254", key::UP, "255"},
        {{3, 0, 255, 1, 10, STEP}, "255", key::UP, "000"},    // wrap to the minimum
        {{3, 0, 255, 1, 10, CLAMP}, "255", key::UP, "255"},   // stays at the maximum
        {{3, 0, 255, 1, 10, STEP}, "000", key::DOWN, "255"},  // from 0 with minimum 0
        {{3, 0, 255, 1, 10, CLAMP}, "000", key::DOWN, "000"},
        {{3, 100, 850, 50, 10, STEP}, "400", key::UP, "450"},
        {{3, 100, 850, 50, 10, STEP}, "850", key::UP, "100"},
        {{3, 100, 850, 50, 10, STEP}, "100", key::DOWN, "850"},
        {{4, 142, 9940, 142, 10, STEP}, "9940", key::UP, "0142"},
        {{4, 142, 9940, 142, 10, STEP}, "0142", key::DOWN, "9940"},
        {{2, 0, 95, 5, 10, STEP}, "03", key::DOWN, "95"},         // below 0 is below the minimum
        {{4, 0, 0xFFFF, 1, 16, CLAMP}, "FFFF", key::UP, "FFFF"},  // no 16-bit wrap-around
        {{4, 0, 0xFFFF, 1, 16, STEP}, "FFFF", key::UP, "0000"},
        {{2, 0, 077, 1, 8, STEP}, "77", key::UP, "00"},
        {{2, 0, 077, 1, 8, STEP}, "07", key::UP, "10"},
    };
    for (const Case& c : cases) {
        test::start_headless();
        keys({c.key});
        const NumberEdit e = edit(c.setup, c.start);
        const std::string what = std::string(c.start) + (c.key == key::UP ? " up" : " down");
        EXPECT_EQ(e.action, c.key == key::UP ? Action::up : Action::down) << what;
        EXPECT_EQ(e.digits, c.digits) << what;
        EXPECT_EQ(format_number(e.value, c.setup.radix, c.setup.width), c.digits) << what;
        EXPECT_EQ(test::text_at(ROW, COL, c.setup.width), c.digits) << what;
        EXPECT_TRUE(lit(ROW, COL - 1)) << what;  // the field stays lit for the next call
    }
}

TEST_F(NumberFieldTest, ArrowsWithoutStepFlagTakeTheTypedNumber) {
    test::script_text("42");
    keys({key::DOWN});
    const NumberEdit e = edit({3, 0, 999}, "100");
    EXPECT_EQ(e.action, Action::down);
    EXPECT_EQ(e.value, 420);
    EXPECT_EQ(e.digits, "420");
}

TEST_F(NumberFieldTest, ReturnedArrowsLeaveTheValueToTheScreen) {
    test::script_text("9");
    keys({key::UP});
    const NumberEdit e =
        edit({3, 0, 999, 1, 10, NumberFlag::return_arrows | NumberFlag::keep_highlight}, "123");
    EXPECT_EQ(e.action, Action::up);
    EXPECT_EQ(e.digits, "123");
    EXPECT_EQ(e.value, 123);
    EXPECT_TRUE(lit(ROW, COL - 1));
}

TEST_F(NumberFieldTest, KeepHighlightFlagReachesTheTextField) {
    keys({key::ENTER});
    edit(
        {2, 0, 31, 1, 10, NumberFlag::keep_highlight | NumberFlag::clamp | NumberFlag::step_arrows},
        "10");
    EXPECT_TRUE(lit(ROW, COL - 1));
    test::start_headless();
    keys({key::ENTER});
    edit({2, 0, 31, 1, 10, NumberFlag::step_arrows}, "10");
    EXPECT_FALSE(lit(ROW, COL - 1));
}

TEST_F(NumberFieldTest, UnreadableDigitTextStaysUntilANumberIsTyped) {
    keys({key::ENTER});
    NumberEdit e = edit({}, "??\x01");
    EXPECT_EQ(e.action, Action::next_field);  // untouched, so not refused
    EXPECT_EQ(e.value, 0xEEEE);               // nothing read; the caller's value stands
    EXPECT_EQ(e.digits, "??\x01");

    test::start_headless();
    test::script_text("12");
    keys({key::ENTER});
    e = edit({2}, "??");
    EXPECT_EQ(e.action, Action::next_field);
    EXPECT_EQ(e.digits, "12");
}

// A field of 3 and 5 digits takes nine cells with its point, columns 27 to 35, so its highlight
// runs from 26 to 36.
constexpr int FREQ_ROW = 9, FREQ_COL = 27;

struct DecimalEdit {
    Action action{-1};
    double number = 0;
    std::string digits;
};

class DecimalFieldTest : public test::EditorTest {
protected:
    DecimalEdit edit(int integer_digits, int fraction_digits, std::string_view digits,
                     Flags<DecimalFlag> flags, double number = 0) {
        DecimalEdit e;
        e.digits = std::string(digits);
        e.number = number;
        EXPECT_TRUE(test::run_scripted([&] {
            e.action = edit_decimal_field(texts,
                                          {.row = FREQ_ROW,
                                           .column = FREQ_COL,
                                           .integer_digits = integer_digits,
                                           .fraction_digits = fraction_digits,
                                           .flags = flags},
                                          e.number, e.digits.data());
        }));
        return e;
    }
};

TEST_F(DecimalFieldTest, FrequencyTypedOverDashes) {
    struct Case {
        std::vector<int> keys;
        double number;
        std::string_view digits, shown;
    };
    using key::BACKSPACE;
    const Case cases[] = {
        {{'4'}, 400.0, "40000000", "400.00000"},  // the dashes become zeros
        {{'1', '4', '8', '5'}, 148.5, "14850000", "148.50000"},
        {{'4', '5', BACKSPACE, '6'}, 460.0, "46000000", "460.00000"},
        {{'1', '2', '3', '4', BACKSPACE, BACKSPACE, '9'}, 129.0, "12900000", "129.00000"},
        {{'1', '5', '5', '1', '2', '3', '4', '5'}, 155.12345, "15512345", "155.12345"},
    };
    for (const Case& c : cases) {
        test::start_headless();
        keys(c.keys);
        keys({key::ENTER});
        const DecimalEdit e = edit(3, 5, "14800000", {});
        EXPECT_EQ(e.action, Action::next_field) << c.shown;
        EXPECT_DOUBLE_EQ(e.number, c.number) << c.shown;
        EXPECT_EQ(e.digits, c.digits) << c.shown;
        EXPECT_EQ(test::text_at(FREQ_ROW, FREQ_COL, 9), c.shown);
    }
}

TEST_F(DecimalFieldTest, DashesShownOnlyOnceTyping) {
    put_text_raw(FREQ_ROW, FREQ_COL, "148.00000");
    test::script_action([] {
        EXPECT_EQ(test::text_at(FREQ_ROW, FREQ_COL, 9), "148.00000");
        return int('4');
    });
    test::script_action([&] {
        EXPECT_EQ(test::text_at(FREQ_ROW, FREQ_COL, 9), "4--.-----");
        EXPECT_TRUE(lit_exactly(FREQ_ROW, FREQ_COL - 1, 11));
        return int(key::TAB);
    });
    edit(3, 5, "14800000", {});
}

TEST_F(DecimalFieldTest, UntouchedFieldLeavesZeroDigitsAndTheNumber) {
    keys({key::ENTER});
    const DecimalEdit e = edit(3, 5, "14800000", {}, 0.0);
    EXPECT_EQ(e.action, Action::next_field);
    EXPECT_EQ(e.number, 0.0);
    EXPECT_EQ(e.digits, "00000000");
}

TEST_F(DecimalFieldTest, StartingFromTheDigitText) {
    test::script_action([] {
        EXPECT_EQ(test::text_at(FREQ_ROW, FREQ_COL, 9), "148.00000");
        return int('4');
    });
    keys({key::ENTER});
    const DecimalEdit e = edit(3, 5, "14800000", DecimalFlag::from_text);
    EXPECT_DOUBLE_EQ(e.number, 448.0);
    EXPECT_EQ(e.digits, "44800000");

    // Counted as changed even when nothing is typed.
    test::start_headless();
    keys({key::ENTER});
    const DecimalEdit same = edit(4, 1, "12345", DecimalFlag::from_text);
    EXPECT_DOUBLE_EQ(same.number, 1234.5);
    EXPECT_EQ(same.digits, "12345");
}

TEST_F(DecimalFieldTest, FullFieldAndBackspaceAtTheStart) {
    const long bells = platform::bell_count();
    test::script_text("12345");
    test::script_action([] { return int('6'); });
    test::script_action([&] {
        EXPECT_EQ(status_line(), VALUE_OUT_OF_RANGE);
        EXPECT_EQ(platform::bell_count(), bells);
        return int(key::ENTER);
    });
    DecimalEdit e = edit(4, 1, "00000", {});
    EXPECT_DOUBLE_EQ(e.number, 1234.5);
    EXPECT_EQ(e.digits, "12345");

    test::start_headless();
    keys({key::BACKSPACE});
    test::script_action([&] {
        EXPECT_EQ(status_line(), NOT_VALID_ENTRY);
        EXPECT_EQ(platform::bell_count(), bells + 1);
        return int('2');
    });
    test::script_action([&] {
        EXPECT_EQ(status_line(), "");  // the message lasts until the next key
        return int(key::ENTER);
    });
    e = edit(3, 1, "0000", {});
    EXPECT_DOUBLE_EQ(e.number, 200.0);
}

TEST_F(DecimalFieldTest, FieldWithoutDigitsKeepsItsPoint) {
    keys({'5', key::ENTER});
    const DecimalEdit e = edit(0, 0, "", {}, 7.0);
    EXPECT_EQ(e.action, Action::next_field);
    EXPECT_EQ(test::text_at(FREQ_ROW, FREQ_COL, 1), ".");
    EXPECT_EQ(status_line(), VALUE_OUT_OF_RANGE);
}

TEST_F(DecimalFieldTest, KeysAndTheirFlags) {
    constexpr Action NVE{-1};  // refused, editing goes on
    struct Case {
        int key;
        Flags<DecimalFlag> flags;
        Action action;
        bool reads;
    };
    const Case cases[] = {
        {key::ENTER, {}, Action::next_field, true},
        {key::TAB, {}, Action::next_field, true},
        {key::SHIFT_TAB, {}, Action::previous_field, true},
        {key::F10, {}, Action::exit, false},
        {key::ESC, {}, Action::escape, false},
        {key::F1, {}, Action::help, false},
        {key::HOME, {}, Action::home, false},
        {key::END, {}, Action::end, false},
        {key::PAGE_UP, {}, Action::page_up, false},
        {key::PAGE_DOWN, {}, Action::page_down, false},
        {key::UP, {}, NVE, false},
        {key::UP, DecimalFlag::arrows, Action::up, false},
        {key::DOWN, DecimalFlag::arrows, Action::down, false},
        {key::F3, {}, NVE, false},
        {key::F3, DecimalFlag::f3_f4, Action::key_f3, true},
        {key::F4, DecimalFlag::f3_f4, Action::key_f4, true},
        {key::F5, {}, NVE, false},
        {key::F5, DecimalFlag::f5, Action::key_f5, false},
        {key::F6, DecimalFlag::f6, Action::key_f6, false},
        {key::F7, DecimalFlag::f7, Action::key_f7, false},
        {key::F8, DecimalFlag::f8, Action::commit, false},
        {key::F9, DecimalFlag::f9, Action::key_f9, false},
        {key::F9, DecimalFlag::f8, NVE, false},
        {key::F2,
         DecimalFlag::arrows | DecimalFlag::f9 | DecimalFlag::from_text |
             DecimalFlag::keep_highlight | DecimalFlag::f3_f4 | DecimalFlag::f5 | DecimalFlag::f6 |
             DecimalFlag::f7 | DecimalFlag::f8,
         NVE, false},
        {'.', {}, NVE, false},
        {key::DEL, {}, NVE, false},
    };
    for (const Case& c : cases) {
        test::start_headless();
        const long bells = platform::bell_count();
        keys({'7', c.key});
        if (c.action == NVE) keys({key::F10});
        const DecimalEdit e = edit(3, 5, "14800000", c.flags, -1.0);
        EXPECT_EQ(e.action, c.action == NVE ? Action::exit : c.action) << std::hex << c.key;
        EXPECT_EQ(platform::bell_count(), bells + (c.action == NVE ? 1 : 0)) << std::hex << c.key;
        EXPECT_DOUBLE_EQ(e.number, c.reads ? 700.0 : -1.0) << std::hex << c.key;
    }
}

TEST_F(DecimalFieldTest, HighlightRemovedUnlessKept) {
    keys({key::ENTER});
    edit(3, 5, "14800000", {});
    EXPECT_TRUE(none_lit(FREQ_ROW, FREQ_COL - 1, 11));
    test::start_headless();
    keys({key::ENTER});
    edit(4, 1, "00000", DecimalFlag::arrows | DecimalFlag::keep_highlight);
    EXPECT_TRUE(lit_exactly(FREQ_ROW, FREQ_COL - 1, 8));
}

}  // namespace
}  // namespace qn
