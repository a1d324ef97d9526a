# Unsaved work survives every way a session ends: the pty's master closed
# (a terminal window shut), tmux kill-session, SIGTERM and SIGQUIT. Each
# time the next start offers the rescued workspace, ignores keys typed
# before its box, and restores it byte for byte (the restored workspace,
# rescued again, is the same file). A discarded recovery is set aside, and
# the partial file of a killed program is gone at the next start.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"
configure_workbench
STATE="$XDG_STATE_HOME/qn3300"
# The recovery box ignores keys for its first 0.4 s: a fixed wait past it.
SETTLE=0.6

# start SESSION: the program in the session's pane, its pid in $WORK/pid.
start() {
  rm -f pid
  tmx send-keys -t "$1" "clear; bash -c 'echo \$\$ > pid; exec \"\$QN\" --simulate'; echo QN-ENDED-\$?" Enter
  wait_for "the title screen" text_at_in "$1" 16 25 "QN3300 FIELD TUNING WORKBENCH"
}
text_at_in() {
  local line
  line=$(tmx capture-pane -p -t "$1" | sed -n "$(($2 + 1))p")
  [ "${line:$3:${#4}}" = "$4" ]
}
# change SESSION: from the title screen, channel 01's receive frequency 158.4.
change() {
  tmx send-keys -t "$1" Enter
  wait_for "the main menu" text_at_in "$1" 4 1 "MAIN "
  tmx send-keys -t "$1" F4
  wait_for "the Change menu" text_at_in "$1" 4 1 "CHANGE "
  tmx send-keys -t "$1" F6
  wait_for "the per-channel screen" text_at_in "$1" 4 1 "CHANGE/PER-CHANNEL"
  tmx send-keys -t "$1" Enter
  wait_for "the frequency prompt" text_at_in "$1" 1 41 "Enter FREQ in MHz."
  tmx send-keys -t "$1" 1 5 8 . 4 Enter
  wait_for "158.40000 taken" text_at_in "$1" 9 42 "158.40000"
}
rescued() {
  [ -s "$STATE/recovery.hlv" ] || fail "no recovery file after $1"
  ! ls -A "$STATE" | grep -q '\.partial$' || fail "$1 left $(ls -A "$STATE")"
  mv "$STATE/recovery.hlv" "$WORK/rescued.hlv"
}
# restore: the next start, Enter typed twice on the title screen; the box
# stays for F2, and the restored workspace, rescued by SIGTERM, is the file.
restore() {
  cp "$WORK/rescued.hlv" "$STATE/recovery.hlv"
  start qn
  tmx send-keys -t qn Enter Enter
  wait_for "the recovery box" pane_has "Press F2 to RESTORE the Unsaved Workspace."
  sleep "$SETTLE"
  pane_has "Press F2 to RESTORE the Unsaved Workspace." || fail "a key typed ahead answered the box"
  tmx send-keys -t qn F2
  wait_for "the main menu" text_at 4 1 "MAIN "
  kill -TERM "$(cat pid)"
  wait_for "the program to end on SIGTERM" line_is "QN-ENDED-143"
  cmp "$STATE/recovery.hlv" "$WORK/rescued.hlv" || fail "the restored workspace is not the rescued one"
  rm "$STATE/recovery.hlv"
}

start_shell 80 25

# The terminal's master closed.
out=$(python3 "$(dirname "$0")/pty_hangup.py" "$QN") || fail "the pty helper: $out"
[ "$out" = "signal 1" ] || fail "closing the pty ended the program with $out, not SIGHUP"
rescued "closing the pty"
restore

# tmux kill-session, the program in a session of its own.
tmx new-session -d -s other -x 80 -y 25 -c "$WORK" -e "HOME=$HOME" \
  -e "XDG_CONFIG_HOME=$XDG_CONFIG_HOME" -e "XDG_DATA_HOME=$XDG_DATA_HOME" \
  -e "XDG_STATE_HOME=$XDG_STATE_HOME" -e "QN=$QN" bash --norc --noprofile
start other
change other
tmx kill-session -t other
wait_for "the rescue after kill-session" test -s "$STATE/recovery.hlv"
wait_for "the program to end" bash -c "! kill -0 $(cat pid) 2>/dev/null"
rescued "kill-session"
restore

for sig in TERM QUIT; do
  start qn
  change qn
  kill -"$sig" "$(cat pid)"
  wait_for "the program to end on SIG$sig" line_is "QN-ENDED-$((128 + $(kill -l "$sig")))"
  rescued "SIG$sig"
  restore
done

# Discarded: the file is set aside, whole, under its date.
cp "$WORK/rescued.hlv" "$STATE/recovery.hlv"
start qn
tmx send-keys -t qn Enter
wait_for "the recovery box" pane_has "Press F2 to RESTORE the Unsaved Workspace."
sleep "$SETTLE"
tmx send-keys -t qn Escape
wait_for "the main menu" text_at 4 1 "MAIN "
[ ! -e "$STATE/recovery.hlv" ] || fail "the discarded recovery is still offered"
aside=$(ls "$STATE" | grep -E '^recovery-[0-9]{8}-[0-9]{6}\.hlv$') || fail "nothing set aside: $(ls -A "$STATE")"
cmp "$STATE/$aside" "$WORK/rescued.hlv" || fail "the file set aside is not the recovery"

# SIGKILL leaves its partial file; the next start removes it.
kill -KILL "$(cat pid)"
wait_for "the program to end on SIGKILL" line_is "QN-ENDED-137"
killed=$(cat pid)
[ -e "$STATE/.recovery-$killed.partial" ] || fail "no partial file after SIGKILL"
start qn
tmx send-keys -t qn Enter
wait_for "the main menu" text_at 4 1 "MAIN "
[ ! -e "$STATE/.recovery-$killed.partial" ] || fail "the killed program's partial file is still there"
echo "PASS"
