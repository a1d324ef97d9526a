# A first start as a new user meets it: Setup opens with proposed paths;
# Ctrl-U clears the archive field, a space typed is refused with its reason,
# F8 saves, and the next start opens on the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"
mkdir -p "$WORK/myradios"

# The archive field's 63 cells, as the pane shows them (trailing blanks cut).
archive_field() {
  local line
  line=$(pane_text | sed -n 10p)
  line=${line:14:63}
  echo "${line%"${line##*[! ]}"}"
}
archive_is() { [ "$(archive_field)" = "$1" ]; }

start_shell 80 25
tmx send-keys -t qn "\"\$QN\" --simulate; echo QN-ENDED-\$?" Enter
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
tmx send-keys -t qn Enter
wait_for "the Setup screen" text_at 4 1 "SETUP COMPUTER CONFIGURATION"
wait_for "the proposed archive path" archive_is "$XDG_DATA_HOME/qn3300/archives"

tmx send-keys -t qn C-u
wait_for "the archive field cleared" archive_is ""
tmx send-keys -t qn -l "$WORK/my"
wait_for "the typed start" archive_is "$WORK/my"
tmx send-keys -t qn Space
wait_for "the space refused" text_at 4 41 "Config File Paths Cannot Hold Spaces."
archive_is "$WORK/my" || fail "the refused space is in the field"
tmx send-keys -t qn -l "radios"
wait_for "the rest of the path" archive_is "$WORK/myradios"
wait_for "the refusal gone with the next key" text_at 4 41 "      "

tmx send-keys -t qn F8
wait_for "the save box" pane_has "SAVE will Create the Configuration File."
tmx send-keys -t qn F8
wait_for "the saved message" text_at 3 41 "Config File Saved OK."
[ "$(head -n 1 "$XDG_CONFIG_HOME/qn3300/W38CONFG.HLV")" = "$WORK/myradios" ] ||
  fail "the configuration holds '$(head -n 1 "$XDG_CONFIG_HOME/qn3300/W38CONFG.HLV")'"

# Saved: F10 goes straight on to the main menu.
press F10 "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"

# The next start reads the file: the main menu, not Setup.
tmx send-keys -t qn "clear" Enter
start_workbench --simulate
pane_has "SETUP COMPUTER CONFIGURATION" && fail "the Setup screen opened again"
tmx send-keys -t qn F9
wait_for "Setup from the main menu" text_at 4 1 "SETUP COMPUTER CONFIGURATION"
wait_for "the saved archive path" archive_is "$WORK/myradios"
press F10 "the main menu again" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the second run to end" sh -c "[ \"\$(tmux -L '$SOCKET' capture-pane -p -t qn | grep -cxF QN-ENDED-0)\" -ge 1 ]"
echo "PASS"
