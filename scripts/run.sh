#!/usr/bin/env bash
# Runs Tarnix on the simulated programmer: installs and builds what is missing, starts
# tarnix-sim on a pseudo-terminal with an AT89C2051 holding the demo program
# (demo/blink.bin) and points COM1 at it. demo/blink.hex differs from it in one byte.
# Arguments go to the simulator, e.g. `bash scripts/run.sh --chip AT90S2313 --pace`.
# Without the GUI built, identifies the simulated chip through the serial layer instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"

sim_out=$(mktemp)
sim_pid=
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
  rm -f "$sim_out"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$build/sim/pty/tarnix-sim" --chip AT89C2051 --flash "$root/demo/blink.bin" "$@" >"$sim_out" &
sim_pid=$!

# The first line of its output is the device to use.
for _ in $(seq 200); do
  [ "$(wc -l <"$sim_out")" -ge 1 ] && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "run: the simulator did not start" >&2
    exit 1
  fi
  sleep 0.05
done
device=$(head -n 1 "$sim_out")
if [ -z "$device" ]; then
  echo "run: the simulator gave no device" >&2
  exit 1
fi
export TARNIX_COM1=$device
echo "run: simulated programmer on $device (COM1), an AT89C2051 holding demo/blink.bin"
echo "run: try Микросхема > Идентификация and Прочитать, then Файл > Открыть $root/demo/blink.hex and Микросхема > Сравнить (docs/guide.md)"

if [ -x "$build/src/app/tarnix" ]; then
  "$build/src/app/tarnix"
else
  "$build/tools/identify/tarnix-identify" COM1
fi
