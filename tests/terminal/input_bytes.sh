# Bytes a terminal may send into a path field: a byte that is no character
# in the terminal's character set is refused with "Not a Valid Entry." and the
# typing after it works, under a UTF-8 locale and under the C locale (where
# Latin-1 is taken); a paste longer than the field is refused whole, and a
# paste of several lines gives its first line.
source "$(dirname "$0")/tmux_lib.bash"
HELP_DIR=$(realpath "$(dirname "$0")/../../help")
cd "$WORK"

# No archive path yet, so that the field starts empty.
printf '\n\n%s\nCOM1\n' "$HELP_DIR" > "$WORK/W38CONFG.HLV"

# setup_with_invalid_byte LOCALE BYTE: the program under the locale, on the
# Setup screen, the byte then "te" and Enter typed into the archive field.
setup_with_invalid_byte() {
  tmx send-keys -t qn "clear; LC_ALL=$1 LANG=$1 \"\$QN\"; echo QN-ENDED-\$?" Enter
  wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
  press Enter "the main menu" 4 1 "MAIN "
  press F9 "the Setup screen" 4 1 "SETUP COMPUTER CONFIGURATION"
  wait_for "the archive prompt" text_at 1 41 "Enter Path Name."
  tmx send-keys -t qn -H "$2"
  wait_for "the refusal of byte $2 under $1" text_at 4 41 "Not a Valid Entry."
  tmx send-keys -t qn t
  wait_for "t after the refused byte" text_at 9 14 "t "
  text_at 4 41 "   " || fail "the refusal stays after the next key"
  tmx send-keys -t qn e
  wait_for "te after the refused byte" text_at 9 14 "te "
  tmx send-keys -t qn Enter
  wait_for "Enter taking the path" pane_has "WARNING: Archive Path Not Found"
}

leave() {
  press F10 "the main menu" 4 1 "MAIN "
  tmx send-keys -t qn F10
  wait_for "the exit box" pane_has "Press F2 to EXIT PROGRAM."
  tmx send-keys -t qn F2
  wait_for "the program to end" line_is "QN-ENDED-0"
}

start_shell 80 25

# FF is no byte of UTF-8.
setup_with_invalid_byte C.UTF-8 ff

# On the backup field: 86 characters into 63 are refused whole.
cursor_on_row() { [ "$(tmx display -p -t qn '#{cursor_y}')" = "$1" ]; }
wait_for "the backup field" cursor_on_row 11
LONG="$WORK/$(printf 'x%.0s' $(seq 1 $((86 - ${#WORK} - 1))))"
[ ${#LONG} = 86 ] || fail "the long path is ${#LONG} characters"
tmx set-buffer -b qnpaste -- "$LONG"
tmx paste-buffer -p -b qnpaste -t qn
wait_for "the long paste refused" text_at 4 41 "Paste too long: the field holds 63."
text_at 11 14 "          " || fail "part of the long paste was kept"
# Two lines: the first is taken, and the screen says so.
tmx set-buffer -b qnpaste -- "$(printf '%s\n%s' "$WORK/first" "$WORK/second")"
tmx paste-buffer -p -b qnpaste -t qn
wait_for "the first line of the paste" text_at 11 14 "$WORK/first "
text_at 4 41 "Only the paste's first line taken." || fail "the cut paste is not reported"
pane_has "second" && fail "the second line of the paste was kept"
leave

# 81 is a control code of Latin-1, no character; E4 is Latin-1 a umlaut.
setup_with_invalid_byte C 81
wait_for "the backup field" cursor_on_row 11
tmx send-keys -t qn -H e4
tmx send-keys -t qn x
wait_for "Latin-1 a umlaut typed" text_at 11 14 "äx "
leave
echo "PASS"
