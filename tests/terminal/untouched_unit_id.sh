# A stored value the technician never touched never holds the cursor: the
# simulated radio's unit ID 0000 (signalling NONE) is out of range, yet Enter
# passes it, F10 leaves the screen, and the archive saved afterwards is the
# one saved before, unit ID 0000 and all.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench

# save_archive [again]: from the main menu, the workspace saved, back on the main menu.
save_archive() {
  press F3 "the Get/Save menu" 4 1 "GET-SAVE "
  press F7 "the save screen" 4 1 "GET-SAVE/SAVE FILE"
  tmx send-keys -t qn F8
  wait_for "the save box" pane_has "Press F8 to SAVE File."
  tmx send-keys -t qn F8
  if [ "${1:-}" = again ]; then
    wait_for "the box of the file saved before" pane_has "File Already Exists for this Radio."
    tmx send-keys -t qn F8
  fi
  wait_for "the save to end" text_at 3 41 "Archive Updated OK."
  press F10 "the Get/Save menu" 4 1 "GET-SAVE "
  press F10 "the main menu" 4 1 "MAIN "
}

start_shell 80 25
start_workbench --simulate
read_simulated_radio
# Opening the screen sets what it derives from the signalling type; the
# archive saved after one visit is what the second must leave.
press F4 "the Change menu" 4 1 "CHANGE "
press F4 "the signalling menu" 4 1 "CHANGE/SIGNALLING"
press F3 "the digital signalling screen" 4 1 "CHANGE/SIG/DIGITAL "
press Escape "the main menu" 4 1 "MAIN "
save_archive
archive=$(ls "$WORK/archive" | head -1)
[ -n "$archive" ] || fail "no archive file was saved"
cp "$WORK/archive/$archive" "$WORK/before"

press F4 "the Change menu" 4 1 "CHANGE "
press F4 "the signalling menu" 4 1 "CHANGE/SIGNALLING"
press F3 "the digital signalling screen" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the stored unit ID" text_at 7 3 "UNIT ID NUMBER........... 0000"
press Enter "the unit ID's range" 3 41 "UNIT ID Range:  0001 - DEEE."
tmx send-keys -t qn Enter
wait_for "the unit ID's range to go" sh -c "! tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'UNIT ID Range'"
pane_has "Value Out of Range." && fail "the untouched unit ID was refused"
press F10 "the signalling menu" 4 1 "CHANGE/SIGNALLING"
press F3 "the digital signalling screen again" 4 1 "CHANGE/SIG/DIGITAL "
wait_for "the unit ID unchanged" text_at 7 3 "UNIT ID NUMBER........... 0000"
press Escape "the main menu" 4 1 "MAIN "

save_archive again
cmp -s "$WORK/before" "$WORK/archive/$archive" || fail "the archive changed: $(diff "$WORK/before" "$WORK/archive/$archive")"

tmx send-keys -t qn F10
wait_for "the exit box" pane_has "to EXIT PROGRAM."
if pane_has "Press F10 to EXIT PROGRAM."; then tmx send-keys -t qn F10; else tmx send-keys -t qn F2; fi
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
