# The SEQUITONE-XT screen in a real terminal: the Change menu's F3 opens it,
# a tone is stepped with the arrows, F1 shows its help, F10 goes back to the
# Change menu and Esc from the screen to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench

screen_has() { pane_text | grep -qF -- "$1"; }

start_shell 80 25
run_program
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
press Enter "the main menu" 4 1 "MAIN "
press F4 "the Change menu" 4 1 "CHANGE "
press F3 "the SEQUITONE-XT screen" 4 1 "CHANGE/SEQUITONE-XT "
wait_for "code 2's heading" text_at 9 53 "SEQUITONE-XT CODE #2"
wait_for "code 1's tone A" text_at 15 7 "TONE A  None    Hz"

# Up from None: the lowest paging tone, with its code.
press Up "288.5 Hz" 15 15 "0288.5"
wait_for "its code" text_at 15 32 "138"
# Tone B from None downward: the highest; both tones set, so F10 may leave.
press Enter "tone B still None" 17 15 "None  "
press Down "2468.2 Hz" 17 15 "2468.2"

press F1 "the help viewer" 4 1 "CHANGE/SEQUITONE-XT/HELP"
wait_for "the help text" text_at 6 1 "SEQUITONE-XT SCREEN"
press F10 "the screen again" 4 1 "CHANGE/SEQUITONE-XT "
wait_for "the tones kept" text_at 17 15 "2468.2"

press F10 "the Change menu" 4 1 "CHANGE "
press F3 "the screen once more" 4 1 "CHANGE/SEQUITONE-XT "
wait_for "the tones kept" text_at 15 15 "0288.5"
# One tone taken away: leaving asks first; Enter goes back to it.
press Down "tone A None" 15 15 "None  "
tmx send-keys -t qn Escape
wait_for "the completeness box" screen_has "INCOMPLETE SEQUITONE-XT!!!"
tmx send-keys -t qn Enter
wait_for "the box gone" sh -c "! tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'INCOMPLETE'"
press Up "tone A again" 15 15 "0288.5"
tmx send-keys -t qn Escape
wait_for "the main menu" text_at 4 1 "MAIN "
wait_for "the main menu's keys" text_at 9 7 "F1  - HELP"

tmx send-keys -t qn F10
# The workspace was changed and not saved: the warning, left with F10.
wait_for "the unsaved-changes warning" screen_has "Press F10 to EXIT PROGRAM."
tmx send-keys -t qn F10
wait_for "the program to end" line_is "QN-ENDED-0"
check_restored
echo "PASS"
