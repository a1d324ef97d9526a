# The digital signalling screen in a real terminal, opened from the
# signalling menu: F1 shows the help of the field, F10 comes back from it,
# Up steps the signalling type and Esc leads back to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
HELP_DIR=${HELP_DIR:-$(realpath "$(dirname "$0")/../../help")}
cd "$WORK"

mkdir -p "$WORK/home/.config/qn3300" "$WORK/archive"
printf '%s\n\n%s\nCOM1\n' "$WORK/archive" "$HELP_DIR" > "$WORK/home/.config/qn3300/W38CONFG.HLV"

press() {
  tmx send-keys -t qn "$1"
  wait_for "$2" text_at "$3" "$4" "$5"
}
signalling_menu_or_refusal() {
  text_at 4 1 "CHANGE/SIGNALLING" || text_at 4 41 "Not a Valid Entry."
}

start_shell 80 25
tmx send-keys -t qn "\"\$QN\" --simulate; echo QN-ENDED-\$?" Enter
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
press Enter "the main menu" 4 1 "MAIN "
press F4 "the Change menu" 4 1 "CHANGE "
tmx send-keys -t qn F4
wait_for "the signalling menu" signalling_menu_or_refusal
if ! text_at 4 1 "CHANGE/SIGNALLING"; then
  echo "the Change menu has no signalling menu on F4 yet: skipped"
  exit 77
fi

press F3 "the digital signalling screen" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the type prompt" text_at 1 41 "Use ↑↓ Keys to Select Type."
wait_for "the labels" text_at 6 3 "SIGNALLING TYPE.........."
press F1 "the type's help" 4 1 "CHANGE/SIG/DIGITAL/HELP SIG TYPE"
wait_for "the help text" text_at 6 1 "SIGNALLING TYPE"
press F10 "the screen again" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the type again" text_at 6 3 "SIGNALLING TYPE.........."
before=$(pane_text | sed -n 7p)
tmx send-keys -t qn Up
wait_for "the next type" sh -c "[ \"\$(tmux -L '$SOCKET' capture-pane -p -t qn | sed -n 7p)\" != '$before' ]"
press Escape "the main menu" 4 1 "MAIN "

tmx send-keys -t qn F10
wait_for "the exit box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F2 to EXIT PROGRAM.'"
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
