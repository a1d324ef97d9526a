# What the command-line scripts share: the program, the radio fixtures, a
# scratch directory as HOME, and the simulated radios on virtual time (the
# same bytes, pauses and pacing checks, without the waiting). No terminal:
# each command runs with its output in files, as a script has it.
# Usage: source commands_lib.bash PATH_TO_QN3300
set -euo pipefail
export LC_ALL=C.UTF-8
export QN3300_SIM_VIRTUAL_TIME=1

QN=${1:?usage: bash SCRIPT PATH_TO_QN3300}
[ -x "$QN" ] || { echo "no program at $QN"; exit 1; }
QN=$(realpath "$QN")
RADIOS=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../fixtures/radio")

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
export HOME="$WORK/home"
mkdir -p "$HOME"

# The failure, then what every command said.
fail() {
  echo "FAIL: $*"
  for f in *.err *.out; do [ -e "$f" ] && { echo "== $f"; cat "$f"; }; done
  exit 1
}
