# A trace that cannot be written: refused before the screen is taken over
# (/dev/full); one that stops being written midway (a file-size limit) is
# said on stderr once the screen is given back, and the program does not end
# as a success.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"
configure_workbench

start_shell 80 25
tmx send-keys -t qn "\"\$QN\" --simulate=radio.img --trace /dev/full; echo QN-ENDED-\$?" Enter
wait_for "the refusal" line_is "qn3300: Cannot write the trace file /dev/full: No space left on device."
wait_for "the program to end" line_is "QN-ENDED-1"

tmx send-keys -t qn "clear" Enter
# SIGXFSZ is ignored by the program: the write fails instead.
tmx send-keys -t qn "(ulimit -f 2; exec \"\$QN\" --simulate=radio.img --trace cut.trace); echo QN-ENDED-\$?" Enter
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
press Enter "the main menu" 4 1 "MAIN "
read_simulated_radio
tmx send-keys -t qn F10
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-1"
line_is "qn3300: The trace file cut.trace could not be written: File too large." ||
  fail "no reason on stderr"
line_is "qn3300: The trace cut.trace is not complete." || fail "no word of the cut trace"
echo "PASS"
