# Ctrl-C on `qn3300 program` while it writes: the block in progress is
# finished, the radio reset, and the command says what it left, ends with
# 130 and logs how far it got. Every later start says so, naming the backup
# and the workspace, until that workspace has been programmed whole; the
# workbench offers to program it again.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"
configure_workbench
STATE="$XDG_STATE_HOME/qn3300"

# A whole program takes the simulated radio's real time: more than
# wait_for's 15 seconds.
wait_long() {
  local what=$1 deadline=$((SECONDS + 90))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.1
  done
}

start_shell 200 50
"$QN" read --simulate -o radio.hlv > /dev/null 2>&1 || fail "the simulated radio cannot be read"
# The shell in between goes on after its child ends by Ctrl-C (a handler,
# not an ignored signal, so the program gets SIGINT as from any shell).
tmx send-keys -t qn "bash -c 'trap : INT; \"\$QN\" program radio.hlv --yes --all --simulate 2> err.txt; echo QN-ENDED-\$?'" Enter
wait_for "the block writes" grep -qs "PROGRAMMING CONTROLLER 25%" err.txt
tmx send-keys -t qn C-c
wait_for "the command to end on Ctrl-C" pane_has "QN-ENDED-130"
said=$(tail -1 err.txt)
case "$said" in
  "qn3300: The program of radio 7510004217 was interrupted at "*" after block "*" of 12: the radio may hold a partly written codeplug. What it held before is in the backup $XDG_DATA_HOME/qn3300/backups/7510004217/"*"-before-program. The workspace that was being written is $STATE/interrupted-program-7510004217.hlv.") ;;
  *) fail "Ctrl-C left: $said" ;;
esac
grep -q ' | program | .*-before-program | -4 interrupted after block [0-9]* of 12$' "$STATE/service.log" ||
  fail "no log line of the interruption: $(tail -1 "$STATE/service.log")"
cmp <("$QN" show "$STATE/interrupted-program-7510004217.hlv" 2>/dev/null) <("$QN" show radio.hlv 2>/dev/null) ||
  fail "the workspace kept is not the one that was being written"

# Any command says it, with the way to program it again.
"$QN" show radio.hlv > /dev/null 2> warning.txt
grep -qF "qn3300: warning: The program of radio 7510004217 was interrupted" warning.txt ||
  fail "show did not warn: $(cat warning.txt)"
grep -qF "To program it again: qn3300 program '$STATE/interrupted-program-7510004217.hlv' --yes" warning.txt ||
  fail "no way to program it again: $(cat warning.txt)"

# The workbench: the box, F8 and the confirmation program it again.
tmx send-keys -t qn "clear; \"\$QN\" --simulate; echo QN-ENDED-\$?" Enter
wait_for "the title screen" pane_has "QN3300 FIELD TUNING WORKBENCH"
tmx send-keys -t qn Enter
wait_for "the interruption box" pane_has "The Radio May Hold a Partly Written Codeplug."
pane_has "Press F8 to PROGRAM the Radio Again." || fail "no offer to program again"
pane_has "before-program" || fail "the box does not name the backup"
pane_has "interrupted-program-7510004217.hlv" || fail "the box does not name the workspace"
sleep 0.6  # the box ignores keys for its first 0.4 s
tmx send-keys -t qn F8
wait_for "the confirmation" pane_has "Press F8 to PROGRAM the Radio's Codeplug."
tmx send-keys -t qn F8
wait_long "the power-cycle box" pane_has "to insure proper operation."
tmx send-keys -t qn Enter
wait_long "the outcome" pane_has "The Radio Has Been Programmed Again."
[ ! -e "$STATE/interrupted-program-7510004217.txt" ] || fail "the record is still there after programming"
"$QN" show radio.hlv > /dev/null 2> warning.txt
[ ! -s warning.txt ] || fail "still warned after programming: $(cat warning.txt)"
echo "PASS"
