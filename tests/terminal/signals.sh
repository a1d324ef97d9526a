# Ended by a signal, the program gives the terminal back first and ends with
# the signal's usual status; a closed printer pipe or a file-size limit
# (SIGPIPE, SIGXFSZ) does not end it.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

start_program() {
  tmx send-keys -t qn "clear" Enter
  rm -f pid stty.before stty.after
  run_program
  wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
  tmx send-keys -t qn Enter
  wait_for "the screen frame" text_at 1 1 "HALVERIN Field Tuning Workbench"
}

start_shell 80 25
for sig in TERM HUP QUIT USR1 USR2 ALRM VTALRM PROF SEGV; do
  start_program
  kill -"$sig" "$(cat pid)"
  status=$((128 + $(kill -l "$sig")))
  wait_for "the program to end on SIG$sig" line_is "QN-ENDED-$status"
  check_restored
done

start_program
kill -PIPE "$(cat pid)"
kill -XFSZ "$(cat pid)"
sleep 0.3
kill -0 "$(cat pid)" 2>/dev/null || fail "SIGPIPE or SIGXFSZ ended the program"
# From the Setup screen of a first start (and its question whether to save),
# or the main menu: F10 until the exit box asks.
for _ in 1 2 3 4; do
  pane_has "Press F2 to EXIT PROGRAM." && break
  tmx send-keys -t qn F10
  sleep 0.3
done
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end normally" line_is "QN-ENDED-0"
check_restored
echo "PASS"
