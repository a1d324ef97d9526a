# The digital signalling screen in a real terminal, opened from the
# signalling menu: F1 shows the help of the field, F10 comes back from it,
# Up steps the signalling type and Esc leads back to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench


start_shell 80 25
start_workbench --simulate
press F4 "the Change menu" 4 1 "CHANGE "
press F4 "the signalling menu" 4 1 "CHANGE/SIGNALLING"

press F3 "the digital signalling screen" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the type prompt" text_at 1 41 "Use ↑↓ Keys to Select Type."
wait_for "the labels" text_at 6 3 "SIGNALLING TYPE.........."
press F1 "the type's help" 4 1 "CHANGE/SIG/DIGITAL/HELP SIG TYPE"
wait_for "the help text" text_at 6 1 "SIGNALLING TYPE"
press F10 "the screen again" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the type again" text_at 6 3 "SIGNALLING TYPE.........."
before=$(pane_text | sed -n 7p)
tmx send-keys -t qn Up
wait_for "the next type" sh -c "[ \"\$(tmux -L '$SOCKET' capture-pane -p -t qn | sed -n 7p)\" != '$before' ]"
press Escape "the main menu" 4 1 "MAIN "

tmx send-keys -t qn F10
# With unsaved changes the exit box is the warning, left with F10.
wait_for "the exit box" pane_has "to EXIT PROGRAM."
if pane_has "Press F10 to EXIT PROGRAM."; then tmx send-keys -t qn F10; else tmx send-keys -t qn F2; fi
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
