// Edits made on several screens in one sitting reach the simulated radio
// together: read the radio, change a value on each screen with its own
// keys, program, read back into a cleared workspace. What comes back is the
// workspace as programmed, the changes and everything around them.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "codeplug/front_cover_layout.h"
#include "core/configuration.h"
#include "editing/editing_support.h"
#include "editing/screens.h"
#include "flows/flow_support.h"
#include "flows/flows.h"
#include "ui/keys.h"

namespace qn::test {
namespace {

// One screen's part: the keys that make the change, the screen they drive,
// and the workspace field the change shows in with its new text.
struct Edit {
    const char* screen;
    std::function<void()> keys;
    ScreenFunction run;
    Field field;
    const char* expected;
};

class SeveralScreensRadioTest : public RadioWorkspaceTest {
protected:
    std::string text(Field f) { return std::string(field_text(ws(), f)); }

    // Each edit on its screen, checked as it leaves the screen.
    void make(const std::vector<Edit>& edits, std::string_view title) {
        for (const Edit& e : edits) {
            SCOPED_TRACE(e.screen);
            ASSERT_NE(text(e.field), e.expected) << "already so before the edit";
            e.keys();
            const std::string t(title);
            ASSERT_EQ(run([&] { return e.run(t, texts).result; }), ScreenResult::ok);
            ASSERT_EQ(text(e.field), e.expected);
        }
    }
    // Programs the radio and reads it back into a cleared workspace; gives
    // the workspace as it was programmed.
    Workspace program_and_read_back() {
        answer_box(key::F8);     // the confirmation
        answer_box(key::ENTER);  // the power-cycle box
        EXPECT_EQ(run([this] { return program_radio(texts, "GET-SAVE"); }),
                  bus_code(BusResult::ok));
        const Workspace programmed = ws();
        init_workspace_defaults(ws());
        save_workspace_snapshot(workspace_snapshot, ws());
        EXPECT_EQ(read(), bus_code(BusResult::ok));
        return programmed;
    }
    // Offsets of the bytes that differ, for a readable failure.
    static std::vector<std::size_t> differing(const Workspace& a, const Workspace& b) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < WORKSPACE_SIZE; ++i)
            if (a.bytes[i] != b.bytes[i]) out.push_back(i);
        return out;
    }
    static bool cover_bit(Bit b) { return sim::front_cover_memory()[b.at] & (1 << b.bit); }
    static std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE> controller() {
        std::array<std::uint8_t, CONTROLLER_IMAGE_SIZE> c{};
        std::memcpy(c.data(), sim::controller_memory(), c.size());
        return c;
    }
    static void leave_out(std::vector<std::size_t>& offsets, Field f) {
        std::erase_if(offsets,
                      [f](std::size_t i) { return i >= f.offset && i < f.offset + f.width; });
    }
};

TEST_F(SeveralScreensRadioTest, PerRadioScanSxAndCgChangesComeBackTogether) {
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    const Workspace as_read = ws();

    const std::vector<Edit> edits = {
        {"per-radio: time-out timer typed",
         [] {
             script_keys({key::END, '1', '3', '5', key::ENTER, key::F10});
         },
         run_per_radio_screen, wsf::time_out_timer, "135"},
        {"scan: Non Priority",
         [] {
             script_keys({key::UP, key::UP, key::TAB, key::F10});
         },
         run_scan_screen, wsf::scan_type, "R"},
        {"SEQUITONE-XT: code 1 tone A typed, tone B the lowest",
         [] {
             script_text("10000");
             script_keys({key::ENTER, key::UP, key::ENTER, key::F10});
         },
         run_sx_table_screen, wsf::sx_code1_tone_a, "10000"},
        {"CG table: entry 2 from DCG 023 down to 754",
         [] {
             script_keys(
                 {key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::DOWN, key::ENTER, key::F10});
         },
         run_cg_table_screen, wsf::cg_entry(2), "D754D754"},
    };
    make(edits, "CHANGE");
    if (HasFatalFailure()) return;
    EXPECT_EQ(text(wsf::sx_code1_tone_b), "02885");
    // The four screens changed their own fields and nothing else.
    std::vector<std::size_t> moved = differing(ws(), as_read);
    for (const Edit& e : edits) leave_out(moved, e.field);
    leave_out(moved, wsf::sx_code1_tone_b);
    EXPECT_EQ(moved, std::vector<std::size_t>{});

    const Workspace programmed = program_and_read_back();
    for (const Edit& e : edits) EXPECT_EQ(text(e.field), e.expected) << e.screen;
    EXPECT_EQ(differing(ws(), programmed), std::vector<std::size_t>{});
}

// Singletone and digital signalling share the front cover bytes from 0x5E:
// the radio holds key tones or signalling parameters, never both, so no
// singletone value can go into the radio beside a signalling type. The
// technician first programs singletone with the DTMF changes, then turns
// singletone off and gives the radio a signalling type and unit ID.
TEST_F(SeveralScreensRadioTest, SingletoneDtmfThenDigitalSignallingComeBackTogether) {
    ASSERT_EQ(read(), bus_code(BusResult::ok));
    ASSERT_EQ(text(wsf::singletone), "D");
    ASSERT_EQ(text(wsf::signalling_type), "N");
    const auto controller_as_read = controller();

    const std::vector<Edit> with_singletone = {
        {"singletone: on, key 1 typed as 2000 (rounded to 2003)",
         [] {
             script_keys({key::UP, key::ENTER, key::ENTER, key::ENTER, key::ENTER});
             script_text("2000");
             script_keys({key::ENTER, ' ', key::F10});  // the space leaves the rounding box
         },
         run_singletone_screen, wsf::singletone_tone(0), "2003"},
        {"DTMF options: tone off time typed",
         [] {
             script_keys({key::SHIFT_TAB});
             script_text("400");
             script_keys({key::F10});
         },
         run_dtmf_options_screen, wsf::dtmf_tone_off_time, "400"},
        {"phone numbers: ANI1 replaced",
         [] {
             for (int i = 0; i < 16; ++i) script_keys({key::DEL});
             script_text("4321");
             script_keys({key::F10});
         },
         run_phone_numbers_screen, wsf::phone_number(1), "4321            "},
    };
    make(with_singletone, "CHANGE/SIGNALLING");
    if (HasFatalFailure()) return;
    EXPECT_EQ(text(wsf::singletone), "E");
    const Workspace programmed = program_and_read_back();
    for (const Edit& e : with_singletone) EXPECT_EQ(text(e.field), e.expected) << e.screen;
    // The signalling parameters and words are read from those bytes whatever
    // the singletone state, so they come back as the key tones' bytes.
    std::vector<std::size_t> moved = differing(ws(), programmed);
    for (Field f : {wsf::signalling_params, wsf::signalling_word_a, wsf::signalling_word_b})
        leave_out(moved, f);
    EXPECT_EQ(moved, std::vector<std::size_t>{});
    EXPECT_TRUE(cover_bit(fcl::SINGLETONE));
    EXPECT_FALSE(cover_bit(fcl::SIGNALLING_PRESENT));
    EXPECT_EQ(sim::front_cover_memory()[fcl::singletone_pair(0)], 115 - 70);  // 2003 Hz

    const std::vector<Edit> with_signalling = {
        {"singletone: off",
         [] {
             script_keys({key::UP, key::F10});
         },
         run_singletone_screen, wsf::singletone, "D"},
        // ZKB1200; 0000 is no unit ID for it: F2 resets the ID and goes to it.
        {"digital signalling: ZKB1200, unit ID 1A2B",
         [] {
             script_keys({key::UP, key::UP, key::ENTER, key::F2});
             script_text("1a2b");
             script_keys({key::ENTER, key::F10});
         },
         run_digital_signalling_screen, wsf::signalling_type, "T"},
    };
    make(with_signalling, "CHANGE/SIGNALLING");
    if (HasFatalFailure()) return;
    EXPECT_EQ(text(wsf::unit_id), "1A2B");
    const Workspace programmed_again = program_and_read_back();
    for (const Edit& e : with_signalling) EXPECT_EQ(text(e.field), e.expected) << e.screen;
    EXPECT_EQ(text(wsf::unit_id), "1A2B");
    // The DTMF changes stayed in the radio.
    for (const Edit& e : with_singletone) {
        if (e.run != run_singletone_screen) {
            EXPECT_EQ(text(e.field), e.expected) << e.screen;
        }
    }
    // Without singletone the radio keeps no key tones nor duration: they come
    // back as the cleared workspace has them.
    moved = differing(ws(), programmed_again);
    leave_out(moved, wsf::singletone_tones);
    leave_out(moved, wsf::singletone_duration);
    EXPECT_EQ(moved, std::vector<std::size_t>{});
    EXPECT_EQ(text(wsf::singletone_tone(0)), "1001");
    EXPECT_FALSE(cover_bit(fcl::SINGLETONE));
    EXPECT_TRUE(cover_bit(fcl::SIGNALLING_PRESENT));
    EXPECT_TRUE(cover_bit(fcl::ZKB1200));
    const std::uint8_t* id = sim::front_cover_memory() + fcl::UNIT_ID;
    EXPECT_EQ(id[0] * 256 + id[1], 0x1A2B);
    // All of it lives in the front cover: the controller is as it was read.
    EXPECT_EQ(controller(), controller_as_read);
}

}  // namespace
}  // namespace qn::test
