# The program in a real terminal: title screen, main screen, exit with F10
# and F2, and the terminal given back as it was.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

start_shell 80 25
run_program
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"

tmx send-keys -t qn Enter
wait_for "the screen frame" text_at 1 1 "HALVERIN Field Tuning Workbench"

# A first start has no configuration and may open the Setup screen, whose
# F10 asks whether to save, where F10 goes on without saving to the main
# menu: F10 until the exit box shows.
for attempt in 1 2 3 4; do
  tmx send-keys -t qn F10
  if (deadline=$((SECONDS + 5))
      until pane_text | grep -qF "Press F2 to EXIT PROGRAM."; do
        ((SECONDS < deadline)) || exit 1
        sleep 0.05
      done); then
    break
  fi
  [ "$attempt" -lt 4 ] || fail "no exit box after F10"
done

tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
check_restored
echo "PASS"
