// Whatever text is imported, as a YAML codeplug or as a CSV plan into an
// archive, the import ends in errors or in a workspace; a plan refused
// leaves the archive's workspace as it was. Input: the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/text_codeplug.h"
#include "workspace/defaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qn;
    static Workspace ws, base;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors, warnings;
    const bool read = cli::workspace_from_yaml(text, "in", ws, errors, warnings);
    if (read != errors.empty()) {
        std::fprintf(stderr, "YAML: read %d with %zu errors\n", int(read), errors.size());
        std::abort();
    }
    init_workspace_defaults(base);
    const Workspace before = base;
    errors.clear();
    if (!cli::channel_plan_into(text, "in", base, errors, warnings)) {
        if (errors.empty() || std::memcmp(before.bytes, base.bytes, WORKSPACE_SIZE) != 0) {
            std::fprintf(stderr, "CSV: refused without an error, or changed the workspace\n");
            std::abort();
        }
    }
    return 0;
}
