# The per-radio screen in a real terminal: the Change menu's F5 opens it,
# the arrows step the time-out time, F1 shows the field's help and F10
# comes back to the screen as it was, F10 returns to the Change menu and
# Esc from the screen goes straight to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

# A configuration, so that start-up goes straight to the main menu.
configure_workbench


start_shell 80 25
run_program
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
press Enter "the main menu" 4 1 "MAIN "
press F4 "the Change menu" 4 1 "CHANGE "
press F5 "the per-radio screen" 4 1 "CHANGE/PER-RADIO "
wait_for "the first label" text_at 9 5 "ALL ALERT TONES........ "
wait_for "the time-out time" text_at 17 44 "TIME OUT TIMER......... 060 sec"

press End "the time-out range" 3 41 "Time Out Timer Range:  0 - 255 sec."
press Up "the time-out time stepped" 17 68 "061"

press F1 "the field's help" 4 1 "CHANGE/PER-RADIO/HELP TOT"
wait_for "the help text" text_at 6 1 "TIME OUT TIMER"
press F10 "the screen again" 4 1 "CHANGE/PER-RADIO "
wait_for "the time-out time kept" text_at 17 68 "061"
wait_for "the range again" text_at 3 41 "Time Out Timer Range:  0 - 255 sec."

press F10 "the Change menu" 4 1 "CHANGE "
wait_for "the Change menu's keys" text_at 13 7 "F5  - PER RADIO:  Radio Options"
[ -z "$(pane_text | grep -F 'Time Out Timer Range')" ] || fail "the screen's message stayed on the menu"

press F5 "the per-radio screen again" 4 1 "CHANGE/PER-RADIO "
wait_for "the time-out time in the workspace" text_at 17 68 "061"
press Escape "the main menu after Esc" 4 1 "MAIN "

tmx send-keys -t qn F10
# The workspace was changed and not saved: the warning, left with F10.
wait_for "the unsaved-changes warning" pane_has "Press F10 to EXIT PROGRAM."
tmx send-keys -t qn F10
wait_for "the program to end" line_is "QN-ENDED-0"
check_restored
echo "PASS"
