# A window made too small during a read and during a program shows the size
# notice, and the transfer's screen with its progress bar comes back as soon
# as the window fits again, while the transfer is still going on.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench
start_shell 80 25
# Every block written, so that the program lasts long enough to be resized.
start_workbench --simulate --all

# shrink_and_restore WHAT: 60 x 20 and back while WHAT is on screen.
shrink_and_restore() {
  tmx resize-window -t qn -x 60 -y 20
  wait_for "the size notice during $1" pane_has "The terminal is 60 x 20 characters."
  tmx resize-window -t qn -x 80 -y 25
  wait_for "the progress bar after $1" pane_has "0%            25%            50%"
  pane_has "$1" || fail "$1 was over before the screen came back"
}

press F3 "the Get/Save menu" 4 1 "GET-SAVE "
tmx send-keys -t qn F2
wait_for "the read" pane_has "READING CONTROLLER"
shrink_and_restore "READING"
wait_for "the read to end" text_at 3 20 "7510004217"
wait_for "the Get/Save menu after the read" text_at 4 1 "GET-SAVE "

tmx send-keys -t qn F8
wait_for "the program box" pane_has "Press F8 to PROGRAM the Radio's Codeplug."
tmx send-keys -t qn F8
wait_for "the program" pane_has "PROGRAMMING CONTROLLER"
shrink_and_restore "PROGRAMMING"
printf '\r\nKERNEL MESSAGE OVER THE SCREEN' > "$(tmx display -p -t qn '#{pane_tty}')"
wait_for "the stray text" pane_has "KERNEL MESSAGE OVER THE SCREEN"
tmx send-keys -t qn C-l
wait_for "the screen repainted" sh -c "! tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'KERNEL MESSAGE'"
pane_has "PROGRAMMING" || fail "the program was over before Ctrl-L was taken"
wait_for "the verify" pane_has "VERIFYING"
shrink_and_restore "VERIFYING"
wait_for "the program to end" sh -c "! tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'VERIFYING'"
pane_has "The terminal is" && fail "the size notice is still on screen"
echo "PASS"
