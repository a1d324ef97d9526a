# The scan screen in a real terminal: the Change menu's F8 opens it, F1 shows
# the help of the field, F10 comes back from the help, a scan position steps
# through the channels, and Esc goes straight to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench


start_shell 80 25
start_workbench --simulate

# The simulated radio's channels, so that the scan list has some to offer.
read_simulated_radio

press F4 "the Change menu" 4 1 "CHANGE "
press F8 "the scan screen" 4 1 "CHANGE/SCAN "
wait_for "the headings" text_at 7 12 "SCAN FEATURES"
wait_for "the scan channels" text_at 10 48 "SCAN CHANNEL 1..... 00"

press F1 "the help of CHANNEL SCAN" 4 1 "CHANGE/SCAN/HELP CH SCN"
wait_for "its text" text_at 6 1 "CHANNEL SCAN"
press F10 "the scan screen again" 4 1 "CHANGE/SCAN "
wait_for "the screen redrawn" text_at 18 3 "SCAN HANG TIME..... 03 sec"

press End "scan channel 8's prompt" 1 41 "Enter or Scroll Channel Number."
press Up "scan channel 8 on the first channel" 17 68 "01"
press Up "scan channel 8 on the second channel" 17 68 "02"
press F1 "the scan list help" 4 1 "CHANGE/SCAN/HELP "
wait_for "its text" text_at 6 1 "SCAN CHANNELS"
press F10 "the scan screen again" 4 1 "CHANGE/SCAN "
wait_for "the position kept" text_at 17 68 "02"

press Escape "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
# The workspace was changed and not saved: the warning, left with F10.
wait_for "the unsaved-changes warning" pane_has "Press F10 to EXIT PROGRAM."
tmx send-keys -t qn F10
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
