#!/usr/bin/env bash
# The window's automatic mode (the conveyor) as a bench drives it: the program under a
# virtual display, driven by keys through the X server, on tarnix-sim whose chips are swapped
# by its signals (SIGUSR1 takes the chip out, SIGUSR2 puts a blank one in). Three chips get the
# serial numbers 500, 501, 502, in the log and in the chips; a contact that bounces programs
# no chip; after Esc none is; and the window's row for a chip is the command line's row for
# the same chip, image and number, but for the time and the seconds.
# Usage: bash scripts/check-conveyor.sh [build folder]   (default: build/)
set -euo pipefail
# The window titles are Russian: xdotool matches them only under a UTF-8 locale.
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LC_ALL=C.UTF-8
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TARNIX_BUILD_DIR:-$root/build}}
if [ "${2:-}" != "--inside" ]; then
  bash "$root/scripts/setup.sh"
  for tool in "$build/src/app/tarnix" "$build/src/cli/tarnix-cli" "$build/sim/pty/tarnix-sim"; do
    [ -x "$tool" ] || { echo "check-conveyor: $tool not built" >&2; exit 2; }
  done
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build" --inside
fi

work=$(mktemp -d)
sim_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-conveyor: FAIL $*" >&2
  exit 1
}
ok() { echo "check-conveyor: ok   $*"; }

# wait_for <seconds> <command...>: polls the command every 0.05 s until it succeeds.
wait_for() {
  local tries=$(($1 * 20)); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}
rows() { [ -f "$work/window.csv" ] && echo $(($(wc -l <"$work/window.csv") - 1)) || echo 0; }
has_rows() { [ "$(rows)" -ge "$1" ]; }
# empty_reads_since <line> <count>: after that line of the trace, signature reads found no
# chip at least that many times.
empty_reads_since() {
  awk -v n="$1" -v want="$2" 'NR > n { s = s $0 "|" }
    END { k = 0; while ((i = index(s, "out 81|out FF|out FF|out FF|")) > 0) { k++; s = substr(s, i + 1) }
          exit k >= want ? 0 : 1 }' "$work/line.trace"
}
lines() { wc -l <"$work/line.trace"; }

# The image, and the window's settings: serial numbers from 500 at 07F0h, the log, an erase
# before programming, no exit reminder, the image as the recent file.
head -c 1500 /dev/urandom >"$work/fw.bin"
srec_cat "$work/fw.bin" -binary -o "$work/fw.hex" -intel -address-length=2 -obs=16 \
  -line-termination=crlf
export TARNIX_CONFIG_DIR=$work/config
mkdir -p "$TARNIX_CONFIG_DIR"
printf '[Options]\r\nNotEndMessage=1\r\nEraseBeforeWrite=1\r\nPort=COM1\r\n' >"$TARNIX_CONFIG_DIR/Tarnix.ini"
printf '[Serial]\r\nOn=1\r\nMemory=flash\r\nAddress=0x7F0\r\nLength=2\r\nFormat=le\r\nNext=500\r\nStep=1\r\n' \
  >>"$TARNIX_CONFIG_DIR/Tarnix.ini"
printf '[Log]\r\nFile=%s\r\n[Files]\r\n0=%s\r\n' "$work/window.csv" "$work/fw.hex" \
  >>"$TARNIX_CONFIG_DIR/Tarnix.ini"

"$build/sim/pty/tarnix-sim" --chip AT89C2051 --trace "$work/line.trace" >"$work/sim.out" 2>/dev/null &
sim_pid=$!
wait_for 5 test -s "$work/sim.out" || fail "the simulator did not start"
export TARNIX_COM1=$(head -n 1 "$work/sim.out")

QT_QPA_PLATFORM=xcb "$build/src/app/tarnix" >"$work/app.log" 2>&1 &
app_pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Программатор AT89C51/52/55') ||
  fail "no main window: $(cat "$work/app.log")"
main=${main%%$'\n'*}
sleep 0.5
# The image from the recent files: the File menu, its last item.
xdotool mousemove --window "$main" 20 8 click 1
sleep 0.5
xdotool key Up Return
timeout 10 xdotool search --sync --onlyvisible --name 'fw\.hex' >/dev/null || fail "the image did not open"

# Ctrl+Shift+W: the chip in the socket is the first.
xdotool windowfocus --sync "$main"
xdotool key ctrl+shift+w
wait_for 20 has_rows 1 || fail "the first chip was not programmed: $(cat "$work/app.log")"
ok "Ctrl+Shift+W programmed the chip in the socket"

# A bounce: one read of an empty socket, then the chip again. Nothing is programmed.
before=$(lines)
kill -USR1 "$sim_pid"
for _ in $(seq 500); do empty_reads_since "$before" 1 && break; sleep 0.01; done
kill -USR2 "$sim_pid"
sleep 2
[ "$(rows)" = 1 ] || fail "a bouncing contact programmed a chip ($(rows) rows)"
ok "a bouncing contact programmed no chip"

# The next two chips: taken out for good (half a second of empty reads), a new one put in.
for chip in 2 3; do
  before=$(lines)
  kill -USR1 "$sim_pid"
  wait_for 10 empty_reads_since "$before" 4 || fail "the socket was not read empty for chip $chip"
  kill -USR2 "$sim_pid"
  wait_for 20 has_rows "$chip" || fail "chip $chip was not programmed"
done
ok "chips 2 and 3 were programmed after they were put in"

# Esc ends it: nothing more goes to the programmer, not even for a new chip.
xdotool windowfocus --sync "$main"
xdotool key Escape
sleep 1
before=$(lines)
kill -USR1 "$sim_pid"
sleep 1
kill -USR2 "$sim_pid"
sleep 2
[ "$(lines)" = "$before" ] || fail "the programmer heard from the window after Esc: $(tail -n +$((before + 1)) "$work/line.trace" | head)"
[ "$(rows)" = 3 ] || fail "$(rows) rows after Esc"
ok "after Esc nothing was sent and no chip programmed"

# The three rows and what each chip held: its programming run on the line (the byte after each
# cmdData, from address 0) put the number at 07F0h, little-endian.
python3 - "$work/window.csv" "$work/line.trace" <<'PY' || fail "the numbers in the log or the chips"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='')))[1:]
assert [r[7] for r in rows] == ['500', '501', '502'], rows
assert all(r[8] == 'done' and r[9] == '0' for r in rows), rows
runs, run, data = [], None, False
for line in open(sys.argv[2]):
    way, byte = line.split()
    if way != 'in':
        continue
    value = int(byte, 16)
    if run is None:
        if value == 0x07:
            run = []
        continue
    if data:
        run.append(value)
        data = False
    elif value == 0x04:
        data = True
    elif value == 0x05:
        runs.append(run)
        run = None
numbers = [run[0x7F0] | run[0x7F1] << 8 for run in runs]
assert numbers == [500, 501, 502], numbers
PY
ok "the log and the chips hold 500, 501 and 502"

# The window lets the port go; tarnix-cli programs the chip now in the socket with the same
# image and the number 502, on COM1 as the window did: the rows agree but for the time and the
# seconds.
xdotool windowfocus --sync "$main"
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the window did not close"
app_pid=
"$build/src/cli/tarnix-cli" -P COM1 --serial flash:0x7F0:2:le --serial-start 502 \
  --log "$work/cli.csv" write flash "$work/fw.hex" >"$work/cli.out" 2>&1 </dev/null ||
  fail "tarnix-cli: $(cat "$work/cli.out")"
python3 - "$work/window.csv" "$work/cli.csv" <<'PY' || fail "the window's row and tarnix-cli's differ"
import csv, sys
window = list(csv.reader(open(sys.argv[1], newline='')))
cli = list(csv.reader(open(sys.argv[2], newline='')))
assert window[0] == cli[0], (window[0], cli[0])
time, seconds = 0, 10
a = [v for i, v in enumerate(window[-1]) if i not in (time, seconds)]
b = [v for i, v in enumerate(cli[-1]) if i not in (time, seconds)]
assert a == b, (window[-1], cli[-1])
PY
ok "the window's row for chip 502 is tarnix-cli's for the same chip"
echo "check-conveyor: ok"
