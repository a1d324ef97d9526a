// The digital signalling screen: the type and unit ID fields with their
// derived values, the locks, the interlock boxes and the checks on opening
// and closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "editing/digital_signalling_support.h"

namespace qn {
namespace {

using namespace qn::test;

// Field numbers as go_to() counts them: the number of Tabs from the type field when all fields can
// be reached. Field 17, the revert channel, is passed over while revert is off, so fields behind
// it are then one Tab nearer: the revert warning tone takes 17 Tabs instead of 18, written
// REVERT_TONE - 1.
enum {
    TYPE = 0,
    UNIT_ID = 1,
    PRETIME = 2,
    TX_UNIT_ID = 3,
    EMERGENCY = 6,
    SIDETONES = 7,
    SILENT = 8,
    LIVE_MIC = 9,
    PRIORITY = 13,
    IMPOLITES = 14,
    POLITES = 15,
    REVERT = 16,
    REVERT_TONE = 18,
    MAN_DOWN = 19,
    DELAY = 21,
};

// Belongs to ZKB600 alone. The cases below expect OTHER_PARAMS for NONE and the NOVA types, and a
// third string for ZKB1200.
constexpr const char* ZKB600_PARAMS = "025000077000075079";
constexpr const char* OTHER_PARAMS = "025000072000070074";
// The space after \x19 has to stay: a hex escape takes in every hex digit that follows it
// directly.
constexpr const char* SCROLL_PROMPT = "Enter or Use \x18\x19 Keys to Scroll Value.";

TEST_F(DigitalSignallingTest, OpensWithItsTitleAndLeavesWithF10OrEsc) {
    // SetUp() stores type 'S', which is why the screen opens on ZKB600.
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/SIG/DIGITAL");
        EXPECT_EQ(prompt_line(0), "Use \x18\x19 Keys to Select Type.");
        EXPECT_EQ(key_label(1), "HELP");
        EXPECT_EQ(key_label(10), "EXIT");
        EXPECT_EQ(text_at(6, 29, 10), "ZKB600    ");
        // The highlight is wider than the text: 10 characters from column 29, plus one column on
        // each side, gives 12 from column 28.
        EXPECT_EQ(highlight_run(6, 28), 12);
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // No SetUp() in between: this run opens on the workspace the run before has left.
    script_keys({key::TAB, key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    // F2-F9 and PgDn mean nothing here.
    script_keys({key::TAB, key::TAB, key::TAB, key::TAB, key::F5});
    // The refused F5 must leave the screen open, since it is this F10 that ends it with ok.
    then(key::F10, [] { EXPECT_EQ(status_line(), "Not a Valid Entry."); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

// The types form a ring of seven: ZKB600, ZKB1200, NOVA400(P), NOVA400(E), NOVA800(P), NOVA800(E),
// NONE. Stepping onto a NOVA type stores its variant at once, while the other types leave the
// variant alone. Seven Ups from ZKB600 therefore end on ZKB600 again, but with the 'E' picked up
// at NOVA800(E).
TEST_F(DigitalSignallingTest, TypesStepInOrderAndNovaSetsItsVariant) {
    // From ZKB600 (index 0) Up n times; the text shown, type and variant.
    struct Case {
        int ups;
        const char* shown;
        char type, variant;
        const char* message;
    };
    const Case cases[] = {
        {1, "ZKB1200   ", 'T', 'P', ""},
        {2, "NOVA400(P)", 'G', 'P', "(E) = Extended, (P) = Portable."},
        {3, "NOVA400(E)", 'G', 'E', "(E) = Extended, (P) = Portable."},
        {4, "NOVA800(P)", 'H', 'P', "(E) = Extended, (P) = Portable."},
        {5, "NOVA800(E)", 'H', 'E', "(E) = Extended, (P) = Portable."},
        {7, "ZKB600    ", 'S', 'E', ""},   // NONE, then round; the variant stays
        {13, "NONE      ", 'N', 'P', ""},  // Down once: round the other way
    };
    for (const Case& c : cases) {
        // SetUp() is called by hand to give each case a fresh workspace and an empty list of
        // boxes; without it a case would start from the type the one before had stored.
        SetUp();
        set(wsf::nova_variant, 'P');
        // A count above 7 stands for a single Down. Thirteen Ups would reach NONE too, as 13 is 7
        // + 6, but would pass the NOVA types and leave variant 'E'; Down goes there directly and
        // leaves 'P'.
        const int ups = c.ups > 7 ? 0 : c.ups;
        for (int k = 0; k < ups; ++k) script_keys({key::UP});
        if (c.ups > 7) script_keys({key::DOWN});
        then(key::F10, [&c] {
            EXPECT_EQ(text_at(6, 29, 10), c.shown);
            EXPECT_EQ(message_line(), c.message);
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok) << c.shown;
        EXPECT_EQ(at(wsf::signalling_type), c.type) << c.shown;
        EXPECT_EQ(at(wsf::nova_variant), c.variant) << c.shown;
    }
}

// Leaving the type field rewrites the parameters, the rate and both words along with the type. The
// rate is 'E' for ZKB1200 and NOVA800 and 'D' for the rest. The words follow the unit ID and the
// variant too: NOVA800(E) gives 4040 41C0 for 5000 but 8040 81C0 for 9000, and NOVA800(P) gives
// C040 C1C0 for 5000.
TEST_F(DigitalSignallingTest, ANewTypeBringsItsParametersRateAndWords) {
    struct Case {
        char from_type;
        // Down walks the ring backwards. From ZKB600 at index 0, one Down gives NONE (6) and three
        // give NOVA800(P) (4); from NOVA400(P) at index 2, two Downs give ZKB600.
        int downs;  // from the type's index
        const char* unit_id;
        char type, variant;
        const char* params;
        char high_rate;
        const char* words;
    };
    const Case cases[] = {
        {'S', 1, "0001", 'N', 'P', OTHER_PARAMS, 'D', "0180 0080"},
        {'S', 2, "5000", 'H', 'E', OTHER_PARAMS, 'E', "4040 41C0"},
        {'S', 3, "5000", 'H', 'P', OTHER_PARAMS, 'E', "C040 C1C0"},
        {'S', 2, "9000", 'H', 'E', OTHER_PARAMS, 'E', "8040 81C0"},
        {'S', 4, "5000", 'G', 'E', OTHER_PARAMS, 'D', "4040 41C0"},
        {'G', 2, "0001", 'S', 'P', ZKB600_PARAMS, 'D', "0180 0080"},  // NOVA400(P) to ZKB600
        {'G', 1, "0001", 'T', 'P', "006004015015005005", 'E', "0180 0080"},
    };
    for (const Case& c : cases) {
        SetUp();
        set(wsf::signalling_type, c.from_type);
        set(wsf::nova_variant, 'P');
        set_field(ws, wsf::unit_id, c.unit_id);
        for (int k = 0; k < c.downs; ++k) script_keys({key::DOWN});
        // Enter takes the new type and moves on to the unit ID, so F10 closes the screen from
        // there.
        script_keys({key::ENTER, key::F10});
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(at(wsf::signalling_type), c.type) << c.words;
        EXPECT_EQ(at(wsf::nova_variant), c.variant) << c.words;
        EXPECT_EQ(text(wsf::signalling_params), c.params) << c.words;
        EXPECT_EQ(at(wsf::high_rate_signalling), c.high_rate) << c.words;
        EXPECT_EQ(text(wsf::signalling_word_a) + " " + text(wsf::signalling_word_b), c.words);
    }
}

// The same four characters are read differently by each type. 9000 is a valid hexadecimal ID for
// ZKB600, whose range ends at DEEE, but for NOVA400(P) it is a decimal number above 8191. The
// question comes when the type field is left, not while the arrows pass over types.
TEST_F(DigitalSignallingTest, AUnitIdOutOfRangeForTheNewTypeIsResetOrTheTypeGoesBack) {
    const std::string box = box_lines(
        "WARNING:  UNIT ID IS OUT OF RANGE FOR THE SELECTED SIGNALLING TYPE.||"
        "                 Press F2 to RESET UNIT ID.|"
        "        Press F10 to CANCEL NEW SIGNALLING TYPE SELECTION.");
    // ZKB600 with 9000 (decimal, above 8191) to NOVA400(P); F2 resets and
    // moves on to the unit ID.
    set_field(ws, wsf::unit_id, "9000");
    script_keys({key::UP, key::UP, key::ENTER});
    answer(key::F2);
    then(key::F10, [] {
        EXPECT_EQ(text_at(7, 29, 4), "0001");
        EXPECT_EQ(prompt_line(0), SCROLL_PROMPT);
        EXPECT_EQ(message_line(), "UNIT ID Range:  0001 - 8191.");
        // Four digits and one column on each side: the cursor has moved on to the unit ID.
        EXPECT_EQ(highlight_run(7, 28), 6);
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // Comparing the whole list also shows that the box came up once and no other followed it.
    EXPECT_EQ(boxes, std::vector<std::string>{box});
    EXPECT_EQ(at(wsf::signalling_type), 'G');
    EXPECT_EQ(at(wsf::nova_variant), 'P');
    EXPECT_EQ(text(wsf::unit_id), "0001");
    EXPECT_EQ(text(wsf::signalling_word_a), "4040");

    // F10 there restores ZKB600; an F10 that ended the field stays first.
    for (int ending : {key::ENTER, key::F10}) {
        SetUp();
        set_field(ws, wsf::unit_id, "9000");
        // Two Ups lead to NOVA400(P) again. The key that leaves the field decides where the cursor
        // is after the box is cancelled: Enter still moves on to the unit ID, while F10 is used up
        // by the box and leaves the cursor on the type.
        script_keys({key::UP, key::UP, ending});
        answer(key::F10);
        // This second F10 is needed with either ending, because cancelling the box never closes
        // the screen.
        then(key::F10, [ending] {
            EXPECT_EQ(text_at(6, 29, 10), "ZKB600    ");
            EXPECT_EQ(prompt_line(0),
                      ending == key::ENTER ? SCROLL_PROMPT : "Use \x18\x19 Keys to Select Type.");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(at(wsf::signalling_type), 'S');
        EXPECT_EQ(text(wsf::unit_id), "9000");
        EXPECT_EQ(text(wsf::signalling_params), ZKB600_PARAMS);
    }
}

// Only Enter accepts NONE. Any other reply tried here, F2 or F10, goes to ZKB600 and not back to
// the type the field started with, so ZKB1200 and NOVA800(E) are both lost.
TEST_F(DigitalSignallingTest, NoneTakesEmergencyAndItsFeaturesOrSignallingStaysAsZkb600) {
    const std::string box = box_lines(
        "    WARNING:  IF SIGNALLING TYPE IS DISABLED|"
        "EMERGENCY, LIVE MIC, EMERG REVERT AND MAN DOWN FEATURES|"
        "             WILL ALSO BE DISABLED.||"
        "    Press <RETURN> to DISABLE SIGNALLING TYPE.|"
        "      Press F10 to Leave SIGNALLING ENABLED");
    // The features that go with the type. They are switched off together on Enter and keep their
    // 'E' on the other replies.
    const Field taken[] = {wsf::emergency,           wsf::live_mic, wsf::emergency_revert,
                           wsf::revert_warning_tone, wsf::man_down, wsf::man_down_warning_tone};
    // These stay on even when signalling goes. Sidetones and silent emergency lock each other on
    // the screen, but here both are written straight into the workspace, and the run leaves the
    // pair as it is.
    const Field kept[] = {wsf::emergency_sidetones, wsf::silent_emergency,
                          wsf::transmit_light_emergency, wsf::reenable_on_revert};
    // From ZKB1200 and from NOVA800(E): NONE is one step up.
    struct Case {
        char from_type, variant;
        // From ZKB1200 at index 1, five Ups reach NONE at index 6, passing all four NOVA types on
        // the way without a question; from NOVA800(E) at index 5 one Up is enough.
        int ups;
        int answer;
    };
    const Case cases[] = {
        {'T', 'P', 5, key::ENTER},
        {'T', 'P', 5, key::F10},
        {'H', 'E', 1, key::F2},
        {'H', 'E', 1, key::F10},
    };
    for (const Case& c : cases) {
        SetUp();
        set(wsf::signalling_type, c.from_type);
        set(wsf::nova_variant, c.variant);
        set_field(ws, wsf::unit_id, "0001");
        // Brings the derived fields in line with the starting type, so the rate and parameters
        // checked at the end have to come from the change made on the screen.
        update_signalling_derived(ws);
        for (Field f : taken) set(f, 'E');
        for (Field f : kept) set(f, 'E');
        for (int k = 0; k < c.ups; ++k) script_keys({key::UP});
        script_keys({key::ENTER});
        answer(c.answer);
        script_keys({key::F10});
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(boxes, std::vector<std::string>{box});
        const bool disabled = c.answer == key::ENTER;
        // The field's offset is printed on failure, since the loop alone would not tell which
        // feature was wrong.
        for (Field f : taken) EXPECT_EQ(at(f), disabled ? 'D' : 'E') << f.offset;
        for (Field f : kept) EXPECT_EQ(at(f), 'E') << f.offset;
        // F2 and F10 give ZKB600 whatever the type was, with ZKB600's own
        // parameters and rate, not those of NONE.
        EXPECT_EQ(at(wsf::signalling_type), disabled ? 'N' : 'S');
        EXPECT_EQ(text(wsf::signalling_params), disabled ? OTHER_PARAMS : ZKB600_PARAMS);
        EXPECT_EQ(at(wsf::high_rate_signalling), 'D');
        EXPECT_EQ(text(wsf::signalling_word_a) + text(wsf::signalling_word_b), "01800080");
    }
}

// An ID for ZKB600 is made of the digits 0 to E and runs from 0001 to DEEE, then wraps. Up from
// 000E gives 0010 because 000F is passed over. Typed IDs are held to the same range: E000 has no F
// in it but lies above DEEE, so Enter refuses it.
TEST_F(DigitalSignallingTest, HexUnitIdStepsOverFAndRefusesTypedIdsTheArrowsNeverGive) {
    struct Case {
        const char* stored;
        // Played after the Tab to the unit ID. Lower-case digits are accepted and stored as
        // capitals, so 1a2b becomes 1A2B. In the case with "deef" the last key is refused and the
        // old fourth digit, 1, stays behind, which gives DEE1.
        std::vector<int> keys;
        const char* status;  // then Esc
        std::vector<int> more;
        const char* result;
    };
    const Case cases[] = {
        {"000E", {key::UP}, "", {}, "0010"},
        {"DEEE", {key::UP}, "", {}, "0001"},
        {"0010", {key::DOWN}, "", {}, "000E"},
        {"0001", {key::DOWN}, "", {}, "DEEE"},
        {"0001", {'1', 'a', '2', 'b'}, "", {}, "1A2B"},
        // F cannot be typed: the field keeps its fourth digit.
        {"0001", {'d', 'e', 'e', 'f'}, "Not a Valid Entry.", {}, "DEE1"},
        {"0001", {'0', '0', '0', '0', key::ENTER}, "Value Out of Range.", {}, "0001"},
        {"0001", {'E', '0', '0', '0', key::ENTER}, "Value Out of Range.", {}, "0001"},
        // Esc leaves a refused unit ID with the stored one.
        {"0001", {'0', '0', '0', '0'}, "", {}, "0001"},
        // An F from elsewhere, or 0000, is no unit ID either, but left
        // untouched it stays (Enter moves on, Shift-Tab comes back); Up mends it.
        {"00F0", {}, "", {}, "00F0"},
        {"0000", {key::ENTER, key::SHIFT_TAB}, "", {}, "0000"},
        {"00F0", {key::ENTER, key::SHIFT_TAB}, "", {}, "00F0"},
        {"00F0", {key::UP}, "", {}, "0101"},
    };
    for (const Case& c : cases) {
        SetUp();
        set_field(ws, wsf::unit_id, c.stored);
        script_keys({key::TAB});
        for (int k : c.keys) script_keys({k});
        // Esc is also how the field is left here: a valid ID typed without Enter is stored, while
        // 0000 is dropped for the old value with no message. The range on the message line shows
        // that the cursor is still on the unit ID, or back on it after Shift-Tab.
        then(key::ESC, [&c] {
            EXPECT_EQ(status_line(), c.status) << c.stored;
            EXPECT_EQ(message_line(), "UNIT ID Range:  0001 - DEEE.");
        });
        for (int k : c.more) script_keys({k});
        EXPECT_EQ(run_screen(), ScreenResult::escape);
        EXPECT_EQ(text(wsf::unit_id), c.result) << c.stored;
    }
}

// NOVA IDs are decimal, and the variant sets the upper end: (E) takes 9999, (P) stops at 8191. A
// refused ID must leave the words alone too, so after 8192 they are still those of 0001.
TEST_F(DigitalSignallingTest, NovaUnitIdIsDecimalInTheVariantsRange) {
    struct Case {
        char variant;
        const char* typed;
        const char* stored;
        const char* words;
    };
    const Case cases[] = {
        {'E', "9999", "9999", "8040 81C0"},
        {'E', "6000", "6000", "4040 41C0"},
        {'P', "8192", "0001", "4040 41C0"},  // refused: stays
        {'P', "8191", "8191", "E040 E1C0"},
    };
    for (const Case& c : cases) {
        SetUp();
        set(wsf::signalling_type, 'H');
        set(wsf::nova_variant, c.variant);
        set_field(ws, wsf::unit_id, "0001");
        update_signalling_derived(ws);
        script_keys({key::TAB});
        script_text(c.typed);
        script_keys({key::ENTER});
        then(key::F10, [&c] {
            // Typed and stored differ only in the refused case, so comparing them tells whether a
            // message is due.
            EXPECT_EQ(status_line(), std::string(c.typed) == c.stored ? "" : "Value Out of Range.");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(text(wsf::unit_id), c.stored) << c.typed;
        EXPECT_EQ(text(wsf::signalling_word_a) + " " + text(wsf::signalling_word_b), c.words);
        EXPECT_EQ(at(wsf::high_rate_signalling), 'E');
    }
}

// Two separate checks: 0105 lies in the range but is no multiple of 10, while 0090 and 2510 are
// multiples of 10 just outside it. Both ends, 0100 and 2500, are taken. A refused value leaves the
// stored 0500.
TEST_F(DigitalSignallingTest, PretimeIsTenMillisecondStepsFrom100To2500) {
    struct Case {
        const char* typed;
        const char* stored;
        const char* status;
    };
    const Case cases[] = {
        {"0105", "0500", "PRETIME Must Be Divisible by 10 ms."},
        {"2500", "2500", ""},
        {"2510", "0500", "Value Out of Range."},
        {"0090", "0500", "Value Out of Range."},
        {"0100", "0100", ""},
    };
    for (const Case& c : cases) {
        SetUp();
        set_field(ws, wsf::pretime, "0500");
        go_to(PRETIME);
        script_text(c.typed);
        script_keys({key::ENTER});
        then(key::ESC, [&c] {
            EXPECT_EQ(status_line(), c.status) << c.typed;
            // Refused, the cursor stays; taken, it is on Tx UNIT ID.
            EXPECT_EQ(message_line(), *c.status ? "PRETIME Range: 100 - 2500 ms." : "");
        });
        EXPECT_EQ(run_screen(), ScreenResult::escape);
        EXPECT_EQ(text(wsf::pretime), c.stored) << c.typed;
    }
}

// A locked field can still be reached, but Up on it changes nothing and puts the reason on the
// message line. Each case starts with emergency on, and its setup then makes the one condition
// that locks the field.
TEST_F(DigitalSignallingTest, LockedFieldsSayWhyAndTheArrowsChangeNothing) {
    struct Case {
        const char* name;
        int field;
        Field value;
        // May be null, for a field that is already locked in the workspace from SetUp().
        std::function<void(DigitalSignallingTest&)> setup;
        const char* reason;
    };
    // Turns emergency off as well, because the loop has switched it on before the setup runs. The
    // reason expected is still the one about the type, even for the emergency field itself.
    const auto none = [](DigitalSignallingTest& t) {
        t.set(wsf::signalling_type, 'N');
        t.set(wsf::emergency, 'D');
    };
    const auto no_emergency = [](DigitalSignallingTest& t) { t.set(wsf::emergency, 'D'); };
    // The cases keep only the c_str() pointers, so these strings must live as long as the table.
    const std::string r1 = "SIGNALLING TYPE Must Be Enabled for";
    const std::string r2 = "EMERGENCY Must Be Enabled for this";
    const Case cases[] = {
        {"tx unit id, none", TX_UNIT_ID, wsf::tx_unit_id, none, r1.c_str()},
        {"tx unit id, dtmf", TX_UNIT_ID, wsf::tx_unit_id,
         [](DigitalSignallingTest& t) { t.set(wsf::dtmf, 'E'); },
         "Tx UNIT ID Cannot Be Set to DEKEY if"},
        {"emergency, none", EMERGENCY, wsf::emergency, none, r1.c_str()},
        {"sidetones, no emergency", SIDETONES, wsf::emergency_sidetones, no_emergency, r2.c_str()},
        {"sidetones, silent", SIDETONES, wsf::emergency_sidetones,
         [](DigitalSignallingTest& t) { t.set(wsf::silent_emergency, 'E'); },
         "EMERGENCY SIDETONES Cannot Be ENABLED"},
        {"silent, sidetones", SILENT, wsf::silent_emergency,
         [](DigitalSignallingTest& t) { t.set(wsf::emergency_sidetones, 'E'); },
         "SILENT EMERGENCY Cannot Be ENABLED if"},
        {"live mic, no emergency", LIVE_MIC, wsf::live_mic, no_emergency, r2.c_str()},
        {"priority, none", PRIORITY, wsf::emergency_priority, none, r1.c_str()},
        {"revert, no emergency", REVERT, wsf::emergency_revert, no_emergency, r2.c_str()},
        {"revert, no channel transmits", REVERT, wsf::emergency_revert,
         [](DigitalSignallingTest& t) {
             // "NONE" as the transmit frequency makes a channel that only receives. Both channels
             // need it, since one that transmits would be enough for revert to be switched on.
             t.channel(1, "01", "15180500", "NONE");
             t.channel(2, "02", "15443000", "NONE");
         },
         "No Valid Channels in Workspace."},
        {"warning tone, no revert", REVERT_TONE - 1, wsf::revert_warning_tone, nullptr,
         "REVERT WARNING TONE Cannot Be ENABLED"},
        {"man down, no emergency", MAN_DOWN - 1, wsf::man_down, no_emergency, r2.c_str()},
    };
    for (const Case& c : cases) {
        SetUp();
        set(wsf::emergency, 'E');
        if (c.setup) c.setup(*this);
        // Read after the setup, because some setups change neighbouring fields and the comparison
        // must cover only what Up does.
        const char before = at(c.value);
        go_to(c.field);  // field 17 is passed while revert is off
        script_keys({key::UP});
        then(key::F10, [&c] { EXPECT_EQ(message_line(), c.reason) << c.name; });
        EXPECT_EQ(run_screen(), ScreenResult::ok) << c.name;
        EXPECT_EQ(at(c.value), before) << c.name;
    }
}

TEST_F(DigitalSignallingTest, UnlockedTogglesAndChoicesChange) {
    set(wsf::emergency, 'E');
    set(wsf::tx_unit_id, 'M');  // from the decoder: not offered, Up ends on KEYUP
    // 'M' is shown as question marks, as the screen has no name for it. Up leaves it for KEYUP,
    // stored as 'K', and nothing on the screen leads back to 'M'.
    go_to(TX_UNIT_ID);
    then(key::UP, [] { EXPECT_EQ(text_at(10, 29, 5), "?????"); });
    // Four Tabs from field 3 reach field 7, the sidetones. Turning them on locks silent emergency,
    // the next field, and the check below finds its reason there.
    script_keys({key::TAB, key::TAB, key::TAB, key::TAB, key::UP});  // sidetones on
    script_keys({key::TAB});
    then(key::F10, [] { EXPECT_EQ(message_line(), "SILENT EMERGENCY Cannot Be ENABLED if"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(at(wsf::tx_unit_id), 'K');
    EXPECT_EQ(at(wsf::emergency_sidetones), 'E');
    // Read after the run has ended: the closed screen is still in place until something else is
    // drawn.
    EXPECT_EQ(text_at(15, 29, 8), "ENABLED ");

    // DEKEY brings its own word A.
    SetUp();
    go_to(TX_UNIT_ID);
    script_keys({key::DOWN, key::F10});
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(at(wsf::tx_unit_id), 'R');
    // The ZKB600 cases further up have 0180 here, so word A depends on this field as well as on
    // the type and the unit ID.
    EXPECT_EQ(text(wsf::signalling_word_a), "0100");
}

// Turning emergency off is questioned only when the field is left, and only Enter confirms it; F2
// and F10 both put it back on. Sidetones are not among the features taken and stay on either way.
TEST_F(DigitalSignallingTest, EmergencyOffTakesItsFeaturesOrStaysOn) {
    const std::string box = box_lines(
        "  WARNING:  IF EMERGENCY IS DISABLED|"
        "LIVE MIC, EMERG REVERT AND MAN DOWN FEATURES|"
        "        WILL ALSO BE DISABLED.||"
        "  Press <RETURN> to DISABLE EMERGENCY.|"
        "  Press F10 to Leave EMERGENCY ENABLED.");
    const Field taken[] = {wsf::live_mic, wsf::emergency_revert, wsf::revert_warning_tone,
                           wsf::man_down, wsf::man_down_warning_tone};
    for (int reply : {key::ENTER, key::F2, key::F10}) {
        SetUp();
        for (Field f : taken) set(f, 'E');
        set(wsf::emergency, 'E');
        set(wsf::emergency_sidetones, 'E');
        // A channel that transmits, so that opening the screen finds nothing to repair and the
        // only box is the one about emergency.
        set_field(ws, wsf::emergency_revert_channel, "01");
        go_to(EMERGENCY);
        // An odd number of steps: on, off, on, off. The field must be off when Tab leaves it for
        // the box to appear.
        script_keys({key::UP, key::UP, key::UP});  // the arrows alone ask nothing
        script_keys({key::TAB});
        answer(reply);
        script_keys({key::F10});
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(boxes, std::vector<std::string>{box});
        const bool off = reply == key::ENTER;
        EXPECT_EQ(at(wsf::emergency), off ? 'D' : 'E');
        for (Field f : taken) EXPECT_EQ(at(f), off ? 'D' : 'E') << f.offset;
        EXPECT_EQ(at(wsf::emergency_sidetones), 'E');
    }
}

// Whichever priority is chosen, its own count must be at least 1: the impolites for IMPOLITE
// ('E'), the polites for POLITE ('D'). On Enter the zero count becomes 01 and the new priority
// stays; on any other reply tried here the old priority returns and both counts are left alone.
// The other count may be zero.
TEST_F(DigitalSignallingTest, ThePriorityNamesTheCountThatMustNotBeZero) {
    struct Case {
        char priority;  // before the toggle
        const char* impolites;
        const char* polites;
        // The key that leaves the priority field, then the answer to the box; a reply of 0 means
        // that no box is expected.
        int ending, reply;
        char priority_after;
        const char* impolites_after;
        const char* polites_after;
        // True where F10 or Esc left the field and the box used that key up, whatever the reply
        // was. The cursor is then still on the priority, and one more F10 is needed to close the
        // screen.
        bool stayed;
    };
    // Toggling from POLITE (polites 05) to IMPOLITE with no impolites.
    const Case cases[] = {
        {'D', "00", "05", key::ENTER, key::ENTER, 'E', "01", "05", false},
        {'D', "00", "05", key::ENTER, key::F10, 'D', "00", "05", false},
        {'D', "00", "05", key::F10, key::F2, 'D', "00", "05", true},
        {'E', "05", "00", key::ESC, key::ENTER, 'D', "05", "01", true},
        {'D', "03", "05", key::ENTER, 0, 'E', "03", "05", false},  // no box
    };
    for (const Case& c : cases) {
        SetUp();
        set(wsf::emergency, 'E');
        set(wsf::emergency_priority, c.priority);
        // The two counts are addressed by offset, two characters each: impolites at 0x2A0 and
        // polites at 0x2A3.
        set_field(ws, field_at(0x2A0, 2), c.impolites);
        set_field(ws, field_at(0x2A3, 2), c.polites);
        go_to(PRIORITY);
        script_keys({key::UP, c.ending});
        if (c.reply) answer(c.reply);
        if (c.stayed)
            then(key::F10, [] {
                // The priority shares this prompt with the type field, so the highlight is what
                // tells that the cursor is on the priority.
                EXPECT_EQ(prompt_line(0), "Use \x18\x19 Keys to Select Type.");
                EXPECT_EQ(highlight_run(10, 67), 10);
            });
        else
            script_keys({key::F10});
        // The Esc case ends with ok as well: the box took the Esc, and the run is ended by the F10
        // after it.
        EXPECT_EQ(run_screen(),
                  c.ending == key::ESC && !c.stayed ? ScreenResult::escape : ScreenResult::ok);
        EXPECT_EQ(at(wsf::emergency_priority), c.priority_after);
        EXPECT_EQ(text(field_at(0x2A0, 2)), c.impolites_after);
        EXPECT_EQ(text(field_at(0x2A3, 2)), c.polites_after);
        if (!c.reply)
            EXPECT_TRUE(boxes.empty());
        else if (c.priority == 'D')  // now IMPOLITE
            EXPECT_EQ(boxes, std::vector<std::string>{box_lines(
                                 "WARNING:  NUMBER OF IMPOLITES may not be set to 00 when|"
                                 "        EMERGENCY PRIORITY is set to IMPOLITE.||"
                                 "    Press <ENTER> to RESET NUMBER OF IMPOLITES.|"
                                 "Press F10 to CANCEL NEW EMERGENCY PRIORITY SELECTION.")});
        else
            EXPECT_EQ(boxes, std::vector<std::string>{box_lines(
                                 "WARNING:  NUMBER OF POLITES may not be set to 00 when|"
                                 "        EMERGENCY PRIORITY is set to POLITE.||"
                                 "     Press <ENTER> to RESET NUMBER OF POLITES.|"
                                 "Press F10 to CANCEL NEW EMERGENCY PRIORITY SELECTION.")});
    }
    // The counts' ranges follow the priority.
    SetUp();
    set(wsf::emergency_priority, 'E');
    // The count has to be valid before the run, because opening the screen would quietly turn a
    // zero into 01.
    set_field(ws, field_at(0x2A0, 2), "01");
    go_to(IMPOLITES);
    script_keys({'0', '0', key::ENTER});
    // After the refusal the cursor is still on the impolites, whose range starts at 1 under
    // IMPOLITE. Tab leaves the refused entry behind and the stored 01 stays; the polites next to
    // it may be 0.
    then(key::TAB, [] {
        EXPECT_EQ(status_line(), "Value Out of Range.");
        EXPECT_EQ(message_line(), "NUMBER OF IMPOLITES Range:  1 - 99.");
    });
    then(key::F10, [] { EXPECT_EQ(message_line(), "NUMBER OF POLITES Range:  0 - 99."); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(text(field_at(0x2A0, 2)), "01");
}

// The warning tone can't be on without revert, so switching revert off asks about both. Enter
// turns off the pair, F10 turns revert on again and leaves the tone as it was.
TEST_F(DigitalSignallingTest, RevertOffWithItsWarningToneOnIsAnsweredOnTheField) {
    const std::string box = box_lines(
        "WARNING:  IF PRIORITY CHANNEL REVERT IS DISABLED|"
        "      WARNING TONE MUST ALSO BE DISABLED.||"
        "    Press <RETURN> to DISABLE WARNING TONE.|"
        "  Press F10 to Leave EMERGENCY REVERT ENABLED.");
    for (int reply : {key::ENTER, key::F10}) {
        SetUp();
        set(wsf::emergency, 'E');
        set(wsf::emergency_revert, 'E');
        set(wsf::revert_warning_tone, 'E');
        set_field(ws, wsf::emergency_revert_channel, "02");
        go_to(REVERT);
        script_keys({key::UP, key::F10});  // F10 stays for the box
        answer(reply);
        // The box has taken the first F10, so this one closes the screen. The channel number
        // beside the field is shown only while revert is on, and it is still 02 after a cancel.
        then(key::F10, [reply] {
            EXPECT_EQ(text_at(15, 71, 7), reply == key::ENTER ? "       " : "CH # 02");
        });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(boxes, std::vector<std::string>{box});
        EXPECT_EQ(at(wsf::emergency_revert), reply == key::ENTER ? 'D' : 'E');
        EXPECT_EQ(at(wsf::revert_warning_tone), reply == key::ENTER ? 'D' : 'E');
    }
}

// Follows the cursor around field 17. With revert off, Enter goes from revert on row 15 straight
// to the warning tone on row 16; with revert on, the same key stops at the channel number first.
TEST_F(DigitalSignallingTest, TheRevertChannelIsAFieldOnlyWhileRevertIsOn) {
    set(wsf::emergency, 'E');
    go_to(REVERT);
    script_keys({key::ENTER});
    then(key::SHIFT_TAB, [] { EXPECT_EQ(highlight_run(16, 61), 10); });  // warning tone
    then(key::UP, [] { EXPECT_EQ(highlight_run(15, 61), 10); });         // back on revert
    // On: the first channel that transmits, then the channel field.
    script_keys({key::ENTER});
    // Switching revert on has filled in channel 01, and Up scrolls it to 02, the second of the two
    // channels from SetUp().
    then(key::UP, [] {
        EXPECT_EQ(text_at(15, 71, 7), "CH # 01");
        EXPECT_EQ(prompt_line(0), "Enter or Scroll Channel Number.");
    });
    script_keys({key::ENTER, key::F10});
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(at(wsf::emergency_revert), 'E');
    EXPECT_EQ(text(wsf::emergency_revert_channel), "02");
}

// A workspace can reach the screen with settings that its own locks would refuse. They are put
// right on opening, before any key is taken for a field, with one box for each repair except the
// zero count, which is mended without a word.
TEST_F(DigitalSignallingTest, OpeningRepairsWhatTheScreenWouldNeverLeave) {
    struct Case {
        const char* name;
        std::function<void(DigitalSignallingTest&)> setup;
        std::vector<std::string> boxes;
        std::function<void(DigitalSignallingTest&)> check;
    };
    const Case cases[] = {
        {"no channel transmits",
         [](DigitalSignallingTest& t) {
             // Here revert itself has to go, as there is no channel it could be pointed at; in the
             // next case one exists and only the number is replaced.
             t.set(wsf::emergency_revert, 'E');
             t.channel(1, "01", "15180500", "NONE");
             t.channel(2, "02", "15443000", "NONE");
         },
         {box_lines("WARNING:  PRIORITY REVERT FEATURE HAS BEEN DISABLED.||"
                    "    There are No Valid Channels in the Workspace.||"
                    "Press Any Key to Return to Digital Signalling Screen.")},
         [](DigitalSignallingTest& t) { EXPECT_EQ(t.at(wsf::emergency_revert), 'D'); }},
        {"revert channel unknown",
         [](DigitalSignallingTest& t) {
             t.set(wsf::emergency_revert, 'E');
             // SetUp() makes channels 01 and 02 only, so 07 names none of them and 01, the first
             // that transmits, takes its place.
             t.set_field_text(wsf::emergency_revert_channel, "07");
         },
         {box_lines("    WARNING:  Priority Revert Channel was Invalid.||"
                    "       PRIORITY REVERT CHANNEL HAS BEEN CHANGED|"
                    "         TO FIRST VALID CHANNEL IN WORKSPACE.||"
                    "Press Any Key to Return to Digital Signalling Screen.")},
         [](DigitalSignallingTest& t) { EXPECT_EQ(t.text(wsf::emergency_revert_channel), "01"); }},
        {"dekey with dtmf",
         [](DigitalSignallingTest& t) {
             // On the screen DTMF keeps DEKEY from being chosen; on opening it is the other way
             // round, and DEKEY stays while DTMF is switched off.
             t.set(wsf::tx_unit_id, 'R');
             t.set(wsf::dtmf, 'E');
         },
         {box_lines("WARNING:  Tx UNIT ID CANNOT BE SET TO DEKEY IF DTMF IS ENABLED.||"
                    "                     DTMF Will Be DISABLED.||"
                    "     Press Any Key to Return to Digital Signalling Screen.")},
         [](DigitalSignallingTest& t) {
             EXPECT_EQ(t.at(wsf::dtmf), 'D');
             EXPECT_EQ(t.at(wsf::tx_unit_id), 'R');
         }},
        {"warning tone without revert",
         [](DigitalSignallingTest& t) { t.set(wsf::revert_warning_tone, 'E'); },
         {box_lines("   WARNING:  REVERT WARNING TONE CANNOT BE ENABLED|"
                    "            IF EMERGENCY REVERT IS DISABLED.||"
                    "           REVERT WARNING TONE Will Be Disabled.||"
                    "Press Any Key to Return to Digital Signalling Screen.")},
         [](DigitalSignallingTest& t) { EXPECT_EQ(t.at(wsf::revert_warning_tone), 'D'); }},
        {"zero impolites, silently",
         [](DigitalSignallingTest& t) {
             // 'E' is IMPOLITE, so only the impolites are raised to 01. The polites are zero as
             // well but don't matter under this priority and stay 00.
             t.set(wsf::emergency_priority, 'E');
             t.set_field_text(field_at(0x2A0, 2), "00");
             t.set_field_text(field_at(0x2A3, 2), "00");
         },
         {},
         [](DigitalSignallingTest& t) {
             EXPECT_EQ(t.text(field_at(0x2A0, 2)), "01");
             EXPECT_EQ(t.text(field_at(0x2A3, 2)), "00");
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup(*this);
        // One key for each box expected, and 'x' because any key will do. The comparison of the
        // box texts below shows whether the number was right.
        for (std::size_t k = 0; k < c.boxes.size(); ++k) answer('x');
        script_keys({key::F10});
        EXPECT_EQ(run_screen(), ScreenResult::ok) << c.name;
        EXPECT_EQ(boxes, c.boxes) << c.name;
        c.check(*this);
    }
}

// The channel is checked when the screen is left, by F10 or by Esc. Enter keeps revert and clears
// the switch on the channel; F10 or F2 keeps the channel as it is and turns revert off, together
// with its warning tone. Either way the screen then closes with the result of the key that left
// it, without asking for another.
TEST_F(DigitalSignallingTest, LeavingWithARevertChannelThatMayNotTransmit) {
    const std::string box = box_lines(
        "   WARNING:  The EMERGENCY REVERT Channel points to a channel |"
        "that has RX ONLY ENABLED or TX INHIBIT ON BUSY CHANNEL ENABLED.||"
        "Press <ENTER> to DISABLE RX ONLY and TX INHIBIT ON BUSY CHANNEL |"
        "               Press F10 to DISABLE EMERG REVERT");
    struct Case {
        Field channel_switch;
        int leave, reply;
    };
    const Case cases[] = {
        {chf::receive_only, key::F10, key::F10},
        {chf::tx_inhibit_on_busy, key::ESC, key::ENTER},
        {chf::receive_only, key::F10, key::F2},
    };
    for (const Case& c : cases) {
        SetUp();
        set(wsf::emergency, 'E');
        set(wsf::emergency_revert, 'E');
        set(wsf::revert_warning_tone, 'E');
        set_field(ws, wsf::emergency_revert_channel, "02");
        // Set on channel 2, the one revert points to. One of the two switches is enough to bring
        // up the box.
        set_channel_char(2, c.channel_switch, 'E');
        script_keys({c.leave});
        answer(c.reply);
        EXPECT_EQ(run_screen(), c.leave == key::ESC ? ScreenResult::escape : ScreenResult::ok);
        EXPECT_EQ(boxes, std::vector<std::string>{box});
        const bool channel_gives_way = c.reply == key::ENTER;
        EXPECT_EQ(channel_char(2, c.channel_switch), channel_gives_way ? 'D' : 'E');
        EXPECT_EQ(at(wsf::emergency_revert), channel_gives_way ? 'E' : 'D');
        // The warning tone never outlives revert.
        EXPECT_EQ(at(wsf::revert_warning_tone), channel_gives_way ? 'E' : 'D');
    }
}

// The field shows the stored delay plus the parameter and takes the parameter off again when
// storing. 08 with parameter 2 is shown as 10, and typing 04 stores 02.
TEST_F(DigitalSignallingTest, TheManDownDelayShownIsTheStoredOnePlusTheParameter) {
    set_field(ws, wsf::man_down_delay, "08");
    set_field(ws, wsf::man_down_param, "2");
    // End goes to the delay, the last field, whatever fields before it are passed over.
    script_keys({key::END});
    // This check hands over the first digit itself, so the delay typed is 04: the 0 here and the 4
    // after it.
    then('0', [] {
        EXPECT_EQ(text_at(20, 62, 2), "10");
        EXPECT_EQ(message_line(), "Range:  4 - 99.");
    });
    script_keys({'4', key::ENTER, key::F10});
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(text(wsf::man_down_delay), "02");

    // A parameter above 4 raises the lowest delay, so nothing negative is kept.
    SetUp();
    set_field(ws, wsf::man_down_delay, "00");
    set_field(ws, wsf::man_down_param, "6");
    // The lowest delay that can be shown is now 6, which stores 00, so 04 is refused although it
    // is above the usual minimum of 4.
    script_keys({key::END, '0', '4', key::ENTER});
    then(key::DOWN, [] { EXPECT_EQ(status_line(), "Value Out of Range."); });
    script_keys({key::ESC});  // Down from the lowest delay, 06, wraps to 99
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    // 99 on the screen less the parameter 6.
    EXPECT_EQ(text(wsf::man_down_delay), "93");
}

TEST_F(DigitalSignallingTest, LiveMicTimeIsOneTo300Seconds) {
    set(wsf::emergency, 'E');
    // Field 10 is the live mic time, which has no name in the enum.
    go_to(10);
    script_text("301");
    script_keys({key::ENTER});
    // The 3 handed over here and the 00 typed next make 300, the highest value allowed, entered
    // over the refused 301.
    then('3', [] {
        EXPECT_EQ(status_line(), "Value Out of Range.");
        EXPECT_EQ(message_line(), "HOT MIC TIME Range:  1 -300 sec.");
    });
    script_text("00");
    script_keys({key::ENTER, key::F10});
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    EXPECT_EQ(text(wsf::live_mic_time), "300");
}

}  // namespace
}  // namespace qn

namespace qn {
namespace {

using namespace qn::test;

// Gives an empty string when the file can't be opened, as getline then leaves the line as it was.
std::string first_line_of(std::string_view file) {
    std::ifstream in(std::filesystem::path(QN_HELP_DIR) / file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Goes through all 22 fields in one run. On each it opens the field's help, from there the more
// help and the keyboard help, and returns. What was shown is gathered as one string per field: the
// title, then the first text line of each of the three helps.
TEST_F(DigitalSignallingTest, F1OpensEachFieldsHelpWithTheScreensOwnMoreAndKeyboardHelp) {
    struct Help {
        const char* file;
        const char* suffix;
    };
    // In the order of the Tab key, not of the file numbers: CHGDS17 and CHGDS18 follow CHGDS8.
    // CHGDS14 serves both revert and its channel, and the second of these is reached only because
    // revert is switched on below.
    const Help helps[] = {
        {"CHGDS0.HLP", "/HELP SIG TYPE"},   {"CHGDS1.HLP", "/HELP U ID NUM"},
        {"CHGDS2.HLP", "/HELP PRETIME"},    {"CHGDS3.HLP", "/HELP Tx U ID"},
        {"CHGDS4.HLP", "/HELP U ID SDTNS"}, {"CHGDS5.HLP", "/HELP D O S"},
        {"CHGDS6.HLP", "/HELP EMERG"},      {"CHGDS7.HLP", "/HELP E SDTNS"},
        {"CHGDS8.HLP", "/HELP E SILENT"},   {"CHGDS17.HLP", "/HELP LIVE MIC"},
        {"CHGDS18.HLP", "/HELP LIVE TIME"}, {"CHGDS9.HLP", "/HELP Tx LT E"},
        {"CHGDS10.HLP", "/HELP Tx RE-EN"},  {"CHGDS11.HLP", "/HELP E PRIOR"},
        {"CHGDS12.HLP", "/HELP # IMPOL"},   {"CHGDS13.HLP", "/HELP # POL"},
        {"CHGDS14.HLP", "/HELP E REVERT"},  {"CHGDS14.HLP", "/HELP E REV CH"},
        {"CHGDS15.HLP", "/HELP E WARN TN"}, {"CHGDS19.HLP", "/HELP MAN DOWN"},
        {"CHGDS20.HLP", "/HELP MD WARN"},   {"CHGDS21.HLP", "/HELP MD DELAY"},
    };
    set(wsf::emergency, 'E');
    set(wsf::emergency_revert, 'E');
    // Sized before the loop, because the scripted actions keep references to its elements and run
    // only later, in run_screen(). Growing the vector while queueing would leave them dangling.
    std::vector<std::string> seen(std::size(helps)), expected;
    for (std::size_t k = 0; k < std::size(helps); ++k) {
        const Help& h = helps[k];
        expected.push_back(std::string("CHANGE/SIG/DIGITAL") + h.suffix + "|" +
                           first_line_of(h.file) + "|" + first_line_of("CHGDSM.HLP") + "|" +
                           first_line_of("CHGDSK.HLP"));
        // Captured by reference below; what the actions then refer to is the element in seen,
        // which outlives this loop.
        std::string& shown = seen[k];
        script_keys({key::F1});
        script_action([&shown] {
            shown = title_text() + "|" + trimmed(text_at(6, 1, 78));
            return key::F1;  // the more help
        });
        // Row 6 now has the more help. F10 goes back one level, to the field's help, from where F2
        // can open the keyboard help.
        script_action([&shown] {
            shown += "|" + trimmed(text_at(6, 1, 78));
            return key::F10;
        });
        script_keys({key::F2});  // the keyboard help
        script_action([&shown] {
            shown += "|" + trimmed(text_at(6, 1, 78));
            return key::F10;
        });
        script_keys({key::F10});  // back on the screen
        // Checks that help has closed completely, then moves to the field the next entry
        // describes.
        then(key::TAB, [] { EXPECT_EQ(title_text(), "CHANGE/SIG/DIGITAL"); });
    }
    script_keys({key::F1, key::ESC});  // Esc in help ends the screen
    EXPECT_EQ(run_screen(), ScreenResult::escape);
    EXPECT_EQ(seen, expected);
    // Two empty lines would compare as equal, so the shared files must be shown to have a first
    // line at all.
    for (const char* shared : {"CHGDSM.HLP", "CHGDSK.HLP", "OTHER.HLP"})
        EXPECT_FALSE(first_line_of(shared).empty()) << shared;
}

}  // namespace
}  // namespace qn
