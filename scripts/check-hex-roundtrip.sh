#!/usr/bin/env bash
# Cross-checks our Intel HEX and S-record codecs with srec_cat on random images with holes:
#   - every file our writers produce (HEX and S-record) is read by srec_cat (which verifies the
#     checksums) into the same bytes, 0xFF where our writer trimmed;
#   - every file srec_cat writes from an image loads with our readers into the same bytes:
#     HEX with 16-bit addresses whether its lines end in CR LF, LF or CR, HEX in srec_cat's
#     default layout (an extended linear address record first), with -address-length=4 and
#     with extended segment addresses, and S-records with 16-, 24- and 32-bit addresses;
#   - files whose extended addresses put data above the 32 KB image load as larger than it
#     (their extent), with nothing wrapped round into the image.
# Usage: check-hex-roundtrip.sh [path to tarnix_hexconv]   (default: build/tests/files/tarnix_hexconv)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${1:-${TARNIX_BUILD_DIR:-$root/build}/tests/files/tarnix_hexconv}
[ -x "$tool" ] || { echo "check-hex-roundtrip: $tool not built" >&2; exit 2; }
command -v srec_cat >/dev/null || bash "$root/scripts/setup.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# srec_cat with its warnings (no start address, an empty image) shown only when it fails.
quiet_srec_cat() {
  srec_cat "$@" 2>"$work/srec_cat.err" || { cat "$work/srec_cat.err" >&2; return 1; }
}

# loads <read|read-srec> <file> <name> <FlashSize>: our reader's image of the file, cut to
# FlashSize, must be expected.bin.
loads() {
  local mode=$1 file=$2 name=$3 size=$4
  if ! "$tool" "$mode" "$file" "$work/loaded.bin" >/dev/null; then
    fail "$name: our reader refuses it"; return
  fi
  srec_cat "$work/loaded.bin" -binary -crop 0 "$size" -o "$work/loaded.cut" -binary
  cmp -s "$work/loaded.cut" "$work/expected.bin" || fail "$name: our reader loads it differently"
}

# check <name> <FlashSize> <image file, at most FlashSize bytes>
check() {
  local name=$1 size=$2 image=$3
  # The image as the buffer holds it: padded with 0xFF to 32768 bytes.
  srec_cat "$image" -binary -fill 0xFF 0 32768 -o "$work/full.bin" -binary
  srec_cat "$work/full.bin" -binary -crop 0 "$size" -o "$work/expected.bin" -binary
  # The same with its 0xFF bytes left out, so srec_cat's files have holes.
  srec_cat "$work/expected.bin" -binary -unfill 0xFF 1 -o "$work/holes.srec"

  "$tool" write "$work/full.bin" "$size" "$work/ours.hex"
  if ! srec_cat "$work/ours.hex" -intel -fill 0xFF 0 "$size" -o "$work/back.bin" -binary \
      || ! cmp -s "$work/back.bin" "$work/expected.bin"; then
    fail "$name: srec_cat reads our HEX differently"
  fi
  "$tool" write-srec "$work/full.bin" "$size" "$work/ours.s19"
  if ! srec_cat "$work/ours.s19" -motorola -fill 0xFF 0 "$size" -o "$work/back.bin" -binary \
      || ! cmp -s "$work/back.bin" "$work/expected.bin"; then
    fail "$name: srec_cat reads our S-records differently"
  fi

  for layout in "-address-length=2 -obs=16 -line-termination=crlf" \
      "-address-length=2 -obs=32 -line-termination=crlf" \
      "-address-length=2 -obs=255 -line-termination=crlf" \
      "-address-length=2 -obs=16 -line-termination=nl" \
      "-address-length=2 -obs=32 -line-termination=cr" \
      "" "-address-length=4" "-address-length=3" "-address-length=4 -line-termination=nl"; do
    # shellcheck disable=SC2086
    quiet_srec_cat "$work/holes.srec" -o "$work/theirs.hex" -intel $layout
    loads read "$work/theirs.hex" "$name: srec_cat's HEX (-intel $layout)" "$size"
  done
  for layout in "-address-length=2" "-address-length=3" "-address-length=4" \
      "-address-length=2 -line-termination=crlf" "-address-length=4 -obs=250 -line-termination=cr"; do
    # shellcheck disable=SC2086
    quiet_srec_cat "$work/holes.srec" -o "$work/theirs.srec" -motorola $layout
    loads read-srec "$work/theirs.srec" "$name: srec_cat's S-records (-motorola $layout)" "$size"
  done
}

for size in 1024 2048 4096 8192 20480 32768; do
  for round in 1 2 3; do
    # Random data with random runs of 0xFF, ending at a random place.
    end=$(( (RANDOM * 32768 + RANDOM) % size + 1 ))
    head -c "$end" /dev/urandom > "$work/img.bin"
    for _ in 1 2 3; do
      gap=$(( RANDOM % end ))
      printf '%*s' $(( RANDOM % 64 )) '' | tr ' ' '\377' | dd of="$work/img.bin" bs=1 seek="$gap" conv=notrunc status=none
    done
    check "size $size round $round" "$size" "$work/img.bin"
  done
done
: > "$work/empty.bin"
check "all 0xFF" 2048 "$work/empty.bin"

# above <name> <mode> <file> <extent> <low image>: our reader reports the extent and loads
# only the data below 32 KB.
above() {
  local name=$1 mode=$2 file=$3 extent=$4 low=$5
  local said
  if ! said=$("$tool" "$mode" "$file" "$work/loaded.bin"); then
    fail "$name: our reader refuses it"; return
  fi
  [ "$said" = "extent $extent" ] || fail "$name: $said, not extent $extent"
  srec_cat "$low" -binary -fill 0xFF 0 32768 -o "$work/low.bin" -binary
  cmp -s "$work/loaded.bin" "$work/low.bin" || fail "$name: data above 32 KB wrapped into the image"
}

# Data above the image: a random block at 0x10000 (extended linear address 0001) or at 0x8000
# (extended segment address 0800), alone and after 256 bytes at address 0.
head -c 300 /dev/urandom > "$work/block.bin"
head -c 256 /dev/urandom > "$work/base.bin"
: > "$work/none.bin"
for at in 0x8000 0x10000 0x12345; do
  srec_cat "$work/block.bin" -binary -offset "$at" -o "$work/high.hex" -intel
  above "HEX at $at" read "$work/high.hex" $((at + 300)) "$work/none.bin"
  srec_cat "$work/block.bin" -binary -offset "$at" -o "$work/high.hex" -intel -address-length=3
  above "HEX at $at, segments" read "$work/high.hex" $((at + 300)) "$work/none.bin"
  srec_cat "$work/base.bin" -binary "$work/block.bin" -binary -offset "$at" -o "$work/both.hex" -intel
  above "HEX at 0 and $at" read "$work/both.hex" $((at + 300)) "$work/base.bin"
  srec_cat "$work/base.bin" -binary "$work/block.bin" -binary -offset "$at" -o "$work/both.srec" -motorola
  above "S-records at 0 and $at" read-srec "$work/both.srec" $((at + 300)) "$work/base.bin"
done
grep -q '^:020000040001F9' "$work/both.hex" || fail "srec_cat wrote no extended linear address 0001"

if [ "$failures" -ne 0 ]; then
  echo "check-hex-roundtrip: $failures failure(s)"
  exit 1
fi
echo "check-hex-roundtrip: all images agree with srec_cat"
