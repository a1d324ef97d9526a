# The main menu in a real terminal: F1 opens the main help file titled
# MAIN/HELP, PgDn turns its page, F10 leaves the viewer, F6 is refused on
# the status line, F10 and F2 leave the program.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench

start_shell 80 25
run_program
wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
tmx send-keys -t qn Enter
wait_for "the main menu" text_at 4 1 "MAIN "

tmx send-keys -t qn F1
wait_for "the help viewer" text_at 4 1 "MAIN/HELP"
wait_for "page 1" text_at 3 1 "PAGE 1 "
first_page=$(pane_text | sed -n 7,21p)
[ -n "$(echo "$first_page" | tr -d ' ║\n')" ] || fail "the first help page is empty"

tmx send-keys -t qn PageDown
wait_for "page 2" text_at 3 1 "PAGE 2 "
[ "$(pane_text | sed -n 7,21p)" != "$first_page" ] || fail "PgDn did not change the page"

tmx send-keys -t qn F10
wait_for "the main menu again" text_at 4 1 "MAIN "
wait_for "the main menu's keys" text_at 9 7 "F1  - HELP"

tmx send-keys -t qn F6
wait_for "the refusal" text_at 4 41 "Not a Valid Entry."

tmx send-keys -t qn F10
wait_for "the exit box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F2 to EXIT PROGRAM.'"
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
check_restored
echo "PASS"
