# The numeric keypad in application mode (the mode the program asks for)
# sends ESC O p to ESC O y for its digits, ESC O n for "." and ESC O M for
# Enter: they type a frequency on the per-channel screen like the digit keys.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench
start_shell 80 25
start_workbench --simulate
read_simulated_radio
press F4 "the Change menu" 4 1 "CHANGE "
press F6 "the per-channel screen" 4 1 "CHANGE/PER-CHANNEL"
wait_for "channel 01" text_at 7 42 "01"

# keypad HEX...: the bytes of one keypad key after ESC O.
keypad() { tmx send-keys -t qn -H 1b 4f "$1"; }
keypad 4d
wait_for "the frequency prompt" text_at 1 41 "Enter FREQ in MHz."
keypad 71
wait_for "keypad 1" text_at 9 42 "1--.-----"
keypad 75
wait_for "keypad 5" text_at 9 42 "15-.-----"
keypad 79
wait_for "keypad 9" text_at 9 42 "159.-----"
keypad 6e
keypad 72
wait_for "keypad . and 2" text_at 9 42 "159.2----"
keypad 74
wait_for "keypad 4" text_at 9 42 "159.24---"
keypad 4d
wait_for "keypad Enter taking 159.24000" text_at 9 42 "159.24000"
text_at 4 41 "Not a Valid Entry." && fail "a keypad key was refused"

press F10 "the Change menu" 4 1 "CHANGE "
press F10 "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the unsaved-workspace warning" pane_has "Press F10 to EXIT PROGRAM."
tmx send-keys -t qn F10
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
