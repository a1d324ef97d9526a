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

# The settings file: its values are used, the command line overrides them,
# and a wrong line is named. No terminal: the program gets as far as
# starting the display, which shows that everything before it was accepted.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME/qn3300"
SETTINGS="$XDG_CONFIG_HOME/qn3300/settings"
no_terminal() { setsid -w "$QN" "$@" </dev/null >/dev/null 2>"$WORK/err"; }

printf '# printouts\nprinter = lp:\n' > "$SETTINGS"
no_terminal; status=$?
[ "$status" = 2 ] && grep -qF 'no printer queue named after "lp:"' "$WORK/err" ||
  fail "the settings' printer is not used (status $status: $(cat "$WORK/err"))"
no_terminal --printer lp; status=$?
[ "$status" = 1 ] && grep -qF "no terminal" "$WORK/err" ||
  fail "--printer does not override the settings (status $status: $(cat "$WORK/err"))"
"$QN" --help >/dev/null || fail "--help needs the settings"

printf 'com1 = /dev/ttyUSB0\ncolour = yes\n' > "$SETTINGS"
no_terminal; status=$?
[ "$status" = 2 ] && grep -qF "settings, line 2: not a setting" "$WORK/err" ||
  fail "a wrong settings line is not named (status $status: $(cat "$WORK/err"))"
printf 'com2 =\n' > "$SETTINGS"
no_terminal; status=$?
[ "$status" = 2 ] && grep -qF "line 1: the setting needs a value" "$WORK/err" ||
  fail "an empty setting is not named (status $status: $(cat "$WORK/err"))"
for value in on off; do
  printf 'verify = %s\n' "$value" > "$SETTINGS"
  no_terminal --no-verify; status=$?
  [ "$status" = 1 ] && grep -qF "no terminal" "$WORK/err" ||
    fail "'verify = $value' is not taken (status $status: $(cat "$WORK/err"))"
done
printf 'printer = lp\nverify = yes\n' > "$SETTINGS"
no_terminal --no-verify; status=$?
[ "$status" = 2 ] && grep -qF "line 2: verify is 'on' or 'off'" "$WORK/err" ||
  fail "a wrong verify value is not named (status $status: $(cat "$WORK/err"))"
echo "PASS"
