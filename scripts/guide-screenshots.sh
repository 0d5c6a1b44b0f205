#!/usr/bin/env bash
# Makes the pictures of the user guide (docs/guide/*.png) from the real program: runs it under
# a virtual X display on tarnix-sim holding the demo image, drives it with keys and clicks
# through xdotool and photographs the windows with ImageMagick. Run it again after a change
# to the windows; it builds what is missing. An argument names another output directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_BUILD_DIR:-$root/build}

if [ "${1:-}" != "--inside" ]; then
  out=$(realpath -m "${1:-$root/docs/guide}")
  bash "$root/scripts/setup.sh"
  if ! command -v xdotool >/dev/null; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xdotool
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TARNIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  cmake --build "$build" --target tarnix tarnix-sim tarnix-screenshots
  mkdir -p "$out"
  # The windows drawn on their own, for the ones the session below does not reach.
  shots=$(mktemp -d)
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tools/screenshots/tarnix-screenshots" "$shots"
  cp "$shots/noport.png" "$out/noport.png"
  cp "$shots/main-eeprom.png" "$out/eeprom.png"
  rm -rf "$shots"
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$out"
fi

out=$2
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

# A first run with the file dialogs in the demo folder and the window at a known place.
mkdir -p "$work/config"
printf '[Location]\r\nWorkDirectory=%s/demo/\r\n[Position]\r\nState=UserDefined\r\nTop=10\r\nLeft=10\r\nWidth=693\r\nHeight=435\r\n' \
  "$root" >"$work/config/Tarnix.ini"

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

settle() { sleep "${1:-0.6}"; }

# Keys go to the main window.
keys() {
  xdotool windowfocus --sync "$main"
  xdotool key --delay 40 "$@"
  settle
}

# The window that has the focus, i.e. the dialog the last action opened.
focused() { xdotool getwindowfocus; }

shot_window() { # file [window]
  import -window "${2:-$main}" "$out/$1"
  echo "guide-screenshots: $1"
}

# The screen around the main window: menus are windows of their own.
shot_menu() { # file height
  eval "$(xdotool getwindowgeometry --shell "$main")"
  import -window root -crop "${WIDTH}x${2}+${X}+${Y}" +repage "$out/$1"
  echo "guide-screenshots: $1"
}

# Opens a menu of the menu bar by a click on its title (x within the window).
open_menu() {
  xdotool windowfocus --sync "$main"
  xdotool mousemove --window "$main" "$1" 8 click 1
  settle
  xdotool mousemove 1000 760 # the pointer away, so no item is highlighted by hovering
  settle 0.2
}

settle 1
shot_window main.png

keys ctrl+i
shot_window identify.png "$(focused)"
xdotool key Return
settle

keys ctrl+r
shot_window read.png

# A selection of the demo program, 0030h-005Fh, and its checksum in the status bar.
keys ctrl+g
xdotool type --delay 20 "30"
xdotool key Return
settle
keys shift+Down shift+Down shift+End
shot_window selection.png
keys Right

open_menu 76
xdotool key Down
settle 0.3
shot_menu menu-edit.png 330
xdotool key Escape
settle

open_menu 147
xdotool key Down
settle 0.3
shot_menu menu-chip.png 200
xdotool key Escape
settle

open_menu 228
xdotool key Down Right
settle
shot_menu menu-port.png 140
xdotool key Escape Escape Escape
settle

# Open demo/blink.hex as Intel HEX: the file type list decides the format.
keys ctrl+o
xdotool key --delay 60 Tab Down shift+Tab
xdotool type --delay 10 "blink.hex"
xdotool key Return
settle

keys ctrl+c
shot_window compare.png

keys ctrl+e
shot_window erase.png "$(focused)"
xdotool key Return
settle
keys ctrl+w
keys ctrl+c
shot_window programmed.png

open_menu 228
xdotool key Down Down Return
settle
shot_window options.png "$(focused)"
xdotool key Escape
settle

keys alt+F4
shot_window warning.png "$(focused)"
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "guide-screenshots: the program did not close" >&2
  exit 1
fi
app_pid=
echo "guide-screenshots: $out"
