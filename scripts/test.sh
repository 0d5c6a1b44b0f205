#!/usr/bin/env bash
# Builds Tarnix and runs every test. Installs what it needs first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${TARNIX_BUILD_DIR:-$root/build}" --output-on-failure -j"$(nproc)"
