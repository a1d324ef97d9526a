# Channel and signalling deviation in a real terminal on the simulated
# radio: read the radio, Service F7, help and back, the radio keyed with
# Ctrl-K and tuned, channel 1's transmit level stepped and programmed with
# F8, Esc to the main menu; the radio read again and saved: the archive's
# channel line holds the new level. Then Service F9: the signalling screen,
# its help, keyed and unkeyed with F3, and back.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"
configure_workbench
traced() { grep -qF -- "$1" "$WORK/trace.txt"; }

start_shell 80 25
start_workbench --simulate=radio.img --trace trace.txt
read_simulated_radio

press F2 "the Service menu" 4 1 "SERVICE "
press F7 "the channel deviation screen" 4 1 "SERVICE/CHAN DEV ALIGNMENT "
wait_for "channel 1" text_at 7 45 "01"
wait_for "its transmit frequency" text_at 20 28 "Tx FREQ = 151.80500 MHz"
press F1 "the help" 4 1 "SERVICE/CHAN DEV ALIGNMENT/HELP"
wait_for "the help text" pane_has "CHANNEL DEVIATION ALIGNMENT"
press F10 "the screen again" 4 1 "SERVICE/CHAN DEV ALIGNMENT "
wait_for "the channel field again" text_at 7 45 "01"
press Tab "the transmit deviation field" 19 2 "Inject 1 KHz Tone"
wait_for "the level" text_at 9 45 "12"
tmx send-keys -t qn C-k
# The poll finds the radio keyed and tunes it to the channel.
wait_for "the synthesizer tuned" traced "message 00 68 40 08: result 000"
press Up "the level stepped" 9 45 "13"
wait_for "the radio given 13" traced "message 00 A2 0D 32: result 000"
tmx send-keys -t qn F8
wait_for "the confirmation" pane_has "for the Current Channel."
tmx send-keys -t qn F8
wait_for "programmed" text_at 4 41 "Deviation Values Programmed OK."
tmx send-keys -t qn C-k
press F10 "F10 refused in the level field" 4 41 "Not a Valid Entry."
press Home "the channel field" 1 41 "Enter or Scroll Channel Number."
press Escape "the main menu" 4 1 "MAIN "

# Read again (the workspace changed: the read warns first) and save.
read_changed_radio_and_save
[ "${channel_line:27:2}" = "13" ] ||
  fail "channel 1's transmit level in the archive: '${channel_line:27:2}' in '$channel_line'"
press F10 "the Get/Save menu" 4 1 "GET-SAVE "
press F10 "the main menu" 4 1 "MAIN "

press F2 "the Service menu" 4 1 "SERVICE "
tmx send-keys -t qn F9
wait_for "the opening box" pane_has "Values for TX DEV in radio must match values in workspace."
press x "the signalling deviation screen" 4 1 "SERVICE/SIG DEV ALIGN "
wait_for "the transmitter off" pane_has "TRANSMITTER IS OFF."
press F1 "its help" 4 1 "SERVICE/SIG DEV ALIGN/HELP DIG ADJ"
wait_for "the field's help" pane_has "SIG DEV ADJUST"
press F10 "the screen again" 4 1 "SERVICE/SIG DEV ALIGN "
tmx send-keys -t qn F3
wait_for "keyed" pane_has "TRANSMITTER IS ON !!!"
wait_for "the deviation query answered" traced "message 00 00 00 B2: result 000"
tmx send-keys -t qn F3
wait_for "unkeyed" pane_has "TRANSMITTER IS OFF."
wait_for "the dekey" traced "message 00 00 00 42: result 000"
press F10 "the Service menu" 4 1 "SERVICE "
press Escape "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
