// The block sequences of the alignment screens and of Modify Radio ID.
#include <algorithm>
#include <string_view>

#include "codeplug/block_checks.h"
#include "radiolink/radio_commands.h"
#include "ui/frame.h"
#include "ui/keys.h"

namespace qn {
namespace {

constexpr int CLOSING_PAUSE = 30;  // hundredths

constexpr std::string_view PROGRAM_VALUES_CONFIRMATION =
    "PROGRAM VALUES Will Replace the Tx and Ref Dev Values in the Radio|"
    "   with the Transmit and Reference Dev Values in the Workspace|"
    "                        for All Channels.||"
    "             Press F8 to PROGRAM the Radio's Codeplug.|"
    "              Press Any Other Key to Cancel Request.";

int finish_radio_use(int r) {
    pause_hundredths(CLOSING_PAUSE);
    reset_radio();
    return r;
}

void copy_field(const Workspace& ws, Field f, std::uint8_t* to) {
    std::string_view text = field_text(ws, f);
    std::copy(text.begin(), text.end(), to);
}

}  // namespace

int read_alignment_blocks(std::uint8_t* image) {
    int r = read_controller_block(0, image);
    if (r == BUS_OK) r = read_controller_block(3, image);
    if (r == BUS_OK && ctl::has_twelve_blocks(image)) {
        r = read_controller_block(10, image);
        if (r == BUS_OK) r = read_controller_block(11, image);
    }
    if (r == BUS_OK) r = send_fe_58_pair();
    return finish_radio_use(r);
}

int write_alignment_blocks(std::uint8_t* image) {
    int key = 0;
    if (show_message_box(PROGRAM_VALUES_CONFIRMATION, "*", &key) != ScreenResult::ok ||
        key != key::F8) {
        return RADIO_CANCELLED;
    }
    bool twelve = ctl::has_twelve_blocks(image);
    image[IDENTITY_CHECK] = identity_check(image);
    image[LOW_DEVIATION_CHECK] = low_deviation_check(image);
    if (twelve) image[HIGH_DEVIATION_CHECK] = high_deviation_check(image);

    int r = write_controller_block(3, image);
    if (r == BUS_OK && twelve) {
        r = write_controller_block(10, image);
        if (r == BUS_OK) r = write_controller_block(11, image);
    }
    if (r == BUS_OK) r = send_fe_58_pair();
    return finish_radio_use(r);
}

int write_radio_id(const Workspace& ws, std::uint8_t* image) {
    int r = read_controller_block(3, image);
    if (r == BUS_OK) {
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
