#include "ui/help.h"

#include "ui/keys.h"

namespace qn {

// The viewer itself comes with the help files; until then a request is
// refused and nothing is shown.
int show_help(std::string_view, std::string_view, std::string_view, std::string_view,
              std::string_view, std::string_view) {
    return RESULT_REFUSED;
}

}  // namespace qn
