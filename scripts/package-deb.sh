#!/usr/bin/env bash
# Makes the Debian package tarnix_<version>_<arch>.deb from what `cmake --install` puts into
# /usr, stripped: the three programs, their manual pages, the completion for tarnix-cli, the
# menu entry with its icon, image types and AppStream metainfo, the guide and the demo program. Its
# dependencies come from the programs themselves (dpkg-shlibdeps).
# Usage: bash scripts/package-deb.sh [build folder]
#   without a folder: a Release build of the programs alone in build-release/ (about 3 minutes
#   on two cores), the package beside it;
#   with a built folder (e.g. build/, as CI does): that tree, building only what is missing;
#   the package goes into <folder>/package/.
# The package's path is the last line of output.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh" --package

if [ $# -ge 1 ]; then
  build=$(realpath "$1")
  [ -f "$build/CMakeCache.txt" ] || { echo "package-deb: $build is no configured build" >&2; exit 2; }
  cmake -S "$root" -B "$build" >/dev/null # takes in a changed Install.cmake or manual page
  cmake --build "$build" --target tarnix tarnix-cli tarnix-sim
  out=$build/package
else
  export TARNIX_BUILD_DIR=${TARNIX_BUILD_DIR:-$root/build-release}
  bash "$root/scripts/build.sh" --release-only
  build=$TARNIX_BUILD_DIR
  out=$build
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "package-deb: no project version in $build" >&2; exit 1; }
arch=$(dpkg --print-architecture)
maintainer="${DEBFULLNAME:-Tarnix developers} <${DEBEMAIL:-tarnix@example.org}>"
# The changelog's date: the commit's, so the same commit makes the same package.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/tarnix
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
# What install --strip leaves and a package does without (dh_strip does the same).
strip --remove-section=.comment --remove-section=.note "$stage"/usr/bin/*

doc=$stage/usr/share/doc/tarnix
install -m 644 "$root/packaging/copyright" "$doc/copyright"
cat >"$work/changelog" <<CHANGES
tarnix ($version) unstable; urgency=medium

  * Release $version: the window, tarnix-cli and tarnix-sim.

 -- $maintainer  $(LC_ALL=C date -u -R -d "@$epoch")
CHANGES
gzip -9n <"$work/changelog" >"$doc/changelog.gz"
gzip -9n "$stage"/usr/share/man/man1/*.1 "$stage"/usr/share/man/ru/man1/*.1

# Owned by root (dpkg-deb --root-owner-group), readable by all, whatever the umask was.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage"/usr/bin/*

# The libraries the programs link, as package dependencies. The window also needs a Qt
# platform plugin, which no program links directly.
mkdir -p "$work/deps/debian"
printf 'Source: tarnix\n\nPackage: tarnix\nArchitecture: any\n' >"$work/deps/debian/control"
shlibs=$(cd "$work/deps" && dpkg-shlibdeps -O "$stage"/usr/bin/* 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$shlibs" ] || { echo "package-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

mkdir -p "$stage/DEBIAN"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: tarnix
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $shlibs, qt6-qpa-plugins
Recommends: qt6-translations-l10n
Section: electronics
Priority: optional
Description: serial device programmer for AT89C and AT90S microcontrollers
 Tarnix drives a serial device programmer for the AT89C51, AT89C52, AT89C55,
 AT89C1051, AT89C2051, AT89C4051, AT90S1200(A) and AT90S2313: it identifies
 the chip in the socket, reads, compares, programs and erases the Flash and
 EEPROM memories, programs lock and fuse bits, and loads and saves Intel HEX,
 Motorola S-record, binary and EEP images. The user interface is Russian.
 .
 The package holds the window (tarnix), the same commands from a command line
 for scripts and production benches (tarnix-cli) and a simulated programmer
 on a pseudo-terminal for trying them without hardware (tarnix-sim);
 "tarnix --demo" starts the window on it with a demo program.
CONTROL
(cd "$stage" && find usr -type f -printf '%P\n' | sort | sed 's|^|usr/|' | xargs md5sum) \
  >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

mkdir -p "$out"
deb=$out/tarnix_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package-deb: $(du -h "$deb" | cut -f1) with dependencies: $shlibs, qt6-qpa-plugins"
echo "$deb"
