# Started at 80 x 24, the default of most terminals: the notice says how to
# get 25 rows, and the workbench shows as soon as the window has them.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

start_shell 80 24
run_program
wait_for "the size notice" pane_has "The terminal is 80 x 24 characters. Please make it at least 80 x 25"
pane_has "PuTTY: Window, Rows 25" || fail "the notice does not say how to get 25 rows"
tmx resize-window -t qn -x 80 -y 25
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
tmx send-keys -t qn Enter
wait_for "the first screen" text_at 1 1 "HALVERIN Field Tuning Workbench"
for attempt in 1 2 3; do
  tmx send-keys -t qn F10
  sleep 0.3
  pane_has "Press F2 to EXIT PROGRAM." && break
done
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
# The window was made taller meanwhile: the modes but the size are as before.
wait_for "the terminal modes after the program" line_is "QN-STTY-SAVED"
diff <(sed 1d stty.before) <(sed 1d stty.after) || fail "stty -a differs after the program"
[ "$(tmx display -p -t qn '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
echo "PASS"
