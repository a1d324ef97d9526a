# qn3300 fleet: one template into three simulated radios at once, each with
# its own serial number and alignment, a manifest giving their unit IDs; a
# silent radio failing alone; a bad manifest writing nothing; fleet verify
# and fleet read --store on the same radios. No terminal: output in files.
source "$(dirname "$0")/commands_lib.bash"

# A radio of the default kind with its own serial number, radio-wide
# deviations (T1-T5 all one value, R1 and R2 another), volume and channel 1
# transmit level; the check bytes over what changed made good again.
make_radio() { # FILE SERIAL WIDE_T WIDE_R VOLUME CHANNEL1_TX
  python3 - "$RADIOS/default.img" "$@" <<'EOF'
import sys
src, out, serial, wide_t, wide_r, volume, tx1 = sys.argv[1:]
b = bytearray(open(src, 'rb').read())
b[0x1D4:0x1DE] = serial.encode()
b[0x1ED:0x1F4] = bytes([int(wide_t)] * 5 + [int(wide_r)] * 2)
b[0x084] = int(volume)
b[0x1A1] = (b[0x1A1] & ~0x1F) | int(tx1)
def check(at, first, last, seed):
    x = seed
    for k in range(first, last + 1):
        x ^= b[k]
    b[at] = x
check(0x1A0, 0x000, 0x19F, 0xA0)
check(0x1C3, 0x1A1, 0x1C2, 0x05)
check(0x1F4, 0x1D4, 0x1F3, 0x00)
open(out, 'wb').write(b)
EOF
}

# What a radio holds, as YAML.
radio_yaml() { # IMAGE
  "$QN" read -o "$1.arc" --simulate="$1" </dev/null >/dev/null 2>"$1.read.err" || fail "read $1"
  "$QN" export "$1.arc" --format yaml
}
# The value of KEY in the radio-wide part, or in channel NN.
value_of() { # YAML KEY [CHANNEL]
  if [ $# -eq 2 ]; then
    sed -nE "s/^  $2: \"?([^\"#]*[^\" #])\"? *#.*/\1/p" <<<"$1" | head -1
  else
    awk -v ch="  - channel: \"$3\"" -v key="    $2: " '
      index($0, ch) == 1 { inside = 1; next }
      /^  - channel:/ { inside = 0 }
      inside && index($0, key) == 1 { sub(key, ""); sub(/ *#.*/, ""); gsub(/"/, ""); print; exit }' <<<"$1"
  fi
}

make_radio north.img 7510000101 12 10 235 12
make_radio south.img 7510000202 20 7 200 17
make_radio east.img 7510000303 16 9 180 21
for r in north south east; do cp "$r.img" "$r.before"; done

# The template: the default codeplug with channel 6 moved to a frequency
# none of the radios holds, and levels and settings of its own that must
# not reach any radio.
"$QN" read -o default.arc --simulate="$RADIOS/default.img" </dev/null >/dev/null 2>default.err ||
  fail "read of the default radio"
cp "$RADIOS/default.img" default.img 2>/dev/null || true
"$QN" export default.arc --format yaml -o default.yaml 2>export.err || fail "export"
python3 - <<'EOF'
s = open('default.yaml').read()
s = s.replace('146.52000', '147.00000')
s = s.replace('tx_deviation_level: 12', 'tx_deviation_level: 25', 1)
s = s.replace('volume_setting: 235', 'volume_setting: 99')
s = s.replace('signalling_type: "none"', 'signalling_type: "ZKB1200"')
open('template.yaml', 'w').write(s)
EOF

# A bad manifest writes nothing to any radio; each fault named with its
# line: a unit ID twice, a value the screen refuses, a serial twice, a
# column that is no per-radio value, a row of the wrong width, no serial.
printf 'serial,unit_id\n7510000101,0101\n7510000202,101\n7510000303,0303\n' >twice.csv
printf 'serial,unit_id\n7510000101,0101\n7510000202,ZZZZZ\n7510000303,0303\n' >bad.csv
printf 'serial,unit_id\r\n7510000101,0101\r\n7510000101,0202\r\n' >serials.csv
printf 'serial,"serial_number",unit_id\n7510000101,1,0101\n' >owned.csv
printf 'serial,colour\n7510000101,red\n' >unknown.csv
printf 'serial,unit_id\n7510000101,0101,extra\n' >width.csv
printf 'unit_id\n0101\n' >noserial.csv
expect() { # MANIFEST ERROR-LINE
  local status=0
  "$QN" fleet program template.yaml --port sim:north.img --port sim:south.img \
    --port sim:east.img --manifest "$1.csv" </dev/null >"$1.out" 2>"$1.err" || status=$?
  [ "$status" -eq 3 ] || fail "manifest $1 exited $status"
  grep -qxF "qn3300: $2" "$1.err" || fail "$1: no line '$2'"
  grep -q "nothing was written to any radio" "$1.err" || fail "$1: not said"
  for r in north south east; do cmp -s "$r.img" "$r.before" || fail "$1 changed $r"; done
}
expect twice "twice.csv:3: unit_id: 101 is the unit ID of line 2 already"
expect bad "bad.csv:3: unit_id: at most 4 digits"
expect serials "serials.csv:3: serial: 7510000101 is on line 2 already"
expect owned "owned.csv:1: serial_number: not a per-radio value a manifest may set"
expect unknown "unknown.csv:1: colour: unknown key (the YAML codeplug's radio keys)"
expect width "width.csv:2: 3 cells, but 2 columns"
expect noserial "noserial.csv:1: no 'serial' column"
# A channel's value: a channel the template has, checked by its screen's rules.
printf 'serial,channels.42.scan_lockout\n7510000101,true\n' >nochannel.csv
printf 'serial,channels.01.rx_mhz\n7510000101,999.00000\n' >badchannel.csv
expect nochannel "nochannel.csv:1: channels.42.scan_lockout: the template has no channel 42"
expect badchannel \
  "badchannel.csv:2: channels.01.rx_mhz: Frequency Out of Range. (bandsplit 146.0 - 162.0 MHz)"

# The east radio is silent: the other two are programmed and verified.
printf 'serial,unit_id,customer_id,channels.01.scan_lockout\n7510000101,0101,NORTH,false\n7510000202,0202,SOUTH,\n7510000303,0303,EAST,\n' >units.csv
touch east.img.absent
status=0
"$QN" fleet program template.yaml --port sim:north.img --port sim:south.img --port sim:east.img \
  --manifest units.csv --json </dev/null >silent.out 2>silent.err || status=$?
[ "$status" -eq 4 ] || fail "a fleet with a silent radio exited $status"
python3 - silent.out <<'EOF' || fail "the JSON document"
import json, sys
doc = json.load(open(sys.argv[1]))
assert doc["command"] == "fleet" and doc["status"] == 4, doc
radios = {r["port"]: r for r in doc["radios"]}
assert [r["port"] for r in doc["radios"]] == ["sim:north.img", "sim:south.img", "sim:east.img"]
assert radios["sim:north.img"]["result"] == "verified" and radios["sim:north.img"]["serial"] == "7510000101"
assert radios["sim:south.img"]["result"] == "verified" and radios["sim:south.img"]["serial"] == "7510000202"
east = radios["sim:east.img"]
assert east["result"] == "failed" and east["serial"] is None, east
assert "did not answer" in east["message"], east
EOF
cmp -s east.img east.before || fail "the silent radio was changed"

# Each programmed radio got its backup and its service-log line, as a
# single program does; the silent one neither.
log="$HOME/.local/state/qn3300/service.log"
for serial in 7510000101 7510000202; do
  line=$(grep -E "^[-0-9: ]+ \| $serial \| [^|]* \| program \| " "$log") ||
    fail "no service-log line of the program of $serial"
  backup=$(cut -d'|' -f5 <<<"$line" | xargs)
  cmp -s "$backup/controller.bin" <(head -c 1536 "$( [ $serial = 7510000101 ] && echo north || echo south).before") ||
    fail "the backup of $serial is not what it held"
done
grep -q 7510000303 "$log" && fail "a service-log line for the silent radio"

# Each programmed radio: the template's channels, its own serial number,
# squelch and volume, its own levels where it held the frequency, levels
# from its own radio-wide values on the new one, its unit ID.
check_radio() { # IMAGE SERIAL VOLUME CHANNEL1_TX WIDE_T WIDE_R UNIT CUSTOMER
  local y
  y=$(radio_yaml "$1")
  [ "$(value_of "$y" serial_number)" = "$2" ] || fail "$1: serial $(value_of "$y" serial_number)"
  [ "$(value_of "$y" volume_setting)" = "$3" ] || fail "$1: volume $(value_of "$y" volume_setting)"
  [ "$(value_of "$y" tx_deviation_level 01)" = "$4" ] || fail "$1: channel 1 level"
  [ "$(value_of "$y" tx_mhz 06)" = "147.00000" ] || fail "$1: channel 6 not the template's"
  [ "$(value_of "$y" tx_deviation_level 06)" = "$5" ] || fail "$1: channel 6 tx level $(value_of "$y" tx_deviation_level 06)"
  [ "$(value_of "$y" cg_deviation_level 06)" = "$6" ] || fail "$1: channel 6 cg level"
  [ "$(value_of "$y" unit_id)" = "$7" ] || fail "$1: unit ID $(value_of "$y" unit_id)"
  [ "$(value_of "$y" customer_id)" = "$8" ] || fail "$1: customer ID"
}
check_radio north.img 7510000101 235 12 12 10 0101 NORTH
check_radio south.img 7510000202 200 17 20 7 0202 SOUTH
# A channel value from the manifest for one radio; an empty cell keeps the template's.
[ "$(value_of "$(radio_yaml north.img)" scan_lockout 01)" = false ] || fail "north: channel 1 lock-out"
[ "$(value_of "$(radio_yaml south.img)" scan_lockout 01)" = true ] || fail "south: channel 1 lock-out"

# The east radio back: now all three verify against the template, and the
# summary table says so.
rm east.img.absent
"$QN" fleet program template.yaml --port sim:north.img --port sim:south.img --port sim:east.img \
  --manifest units.csv </dev/null >all.out 2>all.err || fail "the fleet exited $?"
grep -qE '^sim:east.img +7510000303 +verified ' all.out || fail "no summary line for east"
"$QN" fleet verify template.yaml --port sim:north.img --port sim:south.img --port sim:east.img \
  --manifest units.csv </dev/null >verify.out 2>verify.err || fail "fleet verify exited $?"
[ "$(grep -c ' verified ' verify.out)" -eq 3 ] || fail "fleet verify table"
# Without the manifest the unit IDs differ from the template's.
status=0
"$QN" fleet verify template.yaml --port sim:north.img </dev/null >differ.out 2>differ.err || status=$?
[ "$status" -eq 4 ] || fail "fleet verify of a differing radio exited $status"
# A manifest without a radio's row: that radio is skipped, untouched.
printf 'serial,unit_id\n7510000101,0101\n' >one.csv
cp south.img south.kept
status=0
"$QN" fleet program default.arc --port sim:north.img --port sim:south.img --manifest one.csv \
  </dev/null >skip.out 2>skip.err || status=$?
[ "$status" -eq 5 ] || fail "a fleet with a skipped radio exited $status"
grep -qE '^sim:south.img +7510000202 +skipped ' skip.out || fail "no skipped line"
cmp -s south.img south.kept || fail "the skipped radio was changed"

# fleet read --store: each radio into the archive directory.
"$QN" fleet read --store --port sim:north.img --port sim:south.img </dev/null >read.out 2>read.err ||
  fail "fleet read exited $?"
[ "$(grep -c ' done ' read.out)" -eq 2 ] || fail "fleet read table"

# --wait: two radios one after the other on one port, the first taken off
# (its image's switch file) and the second put in its place.
wait_for() { # FILE PATTERN COUNT
  for _ in $(seq 600); do
    [ "$(grep -c -- "$2" "$1" 2>/dev/null || true)" -ge "$3" ] && return 0
    sleep 0.05
  done
  fail "no '$2' (x$3) in $1"
}
make_radio first.img 7510000404 12 10 235 12
make_radio second.img 7510000505 20 7 200 17
cp first.img line.img
"$QN" fleet program template.yaml --port sim:line.img --wait --json </dev/null >line.out 2>line.err &
line=$!
wait_for line.err "done: 7510000404, verified — connect the next radio" 1
touch line.img.absent
wait_for line.err "off the bus; waiting for the next one" 1
cp line.img first.done
cp second.img line.img
rm line.img.absent
wait_for line.err "done: 7510000505, verified — connect the next radio" 1
kill -TERM "$line"
status=0
wait "$line" || status=$?
[ "$status" -eq 143 ] || fail "the production line ended with $status"
python3 - line.out <<'EOF2' || fail "the production line's document"
import json, sys
doc = json.load(open(sys.argv[1]))
assert [(r["serial"], r["result"]) for r in doc["radios"]] == [
    ("7510000404", "verified"), ("7510000505", "verified")], doc["radios"]
EOF2
[ "$(value_of "$(radio_yaml first.done)" serial_number)" = 7510000404 ] || fail "first radio"
y=$(radio_yaml line.img)
[ "$(value_of "$y" serial_number)" = 7510000505 ] || fail "second radio's serial"
[ "$(value_of "$y" tx_mhz 06)" = "147.00000" ] || fail "second radio not programmed"
[ "$(value_of "$y" tx_deviation_level 06)" = 20 ] || fail "second radio's own alignment"
echo "fleet: programmed, verified and read three radios, and two on a production line"
