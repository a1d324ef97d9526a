// The archive-path field of the Setup, Get File and Save File screens.
#pragma once
#include "ui/editors.h"

namespace qn {

inline constexpr int ARCHIVE_PATH_FIELD_SIZE = 64;

// Edits configuration.archive_path, completes an empty one with the start
// directory and warns when no such directory exists. Returns the action that
// ended the edit.
Action edit_archive_path(ScreenTexts& texts, int row, int column, Flags<TextFlag> flags,
                         const KeyActionTables& tables, const PathRules& rules = {});

}  // namespace qn
