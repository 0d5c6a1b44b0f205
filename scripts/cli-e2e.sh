#!/usr/bin/env bash
# End-to-end checks of tarnix-cli through the real serial layer: every run talks to tarnix-sim
# on a pseudo-terminal. Covers writing, verifying, reading back and comparing Flash (HEX) and
# EEPROM (EEP on an AT90S2313), erase, lock bits, the port mapping, and the failures with
# their exit codes: a bad file, a silent device, a wrong acknowledge, a verify mismatch, an
# unknown chip, a missing and a busy port, three programmers at once with one failing; a gang
# read into one file per port, files with no data, the byte log over a file of the run, the
# erase scope of write eeprom, -c against another chip, EEPROM operations on a chip without
# one, SIGHUP mid-write and a reader of the results that goes away.
# Production runs: serial numbers, the log, JSON events, checksum, blank-check,
# --if-different and a loop over chips swapped by the simulator's signals (a bouncing contact
# included). The line left running: a run killed mid-transfer and the next one, a loop on a
# missing port and on a programmer that goes away, a log that cannot be written, two SIGTERMs.
# Usage: cli-e2e.sh [build folder]   (default: build/)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TARNIX_BUILD_DIR:-$root/build}}
cli=$build/src/cli/tarnix-cli
sim=$build/sim/pty/tarnix-sim
for tool in "$cli" "$sim"; do
  [ -x "$tool" ] || { echo "cli-e2e: $tool not built" >&2; exit 2; }
done
command -v srec_cat >/dev/null || bash "$root/scripts/setup.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# Nothing of the user's: no Tarnix.ini, no port overrides.
export TARNIX_CONFIG_DIR=$work/config
mkdir -p "$TARNIX_CONFIG_DIR"
unset TARNIX_COM1 TARNIX_COM2 TARNIX_COM3 TARNIX_COM4
# The messages checked below are the Russian ones, the language of no locale
# (scripts/i18n-e2e.sh checks the others).
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
failures=0
checks=0

# start_sim <variable> <tarnix-sim options...>: starts a simulator, puts its device in the variable.
start_sim() {
  local var=$1; shift
  local out=$work/sim.$RANDOM.out
  "$sim" "$@" >"$out" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$out" ] && break
    sleep 0.05
  done
  local device
  device=$(head -n 1 "$out")
  [ -n "$device" ] || { echo "cli-e2e: tarnix-sim did not start ($*)" >&2; exit 2; }
  printf -v "$var" '%s' "$device"
}

# expect <name> <code> <text expected in the output, or ""> -- <tarnix-cli arguments...>
expect() {
  local name=$1 code=$2 text=$3; shift 4
  checks=$((checks + 1))
  "$cli" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" != "$code" ]; then
    echo "FAIL $name: exit $got, expected $code"; sed 's/^/    /' "$work/out" "$work/err"
    failures=$((failures + 1))
  elif [ -n "$text" ] && ! grep -qF -- "$text" "$work/out" "$work/err"; then
    echo "FAIL $name: no \"$text\" in the output"; sed 's/^/    /' "$work/out" "$work/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# same <name> <file> <file>: the two files hold the same bytes.
same() {
  checks=$((checks + 1))
  if cmp -s "$2" "$3"; then echo "ok   $1"; else echo "FAIL $1: $2 and $3 differ"; failures=$((failures + 1)); fi
}

# check <name> <command...>: the command succeeds.
check() {
  local name=$1; shift
  checks=$((checks + 1))
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}

# The bytes the PC sent in a tarnix-sim trace.
sent() { grep '^in ' "$1"; }

# The images: 1500 random bytes as binary and, written by srec_cat, as Intel HEX (CR LF: the
# readers take a lone LF for an ordinary character, as the program always has).
head -c 1500 /dev/urandom >"$work/fw.bin"
srec_cat "$work/fw.bin" -binary -o "$work/fw.hex" -intel -address-length=2 -obs=16 \
  -line-termination=crlf
head -c 128 /dev/urandom >"$work/ee.bin"
python3 - "$work/ee.bin" "$work/ee.eep" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
open(sys.argv[2], 'w', newline='').write(''.join('%04X:%02X\r\n' % (a, b) for a, b in enumerate(data)))
PY

# Flash: write a HEX file (erase, program, verify), read it back, compare the bytes.
start_sim c2051 --chip AT89C2051
expect "identify" 0 "chip: AT89C2051" -- -P "$c2051" identify
expect "write flash HEX with verify" 0 "Проверка пройдена: FLASH, байт: 1500" -- -P "$c2051" write flash "$work/fw.hex"
expect "verify flash" 0 "" -- -P "$c2051" verify flash "$work/fw.hex"
expect "read flash back" 0 "" -- -P "$c2051" read flash "$work/back.bin"
head -c 1500 "$work/back.bin" >"$work/back1500.bin"
same "read-back equals the image" "$work/fw.bin" "$work/back1500.bin"
expect "read flash as HEX" 0 "" -- -P "$c2051" read flash "$work/back.hex"
srec_cat "$work/back.hex" -intel -fill 0xFF 0 1500 -crop 0 1500 -o "$work/backhex.bin" -binary
same "HEX read-back equals the image" "$work/fw.bin" "$work/backhex.bin"

# Files from other tools: srec_cat's default Intel HEX (an extended linear address record
# first) and its S-records; Tarnix's S-records read back by srec_cat; a damaged record named
# by its line.
srec_cat "$work/fw.bin" -binary -o "$work/fw-ela.hex" -intel
expect "write srec_cat's default HEX" 0 "Проверка пройдена: FLASH, байт: 1500" -- -P "$c2051" write flash "$work/fw-ela.hex"
expect "verify srec_cat's default HEX" 0 "" -- -P "$c2051" verify flash "$work/fw-ela.hex"
srec_cat "$work/fw.bin" -binary -o "$work/fw.s19" -motorola
expect "write S19" 0 "Проверка пройдена: FLASH, байт: 1500" -- -P "$c2051" write flash "$work/fw.s19"
expect "read flash --format srec" 0 "" -- -P "$c2051" --format srec read flash "$work/back.dat"
srec_cat "$work/back.dat" -motorola -fill 0xFF 0 1500 -crop 0 1500 -o "$work/backsrec.bin" -binary
same "S-record read-back equals the image" "$work/fw.bin" "$work/backsrec.bin"
# Named by habit, not by format: srec_cat's default S-records called .hex, Intel HEX called .s19.
srec_cat "$work/fw.bin" -binary -o "$work/srec_cat.hex"
expect "write S-records named .hex" 0 "Проверка пройдена: FLASH, байт: 1500" -- -P "$c2051" write flash "$work/srec_cat.hex"
expect "verify them" 0 "" -- -P "$c2051" verify flash "$work/srec_cat.hex"
expect "checksum of them" 0 "size=2048" -- -c AT89C2051 checksum flash "$work/srec_cat.hex"
cp "$work/fw.hex" "$work/intel.s19"
expect "verify Intel HEX named .s19" 0 "Проверка пройдена: FLASH" -- -P "$c2051" verify flash "$work/intel.s19"
python3 - "$work/fw.hex" "$work/badsum.hex" <<'PY'
import sys
lines = open(sys.argv[1], newline='').read().split('\r\n')
lines[2] = lines[2][:-2] + '%02X' % ((int(lines[2][-2:], 16) + 1) & 0xFF)
open(sys.argv[2], 'w', newline='').write('\r\n'.join(lines))
PY
expect "bad checksum names the line" 4 "строка 3: неверная контрольная сумма" -- -P "$c2051" write flash "$work/badsum.hex"

# The port names: COMn through TARNIX_COMn, and the port saved in Tarnix.ini.
TARNIX_COM2=$c2051 expect "COM2 maps through TARNIX_COM2" 0 "chip: AT89C2051" -- -P COM2 identify
printf '[Options]\r\nPort=COM3\r\n[Ports]\r\nCOM3=%s\r\n' "$c2051" >"$TARNIX_CONFIG_DIR/Tarnix.ini"
expect "no -P: the port of Tarnix.ini" 0 "chip: AT89C2051" -- identify
# "x" is the window's own word for no port: COM1, as without the key.
printf '[Options]\r\nPort=x\r\n' >"$TARNIX_CONFIG_DIR/Tarnix.ini"
TARNIX_COM1=$c2051 expect "Port=x in Tarnix.ini: no port, so COM1" 0 "chip: AT89C2051" -- identify
rm -f "$TARNIX_CONFIG_DIR/Tarnix.ini"

# Erase, then the chip reads blank.
expect "erase needs --yes" 2 "--yes" -- -P "$c2051" erase
expect "erase" 0 "" -- -P "$c2051" --yes erase
expect "read after erase" 0 "" -- -P "$c2051" read flash "$work/blank.bin"
head -c 2048 /dev/zero | tr '\0' '\377' >"$work/ff.bin"
same "erased chip is blank" "$work/ff.bin" "$work/blank.bin"

# EEPROM of an AT90S2313: EEP in, EEP out.
start_sim s2313 --chip AT90S2313
expect "write EEPROM EEP" 0 "Проверка пройдена: EEPROM, байт: 128" -- -P "$s2313" write eeprom "$work/ee.eep"
expect "read EEPROM back" 0 "" -- -P "$s2313" read eeprom "$work/ee-back.eep"
same "EEPROM read-back equals the image" "$work/ee.eep" "$work/ee-back.eep"

# Lock bits, read back.
expect "lock LB1 LB2" 0 "" -- -P "$s2313" lock LB1 LB2
expect "read-bits shows them" 0 "LB2: 1" -- -P "$s2313" read-bits

# A chip erase clears the EEPROM with the Flash: writing the EEPROM leaves the program.
expect "write flash of an AT90S2313" 0 "Проверка пройдена: FLASH, байт: 1500" -- -P "$s2313" write flash "$work/fw.hex"
expect "then write its EEPROM" 0 "Проверка пройдена: EEPROM, байт: 128" -- -P "$s2313" write eeprom "$work/ee.eep"
expect "the Flash still verifies" 0 "Проверка пройдена: FLASH" -- -P "$s2313" verify flash "$work/fw.hex"
expect "write eeprom --erase clears the Flash" 0 "" -- -P "$s2313" --erase write eeprom "$work/ee.eep"
expect "so the Flash no longer verifies" 3 "" -- -P "$s2313" verify flash "$work/fw.hex"
expect "erase says it cleared both memories" 0 "Микросхема очищена: стёрты FLASH и EEPROM" -- -P "$s2313" --yes erase

# Failures and their exit codes.
# One address record and nothing else: no data to program (for a reader that does not take
# the record type, a format error); refused either way.
printf ':020000040000FA\r\n' >"$work/bad.hex"
expect "an address record alone holds no data" 4 "В файле нет данных" -- -P "$c2051" write flash "$work/bad.hex"
head -c 3000 /dev/urandom >"$work/big.bin"
expect "file larger than the chip" 4 "3000 > 2048" -- -P "$c2051" write flash "$work/big.bin"
start_sim silent --fault silent-from:1
expect "silent device" 1 "Компьютер не получает отклика от программатора." -- -P "$silent" identify
start_sim wrongack --chip AT89C2051 --fault wrong-ack:5=0
expect "wrong acknowledge names the address" 1 "Адрес 5" -- -P "$wrongack" write flash "$work/fw.hex"
start_sim stuck --chip AT89C2051 --fault stuck-cell:3
expect "verify mismatch" 3 "Первый адрес: 0003h" -- -P "$stuck" write flash "$work/fw.hex"
start_sim unknown --signature "1E 99 01"
expect "unknown chip" 1 "Неизвестная микросхема" -- -P "$unknown" identify
expect "missing port" 5 "Ошибка при открытии порта" -- -P "$work/no-such-tty" identify

# A busy port: another program holds the simulator's device with an exclusive lock.
start_sim busy --chip AT89C2051
python3 - "$busy" "$work/held" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
open(sys.argv[2], 'w').close()
time.sleep(30)
PY
holder=$!
pids+=($holder)
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.05; done
expect "busy port" 5 "Ошибка при открытии порта" -- -P "$busy" identify
kill "$holder" 2>/dev/null

# Three programmers at once, the third silent: the other two are programmed, the run fails.
start_sim one --chip AT89C2051
start_sim two --chip AT89C2051
start_sim three --chip AT89C2051 --fault silent-from:1
expect "three at once, one failing" 1 "summary: $three 1 failed" -- -P "$one" -P "$two" -P "$three" write flash "$work/fw.hex"
checks=$((checks + 1))
if grep -qF "$one: Проверка пройдена" "$work/out" && grep -qF "$two: Проверка пройдена" "$work/out" \
   && grep -qF "summary: $one 0 ok" "$work/out"; then
  echo "ok   the two good programmers were written and verified"
else
  echo "FAIL three at once: the good ones"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
fi
expect "trace of several ports" 0 "" -- -P "$one" -P "$two" --trace "$work/line.txt" identify
checks=$((checks + 1))
if grep -q "W 09" "$work/line.1.txt" && grep -q "R2 89 01" "$work/line.2.txt"; then
  echo "ok   one trace file per port"
else
  echo "FAIL trace files"; failures=$((failures + 1))
fi

# A gang read of two different chips: one file per port, each with its own chip's image.
head -c 2048 /dev/urandom >"$work/img-a.bin"
head -c 4096 /dev/urandom >"$work/img-b.bin"
start_sim gang_a --chip AT89C2051 --flash "$work/img-a.bin"
start_sim gang_b --chip AT89C4051 --flash "$work/img-b.bin"
expect "gang read" 0 "summary: $gang_b 0 ok" -- -P "$gang_a" -P "$gang_b" read flash "$work/gang.bin"
same "first port's file holds the first chip" "$work/img-a.bin" "$work/gang.1.bin"
same "second port's file holds the second chip" "$work/img-b.bin" "$work/gang.2.bin"
check "no file under the name as given" test ! -e "$work/gang.bin"
ln -s glink.1.bin "$work/glink.2.bin"
cp "$work/img-a.bin" "$work/glink.1.bin"
expect "two ports reading into one file" 2 "один и тот же файл" -- -P "$gang_a" -P "$gang_b" read flash "$work/glink.bin"

# The byte log never goes over a file of the run.
cp "$work/fw.hex" "$work/fw-copy.hex"
expect "trace over the input" 2 "Протокол линии" -- -P "$c2051" --trace "$work/./fw-copy.hex" write flash "$work/fw-copy.hex"
same "the input is left whole" "$work/fw.hex" "$work/fw-copy.hex"
expect "trace over the output" 2 "Протокол линии" -- -P "$c2051" --trace "$work/sub/../new.bin" read flash "$work/new.bin"

# Files with no data: refused before the port is even opened.
start_sim nodata --chip AT89C2051 --trace "$work/nodata.trace"
: >"$work/empty.hex"
printf '<!DOCTYPE html>\r\n<html><body>Not Found</body></html>\r\n' >"$work/page.hex"
: >"$work/empty.bin"
for file in empty.hex page.hex empty.bin; do
  expect "write of $file" 4 "В файле нет данных" -- -P "$nodata" write flash "$work/$file"
  expect "verify of $file" 4 "В файле нет данных" -- -P "$nodata" verify flash "$work/$file"
done
# srec_cat's HEX starts with an address record: cut there, it holds no data.
srec_cat "$work/fw.bin" -binary -o - -intel -line-termination=crlf | head -n 1 >"$work/cut.hex"
expect "write of a HEX cut before its data" 4 "В файле нет данных" -- -P "$nodata" write flash "$work/cut.hex"
check "nothing sent for files with no data" test -z "$(sent "$work/nodata.trace")"

# -c: the signature is still read; another chip in the socket stops the run before the erase.
start_sim idonly --chip AT89C2051 --trace "$work/idonly.trace"
expect "identify for the trace" 0 "" -- -P "$idonly" identify
start_sim other --chip AT89C2051 --trace "$work/other.trace"
expect "-c names another chip" 1 "Указана микросхема AT89C51, а сигнатура 1E 21 00 принадлежит AT89C2051" -- -P "$other" -c AT89C51 write flash "$work/fw.hex"
check "no erase after the signature" cmp -s <(sent "$work/idonly.trace") <(sent "$work/other.trace")
expect "-c with the chip in the socket" 0 "Проверка пройдена" -- -P "$other" -c AT89C2051 write flash "$work/fw.hex"

# EEPROM operations on a chip without EEPROM: nothing but the identification.
start_sim noee --chip AT89C2051 --trace "$work/noee.trace"
expect "write eeprom on an AT89C2051" 2 "У микросхемы нет EEPROM: AT89C2051" -- -P "$noee" write eeprom "$work/ee.eep"
check "nothing erased or sent after the signature" cmp -s <(sent "$work/idonly.trace") <(sent "$work/noee.trace")
expect "read eeprom of a named AT89C2051" 2 "нет EEPROM" -- -P "$noee" -c AT89C2051 read eeprom "$work/noee.eep"

# SIGHUP mid-write ends the run on the line: the next identification answers at once.
start_sim paced --chip AT89C2051 --pace
checks=$((checks + 1))
"$cli" -P "$paced" write flash "$work/fw.hex" >"$work/out" 2>"$work/err" </dev/null &
writer=$!
sleep 1
kill -HUP "$writer"
wait "$writer"
got=$?
if [ "$got" = 1 ] && grep -qF "Остановлено по сигналу" "$work/err"; then
  echo "ok   SIGHUP stops the write cleanly"
else
  echo "FAIL SIGHUP: exit $got"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
fi
expect "identify right after the SIGHUP" 0 "chip: AT89C2051" -- -P "$paced" identify

# A run killed in the middle of a transfer leaves the programmer inside it: the simulator keeps
# it there, as the real device does, so a plain first command of the next session is lost; the
# next tarnix-cli gets the programmer back on its first run.
start_sim killed --chip AT89C2051 --pace --trace "$work/killed.trace"
# first_two_answers <device>: what two 09 commands one second apart get back, raw.
first_two_answers() {
  python3 - "$1" <<'PY'
import os, select, sys, termios, time, tty
fd = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)
termios.tcflush(fd, termios.TCIFLUSH)
answers = []
for _ in range(2):
    os.write(fd, b'\x09')
    time.sleep(1.2)
    got = b''
    while select.select([fd], [], [], 0)[0]:
        got += os.read(fd, 64)
    answers.append(got.hex() or '-')
print(' '.join(answers))
PY
}
for run in read write; do
  # Paced, a read of 2 KB takes 1.2 s, the write of the image 4 s.
  if [ "$run" = read ]; then args=(read flash "$work/killed.bin"); pause=0.6; else args=(write flash "$work/fw.hex"); pause=1.5; fi
  "$cli" -P "$killed" "${args[@]}" >/dev/null 2>&1 </dev/null &
  victim=$!
  sleep "$pause"
  kill -KILL "$victim"; wait "$victim" 2>/dev/null
  before=$(wc -l <"$work/killed.trace")
  expect "identify right after a killed $run" 0 "chip: AT89C2051" -- -P "$killed" identify
  check "it brought the programmer back with cmdEnd" grep -qx 'in 05' <(tail -n +$((before + 1)) "$work/killed.trace")
done
"$cli" -P "$killed" read flash "$work/killed.bin" >/dev/null 2>&1 </dev/null &
victim=$!
sleep 0.6
kill -KILL "$victim"; wait "$victim" 2>/dev/null
check "the simulator keeps a killed read going: the next command is lost, the one after answered" \
  test "$(first_two_answers "$killed")" = "- 8901"

# The reader of the results goes away after the first port's line: the second port's line
# finds no reader while the third port is still programming. Every run still finishes, and
# the exit code says so.
head -c 400 /dev/urandom >"$work/small.bin"
start_sim quick --chip AT89C2051
start_sim medium --chip AT89C2051 --latency 1
start_sim slow --chip AT89C2051 --pace
checks=$((checks + 1))
"$cli" -P "$quick" -P "$medium" -P "$slow" write flash "$work/small.bin" 2>"$work/err" </dev/null | head -n 1 >"$work/out"
got=${PIPESTATUS[0]}
if [ "$got" = 4 ] && grep -qF "стандартный вывод" "$work/err"; then
  echo "ok   | head -1: exit 4 once the runs ended"
else
  echo "FAIL | head -1: exit $got"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
fi
expect "the slow port was written whole" 0 "Проверка пройдена" -- -P "$slow" verify flash "$work/small.bin"
expect "and the others" 0 "summary: $medium 0 ok" -- -P "$quick" -P "$medium" verify flash "$work/small.bin"

# A read-only output file and a device that is no serial port: refused in the program's
# Russian, the file left as it was (also when run as root).
start_sim guarded --chip AT89C2051
printf 'keep me' >"$work/ro.bin"
chmod 0444 "$work/ro.bin"
expect "read into a read-only file" 4 "Доступ запрещён" -- -P "$guarded" read flash "$work/ro.bin"
checks=$((checks + 1))
if [ "$(cat "$work/ro.bin")" = "keep me" ] && [ "$(stat -c %a "$work/ro.bin")" = 444 ]; then
  echo "ok   the read-only file kept its bytes and mode"
else
  echo "FAIL the read-only file was replaced"; failures=$((failures + 1))
fi
expect "a device that is no serial port" 5 "Это устройство не последовательный порт" -- -P /dev/null identify

# --version and --help of the three programs: name and version, exit 0; the window's answer
# comes without a display (no DISPLAY, no Qt platform), so it never starts the window.
version=$(sed -n 's/^project(Tarnix VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
app=$build/src/app/tarnix
# says <name> <expected first line> <text expected in the output, or ""> -- <command...>
says() {
  local name=$1 line=$2 text=$3; shift 4
  checks=$((checks + 1))
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" != 0 ] || [ "$(head -n 1 "$work/out")" != "$line" ] \
     || { [ -n "$text" ] && ! grep -qF -- "$text" "$work/out"; }; then
    echo "FAIL $name: exit $got"; sed 's/^/    /' "$work/out" "$work/err"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
says "tarnix-cli --version" "tarnix-cli $version" "" -- "$cli" --version
# With --json standard output is JSON only: the version as an event, the help on standard error.
checks=$((checks + 1))
"$cli" --json --version >"$work/out" 2>"$work/err" </dev/null
got=$?
if [ "$got" = 0 ] && python3 -c 'import json, sys; lines = open(sys.argv[1]).read().splitlines(); e = json.loads(lines[0]); assert len(lines) == 1 and e == {"schema": 1, "event": "version", "program": "tarnix-cli", "version": sys.argv[2]}, lines' "$work/out" "$version"; then
  echo "ok   --json --version is one JSON event"
else
  echo "FAIL --json --version: exit $got"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
fi
checks=$((checks + 1))
"$cli" --json --help >"$work/out" 2>"$work/err" </dev/null
got=$?
if [ "$got" = 0 ] && [ ! -s "$work/out" ] && grep -qF "Использование: tarnix-cli" "$work/err"; then
  echo "ok   --json --help leaves standard output empty"
else
  echo "FAIL --json --help: exit $got"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
fi
says "tarnix-sim --version" "tarnix-sim $version" "" -- "$sim" --version
says "tarnix-sim --help in Russian" "Использование: tarnix-sim [ПАРАМЕТР]..." "--fault" -- "$sim" --help
if [ -x "$app" ]; then
  says "tarnix --version without a display" "tarnix $version" "" -- "$app" --version
  says "tarnix --help without a display" "Использование: tarnix [--help] [--version] [--demo] [ФАЙЛ] [параметры Qt]" \
    "TARNIX_TRACE" -- "$app" --help
  # tarnix --demo from the build tree: the simulator built beside it with the demo image copied
  # into the tree, settings of its own; SIGTERM ends the window and the simulator with it.
  checks=$((checks + 1))
  QT_QPA_PLATFORM=offscreen "$app" --demo >"$work/demo.out" 2>&1 </dev/null &
  demo_app=$!
  demo_sim=
  for _ in $(seq 100); do
    demo_sim=$(pgrep -P "$demo_app" -f tarnix-sim) && grep -qF "tarnix-sim: AT89C2051 на" "$work/demo.out" && break
    sleep 0.1
  done
  demo_line=$( [ -n "$demo_sim" ] && tr '\0' ' ' <"/proc/$demo_sim/cmdline")
  kill -TERM "$demo_app"
  wait "$demo_app"
  demo_exit=$?
  sleep 0.5
  if [ -n "$demo_sim" ] && [ "$demo_exit" = 0 ] && ! kill -0 "$demo_sim" 2>/dev/null \
     && [[ "$demo_line" == "$(realpath "$sim") --chip AT89C2051 --flash $(realpath "$build")/share/tarnix/demo/blink.bin " ]] \
     && [ ! -e "$TARNIX_CONFIG_DIR/Tarnix.ini" ]; then
    echo "ok   tarnix --demo from the build tree runs the built simulator with the demo image"
  else
    echo "FAIL tarnix --demo: exit $demo_exit, simulator \"$demo_line\""; sed 's/^/    /' "$work/demo.out"
    failures=$((failures + 1))
  fi
  checks=$((checks + 1))
  QT_QPA_PLATFORM=offscreen timeout -k 2 20 "$app" --dmeo >"$work/out" 2>"$work/err" </dev/null
  got=$?
  if [ "$got" = 2 ] && grep -qF "неизвестный параметр --dmeo" "$work/err"; then
    echo "ok   tarnix with an unknown option: exit 2 and says which"
  else
    echo "FAIL tarnix --dmeo: exit $got"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
  fi
  rm -f "$TARNIX_CONFIG_DIR/Tarnix.ini" # a window that wrote one must not move the later checks' port
fi

# Serial devices found without naming them: a machine of its own in TARNIX_DEVICE_ROOT (never
# the real /dev), its USB adapter a simulator behind ttyUSB0 and a by-id link, with a sysfs
# folder telling what the adapter is.
machine=$work/machine
mkdir -p "$machine/dev/serial/by-id" "$machine/sys/class/tty/ttyUSB0" \
  "$machine/sys/devices/usb1/1-2/1-2:1.0/ttyUSB0" "$machine/sys/bus/usb-serial/drivers/ftdi_sio"
echo 0403 >"$machine/sys/devices/usb1/1-2/idVendor"
echo 6001 >"$machine/sys/devices/usb1/1-2/idProduct"
echo A1 >"$machine/sys/devices/usb1/1-2/serial"
echo Maker >"$machine/sys/devices/usb1/1-2/manufacturer"
echo "Prog USB" >"$machine/sys/devices/usb1/1-2/product"
ln -s ../../../../bus/usb-serial/drivers/ftdi_sio "$machine/sys/devices/usb1/1-2/1-2:1.0/ttyUSB0/driver"
ln -s ../../../devices/usb1/1-2/1-2:1.0/ttyUSB0 "$machine/sys/class/tty/ttyUSB0/device"
start_sim usb1 --chip AT89C2051 --trace "$work/usb1.trace"
ln -s "$usb1" "$machine/dev/ttyUSB0"
byid=$machine/dev/serial/by-id/usb-Maker_Prog_A1-if00-port0
ln -s ../../ttyUSB0 "$byid"
export TARNIX_DEVICE_ROOT=$machine
expect "ports lists the adapter with its details" 0 \
  "$byid  $usb1  usb 0403:6001  serial A1  driver ftdi_sio  открывается" -- ports
checks=$((checks + 1))
if [ "$(awk '{print $1}' "$work/out")" = "$byid" ]; then
  echo "ok   ports: one line, the by-id name first (ttyUSB0 is the same device)"
else
  echo "FAIL ports: the first fields"; sed 's/^/    /' "$work/out"; failures=$((failures + 1))
fi
expect "ports --probe names the chip" 0 "открывается, программатор, в панели: AT89C2051" -- ports --probe
expect "-P auto with one programmer" 0 "chip: AT89C2051" -- -P auto identify
start_sim usb2 --chip AT90S2313
ln -s "$usb2" "$machine/dev/ttyACM0"
expect "-P auto with two programmers" 5 "нескольких портах" -- -P auto identify
checks=$((checks + 1))
if grep -qF "  $byid  $usb1" "$work/err" && grep -qF "  $machine/dev/ttyACM0  $usb2" "$work/err"; then
  echo "ok   -P auto lists both"
else
  echo "FAIL -P auto list"; sed 's/^/    /' "$work/err"; failures=$((failures + 1))
fi
rm "$machine/dev/ttyACM0"
TARNIX_COM1=$work/no-com1 expect "a missing COM1 names the devices present" 5 \
  "Найдены последовательные устройства:" -- identify
checks=$((checks + 1))
if grep -qF "  $byid  $usb1" "$work/err" && grep -qF -- "-P ИМЯ или -P auto" "$work/err"; then
  echo "ok   and suggests -P"
else
  echo "FAIL no device or no -P in the message"; sed 's/^/    /' "$work/err"; failures=$((failures + 1))
fi
printf '[Options]\r\nPort=x\r\n' >"$TARNIX_CONFIG_DIR/Tarnix.ini"
TARNIX_COM1=$work/no-com1 expect "Port=x and no COM1 names the devices present" 5 "  $byid  $usb1" -- identify
rm -f "$TARNIX_CONFIG_DIR/Tarnix.ini"
# A silent on-board UART as COM1 beside the adapter: "no answer" names the adapter, with its
# USB name, and how to choose it; not a byte goes to it.
start_sim uart --fault silent-from:1
mkdir -p "$machine/sys/class/tty/ttyS0"
echo 4 >"$machine/sys/class/tty/ttyS0/type"
ln -s "$uart" "$machine/dev/ttyS0"
before=$(sent "$work/usb1.trace" | wc -l)
TARNIX_COM1=$machine/dev/ttyS0 expect "no answer on COM1 names the other devices" 1 \
  "Программатор не отвечает на порту COM1; другие последовательные устройства:" -- identify
checks=$((checks + 1))
if grep -qxF "  $byid (ttyUSB0, Maker Prog USB)" "$work/err" && grep -qF -- "-P ИМЯ или -P auto" "$work/err" \
   && ! grep -qF "  $machine/dev/ttyS0" "$work/err"; then
  echo "ok   the adapter with its USB name, not the port in use, and -P"
else
  echo "FAIL the devices after no answer"; sed 's/^/    /' "$work/err"; failures=$((failures + 1))
fi
check "not a byte sent to the adapter" test "$(sent "$work/usb1.trace" | wc -l)" = "$before"
TARNIX_COM1=$machine/dev/ttyS0 expect "-P of the silent port names the adapter too" 1 "  $byid (ttyUSB0" -- \
  -P "$machine/dev/ttyS0" identify
rm "$machine/dev/ttyS0"
unset TARNIX_DEVICE_ROOT

# Benches sharing one counter file: four tarnix-cli at once, five rounds, and two gangs of two
# at once; every chip gets a number of its own and the counter ends past all of them.
for n in 1 2 3 4; do start_sim "bench$n" --chip AT89C2051; done
head -c 300 /dev/urandom >"$work/bench.bin"
rm -f "$work/shared.txt" "$work"/bench*.csv
bench_runs() { # <round>: the four runs started together
  local pids_now=() n
  for n in 1 2 3 4; do
    local dev_var=bench$n
    "$cli" -P "${!dev_var}" -q --serial flash:0x7F0:2 --serial-start 100 --serial-file "$work/shared.txt" \
      --log "$work/bench$n.csv" write flash "$work/bench.bin" >/dev/null 2>>"$work/bench.err" </dev/null &
    pids_now+=($!)
  done
  local failed=0
  for pid in "${pids_now[@]}"; do wait "$pid" || failed=1; done
  return $failed
}
bench_ok=1
for round in 1 2 3 4 5; do bench_runs "$round" || bench_ok=0; done
check "four benches at once on one counter: every run exit 0" test "$bench_ok" = 1
"$cli" -P "$bench1" -P "$bench2" -q --serial flash:0x7F0:2 --serial-file "$work/shared.txt" \
  --log "$work/bench1.csv" write flash "$work/bench.bin" >/dev/null 2>>"$work/bench.err" </dev/null &
gang_one=$!
"$cli" -P "$bench3" -P "$bench4" -q --serial flash:0x7F0:2 --serial-file "$work/shared.txt" \
  --log "$work/bench3.csv" write flash "$work/bench.bin" >/dev/null 2>>"$work/bench.err" </dev/null
gang_two=$?
wait "$gang_one"
check "two gangs of two at once on the same counter" test "$?$gang_two" = 00
check "24 chips, 24 distinct numbers 100-123, the counter at 124" python3 - "$work/shared.txt" "$work"/bench[1-4].csv <<'PY'
import csv, sys
numbers = [int(r['serial']) for name in sys.argv[2:] for r in csv.DictReader(open(name, newline=''))]
assert sorted(numbers) == list(range(100, 124)), sorted(numbers)
assert open(sys.argv[1]).read() == '124\n'
PY
[ -s "$work/bench.err" ] && sed 's/^/    /' "$work/bench.err"

# A counter behind a link whose file is missing (a share not mounted) is refused and left as it
# is; a new counter only in a folder that exists.
ln -s "$work/unmounted/serial.txt" "$work/dangling.txt"
expect "a counter link whose file is missing" 4 "ссылка на $work/unmounted/serial.txt" -- -P "$bench1" \
  --serial flash:0x7F0:2 --serial-file "$work/dangling.txt" write flash "$work/bench.bin"
check "the link is left as it was" test "$(readlink "$work/dangling.txt")" = "$work/unmounted/serial.txt"
check "and nothing was made behind it" test ! -e "$work/unmounted"
expect "a new counter in a folder that does not exist" 4 "нет папки $work/nofolder" -- -P "$bench1" \
  --serial flash:0x7F0:2 --serial-file "$work/nofolder/serial.txt" write flash "$work/bench.bin"

# One file for two roles, however it is named: refused before anything is made or sent.
start_sim roles --chip AT89C2051 --trace "$work/roles.trace"
cp "$work/bench.bin" "$work/a.bin"
expect "--log over the image written" 2 "--log и файл операции" -- -P "$roles" --log "$work/a.bin" write flash "$work/a.bin"
same "the image is left whole" "$work/bench.bin" "$work/a.bin"
expect "--log and --trace on one file" 2 "--log и --trace" -- -P "$roles" --log "$work/t.txt" --trace "$work/./t.txt" identify
check "neither was made" test ! -e "$work/t.txt"
expect "--log over the counter" 2 "--log и --serial-file" -- -P "$roles" --log "$work/c" \
  --serial flash:0x7F0:2 --serial-file "$work/c" write flash "$work/a.bin"
check "no empty counter left to block later runs" test ! -e "$work/c"
ln -s a.bin "$work/a-link.bin"
expect "--log over the image by a link" 2 "--log и файл операции" -- -P "$roles" --log "$work/a-link.bin" verify flash "$work/a.bin"
check "nothing sent for any of them" test -z "$(sent "$work/roles.trace")"

# Logs, traces and counters are regular files: a pipe, a device or a folder is refused at once,
# never waited on.
mkfifo "$work/fifo"
for role in --log --trace; do
  checks=$((checks + 1))
  timeout -k 2 10 "$cli" -P "$roles" "$role" "$work/fifo" identify >"$work/out" 2>"$work/err" </dev/null
  got=$?
  if [ "$got" = 2 ] && grep -qF "не обычный файл" "$work/err"; then
    echo "ok   a pipe as $role: exit 2 at once"
  else
    echo "FAIL a pipe as $role: exit $got"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
  fi
done
expect "a pipe as the counter" 2 "не обычный файл" -- -P "$roles" --serial flash:0x7F0:2 \
  --serial-file "$work/fifo" write flash "$work/a.bin"
expect "/dev/full as the log" 2 "/dev/full, указанный в --log" -- -P "$roles" --log /dev/full identify
expect "/dev/null as the log" 2 "/dev/null, указанный в --log" -- -P "$roles" --log /dev/null identify
expect "a folder as the trace" 2 "не обычный файл" -- -P "$roles" --trace "$work" identify
check "still nothing sent" test -z "$(sent "$work/roles.trace")"

# A line left with flow control on and CLOCAL off by another program: the run sets it right.
start_sim flow --chip AT89C2051
stty -F "$flow" crtscts -clocal ixon ixoff
expect "a run on a line left with flow control" 0 "chip: AT89C2051" -- -P "$flow" identify
checks=$((checks + 1))
flags=$(stty -F "$flow" -a | tr ' ;' '\n\n')
if (for f in -crtscts clocal -ixon -ixoff; do grep -qx -- "$f" <<<"$flags" || exit 1; done); then
  echo "ok   the line is left as -crtscts clocal -ixon -ixoff"
else
  echo "FAIL line settings after the run:"; stty -F "$flow" -a | sed 's/^/    /'; failures=$((failures + 1))
fi

# The simulator's socket: SIGUSR1 takes the chip out, SIGUSR2 puts a blank one of the same kind in.
start_sim socket --chip AT89C2051
socket_pid=${pids[-1]}
expect "socket: a chip answers" 0 "chip: AT89C2051" -- -P "$socket" identify
# The signal is taken by a thread of its own: wait (5 s at most) until identify shows it.
settle_identify() {
  for _ in $(seq 50); do
    "$cli" -P "$socket" identify >/dev/null 2>&1 </dev/null
    [ $? = "$1" ] && return
    sleep 0.1
  done
}
kill -USR1 "$socket_pid"; settle_identify 1
expect "socket: taken out, identify names an unknown chip (FF FF FF)" 1 "FF FF FF" -- -P "$socket" identify
expect "socket: taken out, programming is not acknowledged" 1 "Адрес 0" -- \
  -P "$socket" -c AT89C2051 --force write flash "$work/fw.bin"
kill -USR2 "$socket_pid"; settle_identify 0
expect "socket: a blank chip put in answers" 0 "chip: AT89C2051" -- -P "$socket" identify
expect "socket: read the blank chip" 0 "" -- -P "$socket" read flash "$work/socket.bin"
head -c 2048 /dev/zero | tr '\0' '\377' >"$work/blank2048.bin"
same "socket: the new chip's Flash is all 0xFF" "$work/socket.bin" "$work/blank2048.bin"

# Production runs: serial numbers over a gang with their counter file and the log, a failed
# chip's number never handed out again, JSON events, checksums against Python's zlib, the
# blank check, --if-different, and a loop over chips swapped by the simulator's signals.
# wait_for <seconds> <command...>: polls the command every 0.1 s until it succeeds.
wait_for() {
  local tries=$(($1 * 10)); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# log_rows <file> <n>: the log holds at least n rows under its header.
log_rows() { [ -f "$1" ] && [ $(($(wc -l <"$1") - 1)) -ge "$2" ]; }
# serial_at <device> <name>: the 16-bit little-endian number at EEPROM 0x10 of the chip.
serial_at() {
  "$cli" -P "$1" read eeprom "$work/$2.bin" >/dev/null 2>&1 </dev/null || { echo none; return; }
  python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(d[16] | d[17] << 8)' "$work/$2.bin"
}

start_sim prod1 --chip AT90S2313
start_sim prod2 --chip AT90S2313
start_sim prod3 --chip AT90S2313
rm -f "$work/sn.txt" "$work/prod.csv"
expect "serial numbers over a gang of three" 0 "summary: $prod3 0 ok" -- -P "$prod1" -P "$prod2" -P "$prod3" \
  --serial eeprom:0x10:2:le --serial-file "$work/sn.txt" --serial-start 500 --log "$work/prod.csv" \
  write eeprom "$work/ee.bin"
check "the chips hold 500, 501, 502 in the order of -P" \
  test "$(serial_at "$prod1" sn1) $(serial_at "$prod2" sn2) $(serial_at "$prod3" sn3)" = "500 501 502"
check "the counter file moved on by three" test "$(cat "$work/sn.txt")" = 503
check "the rest of the EEPROM is the file's" python3 - "$work/ee.bin" "$work/sn1.bin" "$work/sn3.bin" <<'PY'
import sys
image = open(sys.argv[1], 'rb').read()
for name in sys.argv[2:]:
    chip = open(name, 'rb').read()
    assert chip[:16] == image[:16] and chip[18:] == image[18:], name
PY
check "three CSV rows, one per port with its number" python3 - "$work/prod.csv" "$prod1" "$prod2" "$prod3" <<'PY'
import csv, re, sys
rows = list(csv.reader(open(sys.argv[1], newline='')))
assert rows[0] == ['time', 'port', 'chip', 'signature', 'operation', 'file', 'crc32', 'serial',
                   'result', 'exit_code', 'seconds'], rows[0]
assert len(rows) == 4, rows
by_port = {r[1]: r for r in rows[1:]}
for port, number in zip(sys.argv[2:], ('500', '501', '502')):
    r = by_port[port]
    assert re.fullmatch(r'\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ', r[0]), r
    assert r[2:6] == ['AT90S2313', '1E 91 01', 'write', r[5]] and r[5].endswith('ee.bin'), r
    assert re.fullmatch('[0-9A-F]{8}', r[6]) and r[7:10] == [number, 'done', '0'], r
PY

# A chip whose cell under the number is worn fails its verification: its number is logged as
# unused, and neither this run nor the next one gives it to another chip.
start_sim prodbad --chip AT90S2313 --fault stuck-eeprom-cell:0x10
start_sim prod4 --chip AT90S2313
expect "a gang with one failing chip" 3 "summary: $prodbad 3 failed" -- -P "$prodbad" -P "$prod4" \
  --serial eeprom:0x10:2:le --serial-file "$work/sn.txt" --log "$work/prod.csv" write eeprom "$work/ee.bin"
check "the failed chip's number is logged as unused" \
  grep -qF ",$prodbad,AT90S2313,1E 91 01,write,$work/ee.bin," <(grep -F ",unused 503,mismatch,3," "$work/prod.csv")
check "the good chip of that run got the next number" test "$(serial_at "$prod4" sn4)" = 504
start_sim prod5 --chip AT90S2313
expect "the next run" 0 "Серийный номер: 505" -- -P "$prod5" \
  --serial eeprom:0x10:2:le --serial-file "$work/sn.txt" --log "$work/prod.csv" write eeprom "$work/ee.bin"
check "starts past the unused number" test "$(serial_at "$prod5" sn5)" = 505
check "503 was never logged as programmed" test -z "$(cut -d, -f8 "$work/prod.csv" | grep -x 503)"
check "the log grew by one row per chip" log_rows "$work/prod.csv" 6
expect "a number that does not fit is refused before anything is sent" 2 "не помещается в 1 байт" -- \
  -P "$prod5" --serial eeprom:0x10:1 --serial-start 256 write eeprom "$work/ee.bin"

# --json: only events on standard output, each line an object of schema 1; the results agree
# with the exit code (the first failing port's, in the order of -P).
start_sim jsongood --chip AT89C2051
start_sim jsonsilent --chip AT89C2051 --fault silent-from:1
json_agrees() {
  python3 - "$work/json.out" "$1" "${@:2}" <<'PY'
import json, sys
code, ports = int(sys.argv[2]), sys.argv[3:]
events = [json.loads(line) for line in open(sys.argv[1])]
assert events and all(e['schema'] == 1 and 'event' in e for e in events), events
results = {e['port']: e for e in events if e['event'] == 'result'}
assert sorted(results) == sorted(ports), results
for e in results.values():
    assert (e['exit_code'] == 0) == (e['outcome'] in ('done', 'unchanged')), e
    assert e['operation'] == 'write', e
first = next((results[p]['exit_code'] for p in ports if results[p]['exit_code'] != 0), 0)
summary = [e for e in events if e['event'] == 'summary']
assert len(summary) == 1 and events[-1] is summary[0], events
assert summary[0]['exit_code'] == code == first, (code, first, summary)
assert sum(summary[0]['counts'].values()) == len(ports), summary
assert {e['event'] for e in events} <= {'start', 'progress', 'result', 'summary'}, events
PY
}
checks=$((checks + 1))
"$cli" -P "$jsongood" --json write flash "$work/fw.hex" >"$work/json.out" 2>"$work/err" </dev/null
got=$?
if [ "$got" = 0 ] && json_agrees 0 "$jsongood" && grep -q '"crc32":"[0-9A-F]\{8\}"' "$work/json.out"; then
  echo "ok   --json of one port parses and agrees with exit 0"
else
  echo "FAIL --json of one port: exit $got"; sed 's/^/    /' "$work/json.out" "$work/err"; failures=$((failures + 1))
fi
checks=$((checks + 1))
"$cli" -P "$jsongood" -P "$jsonsilent" --json write flash "$work/fw.hex" >"$work/json.out" 2>"$work/err" </dev/null
got=$?
if [ "$got" = 1 ] && json_agrees 1 "$jsongood" "$jsonsilent" && grep -qF '"outcome":"no-answer"' "$work/json.out"; then
  echo "ok   --json of a gang with a silent programmer parses and agrees with exit 1"
else
  echo "FAIL --json of a gang: exit $got"; sed 's/^/    /' "$work/json.out" "$work/err"; failures=$((failures + 1))
fi

# The progress of a read counts its bytes, to the last: 2048 of 2048.
checks=$((checks + 1))
"$cli" -P "$jsongood" --json read flash "$work/json-read.bin" >"$work/json.out" 2>"$work/err" </dev/null
got=$?
if [ "$got" = 0 ] && python3 - "$work/json.out" <<'PY'
import json, sys
progress = [json.loads(l) for l in open(sys.argv[1]) if '"progress"' in l]
assert progress[0]['done'] == 0 and progress[0]['total'] == 2048, progress[0]
assert progress[-1]['done'] == progress[-1]['total'] == 2048, progress[-1]
PY
then
  echo "ok   --json progress of a 2 KB read ends at 2048 of 2048"
else
  echo "FAIL --json progress of a read: exit $got"; sed 's/^/    /' "$work/json.out" "$work/err"; failures=$((failures + 1))
fi

# checksum: of a file over the chip's size with gaps 0xFF, as Python's zlib computes it; of
# the chip after writing that file, the same.
zlib_line() {
  python3 - "$1" "$2" <<'PY'
import sys, zlib
data = open(sys.argv[1], 'rb').read()
size = int(sys.argv[2])
data = data + b'\xff' * (size - len(data))
print('crc32=%08X sum16=%04X size=%d' % (zlib.crc32(data), sum(data) & 0xFFFF, size))
PY
}
start_sim sums --chip AT89C4051 --trace "$work/sums.trace"
expect "checksum of a file for a named chip" 0 "$(zlib_line "$work/fw.bin" 4096)" -- \
  -P "$sums" -c AT89C4051 checksum flash "$work/fw.hex"
check "nothing sent for the checksum of a file with -c" test -z "$(sent "$work/sums.trace")"
expect "checksum of a file over the identified chip" 0 "$(zlib_line "$work/fw.bin" 4096)" -- \
  -P "$sums" checksum flash "$work/fw.bin"
expect "checksum of a file for a smaller chip" 0 "$(zlib_line "$work/fw.bin" 2048)" -- \
  -c AT89C2051 checksum flash "$work/fw.bin"
expect "write that file" 0 "" -- -P "$sums" -q write flash "$work/fw.hex"
expect "checksum of the chip equals the file's" 0 "$(zlib_line "$work/fw.bin" 4096)" -- \
  -P "$sums" checksum flash
expect "--expect-crc with the file's CRC" 0 "Проверка пройдена" -- -P "$sums" \
  --expect-crc "$(zlib_line "$work/fw.bin" 4096 | sed 's/crc32=\([0-9A-F]*\).*/\1/')" write flash "$work/fw.hex"
before=$(wc -l <"$work/sums.trace")
expect "--expect-crc with another CRC" 4 "CRC-32 файла не тот" -- -P "$sums" --expect-crc 12345678 write flash "$work/fw.hex"
check "no erase for another CRC" test -z "$(tail -n +$((before + 1)) "$work/sums.trace" | grep -x 'in 0[67]')"

# blank-check: 0 after an erase, 6 after a write with the first byte that is not 0xFF and the
# count of them, as Python counts them in the file.
start_sim blank --chip AT89C2051
expect "erase for the blank check" 0 "" -- -P "$blank" --yes erase
expect "blank-check of an erased chip" 0 "Память FLASH чистая: все 2048 байт равны FFh" -- -P "$blank" blank-check flash
expect "write for the blank check" 0 "" -- -P "$blank" -q write flash "$work/fw.hex"
read -r first_used used_count < <(python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
used = [a for a, b in enumerate(data) if b != 0xFF]
print("%04X %d" % (used[0], len(used)))' "$work/fw.bin")
expect "blank-check after a write names the first address" 6 "Первый адрес: ${first_used}h" -- -P "$blank" blank-check flash
check "and the count" grep -qF "Байт, не равных FFh: $used_count" "$work/err"

# --if-different: a chip that holds the image is neither erased nor programmed; the trace of
# a plain write shows what those commands look like (cmdErase 06, cmdWriteFlash 07).
start_sim same --chip AT89C2051 --trace "$work/same.trace"
expect "write before --if-different" 0 "" -- -P "$same" -q write flash "$work/fw.hex"
check "a plain write sends the erase" grep -qx 'in 06' "$work/same.trace"
before=$(wc -l <"$work/same.trace")
expect "--if-different on a matching chip" 0 "Микросхема уже совпадает с файлом" -- -P "$same" \
  --if-different --log "$work/same.csv" write flash "$work/fw.hex"
check "no erase and no programming in the trace" \
  test -z "$(tail -n +$((before + 1)) "$work/same.trace" | grep -x 'in 0[67]')"
check "it did compare the chip" grep -qx 'in 02' <(tail -n +$((before + 1)) "$work/same.trace")
check "its log row says unchanged" grep -q ",unchanged,0," "$work/same.csv"
cp "$work/fw.bin" "$work/fw-other.bin"
printf '\x00' | dd of="$work/fw-other.bin" bs=1 seek=700 conv=notrunc 2>/dev/null
printf '\x01' | dd of="$work/fw-other.bin" bs=1 seek=701 conv=notrunc 2>/dev/null
before=$(wc -l <"$work/same.trace")
expect "--if-different on a chip that differs" 0 "Проверка пройдена" -- -P "$same" --if-different write flash "$work/fw-other.bin"
check "that one is erased" grep -qx 'in 06' <(tail -n +$((before + 1)) "$work/same.trace")
expect "--if-different with --serial" 2 "--if-different и --serial" -- -P "$same" --if-different \
  --serial flash:0:2 write flash "$work/fw.hex"

# --loop --count 3: the simulator's SIGUSR1 takes each programmed chip out, SIGUSR2 puts a
# blank one in; each chip gets its row and its number. Bounded by time-outs throughout.
start_sim conveyor --chip AT89C2051 --trace "$work/conveyor.trace"
conveyor_pid=${pids[-1]}
# empty_reads_since <line> <count>: after that line of the trace, signature reads found no chip
# at least that many times.
empty_reads_since() {
  awk -v n="$1" -v want="$2" 'NR > n { s = s $0 "|" }
    END { k = 0; while ((i = index(s, "out 81|out FF|out FF|out FF|")) > 0) { k++; s = substr(s, i + 1) }
          exit k >= want ? 0 : 1 }' "$work/conveyor.trace"
}
rm -f "$work/loop.csv"
timeout 60 "$cli" -P "$conveyor" --loop --count 3 --serial flash:0x7F0:2 --serial-start 900 \
  --log "$work/loop.csv" write flash "$work/fw.hex" >"$work/loop.out" 2>"$work/loop.err" </dev/null &
looper=$!
pids+=($looper)
swapped=0
bounced=none
for chip in 1 2; do
  wait_for 15 log_rows "$work/loop.csv" "$chip" || break
  if [ "$chip" = 1 ]; then
    # A contact that bounces: one read of an empty socket, then the chip answers again.
    before=$(wc -l <"$work/conveyor.trace")
    kill -USR1 "$conveyor_pid"
    for _ in $(seq 500); do empty_reads_since "$before" 1 && break; sleep 0.01; done
    kill -USR2 "$conveyor_pid"
    sleep 2
    bounced=$(($(wc -l <"$work/loop.csv") - 1))
  fi
  # Taken out for good: the loop takes the socket for empty after half a second of reads.
  before=$(wc -l <"$work/conveyor.trace")
  kill -USR1 "$conveyor_pid"
  wait_for 15 empty_reads_since "$before" 4 || break
  kill -USR2 "$conveyor_pid"
  swapped=$chip
done
check "a bouncing contact programs no chip" test "$bounced" = 1
wait "$looper"
got=$?
checks=$((checks + 1))
if [ "$swapped" = 2 ] && [ "$got" = 0 ] && log_rows "$work/loop.csv" 3 && ! log_rows "$work/loop.csv" 4 \
   && grep -qF "микросхема 3: done (прошли 3, не прошли 0)" "$work/loop.err" \
   && [ "$(cut -d, -f8,9 "$work/loop.csv" | tail -n 3 | tr '\n' ' ')" = "900,done 901,done 902,done " ]; then
  echo "ok   --loop --count 3: three chips swapped in, three rows, numbers 900-902"
else
  echo "FAIL --loop --count 3: exit $got, swapped $swapped"
  sed 's/^/    /' "$work/loop.out" "$work/loop.err" "$work/loop.csv"; failures=$((failures + 1))
fi
check "the last chip holds the image and its number" python3 - "$work/fw.bin" <<PY
import subprocess, sys
subprocess.run(["$cli", "-P", "$conveyor", "read", "flash", "$work/loop-chip.bin"], check=True,
               capture_output=True)
chip = open("$work/loop-chip.bin", "rb").read()
image = open(sys.argv[1], "rb").read()
assert chip[:len(image)] == image and chip[0x7F0:0x7F2] == bytes([902 & 0xFF, 902 >> 8])
PY

# A loop on a port that cannot be opened ends at once with exit 5 and one message; nothing is
# logged for chips that never were, and --count is not used up by it.
for count in "" "--count 3"; do
  rm -f "$work/missing.csv"
  checks=$((checks + 1))
  # shellcheck disable=SC2086
  timeout 10 "$cli" -P "$work/no-such-tty" --loop $count --log "$work/missing.csv" identify \
    >"$work/out" 2>"$work/err" </dev/null
  got=$?
  if [ "$got" = 5 ] && [ "$(grep -c "Ошибка при открытии порта" "$work/err")" = 1 ] \
     && [ "$(wc -l <"$work/err")" -le 4 ] && [ ! -s "$work/missing.csv" ]; then
    echo "ok   --loop $count on a missing port: exit 5, one message, no row"
  else
    echo "FAIL --loop $count on a missing port: exit $got"; sed 's/^/    /' "$work/err" | head -20
    failures=$((failures + 1))
  fi
done

# The programmer goes away while the loop waits for the next chip: noticed at once (exit 5),
# never taken for a chip, no row for it.
start_sim vanish --chip AT89C2051
vanish_pid=${pids[-1]}
rm -f "$work/vanish.csv"
timeout 30 "$cli" -P "$vanish" --loop --count 5 --log "$work/vanish.csv" identify \
  >"$work/vanish.out" 2>"$work/vanish.err" </dev/null &
looper=$!
pids+=($looper)
wait_for 15 log_rows "$work/vanish.csv" 1
kill -TERM "$vanish_pid"
start=$(date +%s%N)
wait "$looper"
got=$?
took=$((($(date +%s%N) - start) / 1000000))
checks=$((checks + 1))
if [ "$got" = 5 ] && [ "$took" -lt 3000 ] && log_rows "$work/vanish.csv" 1 && ! log_rows "$work/vanish.csv" 2 \
   && grep -qF "потеряна" "$work/vanish.err"; then
  echo "ok   a programmer gone while the loop waits: exit 5 after ${took} ms, one row"
else
  echo "FAIL a programmer gone while the loop waits: exit $got after ${took} ms"
  sed 's/^/    /' "$work/vanish.err" "$work/vanish.csv"; failures=$((failures + 1))
fi

# A log row that cannot be written makes the chip a file error (exit 4), in JSON too; a loop
# stops at it. The disk is full for the log alone: a log past 64 KiB under a 64 KiB file size
# limit (a device such as /dev/full is refused as a log before anything is sent).
start_sim fulllog --chip AT89C2051
"$cli" -P "$fulllog" -q --log "$work/full.csv" identify >/dev/null 2>&1 </dev/null
row=$(tail -n 1 "$work/full.csv")
while [ "$(stat -c %s "$work/full.csv")" -le 65536 ]; do
  for _ in $(seq 100); do echo "$row"; done >>"$work/full.csv"
done
printf '#!/usr/bin/env bash\ntrap "" XFSZ\nulimit -f 64\nexec "%s" "$@"\n' "$cli" >"$work/cli-full-disk"
chmod +x "$work/cli-full-disk"
full_size=$(stat -c %s "$work/full.csv")
checks=$((checks + 1))
"$work/cli-full-disk" -P "$fulllog" --log "$work/full.csv" --json write flash "$work/fw.hex" \
  >"$work/json.out" 2>"$work/err" </dev/null
got=$?
if [ "$got" = 4 ] && grep -qF '"outcome":"file-error","exit_code":4' "$work/json.out" \
   && grep -qF "не удалось записать в журнал программирования $work/full.csv" "$work/err"; then
  echo "ok   a log on a full disk: exit 4, file-error in JSON"
else
  echo "FAIL a log on a full disk: exit $got"; sed 's/^/    /' "$work/json.out" "$work/err"; failures=$((failures + 1))
fi
real_cli=$cli
cli=$work/cli-full-disk
expect "a loop stops at a row that cannot be written" 4 "микросхема 1: file-error" -- \
  -P "$fulllog" --loop --count 3 --log "$work/full.csv" identify
cli=$real_cli
check "after its first chip" test "$(grep -c "^микросхема" "$work/err")" = 1
check "the full log keeps no torn row" test "$(stat -c %s "$work/full.csv")" = "$full_size"

# Two SIGTERMs 1 ms apart on a three-port run: every number handed out has its row before the
# program ends.
start_sim term1 --chip AT89C2051 --pace
start_sim term2 --chip AT89C2051 --pace
start_sim term3 --chip AT89C2051 --pace
rm -f "$work/term.csv" "$work/term.sn"
"$cli" -P "$term1" -P "$term2" -P "$term3" --serial flash:0x7F0:2 --serial-file "$work/term.sn" \
  --serial-start 1000 --log "$work/term.csv" write flash "$work/fw.hex" >"$work/out" 2>"$work/err" </dev/null &
victim=$!
sleep 1.5
python3 -c 'import os, signal, sys, time
pid = int(sys.argv[1])
os.kill(pid, signal.SIGTERM)
time.sleep(0.001)
try:
    os.kill(pid, signal.SIGTERM)
except ProcessLookupError:
    sys.exit("the first signal ended the program before the second came")' "$victim"
wait "$victim"
got=$?
checks=$((checks + 1))
if [ "$got" = 1 ] && [ "$(cat "$work/term.sn")" = 1003 ] && python3 - "$work/term.csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='')))[1:]
numbers = sorted(r[7].split()[-1] for r in rows)
assert numbers == ['1000', '1001', '1002'], rows
assert all(r[7].startswith('unused ') and r[8] == 'stopped' for r in rows), rows
PY
then
  echo "ok   two SIGTERMs 1 ms apart: exit 1, all three numbers logged as unused"
else
  echo "FAIL two SIGTERMs: exit $got"; sed 's/^/    /' "$work/err" "$work/term.csv"; failures=$((failures + 1))
fi

echo "cli-e2e: $((checks - failures)) of $checks checks passed"
[ "$failures" -eq 0 ]
