#!/usr/bin/env bash
# Makes the Debian package from an already built tree (scripts/package-deb.sh) and checks it
# as a user and a distribution would: lintian without errors, the desktop entry and the
# AppStream metainfo valid, the manual pages rendered without warnings and showing the
# version, the completion answering, and the unpacked programs working: --version, tarnix
# --demo on the unpacked simulator and demo image, and tarnix-cli identifying, writing and
# verifying against the unpacked tarnix-sim. Every file of the package the manual pages, the
# guides and the README name is in it (a reader of the package has no project folder).
# Usage: bash scripts/check-package.sh [build folder]   (default: build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TARNIX_BUILD_DIR:-$root/build}}
started=$(date +%s)

deb=$(bash "$root/scripts/package-deb.sh" "$build" | tail -n 1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(basename "$deb")" = "tarnix_${version}_$(dpkg --print-architecture).deb" ] ||
  { echo "check-package: the package is named $(basename "$deb")" >&2; exit 1; }

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

# lintian: errors fail the run; warnings and notes are shown.
lintian --fail-on error "$deb" ||
  fail "lintian found errors in $deb"
echo "check-package: lintian passed"

tree=$work/tree
dpkg-deb -x "$deb" "$tree"
for f in usr/bin/tarnix usr/bin/tarnix-cli usr/bin/tarnix-sim \
  usr/share/man/man1/tarnix.1.gz usr/share/man/man1/tarnix-cli.1.gz \
  usr/share/man/man1/tarnix-sim.1.gz usr/share/man/ru/man1/tarnix.1.gz \
  usr/share/man/ru/man1/tarnix-cli.1.gz usr/share/man/ru/man1/tarnix-sim.1.gz \
  usr/share/bash-completion/completions/tarnix-cli \
  usr/share/applications/tarnix.desktop usr/share/icons/hicolor/scalable/apps/tarnix.svg \
  usr/share/doc/tarnix/guide.md usr/share/doc/tarnix/guide.ru.md usr/share/doc/tarnix/guide/main.png \
  usr/share/tarnix/demo/blink.hex usr/share/tarnix/demo/blink.bin \
  usr/share/mime/packages/tarnix.xml usr/share/doc/tarnix/copyright \
  usr/share/doc/tarnix/changelog.gz; do
  [ -e "$tree/$f" ] || fail "$f is not in the package"
done
metainfo=$(ls "$tree"/usr/share/metainfo/*.metainfo.xml) || fail "no metainfo in the package"

desktop-file-validate "$tree/usr/share/applications/tarnix.desktop" ||
  fail "the desktop entry is not valid"
appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
  fail "the metainfo is not valid: $(cat "$work/appstream")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names no release $version"
echo "check-package: desktop entry and metainfo valid"

# The English pages in any locale, C (ASCII) included; the Russian ones in a UTF-8 locale.
for page in "$tree"/usr/share/man/man1/*.1.gz "$tree"/usr/share/man/ru/man1/*.1.gz; do
  name=${page#"$tree"/usr/share/man/}
  locales=(C.UTF-8)
  [[ $name == man1/* ]] && locales+=(C)
  for locale in "${locales[@]}"; do
    env -u LANGUAGE -u LANG LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" >"$work/page" \
      2>"$work/warnings" || fail "man cannot show $name under $locale"
    [ -s "$work/warnings" ] && fail "$name under $locale: $(cat "$work/warnings")"
    grep -q "Tarnix $version" "$work/page" || fail "$name does not show $version"
  done
done
echo "check-package: the manual pages render without warnings, the English ones under C too"

named=$( (for page in "$tree"/usr/share/man/man1/*.1.gz "$tree"/usr/share/man/ru/man1/*.1.gz; do
  zcat "$page"; done
  cat "$tree/usr/share/doc/tarnix/guide.md" "$tree/usr/share/doc/tarnix/guide.ru.md" \
    "$tree/usr/share/doc/tarnix/README.md") |
  sed 's/\\-/-/g' | grep -o '/usr/share/\(doc/\)\?tarnix[A-Za-z0-9_./-]*' | sed 's/[.]$//' | sort -u)
for path in $named; do
  [ -e "$tree$path" ] || fail "the documents name $path, which the package does not hold"
done
echo "check-package: the $(wc -w <<<"$named") files of the package the documents name are in it"

# The unpacked programs: nothing of the user's configuration, no display for the window.
export TARNIX_CONFIG_DIR=$work/config
mkdir -p "$TARNIX_CONFIG_DIR"
bin=$tree/usr/bin
for program in tarnix tarnix-cli tarnix-sim; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/$program" --version) ||
    fail "$program --version failed"
  [ "$said" = "$program $version" ] || fail "$program --version says \"$said\""
done
# Both languages are inside the programs: no file beside them.
for program in tarnix tarnix-cli tarnix-sim; do
  # Taken whole, then cut: head leaving early would end the program with SIGPIPE.
  english=$(env -u LANGUAGE LANG=en_US.UTF-8 "$bin/$program" --help) || fail "$program --help failed"
  russian=$(env -u LANGUAGE LANG=C.UTF-8 "$bin/$program" --help) || fail "$program --help failed"
  english=${english%%$'\n'*}
  russian=${russian%%$'\n'*}
  [[ $english == "Usage: $program "* && $russian == "Использование: $program "* ]] ||
    fail "$program --help says \"$english\" in English and \"$russian\" in Russian"
done
# tarnix --demo from the unpacked package (no display: Qt's offscreen platform): the simulator
# beside it with the demo image of the package, ended with the window.
QT_QPA_PLATFORM=offscreen "$bin/tarnix" --demo >"$work/demo.out" 2>&1 </dev/null &
demo_app=$!
demo_sim=
for _ in $(seq 100); do
  demo_sim=$(pgrep -P "$demo_app" -f tarnix-sim) && grep -q "tarnix-sim: AT89C2051" "$work/demo.out" && break
  sleep 0.1
done
[ -n "$demo_sim" ] || fail "tarnix --demo started no simulator: $(cat "$work/demo.out")"
grep -qF "$tree/usr/share/tarnix/demo/blink.bin" "/proc/$demo_sim/cmdline" ||
  fail "the demo's simulator is not the package's: $(tr '\0' ' ' <"/proc/$demo_sim/cmdline")"
kill -TERM "$demo_app"
wait "$demo_app" || fail "tarnix --demo did not end cleanly on SIGTERM"
for _ in $(seq 50); do kill -0 "$demo_sim" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo_sim" 2>/dev/null && fail "the demo's simulator outlived the window"
echo "check-package: tarnix --demo ran the unpacked simulator with the package's demo image"
"$bin/tarnix-sim" --chip AT89C2051 >"$work/sim.out" 2>/dev/null &
sim_pid=$!
for _ in $(seq 100); do
  [ -s "$work/sim.out" ] && break
  sleep 0.05
done
port=$(head -n 1 "$work/sim.out")
[ -n "$port" ] || fail "the unpacked tarnix-sim gave no device"
image=$tree/usr/share/tarnix/demo/blink.hex
# Taken whole: grep -q leaving early would end tarnix-cli with SIGPIPE.
identified=$("$bin/tarnix-cli" -P "$port" -q identify 2>&1) ||
  fail "the unpacked tarnix-cli does not identify the simulated chip: $identified"
grep -qx 'chip: AT89C2051' <<<"$identified" || fail "the unpacked tarnix-cli says: $identified"
"$bin/tarnix-cli" -P "$port" -q write flash "$image" || fail "write flash failed"
"$bin/tarnix-cli" -P "$port" -q verify flash "$image" || fail "verify flash failed"
echo "check-package: the unpacked tarnix-cli identified, wrote and verified on the unpacked tarnix-sim"

# Bash completion, sourced as bash-completion loads it, answering what a user types.
mkdir -p "$work/files/sub"
touch "$work/files/"{fw.hex,ee.eep,notes.txt}
printf '#!/bin/sh\necho "/dev/ttyUSB7 FTDI"\necho "/dev/ttyACM3 CDC"\n' >"$work/fake-cli"
chmod +x "$work/fake-cli"
(
  cd "$work/files"
  source /usr/share/bash-completion/bash_completion
  source "$tree/usr/share/bash-completion/completions/tarnix-cli"
  complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tarnix_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
  }
  expect() {
    local want=$1
    shift
    local got
    got=$(complete_words "$@")
    [ "$got" = "$want" ] || { echo "check-package: completing \"$*\" gave \"$got\", not \"$want\"" >&2; exit 1; }
  }
  expect "read read-bits " tarnix-cli -q rea
  expect "--no-erase --no-verify " tarnix-cli --no-
  expect 'AT90S1200\(A\) ' tarnix-cli -c AT90S12
  expect "eeprom flash " tarnix-cli write ""
  expect "fw.hex sub " tarnix-cli write flash ""
  expect "ee.eep fw.hex sub " tarnix-cli verify eeprom ""
  expect "LB2 LB3 " tarnix-cli lock LB1 ""
  expect "hex " tarnix-cli --format h
  expect "/dev/ttyUSB7 " "$work/fake-cli" -P /dev/ttyU
  expect "--serial --serial-file --serial-start --serial-step " tarnix-cli --seri
  expect "fw.hex sub " tarnix-cli --serial eeprom:0x10:2 --log x.csv checksum flash ""
)
echo "check-package: bash completion answers"
echo "check-package: ok ($deb, $(($(date +%s) - started)) s)"
