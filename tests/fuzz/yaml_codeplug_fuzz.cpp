// Whatever archive file Get File takes, its YAML codeplug reads back as the
// same archive: export never has to refuse, and nothing is lost in words.
// Input: the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive_file.h"
#include "cli/text_codeplug.h"
#include "core/results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qn;
    static Workspace ws;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    load_archive_bytes(ws, bytes);
    // As the commands take a file: whole, and valid once upgraded.
    if (!archive_bytes_whole(bytes) || validate_archive_image(ws) != ScreenResult::ok) return 0;
    // The export proves the round trip itself, and writes nothing without it.
    if (cli::codeplug_yaml(ws).empty()) {
        std::fprintf(stderr, "a file Get File takes has no YAML that reads back the same\n");
        std::abort();
    }
    return 0;
}
