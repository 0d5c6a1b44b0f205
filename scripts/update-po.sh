#!/usr/bin/env bash
# Brings the catalogues of po/ up to date with the sources: po/tarnix.pot afresh from xgettext,
# then every po/*.po merged with it (a new text comes in untranslated, a text gone from the
# sources goes). po/ru.po takes each new text as it is, Russian being the sources' language;
# a new text with plural forms gets its three Russian forms by hand there, as in every other
# catalogue. Then translate what is new in po/en.po: scripts/catalogues.py check names it.
#   scripts/update-po.sh             update po/
#   scripts/update-po.sh --pot FILE  only write the template the sources make into FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# xgettext and msgmerge warn about "\r" in a text; the message boxes' texts have CR LF line
# ends on purpose, so that warning alone is left out.
quiet_cr() { grep -v "should not contain the '\\\\r' escape sequence" >&2 || true; }

# The texts are Text("...") and PluralText("...", "...") in the sources; %1 to %9 are their
# placeholders, so they are Qt format strings to msgfmt --check.
template() { # <output file>
  local version
  version=$(sed -n 's/^project(Tarnix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  find src sim tools \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort |
    xgettext --files-from=- --from-code=UTF-8 --language=C++ \
      --keyword --keyword=Text:1 --keyword=PluralText:1,2 --qt \
      --add-location=file --sort-by-file --package-name=Tarnix --package-version="$version" \
      --msgid-bugs-address="the Tarnix authors" --copyright-holder="the Tarnix authors" \
      --force-po --output="$1" 2> >(quiet_cr)
}

if [ "${1:-}" = "--pot" ]; then
  template "$2"
  exit
fi

template po/tarnix.new.pot
# The date alone changing is no change.
if [ -f po/tarnix.pot ] && diff -q -I '^"POT-Creation-Date:' po/tarnix.pot po/tarnix.new.pot >/dev/null; then
  rm po/tarnix.new.pot
else
  mv po/tarnix.new.pot po/tarnix.pot
fi
for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file \
    --sort-by-file "$po" po/tarnix.pot 2> >(quiet_cr)
done
# Russian: the msgid is the text, as msgen would make it, but a text with plural forms is
# left for its three forms.
python3 scripts/catalogues.py fill-russian po/ru.po
echo "update-po: po/tarnix.pot and $(ls po/*.po | tr '\n' ' ')are up to date with the sources"
