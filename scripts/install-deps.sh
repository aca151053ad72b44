#!/usr/bin/env bash
# Installs what pzcps needs on Debian 12 to build, to run every test and to
# make and check the Debian package (file for cpack, lintian, appstreamcli,
# desktop-file-validate), and a font with Chinese characters, so the Chinese
# texts show on a fresh machine.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
APT="$SUDO env DEBIAN_FRONTEND=noninteractive apt-get"
$APT update -q
$APT install -y -q --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev qt6-serialport-dev libgl-dev \
  clang libclang-rt-14-dev clang-format \
  fonts-wqy-microhei dpkg-dev file \
  lintian appstream desktop-file-utils qt6-translations-l10n
# A locale with a decimal comma, so the tests can show that numbers never
# depend on the user's locale.
$APT install -y -q --no-install-recommends locales
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
