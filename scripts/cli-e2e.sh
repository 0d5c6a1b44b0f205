#!/usr/bin/env bash
# End-to-end checks of tarnix-cli through the real serial layer: every run talks to tarnix-sim
# on a pseudo-terminal. Covers writing, verifying, reading back and comparing Flash (HEX) and
# EEPROM (EEP on an AT90S2313), erase, lock bits, the port mapping, and the failures with
# their exit codes: a bad file, a silent device, a wrong acknowledge, a verify mismatch, an
# unknown chip, a missing and a busy port, three programmers at once with one failing.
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

# Failures and their exit codes.
printf ':020000040000FA\r\n' >"$work/bad.hex"
expect "bad file" 4 "Ошибка в формате файла" -- -P "$c2051" write flash "$work/bad.hex"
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
expect "trace of several ports" 0 "" -- -P "$one" -P "$two" --trace "$work/line" identify
checks=$((checks + 1))
if grep -q "W 09" "$work/line.1" && grep -q "R2 89 01" "$work/line.2"; then
  echo "ok   one trace file per port"
else
  echo "FAIL trace files"; failures=$((failures + 1))
fi

echo "cli-e2e: $((checks - failures)) of $checks checks passed"
[ "$failures" -eq 0 ]
