// What the fleet takes from the single-radio commands: the same read, the
// same program and verify, the same words for what happened.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "codeplug/controller_layout.h"
#include "codeplug/front_cover_layout.h"
#include "workspace/record.h"

namespace qn::cli {

struct RadioContents {
    Workspace ws{};
    std::uint8_t controller[CONTROLLER_IMAGE_SIZE]{};
    std::uint8_t front_cover[FRONT_COVER_IMAGE_SIZE]{};
};

// READ RADIO into `radio`; the global workspace is left as it was.
BusResult read_from_radio(RadioContents& radio);

// The running command's error, warning and note (see commands.cpp).
void command_error(std::string_view text);
void command_note(std::string_view text);

// Progress goes to `hook` in place of the bar or the lines (nullptr: back).
void set_progress_hook(void (*hook)(std::string_view phase, int percent));

// The radio on the serial seam as `options` say: the simulated radio or the
// device of the port, the bus driver started, backups and the service log
// kept as the workbench keeps them. False with the reason in *error.
bool connect_radio(const Options& options, std::string* error);

// read, with options.store/output as `read` takes them.
int read_command(const Options& options, Io& io);
// program of the workspace as it is (loaded from `name`); on success
// *written says which blocks and words went out.
int program_loaded(const Options& options, Io& io, const std::string& name, std::string* written);
// verify: `adjust` turns the archive into what it would program into this
// radio (false: not this radio's, the reason said; EXIT_REFUSED).
int verify_radio(const Workspace& archive, Io& io, const std::string& name,
                 const std::function<bool(Workspace&, const RadioContents&)>& adjust);

// The fleet.
int command_fleet(const Options& options, Io& io);

}  // namespace qn::cli
