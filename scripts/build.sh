#!/usr/bin/env bash
# Configures and builds into build/ (or $TARNIX_BUILD_DIR). Extra arguments go to cmake.
#   scripts/build.sh                 everything: the programs, tools, tests and benchmarks
#   scripts/build.sh --release-only  only what `cmake --install` installs (tarnix, tarnix-cli,
#                                    tarnix-sim), as a Release build in build-release/ (or
#                                    $TARNIX_BUILD_DIR), with no tests and no benchmarks
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--release-only" ]; then
  shift
  build=${TARNIX_BUILD_DIR:-$root/build-release}
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF -DTARNIX_FUZZ=OFF "$@" >/dev/null
  cmake --build "$build" --target tarnix tarnix-cli tarnix-sim
  exit
fi
build=${TARNIX_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TARNIX_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build"
