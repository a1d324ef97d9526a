/*
 * Edits one line of text in a highlighted field on the screen. The loop in edit_text_field takes a
 * key or a whole paste, applies it to a Line in memory, then redraws the field and its status,
 * until a key that the tables turn into an action ends it. The caller's buffer is written only at
 * that point, whatever the action, so dropping the text after a cancel is up to the caller. Paths
 * use the same editor, converted to the screen's character set and back around it.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

// The number field clamps its width to the same 63. Were this limit smaller, a long number would
// come back cut and be taken for a newly typed one.
constexpr int MAX_TEXT_LENGTH = 63;

// The line being edited. In digit mode a "." stays in its column: the
// cursor never rests on it and the digits move around it.
struct Line {
    std::string text;
    // An index into text, from 0 to length(); at length() the next character is appended.
    int cursor = 0;
    int max = 0;
    bool digit_mode = false;
    bool line_editing = false;  // the cursor may stand after a full line
    char pad = ' ';

    bool full() const { return length() >= max; }
    // With max 8 the cursor normally stops at 7, on the last character. In line editing it may
    // reach 8, so that Backspace can take that last character away.
    int last_cursor() const { return line_editing ? max : max - 1; }

    int length() const { return int(text.size()); }
    // False outside the text, which is what ends the loops that step over dots in either
    // direction.
    bool fixed(int i) const { return digit_mode && i >= 0 && i < length() && text[i] == '.'; }

    std::string digits() const {
        std::string d;
        for (int i = 0; i < length(); ++i)
            if (!fixed(i)) d.push_back(text[i]);
        return d;
    }
    // Turns a column into an index into digits(): in "12.34" column 3 holds the "3", which is
    // digit 2.
    int digit_index(int position) const {
        int n = 0;
        for (int i = 0; i < position && i < length(); ++i)
            if (!fixed(i)) ++n;
        return n;
    }
    // The text of the new length: the dots where they were, the digits in
    // order, the pad character where the digits run out.
    void rebuild(const std::string& d, int new_length) {
        std::string out;
        std::size_t next = 0;
        // fixed() reads the old text for the places of the dots, so text must not be replaced
        // until the new one is complete.
        for (int i = 0; i < new_length; ++i) {
            if (fixed(i))
                out.push_back('.');
            else
                out.push_back(next < d.size() ? d[next++] : pad);
        }
        text = std::move(out);
    }

    void remove_at(int position) {
        if (!digit_mode) {
            text.erase(std::size_t(position), 1);
            return;
        }
        // Digits close up across the dot and the length stays: removing column 1 of "12.34" leaves
        // "134", laid out again as "13.40".
        std::string d = digits();
        d.erase(std::size_t(digit_index(position)), 1);
        rebuild(d, length());  // a "0" comes in at the end
    }

    void insert_pad() {
        if (line_editing && full()) return;  // refused by the caller
        // In a full field the last character drops off the end: with max 5, a pad put in at column
        // 0 turns "12.34" into "01.23". The cursor stays on the new pad, ready to be typed over.
        const int new_length = std::min(length() + 1, max);
        if (!digit_mode) {
            text.insert(std::size_t(cursor), 1, pad);
            text.resize(std::size_t(new_length));
            return;
        }
        std::string d = digits();
        d.insert(std::size_t(digit_index(cursor)), 1, pad);
        rebuild(d, new_length);
    }

    // One column right, over a "."; stays put when that would leave the field.
    void advance() {
        int p = cursor + 1;
        while (fixed(p)) ++p;
        // The first test allows the place just after the text, the second keeps the cursor inside
        // the field. In a full "12.34" it stays on the "4".
        if (p <= length() && p <= last_cursor()) cursor = p;
    }
    void retreat() {
        int p = cursor - 1;
        while (fixed(p)) --p;
        if (p >= 0) cursor = p;
    }

    // False when the line had no room for it.
    bool type(char c) {
        if (fixed(cursor)) return true;  // only when no digit column is left
        // Typing replaces the character under the cursor; only INS makes room. Without line
        // editing, a full field therefore keeps taking characters in its last column.
        if (cursor < length()) {
            text[std::size_t(cursor)] = c;
        } else if (length() < max) {
            text.push_back(c);
        } else {
            return false;
        }
        advance();
        return true;
    }

    // Steps over a dot to the digit before it: from column 3 of "12.34" the "2" goes, leaving
    // "13.40" with the cursor on column 1.
    void backspace() {
        int p = cursor - 1;
        while (fixed(p)) --p;
        if (p < 0) return;
        remove_at(p);
        cursor = p;
    }

    void del() {
        if (cursor < length() && !fixed(cursor)) remove_at(cursor);
    }
};

char to_upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void show_line(int row, int column, const Line& line) {
    std::string shown = line.text;
    // Blanks up to the full width wipe characters just deleted from the screen; the text itself is
    // not padded.
    shown.resize(std::size_t(std::max(line.max, line.length())), ' ');
    put_text_raw(row, column, shown);
    move_cursor(row, column + line.cursor);
}

// "Field Full: 63 Characters at Most."
std::string full_line_text(int max) {
    return "Field Full: " + std::to_string(max) + " Characters at Most.";
}

// A paste is typed whole or not at all: its first line only, and only when
// every character is taken and it fits from the cursor on. Returns the
// status it leaves (empty: none).
// A proposed text is replaced by the paste, as by typing.
std::string paste_into(Line& line, std::vector<int> codes, const TextField& field, bool& proposal) {
    const CharacterClass& characters = field.characters;
    const auto line_end = std::find(codes.begin(), codes.end(), key::ENTER);
    const bool cut = line_end != codes.end();
    codes.erase(line_end, codes.end());
    // The checks all run before the line is touched, so a refused paste leaves both the text and
    // the proposal as they were.
    for (int& c : codes) {
        if (c == ' ' && !field.blank_refusal.empty()) {
            beep();
            return std::string(field.blank_refusal);
        }
        if (c == ' ' && field.blank_as_b) c = 'B';
        if (!characters.accepts(c)) return std::string(NOT_VALID_ENTRY);
    }
    // A paste that is empty, or starts with a line end, does not wipe the proposed text.
    const bool replaces = proposal && !codes.empty();
    // Pasted characters overwrite from the cursor on, so only the end position counts: at cursor 3
    // with max 8, five characters fit and six do not.
    if ((replaces ? 0 : line.cursor) + int(codes.size()) > line.max) {
        beep();
        char text[48];
        std::snprintf(text, sizeof text, "Paste too long: the field holds %d.", line.max);
        return text;
    }
    if (replaces) {
        line.text.clear();
        line.cursor = 0;
        proposal = false;
    }
    for (int c : codes) line.type(characters.upper_case ? to_upper(char(c)) : char(c));
    return cut ? "Only the paste's first line taken." : "";
}

// Up and down are among these, so a number field whose arrows step its value stays highlighted
// after each step.
bool keeps_highlight(Action action) {
    return action == Action::none || action == Action::not_defined || action == Action::up ||
           action == Action::down || action == Action::out_of_range;
}

}  // namespace

Action edit_text_field(ScreenTexts& texts, const TextField& field, std::string& buffer,
                       std::string_view initial, const KeyActionTables& tables) {
    const int row = field.row, column = field.column;
    const CharacterClass& characters = field.characters;
    show_status(texts.status);

    Line line;
    line.text = std::string(initial);  // initial may be buffer itself
    while (!line.text.empty() && line.text.back() == ' ') line.text.pop_back();
    line.max = std::clamp(field.max_length, 0, MAX_TEXT_LENGTH);
    if (line.length() > line.max) line.text.resize(std::size_t(line.max));
    // There is no separate switch for digit mode: a character class that refuses the blank gets
    // it, and with it "0" as the pad, dots that stay in place and no line editing.
    line.digit_mode = !characters.accepts(' ');
    line.pad = line.digit_mode ? '0' : ' ';
    line.line_editing = field.line_editing && !line.digit_mode;
    // The outer limit of 0 matters for a field of length 0, where last_cursor() is -1.
    line.cursor = std::max(0, std::min({field.cursor, line.length(), line.last_cursor()}));
    if (line.fixed(line.cursor)) line.advance();
    if (line.fixed(line.cursor)) line.retreat();  // a "." in the last column

    // One column more is lit on each side: a field of 8 at column 10 lights columns 9 to 18. This
    // comes before show_line because highlighting moves the cursor.
    highlight_field(row, column - 1, line.max + 2);
    show_line(row, column, line);
    show_cursor();

    // Until the first key that edits, a proposed text is replaced by what is typed.
    bool proposal = field.proposed;
    Action action;
    std::vector<int> paste;
    for (;;) {
        const int key = get_key_or_paste(paste);
        bool status_set = false;
        auto refuse = [&](std::string_view why = NOT_VALID_ENTRY) {
            texts.status = why;
            status_set = true;
            if (why != NOT_VALID_ENTRY) beep();  // show_status beeps for that one
        };
        const bool edits = key == key::BACKSPACE || key == key::DEL || key == key::INS ||
                           key == key::LEFT || key == key::RIGHT ||
                           (line.line_editing && key == CLEAR_LINE_KEY);
        if (key == key::PASTE) {
            texts.status = paste_into(line, paste, field, proposal);
            status_set = !texts.status.empty();
        } else if (classify_key(key).kind != 0) {
            // Only a key with an action in the tables leaves the loop; one without is refused and
            // editing goes on.
            action = key_to_action(key, tables);
            if (action != Action::not_defined) break;
            refuse();
        } else if (edits) {
            // Moving the cursor counts as editing too: after LEFT or RIGHT the proposed text stays
            // and typing changes single characters of it.
            proposal = false;
            if (key == key::BACKSPACE) {
                line.backspace();
            } else if (key == key::DEL) {
                line.del();
            } else if (key == key::INS) {
                // Tested here because insert_pad gives up silently on a full line, and the user
                // would see no reason.
                if (line.line_editing && line.full())
                    refuse(full_line_text(line.max));
                else
                    line.insert_pad();
            } else if (key == key::LEFT) {
                line.retreat();
            } else if (key == key::RIGHT) {
                line.advance();
            } else {
                line.text.clear();
                line.cursor = 0;
            }
        } else if (key == ' ' && !field.blank_refusal.empty()) {
            refuse(field.blank_refusal);
        } else {
            const int c = key == ' ' && field.blank_as_b ? 'B' : key;
            if (characters.accepts(c)) {
                if (proposal) {
                    line.text.clear();
                    line.cursor = 0;
                    proposal = false;
                }
                if (!line.type(characters.upper_case ? to_upper(char(c)) : char(c)))
                    refuse(full_line_text(line.max));
            } else {
                refuse();
            }
        }
        show_line(row, column, line);
        // A status lasts until the next key: one that sets none of its own clears what the key
        // before it left.
        if (!status_set) texts.status.clear();
        show_status(texts.status);
        move_cursor(row, column + line.cursor);
    }

    buffer = line.text;
    if (!keeps_highlight(action) && !field.flags.has(TextFlag::keep_highlight))
        unhighlight_field(row, column - 1, line.max + 2);
    hide_cursor();
    return action;
}

}  // namespace qn

namespace qn {

Action edit_path_field(ScreenTexts& texts, int row, int column, int max_length, std::string& path,
                       Flags<TextFlag> flags, const KeyActionTables& tables,
                       const PathRules& rules) {
    // The cursor starts after the last character, so typing adds to the path, unless the rules
    // mark it as proposed and the first character typed replaces it.
    const std::string shown = platform::utf8_to_cp437(path);
    std::string edited;
    const Action action = edit_text_field(texts,
                                          {.row = row,
                                           .column = column,
                                           .max_length = max_length,
                                           .cursor = int(shown.size()),
                                           .characters = PATH_CHARS,
                                           .flags = flags,
                                           .line_editing = true,
                                           .proposed = rules.proposed,
                                           .blank_refusal = rules.blank_refusal},
                                          edited, shown, tables);
    // A path may hold characters the screen's set lacks, and converting back would lose them. When
    // the text comes back as it was shown, the original bytes are kept.
    if (edited != shown) path = platform::cp437_to_utf8(edited);
    return action;
}

}  // namespace qn
