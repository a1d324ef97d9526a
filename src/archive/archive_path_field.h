// The archive-path field of the Setup, Get File and Save File screens.
#pragma once
#include "ui/keys.h"

namespace qn {

inline constexpr int ARCHIVE_PATH_FIELD_SIZE = 64;

// Edits configuration.archive_path, completes an empty one with the start
// directory and warns when no such directory exists. Returns the action that
// ended the edit.
int edit_archive_path(int row, int column, unsigned flags, const KeyActionTables& tables);

}  // namespace qn
