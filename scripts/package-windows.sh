#!/usr/bin/env bash
# Packs tarnix-cli.exe for Windows as a zip: the executable, the MinGW-w64 runtime DLLs it
# loads, and a short README. Cross-compiles it first (scripts/cross-windows.sh sets up the
# build folder when it is missing). Writes <build>/tarnix-cli-windows.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNIX_WIN_BUILD_DIR:-$root/build-mingw}

if [ ! -f "$build/CMakeCache.txt" ]; then
  TARNIX_WIN_BUILD_DIR=$build bash "$root/scripts/cross-windows.sh"
fi
if ! ninja -C "$build" -t targets all | grep '^tarnix-cli: phony' >/dev/null; then
  echo "package-windows: the Windows build has no tarnix-cli target; nothing to pack" >&2
  exit 1
fi
cmake --build "$build" --target tarnix-cli
exe=$(find "$build" -name tarnix-cli.exe -not -path '*/package/*' | head -n 1)

stage=$build/package/tarnix-cli
rm -rf "$build/package"
mkdir -p "$stage"
cp "$exe" "$stage/"

# The DLLs the executable loads, and theirs in turn, that come with the compiler rather than
# with Windows.
search=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
  /usr/x86_64-w64-mingw32/lib)
queue=("$stage/tarnix-cli.exe")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
    [ -e "$stage/$dll" ] && continue
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        cp "$dir/$dll" "$stage/"
        queue+=("$stage/$dll")
        break
      fi
    done
  done
done

cat >"$stage/README-windows.txt" <<'EOF'
tarnix-cli for Windows
======================

tarnix-cli programs the AT89C51/52/55, AT89C1051/2051/4051, AT90S1200(A) and AT90S2313
through the serial device programmer, without a window. Unpack the folder anywhere and run
it from a command prompt (cmd or PowerShell); the DLLs beside tarnix-cli.exe must stay with
it. Tarnix.ini is kept beside the executable.

    tarnix-cli.exe --help
    tarnix-cli.exe -P COM1 identify
    tarnix-cli.exe -P COM1 write flash program.hex     (erase, program, verify)
    tarnix-cli.exe -P COM1 read flash copy.hex
    tarnix-cli.exe -P COM2 verify eeprom data.eep

The ports are COM1 to COM4 (\\.\COMn); without -P the port saved in Tarnix.ini is used,
else COM1. A USB serial adapter shows its COM number in the Device Manager, under "Ports
(COM & LPT)". The exit code is 0 on success; --help lists the others.
EOF
(cd "$build/package" && cmake -E tar cf ../tarnix-cli-windows.zip --format=zip tarnix-cli)
echo "package-windows: $build/tarnix-cli-windows.zip:" $(ls "$stage")
