#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each one for a while
# from its seed corpus. Usage: scripts/fuzz.sh [seconds per target, default 30]
# A longer hunt: scripts/fuzz.sh 3600. Any finding fails the script; the crashing input is
# left in build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${TARNIX_FUZZ_BUILD_DIR:-$root/build-fuzz}

if ! command -v clang++-14 >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed'; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang-14 libclang-rt-14-dev
fi

CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARNIX_FUZZ=ON -DTARNIX_GUI=OFF -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF >/dev/null
cmake --build "$build"

mkdir -p "$build/findings"
status=0
for exe in $(find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort); do
  name=$(basename "$exe"); name=${name#fuzz_}
  seeds=$(find "$root/fuzz" -type d -path "*/corpus/$name" | head -n 1)
  work="$build/corpus-work/$name"
  mkdir -p "$work"
  [ -n "$seeds" ] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
  echo "fuzz: $name for ${seconds}s"
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/findings/$name-" -print_final_stats=0 "$work" >"$build/$name.log" 2>&1; then
    echo "fuzz: $name FOUND A PROBLEM:"; tail -n 40 "$build/$name.log"; status=1
  else
    tail -n 1 "$build/$name.log"
  fi
done
exit $status
