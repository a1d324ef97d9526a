#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

// Only for the KEY_* numbers curses hands over.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace qn::platform {
namespace {

struct KeyCase {
    const char* name;
    int curses_key;
    int code;
};

constexpr KeyCase CURSES_KEYS[] = {
    {"F1", KEY_F(1), 0xBB},
    {"F2", KEY_F(2), 0xBC},
    {"F5", KEY_F(5), 0xBF},
    {"F9", KEY_F(9), 0xC3},
    {"F10", KEY_F(10), 0xC4},
    {"Up", KEY_UP, 0xC8},
    {"Down", KEY_DOWN, 0xD0},
    {"Left", KEY_LEFT, 0xCB},
    {"Right", KEY_RIGHT, 0xCD},
    {"Home", KEY_HOME, 0xC7},
    {"End", KEY_END, 0xCF},
    {"PgUp", KEY_PPAGE, 0xC9},
    {"PgDn", KEY_NPAGE, 0xD1},
    {"Ins", KEY_IC, 0xD2},
    {"Del", KEY_DC, 0xD3},
    {"Shift-Tab", KEY_BTAB, 0x8F},
    {"keypad Enter", KEY_ENTER, 0x0D},
    {"Backspace", KEY_BACKSPACE, 0x08},
    {"Find (vt220 Home)", KEY_FIND, 0xC7},
    {"Select (vt220 End)", KEY_SELECT, 0xCF},
    {"keypad 7", KEY_A1, 0xC7},
    {"keypad 9", KEY_A3, 0xC9},
    {"keypad 1", KEY_C1, 0xCF},
    {"keypad 3", KEY_C3, 0xD1},
    {"F11", KEY_F(11), DROPPED_KEY},
    {"F12", KEY_F(12), DROPPED_KEY},
    {"Shift-F1", KEY_F(13), DROPPED_KEY},
    {"keypad 5", KEY_B2, DROPPED_KEY},
    {"mouse", KEY_MOUSE, DROPPED_KEY},
    {"Shift-Home", KEY_SHOME, DROPPED_KEY},
    {"beyond the table", KEY_MAX + 5, DROPPED_KEY},
};

TEST(KeyMapping, CursesKeys) {
    for (const auto& k : CURSES_KEYS) EXPECT_EQ(map_curses_key(k.curses_key), k.code) << k.name;
}

struct CharCase {
    const char* name;
    char32_t typed;
    int code;
};

constexpr CharCase TYPED[] = {
    {"letter", U'a', 'a'},
    {"digit", U'7', '7'},
    {"blank", U' ', ' '},
    {"tilde", U'~', '~'},
    {"Tab", U'\t', 0x09},
    {"CR", U'\r', 0x0D},
    {"LF", U'\n', 0x0D},
    {"DEL", 0x7F, 0x08},
    {"Ctrl-H", 0x08, 0x08},
    {"Ctrl-C", 0x03, BREAK_KEY},
    {"Ctrl-Z", 0x1A, 0x1A},
    {"Ctrl-A", 0x01, 0x01},
    {"NUL", 0x00, DROPPED_KEY},
    {"Ctrl-L", 0x0C, REPAINT_KEY},
    {"e acute", U'é', 0x82},
    {"u umlaut", U'ü', 0x81},
    {"pound", U'£', 0x9C},
    {"mu", U'µ', 0xE6},
    {"degree", U'°', 0xF8},
    // Code page 437 codes that are also key codes are not typed.
    {"A ring (Shift-Tab)", U'Å', DROPPED_KEY},
    {"box corner (F1)", U'╗', DROPPED_KEY},
    {"box edge (Up)", U'╚', DROPPED_KEY},
    // Glyphs of control codes are not control keys.
    {"up arrow glyph", U'↑', DROPPED_KEY},
    {"house", U'⌂', DROPPED_KEY},
    {"euro", U'€', DROPPED_KEY},
    {"emoji", char32_t(0x1F600), DROPPED_KEY},
};

TEST(KeyMapping, TypedCharacters) {
    for (const auto& k : TYPED) EXPECT_EQ(map_typed_char(k.typed), k.code) << k.name;
}

// One input to the decoder: a curses key, a character, or the window's end.
struct Input {
    enum Kind { key, ch, timeout } kind;
    int value;
};
Input K(int v) {
    return {Input::key, v};
}
Input C(int v) {
    return {Input::ch, v};
}
Input T() {
    return {Input::timeout, 0};
}

std::vector<int> run(std::initializer_list<Input> inputs, bool* left_waiting = nullptr) {
    KeyDecoder d;
    std::vector<int> codes;
    for (const auto& in : inputs) {
        DecodedKeys out = in.kind == Input::timeout
                              ? decode_timeout(d)
                              : decode_input(d, in.value, in.kind == Input::key);
        codes.insert(codes.end(), out.codes, out.codes + out.count);
    }
    if (left_waiting) *left_waiting = decoder_waiting(d);
    return codes;
}

using Codes = std::vector<int>;

TEST(KeyDecoder, EscDigitIsAFunctionKey) {
    EXPECT_EQ(run({C(0x1B), C('1')}), (Codes{0xBB}));
    EXPECT_EQ(run({C(0x1B), C('2')}), (Codes{0xBC}));
    EXPECT_EQ(run({C(0x1B), C('9')}), (Codes{0xC3}));
    EXPECT_EQ(run({C(0x1B), C('0')}), (Codes{0xC4}));
    // The digit after the function key is an ordinary digit again.
    EXPECT_EQ(run({C(0x1B), C('0'), C('0')}), (Codes{0xC4, '0'}));
}

// T() is the end of the window the decoder is in: the chord window first,
// then the digit window.
TEST(KeyDecoder, EscThenADigitAtHumanSpeedIsAFunctionKey) {
    bool waiting = false;
    EXPECT_EQ(run({C(0x1B), T()}, &waiting), Codes{});
    EXPECT_TRUE(waiting);
    KeyDecoder d;
    decode_input(d, 0x1B, false);
    EXPECT_EQ(decoder_wait_ms(d), ESC_CHORD_WINDOW_MS);
    decode_timeout(d);
    // Esc, 0.9 s, 9: the digit window is about a second in all.
    EXPECT_GE(ESC_CHORD_WINDOW_MS + decoder_wait_ms(d), 900);
    EXPECT_EQ(run({C(0x1B), T(), C('9')}), (Codes{0xC3}));
    EXPECT_EQ(run({C(0x1B), T(), C('0')}), (Codes{0xC4}));
}

TEST(KeyDecoder, LoneEscIsEscAfterTheDigitWindowOrAtOnceOnEscEsc) {
    bool waiting = true;
    EXPECT_EQ(run({C(0x1B), T(), T()}, &waiting), (Codes{0x1B}));
    EXPECT_FALSE(waiting);
    // A digit typed after the window is only a digit.
    EXPECT_EQ(run({C(0x1B), T(), T(), C('1')}), (Codes{0x1B, '1'}));
    // Esc Esc: one Esc, with no wait, at human speed or at once.
    EXPECT_EQ(run({C(0x1B), T(), C(0x1B)}, &waiting), (Codes{0x1B}));
    EXPECT_EQ(run({C(0x1B), T(), C(0x1B), T()}, &waiting), (Codes{0x1B}));
    EXPECT_FALSE(waiting);
    EXPECT_EQ(run({C(0x1B), C(0x1B), T(), C('5')}), (Codes{0x1B, '5'}));
    // A timeout with nothing pending delivers nothing.
    EXPECT_EQ(run({T(), C('a'), T()}), (Codes{'a'}));
}

TEST(KeyDecoder, EscBeforeAnotherKeyKeepsBoth) {
    EXPECT_EQ(run({C(0x1B), K(KEY_UP)}), (Codes{0x1B, 0xC8}));
    EXPECT_EQ(run({C(0x1B), T(), K(KEY_UP)}), (Codes{0x1B, 0xC8}));
    EXPECT_EQ(run({C(0x1B), K(KEY_F(11))}), (Codes{0x1B}));
    // Esc pressed on its own, then a letter or Enter.
    EXPECT_EQ(run({C(0x1B), T(), C('a')}), (Codes{0x1B, 'a'}));
    EXPECT_EQ(run({C(0x1B), T(), C('\r')}), (Codes{0x1B, 0x0D}));
}

TEST(KeyDecoder, UnknownSequencesAndAltChordsAreDropped) {
    // Esc [ 1 ; 5 P (Ctrl-F1 on some terminals), then a real key.
    EXPECT_EQ(run({C(0x1B), C('['), C('1'), C(';'), C('5'), C('P'), C('x')}), (Codes{'x'}));
    // Esc O z (SS3 with a final no terminal sends for a key here).
    EXPECT_EQ(run({C(0x1B), C('O'), C('z'), C('y')}), (Codes{'y'}));
    // Esc [ 2 9 ~ (F16), Esc [ ? 1 ~ (a private marker).
    EXPECT_EQ(run({C(0x1B), C('['), C('2'), C('9'), C('~'), C('z')}), (Codes{'z'}));
    EXPECT_EQ(run({C(0x1B), C('['), C('?'), C('1'), C('~'), C('z')}), (Codes{'z'}));
    // Alt+a.
    EXPECT_EQ(run({C(0x1B), C('a'), C('b')}), (Codes{'b'}));
    // A sequence cut short by the window.
    EXPECT_EQ(run({C(0x1B), C('['), C('2'), T(), C('c')}), (Codes{'c'}));
    // A sequence broken by a control character: the character still counts.
    EXPECT_EQ(run({C(0x1B), C('['), C('2'), C('\r')}), (Codes{0x0D}));
    EXPECT_EQ(run({C(0x1B), C('['), K(KEY_DOWN)}), (Codes{0xD0}));
}

// Sequences curses passes on when the terminal type does not describe the
// terminal: each must still give its key.
struct SequenceCase {
    const char* name;
    const char* bytes;
    int code;
};

constexpr SequenceCase SEQUENCES[] = {
    {"PuTTY/rxvt F1", "\x1b[11~", 0xBB},
    {"PuTTY/rxvt F2", "\x1b[12~", 0xBC},
    {"PuTTY/rxvt F3", "\x1b[13~", 0xBD},
    {"PuTTY/rxvt F4", "\x1b[14~", 0xBE},
    {"F5", "\x1b[15~", 0xBF},
    {"F6", "\x1b[17~", 0xC0},
    {"F7", "\x1b[18~", 0xC1},
    {"F8", "\x1b[19~", 0xC2},
    {"F9", "\x1b[20~", 0xC3},
    {"F10", "\x1b[21~", 0xC4},
    {"console F1", "\x1b[[A", 0xBB},
    {"console F2", "\x1b[[B", 0xBC},
    {"console F3", "\x1b[[C", 0xBD},
    {"console F4", "\x1b[[D", 0xBE},
    {"console F5", "\x1b[[E", 0xBF},
    {"vt100 F1", "\x1bOP", 0xBB},
    {"vt100 F4", "\x1bOS", 0xBE},
    {"application Up", "\x1bOA", 0xC8},
    {"keypad Enter", "\x1bOM", 0x0D},
    {"Up", "\x1b[A", 0xC8},
    {"Left", "\x1b[D", 0xCB},
    {"xterm Home", "\x1b[H", 0xC7},
    {"xterm End", "\x1b[F", 0xCF},
    {"console Home", "\x1b[1~", 0xC7},
    {"console End", "\x1b[4~", 0xCF},
    {"rxvt Home", "\x1b[7~", 0xC7},
    {"rxvt End", "\x1b[8~", 0xCF},
    {"Ins", "\x1b[2~", 0xD2},
    {"Del", "\x1b[3~", 0xD3},
    {"PgUp", "\x1b[5~", 0xC9},
    {"PgDn", "\x1b[6~", 0xD1},
    {"Shift-Tab", "\x1b[Z", 0x8F},
    {"Ctrl-Up", "\x1b[1;5A", DROPPED_KEY},
};

TEST(KeyDecoder, CommonSequencesGiveTheirKeysWhateverTheTerminalType) {
    for (const auto& c : SEQUENCES) {
        KeyDecoder d;
        Codes codes;
        for (const char* p = c.bytes; *p; ++p) {
            DecodedKeys out = decode_input(d, static_cast<unsigned char>(*p), false);
            codes.insert(codes.end(), out.codes, out.codes + out.count);
        }
        EXPECT_FALSE(decoder_waiting(d)) << c.name;
        EXPECT_EQ(codes, c.code == DROPPED_KEY ? Codes{} : Codes{c.code}) << c.name;
    }
}

// The bytes as a terminal sends them; "|" stands for the end of a window
// with nothing further arriving.
Codes decode_bytes(std::string_view bytes, Charset charset = Charset::utf8,
                   const char32_t* upper_bytes = nullptr) {
    KeyDecoder d;
    d.charset = charset;
    d.upper_bytes = upper_bytes;
    Codes codes;
    for (char c : bytes) {
        DecodedKeys out =
            c == '|' ? decode_timeout(d) : decode_byte(d, static_cast<unsigned char>(c));
        codes.insert(codes.end(), out.codes, out.codes + out.count);
    }
    return codes;
}

constexpr int B = PASTE_BEGIN, E = PASTE_END, NL = PASTED_LINE_END;

TEST(KeyDecoder, BracketedPasteIsTextBetweenMarks) {
    struct Case {
        const char* name;
        std::string_view bytes;
        Codes codes;
    };
    const Case cases[] = {
        {"a path", "\x1b[200~/tmp/A b\x1b[201~", {B, '/', 't', 'm', 'p', '/', 'A', ' ', 'b', E}},
        // A pasted line end is marked, not Enter; a tab is dropped; Enter typed after counts.
        {"line ends marked", "\x1b[200~a\r\nb\t\x1b[201~\r", {B, 'a', NL, NL, 'b', E, 0x0D}},
        {"Esc digit inside is no function key",
         "\x1b[200~1\x1b[201~\x1b"
         "9",
         {B, '1', E, 0xC3}},
        {"Ctrl-C pasted is dropped", "\x1b[200~\x03x\x1b[201~", {B, 'x', E}},
        {"an empty paste", "\x1b[200~\x1b[201~z", {B, E, 'z'}},
        {"an end mark alone is nothing", "\x1b[201~z", {'z'}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_bytes(c.bytes), c.codes) << c.name;
}

constexpr int INVALID = 0x100, UP = 0xC8, ENTER = 0x0D, ESC = 0x1B, SHIFT_TAB = 0x8F;

// Each terminal's bytes for its keys, whatever terminal type is set: the
// terminal's own description is not asked.
TEST(KeyDecoder, EveryTerminalsBytesGiveTheirKeys) {
    struct Case {
        const char* terminal;
        std::string_view bytes;
        Codes codes;
    };
    const Case cases[] = {
        {"xterm", "\x1b[Z", {SHIFT_TAB}},
        {"linux", "\x1b[Z", {SHIFT_TAB}},
        {"linux", "\x1b\t", {SHIFT_TAB}},
        {"linux", "\x1b[[A\x1b[A\x1b[1~", {0xBB, UP, 0xC7}},
        {"xterm", "\x1b[A\x1bOA\x1b[H\x1bOH\x1bOF", {UP, UP, 0xC7, 0xC7, 0xCF}},
        {"xterm", "\x1bOP\x1bOS\x1b[1P\x1b[15~", {0xBB, 0xBE, 0xBB, 0xBF}},
        {"rxvt", "\x1bOA\x1bOB\x1bOC\x1bOD", {UP, 0xD0, 0xCD, 0xCB}},
        {"rxvt", "\x1b[7~\x1b[8~\x1b[11~", {0xC7, 0xCF, 0xBB}},
        {"putty", "\x1b[11~\x1b[1~\x1b[4~", {0xBB, 0xC7, 0xCF}},
        {"vt220", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0xD2, 0xD3, 0xC9, 0xD1}},
        // The numeric keypad in application mode.
        {"xterm keypad", "\x1bOq\x1bOr\x1bOs\x1bOn\x1bOp", {'1', '2', '3', '.', '0'}},
        {"xterm keypad", "\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy", {'4', '5', '6', '7', '8', '9'}},
        {"xterm keypad", "\x1bOM\x1bOk\x1bOm\x1bOj\x1bOo", {ENTER, '+', '-', '*', '/'}},
        {"vt220 keypad", "\x1bOl", {','}},
        // Esc typed, then Tab: a person's Esc and Tab, not Shift-Tab.
        {"any", "\x1b|\t", {ESC, 0x09}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_bytes(c.bytes), c.codes)
            << c.terminal << " " << testing::PrintToString(std::string(c.bytes));
}

constexpr char32_t LATIN_1[128] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
    0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};

// A byte that cannot be a character is key::INVALID, and what follows is
// typed as ever: letters, Enter, Tab, Backspace, Ctrl-L, Esc and sequences.
TEST(KeyDecoder, InvalidByteThenOrdinaryTypingUnderEachCharacterSet) {
    struct Case {
        const char* name;
        Charset charset;
        std::string_view bytes;
        Codes codes;
    };
    constexpr Charset U8 = Charset::utf8, C = Charset::utf8_or_latin1, ONE = Charset::single_byte;
    const Case cases[] = {
        {"Latin-1 a umlaut", U8, "\xe4te\r", {INVALID, 't', 'e', ENTER}},
        {"lone lead byte", U8, "\xc3te\t\x7f", {INVALID, 't', 'e', 0x09, 0x08}},
        {"FF",
         U8,
         "\xff\x0c"
         "a",
         {INVALID, REPAINT_KEY, 'a'}},
        {"stray continuation", U8, "\x80\x1b[A", {INVALID, UP}},
        {"before Esc", U8, "\xe4\x1b|\x1b", {INVALID, ESC}},
        {"cut off at the end", U8, "\xc3|x", {INVALID, 'x'}},
        {"overlong", U8, "\xe0\x80\xafz", {INVALID, 'z'}},
        {"surrogate", U8, "\xed\xa0\x80z", {INVALID, 'z'}},
        {"beyond Unicode", U8, "\xf4\x90\x80\x80z", {INVALID, 'z'}},
        {"after a held Esc",
         U8,
         "\x1b|\xff"
         "a",
         {ESC, INVALID, 'a'}},
        {"in a sequence",
         U8,
         "\x1b[\xff"
         "a",
         {INVALID, 'a'}},
        {"UTF-8 e acute", U8, "\xc3\xa9\xe2\x82\xac.", {0x82, '.'}},
        // A locale of no character set: UTF-8 where it is, Latin-1 where not.
        {"C: a umlaut", C, "\xe4te\r", {0x84, 't', 'e', ENTER}},
        {"C: e acute at the end", C, "\xe9|", {0x82}},
        {"C: UTF-8 still",
         C,
         "\xc3\xa9"
         "e",
         {0x82, 'e'}},
        {"C: y umlaut", C, "\xffx", {0x98, 'x'}},
        {"C: a control code of Latin-1", C, "\x81te\r", {INVALID, 't', 'e', ENTER}},
        // A tilde is not in the code page: dropped as a character, not refused.
        {"C: broken UTF-8 is Latin-1", C, "\xc3t", {'t'}},
        // The locale's single-byte set.
        {"ISO-8859-1 a umlaut", ONE, "\xe4te", {0x84, 't', 'e'}},
        {"ISO-8859-1 no UTF-8", ONE, "\xe9\xfc", {0x82, 0x81}},
        {"ISO-8859-1 no character", ONE, "\x85te\r", {INVALID, 't', 'e', ENTER}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode_bytes(c.bytes, c.charset, LATIN_1), c.codes) << c.name;
}

TEST(KeyDecoder, CtrlCIsABreakNotAKey) {
    EXPECT_EQ(run({C(0x03), C('a')}), (Codes{BREAK_KEY, 'a'}));
}

}  // namespace
}  // namespace qn::platform
