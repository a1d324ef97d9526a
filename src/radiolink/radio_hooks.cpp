/*
 * Holds one table of callbacks for the whole process and calls an entry only if it is set; without
 * before_program the answer is 0, so programming goes ahead.
 */
#include "radiolink/radio_hooks.h"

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

void radio_read_finished(int result, bool front_cover) {
    if (installed.after_read) installed.after_read(result, front_cover);
}

int radio_program_starting() {
    return installed.before_program ? installed.before_program() : 0;
}

void radio_program_finished(int result) {
    if (installed.after_program) installed.after_program(result);
}

}  // namespace qn
