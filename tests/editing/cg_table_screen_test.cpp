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
    const int index = first_page ? entry - 1 : entry - 17;
    const int half = first_page ? 8 : 7;
    return {11 + index % half, index < half ? 2 : 42};
}

// The entry of the page shown whose kind cell is lit, 0 when none is, -1
// when more than one.
int lit_kind() {
    const bool second_page = text_at(3, 1, 6) == "PAGE 2";
    int found = 0;
    for (int e = second_page ? 17 : 1; e <= (second_page ? 30 : 16); ++e) {
        const Place p = place(e);
        if (highlight_run(p.row, p.column + 5) == 5 && !is_highlighted(p.row, p.column + 4)) {
            if (found) return -1;
            found = e;
        }
    }
    return found;
}

std::string kind_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 6, 4);
}
std::string tx_tone_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 12, 5);
}
std::string tx_tone_code(int entry) {
    return text_at(place(entry).row, place(entry).column + 21, 2);
}
std::string tx_code_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 20, 3);
}
std::string rx_code_text(int entry) {
    return text_at(place(entry).row, place(entry).column + 34, 3);
}

class CgTableTest : public EditingTest {
protected:
    int run_screen() {
        return run([] { return run_cg_table_screen("CHANGE"); });
    }
    void set_entry(int entry, std::string_view text) { set_field(ws, wsf::cg_entry(entry), text); }
    std::string entry(int e) const { return std::string(field_text(ws, wsf::cg_entry(e))); }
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
    int lit = 1, page = 1;
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        then(moves[i].key, [=] {
            SCOPED_TRACE("before move " + std::to_string(i));
            EXPECT_EQ(lit_kind(), lit);
            EXPECT_EQ(text_at(3, 1, 13), "PAGE " + std::to_string(page) + "  OF 2 ");
        });
        lit = moves[i].lit;
        page = moves[i].page;
    }
    then(key::F10, [] {
        EXPECT_EQ(lit_kind(), 1);
        EXPECT_EQ(message_line(), "Not a Valid Entry.");
    });
    EXPECT_EQ(run_screen(), RESULT_OK);
    // Nothing was chosen: the entries are as they were.
    for (int e = 1; e <= 30; ++e) EXPECT_EQ(entry(e), "NONENONE") << e;
}

TEST_F(CgTableTest, TheSimulatedRadiosTableOnBothPages) {
    decode_controller_image(ConstControllerImage(sim::DEFAULT_RADIO_IMAGE, CONTROLLER_IMAGE_SIZE),
                            0xF5, ws);
    decode_front_cover_codeplug(
        ConstFrontCoverImage(sim::DEFAULT_RADIO_IMAGE + CONTROLLER_IMAGE_SIZE,
                             FRONT_COVER_IMAGE_SIZE),
        ConstControllerImage(sim::DEFAULT_RADIO_IMAGE, CONTROLLER_IMAGE_SIZE), ws);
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
    EXPECT_EQ(run_screen(), RESULT_OK);
}

TEST_F(CgTableTest, CyclingTheKindRestoresTheRowUntilItIsLeft) {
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
        for (std::size_t i = 0; i < c.arrows.size(); ++i)
            script_action([this, &c, i] {
                EXPECT_EQ(entry(1), c.entries[i]) << "after arrow " << i;
                EXPECT_EQ(kind_text(1), c.kinds[i]);
                EXPECT_EQ(lit_kind(), 1);
                return i + 1 < c.arrows.size() ? c.arrows[i + 1] : int(key::F10);
            });
        EXPECT_EQ(run_screen(), RESULT_OK);
        EXPECT_EQ(entry(1), c.entries.back());
    }
}

TEST_F(CgTableTest, AfterLeavingTheRowTheOtherKindsStartFromTheirDefaults) {
    set_entry(1, "12311230");
    // To DCG, away to entry 16 and back, then round to TCG again.
    keys({key::DOWN, key::SHIFT_TAB, key::ENTER, key::DOWN});
    then(key::DOWN, [this] { EXPECT_EQ(entry(1), "NONENONE"); });
    then(key::F10, [this] { EXPECT_EQ(entry(1), "06700670"); });
    EXPECT_EQ(run_screen(), RESULT_OK);
}

}  // namespace
}  // namespace qn
