// The CG table screen: moving over the entries and pages, choosing an
// entry's kind, its tones and its codes, help, and the simulated radio's
// table on both pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codeplug/controller_codec.h"
#include "codeplug/front_cover_codec.h"
#include "editing/editing_support.h"
#include "editing/screens.h"
#include "sim/default_radio.h"
#include "ui/editors.h"

namespace qn {
namespace {

using namespace qn::test;

struct Place {
    int row, column;
};

// Where the screen draws an entry: two columns a page, 8 rows on page 1 and
// 7 on page 2.
Place place(int entry) {
    const bool first_page = entry <= 16;
    // Index counts from 0 within the page shown, so entry 1 and entry 17 both get 0 and share the
    // cell at row 11, column 2. Callers must therefore know which page is on the screen before
    // they read an entry's cells.
    const int index = first_page ? entry - 1 : entry - 17;
    const int half = first_page ? 8 : 7;
    // With half 8, entry 9 has index 8 and stands at row 11, column 42. With half 7, entry 30 has
    // index 13 and stands at row 17, column 42.
    return {11 + index % half, index < half ? 2 : 42};
}

// The entry of the page shown whose kind cell is lit, 0 when none is, -1
// when more than one.
int lit_kind() {
    // The page is read from the screen itself, because the two pages draw their entries in the
    // same cells and a position alone does not tell entry 1 from entry 17.
    const bool second_page = text_at(3, 1, 6) == "PAGE 2";
    int found = 0;
    for (int e = second_page ? 17 : 1; e <= (second_page ? 30 : 16); ++e) {
        const Place p = place(e);
        // The lit cell takes in the blank before the four-character kind, hence five columns from
        // offset 5. Offset 4 must be dark, so a wider highlight running through the cell from the
        // left does not count.
        if (highlight_run(p.row, p.column + 5) == 5 && !is_highlighted(p.row, p.column + 4)) {
            if (found) return -1;
            found = e;
        }
    }
    return found;
}

// Four characters are read, so the shorter kinds come back padded: "TCG " and "DCG ", but "None".
std::string kind_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 6, 4);
}
// Five characters such as "123.0"; they make sense only while the entry is a TCG one, since a DCG
// row leaves these cells blank.
std::string tx_tone_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 12, 5);
}
// The two-character code beside the transmit tone, "3Z" for 123.0. It reads as two blanks when the
// tone shown has no code.
std::string tx_tone_code(int entry) {
    return text_at(place(entry).row, place(entry).column + 21, 2);
}
// A DCG row puts its codes at offsets 20 and 34, not where a TCG row has its tones, so codes need
// their own readers.
std::string tx_code_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 20, 3);
}
std::string rx_code_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 34, 3);
}

// Tests queue their keys first and then call run_screen, which uses them up. A check given to
// then() runs just before its key is delivered, so it sees the screen as the previous keys left
// it.
class CgTableTest : public EditingTest {
protected:
    ScreenResult run_screen() {
        return run([this] { return open_screen(run_cg_table_screen, "CHANGE", texts); });
    }
    // An entry is eight characters, the transmit half and then the receive half: "12311230" is
    // 123.1 and 123.0 Hz, "D023D023" is code 023 both ways, and "NONENONE" is an empty entry.
    void set_entry(int entry, std::string_view text) { set_field(ws, wsf::cg_entry(entry), text); }
    std::string entry(int e) const { return std::string(field_text(ws, wsf::cg_entry(e))); }
    // Queues a list built at run time one key at a time, in order.
    static void keys(const std::vector<int>& list) {
        for (int k : list) script_keys({k});
    }
};

TEST_F(CgTableTest, EnterAndShiftTabWrapOnTheirPageAndOnlyPgUpPgDnTurnIt) {
    const struct {
        int key;
        int lit;  // the entry lit after the key
        int page;
    } moves[] = {
        {key::ENTER, 2, 1},
        {key::PAGE_UP, 2, 1},  // page 1 has no page before it
        {key::END, 16, 1},
        {key::ENTER, 1, 1},  // the last entry wraps to the first
        {key::SHIFT_TAB, 16, 1},
        {key::HOME, 1, 1},
        {key::TAB, 2, 1},
        {key::PAGE_DOWN, 17, 2},  // a new page starts on its first entry
        {key::END, 30, 2},
        {key::PAGE_DOWN, 30, 2},  // nor a page after page 2
        {key::ENTER, 17, 2},
        {key::SHIFT_TAB, 30, 2},
        {key::SHIFT_TAB, 29, 2},
        {key::PAGE_UP, 1, 1},
        {'x', 1, 1},  // a key without meaning stays
    };
    // The state expected before the next move. It starts at entry 1 on page 1, where the screen
    // opens, and is set to each move's outcome only after that move's check has been queued.
    int lit = 1, page = 1;
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        // Captured by value, because the checks run later inside run_screen, when lit and page
        // already hold the values of the last move.
        then(moves[i].key, [=] {
            SCOPED_TRACE("before move " + std::to_string(i));
            EXPECT_EQ(lit_kind(), lit);
            EXPECT_EQ(text_at(3, 1, 13), "PAGE " + std::to_string(page) + "  OF 2 ");
        });
        lit = moves[i].lit;
        page = moves[i].page;
    }
    // No move follows the 'x', so its outcome is checked here, along with the message it leaves.
    then(key::F10, [] {
        EXPECT_EQ(lit_kind(), 1);
        EXPECT_EQ(message_line(), "Not a Valid Entry.");
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
    // Nothing was chosen: the entries are as they were.
    for (int e = 1; e <= 30; ++e) EXPECT_EQ(entry(e), "NONENONE") << e;
}

TEST_F(CgTableTest, TheSimulatedRadiosTableOnBothPages) {
    // The default radio image holds the controller image first and the front cover image right
    // behind it. Both are decoded into the workspace, and the front cover decoder is given the
    // controller image as well.
    decode_controller_image(ConstControllerImage(sim::DEFAULT_RADIO_IMAGE, CONTROLLER_IMAGE_SIZE),
                            0xF5, ws);
    decode_front_cover_codeplug(
        ConstFrontCoverImage(sim::DEFAULT_RADIO_IMAGE + CONTROLLER_IMAGE_SIZE,
                             FRONT_COVER_IMAGE_SIZE),
        ConstControllerImage(sim::DEFAULT_RADIO_IMAGE, CONTROLLER_IMAGE_SIZE), ws);
    // Page 1 is checked before Page Down is delivered, page 2 before F10.
    then(key::PAGE_DOWN, [] {
        EXPECT_EQ(title_text(), "CHANGE/CG TABLE");
        EXPECT_EQ(prompt_line(0), "Use \x18\x19 Keys to Select Type.");
        EXPECT_EQ(prompt_line(1), "Use Pg Up/Pg Dn to Change Page.");
        EXPECT_EQ(key_label(1), "HELP");
        EXPECT_EQ(key_label(10), "EXIT");
        // 123.0 Hz is stored as the radio makes it, 1231, and shown as 123.0.
        EXPECT_EQ(tx_tone_text(3) + tx_tone_code(3), "123.03Z");
        expect_golden_screen("cg_table_screen_page_1");
    });
    then(key::F10, [] { expect_golden_screen("cg_table_screen_page_2"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(CgTableTest, CyclingTheKindRestoresTheRowUntilItIsLeft) {
    // Down goes from None to TCG to DCG and back to None, and Up goes the other way. A kind the
    // row did not start with gets its default, 067.0 Hz or code 023, while coming back to the
    // starting kind brings back the stored values. An invalid entry has no such values: its text
    // is not restored, and it returns as NONENONE.
    const struct {
        const char* name;
        const char* initial;
        std::vector<int> arrows;
        std::vector<const char*> entries;  // after each arrow
        std::vector<const char*> kinds;
    } cases[] = {
        {"a TCG entry round with Down",
         "12311230",
         {key::DOWN, key::DOWN, key::DOWN},
         {"D023D023", "NONENONE", "12311230"},
         {"DCG ", "None", "TCG "}},
        {"a DCG entry round with Up",
         "D754D754",
         {key::UP, key::UP, key::UP},
         {"06700670", "NONENONE", "D754D754"},
         {"TCG ", "None", "DCG "}},
        {"a None entry",
         "NONENONE",
         {key::DOWN, key::UP, key::UP},
         {"06700670", "NONENONE", "D023D023"},
         {"TCG ", "None", "DCG "}},
        {"an invalid entry is edited as None",
         "X1234567",
         {key::DOWN, key::UP},
         {"06700670", "NONENONE"},
         {"TCG ", "None"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start_headless();
        set_entry(1, c.initial);
        // Each check runs after an arrow and gives the next key.
        script_keys({c.arrows[0]});
        // Three arrows make three actions. The first arrow is already queued, so action i sees the
        // result of arrow i and hands over arrow i + 1, and the last action hands over F10.
        for (std::size_t i = 0; i < c.arrows.size(); ++i)
            script_action([this, &c, i] {
                // The workspace is read while the screen is still open: each arrow stores its
                // entry at once, without waiting for Enter or F10.
                EXPECT_EQ(entry(1), c.entries[i]) << "after arrow " << i;
                EXPECT_EQ(kind_text(1), c.kinds[i]);
                EXPECT_EQ(lit_kind(), 1);
                return i + 1 < c.arrows.size() ? c.arrows[i + 1] : int(key::F10);
            });
        EXPECT_EQ(run_screen(), ScreenResult::ok);
        EXPECT_EQ(entry(1), c.entries.back());
    }
}

TEST_F(CgTableTest, AfterLeavingTheRowTheOtherKindsStartFromTheirDefaults) {
    // Without leaving the row, a third Down would bring 12311230 back, as in the test above. Here
    // Shift-Tab moves to entry 16 after the first Down, so the row is taken up again as D023D023
    // and the old tones are gone.
    set_entry(1, "12311230");
    // To DCG, away to entry 16 and back, then round to TCG again.
    keys({key::DOWN, key::SHIFT_TAB, key::ENTER, key::DOWN});
    // This is the second Down counted from TCG, so the entry is None; the key delivered after the
    // check makes it TCG again.
    then(key::DOWN, [this] { EXPECT_EQ(entry(1), "NONENONE"); });
    then(key::F10, [this] { EXPECT_EQ(entry(1), "06700670"); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

// What a run of the screen left: the result, entry 1, what entry 1 shows,
// the message rows when the last key was pressed and the beeps.
struct Outcome {
    ScreenResult result;
    std::string entry, shown, message;
    long beeps;
};

class CgTableValueTest : public CgTableTest {
protected:
    // The keys on entry 1 holding `initial`; the last key's moment records
    // the message rows. `shown` reads the entry's transmit tone and code, or
    // both DCG codes.
    Outcome run_on_entry_1(std::string_view initial, const std::vector<int>& list,
                           std::string (*shown)()) {
        // The cases of a loop share one fixture, so each run begins with a new headless start and
        // its own entry 1.
        start_headless();
        set_entry(1, initial);
        // The last key is held back for then() below, so the list must have at least one key.
        keys(std::vector<int>(list.begin(), list.end() - 1));
        std::string message;
        // The message is taken before the last key acts. A refusal caused by that key itself thus
        // shows up in the beeps but not in the message.
        then(list.back(), [&] { message = message_line(); });
        // The bell count runs on from case to case, so only the difference belongs to this run.
        const long before = platform::bell_count();
        const ScreenResult result = run_screen();
        // Entry and screen are read after the run, so they include whatever the last key stored or
        // refused.
        return {result, entry(1), shown(), message, platform::bell_count() - before};
    }
    // Puts one key per character of the text between the other keys: {ENTER}, "1500", {F10}
    // becomes six keys.
    static std::vector<int> typed(std::initializer_list<int> before, std::string_view text,
                                  std::initializer_list<int> after) {
        std::vector<int> out(before);
        for (char ch : text) out.push_back(ch);
        out.insert(out.end(), after);
        return out;
    }
    static std::string tone_and_code() { return tx_tone_text(1) + "|" + tx_tone_code(1); }
    // Both halves are read, because one code field sets transmit and receive together.
    static std::string codes() { return tx_code_text(1) + "|" + rx_code_text(1); }
};

// Enter leads from the kind to the transmit tone and then to the receive tone, and each is edited
// alone: two Ups on the receive tone turn 06700670 into 06700719. Only a typed value is checked
// against 30.0 to 260.0 Hz, so a stored 0299 survives while a typed 0299 is refused. A typed 0000
// means no change and does not beep.
TEST_F(CgTableValueTest, Tones) {
    const std::string refused(VALUE_OUT_OF_RANGE);
    const struct {
        const char* name;
        const char* initial;
        std::vector<int> keys;  // from the kind cell of entry 1
        const char* entry;
        const char* shown;
        std::string message;
        long beeps;
    } cases[] = {
        {"Up on 254.1 wraps to 67.0",
         "25412541",
         {key::ENTER, key::UP, key::F10},
         "06702541",
         "067.0|XZ",
         "",
         0},
        {"Down on 67.0 wraps to 254.1",
         "06700670",
         {key::ENTER, key::DOWN, key::F10},
         "25410670",
         "254.1|OZ",
         "",
         0},
        {"a stored alternative shows as its standard tone",
         "19301930",
         {key::ENTER, key::F10},
         "19301930",
         "192.8|7A",
         "",
         0},
        {"Down from the alternative 1930 gives 1928",
         "19301930",
         {key::ENTER, key::DOWN, key::F10},
         "19281930",
         "192.8|7A",
         "",
         0},
        {"the receive tone steps on its own",
         "06700670",
         {key::ENTER, key::ENTER, key::UP, key::UP, key::F10},
         "06700719",
         "067.0|XZ",
         "",
         0},
        {"a typed tone outside the table is kept, shown as the nearest tone without code",
         "06700670", typed({key::ENTER}, "1500", {key::ENTER, key::F10}), "15000670", "150.0|  ",
         "", 0},
        {"a typed tone of the table", "06700670", typed({key::ENTER}, "2503", {key::TAB, key::F10}),
         "25030670", "250.3|M7", "", 0},
        {"000.0 leaves the tone as it was", "12311230",
         typed({key::ENTER}, "0000", {key::ENTER, key::F10}), "12311230", "123.0|3Z", "", 0},
        {"Enter without typing leaves it too",
         "12311230",
         {key::ENTER, key::ENTER, key::F10},
         "12311230",
         "123.0|3Z",
         "",
         0},
        {"a stored tone below 30.0 Hz left untouched is kept, not refused",
         "02990670",
         {key::ENTER, key::ENTER, key::F10},
         "02990670",
         "???.?|  ",
         "",
         0},
        {"above 260.0 Hz is refused and edited again", "06700670",
         typed({key::ENTER}, "3000", {key::ENTER, key::F10}), "06700670", "067.0|XZ", refused, 1},
        {"below 30.0 Hz is refused", "10001000",
         typed({key::ENTER}, "0299", {key::ENTER, key::F10}), "10001000", "100.0|1Z", refused, 1},
        {"a refusal after a step brings back the stepped tone", "06700670",
         typed({key::ENTER, key::UP}, "3000", {key::ENTER, key::F10}), "06930670", "069.3|WZ",
         refused, 1},
        {"a tone typed and left with F10 is not taken", "06700670",
         typed({key::ENTER}, "1500", {key::F10}), "06700670", "067.0|XZ", "", 0},
        {"Home in a tone edits the same tone again",
         "06700670",
         {key::ENTER, key::HOME, key::UP, key::F10},
         "06930670",
         "069.3|WZ",
         "",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = run_on_entry_1(c.initial, c.keys, tone_and_code);
        EXPECT_EQ(o.result, ScreenResult::ok);
        EXPECT_EQ(o.entry, c.entry);
        EXPECT_EQ(o.shown, c.shown);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.beeps, c.beeps);
    }
}

// A code is one field for both halves, so Enter leads from the kind to the code and then to the
// next entry. Passing through D023D754 copies the transmit code over the receive one. A typed code
// must be in the list, but a stored 036 that is left alone stays.
TEST_F(CgTableValueTest, CodesAndOnlyCodesOfTheListAreStored) {
    const std::string refused(VALUE_OUT_OF_RANGE);
    const struct {
        const char* name;
        const char* initial;
        std::vector<int> keys;
        // The result is part of each case, because a refused code does not keep the user on the
        // screen: F10 still gives ok and Esc still gives escape.
        ScreenResult result;
        const char* entry;
        const char* shown;
        std::string message;
        long beeps;
    } cases[] = {
        {"Up on 754 gives 023",
         "D754D754",
         {key::ENTER, key::UP, key::F10},
         ScreenResult::ok,
         "D023D023",
         "023|023",
         "",
         0},
        {"Down on 023 gives 754",
         "D023D023",
         {key::ENTER, key::DOWN, key::F10},
         ScreenResult::ok,
         "D754D754",
         "754|754",
         "",
         0},
        {"differing halves are made equal",
         "D023D754",
         {key::ENTER, key::ENTER, key::F10},
         ScreenResult::ok,
         "D023D023",
         "023|023",
         "",
         0},
        {"a typed code of the list", "D023D023", typed({key::ENTER}, "754", {key::ENTER, key::F10}),
         ScreenResult::ok, "D754D754", "754|754", "", 0},
        {"a code of the list typed and left with F10 is taken", "D023D023",
         typed({key::ENTER}, "465", {key::F10}), ScreenResult::ok, "D465D465", "465|465", "", 0},
        {"036 is not a code: refused on Enter", "D023D023",
         typed({key::ENTER}, "036", {key::ENTER, key::F10}), ScreenResult::ok, "D023D023",
         "023|023", refused, 1},
        {"089 is not octal: refused", "D115D115",
         typed({key::ENTER}, "089", {key::ENTER, key::F10}), ScreenResult::ok, "D115D115",
         "115|115", refused, 1},
        {"a stored code not of the list left untouched is kept, not refused",
         "D036D036",
         {key::ENTER, key::ENTER, key::F10},
         ScreenResult::ok,
         "D036D036",
         "???|???",
         "",
         0},
        // The number field takes any three digits on F10, Esc and F1 as on
        // Enter; they are refused there too.
        {"036 and F10", "D023D023", typed({key::ENTER}, "036", {key::F10}), ScreenResult::ok,
         "D023D023", "023|023", "", 1},
        {"036 and Esc", "D023D023", typed({key::ENTER}, "036", {key::ESC}), ScreenResult::escape,
         "D023D023", "023|023", "", 1},
        {"036 and F1, then back from help", "D023D023",
         typed({key::ENTER}, "036", {key::F1, key::F10, key::F10}), ScreenResult::ok, "D023D023",
         "023|023", "", 1},
        {"a new DCG entry starts at 023",
         "NONENONE",
         {key::UP, key::ENTER, key::DOWN, key::F10},
         ScreenResult::ok,
         "D754D754",
         "754|754",
         "",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The texts object is shared by all the cases, so a message left by one run must not be
        // carried into the next.
        texts.message.clear();
        const Outcome o = run_on_entry_1(c.initial, c.keys, codes);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.entry, c.entry);
        EXPECT_EQ(o.shown, c.shown);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.beeps, c.beeps);
    }
}

// The refusal beeps as the screen is left; its words belong to the screen
// and are not left on the menu.
TEST_F(CgTableValueTest, ARefusedCodeLeftWithF10LeavesNoWordOnTheMenu) {
    set_entry(1, "D023D023");
    // F2 opens the table from the change menu, Enter goes to the code of entry 1, and F10 leaves
    // with 036 still in the field.
    keys(typed({key::F2, key::ENTER}, "036", {key::F10}));
    const long bells = platform::bell_count();
    // This F10 goes to the menu. Its check runs after the table has closed, when the beep has
    // sounded and both message rows must be empty.
    then(key::F10, [bells] {
        EXPECT_EQ(title_text(), "CHANGE");
        EXPECT_EQ(message_line(), "");
        EXPECT_EQ(status_line(), "");
        EXPECT_EQ(platform::bell_count(), bells + 1);
    });
    EXPECT_EQ(run([this] { return open_screen(run_change_menu, "", texts); }), ScreenResult::ok);
    EXPECT_EQ(entry(1), "D023D023");
}

TEST_F(CgTableTest, ShiftTabInsideAnEntryGoesBackToItsOwnKind) {
    set_entry(5, "06700670");
    set_entry(6, "D023D023");
    // Entries 1 to 4 are None and have no fields to stop at, so four Enters reach entry 5.
    keys({key::ENTER, key::ENTER, key::ENTER, key::ENTER});  // on entry 5
    keys({key::ENTER});                                      // its transmit tone
    // Entry 5 starts at row 15, column 2. Its transmit tone is lit from column 13 for 7 columns:
    // the five characters of the tone and a blank on each side.
    then(key::SHIFT_TAB, [] { EXPECT_EQ(highlight_run(15, 13), 7); });
    then(key::ENTER, [] { EXPECT_EQ(lit_kind(), 5); });
    keys({key::ENTER});  // on to the receive tone
    // From the receive tone, Shift-Tab goes back one field, to the transmit tone, and only the
    // next one reaches the kind.
    then(key::SHIFT_TAB, [] { EXPECT_EQ(highlight_run(15, 27), 7); });
    then(key::SHIFT_TAB, [] { EXPECT_EQ(highlight_run(15, 13), 7); });
    then(key::ENTER, [] { EXPECT_EQ(lit_kind(), 5); });
    keys({key::ENTER});  // receive tone
    keys({key::ENTER});  // entry 6
    then(key::ENTER, [] { EXPECT_EQ(lit_kind(), 6); });
    then(key::SHIFT_TAB, [] {
        // Both codes of entry 6 are lit at once, as they are edited as one field, so a single
        // Shift-Tab returns to the kind.
        EXPECT_EQ(highlight_run(16, 21), 5);
        EXPECT_EQ(highlight_run(16, 35), 4);
    });
    then(key::F10, [] { EXPECT_EQ(lit_kind(), 6); });
    EXPECT_EQ(run_screen(), ScreenResult::ok);
}

TEST_F(CgTableTest, HelpShowsTheScreensFilesAndDrawsThePageAgain) {
    set_entry(19, "10001035");
    set_entry(30, "D754D754");
    // Page Down lands on entry 17, which is None, so one Enter moves on to entry 18.
    keys({key::PAGE_DOWN, key::ENTER});
    then(key::F1, [] { EXPECT_EQ(lit_kind(), 18); });
    // F2 opens a second help text from the first. Each F10 then goes back one step: to the first
    // text, to the table, and at last out of the screen.
    then(key::F2, [] {
        EXPECT_EQ(title_text(), "CHANGE/CG TABLE/HELP");
        EXPECT_TRUE(screen_shows("CG TABLE"));
    });
    then(key::F10, [] { EXPECT_TRUE(screen_shows("KEYS ON THE CG TABLE")); });
    then(key::F10, [] { EXPECT_EQ(title_text(), "CHANGE/CG TABLE/HELP"); });
    // Help covered the table, so the page number and rows are checked again to show that page 2
    // was redrawn and not page 1.
    then(key::F10, [] {
        EXPECT_EQ(title_text(), "CHANGE/CG TABLE");
        EXPECT_EQ(text_at(3, 1, 13), "PAGE 2  OF 2 ");
        EXPECT_EQ(text_at(13, 2, 37), "19)   TCG   100.0    1Z   103.5    1A");
        EXPECT_EQ(text_at(17, 42, 37), "30)   DCG           754           754");
        EXPECT_EQ(lit_kind(), 18);  // the entry it was on
    });
    EXPECT_EQ(run_screen(), ScreenResult::ok);

    // Esc in help leaves the screen as Esc on it does.
    keys({key::F1, key::ESC});
    EXPECT_EQ(run_screen(), ScreenResult::escape);
}
}  // namespace
}  // namespace qn
