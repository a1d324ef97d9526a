/*
 * Drives run_form with scripted edits in place of a user and checks which fields it visits, which
 * rules it calls and what it returns. start_script loads actions into the one global Scripted;
 * FORM's edit rule hands them out one per pass, and other rules record their calls in the same
 * object for the test to compare. Once the script is used up the edit rule answers exit, so a run
 * comes to its own end. A second form over Counts moves the editing into the fields themselves,
 * and the help test adds key presses, because a help screen waits for a key.
 */
#include "ui/form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "core/configuration.h"
#include "core/results.h"
#include "platform/screen.h"
#include "support/harness.h"
#include "ui/frame.h"
#include "ui/screen.h"

namespace qn {
namespace {

namespace fs = std::filesystem;

const FormField FIELDS[] = {
    {7, 42, "ONE", "ONE.HLP", "/HELP ONE", "First."},
    {9, 42, "TWO", "", "/HELP", "Second."},
    {11, 42, "THREE", "", "/HELP", "Third."},
    {13, 42, "FOUR", "", "/HELP", "Fourth."},
};
// The edits hand back a script of actions; the rules record what the
// runner asked of them.
struct Scripted {
    // One after_action call: the action, the field it was made in and the field the cursor ended
    // in. The defaulted comparison lets EXPECT_EQ match whole lists of them.
    struct After {
        Action action;
        int from, field;
        bool operator==(const After&) const = default;
    };
    std::vector<Action> script, leave_requests;
    std::vector<int> visited;
    std::vector<After> after;
    std::size_t next = 0;
    // A last below 0 stands for the final entry of FIELDS. refuse_leave is the number of leave
    // requests still to be turned down.
    int draws = 0, last = -1, refuse_leave = 0;
    ScreenTexts texts = {};  // the run's, as a screen's state holds them
};
Scripted scripted;

const FormDefinition<Scripted, FormField> FORM{
    FIELDS,
    "MAIN.HLP",
    "NOMORE.HLP",
    "KEYS.HLP",
    "OTHER.HLP",
    {[](Scripted& s) { ++s.draws; },
     [](Scripted& s, int& field) {
         s.visited.push_back(field);
         show_prompt(FIELDS[field].prompt);
     },
     [](Scripted& s, int) { return s.next < s.script.size() ? s.script[s.next++] : Action::exit; },
     [](Scripted& s) { return s.last < 0 ? int(std::size(FIELDS)) - 1 : s.last; },
     [](Scripted& s, Action action, int& field) {
         // Recorded before the refusal is decided, so a leave that is turned down is in the list
         // too.
         s.leave_requests.push_back(action);
         if (s.refuse_leave > 0) {
             --s.refuse_leave;
             field = 2;
             return false;
         }
         return true;
     },
     [](Scripted& s, Action action, int& field) {
         if (action == Action::commit) {
             // The new position goes back through field and done marks the action as carried out,
             // so a commit in field 1 reaches after_action as commit, from 1, to 0.
             field = 0;
             return FormStep::done;
         }
         return refuse_undefined_key(s.texts, action);
     },
     [](Scripted& s, Action action, int from, int field) {
         s.after.push_back({action, from, field});
     }}};

Scripted& start_script(std::vector<Action> script) {
    // Replacing the whole object wipes the records, counters and texts of the run before. Every
    // reference returned here is to this same object, so check one run's results before starting
    // the next script.
    scripted = Scripted{};
    scripted.script = std::move(script);
    return scripted;
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless screen has to be there before the frame is drawn on it. The texts are
        // cleared because scripted is global and outlives each test.
        test::start_headless();
        draw_screen_frame();
        scripted.texts.status.clear();
        scripted.texts.message.clear();
    }
};

TEST_F(FormTest, MovesWrapAndStopAtTheLastField) {
    struct Case {
        const char* what;
        int last;
        std::vector<Action> script;
        // Holds one entry more than the script, since the starting field is visited before the
        // first action: four Tabs give five visits.
        std::vector<int> visited;
    };
    const Case cases[] = {
        {"Tab wraps to the first",
         -1,
         {Action::next_field, Action::next_field, Action::next_field, Action::next_field},
         {0, 1, 2, 3, 0}},
        {"Shift-Tab wraps to the last",
         -1,
         {Action::previous_field, Action::previous_field},
         {0, 3, 2}},
        {"Home and End", -1, {Action::end, Action::home}, {0, 3, 0}},
        {"a screen's last field bounds Tab, Shift-Tab and End",
         1,
         {Action::end, Action::next_field, Action::previous_field},
         {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripted& form = start_script(c.script);
        // With last at 1, End goes from 0 to 1, Tab wraps to 0 and Shift-Tab wraps to 1 again, so
        // fields 2 and 3 are not entered.
        form.last = c.last;
        EXPECT_EQ(run_form(scripted.texts, FORM, scripted, "T"), ScreenResult::ok);
        EXPECT_EQ(form.visited, c.visited);  // the last pass is the one F10 ends
        // The exit that closes the run is not in the script and gets no after_action, hence one
        // entry for each scripted action.
        EXPECT_EQ(form.after.size(), c.script.size());
    }
    Scripted& form = start_script({Action::next_field});
    // The last argument is the field to start in: the run enters 2, Tab takes it to 3, and the
    // exit comes there.
    run_form(scripted.texts, FORM, scripted, "T", 2);
    EXPECT_EQ(form.visited, (std::vector<int>{2, 3}));
    EXPECT_EQ(form.after, (std::vector<Scripted::After>{{Action::next_field, 2, 3}}));
    EXPECT_EQ(test::text_at(1, 41, 8), "Fourth. ");  // the default shows the field's prompt
}

TEST_F(FormTest, LeavingAsksTheScreen) {
    Scripted& escape = start_script({Action::escape});
    EXPECT_EQ(run_form(scripted.texts, FORM, scripted, "T"), ScreenResult::escape);
    EXPECT_EQ(escape.leave_requests, std::vector<Action>{Action::escape});

    // A refused leave goes on where the screen put the cursor.
    Scripted& refused = start_script({Action::escape, Action::exit});
    // Only the first request is refused. Escape in field 0 is sent on to field 2, and the exit
    // from there is granted, which makes the result ok.
    refused.refuse_leave = 1;
    EXPECT_EQ(run_form(scripted.texts, FORM, scripted, "T"), ScreenResult::ok);
    EXPECT_EQ(refused.visited, (std::vector<int>{0, 2}));
    EXPECT_EQ(refused.after, (std::vector<Scripted::After>{{Action::escape, 0, 2}}));
}

TEST_F(FormTest, ScreenActionsAndUnassignedKeys) {
    const long bells = platform::bell_count();
    // Five passes: Tab goes from 0 to 1, commit back to 0, the next two actions leave the cursor
    // at 0, and the exit ends the run there.
    Scripted& form =
        start_script({Action::next_field, Action::commit, Action::not_defined, Action::up});
    EXPECT_EQ(run_form(scripted.texts, FORM, scripted, "T"), ScreenResult::ok);
    // Commit was done and moved the cursor; the refused key and Up stay
    // without an after_action.
    EXPECT_EQ(form.visited, (std::vector<int>{0, 1, 0, 0, 0}));
    EXPECT_EQ(form.after,
              (std::vector<Scripted::After>{{Action::next_field, 0, 1}, {Action::commit, 1, 0}}));
    EXPECT_EQ(scripted.texts.status, NOT_VALID_ENTRY);
    EXPECT_EQ(test::text_at(4, 41, 18), "Not a Valid Entry.");
    EXPECT_EQ(platform::bell_count(), bells + 1);
}

// A form over its own state: every rule and each field's editor get the
// one state the run was given, and the fields' own editors are the default.
struct Counts {
    std::vector<int> edited;
    int draws = 0, moves = 0;
    std::vector<Action> script;
};

// Logs the row of the field being edited, which tells the fields apart, then takes the next action
// off the front of the script. An empty script gives exit, so the run can end.
Action scripted_edit(Counts& c, const StateField<Counts>& f) {
    c.edited.push_back(f.field.row);
    const Action a = c.script.empty() ? Action::exit : c.script.front();
    if (!c.script.empty()) c.script.erase(c.script.begin());
    return a;
}

TEST_F(FormTest, TheStateOfTheRunReachesTheRulesAndTheFieldsEditors) {
    static const StateField<Counts> fields[] = {
        {{7, 42, "ONE", "", "/HELP", "First."}, {}, scripted_edit},
        {{9, 42, "TWO", "", "/HELP", "Second."}, {}, scripted_edit},
    };
    static const FormDefinition<Counts> form{
        fields,
        "MAIN.HLP",
        "",
        "",
        "",
        {.draw = [](Counts& c) { ++c.draws; },
         .after_action = [](Counts& c, Action, int, int) { ++c.moves; }}};
    Counts counts;
    counts.script = {Action::next_field, Action::next_field, Action::previous_field};
    EXPECT_EQ(run_form(scripted.texts, form, counts, "T"), ScreenResult::ok);
    EXPECT_EQ(counts.edited, (std::vector<int>{7, 9, 7, 9}));  // wraps, back, then F10
    EXPECT_EQ(counts.moves, 3);
    EXPECT_EQ(counts.draws, 0);                     // only help redraws
    EXPECT_EQ(test::text_at(1, 41, 7), "Second.");  // the default shows the field's prompt
}

class FormHelpTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // The random suffix keeps test runs that share the temporary directory out of each other's
        // files.
        directory =
            fs::temp_directory_path() / ("qn_form_help_" + std::to_string(std::random_device{}()));
        fs::create_directories(directory);
        configuration = Configuration{};
        configuration.help_path = directory.string() + "/";
        // Each stream is a temporary that closes at the end of its statement, so the text is on
        // disk before a form looks for it.
        std::ofstream(directory / "ONE.HLP") << "FIELD ONE HELP\n";
        std::ofstream(directory / "MAIN.HLP") << "FORM HELP\n";
    }
    void TearDown() override {
        fs::remove_all(directory);
        // The configuration is global; resetting it keeps later tests from using a help path that
        // has just been removed.
        configuration = Configuration{};
    }
    fs::path directory;
};

TEST_F(FormHelpTest, HelpIsTheFieldsOrTheFormsAndEscFromItLeaves) {
    // The first help is asked for in field 0, which names ONE.HLP; the second in field 1, whose
    // empty name falls back to the form's MAIN.HLP. F10 returns from help to the same field, so 0
    // is visited twice, while ESC goes on to leave the form.
    Scripted& form = start_script({Action::help, Action::next_field, Action::help});
    test::then(key::F10, [] {
        EXPECT_EQ(test::text_at(4, 1, 15), "FORM/HELP ONE  ");
        EXPECT_TRUE(test::screen_text().find("FIELD ONE HELP") != std::string::npos);
    });
    test::then(key::ESC, [] {
        EXPECT_EQ(test::text_at(4, 1, 10), "FORM/HELP ");
        // The title has a slash between the two words, so this match can only come from the help
        // text.
        EXPECT_TRUE(test::screen_text().find("FORM HELP") != std::string::npos);
    });
    ScreenResult r{-1};
    ASSERT_TRUE(test::run_scripted([&] { r = run_form(scripted.texts, FORM, scripted, "FORM"); }));
    EXPECT_EQ(r, ScreenResult::escape);
    EXPECT_EQ(form.draws, 2);  // redrawn after each visit
    EXPECT_EQ(form.leave_requests, std::vector<Action>{Action::escape});
    EXPECT_EQ(form.visited, (std::vector<int>{0, 0, 1}));
}

}  // namespace
}  // namespace qn
