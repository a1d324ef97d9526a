// The block sequences of the alignment screens and of Modify Radio ID.
#include <algorithm>
#include <string_view>

#include "codeplug/block_checks.h"
#include "platform/endings.h"
#include "radiolink/radio_commands.h"

namespace qn {
namespace {

constexpr int CLOSING_PAUSE = 30;  // hundredths

BusResult finish_radio_use(BusResult r) {
    pause_hundredths(CLOSING_PAUSE);
    reset_radio();
    return r;
}

// Copies exactly the bytes field_text returns, with no terminator and no length check, so the
// field in the image must be at least that wide.
void copy_field(const Workspace& ws, Field f, std::uint8_t* to) {
    std::string_view text = field_text(ws, f);
    std::copy(text.begin(), text.end(), to);
}

}  // namespace

BusResult read_alignment_blocks(std::uint8_t* image) {
    BusResult r = read_controller_block(0, image);
    if (r == BusResult::ok) r = read_controller_block(3, image);
    if (r == BusResult::ok && ctl::has_twelve_blocks(image)) {
        r = read_controller_block(10, image);
        if (r == BusResult::ok) r = read_controller_block(11, image);
    }
    if (r == BusResult::ok) r = send_fe_58_pair();
    return finish_radio_use(r);
}

BusResult write_alignment_blocks(std::uint8_t* image, int* written) {
    bool twelve = ctl::has_twelve_blocks(image);
    image[IDENTITY_CHECK] = identity_check(image);
    image[LOW_DEVIATION_CHECK] = low_deviation_check(image);
    if (twelve) image[HIGH_DEVIATION_CHECK] = high_deviation_check(image);

    int count = 0;
    BusResult r = BusResult::ok;
    for (int b : {3, 10, 11}) {
        if (b != 3 && !twelve) break;
        if (platform::held_ending() != 0) break;
        r = write_controller_block(b, image);
        if (r != BusResult::ok) break;
        ++count;
    }
    if (written) *written = count;
    if (r == BusResult::ok) r = send_fe_58_pair();
    return finish_radio_use(r);
}

BusResult write_radio_id(const Workspace& ws, std::uint8_t* image) {
    BusResult r = read_controller_block(3, image);
    if (r == BusResult::ok) {
        copy_field(ws, wsf::customer_id, image + ctl::CUSTOMER_ID);
        copy_field(ws, wsf::serial_number, image + ctl::SERIAL_NUMBER);
        copy_field(ws, wsf::model_number, image + ctl::MODEL_NUMBER);
        image[CUSTOMER_ID_CHECK] = customer_id_check(image);
        image[IDENTITY_CHECK] = identity_check(image);
        r = write_controller_block(3, image);
    }
    return finish_radio_use(r);
}

}  // namespace qn
