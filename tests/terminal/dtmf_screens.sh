# Both DTMF screens in a real terminal, opened from the signalling menu:
# F1 shows the screen's help, F10 returns to the screen and then to the
# menu, Esc goes straight back to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench


start_shell 80 25
start_workbench --simulate
press F4 "the Change menu" 4 1 "CHANGE "

# A build whose Change menu does not lead to the signalling menu yet
# refuses F4; there is nothing to test then.
press F4 "the signalling menu" 4 1 "CHANGE/SIGNALLING"

# open KEY TITLE FIRST_HELP_LINE HELP_TITLE: from the signalling menu.
open_screen() {
  press "$1" "the $2 screen" 4 1 "$2"
  press F1 "its help" 4 1 "$4"
  wait_for "the help text" text_at 6 1 "$3"
  press F10 "the screen again" 4 1 "$2"
  local line
  line=$(pane_text | sed -n 5p)
  line=${line:1:39}
  [ "${line%"${line##*[! ]}"}" = "$2" ] || fail "the title is not just $2"
}

open_screen F8 "CHANGE/SIG/DTMF OPT" "DTMF" "CHANGE/SIG/DTMF OPT/HELP DTMF"
press F10 "the signalling menu" 4 1 "CHANGE/SIGNALLING"
open_screen F7 "CHANGE/SIG/PHONE NUMBERS" "DTMF PHONE NUMBERS" "CHANGE/SIG/PHONE NUMBERS/HELP"
wait_for "the phone number labels" text_at 9 26 "1 (ANI1)..... "
# A dash and a blank typed to group the digits go as the number is left,
# and the screen says so.
tmx send-keys -t qn -l "555-01 99"
press Enter "the number as the radio keeps it" 9 40 "5550199         "
wait_for "what the radio keeps" text_at 3 41 "The Radio Keeps Only 0-9, *, # and P;"
wait_for "what the number holds" text_at 4 41 "Number 1 Stored as 5550199."
press Escape "the main menu" 4 1 "MAIN "

press F4 "the Change menu" 4 1 "CHANGE "
press F4 "the signalling menu" 4 1 "CHANGE/SIGNALLING"
press F8 "the DTMF options screen" 4 1 "CHANGE/SIG/DTMF OPT"
press Escape "the main menu" 4 1 "MAIN "

# The number typed is not saved: the exit box says so and F10 leaves.
tmx send-keys -t qn F10
wait_for "the exit box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F10 to EXIT PROGRAM.'"
tmx send-keys -t qn F10
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
