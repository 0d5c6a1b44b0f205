#!/usr/bin/env bash
# Static checks: formatting (.clang-format), cppcheck and clang-tidy (.clang-tidy) over our sources.
# clang-tidy needs the compile database and Qt's generated files of a configured build:
#   scripts/static-checks.sh [build dir, default build/]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TARNIX_BUILD_DIR:-$root/build}}
cd "$root"

if ! command -v cppcheck >/dev/null || ! command -v clang-tidy-14 >/dev/null ||
  ! command -v clang-format-14 >/dev/null; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends cppcheck clang-tidy-14 clang-format-14
fi

echo "static-checks: clang-format"
# Every C++ file of ours as .clang-format lays it out; tables that read better by hand say so
# with "clang-format off".
if ! git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run --Werror; then
  echo "static-checks: run clang-format -i on the files above"
  exit 1
fi

echo "static-checks: layers"
# Includes name their layer, and no layer includes one above it.
python3 scripts/check-layers.py

echo "static-checks: cppcheck"
cppcheck -q --enable=warning,performance,portability --std=c++20 --error-exitcode=1 \
  --inline-suppr --suppress=missingIncludeSystem --suppressions-list=scripts/cppcheck.supp \
  -D__linux__ src sim tools

echo "static-checks: clang-tidy"
[ -f "$build/compile_commands.json" ] || { echo "static-checks: configure and build $build first" >&2; exit 2; }
# Our own translation units, less the Windows backend (not compiled here).
mapfile -t sources < <(git ls-files 'src/*.cpp' 'sim/*.cpp' 'tools/*.cpp' | grep -v '/Win32')
printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy-14 -p "$build" --quiet \
  >"$build/clang-tidy.log" 2>/dev/null || true
if grep -E 'error:|warning:' "$build/clang-tidy.log"; then
  echo "static-checks: clang-tidy found problems (full output in $build/clang-tidy.log)"
  exit 1
fi
echo "static-checks: clean"
