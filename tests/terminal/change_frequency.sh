# The per-channel screen in a real terminal: read the simulated radio, change
# channel 01's receive frequency, leave, save the archive file, and the file
# on disk holds the new eight digits with the fields the frequency rules
# derive from them.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench


start_shell 80 25
start_workbench --simulate

read_simulated_radio
press F4 "the Change menu" 4 1 "CHANGE "
press F6 "the per-channel screen" 4 1 "CHANGE/PER-CHANNEL"
wait_for "channel 01" text_at 7 42 "01"
row=$(pane_text | sed -n 10p)
old=${row:42:9}

# Keys typed together are dropped after the first, as on the real
# keyboard: one digit at a time, each seen in the field before the next.
press Enter "the frequency prompt" 1 41 "Enter FREQ in MHz."
press 1 "the first digit" 9 42 "1--.-----"
press 5 "the second digit" 9 42 "15-.-----"
press 8 "the third digit" 9 42 "158.-----"
press 4 "the fourth digit" 9 42 "158.4----"
tmx send-keys -t qn Enter
wait_for "158.40000 taken" text_at 9 42 "158.40000"
[ "$old" != "158.40000" ] || fail "the radio already had 158.40000"

press F10 "the Change menu" 4 1 "CHANGE "
press F10 "the main menu" 4 1 "MAIN "
press F3 "the Get/Save menu" 4 1 "GET-SAVE "
press F7 "the Save File screen" 4 1 "GET-SAVE/SAVE FILE"
tmx send-keys -t qn F8
wait_for "the save box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F8 to SAVE File.'"
tmx send-keys -t qn F8
wait_for "the save" text_at 3 41 "Archive Updated OK."

file="$WORK/archive/$(ls "$WORK/archive" | head -n 1)"
# Slot 1's line: 49 bytes from offset 782.
line=$(dd if="$file" bs=1 skip=782 count=47 2>/dev/null)
field() { echo "${line:$1:$2}"; }
[ "$(field 2 2)" = 01 ] || fail "slot 1 holds channel $(field 2 2)"
[ "$(field 4 8)" = 15840000 ] || fail "receive frequency $(field 4 8), not 15840000"
# 158.40 MHz: 5 kHz step, high-side injection (158.395-158.405 MHz window),
# so the switch is on below 300 MHz; synthesizer 211.95 MHz: range 6;
# standard prescaler; no clock harmonic near.
[ "$(field 39 1)" = L ] || fail "rx_step $(field 39 1)"
[ "$(field 34 1)" = H ] || fail "second_injection $(field 34 1)"
[ "$(field 35 1)" = H ] || fail "prescaler $(field 35 1)"
[ "$(field 36 1)" = E ] || fail "injection_switch $(field 36 1)"
[ "$(field 41 1)" = 6 ] || fail "rx_range $(field 41 1)"
[ "$(field 43 1)" = D ] || fail "clock_harmonic $(field 43 1)"

press F10 "the Get/Save menu" 4 1 "GET-SAVE "
press F10 "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F2 to EXIT PROGRAM.'"
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS (receive frequency $old -> 158.40000 MHz, slot 1: $line)"
