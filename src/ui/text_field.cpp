#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/cp437.h"
#include "ui/editors.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

constexpr int MAX_TEXT_LENGTH = 63;

// The line being edited. In digit mode a "." stays in its column: the
// cursor never rests on it and the digits move around it.
struct Line {
    std::string text;
    int cursor = 0;
    int max = 0;
    bool digit_mode = false;
    char pad = ' ';

    int length() const { return int(text.size()); }
    bool fixed(int i) const { return digit_mode && i >= 0 && i < length() && text[i] == '.'; }

    std::string digits() const {
        std::string d;
        for (int i = 0; i < length(); ++i)
            if (!fixed(i)) d.push_back(text[i]);
        return d;
    }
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
        std::string d = digits();
        d.erase(std::size_t(digit_index(position)), 1);
        rebuild(d, length());  // a "0" comes in at the end
    }

    void insert_pad() {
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
        if (p <= length() && p <= max - 1) cursor = p;
    }
    void retreat() {
        int p = cursor - 1;
        while (fixed(p)) --p;
        if (p >= 0) cursor = p;
    }

    void type(char c) {
        if (fixed(cursor)) return;  // only when no digit column is left
        if (cursor < length()) {
            text[std::size_t(cursor)] = c;
        } else if (length() < max) {
            text.push_back(c);
        } else {
            return;
        }
        advance();
    }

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
    shown.resize(std::size_t(std::max(line.max, line.length())), ' ');
    put_text_raw(row, column, shown);
    move_cursor(row, column + line.cursor);
}

// A paste is typed whole or not at all: its first line only, and only when
// every character is taken and it fits from the cursor on. Returns the
// status it leaves (empty: none).
std::string paste_into(Line& line, std::vector<int> codes, const CharacterClass& characters,
                       bool blank_as_b) {
    const auto line_end = std::find(codes.begin(), codes.end(), key::ENTER);
    const bool cut = line_end != codes.end();
    codes.erase(line_end, codes.end());
    for (int& c : codes) {
        if (c == ' ' && blank_as_b) c = 'B';
        if (!characters.accepts(c)) return std::string(NOT_VALID_ENTRY);
    }
    if (line.cursor + int(codes.size()) > line.max) {
        beep();
        char text[48];
        std::snprintf(text, sizeof text, "Paste too long: the field holds %d.", line.max);
        return text;
    }
    for (int c : codes) line.type(characters.upper_case ? to_upper(char(c)) : char(c));
    return cut ? "Only the paste's first line taken." : "";
}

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
    line.digit_mode = !characters.accepts(' ');
    line.pad = line.digit_mode ? '0' : ' ';
    line.cursor = std::max(0, std::min({field.cursor, line.length(), line.max - 1}));
    if (line.fixed(line.cursor)) line.advance();
    if (line.fixed(line.cursor)) line.retreat();  // a "." in the last column

    highlight_field(row, column - 1, line.max + 2);
    show_line(row, column, line);
    show_cursor();

    Action action;
    std::vector<int> paste;
    for (;;) {
        const int key = get_key_or_paste(paste);
        bool status_set = false;
        auto refuse = [&] {
            texts.status = NOT_VALID_ENTRY;
            status_set = true;
        };
        if (key == key::PASTE) {
            texts.status = paste_into(line, paste, characters, field.blank_as_b);
            status_set = !texts.status.empty();
        } else if (classify_key(key).kind != 0) {
            action = key_to_action(key, tables);
            if (action != Action::not_defined) break;
            refuse();
        } else if (key == key::BACKSPACE) {
            line.backspace();
        } else if (key == key::DEL) {
            line.del();
        } else if (key == key::INS) {
            line.insert_pad();
        } else if (key == key::LEFT) {
            line.retreat();
        } else if (key == key::RIGHT) {
            line.advance();
        } else {
            const int c = key == ' ' && field.blank_as_b ? 'B' : key;
            if (characters.accepts(c))
                line.type(characters.upper_case ? to_upper(char(c)) : char(c));
            else
                refuse();
        }
        show_line(row, column, line);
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
                       Flags<TextFlag> flags, const KeyActionTables& tables) {
    const std::string shown = platform::utf8_to_cp437(path);
    std::string edited;
    const Action action = edit_text_field(texts,
                                          {.row = row,
                                           .column = column,
                                           .max_length = max_length,
                                           .cursor = int(shown.size()),
                                           .characters = PATH_CHARS,
                                           .flags = flags},
                                          edited, shown, tables);
    if (edited != shown) path = platform::cp437_to_utf8(edited);
    return action;
}

}  // namespace qn
