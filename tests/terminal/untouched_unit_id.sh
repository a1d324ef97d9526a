# A stored value the technician never touched never holds the cursor: the
# simulated radio's unit ID 0000 (signalling NONE) is out of range, yet Enter
# passes it and F10 leaves the screen with the unit ID still 0000.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench

start_shell 80 25
start_workbench --simulate
read_simulated_radio
press F4 "the Change menu" 4 1 "CHANGE "
press F4 "the signalling menu" 4 1 "CHANGE/SIGNALLING"
press F3 "the digital signalling screen" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the stored unit ID" text_at 7 3 "UNIT ID NUMBER........... 0000"
press Enter "the unit ID's range" 3 41 "UNIT ID Range:  0001 - DEEE."
tmx send-keys -t qn Enter
wait_for "the unit ID's range to go" sh -c "! tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'UNIT ID Range'"
pane_has "Value Out of Range." && fail "the untouched unit ID was refused"
press F10 "the signalling menu" 4 1 "CHANGE/SIGNALLING"
press F3 "the digital signalling screen again" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the unit ID unchanged" text_at 7 3 "UNIT ID NUMBER........... 0000"
press Escape "the main menu" 4 1 "MAIN "

tmx send-keys -t qn F10
wait_for "the exit box" pane_has "to EXIT PROGRAM."
if pane_has "Press F10 to EXIT PROGRAM."; then tmx send-keys -t qn F10; else tmx send-keys -t qn F2; fi
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
