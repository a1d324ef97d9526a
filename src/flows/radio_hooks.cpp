/*
 * Keeps one table of callbacks for the whole program and forwards the flows' calls to it.
 * Installing a table replaces the old one whole, so an entry left empty drops the earlier
 * callback. Each forwarder tests its entry before calling it, and a missing before_program answers
 * BusResult::ok, so programming goes ahead.
 */
#include "flows/radio_hooks.h"

namespace qn {
namespace {

RadioHooks installed;

}  // namespace

void install_radio_hooks(const RadioHooks& hooks) {
    installed = hooks;
}

const RadioHooks& radio_hooks() {
    return installed;
}

void radio_read_finished(ScreenTexts& texts, BusResult result, bool front_cover) {
    if (installed.after_read) installed.after_read(texts, result, front_cover);
}

BusResult radio_program_starting(ScreenTexts& texts, const ProgramReadings& readings) {
    return installed.before_program ? installed.before_program(texts, readings) : BusResult::ok;
}

void radio_program_finished(int result, const ProgramWrites& writes) {
    if (installed.after_program) installed.after_program(result, writes);
}

void radio_program_interrupted(InterruptedTransfer& stop) {
    if (installed.program_interrupted) installed.program_interrupted(stop);
}

}  // namespace qn
