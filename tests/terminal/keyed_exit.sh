# A radio on the air on an alignment screen (keyed with Ctrl-K on the
# simulated radio and tuned by the radio-wide and channel screens, keyed
# with F3 by the signalling screen) shows it, and is dekeyed and reset
# before the program ends, however it ends: SIGTERM, the terminal closed, or
# F10. The trace, written as the radio answers, is the record.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"
configure_workbench
# The simulated radio's workspace as the default one, so that each start
# has its channels without a read.
"$QN" read --simulate=radio.img -o "$XDG_CONFIG_HOME/qn3300/W38SETUP.HLV" >/dev/null 2>&1

# after_line FILE LINE TEXT: TEXT stands in FILE below line LINE; prints its line.
after_line() {
  awk -v from="$2" -v text="$3" 'NR > from && index($0, text) { print NR; found = 1; exit }
    END { exit !found }' "$1"
}

start_program() {
  tmx send-keys -t qn "clear" Enter
  rm -f pid trace.txt
  tmx send-keys -t qn "bash -c 'echo \$\$ > pid; exec \"\$QN\" --simulate=radio.img --trace trace.txt'; echo QN-ENDED-\$?" Enter
  wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
  press Enter "the main menu" 4 1 "MAIN "
  press F2 "the Service menu" 4 1 "SERVICE "
}

# From the Service menu: the screen open with the radio on the air.
open_keyed() {  # SCREEN
  case $1 in
    wide)
      press F5 "the radio-wide screen" 4 1 "SERVICE/RADIO WIDE DEV ALIGNMENT "
      wait_for "point 1's frequency" text_at 20 28 "Tx FREQ = 146.02500 MHz"
      tmx send-keys -t qn C-k
      key_up="message 00 8D" ;;
    channel)
      press F7 "the channel screen" 4 1 "SERVICE/CHAN DEV ALIGNMENT "
      tmx send-keys -t qn Enter
      wait_for "the transmit field" pane_has "Inject 1 KHz Tone"
      tmx send-keys -t qn C-k
      key_up="message 00 8D" ;;
    signalling)
      press F9 "the signalling screen" 4 1 "SERVICE/SIG DEV ALIGN "
      wait_for "the opening box" pane_has "Press any key to continue"
      tmx send-keys -t qn x
      press F3 "the key-up" 14 29 "TRANSMITTER IS ON !!!"
      key_up="message 00 00 01 42" ;;
  esac
  wait_for "the screen saying the radio transmits" text_at 14 29 "TRANSMITTER IS ON !!!"
  wait_for "the key-up in the trace" grep -qF "$key_up" trace.txt
  keyed_line=$(grep -nF "$key_up" trace.txt | tail -1 | cut -d: -f1)
}

check_off_the_air() {  # WHAT
  local dekey
  dekey=$(after_line trace.txt "$keyed_line" "message 00 00 00 42: result 000") ||
    fail "no dekey after the key-up on $1"
  after_line trace.txt "$dekey" "message 00 00 00 44" >/dev/null ||
    fail "no reset after the dekey on $1"
}

gone() { ! kill -0 "$(cat pid)" 2>/dev/null; }

start_shell 80 25
for screen in wide channel signalling; do
  start_program
  open_keyed "$screen"
  case $screen in
    channel) tmx send-keys -t qn Home; sleep 0.3 ;;  # F10 leaves from the channel field
  esac
  press F10 "the Service menu ($screen)" 4 1 "SERVICE "
  check_off_the_air "F10 ($screen)"
  # The technician lets go of the simulated radio's key (Ctrl-K toggles it)
  # before keying it again on the next screen.
  case $screen in
    wide | channel) tmx send-keys -t qn C-k; sleep 0.3 ;;
  esac

  open_keyed "$screen"
  kill -TERM "$(cat pid)"
  wait_for "the program to end on SIGTERM ($screen)" line_is "QN-ENDED-143"
  check_off_the_air "SIGTERM ($screen)"

  # The terminal closed: the session goes, and the program with it.
  start_program
  open_keyed "$screen"
  tmx kill-session -t qn
  wait_for "the program to end with its terminal ($screen)" gone
  check_off_the_air "the terminal closed ($screen)"
  start_shell 80 25
done
echo "PASS"
