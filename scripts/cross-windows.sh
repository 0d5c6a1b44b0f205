#!/usr/bin/env bash
# Cross-compiles the core (platform with the Win32 serial backend, chip, link, files,
# configuration, commands, simulator without the pty part) and tarnix-cli for Windows with
# MinGW-w64. scripts/windows-tests.sh also runs them under Wine. The Qt user interface is built on Windows itself; see
# docs/windows.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_WIN_BUILD_DIR:-$root/build-mingw}

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v msgfmt >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    g++-mingw-w64-x86-64-posix cmake ninja-build gettext
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTARNIX_GUI=OFF -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF >/dev/null
targets=(tarnix_platform tarnix_chip tarnix_link tarnix_files tarnix_sim tarnix_config tarnix_ops
  tarnix-port-check)
if ninja -C "$build" -t targets all | grep '^tarnix-cli: phony' >/dev/null; then targets+=(tarnix-cli); fi
cmake --build "$build" --target "${targets[@]}"
echo "cross-windows: the core builds for Windows"
