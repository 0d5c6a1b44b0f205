#!/usr/bin/env bash
# The Windows build run, not only compiled: cross-compiles the core's test executables, the
# port check tool and tarnix-cli with MinGW-w64 and runs them under Wine:
#   1. every core test executable (through ctest, with Wine as the emulator);
#   2. the Win32 serial port on a Wine COM port that leads to tarnix-sim's pseudo-terminal:
#      identification, a read and a programming run, and the bytes on the line compared with
#      the same run through the POSIX port;
#   3. tarnix-cli.exe from its zip (scripts/package-windows.sh) against tarnix-sim: write,
#      verify and read back a HEX file, once the tree has the tarnix-cli target; and its
#      --help in the language of Windows' interface.
# Fails when any of them fails. The Wine prefix is private to the build folder and none of its
# COM ports leads to a serial device of this machine. See docs/windows.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_WIN_BUILD_DIR:-$root/build-wine}
native=$build/native
work=$build/run
started=$SECONDS

missing=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
command -v wine >/dev/null || missing+=(wine wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || missing+=(googletest)
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v msgfmt >/dev/null || missing+=(gettext)
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

# --- build: the Windows executables, and tarnix-sim for this machine -----------------------
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DTARNIX_GTEST_SOURCE_DIR=/usr/src/googletest \
  -DTARNIX_GUI=OFF -DTARNIX_TESTS=ON -DTARNIX_BENCH=OFF >/dev/null
# The compiler's warnings about the C++ library headers would fill the log: it is shown on
# failure only.
if ! cmake --build "$build" >"$build/build.log" 2>&1; then
  grep -E 'error|FAILED' "$build/build.log" >&2 || tail -50 "$build/build.log" >&2
  exit 1
fi
cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DTARNIX_GUI=OFF -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF >/dev/null
cmake --build "$native" --target tarnix-sim tarnix-port-check
built=$SECONDS

# --- Wine: a private prefix, no display, no debug output ------------------------------------
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
dll_dirs=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
  /usr/x86_64-w64-mingw32/lib)
WINEPATH=$(printf 'Z:%s;' "${dll_dirs[@]}" | tr / '\\')
export WINEPATH
dosdevices=$WINEPREFIX/dosdevices
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  boot_start=$SECONDS
  wineboot -i >/dev/null 2>&1
  # Wine gives COM1, COM2... to every /dev/ttyS*, /dev/ttyUSB* and /dev/ttyACM* it finds, and
  # /dev/ttyS0 is the system console here. Claim every COM number it accepts from the
  # registry (1 to 255) with no device; only the links made below lead anywhere.
  {
    printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\n'
    for n in $(seq 1 255); do printf '"COM%d"=""\n' "$n"; done
  } >"$build/no-ports.reg"
  wine regedit /S "$(printf 'Z:%s' "$build/no-ports.reg" | tr / '\\')"
  wineserver -k || true
  wineserver -w
  echo "windows-tests: first Wine start (wineboot) took $((SECONDS - boot_start)) s"
fi
# One server for the whole run, so the port links below are not redone by a restart.
# Its output goes nowhere: it reports each simulator's hang-up with a dump of its objects.
wineserver -p >/dev/null 2>&1
wine cmd /c exit >/dev/null 2>&1
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wineserver -k >/dev/null 2>&1 || true
  # A pseudo-terminal's number is soon someone else's: leave no link to one.
  find "$dosdevices" -maxdepth 1 -name 'com*' -type l -delete 2>/dev/null || true
}
trap cleanup EXIT
# COM256, the one number the registry cannot claim, is where Wine puts the console's port.
find "$dosdevices" -maxdepth 1 -name 'com*' -type l -delete

# Starts tarnix-sim with the given options; sets sim_pty to its terminal and sim_pid. The
# simulator writes the terminal's path as its first line before it serves.
start_sim() {
  exec {sim_fd}< <(exec "$native/sim/pty/tarnix-sim" "$@" 2>/dev/null)
  sim_pid=$!
  sims+=("$sim_pid")
  if ! IFS= read -r -t 20 sim_pty <&"$sim_fd" || [ -z "$sim_pty" ]; then
    echo "windows-tests: tarnix-sim did not start" >&2
    exit 1
  fi
}
# Points the Wine port COMn at a terminal, after checking it is a simulator's pseudo-terminal.
map_com() {
  case "$2" in
    /dev/pts/*) ln -sfn "$2" "$dosdevices/com$1" ;;
    *) echo "windows-tests: refusing to map COM$1 to $2" >&2; exit 1 ;;
  esac
}
stop_sim() {
  kill "$sim_pid"
  wait "$sim_pid" 2>/dev/null || true
  exec {sim_fd}<&-
}

rm -rf "$work"
mkdir -p "$work"

# --- 1. the core's test executables ---------------------------------------------------------
tests_start=$SECONDS
ctest --test-dir "$build" --output-on-failure
tests_time=$((SECONDS - tests_start))

# --- 2. the Win32 serial port against the simulator -----------------------------------------
python3 -c "import sys; sys.stdout.buffer.write(bytes((a * 7 + 3) & 0xFF for a in range(1536)))" \
  >"$work/new-flash.bin"
port_check() { # <how: wine|native> <trace file>
  start_sim --chip AT89C2051 --flash "$root/demo/blink.bin" --trace "$2"
  if [ "$1" = wine ]; then
    map_com 1 "$sim_pty"
    wine "$build/tools/portcheck/tarnix-port-check.exe" COM1 AT89C2051 \
      "Z:$root/demo/blink.bin" "Z:$work/new-flash.bin"
  else
    "$native/tools/portcheck/tarnix-port-check" "$sim_pty" AT89C2051 \
      "$root/demo/blink.bin" "$work/new-flash.bin"
  fi
  stop_sim
}
echo "windows-tests: the Win32 port on COM1 under Wine"
port_check wine "$work/line-win32.txt"
echo "windows-tests: the same run through the POSIX port"
port_check native "$work/line-posix.txt"
if ! cmp -s "$work/line-win32.txt" "$work/line-posix.txt"; then
  echo "windows-tests: the Win32 port put other bytes on the line than the POSIX port:" >&2
  diff "$work/line-win32.txt" "$work/line-posix.txt" | head -20 >&2
  exit 1
fi
echo "windows-tests: both ports exchanged the same $(wc -l <"$work/line-win32.txt") bytes"

# --- 3. tarnix-cli.exe from its zip ---------------------------------------------------------
if ! ninja -C "$build" -t targets all | grep '^tarnix-cli: phony' >/dev/null; then
  echo "windows-tests: SKIPPED tarnix-cli.exe: the Windows build has no tarnix-cli target"
else
  TARNIX_WIN_BUILD_DIR=$build bash "$root/scripts/package-windows.sh"
  cli_dir=$work/cli
  mkdir -p "$cli_dir"
  unzip -q "$build/tarnix-cli-windows.zip" -d "$cli_dir"
  cp "$root/demo/blink.hex" "$cli_dir/"
  start_sim --chip AT89C2051
  map_com 1 "$sim_pty"
  # Only the DLLs in the zip: WINEPATH is dropped so a missing one shows.
  cli() { (cd "$cli_dir"/tarnix-cli && WINEPATH= wine ./tarnix-cli.exe -P COM1 "$@"); }
  cli identify
  cli --yes write flash ../blink.hex
  cli verify flash ../blink.hex
  cli read flash ../read-back.hex
  stop_sim
  python3 - "$cli_dir/blink.hex" "$cli_dir/read-back.hex" <<'EOF'
import sys

def image(path):
    memory = bytearray(b"\xff" * 2048)
    base = 0
    for line in open(path):
        line = line.strip()
        if not line.startswith(":"):
            continue
        record = bytes.fromhex(line[1:])
        count, address, kind = record[0], int.from_bytes(record[1:3], "big"), record[3]
        if kind == 0:
            memory[base + address:base + address + count] = record[4:4 + count]
        elif kind == 2:
            base = int.from_bytes(record[4:6], "big") * 16
    return memory

written, read = image(sys.argv[1]), image(sys.argv[2])
if written != read:
    first = next(a for a in range(2048) if written[a] != read[a])
    sys.exit(f"windows-tests: the HEX file read back differs from the one written at {first:04X}")
print("windows-tests: tarnix-cli.exe wrote, verified and read back demo/blink.hex")
EOF
  # The language of Windows' interface, which Wine takes from the locale it starts in.
  for want in "ru_RU.UTF-8=Использование: tarnix-cli" "en_US.UTF-8=Usage: tarnix-cli" \
    "de_DE.UTF-8=Usage: tarnix-cli"; do
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
    (cd "$cli_dir"/tarnix-cli && LANG=${want%%=*} LC_ALL=${want%%=*} WINEPATH= wine ./tarnix-cli.exe \
      --help >"$work/help.txt" 2>&1) || true
    [[ $(head -n 1 "$work/help.txt") == "${want#*=}"* ]] || {
      echo "windows-tests: under ${want%%=*} tarnix-cli.exe --help says: $(head -n 1 "$work/help.txt")" >&2
      exit 1
    }
  done
  echo "windows-tests: tarnix-cli.exe speaks the language of the interface (Russian, English)"
fi

echo "windows-tests: build $((built - started)) s, core tests under Wine ${tests_time} s," \
  "whole run $((SECONDS - started)) s"
echo "windows-tests: passed"
