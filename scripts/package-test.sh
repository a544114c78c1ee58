#!/usr/bin/env bash
# Builds the Debian package and tries it the way a player's machine would see it: unpacked
# into a temporary root (dpkg -x), the installed binary checks its data and plays a short
# headless run with a screenshot, far from the build folder; then the desktop entry, the
# AppStream metadata and the package itself are validated.
set -euo pipefail
cd "$(dirname "$0")/.."

make package
deb=$(ls -t idle-ramparts_*.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
dpkg-deb --field "$deb" Package Version Architecture Depends

bin="$root/usr/games/ramparts"
test -x "$bin"
# Run from an unrelated folder: the game must find its assets from its own path.
(cd "$root" && "$bin" --version)
(cd / && "$bin" --check-data)
shot="$root/shot.png"
(cd / && "$bin" --headless --frames 200 --data-dir "$root/data" --screenshot "$shot")
test -s "$shot"
head -c 8 "$shot" | od -An -tx1 | grep -q '89 50 4e 47'
# The save travels: export from the run above, import into a fresh folder.
"$bin" --data-dir "$root/data" --export-save "$root/carried.save"
"$bin" --data-dir "$root/data2" --import-save "$root/carried.save"
if "$bin" --data-dir "$root/data2" --import-save /dev/null 2>/dev/null; then
  echo "an empty save file was accepted" >&2
  exit 1
fi

man -l "$root/usr/share/man/man6/ramparts.6.gz" | grep -q -- '--export-save'
desktop-file-validate "$root/usr/share/applications/com.idleramparts.game.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.idleramparts.game.metainfo.xml" ||
  appstreamcli validate --no-net "$root/usr/share/metainfo/com.idleramparts.game.metainfo.xml"
for size in 16 32 48 64 128 256; do
  test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/com.idleramparts.game.png"
done
test -s "$root/usr/share/icons/hicolor/scalable/apps/com.idleramparts.game.svg"
# Errors fail the run; warnings are printed for the record.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "package test: $deb passed"
