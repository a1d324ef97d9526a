/*
 * Drives the radio over the serial bus with short register messages, all built on send_only and
 * read_reg, which take their outcome from the shared bus_result right after each exchange. Tuning
 * reads the band registers, then writes the computed divider words in a fixed order. The two
 * preparations first refresh their own remembered ROM version, which decides how much of the
 * register setup the program sends itself. A sequence that fails midway stops there, and the
 * registers already written keep their new values.
 */
#include "radiolink/alignment_commands.h"

#include "radiolink/radio_commands.h"

namespace qn {
namespace {

constexpr std::uint8_t OP_VOLUME = 0x27, OP_SQUELCH = 0x28, OP_DEVIATION = 0x32;
constexpr std::uint8_t OP_READ_REGISTER = 0x88, OP_WRITE_REGISTER = 0x08;

constexpr std::uint8_t REG_SYNTH_CONTROL = 0x12;
constexpr std::uint8_t REG_CHANNEL = 0x54;
constexpr std::uint8_t REG_SYNTH_LOAD = 0x68;
constexpr std::uint8_t REG_KEYED_DUAL_CALL = 0x70, REG_KEYED = 0x72;
constexpr std::uint8_t REG_BAND_A = 0x7B, REG_BAND_B = 0x7D;
constexpr std::uint8_t REG_MODULATION = 0x85;
constexpr std::uint8_t REG_STEP = 0x8C, REG_B_HIGH = 0x8D, REG_B_LOW = 0x8E, REG_A = 0x8F;
constexpr std::uint8_t REG_RANGE = 0x90, REG_MODE = 0x91, REG_MODE_2 = 0x92, REG_TONE = 0x96;
constexpr std::uint8_t REG_REF_1 = 0x97, REG_REF_2 = 0x98, REG_REF_3 = 0x99, REG_REF_4 = 0x9A;

// Bit 6 of the step register stays set while the radio holds the frequency
// it was tuned to.
constexpr std::uint8_t FREQUENCY_HELD = 0x40;

std::uint8_t transmit_rom = DEFAULT_ALIGNMENT_ROM_VERSION;
std::uint8_t reference_rom = DEFAULT_ALIGNMENT_ROM_VERSION;

BusResult send_only(std::uint8_t b1, std::uint8_t b2, std::uint8_t opcode) {
    exchange_register_message(0x00, b1, b2, opcode, 0);
    return bus_result;
}

BusResult read_reg(std::uint8_t r, std::uint8_t* value) {
    // The returned number counts only when bus_result is ok, so on failure *value keeps what the
    // caller put there.
    const int v = exchange_register_message(0x00, r, 0x00, OP_READ_REGISTER, 2);
    if (bus_result != BusResult::ok) return bus_result;
    *value = std::uint8_t(v);
    return BusResult::ok;
}

BusResult write_reg(std::uint8_t r, std::uint8_t v) {
    return send_only(r, v, OP_WRITE_REGISTER);
}

// Read, mask, then set: bits outside the mask are cleared before set is applied. With mask 0xAB
// and set 0x10, a register holding 0xFF becomes 0xBB. A failed read writes nothing.
BusResult and_reg(std::uint8_t r, std::uint8_t mask, std::uint8_t set = 0) {
    std::uint8_t v = 0;
    BusResult result = read_reg(r, &v);
    if (result != BusResult::ok) return result;
    return write_reg(r, std::uint8_t((v & mask) | set));
}

// A failed read keeps the earlier version and is not reported. Before any successful read that is
// the default 0xF5, which counts as self-preparing.
void remember_rom_version(std::uint8_t& remembered) {
    std::uint8_t version = 0, second = 0;
    if (read_rom_version(&version, &second) == BusResult::ok) remembered = version;
}

}  // namespace

BusResult send_squelch_value(int value) {
    return send_only(0x00, std::uint8_t(value), OP_SQUELCH);
}

BusResult send_volume_value(int value) {
    return send_only(0x00, std::uint8_t(value), OP_VOLUME);
}

BusResult send_deviation_values(int reference_value, int transmit_value, bool reference) {
    // The reference value goes in the high four bits, so it must be 0 to 15, and the low bits tell
    // which deviation is adjusted: 7 gives 0x71 for reference, 0x72 for transmit.
    const std::uint8_t selector = std::uint8_t(reference_value * 16 + (reference ? 1 : 2));
    return send_only(selector, std::uint8_t(transmit_value), OP_DEVIATION);
}

BusResult read_radio_channel(int* channel) {
    std::uint8_t v = 0;
    const BusResult r = read_reg(REG_CHANNEL, &v);
    if (r != BusResult::ok) return r;
    *channel = v >= FIRST_RADIO_CHANNEL && v <= LAST_RADIO_CHANNEL ? v : 0;
    return BusResult::ok;
}

BusResult read_transmit_state(const Workspace& ws, int* keyed, int* reload) {
    *keyed = 1;
    *reload = 0;
    const bool dual_call = field_char(ws, wsf::sx_dual_call) == 'E';
    std::uint8_t v = 0;
    BusResult r = read_reg(dual_call ? REG_KEYED_DUAL_CALL : REG_KEYED, &v);
    if (r != BusResult::ok) return r;
    *keyed = v & 1;
    if (!*keyed) return BusResult::ok;
    r = read_reg(REG_STEP, &v);
    if (r != BusResult::ok) return r;
    *reload = (v & FREQUENCY_HELD) ? 0 : 1;
    return BusResult::ok;
}

SynthesizerWords alignment_synthesizer_words(double mhz, int step_hz, int range_code,
                                             int prescaler) {
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): a frequency is never negative
    const auto hz = std::uint32_t(std::int64_t(mhz * 1'000'000.0 + 0.5));
    // Whole steps only, any remainder is dropped. Without the rounding above, a product a hair
    // under a multiple of the step would lose a full step here.
    const auto n = std::int64_t(hz / std::uint32_t(step_hz));
    std::int64_t a = n % prescaler;
    // The split keeps n = prescaler * b + (prescaler + 1) * a. For 450 MHz, step 5000 and
    // prescaler 127, n is 90000, a is 84 and b is 624, sent as high 0x2A and low 0x70.
    std::int64_t b = n / prescaler - a;
    // a is never sent as 0: a full prescaler's worth moves into it and b gives up prescaler + 1,
    // which leaves n unchanged.
    if (a == 0) {
        a = prescaler;
        b -= prescaler + 1;
    }
    const int range_base = mhz > 300.0 ? 0x9D : 0x99;
    return {std::uint8_t((b >> 8) + 0x28), std::uint8_t(b & 0xFF), std::uint8_t(a),
            std::uint8_t((range_code - 2) * 16 + range_base)};
}

// Both band registers are read before the first write, so a radio that fails to answer either read
// keeps its tuning.
BusResult set_alignment_frequency(double mhz, int step_hz, int range_code, int prescaler) {
    const SynthesizerWords w = alignment_synthesizer_words(mhz, step_hz, range_code, prescaler);
    std::uint8_t band_a = 0, band_b = 0;
    BusResult r = read_reg(REG_BAND_A, &band_a);
    if (r == BusResult::ok) r = read_reg(REG_BAND_B, &band_b);
    if (r != BusResult::ok) return r;
    const bool plain = prescaler == 63 || prescaler == 127;
    // The divider words go out before the load register, which comes last. Both step values, 0x4F
    // and 0x43, include the FREQUENCY_HELD bit that read_transmit_state later tests.
    const std::uint8_t steps[][2] = {
        {REG_BAND_A, std::uint8_t(plain ? band_a & 0x7F : band_a | 0x80)},
        {REG_BAND_B, std::uint8_t(plain ? band_b & 0x7F : band_b | 0x80)},
        {REG_MODE, std::uint8_t(plain ? 0x03 : 0x02)},
        {REG_STEP, std::uint8_t(step_hz == 5000 ? 0x4F : 0x43)},
        {REG_B_HIGH, w.high},
        {REG_B_LOW, w.low},
        {REG_A, w.a},
        {REG_RANGE, w.range},
        {REG_SYNTH_LOAD, 0x40},
    };
    for (const auto& s : steps) {
        r = write_reg(s[0], s[1]);
        if (r != BusResult::ok) return r;
    }
    return BusResult::ok;
}

BusResult prepare_transmit_alignment() {
    remember_rom_version(transmit_rom);
    // Even a self-preparing ROM still needs bit 4 of the modulation register cleared.
    if (transmit_rom >= SELF_PREPARING_ROM_VERSION) return and_reg(REG_MODULATION, 0xEF);
    BusResult r = write_reg(REG_SYNTH_CONTROL, 0x20);
    if (r == BusResult::ok) r = and_reg(REG_MODULATION, 0xEF);
    if (r == BusResult::ok) r = and_reg(REG_MODE, 0xAB);
    if (r == BusResult::ok) r = and_reg(REG_MODE_2, 0x30);
    if (r == BusResult::ok) r = write_reg(REG_TONE, 0x00);
    return r;
}

BusResult prepare_reference_alignment() {
    remember_rom_version(reference_rom);
    if (reference_rom >= SELF_PREPARING_ROM_VERSION) return BusResult::ok;
    const std::uint8_t writes[][2] = {
        {REG_REF_1, 0x0B}, {REG_REF_2, 0x00}, {REG_REF_3, 0x00}, {REG_REF_4, 0x32}};
    for (const auto& w : writes) {
        const BusResult r = write_reg(w[0], w[1]);
        if (r != BusResult::ok) return r;
    }
    // Unlike the transmit preparation, which leaves bit 4 of the mode register clear, this one
    // sets it.
    BusResult r = and_reg(REG_MODE, 0xAB, 0x10);
    if (r == BusResult::ok) r = and_reg(REG_MODE_2, 0x30);
    if (r == BusResult::ok) r = write_reg(REG_TONE, 0x00);
    return r;
}

std::uint8_t transmit_alignment_rom_version() {
    return transmit_rom;
}
std::uint8_t reference_alignment_rom_version() {
    return reference_rom;
}
void reset_alignment_rom_versions() {
    transmit_rom = reference_rom = DEFAULT_ALIGNMENT_ROM_VERSION;
}

}  // namespace qn
