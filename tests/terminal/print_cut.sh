# A print command still taking its job when the program is ended (SIGTERM,
# the terminal closed) is ended with it, the children it started too, and
# the service log says the printout was cut.
source "$(dirname "$0")/tmux_lib.bash"
FIXTURES=$(realpath "$(dirname "$0")/../fixtures/archive")
cd "$WORK"

configure_workbench
cp "$FIXTURES/v04_three_channels.arc" "$WORK/archive/A7510001.001"
# Never takes the job; a child of its own keeps the pipe open too.
cat > "$WORK/stuck_printer" <<'SH'
#!/bin/sh
echo $$ > printer.pid
sleep 600 &
echo $! > printer-child.pid
wait
SH
chmod +x "$WORK/stuck_printer"
LOG="$XDG_STATE_HOME/qn3300/service.log"

running() { [ -s "$1" ] && [ "$(ps -o stat= -p "$(cat "$1")" 2>/dev/null | cut -c1)" != "" ] &&
  [ "$(ps -o stat= -p "$(cat "$1")" | cut -c1)" != Z ]; }
both_gone() { ! running printer.pid && ! running printer-child.pid; }

print_archive_list() {
  rm -f printer.pid printer-child.pid
  tmx send-keys -t qn "bash -c 'echo \$\$ > pid; exec \"\$QN\" --printer \"|$WORK/stuck_printer\"'; echo QN-ENDED-\$?" Enter
  wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
  press Enter "the main menu" 4 1 "MAIN "
  press F3 "the Get/Save menu" 4 1 "GET-SAVE "
  tmx send-keys -t qn F3
  wait_for "the Get File screen" pane_has "7510001001"
  tmx send-keys -t qn F5
  wait_for "the printing message" pane_has "Printing. Please wait."
  wait_for "the print command's child" test -s printer-child.pid
}

start_shell 80 25
print_archive_list
kill -TERM "$(cat pid)"
wait_for "the program to end on SIGTERM" line_is "QN-ENDED-143"
wait_for "the print command and its child to end with it" both_gone
[ "$(grep -c "| print | - | -3 printout cut" "$LOG")" = 1 ] || fail "no cut printout in the log"

print_archive_list
tmx kill-session -t qn
wait_for "the print command and its child to end with the terminal" both_gone
[ "$(grep -c "| print | - | -3 printout cut" "$LOG")" = 2 ] || fail "no second cut printout in the log"
echo "PASS"
