#!/usr/bin/env bash
# Installs the built game into a throw-away prefix, moves that prefix elsewhere (so nothing can
# lean on a path known at build or install time), checks the desktop files, and plays the
# installed game headless from a folder with no source tree in it. Home and data folders are
# throw-away too: nothing of the user's is read or written.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/prefix"
p=$tmp/prefix
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data

for f in bin/bowhold share/bowhold/art/coin.svg share/bowhold/tables/stage_Table.csv \
         share/applications/bowhold.desktop share/man/man6/bowhold.6 \
         share/icons/hicolor/scalable/apps/bowhold.svg share/icons/hicolor/256x256/apps/bowhold.png; do
  [[ -s $p/$f ]] || fail "$f is not installed"
done
desktop-file-validate "$p/share/applications/bowhold.desktop"
appstreamcli validate --no-net "$p"/share/metainfo/*.metainfo.xml >/dev/null \
  || appstreamcli validate --no-net "$p"/share/metainfo/*.metainfo.xml
# The man page renders without a warning.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$p/share/man/man6/bowhold.6" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "man page: $warnings"

mkdir "$tmp/play"
cd "$tmp/play"
"$p/bin/bowhold" --headless --autoplay --frames 600 --seed 7 --trace run.jsonl --screenshot last.png \
  || fail "the installed game exited with $?"
grep -q '"event":"save"' run.jsonl || fail "the installed game played 600 frames without a save"
[[ -s $XDG_DATA_HOME/bowhold/savefolder/SaveData.dat ]] || fail "no save in the data folder"
[[ -s last.png ]] || fail "no screenshot"

# Without its tables the game refuses to start and names the file it looked for.
mv "$p/share/bowhold/tables" "$tmp/tables"
if "$p/bin/bowhold" --headless --frames 3 2>err.txt; then fail "started without its tables"; fi
grep -q "$p/share/bowhold/tables/stage_Table.csv" err.txt || fail "the error does not name the table: $(cat err.txt)"
echo "installed game played from $tmp/play"
