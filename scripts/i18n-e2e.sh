#!/usr/bin/env bash
# The three programs in the user's language, started as a user starts them: tarnix-cli,
# tarnix-sim and tarnix --help under an English locale, a locale this machine does not have,
# no locale at all, C, LANGUAGE before LANG and Language= of Tarnix.ini; a real run on the
# simulator in English; and what scripts read (results, JSON, exit codes) the same in every
# language.
# Usage: i18n-e2e.sh [build folder]   (default: build/)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TARNIX_BUILD_DIR:-$root/build}}
cli=$build/src/cli/tarnix-cli
sim=$build/sim/pty/tarnix-sim
app=$build/src/app/tarnix
for tool in "$cli" "$sim"; do
  [ -x "$tool" ] || { echo "i18n-e2e: $tool not built" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# Nothing of the user's: an empty configuration directory, no port overrides, no language.
export TARNIX_CONFIG_DIR=$work/config
mkdir -p "$TARNIX_CONFIG_DIR"
unset TARNIX_COM1 TARNIX_COM2 TARNIX_COM3 TARNIX_COM4 LANGUAGE LC_ALL LC_MESSAGES LANG
failures=0
checks=0
pass() { checks=$((checks + 1)); echo "ok   $1"; }
fail() { checks=$((checks + 1)); failures=$((failures + 1)); echo "FAIL $1"; [ -n "${2:-}" ] && sed 's/^/    /' "$2"; }

# run <output file> <environment...> -- <program and arguments>: standard output and error
# into the file, the exit code into $code; no display, so the window only answers --help.
run() {
  local out=$1; shift
  local environment=()
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${environment[@]}" "$@" >"$out" 2>&1 </dev/null
  code=$?
}
cyrillic() { LC_ALL=C.UTF-8 grep -qP '[\x{0400}-\x{04FF}]' "$1"; }

# 1. English: no Cyrillic left, under a locale that exists nowhere here but in its name too.
english_runs=(
  "tarnix-cli --help|0|$cli --help"
  "tarnix-cli -P /nonexistent identify|5|$cli -P /nonexistent identify"
  "tarnix-cli with a wrong option|2|$cli --frob"
  "tarnix-cli with a wrong chip|2|$cli -c AT00 identify"
  "tarnix-sim --help|0|$sim --help"
  "tarnix-sim with a wrong option|2|$sim --frob"
)
[ -x "$app" ] && english_runs+=("tarnix --help|0|$app --help")
for locale in en_US.UTF-8 de_DE.UTF-8 fr_FR; do
  for entry in "${english_runs[@]}"; do
    IFS='|' read -r name want command <<<"$entry"
    # shellcheck disable=SC2086
    run "$work/out" LANG=$locale -- $command
    if [ "$code" != "$want" ]; then
      fail "LANG=$locale $name: exit $code, expected $want" "$work/out"
    elif cyrillic "$work/out"; then
      fail "LANG=$locale $name: Cyrillic in the output" "$work/out"
    else
      pass "LANG=$locale $name: English"
    fi
  done
done
run "$work/out" LANG=en_US.UTF-8 -- "$cli" -P /nonexistent identify
grep -qxF "  Error opening the port /nonexistent." "$work/out" &&
  pass "the port that does not open, in English" || fail "no English port error" "$work/out"

# 2. Russian, the texts of today: no locale, C, POSIX, Russian, and LANGUAGE=ru before
# English; each the same bytes as with no locale at all.
run "$work/ru-help" -- "$cli" --help
run "$work/ru-error" -- "$cli" -P /nonexistent identify
run "$work/ru-sim" -- "$sim" --help
if [ "$(head -n 1 "$work/ru-help")" = "Использование: tarnix-cli [-P ПОРТ]... [-c МИКРОСХЕМА] [--yes] [--force] [--no-verify]" ] &&
   [ "$(cat "$work/ru-error")" = "$(printf 'Открытие порта:\n  Ошибка при открытии порта /nonexistent.\n  /nonexistent: Нет такого устройства')" ] &&
   [ "$(head -n 1 "$work/ru-sim")" = "Использование: tarnix-sim [ПАРАМЕТР]..." ]; then
  pass "no locale: the Russian texts"
else
  fail "no locale: not the Russian texts" "$work/ru-error"
fi
for environment in "LANG=" "LANG=C.UTF-8" "LANG=C" "LANG=POSIX" "LC_ALL=C.UTF-8" \
  "LANG=ru_RU.UTF-8" "LANGUAGE=ru LANG=en_US.UTF-8" "LANGUAGE=de:ru LANG=en_US.UTF-8" \
  "LANG=en_US.UTF-8 LC_ALL=C.UTF-8" "LANGUAGE=de LANG=C.UTF-8"; do
  # shellcheck disable=SC2086
  run "$work/help" $environment -- "$cli" --help
  # shellcheck disable=SC2086
  run "$work/error" $environment -- "$cli" -P /nonexistent identify
  # shellcheck disable=SC2086
  run "$work/sim-help" $environment -- "$sim" --help
  if cmp -s "$work/help" "$work/ru-help" && cmp -s "$work/error" "$work/ru-error" &&
     cmp -s "$work/sim-help" "$work/ru-sim"; then
    pass "$environment: Russian"
  else
    fail "$environment: not the Russian texts" "$work/error"
  fi
done
run "$work/out" LANGUAGE=en LANG=ru_RU.UTF-8 -- "$cli" --help
head -n 1 "$work/out" | grep -q '^Usage: tarnix-cli' && pass "LANGUAGE=en before LANG=ru_RU: English" ||
  fail "LANGUAGE=en LANG=ru_RU.UTF-8: not English" "$work/out"

# 3. Language= of Tarnix.ini wins over the environment.
printf '[Options]\r\nLanguage=ru\r\n' >"$TARNIX_CONFIG_DIR/Tarnix.ini"
run "$work/out" LANG=en_US.UTF-8 -- "$cli" -P /nonexistent identify
cmp -s "$work/out" "$work/ru-error" && pass "Language=ru under LANG=en_US.UTF-8: Russian" ||
  fail "Language=ru under LANG=en_US.UTF-8: not Russian" "$work/out"
printf '[Options]\r\nLanguage=en\r\n' >"$TARNIX_CONFIG_DIR/Tarnix.ini"
run "$work/out" -- "$cli" -P /nonexistent identify
! cyrillic "$work/out" && [ "$code" = 5 ] && pass "Language=en with no locale: English" ||
  fail "Language=en with no locale: not English" "$work/out"
if [ -x "$app" ]; then
  run "$work/out" -- "$app" --help
  head -n 1 "$work/out" | grep -q '^Usage: tarnix ' && pass "tarnix --help follows Language=en" ||
    fail "tarnix --help does not follow Language=en" "$work/out"
fi
printf '[Options]\r\nLanguage=auto\r\n' >"$TARNIX_CONFIG_DIR/Tarnix.ini"
run "$work/out" LANG=en_US.UTF-8 -- "$cli" --help
head -n 1 "$work/out" | grep -q '^Usage: tarnix-cli' && pass "Language=auto: the environment's" ||
  fail "Language=auto under LANG=en_US.UTF-8: not English" "$work/out"
rm "$TARNIX_CONFIG_DIR/Tarnix.ini"

# 4. A run on the simulator in English; what scripts read is the same in Russian.
# start_sim <variable> <environment...> -- <tarnix-sim options...>
start_sim() {
  local var=$1; shift
  local environment=()
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  local out=$work/sim.$RANDOM
  env "${environment[@]}" "$sim" "$@" >"$out.out" 2>"$out.err" &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$out.out" ] && [ -s "$out.err" ] && break
    sleep 0.05
  done
  printf -v "$var" '%s' "$(head -n 1 "$out.out")"
  sim_said=$out.err
}
head -c 1500 /dev/urandom >"$work/fw.bin"
start_sim port LANG=en_US.UTF-8 -- --chip AT89C2051
grep -qxF "tarnix-sim: AT89C2051 on $port" "$sim_said" && pass "tarnix-sim says where it is in English" ||
  fail "tarnix-sim's line is not English" "$sim_said"
run "$work/write" LANG=en_US.UTF-8 -- "$cli" -P "$port" write flash "$work/fw.bin"
if [ "$code" = 0 ] && grep -qxF "Verify passed: FLASH, bytes: 1500" "$work/write" && ! cyrillic "$work/write"; then
  pass "write flash in English"
else
  fail "write flash in English: exit $code" "$work/write"
fi
for language in en_US.UTF-8 C.UTF-8; do
  env LANG=$language "$cli" -P "$port" identify >"$work/identify.$language" 2>/dev/null
  env LANG=$language "$cli" -P "$port" checksum flash >"$work/checksum.$language" 2>/dev/null
  env LANG=$language "$cli" -P "$port" --json --log "$work/log.$language.csv" verify flash "$work/fw.bin" 2>/dev/null |
    grep -v '"progress"' | sed 's/"seconds":[0-9.]*//' >"$work/json.$language"
  env LANG=$language "$cli" -P "$port" -c AT89C51 identify >/dev/null 2>&1
  echo $? >"$work/code.$language"
  cut -d, -f2- "$work/log.$language.csv" | sed 's/,[0-9.]*$//' >"$work/log.$language"
done
for what in identify checksum json log code; do
  if cmp -s "$work/$what.en_US.UTF-8" "$work/$what.C.UTF-8" && [ -s "$work/$what.C.UTF-8" ]; then
    pass "$what: the same in English and in Russian"
  else
    fail "$what differs between the languages" "$work/$what.en_US.UTF-8"
  fi
done

echo "i18n-e2e: $((checks - failures)) of $checks checks passed"
[ "$failures" = 0 ]
