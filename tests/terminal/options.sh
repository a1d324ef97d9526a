# The command line: help, and the errors each named with a message.
set -uo pipefail
QN=${1:?usage: bash SCRIPT PATH_TO_QN3300}
fail() { echo "FAIL: $*"; exit 1; }

out=$("$QN" -h) || fail "-h exits non-zero"
grep -qF -- "-h, --help" <<<"$out" || fail "--help does not list -h"

# expect_error ARGS... -- TEXT: exit status 2 and the text on stderr.
expect_error() {
  local args=() text err status
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  text=$2
  err=$("$QN" "${args[@]}" 2>&1 >/dev/null)
  status=$?
  [ "$status" = 2 ] || fail "'${args[*]}' exits $status, not 2"
  grep -qF -- "$text" <<<"$err" || fail "'${args[*]}' says '$err', not '$text'"
}
expect_error --com1= -- "--com1 needs a value"
expect_error --printer= -- "--printer needs a value"
expect_error --com2 -- "--com2 needs a value"
expect_error somefile -- "unexpected argument 'somefile'"
expect_error --colour -- "unknown option '--colour'"
echo "PASS"
