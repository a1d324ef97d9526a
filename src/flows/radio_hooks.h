// What the layers above may do around the radio flows: keep backups of what
// a radio held, write the service log. The flows call these at fixed points;
// the shell installs the table at start. An empty entry does nothing.
#pragma once
#include "flows/flows.h"
#include "flows/interrupted_transfer.h"
#include "radiolink/serial_bus.h"
#include "radiolink/service_log.h"
#include "ui/frame.h"

namespace qn {

struct RadioHooks {
    // After every read the user did not cancel, the radio reset: `result` as
    // read_radio returns it; on 0 controller_image and front_cover_image hold
    // what was read (`front_cover` false: the radio has none).
    void (*after_read)(ScreenTexts& texts, BusResult result, bool front_cover) = nullptr;
    // Once the checks before programming passed and the radio's block 3 is
    // read, before the first byte is written; `readings` holds that block
    // and what else the flow read. Non-zero (a bus code) stops programming:
    // nothing is written. It may use controller_image and front_cover_image.
    BusResult (*before_program)(ScreenTexts& texts, const ProgramReadings& readings) = nullptr;
    // After every program that got past its confirmation, with its result
    // (a bus code, or PROGRAM_VERIFY_FAILED) and what it wrote.
    void (*after_program)(int result, const ProgramWrites& writes) = nullptr;
    // Instead of after_program when a signal stopped the program between
    // blocks: fills in the radio's serial and model numbers, when known, and
    // the backup of what it held before.
    void (*program_interrupted)(InterruptedTransfer& stop) = nullptr;
};

void install_radio_hooks(const RadioHooks& hooks);
const RadioHooks& radio_hooks();

// The calls the flows make; each does nothing when its entry is empty.
void radio_read_finished(ScreenTexts& texts, BusResult result, bool front_cover);
BusResult radio_program_starting(ScreenTexts& texts, const ProgramReadings& readings);
void radio_program_finished(int result, const ProgramWrites& writes);
void radio_program_interrupted(InterruptedTransfer& stop);

}  // namespace qn
