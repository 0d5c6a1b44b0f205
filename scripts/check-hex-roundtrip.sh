#!/usr/bin/env bash
# Cross-checks our Intel HEX codec with srec_cat on random images:
#   - every file our writer produces is read by srec_cat (which verifies the checksums) into
#     the same bytes, 0xFF where our writer trimmed;
#   - every file srec_cat writes from an image loads with our reader into the same bytes,
#     whether its lines end in CR LF, LF or CR.
# Usage: check-hex-roundtrip.sh [path to tarnix_hexconv]   (default: build/tests/files/tarnix_hexconv)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-${TARNIX_BUILD_DIR:-$root/build}/tests/files/tarnix_hexconv}
[ -x "$tool" ] || { echo "check-hex-roundtrip: $tool not built" >&2; exit 2; }
command -v srec_cat >/dev/null || bash "$root/scripts/setup.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check <name> <FlashSize> <image file, at most FlashSize bytes>
check() {
  local name=$1 size=$2 image=$3
  # The image as the buffer holds it: padded with 0xFF to 32768 bytes.
  srec_cat "$image" -binary -fill 0xFF 0 32768 -o "$work/full.bin" -binary
  srec_cat "$work/full.bin" -binary -crop 0 "$size" -o "$work/expected.bin" -binary

  "$tool" write "$work/full.bin" "$size" "$work/ours.hex"
  if ! srec_cat "$work/ours.hex" -intel -fill 0xFF 0 "$size" -o "$work/back.bin" -binary \
      || ! cmp -s "$work/back.bin" "$work/expected.bin"; then
    echo "FAIL $name: srec_cat reads our HEX differently"; failures=$((failures + 1))
  fi

  for layout in "-obs=16 -line-termination=crlf" "-obs=32 -line-termination=crlf" \
      "-obs=255 -line-termination=crlf" "-obs=16 -line-termination=nl" "-obs=32 -line-termination=cr"; do
    # shellcheck disable=SC2086
    srec_cat "$work/expected.bin" -binary -o "$work/theirs.hex" -intel -address-length=2 $layout
    "$tool" read "$work/theirs.hex" "$work/loaded.bin"
    srec_cat "$work/loaded.bin" -binary -crop 0 "$size" -o "$work/loaded.cut" -binary
    if ! cmp -s "$work/loaded.cut" "$work/expected.bin"; then
      echo "FAIL $name: our reader loads srec_cat's HEX ($layout) differently"; failures=$((failures + 1))
    fi
  done
}

for size in 1024 2048 4096 8192 20480; do
  for round in 1 2 3; do
    # Random data with random runs of 0xFF, ending at a random place.
    end=$(( (RANDOM * 32768 + RANDOM) % size + 1 ))
    head -c "$end" /dev/urandom > "$work/img.bin"
    gap=$(( RANDOM % end ))
    printf '%*s' $(( RANDOM % 64 )) '' | tr ' ' '\377' | dd of="$work/img.bin" bs=1 seek="$gap" conv=notrunc status=none
    check "size $size round $round" "$size" "$work/img.bin"
  done
done
: > "$work/empty.bin"
check "all 0xFF" 2048 "$work/empty.bin"

if [ "$failures" -ne 0 ]; then
  echo "check-hex-roundtrip: $failures failure(s)"
  exit 1
fi
echo "check-hex-roundtrip: all images agree with srec_cat"
