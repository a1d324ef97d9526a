# The archive list printed to a slow print command: while the command takes
# the job the screen says "Printing. Please wait." with the stop prompt.
source "$(dirname "$0")/tmux_lib.bash"
FIXTURES=$(realpath "$(dirname "$0")/../fixtures/archive")
HELP_DIR=$(realpath "$(dirname "$0")/../../help")
cd "$WORK"

mkdir -p "$WORK/archive"
for serial in 7510001.001 7510001.002 7510001.003; do
  cp "$FIXTURES/v04_three_channels.arc" "$WORK/archive/A$serial"
done
printf '%s\n\n%s\nCOM1\n' "$WORK/archive" "$HELP_DIR" > "$WORK/W38CONFG.HLV"
# The command holds the job until the test lets it go.
cat > "$WORK/slow_printer" <<'SH'
#!/bin/sh
while [ ! -e release ]; do sleep 0.05; done
cat > printed
SH
chmod +x "$WORK/slow_printer"

start_shell 80 25
tmx send-keys -t qn "\"\$QN\" --printer '|$WORK/slow_printer'; echo QN-ENDED-\$?" Enter
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
tmx send-keys -t qn Enter
wait_for "the main menu" text_at 4 1 "MAIN "
tmx send-keys -t qn F3
wait_for "the Get/Save menu" text_at 4 1 "GET-SAVE "
tmx send-keys -t qn F3
wait_for "the Get File screen" pane_has "7510001001"
tmx send-keys -t qn F5
wait_for "the printing message" pane_has "Printing. Please wait."
pane_has "Select F10 or ESC to Stop Printing." || fail "no stop prompt while printing"
[ ! -e printed ] || fail "the job was printed before the command took it"
touch release
wait_for "the printing message to go" sh -c "! tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Printing. Please wait.'"
wait_for "the printout" test -s printed
grep -qF "ARCHIVE FILE LIST" printed || fail "the printout is not the archive list"
echo "PASS"
