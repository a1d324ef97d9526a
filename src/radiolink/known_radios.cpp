/*
 * Holds the remembered contents in one map shared by the whole program, with copies going in and
 * pointers coming out.
 */
#include "radiolink/known_radios.h"

#include <map>

namespace qn {
namespace {

// The transparent comparison lets find take a string_view without building a string.
std::map<std::string, RadioContent, std::less<>> known;

}  // namespace

std::string radio_serial(const std::uint8_t* controller) {
    return std::string(reinterpret_cast<const char*>(controller) + ctl::SERIAL_NUMBER,
                       ctl::SERIAL_NUMBER_LENGTH);
}

void remember_radio_content(const RadioContent& content) {
    known[radio_serial(content.controller.data())] = content;
}

// The pointer lasts until its entry is forgotten; remembering the same serial again changes what
// it points to.
const RadioContent* known_radio_content(std::string_view serial) {
    const auto found = known.find(serial);
    return found == known.end() ? nullptr : &found->second;
}

void forget_radio_content(std::string_view serial) {
    if (const auto found = known.find(serial); found != known.end()) known.erase(found);
}

void forget_radio_contents() {
    known.clear();
}

}  // namespace qn
