# The feature list in a real terminal, printing to a file: read the
# simulated radio, F5 from the main menu, F1 help and back, F3 to the full
# list, PgDn through every page, F5 prints it; the file holds every page,
# each line as the screen showed it, with the form feeds and line ends
# where they belong. Esc goes back to the main menu.
source "$(dirname "$0")/tmux_lib.bash"
cd "$WORK"

configure_workbench
PRINTOUT="$WORK/printout.txt"

# work_rows: rows 6-20 of the pane, columns 1-78, trailing blanks cut.
work_rows() {
  pane_text | sed -n '7,21p' | while IFS= read -r line; do
    row=${line:1:78}
    printf '%s\n' "${row%"${row##*[! ]}"}"
  done
}

start_shell 80 25
start_workbench --simulate --printer "$PRINTOUT"
read_simulated_radio

press F5 "the abbreviated list" 4 1 "FEATURE-LIST ABBRV "
wait_for "two abbreviated pages" text_at 3 1 "PAGE 1  OF 2 "
wait_for "channel 01 on page 1" text_at 16 1 "01  151.80500"
press F1 "its help" 4 1 "FEATURE-LIST ABBRV/HELP"
wait_for "the help text" text_at 6 1 "ABBREVIATED FEATURE LIST"
press F10 "the list again" 4 1 "FEATURE-LIST ABBRV "
wait_for "page 1 again" text_at 16 1 "01  151.80500"

press F3 "the full list" 4 1 "FEATURE-LIST ABBRV/FULL"
pages=11
expected="$WORK/expected.txt"
: > "$expected"
for ((page = 1; page <= pages; page++)); do
  indicator=$(printf 'PAGE %-2d OF %-2d' "$page" "$pages")
  wait_for "page $page" text_at 3 1 "$indicator"
  # The page is drawn after its indicator: wait for its last part.
  case $page in
    1) wait_for "the radio features" text_at 20 42 "Time Out Timer" ;;
    2) wait_for "the scan list" text_at 20 46 "Scan Channel 8" ;;
    3) wait_for "group call 2" text_at 19 48 "GROUP CALL 2" ;;
    4) wait_for "the singletone keys" text_at 20 47 "# .............." ;;
    5) wait_for "the man down delay" text_at 20 42 "   Delay Time" ;;
    6) wait_for "phone number 9" text_at 20 26 "9 .........." ;;
    7) wait_for "CG entry 16" text_at 18 42 "16)" ;;
    8) wait_for "CG entry 30" text_at 17 42 "30)" ;;
    9 | 10 | 11) wait_for "the transmit CG row" text_at 20 2 "Transmit CG" ;;
  esac
  # Each printed line is the row with CR LF; the feeds and line ends go
  # where the full list puts them.
  work_rows | sed 's/$/\r/' >> "$expected"
  if ((page % 3 == 0)); then printf '\f' >> "$expected"; fi
  printf '\r\n\r\n\r\n\r\n' >> "$expected"
  if ((page < pages)); then tmx send-keys -t qn PageDown; fi
done
printf '\f' >> "$expected"
last_page=$(work_rows)

tmx send-keys -t qn F5
wait_for "the printout in the file" sh -c "[ \"\$(wc -c < '$PRINTOUT' 2>/dev/null || echo 0)\" -ge $(wc -c < "$expected") ]"
wait_for "the list back on its page" text_at 1 41 "Use Pg Up/Pg Down Keys to Change Page."
wait_for "the list's labels back" text_at 24 32 "FEATURE"
cmp "$PRINTOUT" "$expected" || {
  diff <(tr '\f' '#' < "$PRINTOUT") <(tr '\f' '#' < "$expected") | head -20
  fail "the printout differs from the pages shown"
}
[ "$(tr -cd '\f' < "$PRINTOUT" | wc -c)" = 4 ] || fail "not four form feeds"
[ "$(work_rows)" = "$last_page" ] || fail "the last page was not drawn again after printing"
text_at 3 1 "PAGE 11 OF 11" || fail "the page indicator is not back on page 11"

press Escape "the main menu" 4 1 "MAIN "
tmx send-keys -t qn F10
wait_for "the exit box" sh -c "tmux -L '$SOCKET' capture-pane -p -t qn | grep -qF 'Press F2 to EXIT PROGRAM.'"
tmx send-keys -t qn F2
wait_for "the program to end" line_is "QN-ENDED-0"
echo "PASS ($pages pages, $(wc -c < "$PRINTOUT") bytes printed)"
