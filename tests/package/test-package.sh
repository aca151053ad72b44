#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root and runs the
# installed command-line tool from there: tests/package/test-package.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/pzcps_*.deb)"
info="$(dpkg-deb --info "$deb")"
grep -q "Depends:.*libqt6widgets6" <<<"$info" || { echo "no Qt dependency found:"; echo "$info"; exit 1; }
dpkg -x "$deb" "$work/root"
for f in usr/bin/pzcps usr/bin/pzcps-cli usr/share/applications/pzcps.desktop \
         usr/share/mime/packages/pzcps.xml usr/share/metainfo/pzcps.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/pzcps.svg usr/share/icons/hicolor/48x48/apps/pzcps.png \
         usr/share/man/man1/pzcps-cli.1 usr/lib/pzcps/Version.ini usr/lib/pzcps/V200/language/english.ini; do
  [ -e "$work/root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done
grep -q 'Exec=pzcps %f' "$work/root/usr/share/applications/pzcps.desktop"
cli="$work/root/usr/lib/pzcps/V200/pzcps-cli"
"$cli" new --model PZ-R30 -o "$work/radio.dat"
"$cli" show "$work/radio.dat" | grep -q "Model:    PZ-R30"
echo "package: $(basename "$deb") installs and runs"
