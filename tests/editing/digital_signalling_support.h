// The digital signalling screen under scripted keys: a workspace with one
// channel that transmits, signalling on, and readers of the boxes shown.
#pragma once
#include <string>
#include <vector>

#include "editing/editing_support.h"
#include "editing/screens.h"
#include "workspace/signalling.h"

namespace qn::test {

class DigitalSignallingTest : public EditingTest {
public:
    void SetUp() override {
        EditingTest::SetUp();
        boxes.clear();
        channel(1, "01", "15180500", "15180500");
        channel(2, "02", "15443000", "15443000");
        set_field(ws, wsf::channel_count, "02");
        set_field_char(ws, wsf::signalling_type, 'S');
        update_signalling_derived(ws);
    }

    ScreenResult run_screen() {
        return run([this] {
            return open_screen(run_digital_signalling_screen, "CHANGE/SIGNALLING", texts);
        });
    }
    // Tab from field 0 to the field.
    void go_to(int field) {
        for (int k = 0; k < field; ++k) script_keys({key::TAB});
    }
    // The next box is answered with the key; its text is kept.
    void answer(int key_code) {
        script_action([this, key_code] {
            boxes.push_back(box_on_screen());
            return key_code;
        });
    }
    std::string text(Field f) const { return std::string(field_text(ws, f)); }
    char at(Field f) const { return field_char(ws, f); }
    void set(Field f, char c) { set_field_char(ws, f, c); }
    void set_field_text(Field f, std::string_view t) { set_field(ws, f, t); }
    using EditingTest::channel;
    using EditingTest::channel_char;
    using EditingTest::set_channel_char;

    std::vector<std::string> boxes;
};

}  // namespace qn::test
