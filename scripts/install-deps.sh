#!/usr/bin/env bash
# Installs what pzcps needs to build and test on Debian 12 (and a font with
# Chinese characters, so the Chinese texts show on a fresh machine).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  libgtest-dev libgmock-dev libbenchmark-dev \
  qt6-base-dev qt6-serialport-dev libgl-dev \
  clang libclang-rt-14-dev clang-format \
  fonts-wqy-microhei dpkg-dev
# A locale with a decimal comma, so the tests can show that numbers never
# depend on the user's locale.
$SUDO apt-get install -y -q --no-install-recommends locales
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  $SUDO locale-gen >/dev/null
fi
