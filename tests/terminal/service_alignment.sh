# Alignment in a real terminal on the simulated radio: read the radio, F2
# Service, the squelch screen (its help, two steps of the carrier squelch
# reaching the radio), the radio-wide screen keyed with Ctrl-K, points
# changed and programmed with F8, the radio read again and saved: the
# archive holds the new channel deviation levels.
source "$(dirname "$0")/tmux_lib.bash"
HELP_DIR=$(realpath "$(dirname "$0")/../../help")
cd "$WORK"

mkdir -p "$WORK/home/.config/qn3300" "$WORK/archive"
printf '%s\n\n%s\nCOM1\n' "$WORK/archive" "$HELP_DIR" > "$WORK/home/.config/qn3300/W38CONFG.HLV"

press() {
  tmx send-keys -t qn "$1"
  wait_for "$2" text_at "$3" "$4" "$5"
}
# One key at a time: a field drops keys typed ahead of the one it reads.
type_slowly() {
  local k
  for k in "$@"; do
    tmx send-keys -t qn "$k"
    sleep 0.3
  done
}
traced() { grep -qF -- "$1" "$WORK/trace.txt"; }

start_shell 80 25
tmx send-keys -t qn "bash -c 'echo \$\$ > pid; exec \"\$QN\" --simulate=radio.img --trace trace.txt'; echo QN-ENDED-\$?" Enter
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
press Enter "the main menu" 4 1 "MAIN "
press F3 "the Get/Save menu" 4 1 "GET-SAVE "
press F2 "the read screen" 4 1 "GET-SAVE/READ RADIO"
wait_for "the read to end" text_at 4 1 "GET-SAVE "
wait_for "the radio's model" text_at 2 14 "MODEL:QN3300-VHF-99"
press F10 "the main menu" 4 1 "MAIN "

press F2 "the Service menu" 4 1 "SERVICE "
wait_for "its keys" text_at 11 7 "F3  - SQUELCH and VOLUME Alignment"
press F3 "the squelch screen" 4 1 "SERVICE/SQUELCH-VOLUME ALIGNMENT "
wait_for "the carrier squelch" text_at 7 8 "CARRIER SQUELCH...... 07"
wait_for "the radio channel line" text_at 20 28 "Rx FREQ = 151.80500 MHz"
press F1 "the field's help" 4 1 "SERVICE/SQUELCH-VOLUME ALIGNMENT/HELP"
wait_for "the help text" text_at 6 1 "CARRIER SQUELCH"
press F10 "the screen again" 4 1 "SERVICE/SQUELCH-VOLUME ALIGNMENT "
press Up "one step" 7 30 "08"
press Up "two steps" 7 30 "09"
wait_for "the radio given 9" traced "message 00 00 09 28: result 000"
tmx send-keys -t qn C-n
wait_for "the knob followed" text_at 20 28 "Rx FREQ = 154.43000 MHz"
press F10 "the Service menu" 4 1 "SERVICE "

press F5 "the radio-wide screen" 4 1 "SERVICE/RADIO WIDE DEV ALIGNMENT "
wait_for "point 1's frequency" text_at 20 28 "Tx FREQ = 146.02500 MHz"
tmx send-keys -t qn C-k
# Keyed, the radio is tuned to 146.025 MHz: B 0x17B, A 0x3F.
wait_for "the synthesizer tuned" traced "message 00 8D 29 08: result 000"
press Up "point 1 stepped" 9 30 "13"
wait_for "the radio given 13" traced "message 00 A2 0D 32: result 000"
tmx send-keys -t qn Enter
wait_for "point 2" text_at 20 28 "Tx FREQ = 150.17500 MHz"
type_slowly 2 0 Enter
wait_for "point 3" text_at 20 28 "Tx FREQ = 155.17500 MHz"
type_slowly 2 0 Enter
wait_for "point 4" text_at 20 28 "Tx FREQ = 160.67500 MHz"
tmx send-keys -t qn F8
wait_for "the confirmation" pane_has "Press F8 to PROGRAM the Radio's Codeplug."
tmx send-keys -t qn F8
wait_for "programmed" text_at 4 41 "Deviation Values Programmed OK."
wait_for "the point applied again" text_at 20 28 "Tx FREQ = 160.67500 MHz"
sleep 2.5
tmx send-keys -t qn C-k
press F10 "the Service menu, no warning" 4 1 "SERVICE "
press Escape "the main menu" 4 1 "MAIN "

# Read again: the workspace's channel levels changed, so the read warns first.
read_changed_radio_and_save
# Slot 1 transmits on 151.805 MHz, between points 2 and 3 (both now 20).
[ "${channel_line:27:2}" = "20" ] ||
  fail "channel 1's transmit level in the archive: '${channel_line:27:2}' in '$channel_line'"

press F10 "the Get/Save menu" 4 1 "GET-SAVE "
press F10 "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
