# A channel plan round trip as a technician does it: export an archive's
# channels as CSV, change two frequencies and add a channel in it, import it
# into the same archive, and Get File shows the changed archive with exactly
# those channels on the per-channel screen.
source "$(dirname "$0")/tmux_lib.bash"
FIXTURES=$(realpath "$(dirname "$0")/../fixtures/archive")
cd "$WORK"

configure_workbench
cp "$FIXTURES/v04_three_channels.arc" base.arc
"$QN" export base.arc -o plan.csv || fail "export failed"
sed -e 's/^01,150\.12500,/01,150.13750,/' -e 's/^05,150\.37500,155\.37500,/05,150.37500,155.50000,/' \
  plan.csv > edited.csv
printf '07,151.00000,156.00000,Disabled,Disabled,Enabled,Disabled,CG,2,none,,,,1,Disabled,Enabled,Disabled,Enabled\r\n' \
  >> edited.csv
[ "$(grep -c 150.13750 edited.csv)" = 1 ] || fail "the first edit did not apply"
[ "$(grep -c 155.50000 edited.csv)" = 1 ] || fail "the second edit did not apply"
"$QN" import edited.csv --into base.arc -o "$WORK/archive/A7512345.678" > import.out 2>&1 ||
  fail "import failed: $(cat import.out)"
# Nothing else differs: the radio-wide values and channel 02 are the archive's.
"$QN" diff base.arc "$WORK/archive/A7512345.678" > diff.out || true
others=$(grep -v -e '^channel 01:' -e '^channel 05:' -e '^channel 07: CHANNEL:' \
  -e '^radio: CHANNEL COUNT:' diff.out || true)
[ -z "$others" ] || fail "changes beyond the edits: $others"

start_shell 80 25
start_workbench
press F3 "the Get/Save menu" 4 1 "GET-SAVE "
tmx send-keys -t qn F3
wait_for "the Get File screen" pane_has "7512345678"
tmx send-keys -t qn F8
wait_for "the archive loaded" pane_has "Archive File Loaded OK."
press F10 "the Get/Save menu" 4 1 "GET-SAVE "
press F10 "the main menu" 4 1 "MAIN "
press F4 "the Change menu" 4 1 "CHANGE "
press F6 "the per-channel screen" 4 1 "CHANGE/PER-CHANNEL"
wait_for "channel 01" text_at 7 42 "01"
wait_for "channel 01's new receive frequency" text_at 9 42 "150.13750"
tmx send-keys -t qn F4
wait_for "channel 02" text_at 7 42 "02"
wait_for "channel 02 as it was" text_at 9 42 "150.25000"
tmx send-keys -t qn F4
wait_for "channel 05" text_at 7 42 "05"
wait_for "channel 05's new transmit frequency" text_at 10 42 "155.50000"
tmx send-keys -t qn F4
wait_for "the added channel 07" text_at 7 42 "07"
wait_for "channel 07's receive frequency" text_at 9 42 "151.00000"
wait_for "channel 07's transmit frequency" text_at 10 42 "156.00000"
tmx send-keys -t qn F4
wait_for "back to channel 01" text_at 7 42 "01"

press F10 "the Change menu" 4 1 "CHANGE "
press F10 "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
