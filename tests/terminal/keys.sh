# Keys and terminals as users meet them: a path pasted into Setup's archive
# field arrives whole and is saved where the configuration was read from;
# Esc then 9 at human speed is F9; Ctrl-L repaints; TERM=dumb is refused.
source "$(dirname "$0")/tmux_lib.bash"
HELP_DIR=$(realpath "$(dirname "$0")/../../help")
cd "$WORK"

# A configuration in the start directory, with no archive path yet.
PASTED="$WORK/pasted/tech archives"
PASTED=${PASTED// /_}
mkdir -p "$PASTED"
printf '\n\n%s\nCOM1\n' "$HELP_DIR" > "$WORK/W38CONFG.HLV"

press() {
  tmx send-keys -t qn "$1"
  wait_for "$2" text_at "$3" "$4" "$5"
}

start_shell 80 25
run_program
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
press Enter "the main menu" 4 1 "MAIN "

# Esc, 300 ms, 9: F9 opens Setup.
tmx send-keys -t qn Escape
sleep 0.3
tmx send-keys -t qn 9
wait_for "the Setup screen after Esc, 9" text_at 4 1 "SETUP COMPUTER CONFIGURATION"

# Pasted (bracketed where the program asked for it), then saved with F8 F8.
tmx set-buffer -b qnpaste -- "$PASTED"
tmx paste-buffer -p -b qnpaste -t qn
wait_for "the whole pasted path" text_at 9 14 "$PASTED"
tmx send-keys -t qn F8
wait_for "the save box" pane_has "Press F8 to SAVE Configuration."
tmx send-keys -t qn F8
wait_for "the saved message" pane_has "Config File Saved OK."
[ "$(head -n 1 "$WORK/W38CONFG.HLV")" = "$PASTED" ] ||
  fail "the start directory's configuration holds '$(head -n 1 "$WORK/W38CONFG.HLV")'"
[ ! -e "$XDG_CONFIG_HOME/qn3300/W38CONFG.HLV" ] || fail "a second configuration was written"

# Ctrl-L: text written over the screen by another program goes away.
printf '\r\nKERNEL MESSAGE OVER THE SCREEN' > "$(tmx display -p -t qn '#{pane_tty}')"
wait_for "the stray text" pane_has "KERNEL MESSAGE OVER THE SCREEN"
tmx send-keys -t qn C-l
wait_for "the screen repainted" sh -c "! tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'KERNEL MESSAGE'"
text_at 4 1 "SETUP COMPUTER CONFIGURATION" || fail "the screen is not the Setup screen after Ctrl-L"

press F10 "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
check_restored

# A terminal that cannot place the cursor is refused with a message.
tmx send-keys -t qn "clear; TERM=dumb \"\$QN\"; echo DUMB-ENDED-\$?" Enter
wait_for "the refusal" pane_has "cannot place the cursor"
wait_for "the exit status" line_is "DUMB-ENDED-1"
echo "PASS"
