// What a screen or an operation returns to its caller. Radio operations
// return the bus result codes of radiolink/serial_bus.h instead.
#pragma once

namespace qn {

inline constexpr int RESULT_OK = 0;
inline constexpr int RESULT_EXIT = 20;
inline constexpr int RESULT_FILE_ERROR = 23;
inline constexpr int RESULT_REFUSED = 28;
inline constexpr int RESULT_PRINTER_ERROR = 43;
inline constexpr int RESULT_ESCAPE = 46;
inline constexpr int RESULT_NOTHING_TO_DO = -1;

}  // namespace qn
