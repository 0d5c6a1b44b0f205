#!/usr/bin/env bash
# Follows the README's steps to add a language, once, for Esperanto (eo) with a stand-in
# translation (the English with "[eo] " before it), in a copy of the tree: the catalogue made
# by msginit, translated, checked by scripts/catalogues.py, built in by CMake, and then
# tarnix-cli speaks it under LANGUAGE=eo and LANG=eo, while English and Russian stay.
# Usage: bash scripts/check-new-language.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-new-language: $*" >&2
  exit 1
}
quiet_cr() { grep -v -e "should not contain the '\\\\r' escape sequence" -e '^Created ' >&2 || true; }

tree=$work/tree
mkdir "$tree"
tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
cd "$tree"

# 1. The catalogue, from the template; msginit knows Esperanto's plural rule.
msginit --no-translator --locale=eo --input=po/tarnix.pot --output-file=po/eo.po \
  >/dev/null 2> >(quiet_cr)
grep -qF '"Plural-Forms: nplurals=2; plural=(n != 1);\n"' po/eo.po ||
  fail "msginit wrote no plural rule for eo"
# 2. The translation: the English of po/en.po where it has one, the msgid for the rest, each
# marked as the stand-in it is.
msgmerge --quiet --no-fuzzy-matching --compendium=po/en.po -o po/eo.po po/eo.po po/tarnix.pot \
  2> >(quiet_cr)
msgen -o po/eo.po po/eo.po 2> >(quiet_cr)
msgfilter --keep-header -i po/eo.po -o po/eo.po sed -e '1s/^/[eo] /' 2> >(quiet_cr)
# 3. The check passes with the new catalogue among the others.
python3 scripts/catalogues.py check >"$work/check" || { cat "$work/check" >&2; fail "the check refuses po/eo.po"; }
grep -q 'en.po, eo.po, ru.po' "$work/check" || fail "the check did not read po/eo.po: $(cat "$work/check")"

# 4. CMake takes every po/*.po: tarnix-cli is built with the new language in it.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$work
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" -DTARNIX_GUI=OFF \
  -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF >/dev/null
cmake --build build --target tarnix-cli >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; fail "the build failed"; }
cli=build/src/cli/tarnix-cli
export TARNIX_CONFIG_DIR=$work/config
mkdir -p "$TARNIX_CONFIG_DIR"
unset LANGUAGE LC_ALL LC_MESSAGES LANG

# The first line of --help under the environment given.
first_line() {
  env "$@" "$cli" --help >"$work/help"
  head -n 1 "$work/help"
}
[ "$(first_line LANGUAGE=eo LANG=en_US.UTF-8)" = "[eo] Usage: tarnix-cli [-P PORT]... [-c CHIP] [--yes] [--force] [--no-verify]" ] ||
  fail "LANGUAGE=eo: $(first_line LANGUAGE=eo LANG=en_US.UTF-8)"
[ "$(first_line LANG=eo.UTF-8)" = "$(first_line LANGUAGE=eo)" ] || fail "LANG=eo.UTF-8: $(first_line LANG=eo.UTF-8)"
env LANG=eo "$cli" -P /nonexistent identify >"$work/out" 2>&1 || true
grep -qF "[eo] Error opening the port /nonexistent." "$work/out" || fail "the error in eo: $(cat "$work/out")"
printf '[Options]\r\nLanguage=eo\r\n' >"$TARNIX_CONFIG_DIR/Tarnix.ini"
[[ $(first_line LANG=en_US.UTF-8) == "[eo] "* ]] || fail "Language=eo in Tarnix.ini is not taken"
rm "$TARNIX_CONFIG_DIR/Tarnix.ini"
[[ $(first_line LANG=en_US.UTF-8) == "Usage: "* ]] || fail "English is gone"
[[ $(first_line LANG=C.UTF-8) == "Использование: "* ]] || fail "Russian is gone"
echo "check-new-language: po/eo.po made, translated, checked and built in; tarnix-cli speaks it"
