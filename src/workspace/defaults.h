// Putting a workspace into its known state, and the snapshot that tells
// whether it has changed since it was last read, fetched or saved.
#pragma once
#include <array>
#include <cstdint>

#include "workspace/record.h"

namespace qn {

// Radio-wide deviation values kept outside the workspace for the alignment.
inline constexpr int WIDE_DEVIATION_COUNT = 7;
extern std::array<int, WIDE_DEVIATION_COUNT> wide_deviation_values;

// All 5633 bytes: the eleven header lines, then every slot's default line.
void init_workspace_defaults(Workspace& ws);
// The default channel line of `slot` (1..99) over the 49 bytes at `record`.
void reset_channel_record(int slot, std::uint8_t* record);
// Rewrites the `slot` field of every usable slot after a reorder; labels stay.
void renumber_channel_slots(Workspace& ws);

void copy_workspace_record(Workspace& dst, const Workspace& src);
void save_workspace_snapshot(Workspace& snapshot, const Workspace& ws);
// True when any of the 5633 bytes differs.
bool workspace_changed(const Workspace& snapshot, const Workspace& ws);

void init_wide_deviation_defaults();

}  // namespace qn
