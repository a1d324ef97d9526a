# Shared by the real-terminal tests: the program in a private tmux server at a
# fixed size, with its own home directory, everything removed at the end.
# Source it with the program's path as $1.
set -euo pipefail
export LC_ALL=C.UTF-8

QN=${1:?usage: bash SCRIPT PATH_TO_QN3300}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$QN" ] || { echo "no program at $QN"; exit 1; }
QN=$(realpath "$QN")

WORK=$(mktemp -d)
# The program, tmux and the shell in the pane all see only the work
# directory's home, never the user's own configuration.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
  XDG_STATE_HOME="$HOME/.local/state" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"
SOCKET="qn-terminal-test-$$"
tmx() { tmux -L "$SOCKET" "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# start_shell COLS ROWS: a plain shell in the pane, in the work directory.
start_shell() {
  local term=tmux-256color
  infocmp "$term" >/dev/null 2>&1 || term=screen
  tmx -f /dev/null start-server \; set -g default-terminal "$term" \; \
    new-session -d -s qn -x "$1" -y "$2" -c "$WORK" \
    -e "HOME=$HOME" -e "XDG_CONFIG_HOME=$XDG_CONFIG_HOME" -e "XDG_DATA_HOME=$XDG_DATA_HOME" \
    -e "XDG_STATE_HOME=$XDG_STATE_HOME" -e "XDG_CACHE_HOME=$XDG_CACHE_HOME" \
    -e "QN=$QN" -e 'PS1=$ ' -e HISTFILE= \
    bash --norc --noprofile
}

# run_program: the program in the foreground of the pane's shell; its pid goes
# to $WORK/pid, the terminal modes before and after to stty.before/after, and
# the shell prints QN-ENDED-<status> once it has ended.
run_program() {
  tmx send-keys -t qn "ulimit -c 0; stty -a > stty.before; bash -c 'echo \$\$ > pid; exec \"\$QN\"'; echo QN-ENDED-\$?; stty -a > stty.after; echo QN-STTY-\"SAVED\"" Enter
}

pane_text() { tmx capture-pane -p -t qn; }
# text_at ROW COLUMN TEXT: the text stands there (rows and columns from 0).
text_at() {
  local line
  line=$(pane_text | sed -n "$(($1 + 1))p")
  [ "${line:$2:${#3}}" = "$3" ]
}
# line_is TEXT: a whole line of the pane is the text.
line_is() { pane_text | grep -qxF -- "$1"; }
# pane_has TEXT: the text stands anywhere on the pane.
pane_has() { pane_text | grep -qF -- "$1"; }

# wait_for DESCRIPTION COMMAND...: polls until the command succeeds; after
# 15 seconds the test fails and shows the pane.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 15))
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "FAIL: timed out waiting for $what. The pane:"
      pane_text
      exit 1
    fi
    sleep 0.05
  done
}

fail() {
  echo "FAIL: $*. The pane:"
  pane_text
  exit 1
}

# press KEY DESCRIPTION ROW COLUMN TEXT: the key, then a wait for the text.
press() {
  tmx send-keys -t qn "$1"
  wait_for "$2" text_at "$3" "$4" "$5"
}

# configure_workbench: a configuration file with the archive directory
# $WORK/archive and the shipped help, so that the program opens on the main
# menu rather than on the Setup screen.
HELP_DIR=${HELP_DIR:-$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../help")}
configure_workbench() {
  mkdir -p "$XDG_CONFIG_HOME/qn3300" "$WORK/archive"
  printf '%s\n\n%s\nCOM1\n' "$WORK/archive" "$HELP_DIR" > "$XDG_CONFIG_HOME/qn3300/W38CONFG.HLV"
}

# start_workbench ARGS...: the program in the pane's shell (its status is
# printed as QN-ENDED-<status> when it ends), through the title screen to
# the main menu.
start_workbench() {
  tmx send-keys -t qn "\"\$QN\" $*; echo QN-ENDED-\$?" Enter
  wait_for "the title screen" text_at 16 25 "QN3300 FIELD TUNING WORKBENCH"
  press Enter "the main menu" 4 1 "MAIN "
}

# read_simulated_radio: F3 F2 from the main menu, back on the main menu with
# the simulated radio's workspace.
read_simulated_radio() {
  press F3 "the Get/Save menu" 4 1 "GET-SAVE "
  tmx send-keys -t qn F2
  wait_for "the radio's serial number" text_at 3 20 "7510004217"
  wait_for "the Get/Save menu after the read" text_at 4 1 "GET-SAVE "
  press F10 "the main menu" 4 1 "MAIN "
}

# read_changed_radio_and_save: from the main menu, reads the radio over a
# changed workspace (past the unsaved-changes warning) and saves it, ending on
# the Get/Save menu; the archive file's channel 1 line goes to $channel_line.
read_changed_radio_and_save() {
  press F3 "the Get/Save menu" 4 1 "GET-SAVE "
  tmx send-keys -t qn F2
  wait_for "the unsaved-changes warning" pane_has "Press F2 to Read the Radio's Codeplug."
  tmx send-keys -t qn F2
  wait_for "the read to end" text_at 4 1 "GET-SAVE "
  press F7 "the save screen" 4 1 "GET-SAVE/SAVE FILE"
  tmx send-keys -t qn F8
  wait_for "the save box" pane_has "Press F8 to SAVE File."
  tmx send-keys -t qn F8
  wait_for "the save to end" text_at 3 41 "Archive Updated OK."
  local archive
  archive=$(ls "$WORK/archive" | head -1)
  [ -n "$archive" ] || fail "no archive file was saved"
  channel_line=$(tr -d "\r" < "$WORK/archive/$archive" | sed -n 12p)
}

# check_restored: the terminal is as the shell had it before the program ran.
check_restored() {
  wait_for "the terminal modes after the program" line_is "QN-STTY-SAVED"
  diff stty.before stty.after || fail "stty -a differs after the program"
  grep -qw icanon stty.after || fail "canonical input is not back"
  grep -qw echo stty.after || fail "echo is not back"
  [ "$(tmx display -p -t qn '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
  [ "$(tmx display -p -t qn '#{cursor_flag}')" = 1 ] || fail "the cursor is still hidden"
}
