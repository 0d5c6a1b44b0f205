#!/usr/bin/env bash
# Draws every window of the program into docs/screenshots/ under a virtual X display, so the
# layout can be checked for clipped text. Builds the program first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_BUILD_DIR:-$root/build}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TARNIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" --target tarnix-screenshots
out=${1:-$root/docs/screenshots}
mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tools/screenshots/tarnix-screenshots" "$out"
echo "screenshots: $out"
ls "$out"
