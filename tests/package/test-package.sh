#!/usr/bin/env bash
# Builds the Debian package and checks it as Debian and a desktop would:
# lintian, appstreamcli and desktop-file-validate (each where it is
# installed; scripts/install-deps.sh installs them), then unpacks it into a
# temporary root, runs the installed command-line tool from there with every
# installed file read-only, and asks the MIME database which files it claims.
#   tests/package/test-package.sh BUILD_DIR MIME_PROBE
set -euo pipefail
build="$1"
probe="$2"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "package: $*"; exit 1; }
skipped() { echo "package: $1 is not installed; not checked"; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/pzcps_*.deb)"
info="$(dpkg-deb --info "$deb")"
grep -q "Depends:.*libqt6widgets6" <<<"$info" || { echo "$info"; fail "no Qt dependency found"; }
# Chinese needs a font and Qt's own translations (standard buttons, file dialogs).
grep -q "Recommends:.*fonts-wqy-microhei.*qt6-translations-l10n" <<<"$info" ||
  { echo "$info"; fail "the Chinese font and Qt's translations are not recommended"; }
dpkg -x "$deb" "$work/root"
share="$work/root/usr/share"
for f in usr/bin/pzcps usr/bin/pzcps-cli usr/bin/pzradio-sim usr/share/applications/pzcps.desktop \
         usr/share/mime/packages/pzcps.xml usr/share/metainfo/org.pzcps.pzcps.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/pzcps.svg usr/share/icons/hicolor/48x48/apps/pzcps.png \
         usr/share/icons/hicolor/scalable/mimetypes/application-x-pzcps-codeplug.svg \
         usr/share/icons/hicolor/48x48/mimetypes/application-x-pzcps-codeplug.png \
         usr/share/man/man1/pzcps.1.gz usr/share/man/man1/pzcps-cli.1.gz usr/share/man/man1/pzradio-sim.1.gz \
         usr/share/doc/pzcps/copyright usr/share/doc/pzcps/changelog.gz \
         usr/lib/pzcps/Version.ini usr/lib/pzcps/V200/language/english.ini; do
  [ -e "$work/root/$f" ] || fail "missing from the package: $f"
done
grep -q 'Exec=pzcps %f' "$share/applications/pzcps.desktop" || fail "the desktop entry does not open files"

# Debian's and the desktop's own checks of the package and its metadata.
if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian reports errors"; }
  echo "package: lintian: no errors ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"
  sed 's/^/  /' "$work/lintian.log"
else
  skipped lintian
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/org.pzcps.pzcps.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "the AppStream metadata is not valid"; }
  echo "package: appstreamcli validate: passed"
else
  skipped appstreamcli
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/pzcps.desktop" >"$work/desktop.log" 2>&1 ||
    { cat "$work/desktop.log"; fail "the desktop entry is not valid"; }
  ! grep -q . "$work/desktop.log" || { cat "$work/desktop.log"; fail "desktop-file-validate has remarks"; }
  echo "package: desktop-file-validate: passed"
else
  skipped desktop-file-validate
fi

# Installed read-only (a system image, or files of mode 0444), the program
# still runs, and its settings are the user's to change.
chmod -R a-w "$work/root"
cli="$work/root/usr/lib/pzcps/V200/pzcps-cli"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
"$cli" new --model PZ-R30 -o "$work/radio.dat"
"$cli" show "$work/radio.dat" | grep -q "Model:    PZ-R30" || fail "the installed pzcps-cli does not show a file"
"$cli" port 3 /dev/ttyS3 || fail "a read-only installation cannot record a port"
grep -q '^COM3 *= */dev/ttyS3' "$work/config/pzcps/mysetup.ini" || fail "the port is not in the user's settings"
cmp -s "$work/root/usr/lib/pzcps/language/mysetup.ini" "$(dirname "$0")/../../data/mysetup.ini" ||
  fail "the installed mysetup.ini was changed"

# Only code-plugs are claimed: a .dat file that does not begin with V200 is
# someone else's. The MIME database is the package's over the system's.
mkdir "$work/files"
cp "$work/radio.dat" "$work/files/radio.dat"
{ printf '\x89\x13\x00'; head -c 197 /dev/urandom; } >"$work/files/x.dat"
printf 'Shopping list\nbread\nmilk\n' >"$work/files/notes.dat"
types="$(XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$work/data" "$probe" \
  "$work/files/radio.dat" "$work/files/x.dat" "$work/files/notes.dat" | tr '\n' ' ')"
[ "$types" = "application/x-pzcps-codeplug application/octet-stream text/plain " ] ||
  fail "MIME types of radio.dat, x.dat, notes.dat: $types"
grep -q 'MimeType=application/x-pzcps-codeplug;$' "$share/applications/pzcps.desktop" ||
  fail "the desktop entry claims more than code-plugs"
echo "package: $(basename "$deb") is clean, installs read-only and runs, claims only code-plugs"
