#!/usr/bin/env bash
# Installs Tarnix into a temporary prefix and tries it as a new user would: the installed
# program starts under a virtual display on the installed simulator, writes Tarnix.ini into
# ~/.config/tarnix (HOME is a fresh directory) and, started again, reads it back; a pointer
# click on "Прервать" stops a read on a simulator paced at the real line speed. Then what a
# newcomer meets: `tarnix --demo` on the installed simulator and demo image, `tarnix FILE` with
# S-records named .hex, and the other serial devices named after the programmer's silence.
# Usage: bash scripts/check-install.sh [prefix]
set -euo pipefail
# The window titles checked are the Russian ones, the language of no locale; C.UTF-8, which
# every glibc has, gives them, and xdotool matches them only under a UTF-8 locale.
unset LANGUAGE
export LC_ALL=C.UTF-8
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_BUILD_DIR:-$root/build}

if [ "${1:-}" != "--inside" ]; then
  prefix=$(realpath -m "${1:-$(mktemp -d)/prefix}")
  bash "$root/scripts/setup.sh"
  if ! command -v xdotool >/dev/null; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xdotool
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TARNIX_BUILD_TYPE:-RelWithDebInfo} >/dev/null
  cmake --build "$build" --target tarnix tarnix-sim tarnix-cli
  cmake --install "$build" --prefix "$prefix" >/dev/null
  for f in bin/tarnix bin/tarnix-sim bin/tarnix-cli share/man/man1/tarnix-cli.1 \
    share/man/man1/tarnix.1 share/man/man1/tarnix-sim.1 \
    share/bash-completion/completions/tarnix-cli share/zsh/vendor-completions/_tarnix-cli \
    share/applications/tarnix.desktop share/metainfo/io.github.tarnix.Tarnix.metainfo.xml \
    share/icons/hicolor/scalable/apps/tarnix.svg share/doc/tarnix/guide.md \
    share/doc/tarnix/guide.ru.md \
    share/tarnix/demo/blink.bin; do
    [ -e "$prefix/$f" ] || { echo "check-install: $f is not installed" >&2; exit 1; }
  done
  grep -qx 'Exec=tarnix %f' "$prefix/share/applications/tarnix.desktop"
  echo "check-install: installed into $prefix"
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$prefix"
fi

prefix=$2
work=$(mktemp -d)
sim_pid=
paced_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  [ -n "$paced_pid" ] && kill "$paced_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

# A new user: an empty home, nothing in the environment that moves the configuration.
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_CONFIG_HOME TARNIX_CONFIG_DIR
ini=$HOME/.config/tarnix/Tarnix.ini

"$prefix/bin/tarnix-sim" --flash "$prefix/share/tarnix/demo/blink.bin" >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 100); do
  [ -s "$work/sim.out" ] && break
  sleep 0.05
done
export TARNIX_COM1=$(head -n 1 "$work/sim.out")
[ -n "$TARNIX_COM1" ] || fail "the simulator gave no device"
# The installed command line finds the demo chip on COM1 before the window takes the port.
# (The output is taken whole: grep -q leaving early would end tarnix-cli with SIGPIPE.)
identified=$("$prefix/bin/tarnix-cli" -q identify 2>&1) \
  || fail "tarnix-cli does not identify the simulated chip: $identified"
grep -qx 'chip: AT89C2051' <<<"$identified" || fail "tarnix-cli identifies another chip: $identified"

main=
start_program() {
  QT_QPA_PLATFORM=xcb "$prefix/bin/tarnix" >>"$work/app.log" 2>&1 &
  app_pid=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Программатор AT89C51/52/55') ||
    fail "no main window; the program said: $(cat "$work/app.log")"
  main=${main%%$'\n'*}
  sleep 0.5
}

# Closes through the menu's Alt+F4, as a user does; the exit reminder, when shown, gets OK
# (with no-reminder it must not show).
close_program() {
  xdotool windowfocus --sync "$main"
  xdotool key alt+F4
  sleep 0.5
  if reminder=$(xdotool search --onlyvisible --name '^Завершение работы$' 2>/dev/null); then
    [ "${1:-}" = no-reminder ] && fail "the exit reminder came although the file switches it off"
    xdotool windowfocus --sync "${reminder%%$'\n'*}"
    xdotool key Return
  fi
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not close"
  wait "$app_pid" || fail "the program ended with an error"
  app_pid=
}

# First start: the defaults are written into the user's configuration directory.
start_program
close_program
[ -f "$ini" ] || fail "no $ini after the first run"
[ -e "$prefix/bin/Tarnix.ini" ] && fail "the installed program wrote beside itself"
grep -q '^Port=COM1' "$ini" || fail "the port in use was not saved: $(cat "$ini")"
echo "check-install: the first run wrote $ini"

# Second start reads it: the reminder switched off, a recent file and a window place (the
# program restores the place when it has recent files), all set by hand.
sed -i 's/^Left=.*/Left=123/; s/^Top=.*/Top=45/; s/^NotEndMessage=.*/NotEndMessage=1/' "$ini"
printf '[Files]\r\n0=%s\r\n' "$prefix/share/tarnix/demo/blink.hex" >>"$ini"
start_program
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$X" = 123 ] && [ "$Y" = 45 ] || fail "the window is at $X,$Y, not where $ini puts it"
close_program no-reminder
grep -q '^NotEndMessage=1' "$ini" || fail "the option did not survive the second run"
grep -q "^0=$prefix/share/tarnix/demo/blink.hex" "$ini" || fail "the recent file did not survive"
echo "check-install: the second run read it back (window at $X,$Y, no exit reminder, the recent file kept)"
# The stop button takes a real pointer click: a read of an AT89C55 at the real line speed
# (about 11 s) is stopped by a click on "Прервать" through the X server; the programmer gets
# the end code soon after and the run ends with the "stopped" box.
"$prefix/bin/tarnix-sim" --chip AT89C55 --pace --trace "$work/paced.line" >"$work/paced.out" &
paced_pid=$!
for _ in $(seq 100); do
  [ -s "$work/paced.out" ] && break
  sleep 0.05
done
TARNIX_COM1=$(head -n 1 "$work/paced.out") start_program
xdotool windowfocus --sync "$main"
xdotool key ctrl+r
reading=$(timeout 20 xdotool search --sync --onlyvisible --name '^Чтение микросхемы$') ||
  fail "no read window"
sleep 1.5
xdotool mousemove --window "${reading%%$'\n'*}" 260 69 click 1
stopped=$(timeout 5 xdotool search --sync --onlyvisible --name '^Чтение AT89C55$') ||
  fail "a click on Прервать did not stop the read"
sent=$(grep -c '^out' "$work/paced.line")
[ "$(tail -n 1 "$work/paced.line")" = "in 05" ] && [ "$sent" -lt 20480 ] ||
  fail "the read did not end on the line after the click ($sent bytes read)"
xdotool windowfocus --sync "${stopped%%$'\n'*}"
xdotool key Return
close_program
kill "$paced_pid" 2>/dev/null || true
paced_pid=
echo "check-install: a click on Прервать stopped the read after $sent bytes"
# The blank check reached as a user does: a click on its tool button (the seventh), then its
# item in the chip menu (the one before the automatic mode, the last); each reads the demo chip (the byte log shows the read's end code)
# and answers in its own box.
blank_answer() {
  local box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Проверка на чистоту$') ||
    fail "the blank check from the $1 gave no answer"
  xdotool windowfocus --sync "${box%%$'\n'*}"
  xdotool key Return
  sleep 0.5
}
TARNIX_TRACE=$work/blank.log start_program
xdotool mousemove --window "$main" 365 59 click 1
blank_answer "tool button"
xdotool mousemove --window "$main" 150 8 click 1 # Микросхема, after Файл and Правка
sleep 0.5
xdotool key Up Up Return
blank_answer "chip menu"
close_program
reads=$(grep -c ' W 05$' "$work/blank.log" || true)
[ "$reads" -ge 2 ] || fail "the blank checks did not read the chip ($reads reads in the byte log)"
echo "check-install: the blank check answered from its tool button and from the chip menu"
# Serial numbers and the programming log as the options window keeps them in the file:
# Program (Ctrl+W) twice, erasing first, writes 4660 and 4661 into the chip and a log row
# each, and the next number is kept.
sed -i 's/^EraseBeforeWrite=.*/EraseBeforeWrite=1/' "$ini" # the demo chip holds a program
printf '[Serial]\r\nOn=1\r\nMemory=flash\r\nAddress=0x7F0\r\nLength=2\r\nFormat=be\r\nNext=4660\r\nStep=1\r\n[Log]\r\nFile=%s\r\n' \
  "$work/programmed.csv" >>"$ini"
start_program
for run in 1 2; do
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+w
  sleep 2
  [ "$(grep -c ',write,' "$work/programmed.csv" 2>/dev/null)" = "$run" ] ||
    fail "Program run $run wrote no log row; windows: $(for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$w"; done | tr "\n" "/"); ini: $(grep -A3 Serial "$ini" | tr "\r\n" "  ")"
done
close_program
grep -q '^Next=4662' "$ini" || fail "the next serial number was not kept: $(grep '^Next' "$ini")"
read_back=$work/serial.bin
"$prefix/bin/tarnix-cli" -q read flash "$read_back" || fail "tarnix-cli could not read the chip back"
[ "$(od -An -tx1 -j $((0x7F0)) -N2 "$read_back" | tr -d ' ')" = 1235 ] ||
  fail "the chip holds $(od -An -tx1 -j $((0x7F0)) -N2 "$read_back"), not the second number 4661"
echo "check-install: two Program runs wrote serial numbers 4660 and 4661 and two log rows"
# tarnix --demo: the installed simulator with the installed demo image on COM1, settings of its
# own (the user's Tarnix.ini untouched), and the simulator ended with the window.
ini_before=$(md5sum <"$ini")
start_demo() {
  QT_QPA_PLATFORM=xcb TARNIX_TRACE=$work/demo.log "$prefix/bin/tarnix" --demo >>"$work/app.log" 2>&1 &
  app_pid=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Программатор AT89C51/52/55') ||
    fail "no demo window; the program said: $(cat "$work/app.log")"
  main=${main%%$'\n'*}
  sleep 0.5
}
start_demo
demo_sim=$(pgrep -P "$app_pid" -f tarnix-sim) || fail "the demo started no simulator"
grep -q "$prefix/share/tarnix/demo/blink.bin" "/proc/$demo_sim/cmdline" ||
  fail "the demo's simulator holds no demo image: $(tr '\0' ' ' <"/proc/$demo_sim/cmdline")"
xdotool windowfocus --sync "$main"
xdotool key ctrl+i
report=$(timeout 10 xdotool search --sync --onlyvisible --name '^Идентификация$') ||
  fail "identify in the demo showed no report"
grep -q ' R.* 1E 21 00$' "$work/demo.log" || fail "the demo chip did not answer as an AT89C2051"
xdotool windowfocus --sync "${report%%$'\n'*}"
xdotool key Escape
sleep 0.5
close_program
kill -0 "$demo_sim" 2>/dev/null && fail "the demo's simulator outlived the window"
[ "$(md5sum <"$ini")" = "$ini_before" ] || fail "the demo changed $ini"
# Killed outright, the window takes its simulator along.
start_demo
demo_sim=$(pgrep -P "$app_pid" -f tarnix-sim)
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
for _ in $(seq 50); do kill -0 "$demo_sim" 2>/dev/null || break; sleep 0.1; done
kill -0 "$demo_sim" 2>/dev/null && fail "the demo's simulator outlived a killed window"
echo "check-install: tarnix --demo identified the demo chip on the installed simulator, left $ini alone and took the simulator along"

# tarnix FILE: srec_cat's S-records under a .hex name open as S-records with their data:
# Ctrl+S writes them back as S-records, the caption names the file.
srec=$work/Прошивка.hex
printf 'S00600004844521B\r\nS1060000020030C7\r\nS9030000FC\r\n' >"$srec"
QT_QPA_PLATFORM=xcb "$prefix/bin/tarnix" "$srec" >>"$work/app.log" 2>&1 &
app_pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name "^Программатор AT89C51/52/55 - $srec\$") ||
  fail "tarnix FILE did not open $srec: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '/')"
main=${main%%$'\n'*}
sleep 0.5
xdotool windowfocus --sync "$main"
xdotool key ctrl+s
sleep 1
head -c 10 "$srec" | grep -q '^S0030000FC' || fail "the file was not saved as S-records: $(head -c 40 "$srec")"
grep -q '^S1....000200' "$srec" || fail "the data did not come back: $(cat "$srec")"
close_program no-reminder
echo "check-install: tarnix FILE opened S-records named .hex and saved them as S-records"

# A silent port in use beside a USB adapter: after the no-answer message the window names the
# adapter (a machine of its own in TARNIX_DEVICE_ROOT), and sends it nothing.
"$prefix/bin/tarnix-sim" --fault silent-from:1 >"$work/silent.out" &
sim_pid=$!
"$prefix/bin/tarnix-sim" --trace "$work/adapter.line" >"$work/adapter.out" &
paced_pid=$!
for _ in $(seq 100); do
  [ -s "$work/silent.out" ] && [ -s "$work/adapter.out" ] && break
  sleep 0.05
done
machine=$work/machine
mkdir -p "$machine/dev/serial/by-id"
ln -s "$(head -n 1 "$work/adapter.out")" "$machine/dev/ttyUSB0"
ln -s ../../ttyUSB0 "$machine/dev/serial/by-id/usb-Maker_Prog_A1-if00-port0"
TARNIX_DEVICE_ROOT=$machine TARNIX_COM1=$(head -n 1 "$work/silent.out") start_program
xdotool windowfocus --sync "$main"
xdotool key ctrl+i
silence=$(timeout 10 xdotool search --sync --onlyvisible --name '^Чтение сигнатурных байт$') ||
  fail "no no-answer message"
xdotool windowfocus --sync "${silence%%$'\n'*}"
xdotool key Return
others=$(timeout 10 xdotool search --sync --onlyvisible --name '^Порт$') ||
  fail "the other devices were not named after the no-answer message"
xdotool windowfocus --sync "${others%%$'\n'*}"
xdotool key Return
sleep 0.5
close_program no-reminder
[ -s "$work/adapter.line" ] && fail "bytes were sent to the adapter: $(head -3 "$work/adapter.line")"
kill "$sim_pid" "$paced_pid" 2>/dev/null || true
sim_pid=
paced_pid=
echo "check-install: no answer on COM1 named the adapter in a box of its own and sent it nothing"
echo "check-install: ok"
