#!/usr/bin/env bash
# Makes the Debian package of the build into a throw-away folder and checks what apt would see:
# the game, its content and desktop files under /usr, and every library it links named as a
# dependency, with the Hangul face it finds at run time.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$(ls "$tmp"/bowhold_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for d in fonts-nanum libbox2d2 libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 \
         libfontconfig1 libstdc++6; do
  grep -qxF "$d" <<<"$names" || fail "Depends lacks $d: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/files"
for f in ./usr/bin/bowhold ./usr/share/bowhold/tables/stage_Table.csv ./usr/share/bowhold/art/coin.svg \
         ./usr/share/applications/bowhold.desktop ./usr/share/man/man6/bowhold.6; do
  grep -qxF "$f" "$tmp/files" || fail "the package lacks $f"
done
echo "$(basename "$deb"): Depends: $depends"
