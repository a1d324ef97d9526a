#include "workspace/dtmf.h"

#include <array>
#include <utility>

namespace qn {

namespace {

// Indexed by the value of DtmfOption, so the order here must match the enumerators.
constexpr std::array<Field, DTMF_OPTION_COUNT> OPTION_FIELDS = {
    wsf::dtmf,
    wsf::dtmf_autodial,
    wsf::dtmf_ani,
    wsf::dtmf_auto_ptt,
    wsf::dtmf_pre_emphasis,
    wsf::dtmf_tone_type,
    wsf::dtmf_tone_on_time,
    wsf::dtmf_tone_off_time,
};

}  // namespace

Field dtmf_option_field(DtmfOption option) {
    return OPTION_FIELDS[std::size_t(option)];
}

DtmfLock dtmf_option_lock(const Workspace& ws, DtmfOption option) {
    // Any character except 'D' counts as on.
    const bool dtmf_on = field_char(ws, wsf::dtmf) != 'D';
    switch (option) {
        case DtmfOption::dtmf:
            // Either way: the field stays as it is while the conflict lasts.
            if (field_char(ws, wsf::signalling_type) != 'N' &&
                field_char(ws, wsf::tx_unit_id) == 'R')
                return DtmfLock::dekey_unit_id;
            return DtmfLock::none;
        case DtmfOption::ani:
            // DTMF is tested before autodial, so with both off the reason given is DTMF.
            if (!dtmf_on) return DtmfLock::dtmf_disabled;
            if (field_char(ws, wsf::dtmf_autodial) == 'D') return DtmfLock::autodial_disabled;
            return DtmfLock::none;
        case DtmfOption::autodial:
        case DtmfOption::auto_ptt:
        case DtmfOption::pre_emphasis:
        case DtmfOption::tone_type:
            return dtmf_on ? DtmfLock::none : DtmfLock::dtmf_disabled;
        case DtmfOption::tone_on_time:
        case DtmfOption::tone_off_time:
            return DtmfLock::none;
    }
    return DtmfLock::none;
}

void clean_phone_number(std::string& number) {
    std::string kept;
    for (char c : number)
        if (DIALLED_CHARACTERS.find(c) != std::string_view::npos) kept.push_back(c);
    kept.resize(PHONE_NUMBER_LENGTH, ' ');
    number = std::move(kept);
}

}  // namespace qn
