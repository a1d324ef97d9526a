/*
 * Lets the user edit the archive path, fills in an empty one, warns if the directory cannot be
 * found and redraws the field.
 */
#include "archive/archive_path_field.h"

#include "core/configuration.h"
#include "platform/files.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"
#include "ui/screen_text.h"

namespace qn {

Action edit_archive_path(ScreenTexts& texts, int row, int column, Flags<TextFlag> flags,
                         const KeyActionTables& tables, const PathRules& rules) {
    show_prompt("Enter Path Name.");
    std::string& path = configuration.archive_path;
    const Action action =
        edit_path_field(texts, row, column, ARCHIVE_PATH_FIELD_SIZE, path, flags, tables, rules);
    // Done before the test, so an emptied field is checked and shown as the start directory.
    if (path.empty()) path = start_directory;
    // Only a test: the path stays as typed, and nothing is created.
    if (!platform::directory_exists(path)) {
        beep();
        texts.message = "WARNING: Archive Path Not Found|on Currently Mounted Disk Drive.";
    }
    // Only the text shown is cut and padded; the blanks cover leftovers of a longer entry.
    std::string shown = path_for_screen(path).substr(0, CONFIGURATION_VALUE_LIMIT);
    shown.resize(CONFIGURATION_VALUE_LIMIT, ' ');
    put_text_raw(row, column, shown);
    return action;
}

}  // namespace qn
