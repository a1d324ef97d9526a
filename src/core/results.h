// What a screen or an operation returns to its caller. Radio operations
// return the bus result codes of radiolink/serial_bus.h instead; a screen
// that hands one on as its own result converts it with screen_result().
#pragma once

namespace qn {

// The values are the codes the logs and the command line have always shown.
enum class ScreenResult : int {
    ok = 0,
    exit = 20,
    file_error = 23,
    refused = 28,
    printer_error = 43,
    escape = 46,
    nothing_to_do = -1,
};

constexpr int result_code(ScreenResult r) {
    return static_cast<int>(r);
}
// A code from another family (a bus result, a box's answer) passed on as a
// screen's result.
constexpr ScreenResult screen_result(int code) {
    return static_cast<ScreenResult>(code);
}

}  // namespace qn
