#!/usr/bin/env bash
# An installed program on its own: started from wherever its prefix was put,
# it proposes and shows its own installed help, never a build tree's.
# Usage: installed_program.sh PREFIX/bin/qn3300
source "$(dirname "$0")/../terminal/tmux_lib.bash"
prefix=$(dirname "$(dirname "$QN")")

start_shell 80 25
tmx send-keys -t qn "\"\$QN\" --simulate" Enter
wait_for "the title screen" text_at 22 28 "Press Any Key To Continue"
tmx send-keys -t qn Enter
# No configuration yet: the Setup screen, with the help path proposed.
wait_for "the Setup screen" text_at 4 1 "SETUP COMPUTER CONFIGURATION"
text_at 13 14 "$prefix/share/qn3300/help" || fail "the help path is not the installed help"
tmx send-keys -t qn F1
wait_for "the Setup help" text_at 4 1 "SETUP COMPUTER CONFIG/HELP"
pane_text | grep -q "interface box" || fail "the help text is not shown"
echo "installed program: help found at $prefix/share/qn3300/help"
