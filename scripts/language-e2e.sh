#!/usr/bin/env bash
# The window's language as a user meets it: the real window under a virtual X display on
# tarnix-sim, driven by keys and clicks through xdotool. Under LANG=en_US.UTF-8 (not installed
# here) the title and every window reached from the menus and keys (identification, settings,
# about, help, find, fill, go to address, the blank check, the exit reminder) have English
# titles with no Cyrillic; with LANG unset, C.UTF-8, C and POSIX the title is the Russian one
# exactly; Language=ru in Tarnix.ini wins over LANG=en_US.UTF-8; the «Язык / Language» menu
# switches the open window at once, and the choice is saved and holds at the next start.
# Needs a display, so it is not part of scripts/test.sh. Exits 0 when every check passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_BUILD_DIR:-$root/build}

if [ "${1:-}" != "--inside" ]; then
  bash "$root/scripts/setup.sh" >/dev/null
  if ! command -v xdotool >/dev/null; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xdotool
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TARNIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  cmake --build "$build" --target tarnix tarnix-sim
  # xdotool matches names with Cyrillic only under a UTF-8 locale.
  LC_ALL=C.UTF-8 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside
fi

work=$(mktemp -d)
sim_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

checks=0
fail() {
  echo "language-e2e: FAILED: $*" >&2
  [ -n "${LANGUAGE_E2E_SHOTS:-}" ] && import -window root "$LANGUAGE_E2E_SHOTS/failed.png" || true
  exit 1
}
pass() {
  checks=$((checks + 1))
  echo "language-e2e: $*"
}
settle() { sleep "${1:-0.4}"; }

"$build/sim/pty/tarnix-sim" --chip AT89C51 >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 100); do
  [ -s "$work/sim.out" ] && break
  sleep 0.05
done
device=$(head -n 1 "$work/sim.out")

ini=$work/config/Tarnix.ini
# A fresh configuration: the reminder stays on (it is one of the windows to see).
fresh_ini() { # [Language= value]
  mkdir -p "$work/config"
  printf '[Location]\r\nWorkDirectory=%s/\r\n[Options]\r\n' "$work" >"$ini"
  if [ -n "${1:-}" ]; then printf 'Language=%s\r\n' "$1" >>"$ini"; fi
}

# Starts the window with the environment given (env's arguments) and prints its id.
main=
start() {
  (
    unset LANG LANGUAGE LC_ALL LC_MESSAGES
    exec env "$@" TARNIX_CONFIG_DIR="$work/config" TARNIX_COM1="$device" QT_QPA_PLATFORM=xcb \
      "$build/src/app/tarnix" >>"$work/app.log" 2>&1
  ) &
  app_pid=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app_pid" --name . 2>/dev/null) ||
    fail "no window for $*"
  main=${main%%$'\n'*}
  settle 0.6
}
title() { xdotool getwindowname "$1"; }
has_cyrillic() { LC_ALL=C.UTF-8 grep -qP '[\x{0400}-\x{04FF}]' <<<"$1"; }

# Waits for a window of the program other than the main one to show; prints its id.
other_window() {
  local id
  for _ in $(seq 50); do
    for id in $(xdotool search --onlyvisible --pid "$app_pid" --name . 2>/dev/null); do
      [ "$id" != "$main" ] && {
        echo "$id"
        return
      }
    done
    sleep 0.1
  done
  return 1
}
# Presses keys in the main window, then checks the title of the window they open (it must be
# the one given, with no Cyrillic) and closes it with the keys given last.
expect_window() { # expected-title close-keys keys...
  local expected=$1 close=$2 id name
  shift 2
  xdotool windowfocus --sync "$main"
  xdotool key --delay 40 "$@"
  id=$(other_window) || fail "no window after $*"
  name=$(title "$id")
  has_cyrillic "$name" && fail "the window after $* is titled «$name»"
  [ "$name" = "$expected" ] || fail "the window after $* is titled «$name», not «$expected»"
  xdotool windowfocus --sync "$id"
  xdotool key --delay 40 $close
  for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$app_pid" --name . 2>/dev/null | grep -qx "$id" || break
    sleep 0.1
  done
  pass "English: $* opens «$name»"
}
quit() {
  xdotool windowfocus --sync "$main"
  xdotool key alt+F4
  local id
  if id=$(other_window); then # the exit reminder
    [ "$(title "$id")" = "${1:-Closing}" ] || fail "the exit reminder is titled «$(title "$id")»"
    xdotool windowfocus --sync "$id"
    xdotool key Return
  fi
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not close"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# English under an English locale that is not installed.
fresh_ini
start LANG=en_US.UTF-8
[ "$(title "$main")" = "AT89C51/52/55 Programmer" ] || fail "English title is «$(title "$main")»"
pass "LANG=en_US.UTF-8: title «$(title "$main")»"
expect_window "Identification" Return ctrl+i
expect_window "Settings" Escape alt+s Down Return
expect_window "About" Escape alt+h Return
expect_window "Help" Escape F1
expect_window "Find and Replace" Escape ctrl+f
expect_window "Go to Address" Escape ctrl+g
expect_window "Fill" Escape ctrl+shift+f
expect_window "Blank check" Return alt+c Up Up Return
settle 1
quit Closing
pass "English: the exit reminder is «Closing»"

for environment in "" LANG=C.UTF-8 LANG=C LC_ALL=POSIX; do
  fresh_ini
  start $environment
  [ "$(title "$main")" = "Программатор AT89C51/52/55" ] ||
    fail "${environment:-no LANG}: title «$(title "$main")»"
  pass "${environment:-no LANG}: title «Программатор AT89C51/52/55»"
  quit "Завершение работы"
done

fresh_ini ru
start LANG=en_US.UTF-8
[ "$(title "$main")" = "Программатор AT89C51/52/55" ] || fail "Language=ru: title «$(title "$main")»"
pass "Language=ru over LANG=en_US.UTF-8: Russian"
quit "Завершение работы"

# The menu: «Настройки» (the fourth on the bar) → «Язык / Language» → English, in a Russian
# window; the open window turns English at once.
fresh_ini
start LANG=C.UTF-8
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 230 8 click 1
settle
xdotool key --delay 60 Down Down Down Right Down Down Return
for _ in $(seq 30); do
  [ "$(title "$main")" = "AT89C51/52/55 Programmer" ] && break
  sleep 0.1
done
[ "$(title "$main")" = "AT89C51/52/55 Programmer" ] ||
  fail "after the menu's English the title is «$(title "$main")»"
tr -d '\r' <"$ini" | grep -qx 'Language=en' || fail "Language=en not saved: $(tr '\r\n' '  ' <"$ini")"
pass "menu: English at once, Language=en saved"
if [ -n "${LANGUAGE_E2E_SHOTS:-}" ]; then import -window "$main" "$LANGUAGE_E2E_SHOTS/switched.png"; fi
expect_window "Settings" Escape alt+s Down Return
quit Closing
start LANG=C.UTF-8
[ "$(title "$main")" = "AT89C51/52/55 Programmer" ] || fail "the saved English did not hold"
pass "menu: English holds at the next start under LANG=C.UTF-8"
# And back to Auto: the environment's Russian.
xdotool windowfocus --sync "$main"
xdotool mousemove --window "$main" 120 8 click 1 # «Settings» is narrower in English
settle
xdotool key --delay 60 Down Down Down Right Return
for _ in $(seq 30); do
  [ "$(title "$main")" = "Программатор AT89C51/52/55" ] && break
  sleep 0.1
done
[ "$(title "$main")" = "Программатор AT89C51/52/55" ] || fail "Auto gave «$(title "$main")»"
tr -d '\r' <"$ini" | grep -qx 'Language=auto' || fail "Language=auto not saved"
pass "menu: Auto gives the environment's Russian at once, Language=auto saved"
quit "Завершение работы"

echo "language-e2e: passed ($checks checks)"
