# The command line in a fleet script: three simulated radios read into three
# archives, one archive programmed into another radio, verified, compared;
# and a missing interface box failing with its bus code. No terminal: the
# program runs with its output in files, as a script has it.
source "$(dirname "$0")/commands_lib.bash"

cp "$RADIOS/default.img" north.img
cp "$RADIOS/default.img" south.img
cp "$RADIOS/small16.img" harbour.img

for radio in north south harbour; do
  "$QN" read -o "$radio.arc" --simulate="$radio.img" </dev/null >"$radio.out" 2>"$radio.err" ||
    fail "read $radio exited $?"
  [ -s "$radio.arc" ] || fail "no archive for $radio"
  grep -qx "READING CONTROLLER 100%" "$radio.err" || fail "no plain progress lines for $radio"
done

# Two radios with the same codeplug agree; the harbour radio does not.
"$QN" diff north.arc south.arc >same.out 2>same.err || fail "north and south differ"
status=0
"$QN" diff north.arc harbour.arc >differ.out 2>differ.err || status=$?
[ "$status" -eq 1 ] || fail "diff of different radios exited $status"
grep -q '^radio: BANDSPLIT: north.arc "146.0 - 162.0 MHz", harbour.arc "403.0 - 433.0 MHz"$' differ.out ||
  fail "the bandsplit difference is not named"

# Without --yes a script is refused, and the radio keeps its codeplug.
status=0
"$QN" program harbour.arc --simulate=south.img </dev/null >refused.out 2>refused.err || status=$?
[ "$status" -eq 5 ] || fail "program without --yes exited $status"
cmp -s south.img "$RADIOS/default.img" || fail "a refused program changed the radio"

# The harbour codeplug into the south radio: a bandsplit warning the script
# must force past, then the radio verified against the archive.
"$QN" program harbour.arc --yes --force --simulate=south.img </dev/null >program.out 2>program.err ||
  fail "program exited $?"
grep -q "bandsplit does not match" program.err || fail "the warning was not shown"
"$QN" verify harbour.arc --simulate=south.img >verify.out 2>verify.err || fail "verify exited $?"
grep -q "holds what harbour.arc would program" verify.out || fail "verify did not say equal"
status=0
"$QN" verify north.arc --simulate=south.img >verify2.out 2>verify2.err || status=$?
[ "$status" -eq 1 ] || fail "verify of the old codeplug exited $status"

# No interface box on the port: the bus code in words, exit status 4.
status=0
"$QN" read -o none.arc --com1 "$WORK/no-such-port" </dev/null >none.out 2>none.err || status=$?
[ "$status" -eq 4 ] || fail "a missing port exited $status"
grep -q "SERIAL BUS ACCESS ERROR 011" none.err || fail "no bus code in: $(cat none.err)"
[ ! -e none.arc ] || fail "an archive was written after a failed read"

echo "PASS"
