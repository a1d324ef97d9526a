// parse_number, format_number, the character classes and edit_text_field.
#include <type_traits>

#include "editor_fixture.h"

namespace qn {
namespace {

// Each editor takes only its own family's flags.
static_assert(std::is_convertible_v<ListFlag, Flags<ListFlag>>);
static_assert(!std::is_convertible_v<DecimalFlag, Flags<ListFlag>>);
static_assert(!std::is_convertible_v<unsigned, Flags<TextFlag>>);
static_assert((ListFlag::f3 | ListFlag::f5).has(ListFlag::f5));
static_assert(!(ListFlag::f3 | ListFlag::f5).has(ListFlag::f7));

using test::EditorTest;
using test::status_line;

// Covers the plain functions first, number reading, number formatting and the character classes,
// and then the text and path editors that take typed characters. The plain functions are called
// directly with tables of inputs. The editor tests queue keys, run the editor in the scripted
// environment and check the action, the text and the screen. Callbacks between the keys look at
// messages, highlight and cursor while the editor waits. Most loops over editor cases begin with a
// fresh headless screen, so a highlight or key left by one case cannot affect the next.
TEST(ParseNumber, ReadsAsTheCLibraryDoes) {
    struct Case {
        std::string_view text;
        int radix;
        std::optional<long> value;
    };
    // Reading stops at the first character that is no digit of the radix: "178" in octal is read
    // as 17, which is 15. "0x" still gives 0, because the zero before the x is a number on its
    // own. Without any digit, or with a radix such as 7 or 2, there is no result.
    const Case cases[] = {
        {"17", 8, 15},
        {"017", 8, 15},
        {"178", 8, 15},
        {"8", 8, std::nullopt},
        {"9", 8, std::nullopt},
        {"255", 10, 255},
        {"0042", 10, 42},
        {"  7", 10, 7},
        {"-5", 10, -5},
        {"+5", 10, 5},
        {"12a", 10, 12},
        {"", 10, std::nullopt},
        {"   ", 10, std::nullopt},
        {"ab", 10, std::nullopt},
        {"-", 10, std::nullopt},
        {"ff", 16, 255},
        {"FF", 16, 255},
        {"0x1A", 16, 26},
        {"0X1a", 16, 26},
        {"1G", 16, 1},
        {"0x", 16, 0},
        {"G", 16, std::nullopt},
        {"12", 7, std::nullopt},
        {"12", 2, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_number(c.text, c.radix), c.value)
            << '"' << c.text << "\" radix " << c.radix;
}

// Forty nines do not fit in a long. The result must stay large and positive, since a wrapped value
// could fall inside a field's range and be accepted.
TEST(ParseNumber, ALongRunOfDigitsDoesNotOverflow) {
    const auto n = parse_number(std::string(40, '9'), 10);
    // Stops here if there is no result, because the next line dereferences it.
    ASSERT_TRUE(n);
    EXPECT_GT(*n, 0xFFFF);  // still above any 16-bit maximum, so refused as out of range
}

// The width is a minimum and never cuts digits: 1000 with width 3 keeps all four. Zero still gives
// one digit when the width is 0.
TEST(FormatNumber, ZeroPaddedToTheWidth) {
    struct Case {
        unsigned value;
        int radix;
        int width;
        std::string_view text;
    };
    const Case cases[] = {
        {15, 8, 3, "017"},   {0, 8, 2, "00"},       {0177777, 8, 6, "177777"}, {7, 10, 3, "007"},
        {255, 10, 3, "255"}, {1000, 10, 3, "1000"}, {65535, 10, 5, "65535"},   {0, 10, 0, "0"},
        {255, 16, 2, "FF"},  {10, 16, 4, "000A"},   {0xBEEF, 16, 4, "BEEF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format_number(c.value, c.radix, c.width), c.text)
            << c.value << " radix " << c.radix << " width " << c.width;
}

// Six places are enough for 65535 in each radix, as octal needs exactly six (177777). The zeros in
// front must not change the radix: "000010" read as decimal is ten, not eight.
TEST(FormatNumber, ParseReadsBackEverySixteenBitValue) {
    for (int radix : {8, 10, 16})
        for (unsigned v = 0; v <= 0xFFFF; ++v) {
            const auto n = parse_number(format_number(v, radix, 6), radix);
            // The test for a result comes before the dereference. ASSERT stops at the first
            // mismatch, where EXPECT could report each of the 196,608 combinations.
            ASSERT_TRUE(n && *n == long(v)) << v << " radix " << radix;
        }
}

TEST(CharacterClasses, AcceptWhatTheirFieldsTake) {
    struct Case {
        // A pointer, so that the loop can single out PATH_CHARS by its address.
        const CharacterClass* cls;
        std::string_view name, accepted, refused;
    };
    const Case cases[] = {
        {&PRINTABLE_CHARS, "printable", " ~AZaz09/\\.", "\x1f\x7f\t\r"},
        {&PATH_CHARS, "path", " ~AZaz09/\\.", "\x1f\x7f\t\r"},
        {&LETTER_DIGIT_CHARS, "letters and digits", "AZaz09", " -./_"},
        {&DECIMAL_DIGIT_CHARS, "decimal", "0123456789", "aA .-"},
        {&OCTAL_DIGIT_CHARS, "octal", "01234567", "89a "},
        {&HEX_DIGIT_CHARS, "hex", "0123456789ABCDEFabcdef", "Gg x"},
        {&HEX_DIGIT_EXCEPT_F_CHARS, "hex except F", "09AEae", "Ff G"},
        {&CHANNEL_LABEL_CHARS, "channel label", "09Bb", "Aa C"},
    };
    for (const Case& c : cases) {
        for (char ch : c.accepted) EXPECT_TRUE(c.cls->accepts(ch)) << c.name << " '" << ch << "'";
        for (char ch : c.refused) EXPECT_FALSE(c.cls->accepts(ch)) << c.name << " " << int(ch);
        // Only paths take the code page's letters (Ç here), never a key code.
        EXPECT_EQ(c.cls->accepts(0x80), c.cls == &PATH_CHARS) << c.name;
        // Arrow keys reach the editor through the same integer as characters, so a class must not
        // mistake a key code for one.
        EXPECT_FALSE(c.cls->accepts(key::LEFT)) << c.name;
    }
    // A class with this switch has its letters stored as capitals. Paths must go without it, since
    // the case of a file name can matter.
    EXPECT_TRUE(PRINTABLE_CHARS.upper_case);
    EXPECT_FALSE(PATH_CHARS.upper_case);
    EXPECT_TRUE(LETTER_DIGIT_CHARS.upper_case);
    // Compares addresses: the function returns the shared class object itself, not a copy of it.
    EXPECT_EQ(&radix_character_class(8), &OCTAL_DIGIT_CHARS);
    EXPECT_EQ(&radix_character_class(10), &DECIMAL_DIGIT_CHARS);
    EXPECT_EQ(&radix_character_class(16), &HEX_DIGIT_CHARS);
}

constexpr int ROW = 10, COL = 20;

struct Edit {
    Action action{-1};
    std::string text;
};

class TextFieldTest : public EditorTest {
protected:
    Edit edit(int max, std::string_view initial, int cursor, const CharacterClass& cls,
              Flags<TextFlag> flags = {}, bool blank_as_b = false) {
        Edit e;
        EXPECT_TRUE(test::run_scripted([&] {
            e.action = edit_text_field(texts,
                                       {.row = ROW,
                                        .column = COL,
                                        .max_length = max,
                                        .cursor = cursor,
                                        .characters = cls,
                                        .flags = flags,
                                        .blank_as_b = blank_as_b},
                                       e.text, initial, tables);
        }));
        return e;
    }
};

// Characters that arrive together go into the field whole and in order.
TEST_F(TextFieldTest, ABurstArrivesWhole) {
    struct Case {
        std::string_view name;
        int max;
        std::string_view burst;  // typed together
        std::string_view expected;
    };
    const std::string long_path = "/srv/" + std::string(58, 'x');
    const Case cases[] = {
        {"a pasted path", 63, "/home/tech/archives", "/home/tech/archives"},
        {"with the Enter that ends it", 63, "/home/tech/archives\r", "/home/tech/archives"},
        {"longer than the field: the last column takes the rest", 8, "/home/tech", "/home/th"},
        {"a whole field's worth", 63, long_path, long_path},
    };
    for (const Case& c : cases) {
        test::start_headless();
        std::string burst(c.burst);
        if (burst.back() == '\r') burst.back() = char(key::ENTER);
        test::script_burst_text(burst);
        if (c.burst.back() != '\r') keys({key::ENTER});
        const Edit e = edit(c.max, "", 0, PATH_CHARS);
        EXPECT_EQ(e.action, Action::next_field) << c.name;
        EXPECT_EQ(e.text, c.expected) << c.name;
        EXPECT_EQ(test::keys_left(), 0u) << c.name;
    }
}

// A paste is typed whole or not at all, its first line only.
TEST_F(TextFieldTest, PasteIsTakenWholeOrRefused) {
    struct Case {
        std::string_view name;
        int max;
        std::string_view initial;
        int cursor;
        std::string_view paste;
        std::string_view expected;
        std::string_view status;  // after the paste
        bool beeps;
    };
    const Case cases[] = {
        {"fits", 10, "", 0, "/tmp/a", "/tmp/a", "", false},
        {"exactly the field", 6, "", 0, "/tmp/a", "/tmp/a", "", false},
        {"longer than the field", 6, "", 0, "/tmp/ab", "", "Paste too long: the field holds 6.",
         true},
        {"too long from the cursor", 8, "/x", 2, "/tmp/ab", "/x",
         "Paste too long: the field holds 8.", true},
        {"over the text from the cursor", 8, "/abcdef", 1, "xy", "/xycdef", "", false},
        {"two lines", 20, "", 0, "/tmp/a\n/tmp/b", "/tmp/a", "Only the paste's first line taken.",
         false},
        {"a line end at its end", 20, "", 0, "/tmp/a\n", "/tmp/a",
         "Only the paste's first line taken.", false},
        {"too long in its first line", 4, "", 0, "/tmp/a\nb", "",
         "Paste too long: the field holds 4.", true},
    };
    for (const Case& c : cases) {
        test::start_headless();
        test::script_paste(c.paste);
        const long bells = platform::bell_count();
        std::string status;
        test::script_action([&] {
            status = test::status_line();
            return int(key::ENTER);
        });
        const Edit e = edit(c.max, c.initial, c.cursor, PATH_CHARS);
        EXPECT_EQ(e.text, c.expected) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(platform::bell_count() > bells, c.beeps) << c.name;
    }
}

TEST_F(TextFieldTest, PasteWithACharacterTheFieldRefusesIsRefusedWhole) {
    test::script_paste("12a4");
    std::string status;
    test::script_action([&] {
        status = test::status_line();
        return int(key::ENTER);
    });
    const Edit e = edit(8, "", 0, DECIMAL_DIGIT_CHARS);
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(status, NOT_VALID_ENTRY);
}

// Paths are UTF-8 in files and the code page on the screen.
TEST_F(TextFieldTest, PathsBeyondAsciiAreShownTypedAndKept) {
    struct Case {
        std::string_view name;
        std::string path;
        std::vector<int> keys;
        std::string screen;  // code page 437
        std::string stored;  // UTF-8
    };
    const Case cases[] = {
        {"shown", "/home/d\xc3\xa9", {}, "/home/d\x82", "/home/d\xc3\xa9"},
        {"typed", "/srv/", {0x82, 0x81}, "/srv/\x82\x81", "/srv/\xc3\xa9\xc3\xbc"},
        // The euro sign has no place in the code page: shown as "?", and a
        // path left alone keeps it.
        {"kept when untouched", "/a\xe2\x82\xac", {}, "/a?", "/a\xe2\x82\xac"},
        {"bytes that are not UTF-8", "/a\xe9", {}, "/a?", "/a\xe9"},
        {"replaced once edited", "/a\xe2\x82\xac", {key::BACKSPACE, 'b'}, "/ab", "/ab"},
    };
    for (const Case& c : cases) {
        test::start_headless();
        keys(c.keys);
        keys({key::ENTER});
        std::string path = c.path;
        Action action{-1};
        ASSERT_TRUE(test::run_scripted(
            [&] { action = edit_path_field(texts, ROW, COL, 64, path, {}, tables); }));
        EXPECT_EQ(action, Action::next_field) << c.name;
        EXPECT_EQ(test::text_at(ROW, COL, int(c.screen.size())), c.screen) << c.name;
        EXPECT_EQ(path, c.stored) << c.name;
    }
}

// A path is typed as in a shell's line: Ctrl-U clears it, a proposal goes at
// the first character, and nothing typed is silently lost.
TEST_F(TextFieldTest, PathFieldsEditAsALine) {
    const std::string full(63, 'a');
    const std::string_view FULL = "Field Full: 63 Characters at Most.";
    const std::string_view NO_BLANKS = "No Blanks Here.";
    struct Case {
        std::string_view name;
        std::string initial;
        PathRules rules;
        std::vector<int> keys;
        std::string stored;
        std::string_view status;  // before the Enter that ends the edit
        int bells;
    };
    const Case cases[] = {
        {"Ctrl-U clears the line", "/old/path", {}, {CLEAR_LINE_KEY, '/', 'n'}, "/n", "", 0},
        {"typing goes on at the end", "/abc", {}, {'d'}, "/abcd", "", 0},
        {"a proposal goes at the first character",
         "/proposed",
         {.proposed = true},
         {'/', 'x'},
         "/x",
         "",
         0},
        {"an editing key first makes it one's own",
         "/abc",
         {.proposed = true},
         {key::BACKSPACE, 'd'},
         "/abd",
         "",
         0},
        {"so does an arrow", "/abc", {.proposed = true}, {key::LEFT, 'd'}, "/abd", "", 0},
        {"a proposal cleared with Ctrl-U",
         "/abc",
         {.proposed = true},
         {CLEAR_LINE_KEY, 'z'},
         "z",
         "",
         0},
        {"the 63rd character fills the line",
         full.substr(1),
         {},
         {'b'},
         full.substr(1) + "b",
         "",
         0},
        {"one more is refused, the last one kept",
         full.substr(1),
         {},
         {'b', 'c'},
         full.substr(1) + "b",
         FULL,
         1},
        {"Ins in a full line loses nothing", full, {}, {key::LEFT, key::INS}, full, FULL, 1},
        {"a blank refused with its reason",
         "/a",
         {.blank_refusal = NO_BLANKS},
         {' '},
         "/a",
         NO_BLANKS,
         1},
        {"and the next key goes on", "/a", {.blank_refusal = NO_BLANKS}, {' ', 'b'}, "/ab", "", 1},
        {"blanks otherwise taken", "/a", {}, {' ', 'b'}, "/a b", "", 0},
    };
    for (const Case& c : cases) {
        test::start_headless();
        keys(c.keys);
        long bells = platform::bell_count();
        test::then(key::ENTER, [&] {
            EXPECT_EQ(test::status_line(), c.status) << c.name;
            EXPECT_EQ(platform::bell_count() - bells, c.bells) << c.name;
        });
        std::string path = c.initial;
        Action action{-1};
        ASSERT_TRUE(test::run_scripted(
            [&] { action = edit_path_field(texts, ROW, COL, 64, path, {}, tables, c.rules); }));
        EXPECT_EQ(action, Action::next_field) << c.name;
        EXPECT_EQ(path, c.stored) << c.name;
        // What the screen's width leaves of a long line.
        const std::string shown = c.stored.substr(0, 58);
        EXPECT_EQ(test::text_at(ROW, COL, int(shown.size())), shown) << c.name;
    }
}

TEST_F(TextFieldTest, EditSequences) {
    using namespace key;
    const CharacterClass PHONE = make_character_class("0123456789*#Pp- ");
    struct Case {
        std::string_view name;
        int max;
        std::string_view initial;
        int cursor;
        const CharacterClass& cls;
        bool blank_as_b;
        std::vector<int> keys;
        std::string_view expected;
    };
    const Case cases[] = {
        // Text mode: overwrite inside, append at the end, the cursor stops at max - 1.
        {"typed letters upper-cased", 10, "", 0, LETTER_DIGIT_CHARS, false, {'a', 'b', '1'}, "AB1"},
        {"overwrite inside", 10, "HELLO", 1, LETTER_DIGIT_CHARS, false, {'a'}, "HALLO"},
        {"cursor clamped to the length", 10, "AB", 9, LETTER_DIGIT_CHARS, false, {'c'}, "ABC"},
        {"full field: the last column is overwritten",
         3,
         "",
         0,
         LETTER_DIGIT_CHARS,
         false,
         {'a', 'b', 'c', 'd'},
         "ABD"},
        {"printable keeps the case",
         20,
         "/home/",
         6,
         PATH_CHARS,
         false,
         {'T', 'e', 'c'},
         "/home/Tec"},
        {"trailing blanks removed first", 10, "AB   ", 9, PATH_CHARS, false, {'C'}, "ABC"},
        {"text cut to the maximum", 3, "ABCDE", 0, PATH_CHARS, false, {}, "ABC"},
        {"phone class upper-cases p", 16, "", 0, PHONE, false, {'5', 'p', '#', ' ', '1'}, "5P# 1"},
        // Backspace and Del in text mode: the text gets shorter.
        {"backspace at the end", 10, "ABC", 3, PATH_CHARS, false, {BACKSPACE}, "AB"},
        {"backspace inside", 10, "ABC", 2, PATH_CHARS, false, {BACKSPACE, 'x'}, "Ax"},
        {"backspace at the start does nothing",
         10,
         "ABC",
         0,
         PATH_CHARS,
         false,
         {BACKSPACE},
         "ABC"},
        {"del inside", 10, "ABC", 1, PATH_CHARS, false, {DEL}, "AC"},
        {"del at the end does nothing", 10, "ABC", 3, PATH_CHARS, false, {DEL}, "ABC"},
        {"ins a blank", 10, "ABC", 1, PATH_CHARS, false, {INS}, "A BC"},
        {"ins on a full field loses the last", 3, "ABC", 0, PATH_CHARS, false, {INS}, " AB"},
        {"arrows move within the text",
         10,
         "ABC",
         0,
         PATH_CHARS,
         false,
         {RIGHT, RIGHT, RIGHT, RIGHT, 'D', LEFT, LEFT, 'x'},
         "ABxD"},
        {"left at the start stays", 10, "ABC", 0, PATH_CHARS, false, {LEFT, 'x'}, "xBC"},
        // Digit mode: the length stays and "0" fills in.
        {"digit backspace", 3, "123", 1, DECIMAL_DIGIT_CHARS, false, {BACKSPACE}, "230"},
        {"digit del", 3, "123", 1, DECIMAL_DIGIT_CHARS, false, {DEL}, "130"},
        {"digit ins", 3, "123", 0, DECIMAL_DIGIT_CHARS, false, {INS}, "012"},
        {"digit overwrite", 3, "123", 0, DECIMAL_DIGIT_CHARS, false, {'9', '8'}, "983"},
        {"letters refused in a digit field",
         3,
         "123",
         0,
         DECIMAL_DIGIT_CHARS,
         false,
         {'a', ' ', '.', '9'},
         "923"},
        // Digit mode with a "." kept in its column.
        {"typing steps over the point",
         5,
         "12.34",
         0,
         DECIMAL_DIGIT_CHARS,
         false,
         {'9', '8', '7'},
         "98.74"},
        {"backspace over the point",
         5,
         "12.34",
         3,
         DECIMAL_DIGIT_CHARS,
         false,
         {BACKSPACE},
         "13.40"},
        {"del before the point", 5, "12.34", 1, DECIMAL_DIGIT_CHARS, false, {DEL}, "13.40"},
        {"ins moves digits across the point",
         5,
         "12.34",
         0,
         DECIMAL_DIGIT_CHARS,
         false,
         {INS},
         "01.23"},
        {"left steps over the point",
         5,
         "12.34",
         3,
         DECIMAL_DIGIT_CHARS,
         false,
         {LEFT, '9'},
         "19.34"},
        {"right steps over the point",
         5,
         "12.34",
         1,
         DECIMAL_DIGIT_CHARS,
         false,
         {RIGHT, '9'},
         "12.94"},
        {"a point in the last column stays",
         3,
         "12.",
         2,
         DECIMAL_DIGIT_CHARS,
         false,
         {'5', '6'},
         "16."},
        // Blank-as-B: a new channel number.
        {"blank becomes B", 2, "12", 0, CHANNEL_LABEL_CHARS, true, {' '}, "B2"},
        {"b becomes B", 2, "12", 0, CHANNEL_LABEL_CHARS, false, {'b', '7'}, "B7"},
        {"blank refused without the switch", 2, "12", 0, CHANNEL_LABEL_CHARS, false, {' '}, "12"},
    };
    for (const Case& c : cases) {
        test::start_headless();
        keys(c.keys);
        keys({ENTER});
        const Edit e = edit(c.max, c.initial, c.cursor, c.cls, {}, c.blank_as_b);
        EXPECT_EQ(e.action, Action::next_field) << c.name;
        EXPECT_EQ(e.text, c.expected) << c.name;
        EXPECT_EQ(test::text_at(ROW, COL, int(c.expected.size())), c.expected) << c.name;
        EXPECT_EQ(test::keys_left(), 0u) << c.name;
    }
}

TEST_F(TextFieldTest, PathFieldOfSixtyFourHoldsSixtyThree) {
    test::script_text(std::string(70, 'a'));
    test::script_action([&] {
        EXPECT_TRUE(lit_exactly(9, 13, 63 + 2));  // as on the Setup screen
        return int(key::ENTER);
    });
    std::string path;
    ASSERT_TRUE(test::run_scripted([&] {
        edit_text_field(texts, {.row = 9, .column = 14, .max_length = 64, .characters = PATH_CHARS},
                        path, "", tables);
    }));
    EXPECT_EQ(path, std::string(63, 'a'));
}

TEST_F(TextFieldTest, BufferMayBeTheInitialText) {
    std::string number = "555 12  ";
    keys({key::END});
    Action action{-1};
    ASSERT_TRUE(test::run_scripted([&] {
        action = edit_text_field(
            texts, {.row = ROW, .column = COL, .max_length = 16, .characters = PATH_CHARS}, number,
            number, tables);
    }));
    EXPECT_EQ(action, Action::end);
    EXPECT_EQ(number, "555 12");
}

TEST_F(TextFieldTest, ActionCodesOfTheKeyLists) {
    struct Case {
        int key;
        Action action;
    };
    const Case cases[] = {
        {key::F1, Action::help},         {key::F10, Action::exit},
        {key::ESC, Action::escape},      {key::ENTER, Action::next_field},
        {key::TAB, Action::next_field},  {key::SHIFT_TAB, Action::previous_field},
        {key::HOME, Action::home},       {key::END, Action::end},
        {key::PAGE_UP, Action::page_up}, {key::PAGE_DOWN, Action::page_down},
        {key::UP, Action::up},           {key::DOWN, Action::down},
        {key::F8, Action::commit},  // the screen's own code
    };
    tables.function_key_actions[6] = Action::commit;
    for (const Case& c : cases) {
        test::start_headless();
        keys({'x', c.key});
        const Edit e = edit(5, "", 0, LETTER_DIGIT_CHARS);
        EXPECT_EQ(e.action, c.action) << std::hex << c.key;
        EXPECT_EQ(e.text, "X") << std::hex << c.key;  // the text is kept whatever ends it
    }
}

TEST_F(TextFieldTest, UndefinedKeyBeepsAndEditingGoesOn) {
    const long bells = platform::bell_count();
    keys({key::F5});  // 28 on a screen that did not assign it
    test::script_action([&] {
        EXPECT_EQ(status_line(), NOT_VALID_ENTRY);
        EXPECT_EQ(platform::bell_count(), bells + 1);
        return int('7');
    });
    test::script_action([&] {
        EXPECT_EQ(status_line(), "");  // cleared by the next good key
        EXPECT_TRUE(texts.status.empty());
        return int(key::ENTER);
    });
    const Edit e = edit(3, "", 0, DECIMAL_DIGIT_CHARS);
    EXPECT_EQ(e.action, Action::next_field);
    EXPECT_EQ(e.text, "7");
    EXPECT_EQ(platform::bell_count(), bells + 1);
}

// The 8 and the 9 are refused without moving the cursor, so Del still acts on the first column:
// the 0 goes, 17 moves left and a zero fills the end, giving "170".
TEST_F(TextFieldTest, RefusedCharacterBeeps) {
    const long bells = platform::bell_count();
    keys({'8', '9', key::DEL, key::ENTER});
    const Edit e = edit(3, "017", 0, OCTAL_DIGIT_CHARS);
    EXPECT_EQ(e.text, "170");
    EXPECT_EQ(platform::bell_count(), bells + 2);
}

TEST_F(TextFieldTest, StatusTextOnEntryShownUntilTheFirstKey) {
    texts.status = "Enter a name.";
    test::script_action([&] {
        EXPECT_EQ(status_line(), "Enter a name.");
        return int('a');
    });
    test::script_action([&] {
        EXPECT_EQ(status_line(), "");
        return int(key::ENTER);
    });
    edit(5, "", 0, LETTER_DIGIT_CHARS);
}

TEST_F(TextFieldTest, HighlightWhileEditingAndTheReturnRule) {
    // While editing: column - 1 to column + max, the cursor shown in the field.
    test::script_action([&] {
        EXPECT_TRUE(lit_exactly(ROW, COL - 1, 6 + 2));
        EXPECT_TRUE(platform::screen_state().cursor_visible);
        EXPECT_EQ(platform::screen_state().cursor_row, ROW);
        EXPECT_EQ(platform::screen_state().cursor_col, COL + 2);
        return int(key::ENTER);
    });
    edit(6, "AB", 2, LETTER_DIGIT_CHARS);
    EXPECT_TRUE(none_lit(ROW, COL - 1, 8));
    EXPECT_FALSE(platform::screen_state().cursor_visible);

    struct Case {
        int key;
        Flags<TextFlag> flags;
        bool kept;
    };
    const Case cases[] = {
        {key::ENTER, {}, false},
        {key::F10, {}, false},
        {key::ESC, {}, false},
        {key::HOME, {}, false},
        {key::UP, {}, true},
        {key::DOWN, {}, true},
        {key::ENTER, TextFlag::keep_highlight, true},
        {key::F8, {}, true},  // F8 mapped to 0
    };
    tables.function_key_actions[6] = Action::none;
    for (const Case& c : cases) {
        test::start_headless();
        keys({c.key});
        edit(6, "AB", 0, LETTER_DIGIT_CHARS, c.flags);
        EXPECT_EQ(lit_exactly(ROW, COL - 1, 8), c.kept) << std::hex << c.key;
        if (!c.kept) {
            EXPECT_TRUE(none_lit(ROW, COL - 1, 8)) << std::hex << c.key;
        }
    }
}

}  // namespace
}  // namespace qn
