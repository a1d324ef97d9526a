// What the command tests share: the fixtures, and a command line run as
// main() would run it, on the simulated radio the harness has on the
// serial seam.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "codeplug/controller_layout.h"
#include "sim/sim.h"

namespace qn::test {

inline const std::string ARCHIVES = std::string(QN_FIXTURE_DIR) + "/archive/";
inline const std::string RADIOS = std::string(QN_FIXTURE_DIR) + "/radio/";

inline std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Puts a radio image fixture into the simulated radio's memory.
inline void load_radio(const std::string& name) {
    const std::string bytes = file_bytes(RADIOS + name);
    ASSERT_EQ(bytes.size(), sim::IMAGE_BYTES);
    std::memcpy(sim::controller_memory(), bytes.data(), sim::CONTROLLER_BYTES);
    std::memcpy(sim::front_cover_memory(), bytes.data() + sim::CONTROLLER_BYTES,
                sim::FRONT_COVER_BYTES);
    sim::set_block_count(ctl::has_twelve_blocks(sim::controller_memory()) ? 12 : 4);
}

struct Result {
    int status;
    std::string out, err;
};

inline Result run(const std::vector<std::string>& args, bool terminal = false,
                  const std::string& input = "") {
    cli::Options options;
    std::string out, err;
    if (int status = cli::parse_arguments(args, options, out, err); status >= 0)
        return {status, out, err};
    std::ostringstream o, e;
    std::istringstream in(input);
    cli::Io io{o, e, &in, terminal};
    const int status = cli::run_command(options, io);
    return {status, o.str(), e.str()};
}

}  // namespace qn::test
