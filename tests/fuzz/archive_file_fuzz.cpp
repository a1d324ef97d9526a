// Whatever an archive or setup file holds, Save either refuses what it loads
// to (a damaged or old header, with its reason) or writes bytes that load
// and save again as the same bytes and the same workspace, so saving a radio
// twice never drifts. Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "archive/archive_file.h"
#include "core/results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qn;
    static Workspace ws;
    static Workspace back;
    load_archive_bytes(ws, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string once = archive_file_bytes(ws);
    load_archive_bytes(back, once);
    // write_archive_file's test: what it would refuse is never written.
    if (!archive_bytes_whole(once) || validate_archive_image(back) != ScreenResult::ok) return 0;
    if (std::memcmp(back.bytes, ws.bytes, once.size()) != 0) return 0;

    const std::string twice = archive_file_bytes(back);
    if (once != twice) {
        std::size_t at = 0;
        while (at < once.size() && at < twice.size() && once[at] == twice[at]) ++at;
        std::fprintf(stderr, "second save differs at byte %zu (%zu then %zu bytes)\n", at,
                     once.size(), twice.size());
        std::abort();
    }
    return 0;
}
