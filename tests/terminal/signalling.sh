# The signalling menu and the singletone screen in a real terminal: from the
# Change menu to the signalling menu and the singletone screen, F1 shows the
# field's help, F10 returns to the screen, and Esc goes straight back to the
# main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench


start_shell 80 25
start_workbench --simulate
press F4 "the Change menu" 4 1 "CHANGE "
press F4 "the signalling menu" 4 1 "CHANGE/SIGNALLING "
wait_for "the singletone key" text_at 10 7 "F2  - SINGLETONE"
press F2 "the singletone screen" 4 1 "CHANGE/SIG/SINGLETONE "
wait_for "the key tones" text_at 12 31 "SINGLETONE KEYS"
wait_for "singletone off" text_at 7 50 "DISABLED"
wait_for "the values not kept" text_at 20 6 "While SINGLETONE is DISABLED, the Radio Keeps None of These Values."
press Up "singletone on" 7 50 "ENABLED "
wait_for "the note gone" text_at 20 6 "                                                                   "
press Down "singletone off again" 20 6 "While SINGLETONE is DISABLED"

# Down to DURATION, then its help.
tmx send-keys -t qn Enter
wait_for "the sidetone prompt" text_at 1 41 "Use ↑↓ Keys to Enable/Disable Feature."
wait_for "the shared bit" text_at 3 41 "SIDETONE Shares One Bit with"
wait_for "the shared bit's second line" text_at 4 41 "DIGITAL SIGNALLING UNIT ID SIDETONES."
tmx send-keys -t qn Enter
wait_for "the tone type prompt" text_at 1 41 "Use ↑↓ Keys to Select Type."
tmx send-keys -t qn Enter
wait_for "the duration's range" text_at 3 41 "DURATION Range: 142 - 9940 ms."
press F1 "the duration help" 4 1 "CHANGE/SIG/SINGLETONE/HELP DURATION"
wait_for "the help text" text_at 6 1 "DURATION"
press F10 "the singletone screen again" 4 1 "CHANGE/SIG/SINGLETONE "
wait_for "the duration prompt" text_at 1 41 "Enter or Use ↑↓ Keys to Scroll Value."
wait_for "the labels again" text_at 10 21 "DURATION..................."

press Escape "the main menu" 4 1 "MAIN "
wait_for "the main menu's keys" text_at 9 7 "F1  - HELP"

tmx send-keys -t qn F10
wait_for "the exit box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F2 to EXIT PROGRAM.'"
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS"
