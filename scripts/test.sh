#!/usr/bin/env bash
# Builds Tarnix and runs every test. Installs what it needs first.
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  the same suite built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"

if [ "${1:-}" = "--sanitize" ]; then
  export TARNIX_BUILD_DIR=${TARNIX_BUILD_DIR:-$root/build-asan}
  TARNIX_BUILD_TYPE=Debug bash "$root/scripts/build.sh" \
    -DTARNIX_SANITIZE=address,undefined -DTARNIX_BENCH=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
else
  bash "$root/scripts/build.sh"
fi

build=${TARNIX_BUILD_DIR:-$root/build}
# The translation catalogues against the sources (it runs xgettext and msgfmt).
python3 "$root/scripts/catalogues.py" check
# Our Intel HEX files against an independent tool (it runs srec_cat, so it is no ctest test).
bash "$root/scripts/check-hex-roundtrip.sh" "$build/tests/files/tarnix_hexconv"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
# tarnix-cli against tarnix-sim on pseudo-terminals (it starts programs, so it is no ctest test).
bash "$root/scripts/cli-e2e.sh" "$build"
# The programs in English, in Russian and as the locale and Tarnix.ini choose.
bash "$root/scripts/i18n-e2e.sh" "$build"
