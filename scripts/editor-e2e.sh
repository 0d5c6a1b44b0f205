#!/usr/bin/env bash
# The hex editor as a user drives it: the real window under a virtual X display on tarnix-sim
# holding the demo image, worked by keys and the mouse through xdotool. Reads the chip, edits
# by clicking and typing, selects with Shift and the arrows, copies, pastes, fills, undoes
# twice and redoes once, selects with a drag and fills that, saves, and compares the saved
# file with the bytes expected; then finds a byte sequence and types over it, compares with
# the chip and steps through the differences with F6 and Shift+F6, and reads the chip again,
# after which undo has nothing left to take back. Needs a display, so it is not part of
# scripts/test.sh. Exits 0 when every check passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_BUILD_DIR:-$root/build}

if [ "${1:-}" != "--inside" ]; then
  bash "$root/scripts/setup.sh" >/dev/null
  if ! command -v xdotool >/dev/null; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xdotool
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TARNIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  cmake --build "$build" --target tarnix tarnix-sim
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside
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
  echo "editor-e2e: FAILED: $*" >&2
  [ -n "${EDITOR_E2E_SHOTS:-}" ] && import -window root "$EDITOR_E2E_SHOTS/failed.png" || true
  exit 1
}

mkdir -p "$work/config"
printf '[Location]\r\nWorkDirectory=%s/\r\n[Options]\r\nNotEndMessage=1\r\n' "$work" \
  >"$work/config/Tarnix.ini"

"$build/sim/pty/tarnix-sim" --chip AT89C2051 --flash "$root/demo/blink.bin" >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 100); do
  [ -s "$work/sim.out" ] && break
  sleep 0.05
done
device=$(head -n 1 "$work/sim.out")

TARNIX_CONFIG_DIR="$work/config" TARNIX_COM1=$device QT_QPA_PLATFORM=xcb \
  "$build/src/app/tarnix" >"$work/app.log" 2>&1 &
app_pid=$!

main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Программатор AT89C51/52/55')
main=${main%%$'\n'*}

settle() { sleep "${1:-0.4}"; }

# With EDITOR_E2E_SHOTS=DIR, pictures of the screen at the steps named.
shot() {
  if [ -n "${EDITOR_E2E_SHOTS:-}" ]; then import -window root "$EDITOR_E2E_SHOTS/$1.png"; fi
}

# Keys go to the main window (without a window manager nobody gives it the focus back when a
# dialog closes).
keys() {
  xdotool windowfocus --sync "$main"
  xdotool key --delay 40 "$@"
  settle
}
# Keys and text go to whatever window has the focus: the dialog just opened.
dialog_type() {
  settle
  xdotool type --delay 20 "$1"
}
dialog_keys() {
  xdotool key --delay 40 "$@"
  settle
}

# Where the bytes are: the hex view's text area as the demo window draws it with the
# default monospace font (7 x 14 pixel cells), its top left at (164, 128) in the window.
view_x=164
view_y=128
cell_w=7
cell_h=14
byte_point() { # row column -> x y of the middle of that byte's hex cell
  echo $((view_x + 4 + (6 + 3 * $2) * cell_w + cell_w)) $((view_y + 4 + $1 * cell_h + cell_h / 2))
}
click_byte() {
  xdotool windowfocus --sync "$main"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(byte_point "$1" "$2") click 1
  settle
}
drag_bytes() { # row column row column
  xdotool windowfocus --sync "$main"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(byte_point "$1" "$2") mousedown 1
  settle 0.2
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(byte_point "$1" $(($2 + 1)))
  settle 0.2
  # shellcheck disable=SC2046
  xdotool mousemove --window "$main" $(byte_point "$3" "$4")
  settle 0.2
  xdotool mouseup 1
  settle
}
go_to() { # hex address
  keys ctrl+g
  dialog_type "$1"
  dialog_keys Return
}
# Types a byte over the one under the cursor: Enter opens the edit box, Enter stores.
type_byte() {
  keys Return
  dialog_type "$1"
  keys Return
}

# Checks the saved file against demo/blink.bin (2 KB, the rest FF) with the changes given as
# ADDRESS=HEX BYTES..., e.g. 0100=020030.
check_file() {
  local file=$1
  shift
  for _ in $(seq 50); do
    [ -s "$file" ] && break
    sleep 0.1
  done
  python3 - "$root/demo/blink.bin" "$file" "$@" <<'EOF' || fail "the saved file is not as expected (see above)"
import sys
demo, saved, *changes = sys.argv[1:]
expected = bytearray(open(demo, 'rb').read().ljust(2048, b'\xff'))
for change in changes:
    address, data = change.split('=')
    at = int(address, 16)
    expected[at:at + len(data) // 2] = bytes.fromhex(data)
got = open(saved, 'rb').read()
if got != bytes(expected):
    print(f'editor-e2e: {saved}: {len(got)} bytes, {len(expected)} expected', file=sys.stderr)
    for at in range(min(len(got), len(expected))):
        if got[at] != expected[at]:
            print(f'  {at:04X}: {got[at]:02X}, expected {expected[at]:02X}', file=sys.stderr)
    sys.exit(1)
EOF
}

settle 1
keys ctrl+r # the chip: the demo program
settle 1

# A click on 0023h, then a byte typed over it: the mouse lands where the script thinks.
click_byte 2 3
type_byte 11

# Shift and the arrows select 0000h-0002h (02 00 30); copy; paste at 0100h.
keys ctrl+Home shift+Right shift+Right
keys ctrl+Insert
go_to 100
keys ctrl+v

# Shift+End selects 0200h-020Fh; the fill window opens on the value; Return fills.
go_to 200
keys shift+End ctrl+shift+f
dialog_type "A5 5A"
dialog_keys Return

# Undo the fill and the paste, redo the paste.
keys ctrl+z ctrl+z ctrl+y

# A drag from 0042h to 0055h, filled with 00.
keys ctrl+Home
drag_bytes 4 2 5 5
keys ctrl+shift+f
dialog_type "00"
dialog_keys Return

# Saved under a new name (the buffer came from the chip).
keys ctrl+s
dialog_type "$work/edited.bin"
dialog_keys Return
check_file "$work/edited.bin" 0023=11 0100=020030 0042=$(printf '00%.0s' $(seq 20))
echo "editor-e2e: select, copy, paste, fill, undo, redo, drag: saved bytes as expected"

# Find 75 81 2F (at 0030h) and type over its first byte.
keys ctrl+f
dialog_type "75 81 2F"
dialog_keys Return
type_byte AA
keys ctrl+s
check_file "$work/edited.bin" 0023=11 0100=020030 0042=$(printf '00%.0s' $(seq 20)) 0030=AA
echo "editor-e2e: find and overwrite: saved bytes as expected"

# Compare with the chip, then step through the red bytes: 0023h, 0030h, 0042h...
keys ctrl+c # the differing bytes turn red; the status bar counts them
settle 1
shot compared
keys ctrl+Home F6 F6
type_byte BB # 0030h, the second difference
keys shift+F6
type_byte CC # back to 0023h
keys ctrl+End F6
type_byte DD # from the last byte round to the first difference, 0023h again
keys ctrl+s  # a compare reads the chip: the buffer no longer stands for the file
dialog_type "$work/stepped.bin"
dialog_keys Return
check_file "$work/stepped.bin" 0100=020030 0042=$(printf '00%.0s' $(seq 20)) 0030=BB 0023=DD
echo "editor-e2e: compare and F6: saved bytes as expected"

# A read puts the chip's bytes in the buffer and starts a new history: undo has nothing.
keys ctrl+r
settle 1
keys ctrl+z ctrl+z
keys ctrl+s
dialog_type "$work/read.bin"
dialog_keys Return
check_file "$work/read.bin"
echo "editor-e2e: after a read undo takes nothing back"

keys alt+F4
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "the program did not close"
fi
app_pid=
echo "editor-e2e: passed"
