/*
 * Checks the cleaning of phone numbers, the locks on DTMF options and the workspace field behind
 * each option. The lock tests write option letters into a default workspace and ask
 * dtmf_option_lock why an option is held, where none means it can be changed. Which lock applies
 * depends on the other fields, so each test sets the fields it relies on before asking.
 */
#include "workspace/dtmf.h"

#include <gtest/gtest.h>

#include <string>

#include "workspace/defaults.h"
#include "workspace/record.h"

namespace qn {
namespace {

TEST(CleanPhoneNumber, KeepsOnlyDiallingCharactersInOrderPaddedToSixteen) {
    struct Case {
        std::string in, out;
    };
    // Digits, *, # and a capital P are kept, the rest is dropped, and the result is filled up or
    // cut to sixteen characters. The last case keeps twelve and gets four blanks. The text with a
    // NUL is written as two literals because \034 would be read as a single character, and its
    // length of 5 keeps the part after the NUL.
    const Case cases[] = {
        {"5550142", "5550142         "},
        {"0123456789*#P- ", "0123456789*#P   "},
        {"555 01-42", "5550142         "},  // the radio keeps no blanks nor dashes
        {"  12", "12              "},       // nor leading blanks
        {"5p5a5+1/2", "55512           "},  // lower case, letters, other signs go
        {"P*#", "P*#             "},
        {"", "                "},
        {"                ", "                "},
        {std::string("12\0"
                     "34",
                     5),
         "1234            "},
        {"\r\n99\x7F\xB3", "99              "},
        {"12345678901234567890", "1234567890123456"},  // never longer than the field
        {"1a2b3c4d5e6f7g8h9i0j*k#l", "1234567890*#    "},
    };
    for (const Case& c : cases) {
        std::string number = c.in;
        // The number is changed in place, so a copy is passed and the input is still there for the
        // failure message.
        clean_phone_number(number);
        EXPECT_EQ(number, c.out) << '"' << c.in << '"';
    }
}

class DtmfLocks : public testing::Test {
protected:
    void SetUp() override { init_workspace_defaults(ws); }
    void set(Field f, char c) { set_field_char(ws, f, c); }
    DtmfLock lock(DtmfOption o) const { return dtmf_option_lock(ws, o); }
    Workspace ws{};
};

TEST_F(DtmfLocks, WithDtmfOffOnlyTheToneTimesAndDtmfItselfAreFree) {
    set(wsf::dtmf, 'D');
    set(wsf::dtmf_autodial, 'E');
    const struct {
        DtmfOption option;
        DtmfLock lock;
    } cases[] = {
        {DtmfOption::dtmf, DtmfLock::none},
        {DtmfOption::autodial, DtmfLock::dtmf_disabled},
        {DtmfOption::ani, DtmfLock::dtmf_disabled},  // the DTMF reason comes first
        {DtmfOption::auto_ptt, DtmfLock::dtmf_disabled},
        {DtmfOption::pre_emphasis, DtmfLock::dtmf_disabled},
        {DtmfOption::tone_type, DtmfLock::dtmf_disabled},
        {DtmfOption::tone_on_time, DtmfLock::none},
        {DtmfOption::tone_off_time, DtmfLock::none},
    };
    for (const auto& c : cases) EXPECT_EQ(lock(c.option), c.lock) << int(c.option);

    set(wsf::dtmf, 'E');
    // The same list is asked again with DTMF on. ANI is free as well, because autodial was left
    // on.
    for (const auto& c : cases) EXPECT_EQ(lock(c.option), DtmfLock::none) << int(c.option);
}

TEST_F(DtmfLocks, AniNeedsAutodial) {
    set(wsf::dtmf, 'E');
    set(wsf::dtmf_autodial, 'D');
    EXPECT_EQ(lock(DtmfOption::ani), DtmfLock::autodial_disabled);
    // Autodial is not held by being off, otherwise it could not be switched on again.
    EXPECT_EQ(lock(DtmfOption::autodial), DtmfLock::none);
    set(wsf::dtmf_autodial, 'E');
    EXPECT_EQ(lock(DtmfOption::ani), DtmfLock::none);
}

// DTMF is held either way, on or off, while digital signalling sends its
// unit ID as DEKEY; without a signalling type the unit ID means nothing.
TEST_F(DtmfLocks, DtmfIsHeldOnlyBySignallingWithDekeyUnitId) {
    // The unit ID R holds DTMF under the types S and H, whether DTMF is on or off. With type N the
    // same R holds nothing, and neither do K or B.
    const struct {
        char type, unit_id, dtmf;
        DtmfLock lock;
    } cases[] = {
        {'S', 'R', 'D', DtmfLock::dekey_unit_id}, {'S', 'R', 'E', DtmfLock::dekey_unit_id},
        {'H', 'R', 'E', DtmfLock::dekey_unit_id}, {'N', 'R', 'D', DtmfLock::none},
        {'S', 'K', 'D', DtmfLock::none},          {'G', 'B', 'E', DtmfLock::none},
    };
    for (const auto& c : cases) {
        set(wsf::signalling_type, c.type);
        set(wsf::tx_unit_id, c.unit_id);
        set(wsf::dtmf, c.dtmf);
        EXPECT_EQ(lock(DtmfOption::dtmf), c.lock) << c.type << c.unit_id << c.dtmf;
    }
}

TEST(DtmfOptionFields, EachOptionHasItsOwnWorkspaceField) {
    // Listed in the order of the DtmfOption values, since the loop turns the index into an option.
    // An option inserted in the middle needs its field at the same position here.
    const Field expected[DTMF_OPTION_COUNT] = {
        wsf::dtmf,
        wsf::dtmf_autodial,
        wsf::dtmf_ani,
        wsf::dtmf_auto_ptt,
        wsf::dtmf_pre_emphasis,
        wsf::dtmf_tone_type,
        wsf::dtmf_tone_on_time,
        wsf::dtmf_tone_off_time,
    };
    for (int k = 0; k < DTMF_OPTION_COUNT; ++k) {
        // Offset and width together identify a field, so a mix-up of two neighbours of equal width
        // still shows.
        EXPECT_EQ(dtmf_option_field(DtmfOption(k)).offset, expected[k].offset) << k;
        EXPECT_EQ(dtmf_option_field(DtmfOption(k)).width, expected[k].width) << k;
    }
}

}  // namespace
}  // namespace qn
