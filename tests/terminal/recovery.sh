# Unsaved work survives a hang-up: read the simulated radio, change channel
# 01, end the program with SIGHUP; the next start offers the workspace back
# and F2 restores it. A read also leaves a backup and a service-log line.
# SIGTERM with nothing changed leaves no recovery file.
source "$(dirname "$0")/tmux_lib.bash"
HELP_DIR=${HELP_DIR:-$(realpath "$(dirname "$0")/../../help")}
cd "$WORK"

mkdir -p "$WORK/home/.config/qn3300" "$WORK/archive"
printf '%s\n\n%s\nCOM1\n' "$WORK/archive" "$HELP_DIR" > "$WORK/home/.config/qn3300/W38CONFG.HLV"
STATE="$XDG_STATE_HOME/qn3300"

press() {
  tmx send-keys -t qn "$1"
  wait_for "$2" text_at "$3" "$4" "$5"
}
start() {
  rm -f pid
  tmx send-keys -t qn "clear; bash -c 'echo \$\$ > pid; exec \"\$QN\" --simulate'; echo QN-ENDED-\$?" Enter
  wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
  tmx send-keys -t qn Enter
}
channel_01() {
  press F4 "the Change menu" 4 1 "CHANGE "
  press F6 "the per-channel screen" 4 1 "CHANGE/PER-CHANNEL"
  wait_for "channel 01" text_at 7 42 "01"
}

start_shell 80 25
start
wait_for "the main menu" text_at 4 1 "MAIN "
press F3 "the Get/Save menu" 4 1 "GET-SAVE "
tmx send-keys -t qn F2
wait_for "the radio's serial number" text_at 3 20 "7510004217"
wait_for "the Get/Save menu after the read" text_at 4 1 "GET-SAVE "
ls "$XDG_DATA_HOME"/qn3300/backups/7510004217/*-00-read/A7510004.217 >/dev/null ||
  fail "no backup of the read"
grep -q ' | 7510004217 | .* | read | .* | 0 OK$' "$STATE/service.log" || fail "no log line of the read"
press F10 "the main menu" 4 1 "MAIN "
channel_01
press Enter "the frequency prompt" 1 41 "Enter FREQ in MHz."
for step in 1 15 158 158.4; do
  press "${step: -1}" "digit $step" 9 42 "$(printf '%-9s' "$step" | sed 's/ /-/g; s/^\(...\)-/\1./')"
done
tmx send-keys -t qn Enter
wait_for "158.40000 taken" text_at 9 42 "158.40000"

kill -HUP "$(cat pid)"
wait_for "the program to end on SIGHUP" line_is "QN-ENDED-129"
[ -s "$STATE/recovery.hlv" ] || fail "no recovery file after SIGHUP"

start
wait_for "the recovery box" pane_has "Press F2 to RESTORE the Unsaved Workspace."
sleep 0.6  # the box ignores keys for its first 0.4 s
tmx send-keys -t qn F2
wait_for "the main menu" text_at 4 1 "MAIN "
[ ! -e "$STATE/recovery.hlv" ] || fail "the recovery file is still there after the restore"
! ls "$STATE" | grep -q '^recovery-' || fail "a restored recovery was set aside"
channel_01
wait_for "the restored change" text_at 9 42 "158.40000"
press F10 "the Change menu" 4 1 "CHANGE "
press F10 "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
# With unsaved changes the exit box is the warning, left with F10.
wait_for "the exit box" pane_has "to EXIT PROGRAM."
if pane_has "Press F10 to EXIT PROGRAM."; then tmx send-keys -t qn F10; else tmx send-keys -t qn F2; fi
wait_for "the program to end" line_is "QN-ENDED-0"

# Nothing changed: SIGTERM writes nothing, and leaves no partial file.
start
wait_for "the main menu" text_at 4 1 "MAIN "
kill -TERM "$(cat pid)"
wait_for "the program to end on SIGTERM" line_is "QN-ENDED-143"
[ -z "$(ls -A "$STATE" | grep -v '^service.log$' || true)" ] || fail "SIGTERM left $(ls -A "$STATE")"
echo "PASS"
