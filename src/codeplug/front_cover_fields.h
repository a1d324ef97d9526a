// The front-cover codec's mappings between workspace letters and image bits,
// written once for both directions.
#pragma once
#include <array>
#include <iterator>

#include "codeplug/flag_bits.h"
#include "codeplug/front_cover_layout.h"

namespace qn::fcl {

inline constexpr FlagBit NAMED_FLAGS[] = {
    {wsf::dtmf_option_277, DTMF_OPTION_277},
    {wsf::dtmf_option_278, DTMF_OPTION_278},
    {wsf::dtmf_option_279, DTMF_OPTION_279},
    {wsf::dtmf_pre_emphasis, DTMF_PRE_EMPHASIS},
    {wsf::dtmf_auto_ptt, DTMF_AUTO_PTT},
    {wsf::dtmf_tone_type, DTMF_TONE_TYPE},
    {wsf::dtmf_autodial, DTMF_AUTODIAL_OFF, 'D', 'E'},
    {wsf::dtmf_ani, DTMF_ANI},
    {wsf::emergency_sidetones, EMERGENCY_SIDETONES},
    {wsf::transmit_light_emergency, TRANSMIT_LIGHT_EMERGENCY},
    {wsf::emergency_revert, EMERGENCY_REVERT},
    {wsf::emergency, EMERGENCY},
    {wsf::unit_id_sidetones, SIDETONES_OFF, 'D', 'E'},
    {wsf::reenable_on_revert, REENABLE_ON_REVERT},
    {wsf::emergency_priority, IMPOLITE},
    {wsf::singletone, SINGLETONE},
    {wsf::revert_warning_tone, REVERT_WARNING_TONE},
    {wsf::dtmf, DTMF},
    {wsf::nova_variant, NOVA_VARIANT_E, 'E', 'P'},
    {wsf::silent_emergency, SILENT_EMERGENCY},
    {wsf::data_operated_squelch, DATA_OPERATED_SQUELCH},
};
// front_cover_flags_a is in bits 7..0 of FLAGS_A, signalling_flags_298 in
// SIGNALLING_FLAGS_298 from its top bit: letter by letter, in order.
inline constexpr int FLAGS_A_COUNT = 8;
inline constexpr int FLAGS_298_COUNT = 4;

static_assert(wsf::front_cover_flags_a.width == FLAGS_A_COUNT);
static_assert(wsf::signalling_flags_298.width == FLAGS_298_COUNT &&
              SIGNALLING_FLAGS_298.mask == 0x0F);

// Flags both directions always carry. The encoder writes them before the
// singletone part, which puts its own sidetone letter into SIDETONES_OFF.
inline constexpr auto FRONT_COVER_FLAGS = [] {
    std::array<FlagBit, std::size(NAMED_FLAGS) + FLAGS_A_COUNT + FLAGS_298_COUNT> rows{};
    std::size_t n = 0;
    for (const FlagBit& row : NAMED_FLAGS) rows[n++] = row;
    for (int i = 0; i < FLAGS_A_COUNT; ++i) {
        rows[n++] = {field_at(wsf::front_cover_flags_a.offset + i, 1),
                     Bit{FLAGS_A, FLAGS_A_COUNT - 1 - i}};
    }
    for (int i = 0; i < FLAGS_298_COUNT; ++i) {
        rows[n++] = {
            field_at(wsf::signalling_flags_298.offset + i, 1),
            Bit{SIGNALLING_FLAGS_298.at, SIGNALLING_FLAGS_298.shift + FLAGS_298_COUNT - 1 - i}};
    }
    return rows;
}();

// `signalling_type` by NOVA x 2 + high rate; "N" is none. High rate is
// HIGH_RATE for NOVA and ZKB1200 (against ZKB600) for ZKB; the encoder sets
// HIGH_RATE for both.
inline constexpr char SIGNALLING_TYPES[] = {'S', 'T', 'G', 'H'};
inline constexpr int SIGNALLING_HIGH_RATE_CODE = 1;
inline constexpr int SIGNALLING_NOVA_CODE = 2;

}  // namespace qn::fcl
