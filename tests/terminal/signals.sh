# Ended by a signal, the program gives the terminal back first and ends with
# the signal's usual status: SIGTERM, SIGHUP, and a crash (SIGSEGV).
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

start_shell 80 25
for sig in TERM HUP SEGV; do
  tmx send-keys -t qn "clear" Enter
  rm -f pid stty.before stty.after
  run_program
  wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
  tmx send-keys -t qn Enter
  wait_for "the screen frame" text_at 1 1 "HALVERIN Field Tuning Workbench"
  kill -"$sig" "$(cat pid)"
  status=$((128 + $(kill -l "$sig")))
  wait_for "the program to end on SIG$sig" line_is "QN-ENDED-$status"
  check_restored
done
echo "PASS"
